#pragma once
// The movie window's panel as the select menu and zoom generators use it: a
// panel of some size that shows the player's picture in a display rectangle,
// and whose pixels are taken as the chapter pictures. The pixels come from the
// player's current frame drawn into the panel's look, never from the screen,
// so the window may be covered while a menu is made.
//
// The window chores between steps (caption, staying in front, pending events,
// the Escape key, progress) are hooks that do nothing here; the window's own
// panel fills them in.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace pelm {

class MediaPlayer;

class MoviePanel {
public:
    explicit MoviePanel(MediaPlayer& player) : player_(player) {}
    virtual ~MoviePanel() = default;
    MoviePanel(const MoviePanel&) = delete;
    MoviePanel& operator=(const MoviePanel&) = delete;

    // Opens `file` in frames with a step of one frame; raises EInOutError with
    // the player's own error text when it cannot.
    virtual void open(const QString& file);
    // Shows frame `frame`; raises EInOutError when the player fails.
    virtual void seek(int frame);
    // One frame forward (the player stays on the last frame at the end).
    virtual void step();

    // The panel's size and the player's display rectangle inside it.
    virtual void setPanel(const QSize& size, const QRect& display);
    QSize panelSize() const { return size_; }
    // The panel as it shows now: its face and border with the picture in the
    // display rectangle.
    virtual QImage grab() const;

    virtual void setCaption(const QString& caption) { caption_ = caption; }
    const QString& caption() const { return caption_; }
    // Puts the window on top again while "always in front" is on.
    virtual void keepInFront() {}
    // The window stops being topmost.
    virtual void endInFront() {}
    // Lets pending window events run.
    virtual void pump() {}
    virtual bool escapeHeld() { return false; }
    virtual void setProgress(int position, int maximum) {
        progress_ = position;
        progressMax_ = maximum;
    }
    int progress() const { return progress_; }
    int progressMaximum() const { return progressMax_; }

    MediaPlayer& player() { return player_; }
    // The panel's face colour (the border is drawn a shade lighter and darker).
    QColor face = QColor(240, 240, 240);

private:
    MediaPlayer& player_;
    QSize size_;
    QString caption_;
    int progress_ = 0;
    int progressMax_ = 0;
};

} // namespace pelm
