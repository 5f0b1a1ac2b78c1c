#pragma once
// Reading the output lines of cdrdao (and of mplex, bbDMUX and submux, which
// share the reader) into the burn displays of the Log tab. The reader is plain
// logic: it keeps the display state, and the form copies that state onto its
// controls after each line.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pelm {

// A progress bar as the reader sees it: a position outside Min..Max is
// ignored and keeps the previous one, as the graphic bar does.
struct BurnBar {
    int Min = 0;
    int Max = 100;
    int Position = 0;
    QString PosTextPrefix;
    QString PosTextSuffix;
    void SetPosition(int value);
};

// One write progress line: "Wrote X of Y MB (Buffer Z%).", "Wrote X of Y MB
// (Buffers Z% W%)." or "Wrote X of Y MB.".
struct WroteLine {
    int written = 0;           // X
    int total = 0;             // Y
    std::optional<int> buffer; // Z; with two buffers the first (cdrdao's own)
};
// Reads a write progress line; nothing when the line has another form.
std::optional<WroteLine> ParseWroteLine(const QString& line);

// Radius of the written area in a disc picture of `width` pixels for a bar
// at `position` of `maximum` megabytes: it grows from the clamping ring
// (width div 7) outwards over a 757 MB disc, or an 827 MB disc when the
// total lies between 757 and 827.
int DiscRadius(int width, int maximum, int position);
// The disc picture: an aqua disc on `background` with the written area up
// to `radius` (blue, aqua when simulating; none for radius 0), the clamping
// ring and the centre hole in `buttonFace`.
QImage DrawDiscPicture(int width, int height, int radius, bool simulate, QRgb background,
                       QRgb buttonFace);
// The calibration marks: 0 = calibration running, 1 = calibration successful.
QImage CalibrationPicture(int index);

// "est. time left: mm:ss" for `written` of `total` after `elapsed` seconds;
// the time left is never negative and minutes above 99 keep all their digits.
QString TimeLeftText(int written, int total, qint64 elapsed);

// The times the reader needs: a monotonic count of seconds for the estimate,
// and the wall-clock time of day as "hh:mm:ss" for the start mark.
struct BurnClock {
    std::function<qint64()> monotonicSeconds;
    std::function<QString()> timeOfDay;
};
// The program's clock (platform/Clock.h): its monotonic tick for the
// estimate, its time of day for the start mark.
BurnClock SystemBurnClock();

// What a line asks of the form besides the state.
struct BurnLineResult {
    std::optional<QString> log; // add this line to the log
    bool pump = false;          // let pending window events run
    bool discChanged = false;   // redraw the disc picture at `LastDiscRadius`
    bool calibrationChanged = false;
};

// The display state of a burn, blank, copy, disc information or unlock run
// (and of the multiplexer runs that share the reader).
class TBurnDisplay {
public:
    explicit TBurnDisplay(BurnClock clock = SystemBurnClock());

    // Inputs read per line: "Pure Output", "Simulate", the disc picture size.
    bool PureOutput = false;
    bool Simulate = false;
    int DiscWidth = 150;
    int DiscHeight = 150;

    // Start and progress marks of the run.
    QString BurnStartTime; // empty until the first readable write line
    qint64 BurnStartSeconds = 0;
    int LastDiscRadius = 0;
    int TrackStartMMSS = 0;
    int TrackLengthMMSS = 0;
    int TrackPosMMSS = 0;

    // Displays.
    QString Edit2Text;
    QString BurnProofCaption;
    int CalibrationPicture = -1; // -1 none drawn yet
    BurnBar ALProgressBar3;
    BurnBar ALProgressBar4;
    QString MBCounterCaption;
    QString Label153Caption;

    // One output line; never asks the runner to stop.
    BurnLineResult RunningBurnUpdate(const QString& line);

private:
    void copyingDataTrack(const QString& line);
    void trackPosition(const QString& line);
    BurnLineResult wrote(const QString& line);
    BurnClock clock_;
};

} // namespace pelm
