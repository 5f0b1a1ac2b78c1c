#pragma once
// The rules of the menu item model: rebuilding the chapter list and its items,
// adding and deleting text items, the rubber band and the background
// sequence's name mask.
#include "menugen/MenuGenState.h"
#include "project/ProjectModel.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelm {

enum class ChapterListMode { Chapters, Mpegs };
// Why the list is rebuilt: the window opens, the mode changes, or Matrix / New.
enum class ChapterReset { Opening, ModeSwitch, New };

// One chapter of the movie (Chapters mode) or one movie track (MPEGs mode).
struct ChapterSource {
    QString reference; // its selection id
    int frame = 0;     // a chapter's start frame
    QString mpegFile;  // a track's file (its VFAPI source when that is used)
};

struct ChapterListResult {
    QStringList lines; // the chapter list's lines
    int dropped = 0;   // sources beyond the arrays' 101 entries, not listed
};

// Resets the first items to the defaults of `mode` and `why` from `sources`
// and gives the list lines. `nameFont` is the chapter-name font. At most
// kMenuItems items are listed; the rest are counted in `dropped`.
ChapterListResult ResetChapterItems(MenuGenState& state, ChapterListMode mode, ChapterReset why,
                                    const QList<ChapterSource>& sources, const TMMFont& nameFont);

// The sources of the chapter items: the chapters of the movie selected in the
// project tree (Chapters mode; item 0 takes the movie's own selection id,
// CurDetail steps through the chapters and stays on the last), or the movie
// tracks of the tree in tree order (MPEGs mode; a track's VFAPI source when
// `vfapi` is on and it has one).
// `movie` names the movie of Chapters mode when the generator works on one
// that is no longer selected.
QList<ChapterSource> ChapterSourcesOf(ProjectModel& project, ChapterListMode mode, bool vfapi,
                                      TreeNode* movie = nullptr);

// A new text item (lines) or rectangle item (no lines) at the end with the
// defaults of a new item. Returns its index, or -1 when all entries are in use.
int AddTextItem(MenuGenState& state, const QStringList& lines, const TMMFont& font, int x, int y,
                int width, int height, int page);
// Removes text item `index`; every later item moves down by one place.
void DeleteTextItem(MenuGenState& state, int index);

// The fields that the chapter dialog copies to every listed item ("Assign all
// red marked to all other Chapters"): a field without a value is not marked,
// and each item keeps its own.
struct MarkedItemFields {
    std::optional<qint32> xPos, yPos, picWidth, picHeight;
    std::optional<QString> style;
    std::optional<bool> fade;
    std::optional<qint32> frames, fromFrame, toFrame;
    std::optional<qint32> cropTop, cropBottom; // FilterY1, FilterY2
    std::optional<bool> framed;
    std::optional<qint32> frameColour, frameWidth;
    std::optional<QString> background;
    std::optional<bool> allFrames, inverted, grayscale, flipH, flipV, visible;
};
// Gives the first `lines` items (at most kMenuItems) every marked field. The
// values are read before, so that a bad number leaves every item as it was.
void CopyMarkedFields(MenuGenState& state, const MarkedItemFields& fields, int lines);

// A rectangle given by its edges; right and bottom are exclusive.
struct Band {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Band&) const = default;
    bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};
// The band between the drag start and `to`, its corners ordered and clamped
// to the page.
Band BandBetween(const QPoint& start, const QPoint& to, int pageWidth, int pageHeight);

// The background sequence's names: dir + prefix + digits + ext.
struct SequenceMask {
    QString dir; // with its trailing "/"
    QString prefix;
    QString firstName; // prefix followed by `digits` zeros
    int digits = 0;
    QString ext;
};
// "seq-0000000.*" in appDir + "/seq/".
SequenceMask StandardSequenceMask(const QString& appDir);
// The mask of a chosen sequence file: the digits just before the extension
// are the number ("intro0042.bmp" gives "intro", "intro0000", 4). A name
// without such digits gives digits 0.
SequenceMask SequenceMaskOf(const QString& file);
// The existing first picture: firstName + ".jpg", else firstName + ".bmp",
// in any letter case. Sets mask.ext to the extension found (".jpg" or ".bmp"
// as the file spells it); false when neither exists (ext is then ".bmp").
bool ResolveSequence(SequenceMask& mask);
// Files of the sequence: dir + prefix + "*" + ext, ext in any letter case.
int CountSequenceFiles(const SequenceMask& mask);

} // namespace pelm
