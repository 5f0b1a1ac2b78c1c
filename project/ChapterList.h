#pragma once
// Chapter list files: the chapter times of one movie in a small INI file
// ([Chapter] Count; [Chapters] 1Secs, 1Hund, 1Fram, 2Secs...), written from the
// chapter list and appended to a movie's chapters when loaded.
#include "platform/IniFile.h"
#include "project/Chapters.h"
#include "project/ProjectModel.h"

#include <vector>

namespace pelm {

struct ChapterTime {
    int seconds = 0;
    int milliseconds = 0;
    int frame = 0;
};

// Writes Count (the lines after the entry chapter) and the keys of each line's
// record into `ini`; other keys of the file stay.
void WriteChapterList(IniFile& ini, const ChapterLines& lines);
// The chapters of a list file, in file order; a missing key reads as 0 and a
// file without a count holds none. A count above kMaxChapterListCount raises
// EInOutError (a damaged file).
inline constexpr int kMaxChapterListCount = 10000;
std::vector<ChapterTime> ReadChapterList(const IniFile& ini);

// Appends the chapters of `ini` to the movie selected in the project tree,
// after its existing chapters, as the chapter inputs add them (ids, links,
// list lines, tree nodes). A loaded chapter plays once and jumps immediately.
// Nothing happens unless a movie is selected. Returns the number added.
int LoadChapterListInto(ProjectModel& m, const ChapterSettings& s, const IniFile& ini);

} // namespace pelm
