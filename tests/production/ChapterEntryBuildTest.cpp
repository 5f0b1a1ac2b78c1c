// Chapters that the disc would enter at one place are refused where they are
// typed, with the access points the real vcdxminfo lists; the real vcdxbuild
// then builds every chapter taken on a sector of its own, and warns of a
// shared sector for the one the check refused.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "MediaFixtures.h"
#include "platform/ScriptedPrompt.h"
#include "project/Chapters.h"
#include "project/EntryPoints.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The sectors of the entry points in the image of `dir`, as vcd-info reads them.
QList<int> EntrySectors(const QString& dir) {
    QString log;
    RunTool("vcd-info", {"--no-banner", "--show-entries-all", "--cue-file", dir + "/x.cue"}, dir,
            &log);
    QList<int> sectors;
    static const QRegularExpression entry(R"(ENTRY\[\d+\]: .*LSN\s+(\d+))");
    for (auto it = entry.globalMatch(log); it.hasNext();) {
        sectors << it.next().captured(1).toInt();
    }
    return sectors;
}

// Builds the image of `f` in `dir` with the real vcdxbuild; gives its output.
QString Build(const Fixture& f, const QString& dir) {
    QString error;
    EXPECT_TRUE(WriteDiscDescription(*f.Model, f.Settings, DiscDescriptionPath(dir), &error))
        << error.toStdString();
    QString log;
    EXPECT_EQ(RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"}, dir, &log), 0)
        << log.toStdString();
    return log;
}

} // namespace

TEST(ChapterEntryBuild, ChaptersAtOnePlaceAreRefusedAndTheRestGetSectorsOfTheirOwn) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    MakeCdiFolder(appDir.path());
    FixtureFiles files;
    files.AppDir = appDir.path();
    // Twelve seconds, an access point every 0.6 s.
    files.VcdMovie =
        makeMovie("chapters-vcd-12s.mpg",
                  {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25", "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=44100", "-t", "12", "-target", "pal-vcd"});
    ASSERT_FALSE(files.VcdMovie.isEmpty());
    Fixture f = OneMovieVcd(files);
    ProjectModel& m = *f.Model;
    TreeNode* movie = m.RootNode->child(0);
    m.Tree.select(movie);

    int scans = 0;
    ChapterSettings s;
    s.accessPoints = [&](const QString& file) -> std::optional<std::vector<double>> {
        ++scans;
        QString out;
        if (RunTool("vcdxminfo", {file, "-i", "-a"}, appDir.path(), &out) != 0) {
            return std::nullopt;
        }
        return ReadAccessPoints(out.split('\n'));
    };
    const std::optional<std::vector<double>> points = s.accessPoints(files.VcdMovie);
    ASSERT_TRUE(points && points->size() >= 19) << (points ? points->size() : 0);

    ScriptedPrompt prompt;
    // "Make Chapter every 3" pressed twice: the second press adds nothing.
    EverySecondsInput(m, s, "3", "0:12");
    prompt.expectMessage(pbOk, "No chapter was added at 3.000, 6.000, 9.000 seconds");
    EverySecondsInput(m, s, "3", "0:12");
    // "after 5 s" twice, and 5.1 s, which the disc enters at 5.0's picture.
    SecondsInput(m, s, "5");
    prompt.expectMessage(pbOk, "The chapter at 5.000 seconds would start where the chapter at "
                               "5.000 seconds starts");
    SecondsInput(m, s, "5");
    prompt.expectMessage(pbOk, "The chapter at 5.100 seconds would start where the chapter at "
                               "5.000 seconds starts");
    SecondsInput(m, s, "5.1");
    // 5.2 s is nearer the next access point than 5.0 s's: a place of its own.
    SecondsInput(m, s, "5.2");
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();

    QStringList taken;
    for (size_t i = 1; i < movie->data()->Chapters.size(); ++i) {
        taken << movie->data()->Chapters[i]->TimeText;
    }
    EXPECT_EQ(taken, (QStringList{"3.000", "6.000", "9.000", "5.000", "5.200"}));

    // Every chapter taken is an entry point on a sector of its own.
    const QString log = Build(f, appDir.path());
    EXPECT_FALSE(log.contains("same sector")) << log.toStdString();
    const QList<int> sectors = EntrySectors(appDir.path());
    EXPECT_EQ(sectors.size(), 1 + taken.size());
    EXPECT_EQ(QSet<int>(sectors.begin(), sectors.end()).size(), sectors.size());

    // What the check refused, taken all the same, is what vcdxbuild warns of.
    AddChapterToMPEG(m, s, ChapterAtSeconds(5, 25), movie);
    movie->data()->Chapters.back()->TimeText = "5.100";
    movie->data()->Chapters.back()->Milliseconds = 100;
    EXPECT_TRUE(Build(f, appDir.path()).contains("falls into same sector as previous one"));
    // The movie's access points are read once per input.
    EXPECT_EQ(scans, 1 + 2 + 4);
}
