/*
 * Turns typed times, frame numbers and a repeat step into chapter records and hangs them on the
 * movie selected in the project tree. Single inputs pass through AddChapterInsideMovie, which
 * checks the place in the movie; the repeat step makes its own checks; both end in
 * AddChapterToMPEG, which numbers and links the record. The movie's Chapters owns the records,
 * while list lines, tree nodes and CurDetail merely point at them, so adding, deleting and
 * clearing must keep these and TargetList in step. Index 0 of Chapters is the entry record at
 * 0.000, which deleting leaves alone.
 */
#include "project/Chapters.h"

#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/DiscFormat.h"
#include "project/EntryPoints.h"

namespace pelm {

// Throws when the disc format yields no rate from the settings. The input handlers call it before
// they build a record, so a bad rate leaves the chapters as they were.
double ChapterFrameRate(const ChapterSettings& s) {
    if (const std::optional<double> rate = DiscFrameRate(s.tv, s.ntscRate)) {
        return *rate;
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s.ntscRate));
}

int FrameFromTime(int seconds, int milliseconds, double rate) {
    // Seconds and the fraction are cut to whole frames separately: 1 s 500 ms at 29.97 gives 29 +
    // 14 = 43, while 1.5 * 29.97 cut once would give 44.
    return int(Trunc(seconds * rate) + Trunc(milliseconds / 1000.0 * rate));
}

// `sep` is the 1-based position of the decimal separator, 0 when the text has none. Two digits
// after it are kept and padded to thousandths: "12.5" gives 500 ms, "12.345" gives 340 ms, and
// "12." gives 0 ms.
void SplitTimeText(const QString& text, int sep, aDetail& c) {
    QString whole = text;
    QString thousandths = QStringLiteral("000");
    if (sep > 0) {
        whole = Copy(text, 1, sep - 1);
        thousandths = Copy(Copy(text, sep + 1, 2) + QStringLiteral("000"), 1, 3);
    }
    // ".5" means half a second, not a conversion error.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    c.Seconds = StrToInt(whole);
    c.Milliseconds = StrToInt(thousandths);
    c.TimeText = ChapterTimeText(c.Seconds, thousandths);
}

void TimeFromFrame(int frame, double rate, aDetail& c) {
    const QString t = FloatToStr(frame / rate);
    // The decimal separator may be a comma or a point, so both are tried. Frame 101 at 25 is
    // "4.04", thus 4 s 40 ms; frame 100 is "4" with no separator and 0 ms.
    int sep = Pos(QStringLiteral(","), t);
    if (sep == 0)
        sep = Pos(QStringLiteral("."), t);
    SplitTimeText(t, sep, c);
    // The given frame is kept rather than worked out again from the shortened time: frame 1 at
    // 29.97 becomes 30 ms, which FrameFromTime would turn back into frame 0.
    c.Frame = frame;
}

// The record for the movie's own start. It gets no SelectionId, and AddChapterToMPEG takes a last
// record without an id as the sign to number from 1.
std::unique_ptr<aDetail> MakeEntryChapter(const QString& fileName) {
    auto c = std::make_unique<aDetail>();
    c->TimeText = QStringLiteral("0.000");
    c->FileName = fileName;
    return c;
}

std::unique_ptr<aDetail> ChapterAtSeconds(int seconds, double rate) {
    auto c = std::make_unique<aDetail>();
    c->Seconds = seconds;
    c->TimeText = ChapterTimeText(seconds, 0);
    c->Frame = int(Trunc(seconds * rate));
    return c;
}

// Lets the commands work alike whether the movie or one of its chapters is selected.
TreeNode* OwningItem(TreeNode* node) {
    if (IsChapterNode(node))
        return node->parent();
    return node;
}

namespace {

// The selected movie with its record, or nullptr.
TreeNode* SelectedMovie(const ProjectModel& m) {
    TreeNode* node = OwningItem(m.Tree.selected());
    // A node without a record counts as no movie, so callers may dereference data() once the
    // result is not null.
    return IsMovieNode(node) && node->data() ? node : nullptr;
}

// The chapter node of `movie` that shows `record`.
TreeNode* ChapterNodeOf(TreeNode* movie, const aDetail* record) {
    for (int i = 0; i < movie->count(); ++i) {
        TreeNode* c = movie->child(i);
        // Compared by address, since two chapters can show the same time text.
        if (IsChapterNode(c) && c->data() == record)
            return c;
    }
    return nullptr;
}

void RemoveLastTarget(ProjectModel& m, const QString& id) {
    // Takes out one occurrence, the last; an equal id earlier in the list stays.
    const int i = m.TargetList.lastIndexOf(id);
    if (i >= 0)
        m.TargetList.removeAt(i);
}

} // namespace

namespace {
QString ChapterTimeout(const aDetail& movie, bool menuLoop) {
    return menuLoop ? movie.Timeout : QStringLiteral("endlist");
}
} // namespace

// Overwrites Return and Timeout in all the movie's records, the entry included, by the same rule
// AddChapterToMPEG uses for a new one.
void ChaptersFollowMovie(aDetail& movie, bool menuLoop) {
    for (const auto& c : movie.Chapters) {
        c->Return = movie.Return;
        c->Timeout = ChapterTimeout(movie, menuLoop);
    }
}

// Appends without checking the time; callers do that first. Without a `movie` the selected one is
// used. Ownership passes to the movie's Chapters, and the returned pointer is borrowed from there;
// on nullptr the chapter is destroyed.
aDetail* AddChapterToMPEG(ProjectModel& m, const ChapterSettings& s,
                          std::unique_ptr<aDetail> chapter, TreeNode* movie) {
    if (!movie)
        movie = SelectedMovie(m);
    if (!IsMovieNode(movie) || !movie->data() || !chapter)
        return nullptr;
    aDetail& d = *movie->data();
    aDetail* c = chapter.get();
    m.CurDetail = c;

    c->FileName = d.FileName;
    // Chapter ids are the movie's id with its last character replaced by a number: a movie "x-0"
    // has chapters "x-1", "x-2" and so on.
    const QString prefix = d.SelectionId.left(d.SelectionId.size() - 1);
    aDetail* last = d.Chapters.empty() ? nullptr : d.Chapters.back().get();
    int k = 1;
    // Counts on from the last record's id, so "x-4" is followed by "x-5" even if earlier chapters
    // were deleted. When that id holds no number, the count of records serves: the entry and two
    // chapters give 2 + 1 = 3.
    if (last && !last->SelectionId.isEmpty()) {
        QString number = last->SelectionId;
        number.remove(prefix);
        // An id not made by this scheme (a hand-edited project) still gets a new number.
        k = StrToIntDef(number, int(d.Chapters.size()) - 1) + 1;
    }
    c->SelectionId = prefix + QString::number(k);
    m.TargetList.append(c->SelectionId);
    c->Timeout = ChapterTimeout(d, s.menuLoop);
    c->Return = d.Return;
    c->JumpTiming = s.loopDelayed ? QStringLiteral("delayed") : QStringLiteral("immediate");
    c->LoopCount = s.loopSecs;
    c->Wait = QStringLiteral("1");
    c->Bsn = QStringLiteral("1");

    // The first chapter is told by the chapter list, not by counting child nodes:
    // a node dropped onto the movie is no chapter.
    if (d.Chapters.size() <= 1) {
        // The chain runs from the movie to its first chapter, on through the others, and from the
        // last one to the movie's Previous.
        c->Previous = d.SelectionId;
        d.Next = c->SelectionId;
        c->Next = d.Previous;
    } else {
        c->Previous = last->SelectionId;
        c->Next = d.Previous;
        // Until now the old last chapter led to the movie's Previous; the new one has taken over
        // that link.
        last->Next = c->SelectionId;
    }
    // Moving the unique_ptr does not move the record, so `c` stays valid for the list line and the
    // node below.
    d.Chapters.push_back(std::move(chapter));
    m.ListBox1.add(c->TimeText, c);
    TreeNode* node =
        m.Tree.add(movie, QStringLiteral("Chapter (") + c->SelectionId + ")", imgChapter);
    node->setBorrowedData(c);
    m.ProjectChanged = true;
    return c;
}

void SecondsInput(ProjectModel& m, const ChapterSettings& s, const QString& text) {
    m.ProjectChanged = true;
    double value = 0;
    // A negative time is no place in a movie: ignored like 0.
    if (text.isEmpty() || !TryStrToFloat(text, value) || value <= 0)
        return;
    const double rate = ChapterFrameRate(s);
    auto c = std::make_unique<aDetail>();
    // The number parsed above serves as a check; the record comes from the text itself. "90.5" at
    // 25 frames gives 90 s, 500 ms and frame 2250 + 12 = 2262.
    SplitTimeText(text, Pos(QStringLiteral("."), text), *c);
    c->Frame = FrameFromTime(c->Seconds, c->Milliseconds, rate);
    AddChapterInsideMovie(m, s, std::move(c));
}

namespace {

// Seconds of "mm:ss" text: minutes before the first ":", up to two digits after.
int MinutesSeconds(const QString& text, int colon) {
    // Digits after the colon are whole seconds, not a fraction: "2:5" is 125 s, "1:30" is 90 s.
    return StrToInt(Copy(text, 1, colon - 1)) * 60 + StrToInt(Copy(text, colon + 1, 2));
}

} // namespace

// Returns "00:00" whether or not a chapter was added. Text that is no number raises the conversion
// error instead.
QString MinutesInput(ProjectModel& m, const ChapterSettings& s, const QString& text) {
    m.ProjectChanged = true;
    const int colon = Pos(QStringLiteral(":"), text);
    if (colon == 0) {
        MessageBox(QStringLiteral("Please type use this input: xx:xx"),
                   QStringLiteral("Wrong input"), pbOk);
        return QStringLiteral("00:00");
    }
    // Zero is not stopped here, unlike in the other inputs; the checks in AddChapterInsideMovie
    // decide on it.
    const int seconds = MinutesSeconds(text, colon);
    if (seconds < 0)
        return QStringLiteral("00:00");
    const double rate = ChapterFrameRate(s);
    AddChapterInsideMovie(m, s, ChapterAtSeconds(seconds, rate));
    return QStringLiteral("00:00");
}

// A refused number comes back as typed, while one that made a chapter comes back as an empty
// string.
QString FramesInput(ProjectModel& m, const ChapterSettings& s, const QString& text) {
    m.ProjectChanged = true;
    if (text.isEmpty())
        return text;
    // Said aloud, because StrToIntDef below would turn such text into 0 and drop it without a
    // word.
    if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','))) {
        MessageBox(QStringLiteral("Please typ in only frame numbers."),
                   QStringLiteral("Wrong format"), pbOk);
        return text;
    }
    const int frame = StrToIntDef(text, 0);
    if (frame <= 0)
        return text;
    const double rate = ChapterFrameRate(s);
    auto c = std::make_unique<aDetail>();
    TimeFromFrame(frame, rate, *c);
    if (!AddChapterInsideMovie(m, s, std::move(c))) {
        return text;
    }
    return QString();
}

// Opens the file in a player of its own and divides the length in frames by the rate: 4500 frames
// at 25 are 180 s. No value means the length could not be measured, and callers then skip or
// replace the end check.
std::optional<double> MovieSeconds(const aDetail& movie) {
    if (movie.FileName.isEmpty()) {
        return std::nullopt;
    }
    MediaPlayer player;
    if (!player.open(movie.FileName) || player.frameRate() <= 0 || player.length() <= 0) {
        return std::nullopt;
    }
    return player.length() / player.frameRate();
}

QString ChapterPastEnd(const aDetail& chapter, double length) {
    const double at = chapter.Seconds + chapter.Milliseconds / 1000.0;
    // A chapter exactly at the end is already past it: with 60 s, 59.99 passes and 60.000 is
    // refused.
    if (at < length) {
        return QString();
    }
    return QStringLiteral("The chapter at %1 seconds lies after the end of the movie, which is "
                          "%2 seconds long. No chapter was added.")
        .arg(chapter.TimeText, QString::number(length, 'f', 3));
}

namespace {

// No value means the points are unknown, which is not the same as a movie with an empty list of
// them.
std::optional<std::vector<double>> AccessPointsOf(const ChapterSettings& s, const aDetail& movie) {
    if (!s.accessPoints || movie.FileName.isEmpty()) {
        return std::nullopt;
    }
    return s.accessPoints(movie.FileName);
}

} // namespace

// Refuses with a message, first for a place past the end, then for one that coincides with an
// existing chapter. With an unmeasurable length the second check still runs. FramesInput tells
// from nullptr that nothing was added.
aDetail* AddChapterInsideMovie(ProjectModel& m, const ChapterSettings& s,
                               std::unique_ptr<aDetail> chapter) {
    const TreeNode* movie = SelectedMovie(m);
    if (!movie || !chapter) {
        return nullptr;
    }
    const aDetail& d = *movie->data();
    if (const std::optional<double> length = MovieSeconds(d)) {
        if (const QString why = ChapterPastEnd(*chapter, *length); !why.isEmpty()) {
            MessageBox(why, QStringLiteral("Wrong input"), pbOk, PromptIcon::Warning);
            return nullptr;
        }
    }
    if (const aDetail* other = ChapterAtSamePlace(d, *chapter, AccessPointsOf(s, d))) {
        MessageBox(SamePlaceMessage(*chapter, *other), QStringLiteral("Wrong input"), pbOk,
                   PromptIcon::Warning);
        return nullptr;
    }
    return AddChapterToMPEG(m, s, std::move(chapter));
}

void EverySecondsInput(ProjectModel& m, const ChapterSettings& s, const QString& text,
                       const QString& movieLength) {
    m.ProjectChanged = true;
    const int n = text.isEmpty() ? 0 : StrToIntDef(text, 0);
    // A negative step would put chapters before the movie's start (with no
    // length known it even makes ten of them): ignored like 0.
    if (n <= 0) {
        return;
    }
    // "0:00" is what the field shows with the player off: the file tells. A
    // length typed over the field's is not taken beyond the movie's end.
    double length = MinutesSeconds(movieLength, Pos(QStringLiteral(":"), movieLength));
    const TreeNode* movie = SelectedMovie(m);
    if (const std::optional<double> measured =
            movie ? MovieSeconds(*movie->data()) : std::nullopt) {
        // With a measured 200 s, a field of "0:00" gives 200, "2:00" gives 120 and "5:00" gives
        // 200.
        length = length <= 0 ? *measured : std::min(length, *measured);
    }
    const double rate = ChapterFrameRate(s);
    // Read once for every chapter of the run.
    const std::optional<std::vector<double>> points =
        movie ? AccessPointsOf(s, *movie->data()) : std::nullopt;
    QStringList leftOut;
    // Goes to AddChapterToMPEG directly, so the file is not opened again per chapter and the
    // refusals are gathered for one message. The comparison sees the chapters this run has already
    // added.
    const auto add = [&](int seconds) {
        std::unique_ptr<aDetail> c = ChapterAtSeconds(seconds, rate);
        if (movie && ChapterAtSamePlace(*movie->data(), *c, points)) {
            leftOut << c->TimeText;
            return;
        }
        AddChapterToMPEG(m, s, std::move(c));
    };
    const auto sayLeftOut = [&] {
        if (!leftOut.isEmpty()) {
            MessageBox(QStringLiteral("No chapter was added at %1 seconds: the disc would enter "
                                      "the movie there at the same picture as for a chapter it "
                                      "has.")
                           .arg(leftOut.join(QStringLiteral(", "))),
                       QStringLiteral("Wrong input"), pbOk, PromptIcon::Warning);
        }
    };
    if (length <= 0) {
        // With no length to stop at, ten chapters are tried: a step of 30 gives 30 to 300 s.
        for (int i = 1; i <= 10; ++i) {
            add(n * i);
        }
        sayLeftOut();
        return;
    }
    // vcdxbuild moves an entry in the track's last second to 64 sectors
    // before its end: such a chapter would not be where the user put it.
    if (n >= length - 1.0) {
        if (movie) {
            MessageBox(NoChapterEvery(n, rate, length), QStringLiteral("Wrong input"), pbOk,
                       PromptIcon::Warning);
        }
        return;
    }
    // Stops short of the last second: a step of 60 gives 60 and 120 in a movie of 180 s, but just
    // 60 in one of 121 s, as 120 is not below 120.
    for (int i = 1; n * i < length - 1.0; ++i) {
        add(n * i);
    }
    sayLeftOut();
}

// Expects a step that reaches the last second or beyond. For 60.5 s, a step of 61 gets the
// past-the-end text and 60 the last-second one.
QString NoChapterEvery(int n, double rate, double length) {
    const std::unique_ptr<aDetail> first = ChapterAtSeconds(n, rate);
    if (QString why = ChapterPastEnd(*first, length); !why.isEmpty()) {
        return why;
    }
    return QStringLiteral("The chapter at %1 seconds lies in the last second of the movie, which "
                          "is %2 seconds long: the disc would not start it there. No chapter was "
                          "added.")
        .arg(first->TimeText, QString::number(length, 'f', 3));
}

bool DeleteChapterLine(ProjectModel& m, int line) {
    TreeNode* movie = SelectedMovie(m);
    if (!movie || line < 1 || line >= m.ListBox1.count())
        return false;
    aDetail& d = *movie->data();
    // The line's own record, not the first or last one with the same time text.
    aDetail* record = m.ListBox1.lines[size_t(line)].record;
    // The line number is not used as the index in Chapters; the record is looked up. A result
    // below 1 is the entry or no match, and neither is deleted.
    const int idx = d.chapterIndex(record);
    if (idx < 1)
        return false;
    const int n = int(d.Chapters.size());
    auto at = [&](int i) { return d.Chapters[size_t(i)].get(); };
    // Closes the gap in the Next and Previous chain before the record goes. Deleting the second of
    // three makes the first's Next the third's id and the third's Previous the first's id.
    if (idx == n - 1) {
        if (idx == 1)
            d.Next = QStringLiteral("endlist");
        else
            at(idx - 1)->Next = at(idx)->Next;
    } else if (idx == 1) {
        d.Next = at(2)->SelectionId;
        at(2)->Previous = d.SelectionId;
    } else {
        at(idx - 1)->Next = at(idx + 1)->SelectionId;
        at(idx + 1)->Previous = at(idx - 1)->SelectionId;
    }
    // The node, the target id and CurDetail go first, since erase() below destroys the record they
    // are found by.
    m.Tree.remove(ChapterNodeOf(movie, record));
    RemoveLastTarget(m, record->SelectionId);
    if (m.CurDetail == record)
        m.CurDetail = nullptr;
    d.Chapters.erase(d.Chapters.begin() + idx);
    m.ListBox1.removeAt(line);
    m.ProjectChanged = true;
    return true;
}

void ClearAllChapters(ProjectModel& m) {
    m.ProjectChanged = true;
    TreeNode* movie = SelectedMovie(m);
    if (!movie)
        return;
    aDetail& d = *movie->data();
    TreeNode* parent = movie->parent();
    // With the chapters gone, the movie leads on to its parent's id, or to an empty one when the
    // parent has no record.
    d.Next = parent && parent->data() ? parent->data()->SelectionId : QString();
    for (const auto& c : d.Chapters) {
        // The entry record has no id and so no place in TargetList.
        if (!c->SelectionId.isEmpty())
            RemoveLastTarget(m, c->SelectionId);
        m.Tree.remove(ChapterNodeOf(movie, c.get()));
        if (m.CurDetail == c.get())
            m.CurDetail = nullptr;
    }
    d.Chapters.clear();
    m.ListBox1.clear();
    // A fresh entry restores the starting state: the next chapter finds one record without an id,
    // gets number 1 and is linked as the first.
    auto entry = MakeEntryChapter(d.FileName);
    m.CurDetail = entry.get();
    d.Chapters.push_back(std::move(entry));
    m.ListBox1.add(QStringLiteral("0.000"), m.CurDetail);
}

} // namespace pelm
