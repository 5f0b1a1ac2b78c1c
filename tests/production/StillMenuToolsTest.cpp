// Real jpeg2yuv, mpeg2enc, mplex and vcdxminfo: pictures become still menus that
// vcdxminfo calls still; a motion MPEG is called motion.
#include "platform/PictureFiles.h"
#include "production/ChangeMenu.h"

#include "frame/ConsoleApp.h"
#include "platform/ScriptedPrompt.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// At 320x240 the picture is smaller than the frames it is turned into, so the encoders get scaled
// material with a sharp colour edge.
QImage TestPicture() {
    QImage img(320, 240, QImage::Format_RGB888);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(20, 40, 160));
    p.fillRect(40, 40, 120, 80, QColor(230, 200, 30));
    return img;
}

// Probes the file and turns the stream tree into the same findings a user would be shown, so the
// tests compare wording and not raw tool output.
QStringList Findings(const QString& file) {
    StreamTree tree;
    ProbeMenuStream("vcdxminfo", file, tree);
    return MenuStreamFindings(tree);
}

// The widest picture vcdxminfo reads from the video streams of `file` (a VCD
// still carries a 352-wide one beside the full one); 0 when none.
int StillWidth(const QString& file) {
    QProcess info;
    // The arguments go over as a list without a shell, so the blanks, quotes and $ in the test
    // folder's name need no quoting here.
    info.start("vcdxminfo", {file, "-i"});
    // If the tool is missing or gives no output within 60 seconds, no match is found and the width
    // stays 0, which fails the comparison.
    info.waitForFinished(60000);
    const QRegularExpression size("<horizontal-size>(\\d+)</horizontal-size>");
    int widest = 0;
    for (const auto& m : size.globalMatch(QString::fromUtf8(info.readAllStandardOutput()))) {
        // Taking the widest makes the order of the streams irrelevant: a VCD still with 704 and
        // 352 gives 704.
        widest = std::max(widest, m.captured(1).toInt());
    }
    return widest;
}

// A short motion MPEG, made once per build folder.
QString MotionMpeg() {
    const QString dir = PELM_TEST_CACHE;
    QDir().mkpath(dir);
    const QString file = dir + "/motion-pal-vcd.mpg";
    // A file with contents is used again by later runs, while an empty one left by a failed
    // attempt is made anew. The -y option lets ffmpeg overwrite that leftover without asking.
    if (FileSize64(file) <= 0)
        RunConsoleApp("ffmpeg", "-loglevel error -y -f lavfi -i testsrc=size=352x288:rate=25 -t 1 "
                                "-target pal-vcd \"" +
                                    file + "\"");
    return file;
}

} // namespace

TEST(StillMenuTools, PicturesBecomeStillMenusInAWeirdlyNamedFolder) {
    QTemporaryDir tmp;
    // Blanks, quotes, $ and ; in the folder: the names must reach the tools whole
    // and run nothing else.
    const QString dir = tmp.path() + "/my menus 'a' \"b\" $HOME;touch injected;";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString picture = dir + "/title page.jpg";
    SaveJpeg(TestPicture(), picture, 90);

    struct Case {
        TvSystem tv;
        DiscType disc;
        const char* target;
        bool xsvcd;
        int width; // of the still picture stream
    };
    // The targets contain blanks as well, so the multiplexer's output name is tested along with
    // the folder. Only the XSVCD row expects 720, which shows that the flag reaches the encoded
    // picture.
    const Case cases[] = {
        {TvSystem::Pal, DiscType::Vcd20, "vcd pal.mpg", false, 704},
        {TvSystem::Ntsc, DiscType::Svcd, "svcd ntsc.mpg", false, 704},
        {TvSystem::Pal, DiscType::Svcd, "xsvcd pal.mpg", true, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StillMenuOptions o;
        o.tv = c.tv;
        o.disc = c.disc;
        o.xsvcd = c.xsvcd;
        const QString target = dir + "/" + c.target;
        const StillResult r =
            PictureToMPEG2Enc(picture, target, o, FindStillTools(),
                              [](const ToolCommand& cmd) { return RunTool(cmd); });
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_GT(FileSize64(target), 0);
        EXPECT_EQ(Findings(target), QStringList{"Found Still Menu"});
        EXPECT_EQ(StillWidth(target), c.width);
    }
    // A command that broke out of the quoting would create the file in its working folder, so both
    // the test's own folder and the picture's folder are checked.
    EXPECT_FALSE(QFile::exists("injected"));
    EXPECT_FALSE(QFile::exists(dir + "/injected"));
    // Only the picture and the menus: the work files went to a private folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 4);
}

TEST(StillMenuTools, ChangeMenuMakesAStillBesideThePictureAndProbesMotion) {
    QTemporaryDir tmp;
    const QString picture = tmp.path() + "/title.jpg";
    SaveJpeg(TestPicture(), picture, 90);

    ProjectModel m;
    m.resetProject();
    StreamTree tree;
    StillMenuOptions options;
    options.disc = DiscType::Vcd20;
    // The context is given the address of tree, which is declared earlier and therefore outlives
    // it. The same context serves all the calls below.
    ChangeMenuContext ctx = ToolsChangeMenuContext(options, &tree);
    QList<int> steps;
    ctx.progress = [&](int position, int) { steps << position; };

    ScriptedPrompt script;
    // A picture brings two messages, one for the finished encoding and one for the probe's
    // verdict; an MPEG is only probed and brings one.
    script.expectOpen(picture)
        .expectMessage(pbOk, "Menu Still has been generated!")
        .expectMessage(pbOk, "Found Still Menu")
        .expectOpen(MotionMpeg())
        .expectMessage(pbOk, "Found Motion Menu");
    int still = 0;
    ChosenMenu chosen;
    ASSERT_TRUE(ChangeMenu(m, still, ctx, chosen));
    // The flag started at 0 and was set by the verdict, not by the kind of file picked.
    EXPECT_EQ(still, 1);
    EXPECT_EQ(chosen.fileName, tmp.path() + "/title.mpg");
    EXPECT_EQ(chosen.menuPicture, picture);
    // Only the menu lands beside the picture; the streams stayed in the work folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"title.jpg", "title.mpg"}));
    EXPECT_GT(FileSize64(tmp.path() + "/title.mpg"), 0);
    // Only the first three entries are compared, so progress reported after the encoding steps
    // does not matter here.
    EXPECT_TRUE(steps.mid(0, 3) == QList<int>({1, 2, 3}));
    // The project was reset to begin with, so its size is now exactly that of the chosen menu.
    EXPECT_EQ(m.ProjectSizeBytes, FileSize64(chosen.fileName));

    // Starting from 1 proves that a motion verdict clears the flag. chosen is used again too, so
    // the picture of the first call must not survive in it.
    still = 1;
    ASSERT_TRUE(ChangeMenu(m, still, ctx, chosen));
    EXPECT_EQ(still, 0);
    EXPECT_TRUE(chosen.menuPicture.isEmpty());

    // The same picture again: the menu beside it is replaced only on Yes.
    QFile menu(tmp.path() + "/title.mpg");
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    // A known text of 24 bytes replaces the generated menu, so the size alone tells below whether
    // the file was touched.
    menu.write("the user's own title.mpg");
    menu.close();
    script.expectOpen(picture).expectMessage(pbNo, "exists already. Replace it?");
    const qint64 size = m.ProjectSizeBytes;
    EXPECT_FALSE(ChangeMenu(m, still, ctx, chosen));
    // After No the file still has its 24 bytes, the call reports failure and the project size
    // stays as it was.
    EXPECT_EQ(FileSize64(tmp.path() + "/title.mpg"), 24);
    EXPECT_EQ(m.ProjectSizeBytes, size);
    script.expectOpen(picture)
        .expectMessage(pbYes, "exists already. Replace it?")
        .expectMessage(pbOk, "Menu Still has been generated!")
        .expectMessage(pbOk, "Found Still Menu");
    ASSERT_TRUE(ChangeMenu(m, still, ctx, chosen));
    // After Yes a real menu, larger than the 24 bytes, stands in its place.
    EXPECT_GT(FileSize64(tmp.path() + "/title.mpg"), 24);
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}

TEST(StillMenuTools, TooBigOrFailedMenusAreRefused) {
    QTemporaryDir tmp;
    struct Case {
        qint64 size;
        bool accepted;
    };
    ProjectModel m;
    m.resetProject();
    // The limit itself is still accepted and one byte more is refused, which pins the comparison
    // down exactly.
    for (const Case& c : {Case{MenuSizeLimit, true}, Case{MenuSizeLimit + 1, false}}) {
        const QString file = tmp.path() + "/big.mpg";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing that much data; the contents do not
        // matter, as nothing probes them.
        ASSERT_TRUE(f.resize(c.size));
        f.close();
        ScriptedPrompt script;
        script.expectOpen(file);
        if (!c.accepted)
            script.expectMessage(pbOk, "File too big for a menu");
        ChangeMenuContext ctx; // no vcdxminfo: no verdict
        int still = 1;
        ChosenMenu chosen;
        // The model is shared by both rows and keeps the size of the accepted menu, so the
        // difference is checked instead of the total.
        const qint64 before = m.ProjectSizeBytes;
        EXPECT_EQ(ChangeMenu(m, still, ctx, chosen), c.accepted);
        EXPECT_EQ(m.ProjectSizeBytes - before, c.accepted ? c.size : 0);
        // With no verdict the flag keeps the value it came in with, whether the file was accepted
        // or refused.
        EXPECT_EQ(still, 1);
        EXPECT_TRUE(script.failures().isEmpty());
    }

    // An encoder that writes nothing: the user is told, nothing is chosen.
    const QString picture = tmp.path() + "/p.jpg";
    SaveJpeg(TestPicture(), picture, 90);
    ScriptedPrompt script;
    script.expectOpen(picture).expectMessage(pbOk, "could not be generated");
    ChangeMenuContext ctx;
    ctx.options.disc = DiscType::Svcd;
    // The runner returns without leaving a stream behind, so ChangeMenu has to notice the failure
    // from the missing file, tell the user and return false.
    ctx.run = [](const ToolCommand&) { return ToolRunResult{}; };
    int still = 1;
    ChosenMenu chosen;
    EXPECT_FALSE(ChangeMenu(m, still, ctx, chosen));
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}
