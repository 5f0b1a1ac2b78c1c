/*
 * Moves chapter times between the chapter list, an INI file and the project. Writing numbers the
 * lines from 1 after the entry line; reading rebuilds plain times from those numbers. Loading
 * turns each time into a record and hands it to AddChapterToMPEG, leaving out times past the
 * movie's end.
 */
#include "project/ChapterList.h"

#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QStringList>

namespace pelm {

namespace {
const QString kCountSection = QStringLiteral("Chapter");
const QString kChaptersSection = QStringLiteral("Chapters");
// Builds the numbered key of one value: Key(3, "Secs") gives "3Secs".
QString Key(int i, const char* suffix) {
    return QString::number(i) + QLatin1String(suffix);
}
} // namespace

void WriteChapterList(IniFile& ini, const ChapterLines& lines) {
    const int count = std::max(0, lines.count() - 1);
    ini.writeInteger(kCountSection, QStringLiteral("Count"), count);
    for (int i = 1; i <= count; ++i) {
        // A line without a record writes no keys, but its number is not reused, so later keys
        // still match their line index.
        const aDetail* r = lines.lines[size_t(i)].record;
        if (!r)
            continue;
        ini.writeInteger(kChaptersSection, Key(i, "Secs"), r->Seconds);
        ini.writeInteger(kChaptersSection, Key(i, "Hund"), r->Milliseconds);
        ini.writeInteger(kChaptersSection, Key(i, "Fram"), r->Frame);
    }
}

std::vector<ChapterTime> ReadChapterList(const IniFile& ini) {
    std::vector<ChapterTime> out;
    const int count = ini.readInteger(kCountSection, QStringLiteral("Count"), 0);
    // A damaged count would make millions of empty chapters and exhaust the
    // memory: such a file is refused before anything is added.
    if (count > kMaxChapterListCount)
        throw EInOutError(QStringLiteral("%1 is no usable chapter list: it claims %2 chapters, "
                                         "at most %3 can be loaded.")
                              .arg(ini.fileName())
                              .arg(count)
                              .arg(kMaxChapterListCount));
    // A count of zero or below skips the loop and yields an empty list.
    for (int i = 1; i <= count; ++i)
        out.push_back({ini.readInteger(kChaptersSection, Key(i, "Secs"), 0),
                       ini.readInteger(kChaptersSection, Key(i, "Hund"), 0),
                       ini.readInteger(kChaptersSection, Key(i, "Fram"), 0)});
    return out;
}

int LoadChapterListInto(ProjectModel& m, const ChapterSettings& s, const IniFile& ini) {
    TreeNode* movie = OwningItem(m.Tree.selected());
    if (!IsMovieNode(movie) || !movie->data())
        return 0;
    // Works on a copy, so the caller's loop settings stay as they are.
    ChapterSettings loaded = s;
    loaded.loopDelayed = false;
    loaded.loopSecs = QStringLiteral("1");
    int added = 0;
    // A list made for a longer movie: the chapters after this one's end are
    // left out, and the user hears which.
    const std::optional<double> length = MovieSeconds(*movie->data());
    QStringList pastEnd;
    // The whole file is read before the first chapter is added, so a refused count leaves the
    // movie untouched.
    for (const ChapterTime& t : ReadChapterList(ini)) {
        auto c = std::make_unique<aDetail>();
        c->Seconds = t.seconds;
        c->Milliseconds = t.milliseconds;
        c->Frame = t.frame;
        c->TimeText = ChapterTimeText(t.seconds, t.milliseconds);
        // When the movie's length is unknown, no chapter is held back.
        if (length && !ChapterPastEnd(*c, *length).isEmpty()) {
            pastEnd << c->TimeText;
            continue;
        }
        // Ownership of the record passes on here, so `c` must not be used afterwards. Chapters
        // that were not added are missing from the returned number.
        if (AddChapterToMPEG(m, loaded, std::move(c), movie))
            ++added;
    }
    m.ProjectChanged = true;
    if (!pastEnd.isEmpty()) {
        MessageBox(QStringLiteral("These chapters of the list lie after the end of the movie, "
                                  "which is %1 seconds long, and were not added: %2")
                       .arg(QString::number(*length, 'f', 3), pastEnd.join(QStringLiteral(", "))),
                   QStringLiteral("Load Chapters"), pbOk, PromptIcon::Warning);
    }
    return added;
}

} // namespace pelm
