#pragma once
// The program's media player: opens an MPEG-1/MPEG-2 program stream (or any
// other video file the FFmpeg libraries read, such as an AVI), counts its
// frames, seeks to any frame exactly, steps, and plays in real time. Every
// position is a frame number counted from 0 in display order.
//
// Decoding runs on the calling thread; seek and step return when the frame is
// decoded. The picture goes to a display (a widget in the user interface)
// stretched into the display rectangle; displayImage() is exactly what the
// display shows, so a grab of the display and displayImage() agree.
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <memory>

namespace pelm {

class MediaPlayer;

// Where the player's picture is shown. The user interface implements it; the
// player calls it whenever the picture or the display rectangle changes.
class MediaDisplay {
public:
    virtual ~MediaDisplay() = default;
    virtual void playerChanged(const MediaPlayer& player) = 0;
    // The player no longer shows its picture here (another display was set,
    // or the player closed or went away).
    virtual void playerDetached() = 0;
};

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum Error {
        NoError = 0,
        FileNotFound = 1,  // the file does not exist or cannot be read
        UnknownFormat = 2, // not a media file the libraries can read
        NoVideo = 3,       // a media file without a decodable video stream
        NotOpen = 4,       // an operation on a closed player
        DecodeFailed = 5,  // reading or decoding failed after the open
        NoFileName = 6,    // open without a file name
        OutOfRange = 7,    // a position outside the movie
    };

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    void setFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& fileName() const { return fileName_; }

    // Opens fileName() (or `fileName` when given) and shows frame 0. On failure
    // returns false; errorCode() and errorMessage() tell why.
    bool open();
    bool open(const QString& fileName);
    void close();
    bool isOpen() const;

    // Length in frames, frame rate and the coded picture size of the open movie.
    int length() const { return length_; }
    double frameRate() const { return fps_; }
    QSize frameSize() const;

    // Frame number of the picture shown now.
    int position() const { return position_; }
    // Shows frame `frame` exactly (clamped to the movie). Returns false on an
    // error (closed player, read failure).
    bool seek(int frame);
    // Moves by stepSize() frames (forward or back); stops at the movie's ends.
    bool step();
    bool step(int frames);
    void setStepSize(int frames) { stepSize_ = frames; }
    int stepSize() const { return stepSize_; }

    // Plays from `from` (the current position when negative) to frame `to`
    // (the last frame when negative) in real time, dropping frames when the
    // decoding falls behind. Sound is not played. At the end the player
    // stops on the last frame and, when notification is on, emits notify()
    // once; notification is then off until set again.
    bool play(int from = -1, int to = -1);
    void stop();
    bool isPlaying() const { return timer_.isActive(); }
    void setNotify(bool on) { notify_ = on; }
    bool notifyEnabled() const { return notify_; }

    // The decoded picture of the current frame at its coded size.
    QImage currentFrame() const;
    // The current frame stretched into the display rectangle's size: the
    // picture the display shows.
    QImage displayImage() const;

    void setDisplay(MediaDisplay* display);
    MediaDisplay* display() const { return display_; }
    // Rectangle inside the display window that the picture fills. Until one is
    // set, the picture's own size at (0, 0). A set rectangle without area
    // (an empty or reversed one) shows no picture.
    void setDisplayRect(const QRect& rect);
    QRect displayRect() const;

    int errorCode() const { return error_; }
    QString errorMessage() const { return errorText_; }
    // Text of an error code, as errorMessage() gives it without file details.
    static QString errorText(int code);

signals:
    // The shown frame changed (seek, step or play).
    void positionChanged(int frame);
    // Playback reached its end while notification was on.
    void notify();

private:
    struct Decoder;
    bool fail(int code, const QString& detail = QString());
    void showDecoded();
    void timerTick();

    std::unique_ptr<Decoder> d_;
    QString fileName_;
    int length_ = 0;
    double fps_ = 25.0;
    int position_ = 0;
    int stepSize_ = 1;
    int error_ = NoError;
    QString errorText_;
    QRect displayRect_;
    bool displayRectSet_ = false;
    MediaDisplay* display_ = nullptr;
    mutable QImage frameCache_;
    mutable bool frameCacheValid_ = false;
    mutable QImage displayCache_;
    mutable bool displayCacheValid_ = false;

    QTimer timer_;
    QElapsedTimer clock_;
    int playFrom_ = 0;
    int playTo_ = 0;
    bool notify_ = false;
};

} // namespace pelm
