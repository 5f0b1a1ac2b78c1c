#pragma once
// The program's icon in the desktop's notification area. The window talks to
// this interface; the Qt one sits on QSystemTrayIcon, a test installs a
// FakeTrayIcon through setTrayIconFactory (platform/QtTrayIcon.h).
#include <QIcon>
#include <QString>
#include <functional>

namespace pelm {

class TrayIcon {
public:
    enum class Click { Single, Double, Context, Other };

    virtual ~TrayIcon() = default;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    // Whether the icon is in the notification area.
    virtual bool isShown() const = 0;
    virtual void show() = 0;
    virtual void remove() = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual QIcon icon() const = 0;
    virtual void setToolTip(const QString& tip) = 0;
    virtual QString toolTip() const = 0;

    // Called when the user clicks the icon.
    std::function<void(Click)> clicked;
};

// A notification area for tests: it keeps what it is given; `clickWith`
// stands for the user's click.
class FakeTrayIcon : public TrayIcon {
public:
    bool Available = true;
    bool Shown = false;
    int ShowCalls = 0;
    QIcon Icon;
    QString Tip;

    bool available() const override { return Available; }
    bool isShown() const override { return Shown; }
    void show() override {
        ++ShowCalls;
        Shown = Available;
    }
    void remove() override { Shown = false; }
    void setIcon(const QIcon& icon) override { Icon = icon; }
    QIcon icon() const override { return Icon; }
    void setToolTip(const QString& tip) override { Tip = tip; }
    QString toolTip() const override { return Tip; }
    void clickWith(Click click) {
        if (clicked) {
            clicked(click);
        }
    }
};

} // namespace pelm
