/*
 * Builds arrows that step the number in an edit, a label that reports clicks, and a status bar
 * whose panels widen to fit their contents. A step reads the edit first and writes the result back
 * through setPosition(). In the bar, a new panel text, a placed control and a changed combo box
 * text lead to fitPanel(), which sets the width and has placeControls() lay the controls over the
 * new rectangles. The vectors for widths, panels and placed controls share one index.
 */
#include "frame/MainControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pelm {

TUpDown* UpDownRow(QFormLayout* form, const QString& caption, QLineEdit* e, const char* name,
                   int min, int max, int position, const char* captionName) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    e->setParent(row);
    e->setMaximumWidth(60);
    h->addWidget(e);
    auto* ud = new TUpDown(e, min, max, row);
    ud->setObjectName(QString::fromLatin1(name));
    // Replaces whatever text the edit came with; the constructor sets only the stored position.
    ud->setPosition(position);
    h->addWidget(ud);
    h->addStretch();
    auto* label = new QLabel(caption);
    if (captionName) {
        label->setObjectName(QString::fromLatin1(captionName));
    }
    form->addRow(label, row);
    return ud;
}

TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), edit_(associate), min_(min), max_(max), position_(min) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (auto* b : {up, down}) {
        b->setFixedSize(16, 11);
        // A held arrow emits clicked repeatedly, so each repeat makes a step and emits Click().
        b->setAutoRepeat(true);
        lay->addWidget(b);
    }
    // A step starts from the number the edit shows, which the user may have typed.
    connect(up, &QToolButton::clicked, this, [this] {
        setPosition(current() + 1);
        emit Click();
    });
    connect(down, &QToolButton::clicked, this, [this] {
        setPosition(current() - 1);
        emit Click();
    });
    setFixedSize(16, 22);
}

// Text that is no whole number falls back to the stored position. With a range of 1 to 300 and 150
// stored, a typed 400 counts as 300, so a down step gives 299; from an empty edit it gives 149.
int TUpDown::current() const {
    bool ok = false;
    const int typed = edit_ ? edit_->text().trimmed().toInt(&ok) : 0;
    return ok ? std::clamp(typed, min_, max_) : position_;
}

void TUpDown::setPosition(int value) {
    position_ = std::clamp(value, min_, max_);
    if (edit_)
        edit_->setText(QString::number(position_));
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent)
    : QWidget(parent), widths_(widths) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    for (size_t i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i + 1 < widths.size())
            l->setFixedWidth(widths[i]);
        else
            l->setMinimumWidth(widths[i]);
        lay->addWidget(l, i + 1 < widths.size() ? 0 : 1);
        panels_.push_back(l);
    }
    placed_.resize(widths.size(), nullptr);
    setFixedHeight(22);
    // The bar asks for the panels' given widths only: panels widened for a
    // long text must not make the window wider than a small screen.
    int given = lay->spacing() * int(widths.size() - 1);
    // Widths of 100, 50 and 200 with two gaps of 2 give 354.
    for (int w : widths) {
        given += w;
    }
    setMinimumWidth(given);
}

QString TStatusBar::panelText(int index) const {
    if (index < 0 || index >= panelCount())
        return QString();
    return panels_[index]->text();
}

void TStatusBar::setPanelText(int index, const QString& text) {
    if (index >= 0 && index < panelCount()) {
        panels_[index]->setText(text);
        fitPanel(index);
    }
}

// The given width is the lower limit, so a panel widened for a long text shrinks back when the
// text gets shorter. A panel given 80 grows to 120 for a text that needs 120, and returns to 80
// for one that needs 50.
void TStatusBar::fitPanel(int index) {
    if (index + 1 >= panelCount()) {
        return; // the last panel takes the rest of the bar
    }
    QLabel* panel = panels_[index];
    // a label's size hint is its text with the frame and indent around it
    int need = panel->text().isEmpty() ? 0 : panel->sizeHint().width();
    if (auto* c = qobject_cast<QComboBox*>(placed_[index])) {
        // The style is asked for the size around the text shown now, since the combo box's own
        // size hint also depends on the items in its list.
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        const QSize text(c->fontMetrics().horizontalAdvance(c->currentText()) + 8,
                         c->fontMetrics().height());
        need = std::max(
            need, c->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, c).width());
    }
    const int width = std::max(widths_[size_t(index)], need);
    if (panel->width() != width || panel->minimumWidth() != width) {
        panel->setFixedWidth(width);
        // Without this the layout would run only later, and placeControls() would read the old
        // rectangles. All controls are placed again because a wider panel moves those to its
        // right.
        layout()->activate();
        placeControls();
    }
}

void TStatusBar::placeControls() {
    for (int i = 0; i < panelCount(); ++i) {
        if (placed_[size_t(i)]) {
            placed_[size_t(i)]->setGeometry(panelRect(i));
        }
    }
}

QRect TStatusBar::panelRect(int index) const {
    if (index < 0 || index >= panelCount())
        return QRect();
    return panels_[index]->geometry();
}

void TStatusBar::placeInPanel(int index, QWidget* w) {
    if (index < 0 || index >= panelCount() || !w)
        return;
    w->setParent(this);
    w->setGeometry(panelRect(index));
    // setParent() hides a widget, so it has to be shown again.
    w->show();
    w->raise();
    // Stored before fitPanel() runs, which looks here for a combo box to measure.
    placed_[index] = w;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentTextChanged, this, [this, index] { fitPanel(index); });
    }
    fitPanel(index);
}

void TStatusBar::setSimplePanel(bool on) {
    if (!simple_) {
        simple_ = new QLabel(this);
        simple_->setObjectName(QStringLiteral("SimpleText"));
        simple_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        simple_->setAutoFillBackground(true);
        simple_->hide();
    }
    simple_->setGeometry(rect());
    simple_->setVisible(on);
    // What lies on the panels stays above the text (the caller hides what must go).
    for (QWidget* w : placed_)
        if (w)
            w->raise();
}

bool TStatusBar::simplePanel() const {
    // isHidden() reflects what was asked for, so the answer is right even while the bar's window
    // is not shown; isVisible() would be false then.
    return simple_ && !simple_->isHidden();
}

void TStatusBar::setSimpleText(const QString& text) {
    if (!simple_)
        setSimplePanel(false);
    simple_->setText(text);
    // Painted at once, so a message appears even when the caller goes on working without returning
    // to the event loop.
    simple_->repaint();
}

QString TStatusBar::simpleText() const {
    return simple_ ? simple_->text() : QString();
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (simple_)
        simple_->setGeometry(rect());
    // Qt passes a resize to the layout before this handler, so the panels already have their new
    // rectangles.
    placeControls();
}

} // namespace pelm
