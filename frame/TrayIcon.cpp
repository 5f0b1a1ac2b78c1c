// The tray icon of the main window and the icon blinking of a build.
#include "frame/PelmMain.h"

#include <QTimer>

namespace pelm {

// Adds the icon to the notification area.
void TForm1::AddTrayIcon() {}

// The window icon alternates every 500 ms until EndBlinking; the first tick
// shows the alternate icon.
void TForm1::StartBlinking() {
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(500);
        connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    }
    Timer1->start();
    BlinkPhase = true;
}

void TForm1::Timer1Timer() {
    BlinkPhase = !BlinkPhase;
    setWindowIcon(BlinkPhase ? IconImage2 : IconImage3);
}

void TForm1::EndBlinking() {
    if (Timer1) {
        Timer1->stop();
    }
    BlinkPhase = false;
    setWindowIcon(IconImage2);
}

} // namespace pelm
