#pragma once
// Chapter points delivered by chapter-import plug-ins: where a point of the
// whole movie lies when the movie is spread over up to four discs, and the
// chapter record it becomes on this disc.
#include "project/ProjectModel.h"

#include <QString>
#include <array>
#include <memory>

namespace pelm {

// The "Import Chapters" controls of the Chapters page, as texts.
struct ChapterImportSettings {
    QString offset = QStringLiteral("0"); // ImportOffset: seconds added to every point
    // CD1Size .. CD4Size: length of each disc in the unit of `style`.
    std::array<QString, 4> sizes = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0")};
    QString disc = QStringLiteral("1");       // ThisIsCD: "1" to "4"
    QString style = QStringLiteral("frames"); // ImportStyle: "frames" or "secs"
    bool moreThanOne = false;                 // morethanone
};

// The record for the chapter point `text` ("seconds;fraction") at frame
// `frame` and whole second `seconds` of the whole movie, whose frame rate is
// `param` / 1000. nullptr when the point lies outside this disc's window, when
// the disc or unit is none of the known ones, or when a disc after the first is
// asked for without "more than 1 disc" (its window is unknown then). For discs
// 2 to 4 the time and the frame are both made relative to the disc's start, so
// that they describe the same moment.
// Raises EConvertError for a text that is no whole number and EZeroDivide for a
// frame rate of 0 where the window is measured in frames.
std::unique_ptr<aDetail> ChapterPointRecord(const ChapterImportSettings& s, const QString& text,
                                            qint64 frame, int param, int seconds);

} // namespace pelm
