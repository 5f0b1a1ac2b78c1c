// The tray icon of the main window, its menu, staying on top, and the icon
// blinking of a build.
#include "frame/PelmMain.h"
#include "platform/HandlerGuard.h"
#include "platform/QtTrayIcon.h"
#include "platform/ShellExecute.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace pelm {

namespace {

// The notification area takes tips of at most 63 characters.
constexpr int kTipLength = 63;

} // namespace

void TForm1::buildTrayControls() {
    Tray = createTrayIcon();
    Tray->clicked = [this](TrayIcon::Click click) { Guarded([&] { WMTrayIcon(click); }); };

    auto add = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    Activate1 = add(PopupMenu2, "Activate1", QStringLiteral("Activate"));
    Deactivate1 = add(PopupMenu2, "Deactivate1", QStringLiteral("Deactivate"));
    PopupMenu2->addSeparator();
    Exit2 = add(PopupMenu2, "Exit2", QStringLiteral("Exit"));
    Mimimizetotray1 = new QAction(QStringLiteral("Mimimize to tray"), this);
    Mimimizetotray1->setObjectName(QStringLiteral("Mimimizetotray1"));
    Options1->insertAction(Alwaysontop1, Mimimizetotray1);

    onTriggered(Activate1, &TForm1::Activate1Click);
    onTriggered(Deactivate1, &TForm1::Deactivate1Click);
    onTriggered(Exit2, &TForm1::Exit2Click);
    onTriggered(Mimimizetotray1, &TForm1::Mimimizetotray1Click);
    // The mark decides: clicking the item and reading the settings both come here.
    ConnectGuarded(Alwaysontop1, &QAction::toggled, this, [this](bool on) { setTopmost(on); });
    // A program started and waited for must not be hidden behind this window.
    SetShellExecuteTopmostHook([this](bool topmost) {
        if (Alwaysontop1->isChecked()) {
            setTopmost(topmost);
        }
    });
}

void TForm1::AddTrayIcon() {
    if (Tray->isShown()) {
        return;
    }
    Tray->setIcon(IconImage2);
    Tray->setToolTip(Version->text().left(kTipLength));
    Tray->show();
}

void TForm1::WMTrayIcon(TrayIcon::Click click) {
    switch (click) {
    case TrayIcon::Click::Double:
        RestoreFromTray();
        break;
    case TrayIcon::Click::Context: {
        const QPoint at = QCursor::pos();
        raise();
        activateWindow();
        PopupMenu2->popup(at);
        break;
    }
    default:
        break;
    }
}

void TForm1::HideToTray() {
    // Without a notification area a hidden window could not come back.
    if (!Tray->available()) {
        showMinimized();
        return;
    }
    hide();
}

void TForm1::RestoreFromTray() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm1::Mimimizetotray1Click() {
    ShowMainForm = false;
    AddTrayIcon();
    HideToTray();
}

void TForm1::Deactivate1Click() {
    ShowMainForm = false;
    HideToTray();
}

void TForm1::Activate1Click() {
    if (!ShowMainForm) {
        RestoreFromTray();
    }
}

void TForm1::Exit2Click() {
    close();
}

void TForm1::Alwaysontop1Click() {
    Alwaysontop1->setChecked(!Alwaysontop1->isChecked());
}

// Changing the flag re-creates the native window: the place, size and state
// are kept, a hidden window stays hidden and a shown one is not activated.
void TForm1::setTopmost(bool on) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) {
        return;
    }
    const QRect place = geometry();
    const Qt::WindowStates state = windowState();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setGeometry(place);
    setWindowState(state);
    if (shown) {
        const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
}

// The window icon alternates every 500 ms until EndBlinking; the first tick
// shows the alternate icon.
void TForm1::StartBlinking() {
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(500);
        ConnectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    }
    Timer1->start();
    BlinkPhase = true;
}

void TForm1::Timer1Timer() {
    BlinkPhase = !BlinkPhase;
    const QIcon& icon = BlinkPhase ? IconImage2 : IconImage3;
    Tray->setIcon(icon);
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
}

void TForm1::EndBlinking() {
    if (Timer1) {
        Timer1->stop();
    }
    BlinkPhase = false;
    Tray->setIcon(IconImage2);
    QApplication::setWindowIcon(IconImage2);
    setWindowIcon(IconImage2);
}

} // namespace pelm
