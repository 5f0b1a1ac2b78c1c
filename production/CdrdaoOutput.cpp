/*
 * Reads tool output one line at a time into display state, and paints the disc and calibration
 * pictures. A line runs through a fixed chain of text tests: some set a caption or mark and let it
 * pass on, others end the reading, and what is left is parsed as write progress. The returned
 * flags tell the caller what to log, redraw or pump. The time estimate counts from the first
 * parsed write line, so BurnStartTime must be empty when a new run begins.
 */
#include "production/CdrdaoOutput.h"

#include "platform/Clock.h"
#include "platform/StrUtils.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace pelm {

namespace {

constexpr QRgb kAqua = qRgb(0, 255, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);
const QString kNoEstimate = QStringLiteral("est. time left: 00:00");

bool AllDigits(const QString& s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The number formed by the minute and second digits of "mm:ss..." (12:34 gives
// 1234); nothing when those places do not hold digits.
std::optional<int> MinutesSeconds(const QString& piece) {
    const QString digits = Copy(piece, 1, 2) + Copy(piece, 4, 2);
    if (!AllDigits(digits) || Copy(piece, 3, 1) != QStringLiteral(":"))
        return std::nullopt;
    return digits.toInt();
}

QString TwoDigits(qint64 v) {
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

} // namespace

void BurnBar::SetPosition(int value) {
    if (value >= Min && value <= Max)
        Position = value;
}

std::optional<WroteLine> ParseWroteLine(const QString& line) {
    // The anchors make the whole line match, so trailing text rejects it. Nine digits at most keep
    // toInt in range, as 999999999 fits a 32-bit int.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*Wrote\s+(\d{1,9})\s+of\s+(\d{1,9})\s+MB)"
        R"((?:\s*\(\s*Buffers?\s+(\d{1,3})\s*%(?:\s+(\d{1,3})\s*%)?\s*\))?\s*\.?\s*$)"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    WroteLine w;
    w.written = m.captured(1).toInt();
    w.total = m.captured(2).toInt();
    if (m.hasCaptured(3))
        w.buffer = m.captured(3).toInt();
    return w;
}

int DiscRadius(int width, int maximum, int position) {
    const int hub = width / 7;
    const int ring = width / 2 - hub;
    const int scale = (maximum >= 757 && maximum <= 827) ? 827 : 757;
    // Width 150, maximum 700 and position 350 give hub 21, ring 54 and scale 757; 54 / 757 * 350
    // rounds to 25, so the radius is 46. Without the cast, ring / scale would be an integer
    // division giving 0 here.
    return int(Round(double(ring) / scale * position)) + hub;
}

QImage DrawDiscPicture(int width, int height, int radius, bool simulate, QRgb background,
                       QRgb buttonFace) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kAqua));
    p.drawEllipse(QRect(0, 0, width, height));
    const QPoint centre(width / 2, height / 2);
    if (radius > 0) {
        p.setBrush(QColor(simulate ? kAqua : kBlue));
        p.drawEllipse(centre, radius, radius);
    }
    // Painted last so that it covers the middle of the written area. At position 0 DiscRadius
    // returns just width / 7, which this circle hides completely.
    p.setBrush(QColor(buttonFace));
    p.drawEllipse(centre, width / 7, width / 7);
    p.drawEllipse(centre, width / 14, width / 14);
    return img;
}

QImage CalibrationPicture(int index) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(index == 1 ? QColor(0, 160, 0) : QColor(255, 200, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return img;
}

QString TimeLeftText(int written, int total, qint64 elapsed) {
    if (written <= 0 || elapsed < 0)
        return kNoEstimate;
    const qint64 all = Round(double(total) / written * double(elapsed));
    // 100 of 700 after 60 seconds projects 420 in all and leaves 360, shown as 06:00. If written
    // exceeds total, the difference is negative and becomes 0.
    const qint64 left = std::max<qint64>(0, all - elapsed);
    return QStringLiteral("est. time left: ") + TwoDigits(left / 60) + u':' + TwoDigits(left % 60);
}

BurnClock SystemBurnClock() {
    // Read through the program's clock at each call, so that an installed
    // test clock drives a display made before it was installed.
    return {[] { return clocks().tickMs() / 1000; },
            [] { return clocks().now().time().toString(QStringLiteral("hh:mm:ss")); }};
}

TBurnDisplay::TBurnDisplay(BurnClock clock) : clock_(std::move(clock)) {}

BurnLineResult TBurnDisplay::RunningBurnUpdate(const QString& line) {
    BurnLineResult r;
    if (line.contains(QStringLiteral("   INFO: Found AU"))) {
        Edit2Text = Copy(line, Pos(QStringLiteral("DTS="), line) + 4, line.size());
        r.pump = true;
        return r;
    }
    // This test and the two calibration tests do not return: the line goes on down the chain and
    // can still reach the log.
    if (line.contains(QStringLiteral("Turning BURN-Proof on"))) {
        BurnProofCaption = QStringLiteral("BURN-Proof on");
        r.pump = true;
    }
    if (line.contains(QStringLiteral("Executing power calibration"))) {
        CalibrationPicture = 0;
        r.calibrationChanged = true;
        r.pump = true;
    }
    if (line.contains(QStringLiteral("Power calibration successful"))) {
        CalibrationPicture = 1;
        r.calibrationChanged = true;
        r.pump = true;
    }
    if (line.contains(QStringLiteral("QUIT signal")))
        return r;
    if (line.contains(QStringLiteral("Copying data track"))) {
        r.log = line;
        if (!PureOutput)
            copyingDataTrack(line);
        r.pump = true;
        return r;
    }
    // A bare position such as 12:34:56. It must be caught before the Wrote test, which would log
    // each one and reset the time left.
    if (line.size() == 8 && line.contains(u':') && line.at(0).isDigit()) {
        if (!PureOutput)
            trackPosition(line);
        r.pump = true;
        return r;
    }
    if (!line.contains(QStringLiteral("Wrote"))) {
        r.log = line;
        Label153Caption = kNoEstimate;
        return r;
    }
    if (line.contains(QStringLiteral("blocks")) || line.contains(QStringLiteral("LEAD"))) {
        r.log = line;
        return r;
    }
    if (PureOutput) {
        r.log = line;
        r.pump = true;
        return r;
    }
    const BurnLineResult w = wrote(line);
    r.log = w.log;
    r.discChanged = w.discChanged;
    r.pump = true;
    return r;
}

void TBurnDisplay::copyingDataTrack(const QString& line) {
    const QString fromStart = Copy(line, Pos(QStringLiteral("start"), line) + 6, line.size());
    const QString fromLength = Copy(line, Pos(QStringLiteral("length"), line) + 7, line.size());
    // In "start 00:00:00, length 12:34:56 " the comma is at place 9 of the cut text, and 9 - 4 = 5
    // characters leave 00:00. The space after the length works the same way and leaves 12:34,
    // stored as 1234.
    const auto start = MinutesSeconds(Copy(fromStart, 1, Pos(QStringLiteral(","), fromStart) - 4));
    const auto length =
        MinutesSeconds(Copy(fromLength, 1, Pos(QStringLiteral(" "), fromLength) - 4));
    if (!start || !length)
        return; // a line of another form moves nothing
    TrackStartMMSS = *start;
    TrackLengthMMSS = *length;
    // These are digit numbers, not seconds: 00:59 is 59 but 01:00 is 100, so the bar jumps at a
    // full minute.
    ALProgressBar3.Max = TrackLengthMMSS - TrackStartMMSS;
    ALProgressBar3.SetPosition(0);
}

void TBurnDisplay::trackPosition(const QString& line) {
    const auto pos = MinutesSeconds(line);
    if (!pos)
        return;
    TrackPosMMSS = *pos;
    // The start itself shows as 1. With start 0 and Max 1234, position 12:34 gives 1235, which
    // SetPosition ignores, so the bar stays put.
    ALProgressBar3.SetPosition(TrackPosMMSS - TrackStartMMSS + 1);
}

BurnLineResult TBurnDisplay::wrote(const QString& line) {
    BurnLineResult r;
    const auto w = ParseWroteLine(line);
    if (!w) {
        // Another tool's line with the word in it: shown, and nothing moves.
        r.log = line;
        return r;
    }
    if (BurnStartTime.isEmpty()) {
        BurnStartTime = clock_.timeOfDay();
        BurnStartSeconds = clock_.monotonicSeconds();
    }
    // Max goes first, since SetPosition tests against it; a written value above the total leaves
    // the bar where it stood.
    ALProgressBar3.Max = w->total;
    ALProgressBar3.PosTextPrefix = QStringLiteral("burned ");
    ALProgressBar3.PosTextSuffix = QStringLiteral("% of CD");
    ALProgressBar3.SetPosition(w->written);
    MBCounterCaption = QString::number(w->written) + QStringLiteral(" MB of ") +
                       QString::number(w->total) + QStringLiteral(" MB");
    if (w->buffer) {
        ALProgressBar4.SetPosition(*w->buffer);
        ALProgressBar4.PosTextPrefix = QStringLiteral("Buffer: ");
        ALProgressBar4.PosTextSuffix = QStringLiteral("%");
    }
    // Uses the bar's Position rather than w->written, so the disc follows what the bar shows. A
    // redraw is asked for only when the radius changes by a whole pixel.
    const int radius = DiscRadius(DiscWidth, ALProgressBar3.Max, ALProgressBar3.Position);
    if (radius != LastDiscRadius) {
        LastDiscRadius = radius;
        r.discChanged = true;
    }
    const qint64 now = clock_.monotonicSeconds();
    // Only lines that arrive in a clock second divisible by 5 refresh the estimate; otherwise the
    // caption stays as it is.
    if (now % 5 == 0 && w->written != 0)
        Label153Caption = TimeLeftText(w->written, w->total, now - BurnStartSeconds);
    return r;
}

} // namespace pelm
