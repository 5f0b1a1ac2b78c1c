#pragma once
// The preview of the playback control: a borderless window with a remote
// control, a video area and a small display. The remote's keys follow the
// links of the project's records from item to item; movies and motion menus
// play, stills show their picture. Sound is not played.
#include "project/PbcPreview.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

class QFrame;
class QLabel;

namespace pelm {

class MediaPlayer;

// One key of the remote control: its released picture, and its pressed
// picture while the mouse button is down on it; a digit, when it has one, is
// written on the released picture.
class TRemoteKey : public QAbstractButton {
    Q_OBJECT
public:
    TRemoteKey(const QString& released, const QString& pressed, QWidget* parent);
    void setDigit(const QString& digit);
    const QString& digit() const { return digit_; }
    // What the key shows now.
    QImage shownImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap released_;
    QPixmap pressed_;
    QString digit_;
};

// The key pictures and the remote's body, drawn by the program: "PLAY1",
// "PLAY2", "STOP1", "STOP2", "NEXT1", "NEXT2", "PREV1", "PREV2", "MENU1" ..
// "MENU4" (odd numbers pressed), "REMOTE" and "CLOSE".
QPixmap RemotePicture(const QString& name);

// What the preview reads from the main window when it opens.
struct PreviewSettings {
    bool vfapi = false; // VFAPI: play a movie's frame-served AVI
    double fps = 25;    // the chapter frame rate
};

class TPreviewWin : public QDialog {
    Q_OBJECT
public:
    TPreviewWin(ProjectModel& model, const PreviewSettings& settings, QWidget* parent = nullptr);
    ~TPreviewWin() override;

    QLabel* Label1 = nullptr; // "PELM (S)VCD Preview Mode"
    QLabel* Image1 = nullptr; // the remote's body
    QFrame* Panel1 = nullptr; // the video area
    MediaPlayer* MediaPlayer1 = nullptr;
    QLabel* Image6 = nullptr;        // the display: the current item's id
    TRemoteKey* Image2 = nullptr;    // Play
    TRemoteKey* Image3 = nullptr;    // Stop
    TRemoteKey* Image4 = nullptr;    // Next
    TRemoteKey* Image5 = nullptr;    // Previous
    TRemoteKey* Image18 = nullptr;   // Return
    TRemoteKey* Image19 = nullptr;   // Default
    TRemoteKey* numberKeys[11] = {}; // Image7 .. Image17: 1 .. 9, 0, the last one
    TRemoteKey* Image20 = nullptr;   // close

    TreeNode* PreviewNode = nullptr; // the node now shown

    // Starts on the first item; runs once, when the window is first shown or
    // when the caller starts it before showing it modally.
    void FormShow();
    // Follows `target` from `node` with key number `key`.
    void ChooseSelection(const QString& target, TreeNode* node, int key);
    // The text the display shows.
    const QString& displayText() const { return displayText_; }
    // The display's picture for an id: black, the id in white from the top left.
    QImage displayLine(const QString& id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TRemoteKey* key(const char* name, const QString& released, const QString& pressed, QPoint at);
    void keyClicked(RemoteKey key, int number);
    // The shown item has ended: its Timeout is followed once its wait is over.
    void itemEnded();
    void checkTimeout();
    void showId(const QString& id);
    // Gives the player `file`; false (the display black) when it cannot open it.
    bool openFile(const QString& file);

    ProjectModel& m_;
    PreviewSettings s_;
    QString heldFile_;
    QString displayText_;
    bool started_ = false;
    // The program clock's tick at which the shown item's Timeout is followed;
    // negative while nothing waits.
    qint64 timeoutAt_ = -1;
    QTimer timeoutCheck_;
};

} // namespace pelm
