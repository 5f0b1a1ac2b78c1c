#include "frame/CaptionLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>

namespace pelm {

TCaptionLabel::TCaptionLabel(QAbstractButton* control, Action action, QWidget* parent)
    : QLabel(parent), control_(control), action_(action) {
    setBuddy(control);
    setCursor(Qt::PointingHandCursor);
    setEnabled(control->isEnabled());
    control->installEventFilter(this);
}

bool TCaptionLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::EnabledChange)
        setEnabled(control_->isEnabled());
    return QLabel::eventFilter(watched, event);
}

void TCaptionLabel::click() {
    if (!control_ || !control_->isEnabled())
        return;
    if (action_ == Toggle && control_->autoExclusive()) {
        // A radio button of its own group can be switched off from here, so
        // that neither of a pair may end up selected.
        control_->setAutoExclusive(false);
        control_->setChecked(!control_->isChecked());
        control_->setAutoExclusive(true);
        emit control_->clicked(control_->isChecked());
        return;
    }
    control_->click();
}

void TCaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QLabel::mouseReleaseEvent(event);
}

TCaptionLabel* AttachCaptionLabel(QAbstractButton* control, const char* name,
                                  TCaptionLabel::Action action) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QWidget* parent = control->parentWidget();
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(control, holder);
    auto* label = new TCaptionLabel(control, action, holder);
    label->setObjectName(QString::fromLatin1(name));
    label->setCaption(control->text());
    control->setText(QString());
    row->addWidget(control);
    row->addWidget(label, 1);
    return label;
}

} // namespace pelm
