/*
 * Turns a chapter point of the whole movie into a record for one disc, or into nullptr when it
 * lies elsewhere. Windows() adds the disc sizes up to end marks in frames and seconds;
 * ChapterPointRecord() tests the point against the chosen disc's window, then subtracts that
 * disc's start.
 */
#include "services/ChapterPoint.h"

#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

namespace pelm {

namespace {

// The upper bounds of the four disc windows, in frames and in seconds.
struct DiscWindows {
    std::array<qint64, 5> frames{};  // frames[k] ends window k; frames[0] = 0
    std::array<double, 5> seconds{}; // likewise in seconds
};

DiscWindows Windows(const ChapterImportSettings& s, bool inFrames, double rate) {
    DiscWindows w;
    // Only the first window is set here; the caller has already turned down discs 2 to 4 in this
    // case.
    if (!s.moreThanOne) {
        w.frames[1] = 244000;
        w.seconds[1] = 532000;
        return w;
    }
    qint64 sum = 0;
    for (int k = 1; k <= 4; ++k) {
        // Every size is read, also those after this disc: a wrong entry is
        // reported wherever it stands.
        sum += StrToInt(s.sizes[size_t(k - 1)]);
        if (inFrames) {
            if (rate == 0)
                throw EZeroDivide(QStringLiteral("Floating point division by zero"));
            // The marks are running totals: sizes 1000 and 1500 at rate 25 end the windows at
            // frames 1000 and 2500, or seconds 40 and 100.
            w.frames[size_t(k)] = sum;
            w.seconds[size_t(k)] = double(sum) / rate;
        } else {
            w.frames[size_t(k)] = Round(double(sum) * rate);
            w.seconds[size_t(k)] = double(sum);
        }
    }
    return w;
}

} // namespace

std::unique_ptr<aDetail> ChapterPointRecord(const ChapterImportSettings& s, const QString& text,
                                            qint64 frame, int param, int seconds) {
    const int separator = text.indexOf(QLatin1Char(';'));
    const QString secondsText = separator < 0 ? QString() : text.left(separator);
    const QString fractionText = separator < 0 ? text : text.mid(separator + 1);
    const double rate = double(param) / 1000.0;

    int disc = 0;
    for (int d = 1; d <= 4; ++d)
        if (s.disc == QString::number(d))
            disc = d;
    if (disc == 0)
        return nullptr;
    const bool inFrames = s.style == QLatin1String("frames");
    if (!inFrames && s.style != QLatin1String("secs"))
        return nullptr;
    if (disc > 1 && !s.moreThanOne)
        return nullptr;

    // Runs after the early returns, so a malformed size raises nothing when the disc or unit is
    // unknown.
    const DiscWindows w = Windows(s, inFrames, rate);
    const size_t d = size_t(disc);
    // A point exactly on a mark belongs to the earlier disc: with a first size of 1000, frame 1000
    // is on disc 1 and frame 1001 on disc 2. Disc 1 has no lower bound, so frame 0 is inside.
    const bool inside = inFrames ? (disc == 1 || w.frames[d - 1] < frame) && frame <= w.frames[d]
                                 : (disc == 1 || w.seconds[d - 1] < double(seconds)) &&
                                       double(seconds) <= w.seconds[d];
    if (!inside)
        return nullptr;

    const qint64 discStart = disc == 1 ? 0 : Round(w.seconds[d - 1]);
    const qint64 discFrame = disc == 1 ? 0 : w.frames[d - 1];
    auto c = std::make_unique<aDetail>();
    // With disc 2 starting at second 40 and an offset of 0, "50;400" becomes second 10.
    c->Seconds = int(qint64(StrToInt(s.offset)) + StrToInt(secondsText) - discStart);
    c->Milliseconds = StrToInt(fractionText);
    c->TimeText = ChapterTimeText(c->Seconds, fractionText);
    c->Frame = int(frame - discFrame);
    return c;
}

} // namespace pelm
