// End to end with the real tools: menus made from a page over the numbered test
// movie, encoded by jpeg2yuv, mpeg2enc and mplex or by our stand-in encoder,
// read back by vcdxminfo and built into a disc by vcdxbuild.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "MediaFixtures.h"
#include "menugen/FakeGeneratorHost.h"

#include "frame/ToolRun.h"
#include "menugen/FrameFiles.h"
#include "menugen/MenuGenState.h"
#include "menugen/MotionMenuRun.h"
#include "menugen/StillMotionMenu.h"
#include "platform/MediaPlayer.h"
#include "platform/ScriptedPrompt.h"
#include "production/DiscDescription.h"
#include "production/MotionMenuEncode.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The main window as the generator sees it: its Log tab's lines and the
// encoder's bars, the tools run for real.
class LogTabHost : public pelm::testing::FakeGeneratorHost {
public:
    QStringList log;
    std::vector<BurnBar> bars; // the encoder's first bar each time it is shown
    int shown = 0;             // times the Log tab came to the front
    // Frames each run with the spec's start and end lines. A spec with its own reader gets the
    // tool's lines in place of this host, so they appear in log only when that reader passes them
    // to logLine.
    ToolRunResult runTool(const ToolRunSpec& spec) override {
        log << spec.startLine;
        const ToolRunResult r = pelm::RunTool(
            spec.command,
            spec.onLine ? spec.onLine : [this](qint64, const QString& l, bool&) { log << l; });
        log << spec.endLine;
        return r;
    }
    void showLog() override { ++shown; }
    void logLine(const QString& line) override { log << line; }
    void showEncoderBars(const TMpeg2EncDisplay& display) override {
        // Stores a copy, since the display goes on changing; the test later compares the first
        // state with the last.
        bars.push_back(display.ALProgressBar2);
    }
};

// The windows around the worker, with the real tools behind them.
class ToolsHost : public StillMotionHost {
public:
    ToolsHost(ProjectModel& m, const QString& app, const QString& temp)
        : model(m), tempDir(temp), appDir(app) {}
    // Held by reference, so the project must outlive the host; the tests declare the Fixture
    // first.
    ProjectModel& model;
    MediaPlayer mp;
    QSize panel;
    QString saveAs;
    QString tempDir;
    QString appDir;
    QStringList log;
    LogTabHost main;

    MediaPlayer& player() override { return mp; }
    void showMovieWindow() override {}
    void setPanelSize(int w, int h) override { panel = QSize(w, h); }
    // Stands for the visible movie panel: gray, with the player's current picture at its display
    // position. setPanelSize has to come first, as an unset size gives a null image with nothing
    // to paint on.
    QImage grabPanel() override {
        QImage img(panel, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        p.drawImage(mp.displayRect().topLeft(), mp.displayImage());
        return img;
    }
    void setMovieCaption(const QString&) override {}
    void alwaysInFront(bool) override {}
    void pumpEvents() override {}
    // Never pressed, so no run is broken off.
    bool escapeDown() override { return false; }
    void progress(int, int) override {}
    void preview(const ComposedFrame&, const pChapter&) override {}
    QString chooseMenuFile(bool) override { return saveAs; }
    ToolRunResult runTool(const ToolCommand& c) override {
        return pelm::RunTool(c, [this](qint64, const QString& l, bool&) { log << l; });
    }
    void runEncoder(const QString& program, const QString& params) override {
        runTool({program, params});
    }
    bool encodeMotionMenu(const MotionMenuJob& job, int frameTotal) override {
        // Passes the job to the real motion run with main as its window, which is how the
        // encoder's bars and the Log tab come into the test.
        return RunMotionMenu(main, job, frameTotal);
    }
    TreeNode* addMenu(int still, const QString& file) override {
        MenuAddContext c;
        // Without this the audio question would come up and the prompt script has no answer for
        // it.
        c.askAudio = false;
        added = AddMenuToProject(model, still, file, c);
        return added;
    }
    ProjectModel& project() override { return model; }
    void showGenerator() override {}
    // Stays null when no menu was added, which the tests check before they follow it.
    TreeNode* added = nullptr;
};

// Gives the kind that vcdxminfo reports for the file. If neither phrase occurs, the last 400
// characters of its output come back, so a failed comparison shows the tool's own message.
QString StreamKind(const QString& file) {
    QString out;
    pelm::testing::RunTool("vcdxminfo", {"-i", file}, QDir::tempPath(), &out);
    // A VCD still holds a high and a "secondary" low resolution picture.
    for (const char* kind : {"motion video stream", "still picture stream"}) {
        if (out.contains(kind)) {
            return kind;
        }
    }
    return out.right(400);
}

class MotionMenuTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The generator's state is global and outlives a test, so it is cleared both before and
        // after each one.
        MenuGen.reset();
        files.AppDir = app.path();
        MakeCdiFolder(app.path());
    }
    void TearDown() override {
        MenuGen.reset();
        // Runs after every test here, so an unexpected question fails even a test that does not
        // look at the prompts itself.
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
    }
    // Two chapter items over the movie: the movie's start at frame 10 and its
    // chapter at 2 s (frame 50), side by side.
    TreeNode* page(ProjectModel& m, const QString& movie) {
        TreeNode* node = AddMPEGFile(m, movie, m.RootNode);
        AddChapters(m, node, {2});
        m.Tree.select(node);
        for (int i = 0; i < 2; ++i) {
            pChapter& c = MenuGen.ChapterItems[size_t(i)];
            c.Visible = true;
            c.MenuPage = 1;
            // The items start at x = 100 and x = 350. The first ends at 100 + 174 = 274, so the
            // pictures never overlap and each can be cut out alone.
            c.XPos = 100 + 250 * i;
            c.YPos = 200;
            c.PicWidth = 174;
            c.PicHeight = 126;
            c.Style = "Normal";
            c.FromFrame = 1;
            c.ToFrame = 1000;
            // 50 is 2 s at 25 frames a second, the place of the chapter added above.
            c.FrameNo = i == 0 ? 10 : 50;
        }
        MenuGen.ChapterItems[0].Reference = node->data()->SelectionId;
        // Index 1 is the chapter at 2 s. The references tie each picture to its target and are
        // compared with the menu's selections later.
        MenuGen.ChapterItems[1].Reference = node->data()->Chapters[1]->SelectionId;
        s.lines = 2;
        s.appDir = app.path();
        s.tempDir = tmp.path() + "/";
        s.movieFile = movie;
        // Used only when a test turns mpeg2enc off.
        s.encoder = "pelm-tmpgenc";
        return node;
    }
    QTemporaryDir app;
    QTemporaryDir tmp;
    FixtureFiles files;
    StillMotionSettings s;
    ScriptedPrompt prompt;
};

TEST_F(MotionMenuTools, VcdMotionMenuShowsEachItemsFramesAndBuildsADisc) {
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    ProjectModel& m = *f.Model;
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 10);
    ASSERT_FALSE(movie.isEmpty());
    page(m, movie);
    s.frameCountText = "30";
    s.addAsMenu = true;
    s.view.saveAlsoBmp = true; // lossless pages to read the frame numbers from
    ToolsHost h(m, app.path(), s.tempDir);
    h.saveAs = app.path() + "/motion.mpg";
    // Owned by the test and lent to the generator, so the page pictures can still be read after
    // GenerateStillMotionMenu returns.
    WorkFiles work; // the frames stay until it is removed
    s.work = &work;
    // 30 frames are fewer than the 100 the message asks for; answering yes goes on with the short
    // menu.
    prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least (>100 frames)");
    prompt.expectMessage(pbOk, "The menu has been generated!");
    GenerateStillMotionMenu(MenuGen, s, h);
    // Encoded on the main window's Log tab: both runs framed there, the
    // encoder's lines read into its bar, which ends full.
    EXPECT_EQ(h.main.shown, 1);
    const QString log = h.main.log.join('\n');
    EXPECT_TRUE(log.startsWith("Starting mpeg2enc process...")) << log.toStdString();
    EXPECT_TRUE(log.contains("[mpeg2enc]")) << log.toStdString();
    EXPECT_TRUE(log.contains("mpeg2enc finished\nStarting Multiplexing process..."))
        << log.toStdString();
    // At least an empty bar, a step between and a full one. The maximum of 30 is the frame count
    // from the settings.
    ASSERT_GE(h.main.bars.size(), 3u);
    EXPECT_EQ(h.main.bars.front().Position, 0);
    EXPECT_EQ(h.main.bars.front().Max, 30);
    EXPECT_EQ(h.main.bars.back().Position, 30);
    // Samples frames 0, 7, 14, 21 and 28, enough to see both movies advance without reading every
    // page.
    for (int f = 0; f < 30; f += 7) {
        const QImage frame(work.path() + "seq-" + PadFrameNo(f) + ".bmp");
        ASSERT_FALSE(frame.isNull()) << f;
        for (int i = 0; i < 2; ++i) {
            const pChapter& c = MenuGen.ChapterItems[size_t(i)];
            // Both items run on together from their own start: at frame 28 the first shows 10 + 28
            // = 38 and the second 50 + 28 = 78. The cut is 4 pixels smaller each way than the 174
            // x 126 item, which keeps its far edges out.
            EXPECT_EQ(pelm::testing::frameNumberOf(frame.copy(c.XPos, c.YPos, 170, 122)),
                      c.FrameNo + f)
                << "item " << i << " frame " << f;
        }
    }
    EXPECT_EQ(StreamKind(h.saveAs), "motion video stream");
    ASSERT_NE(h.added, nullptr);
    EXPECT_EQ(h.added->data()->FileName, h.saveAs);
    // Selections count from 1 while the items count from 0.
    EXPECT_EQ(h.added->data()->select(1), MenuGen.ChapterItems[0].Reference);
    EXPECT_EQ(h.added->data()->select(2), MenuGen.ChapterItems[1].Reference);

    QString error;
    DiscDescription written;
    // Writes the description that vcdxbuild reads next, and also hands back its text so that
    // playback can be checked before the build.
    ASSERT_TRUE(
        WriteDiscDescription(m, f.Settings, DiscDescriptionPath(app.path()), &error, &written))
        << error.toStdString();
    pelm::testing::ExpectWholePlayback(written.Text);
    QString out;
    // The file names are relative, so the tool must run in the project folder. Its output is shown
    // if the exit code is not 0.
    EXPECT_EQ(pelm::testing::RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"},
                                     app.path(), &out),
              0)
        << out.toStdString();
}

TEST_F(MotionMenuTools, SvcdMotionAndVcdStillWithMpeg2enc) {
    {
        Fixture f = EmptyProject(DiscType::Svcd, files);
        const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Svcd, 10);
        ASSERT_FALSE(movie.isEmpty());
        page(*f.Model, movie);
        s.frameCountText = "30";
        s.view.disc.disc = DiscType::Svcd;
        ToolsHost h(*f.Model, app.path(), s.tempDir);
        // Chosen as .mpv, yet the finished menu is looked for under .mpg: the multiplexed file
        // takes the other ending.
        h.saveAs = app.path() + "/smotion.mpv";
        // A part of the message is enough for the script to match.
        prompt.expectMessage(pbYes, "4 secs");
        GenerateStillMotionMenu(MenuGen, s, h);
        EXPECT_EQ(StreamKind(app.path() + "/smotion.mpg"), "motion video stream");
    }
    {
        Fixture f = EmptyProject(DiscType::Vcd20, files);
        const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 10);
        page(*f.Model, movie);
        // One frame makes a still menu, so the length question does not come up.
        s.frameCountText = "1";
        // The settings belong to the fixture and still hold Svcd from the block above; without
        // this the still would be made for the wrong disc.
        s.view.disc.disc = DiscType::Vcd20;
        s.addAsMenu = true;
        ToolsHost h(*f.Model, app.path(), s.tempDir);
        h.saveAs = app.path() + "/still.mpg";
        prompt.expectMessage(pbOk, "The menu has been generated!");
        GenerateStillMotionMenu(MenuGen, s, h);
        EXPECT_EQ(StreamKind(h.saveAs), "still picture stream") << h.log.join("\n").toStdString();
        ASSERT_NE(h.added, nullptr);
        EXPECT_EQ(h.added->data()->Still, 1);
    }
}

TEST_F(MotionMenuTools, TheStandInEncoderMakesOneStillAndOneMotionMenu) {
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 10);
    ASSERT_FALSE(movie.isEmpty());
    page(*f.Model, movie);
    // Sends the encoding to s.encoder. The message for the still is also worded differently from
    // the mpeg2enc way.
    s.mpeg2enc = false;
    s.frameCountText = "1";
    s.addAsMenu = true;
    ToolsHost h(*f.Model, app.path(), s.tempDir);
    h.saveAs = app.path() + "/tstill.mpg";
    prompt.expectMessage(pbOk, "Menu Still has been generated!");
    GenerateStillMotionMenu(MenuGen, s, h);
    EXPECT_EQ(StreamKind(h.saveAs), "still picture stream") << h.log.join("\n").toStdString();

    s.frameCountText = "30";
    // Turned off again because the settings carry over from the still: this second run only makes
    // a file.
    s.addAsMenu = false;
    h.saveAs = app.path() + "/tmotion.mpv";
    prompt.expectMessage(pbYes, "4 secs");
    GenerateStillMotionMenu(MenuGen, s, h);
    EXPECT_EQ(StreamKind(h.saveAs), "motion video stream") << h.log.join("\n").toStdString();
}

// jpeg2yuv reads its -j operand and mplex its -o operand as printf formats: a
// program folder whose name holds "%s" and "%" still gives a still and a
// motion menu, each read back by vcdxminfo.
TEST_F(MotionMenuTools, AProgramFolderNamedWithPercentSignsGivesMenus) {
    const QString home = app.path() + "/pelm %s 100%";
    // Made by hand, as the fixture prepares only the plain folder above it.
    ASSERT_TRUE(QDir().mkpath(home));
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 10);
    ASSERT_FALSE(movie.isEmpty());
    page(*f.Model, movie);
    // Must follow page(), which sets the folder to the plain one. The project itself stays there;
    // only the program folder has the percent signs.
    s.appDir = home;
    ToolsHost h(*f.Model, home, s.tempDir);

    s.frameCountText = "1";
    h.saveAs = home + "/still.mpg";
    prompt.expectMessage(pbOk, "The menu has been generated!");
    GenerateStillMotionMenu(MenuGen, s, h);
    EXPECT_EQ(StreamKind(h.saveAs), "still picture stream") << h.log.join("\n").toStdString();

    s.frameCountText = "30";
    // Motion goes through both tools with this name: the frame pattern for jpeg2yuv and the output
    // file for mplex.
    h.saveAs = home + "/motion.mpg";
    prompt.expectMessage(pbYes, "4 secs");
    GenerateStillMotionMenu(MenuGen, s, h);
    EXPECT_EQ(StreamKind(h.saveAs), "motion video stream") << h.main.log.join("\n").toStdString();
}

} // namespace
