#pragma once
// The notification-area icon on QSystemTrayIcon, and the factory the main
// window takes its icon from.
#include "platform/TrayIcon.h"

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace pelm {

class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    bool available() const override;
    bool isShown() const override;
    void show() override;
    void remove() override;
    void setIcon(const QIcon& icon) override;
    QIcon icon() const override;
    void setToolTip(const QString& tip) override;
    QString toolTip() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

using TrayIconFactory = std::function<std::unique_ptr<TrayIcon>()>;
// Installs the factory of the window's tray icon (nullptr: the Qt one);
// returns the previous one.
TrayIconFactory setTrayIconFactory(TrayIconFactory factory);
std::unique_ptr<TrayIcon> createTrayIcon();

} // namespace pelm
