#pragma once
// Editing one chapter's time as seconds and thousandths or as a frame number;
// the two forms agree through the chapter frame rate.
#include "project/Chapters.h"

namespace pelm {

// The texts of the edit dialog's three fields.
struct ChapterEditFields {
    QString seconds;
    QString thousandths;
    QString frames;
};

// The fields for a chapter record: seconds, three-digit thousandths, frame.
ChapterEditFields ChapterEditFieldsOf(const aDetail& r);

// Leaving the seconds or thousandths field: the frame number of the time.
// A field that is no whole number raises EConvertError.
QString FramesForTimeFields(const ChapterEditFields& f, double rate);
// Leaving the frames field: the seconds and thousandths of the frame number.
void TimeFieldsForFrames(ChapterEditFields& f, double rate);

// The message for a thousandths field that is a number outside 0..999, empty
// when it is in range or no number (the conversion error comes later).
QString ThousandthsRangeMessage(const QString& thousandths);

// Applies confirmed fields to `r`: a changed frame number sets the time from
// it, else the time sets the frame. Every field is converted before anything
// changes, so a conversion error leaves the record as it was.
void ApplyChapterEdit(aDetail& r, const ChapterEditFields& f, double rate);

} // namespace pelm
