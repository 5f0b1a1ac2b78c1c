#pragma once
// The splash window: shown while the program starts, and again as the about
// box and as the source of the picture "Save Splashscreen-Picture as..." saves.
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

namespace pelm {

class TMMFade;

// The program's version record.
struct VersionRecord {
    QString ProductName;
    QString FileDescription;
    QString Version; // "0.84"
    QString Release; // "2"
    QString Build;   // "4783"
    QString InternalName;
};
VersionRecord ReadVersionRecord();

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
    // The texts set from the version record; `progress` goes into Label7.
    void fillTexts(const VersionRecord& v);
    // Shows a progress text and repaints at once.
    void setProgress(const QString& text);

    QLabel* Image2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* build = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image1 = nullptr;
    TMMFade* MMFade1 = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The splash window while one is open (start-up, about box, picture save).
extern TSplashScreen* SplashScreen;

// Writes a start-up progress text into the open splash window, if any.
void SplashProgress(const QString& text);

// The application title (the task-bar text), set by the first paint of a
// splash window. It becomes the main window's icon text, which task bars show;
// it is not appended to every window caption.
QString ApplicationTitle();
// Gives the main window, when there is one, the application title.
void ApplyApplicationTitle();

// The blocking waits of the splash: plain sleeps of the only thread.
void SplashSleep(int ms);

} // namespace pelm
