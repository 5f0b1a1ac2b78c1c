/*
 * Puts the tray icon interface on a QSystemTrayIcon that each wrapper owns, and hands out icons
 * through a replaceable factory. Activations from Qt are translated into the interface's click
 * kinds and passed to the clicked callback, while the other methods forward to the Qt object.
 * createTrayIcon asks the installed factory first and falls back to the Qt icon.
 */
#include "platform/QtTrayIcon.h"

#include <QSystemTrayIcon>

namespace pelm {

namespace {

TrayIconFactory& installedFactory() {
    static TrayIconFactory factory;
    return factory;
}

TrayIcon::Click clickOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIcon::Click::Single;
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::Click::Double;
    case QSystemTrayIcon::Context:
        return TrayIcon::Click::Context;
    default:
        // Middle clicks and unknown reasons end here.
        return TrayIcon::Click::Other;
    }
}

} // namespace

QtTrayIcon::QtTrayIcon() : icon_(std::make_unique<QSystemTrayIcon>()) {
    // With the icon as context, the connection and its captured this end when icon_ is destroyed.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (clicked) {
                             clicked(clickOf(reason));
                         }
                     });
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::isShown() const {
    return icon_->isVisible();
}

void QtTrayIcon::show() {
    icon_->show();
}

void QtTrayIcon::remove() {
    icon_->hide();
}

void QtTrayIcon::setIcon(const QIcon& icon) {
    icon_->setIcon(icon);
}

QIcon QtTrayIcon::icon() const {
    return icon_->icon();
}

void QtTrayIcon::setToolTip(const QString& tip) {
    icon_->setToolTip(tip);
}

QString QtTrayIcon::toolTip() const {
    return icon_->toolTip();
}

TrayIconFactory setTrayIconFactory(TrayIconFactory factory) {
    TrayIconFactory previous = std::move(installedFactory());
    // A moved-from function has an unspecified state, so it is assigned at once.
    installedFactory() = std::move(factory);
    return previous;
}

std::unique_ptr<TrayIcon> createTrayIcon() {
    if (installedFactory()) {
        return installedFactory()();
    }
    return std::make_unique<QtTrayIcon>();
}

} // namespace pelm
