// The written description goes through the real vcdxbuild, and vcd-info reads the
// image back: tracks, segment items and selection lists must be what the project
// holds.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "platform/PictureFiles.h"
#include "production/StillMenu.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

FixtureFiles GeneratedMedia(const QString& appDir) {
    FixtureFiles files;
    files.AppDir = appDir;
    files.VcdMovie = TestMedium(Media::VcdMovie);
    files.VcdMovie2 = files.VcdMovie;
    files.VcdStill = TestMedium(Media::VcdStill);
    files.SvcdMovie = TestMedium(Media::SvcdMovie);
    files.SvcdStill = TestMedium(Media::SvcdStill);
    files.SvcdAudio = TestMedium(Media::SvcdAudio);
    files.SvcdMotion = TestMedium(Media::SvcdMotion);
    // An extra file whose path needs escaping.
    files.UserFile = appDir + "/notes & <more>.txt";
    QFile extra(files.UserFile);
    EXPECT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("extra file on the disc\n");
    return files;
}

// Counts the lines of vcd-info's sections.
struct ImageFacts {
    int tracks = 0;     // MPEG tracks (the ISO track 1 not counted)
    int segments = 0;   // segment play items
    int selections = 0; // selection lists of the PSD
    int entries = 0;    // entry points of the tracks
    QString log;
};

// A PAL XSVCD still menu made from a picture with the real encoders.
QString XsvcdStill(const QString& appDir) {
    const QString picture = appDir + "/xsvcd.jpg";
    QImage frame(720, 576, QImage::Format_RGB888);
    frame.fill(QColor(20, 90, 160));
    SaveJpeg(frame, picture, 90);
    StillMenuOptions o;
    o.disc = DiscType::Svcd;
    o.xsvcd = true;
    const QString still = appDir + "/xsvcd.mpg";
    const StillResult r = PictureToMPEG2Enc(picture, still, o, FindStillTools(),
                                            [](const ToolCommand& c) { return RunTool(c); });
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return still;
}

ImageFacts ReadImage(const QString& dir) {
    ImageFacts facts;
    RunTool("vcd-info",
            {"--no-banner", "--show-format", "--show-info-all", "--show-psd", "--show-tracks",
             "--show-entries-all", "--cue-file", dir + "/x.cue"},
            dir, &facts.log);
    static const QRegularExpression entries(R"(\n entries: (\d+))");
    if (auto m = entries.match(facts.log); m.hasMatch())
        facts.entries = m.captured(1).toInt();
    static const QRegularExpression segments(R"(number of segments: (\d+))");
    if (auto m = segments.match(facts.log); m.hasMatch())
        facts.segments = m.captured(1).toInt();
    // Track lines "  2: 00:08:00  000450  XA"; track 1 is the file system, 170 the leadout.
    static const QRegularExpression track(R"(^\s*(\d+): \d\d:\d\d:\d\d )",
                                          QRegularExpression::MultilineOption);
    for (auto it = track.globalMatch(facts.log); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        facts.tracks += n != 1 && n != 170;
    }
    facts.selections = int(facts.log.count("): selection list descriptor"));
    return facts;
}

} // namespace

TEST(DiscDescriptionBuild, VcdimagerBuildsEveryFixture) {
    const struct {
        const char* name;
        Fixture (*make)(const FixtureFiles&);
        int tracks, segments, selections, entries;
        bool cdi = true;    // the CD-i application files are there
        bool xsvcd = false; // the still menu is a 720-wide XSVCD still
    } cases[] = {
        // One entry point per track start and chapter: the entry chapter must not
        // give a second one at the same place.
        {"one movie", OneMovieVcd, 1, 0, 1, 1},
        {"still menu, two movies", StillMenuTwoMovies, 2, 1, 6, 5},
        // without the CD-i files a VCD 2.0 is still a VCD 2.0 with its menus
        {"still menu, two movies, no CD-i files", StillMenuTwoMovies, 2, 1, 6, 5, false},
        {"svcd menus", SvcdMenus, 2, 2, 5, 3},
        {"svcd menus, XSVCD still", SvcdMenus, 2, 2, 5, 3, true, true},
        {"intros and extro", IntrosAndExtro, 5, 0, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appDir;
        ASSERT_TRUE(appDir.isValid());
        if (c.cdi)
            MakeCdiFolder(appDir.path());
        FixtureFiles files = GeneratedMedia(appDir.path());
        if (c.xsvcd) {
            files.SvcdStill = XsvcdStill(appDir.path());
        }
        Fixture f = c.make(files);
        f.Settings.CdiFiles = CdiFilesPresent(appDir.path());
        EXPECT_EQ(f.Settings.CdiFiles, c.cdi);

        QString error;
        DiscDescription written;
        ASSERT_TRUE(WriteDiscDescription(*f.Model, f.Settings, DiscDescriptionPath(appDir.path()),
                                         &error, &written))
            << error.toStdString();
        ExpectWholePlayback(written.Text);

        QString log;
        const int rc =
            RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"}, appDir.path(), &log);
        ASSERT_EQ(rc, 0) << log.toStdString();
        EXPECT_EQ(written.ScanItemCount, c.tracks + c.segments);

        const ImageFacts facts = ReadImage(appDir.path());
        EXPECT_EQ(facts.tracks, c.tracks) << facts.log.toStdString();
        EXPECT_EQ(facts.segments, c.segments) << facts.log.toStdString();
        EXPECT_EQ(facts.selections, c.selections) << facts.log.toStdString();
        EXPECT_EQ(facts.entries, c.entries) << facts.log.toStdString();
        if (!c.cdi) {
            EXPECT_TRUE(facts.log.contains("VCD 2.0")) << facts.log.toStdString();
            EXPECT_FALSE(written.Text.contains("<name>CDI</name>")) << written.Text.toStdString();
            EXPECT_TRUE(written.Text.contains("<application-id></application-id>"));
        }
    }
}
