/*
 * Converts a chapter's position between dialog texts, a time and a frame number at the given rate.
 * Each direction parses its texts with StrToInt, and ApplyChapterEdit finally writes the chosen
 * form into the record.
 */
#include "project/ChapterEdit.h"

#include "platform/StrUtils.h"
#include "project/ChapterList.h"

namespace pelm {

ChapterEditFields ChapterEditFieldsOf(const aDetail& r) {
    return {QString::number(r.Seconds), ThousandthsText(r.Milliseconds), QString::number(r.Frame)};
}

QString FramesForTimeFields(const ChapterEditFields& f, double rate) {
    const int seconds = StrToInt(f.seconds);
    const int thousandths = StrToInt(f.thousandths);
    return QString::number(FrameFromTime(seconds, thousandths, rate));
}

void TimeFieldsForFrames(ChapterEditFields& f, double rate) {
    aDetail t;
    // Conversion comes before the assignments, so a bad frame text leaves the fields as they were.
    TimeFromFrame(StrToInt(f.frames), rate, t);
    f.seconds = QString::number(t.Seconds);
    f.thousandths = ThousandthsText(t.Milliseconds);
}

QString ThousandthsRangeMessage(const QString& thousandths) {
    // Text that is no number counts as 0 and gives no message; "1000" and "-1" do.
    const int v = StrToIntDef(thousandths, 0);
    if (v < 0 || v > 999)
        return QStringLiteral("The thousandths must lie between 0 and 999.");
    return QString();
}

void ApplyChapterEdit(aDetail& r, const ChapterEditFields& f, double rate) {
    const int frame = StrToInt(f.frames);
    // A changed frame wins over the typed time: with frame 250 stored, entering 300 sets the time
    // from 300, while 250 lets the time fields decide.
    if (frame != r.Frame) {
        aDetail t;
        TimeFromFrame(frame, rate, t);
        r.Frame = frame;
        r.Seconds = t.Seconds;
        r.Milliseconds = t.Milliseconds;
    } else {
        const int seconds = StrToInt(f.seconds);
        const int thousandths = StrToInt(f.thousandths);
        r.Seconds = seconds;
        r.Milliseconds = thousandths;
        r.Frame = FrameFromTime(seconds, thousandths, rate);
    }
    r.TimeText = ChapterTimeText(r.Seconds, r.Milliseconds);
}

} // namespace pelm
