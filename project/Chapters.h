#pragma once
// Chapters of a movie: the frame rate rule, conversions between times and frame
// numbers, linking a prepared chapter record into its movie, the four typed
// inputs, deleting one chapter and clearing all.
#include "project/DiscFormat.h"
#include "project/ProjectModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelm {

// The settings the chapter routines read afresh at every use.
struct aDetail;

// Gives every chapter of `movie` the Return and Timeout a chapter added now
// would get: Return = the movie's, Timeout = the movie's with `menuLoop`, else
// "endlist". Used when the movie's own Return and Timeout change.
void ChaptersFollowMovie(aDetail& movie, bool menuLoop);

struct ChapterSettings {
    TvSystem tv = TvSystem::Pal;     // sPAL or sNTSC
    QString ntscRate = "29.97";      // text of sNTSCf
    bool menuLoop = true;            // MenuLoop: chapters time out like their movie
    bool loopDelayed = false;        // LoopDelayed selected
    QString loopSecs = QString("1"); // text of LoopSecs
    // The access points of a movie file, where the disc can enter it
    // (project/EntryPoints.h); nothing when they cannot be read. Without them
    // two chapters are at one place when they are at one frame.
    std::function<std::optional<std::vector<double>>(const QString& movieFile)> accessPoints;
};

// The disc's frame rate (DiscFrameRate). A text that is no rate above 0 raises the
// conversion error "'%s' is not a valid floating point value".
double ChapterFrameRate(const ChapterSettings& s);

// trunc(seconds * rate) + trunc(milliseconds / 1000 * rate).
int FrameFromTime(int seconds, int milliseconds, double rate);

// Splits a decimal text at the 1-based separator position `sep` (0 = none) into
// Seconds, Milliseconds (two decimals used) and TimeText of `c`.
void SplitTimeText(const QString& text, int sep, aDetail& c);

// Sets Frame := frame and the time fields from frame / rate.
void TimeFromFrame(int frame, double rate, aDetail& c);

// A new entry chapter ("0.000", no id) of the movie file `fileName`.
std::unique_ptr<aDetail> MakeEntryChapter(const QString& fileName);

// A new chapter record at a time of whole seconds ("s.000"), with its frame.
std::unique_ptr<aDetail> ChapterAtSeconds(int seconds, double rate);

// Links `chapter` into `movie` (the selected node when nullptr) as its next
// chapter: id, links, PBC values, chapter list, list line and tree node. The
// record becomes CurDetail. Returns it, or nullptr (record dropped) when the
// node is not a movie.
aDetail* AddChapterToMPEG(ProjectModel& m, const ChapterSettings& s,
                          std::unique_ptr<aDetail> chapter, TreeNode* movie = nullptr);

// The four typed inputs, run on Enter in their edit. Each marks the project
// changed and adds to the selected movie. Conversion errors raise EConvertError.
// Seconds ("12.5"): nothing for an empty, unconvertible, zero or negative text.
void SecondsInput(ProjectModel& m, const ChapterSettings& s, const QString& text);
// Minutes ("mm:ss"): without ":" the message "Please type use this input: xx:xx".
// Returns the text the field gets ("00:00" after a chapter or the message, else
// the text itself on a conversion error).
QString MinutesInput(ProjectModel& m, const ChapterSettings& s, const QString& text);
// Frame number: "." or "," gives "Please typ in only frame numbers.". Returns the
// field's new text (emptied after a chapter).
QString FramesInput(ProjectModel& m, const ChapterSettings& s, const QString& text);
// A chapter every N seconds over the length "mm:ss", none in the movie's last
// second, and none where the disc would enter the movie at the same place as
// for a chapter it has (one message names those left out). A length of 0 is measured from the
// selected movie's file; when that cannot be read either, ten chapters are made. When the first
// chapter would already lie in the last second or after the end, NoChapterEvery says so.
void EverySecondsInput(ProjectModel& m, const ChapterSettings& s, const QString& text,
                       const QString& movieLength);
// Why "every `n` seconds" adds no chapter to a movie of `length` seconds.
QString NoChapterEvery(int n, double rate, double length);

// The length in seconds of `movie`'s MPEG, read from the file; nothing when
// the file cannot be read (a movie not made yet, a damaged file).
std::optional<double> MovieSeconds(const aDetail& movie);

// Why a chapter at `chapter`'s time cannot be taken in a movie of `length`
// seconds: it lies at or after the movie's end, where no frame is (vcdxbuild
// would move its entry point elsewhere). Empty when it lies inside.
QString ChapterPastEnd(const aDetail& chapter, double length);

// Adds `chapter` to the selected movie as AddChapterToMPEG does, unless the
// movie's length can be read and the chapter lies at or after its end, or the
// disc would enter the movie for it where it enters for another chapter: then
// a message says why and nothing is added (nullptr).
aDetail* AddChapterInsideMovie(ProjectModel& m, const ChapterSettings& s,
                               std::unique_ptr<aDetail> chapter);

// Deletes the chapter of line `line` of ListBox1 from the selected movie: its own
// record, node, TargetList entry and line. Line 0 (the entry chapter) stays.
// Returns whether something was deleted. Marks the project changed.
bool DeleteChapterLine(ProjectModel& m, int line);

// Clears every chapter of the selected movie and makes a new entry chapter.
void ClearAllChapters(ProjectModel& m);

// The movie node that owns `chapter` (a chapter node's parent, or the node itself
// for a movie); nullptr otherwise.
TreeNode* OwningItem(TreeNode* node);

} // namespace pelm
