/*
 * Puts clickable labels beside a check box or radio button in place of its own text.
 * AttachCaptionLabel moves the control and its new labels into a holder widget, which takes the
 * control's place in the layout. A click on a label goes through click() to the control, so the
 * control's own handlers run. An event filter on the control carries its enabled state over to the
 * label.
 */
#include "frame/CaptionLabel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QRadioButton>

namespace pelm {

TCaptionLabel::TCaptionLabel(QAbstractButton* control, Action action, QWidget* parent)
    : QLabel(parent), control_(control), action_(action) {
    setBuddy(control);
    setCursor(Qt::PointingHandCursor);
    // The filter only hears of later changes, so the present state is copied first.
    setEnabled(control->isEnabled());
    control->installEventFilter(this);
}

void TCaptionLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(caption_ + detail_);
}

void TCaptionLabel::setDetail(const QString& detail) {
    detail_ = detail;
    setText(caption_ + detail_);
}

bool TCaptionLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::EnabledChange)
        setEnabled(control_->isEnabled());
    return QLabel::eventFilter(watched, event);
}

void TCaptionLabel::click() {
    if (!control_ || !control_->isEnabled())
        return;
    if (action_ == Toggle && qobject_cast<QRadioButton*>(control_) && control_->isChecked()) {
        // A radio button can be switched off from here, so that neither of a
        // pair may end up selected.
        QButtonGroup* group = control_->group();
        // An exclusive button group, or auto-exclusiveness among siblings, refuses to uncheck the
        // selected button. Both are lifted for the change and then put back as they were.
        const bool exclusive = group && group->exclusive();
        const bool autoExclusive = control_->autoExclusive();
        if (group)
            group->setExclusive(false);
        control_->setAutoExclusive(false);
        control_->setChecked(false);
        control_->setAutoExclusive(autoExclusive);
        if (group)
            group->setExclusive(exclusive);
        // setChecked emits toggled but not clicked, so handlers of clicked are told here.
        emit control_->clicked(control_->isChecked());
        return;
    }
    control_->click();
}

void TCaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label does nothing, as with an ordinary button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QLabel::mouseReleaseEvent(event);
}

TCaptionLabel* AttachCaptionLabel(QAbstractButton* control,
                                  std::initializer_list<const char*> names,
                                  TCaptionLabel::Action action) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QWidget* parent = control->parentWidget();
    // Radio buttons are exclusive among the children of one widget; moved
    // into holders of their own they keep their group through a button group.
    auto* radio = qobject_cast<QRadioButton*>(control);
    if (radio && parent && radio->autoExclusive() && !radio->group()) {
        auto* group = new QButtonGroup(parent);
        // The first radio button to come here gathers its auto-exclusive siblings too; those find
        // a group already set when their own turn comes. This has to happen while they are still
        // children of the same parent.
        for (QRadioButton* r : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (r->autoExclusive() && !r->group())
                group->addButton(r);
    }
    // replaceWidget hands the old layout item to the caller, who must delete it; the control
    // itself lives on.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(control, holder);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    TCaptionLabel* first = nullptr;
    for (const char* name : names) {
        auto* label = new TCaptionLabel(control, action, holder);
        label->setObjectName(QString::fromLatin1(name));
        lines->addWidget(label);
        if (!first) {
            // The text is taken before the control's own is cleared below; further labels start
            // empty.
            first = label;
            label->setCaption(control->text());
        }
    }
    // The box keeps its caption (a language file's default for the label)
    // without showing it.
    control->setProperty("Caption", control->text());
    control->setText(QString());
    row->addWidget(control, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
    return first;
}

void AttachCaptionLabels(std::initializer_list<CaptionLabelOf> entries) {
    for (const CaptionLabelOf& e : entries) {
        if (e.control) {
            AttachCaptionLabel(e.control, {e.label}, e.action);
        }
    }
}

} // namespace pelm
