// Create Menu for still and motion menus with a recording host: the plan, the
// frames each item composes, the tool runs of every encoder path, the hand-over
// to the project and what a failure leaves.
#include "menugen/StillMotionMenu.h"
#include "../project/MenuProjectFixture.h"
#include "MediaFixtures.h"
#include "menugen/FrameFiles.h"
#include "menugen/MenuGenState.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"
#include "platform/PictureFiles.h"
#include "platform/ScriptedPrompt.h"
#include "production/BatchFile.h"
#include "production/MotionMenuEncode.h"
#include "production/TmpgencJobs.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

// A host that records what the worker asks of the windows and plays the tools.
class RecordingHost : public StillMotionHost {
public:
    MediaPlayer mp;
    MenuProject proj;
    QStringList tools;    // "program|parameters" of every console run
    QStringList encoders; // "program|parameters" of every encoder run
    QStringList captions;
    std::vector<int> grabbed;   // the frame number each grab shows
    std::vector<QImage> panels; // every grab, in the order taken
    std::function<void(const ToolCommand&)> onTool;
    std::function<void()> onEncoder;
    std::function<void()> onPump;
    QString saveAs;
    int escapeAfter = -1; // Escape is down from this grab on
    struct Enc {
        MotionMenuJob job;
        int frames;
    };
    std::vector<Enc> mpeg2encs;
    QSize panel;

    MediaPlayer& player() override { return mp; }
    void showMovieWindow() override {}
    void setPanelSize(int w, int h) override { panel = QSize(w, h); }
    QImage grabPanel() override {
        QImage img(panel, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        p.drawImage(mp.displayRect().topLeft(), mp.displayImage());
        p.end();
        grabbed.push_back(frameNumberOf(mp.displayImage()));
        panels.push_back(img);
        return img;
    }
    void setMovieCaption(const QString& c) override { captions << c; }
    void alwaysInFront(bool) override {}
    void pumpEvents() override {
        if (onPump) {
            onPump();
        }
    }
    bool escapeDown() override { return escapeAfter >= 0 && int(grabbed.size()) > escapeAfter; }
    void progress(int, int) override {}
    void preview(const ComposedFrame&, const pChapter&) override {}
    QString chooseMenuFile(bool) override { return saveAs; }
    ToolRunResult runTool(const ToolCommand& c) override {
        tools << c.program + "|" + c.parameters;
        if (onTool) {
            onTool(c);
        }
        ToolRunResult ran;
        ran.started = true;
        ran.exitCode = 0;
        return ran;
    }
    void runEncoder(const QString& program, const QString& params) override {
        encoders << program + "|" + params;
        if (onEncoder) {
            onEncoder();
        }
    }
    bool encodeMotionMenu(const MotionMenuJob& job, int frames) override {
        mpeg2encs.push_back({job, frames});
        return true;
    }
    TreeNode* addMenu(int still, const QString& file) override {
        added = proj.menu(still, file);
        return added;
    }
    TreeNode* added = nullptr; // the last menu added
    ProjectModel& project() override { return proj.m; }
    void showGenerator() override {}
};

void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectJob(const MotionMenuJob& got, const MotionMenuJob& want) {
    EXPECT_EQ(got.encode.program, want.encode.program);
    EXPECT_EQ(got.encode.parameters, want.encode.parameters);
    EXPECT_EQ(got.mux.program, want.mux.program);
    EXPECT_EQ(got.mux.parameters, want.mux.parameters);
    EXPECT_EQ(got.stream, want.stream);
    EXPECT_EQ(got.menu, want.menu);
}

class StillMotionMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuGen.reset();
        movie = numberedMovie(NumberedMovie::Vcd, 4);
        ASSERT_FALSE(movie.isEmpty());
        for (int i = 0; i < 3; ++i) {
            pChapter& c = MenuGen.ChapterItems[size_t(i)];
            c.Visible = true;
            c.MenuPage = 1;
            c.XPos = 40 + 200 * i;
            c.YPos = 100;
            c.PicWidth = 174;
            c.PicHeight = 126;
            c.Style = "Normal";
            c.FromFrame = 1;
            c.ToFrame = 1000;
            c.FrameNo = 10 + 20 * i;
            c.Reference = QStringLiteral("ref-%1").arg(i);
        }
        s.lines = 3;
        s.appDir = app.path();
        s.tempDir = tmp.path() + "/";
        s.movieFile = movie;
        s.encoder = "pelm-tmpgenc";
        host.saveAs = app.filePath("out/menu.mpv");
        QDir().mkpath(app.filePath("out"));
        s.work = &work;
    }
    // A run after the one before has ended, whose files its caller removed.
    void generate() {
        work.removeAll();
        GenerateStillMotionMenu(MenuGen, s, host);
    }
    // A file of the run's own folder, which stays until the next run.
    QString seq(const QString& name) const { return work.path() + name; }
    // A file of the generator's work folder, where the user may keep files.
    QString userSeq(const QString& name) const { return app.filePath("seq/" + name); }

    QString movie;
    QTemporaryDir app;
    QTemporaryDir tmp;
    StillMotionSettings s;
    RecordingHost host;
    ScriptedPrompt prompt;
    WorkFiles work;
    void TearDown() override {
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
    }
};

TEST_F(StillMotionMenuTest, ThePlanSkipsHiddenUnplacedAndOtherPagesAndKeepsListOrder) {
    MenuGen.ChapterItems[1].Visible = false;
    MenuGen.ChapterItems[2].FromFrame = 3;
    MenuGen.ChapterItems[2].ToFrame = 4;
    MenuGen.ChapterItems[3] = MenuGen.ChapterItems[0];
    MenuGen.ChapterItems[3].XPos = 1;
    MenuGen.ChapterItems[3].YPos = 1; // not placed
    MenuGen.ChapterItems[4] = MenuGen.ChapterItems[0];
    MenuGen.ChapterItems[4].MenuPage = 2;
    const MenuFramePlan plan = PlanMenuFrames(MenuGen, 5, 1, 5);
    EXPECT_EQ(plan.items, (std::vector<int>{0, 2}));
    EXPECT_EQ(plan.frames[0], (std::vector<int>{0}));
    EXPECT_EQ(plan.frames[2], (std::vector<int>{0, 2}));
    EXPECT_EQ(plan.frames[4], (std::vector<int>{0}));
    EXPECT_EQ(PlanMenuFrames(MenuGen, 5, 2, 2).items, (std::vector<int>{4}));
    for (auto [no, seekTo, steps] : {std::tuple{10, 7, 3}, {3, 0, 3}, {2, 0, 2}, {0, 0, 0}}) {
        EXPECT_EQ(SeekForItem(no).seekTo, seekTo);
        EXPECT_EQ(SeekForItem(no).steps, steps);
    }
    EXPECT_EQ(MenuMovieCaption(2, 3, 4, "30"), "MenuGenerator Movie - Chapter 2 of 3 - 5 of 30");
}

TEST_F(StillMotionMenuTest, EachItemShowsItsFramesAndTheLastLayerDelivers) {
    s.frameCountText = "4";
    s.mpeg2enc = true;
    s.view.disc.disc = DiscType::Vcd20;
    MenuGen.ChapterItems[2].Visible = false; // the last line takes no part
    MenuGen.ChapterItems[1].ToFrame = 2;     // item 2 only in frames 0 and 1
    prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least (>100 frames)");
    generate();
    EXPECT_EQ(host.grabbed, (std::vector<int>{10, 11, 12, 13, 30, 31}));
    EXPECT_EQ(host.captions.first(), "MenuGenerator Movie - Chapter 1 of 3 - 1 of 4");
    // Every frame has its file in the target size, whoever delivered it.
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(QImageReader(seq("seq-" + PadFrameNo(f) + ".jpg")).size(), QSize(352, 288));
    }
    EXPECT_FALSE(QFile::exists(seq("seq-0000004.jpg")));
    ASSERT_EQ(host.mpeg2encs.size(), 1u);
    ExpectJob(host.mpeg2encs[0].job,
              PlanMotionMenu(FindStillTools(), work.path(), s.tempDir, host.saveAs, TvSystem::Pal,
                             DiscType::Vcd20, s.motionSize, ""));
    EXPECT_EQ(host.mpeg2encs[0].frames, 4);
    // Not to be added as a menu: the project stays as it was.
    EXPECT_EQ(host.added, nullptr);
}

// The layers of many frames are composed on other cores while the movie steps
// on; each frame must come out exactly as when every layer is composed in turn
// over the one before, from the same panel pictures.
TEST_F(StillMotionMenuTest, FramesComposedAlongsideTheMovieMatchOneLayerAtATime) {
    const int n = 12;
    s.frameCountText = QString::number(n);
    s.view.saveAlsoBmp = true;
    s.view.heading = "Menu";
    s.view.headingFont.Color = 0x00FFFF;
    QImage back(704, 576, QImage::Format_RGB32);
    back.fill(QColor(20, 60, 140));
    const QString backFile = app.filePath("back.jpg");
    SaveJpeg(back, backFile, 90);
    MenuGen.BackgroundFile = backFile;
    // Overlapping items over the heading, each with its own look.
    const QStringList styles{"Fade From Top", "Flip", "Normal"};
    for (int i = 0; i < 3; ++i) {
        pChapter& c = MenuGen.ChapterItems[size_t(i)];
        c.XPos = 250 + 60 * i;
        c.YPos = 20 + 40 * i;
        c.Style = styles[i];
        c.Frames = 3;
        c.Fade = true;
        c.Framed = true;
        c.FrameWidth = 3;
        c.Name = QStringLiteral("Chapter %1").arg(i + 1);
    }
    MenuGen.ChapterItems[1].Inverted = true;
    MenuGen.ChapterItems[2].Grayscale = true;
    MenuGen.ChapterItems[2].FromFrame = 4; // frames 0..2 are delivered by item 2
    MenuGen.ChapterItems[2].Background = backFile;
    MenuGen.TextCount = 1;
    pTexte& t = MenuGen.TextItems[0];
    t.Visible = true;
    t.AllFrames = true;
    t.MenuPage = 1;
    t.Scroll = true;
    t.PperF = 7;
    t.Lines = {"Scrolling over the items"};
    t.XPos = 200;
    t.YPos = 90;
    t.CWidth = 300;
    t.CHeight = 40;
    t.BackGroundImage = backFile;
    prompt.expectMessage(pbYes, "4 secs");
    generate();

    // The same layers, one at a time, into another folder.
    QTemporaryDir ref;
    PictureCache pictures;
    const MenuFramePlan plan = PlanMenuFrames(MenuGen, s.lines, s.view.page, n);
    std::vector<std::vector<int>> composed(static_cast<size_t>(n));
    size_t grab = 0;
    for (int item : plan.items) {
        for (int f = 0; f < n; ++f) {
            const std::vector<int>& layers = plan.frames[size_t(f)];
            if (std::find(layers.begin(), layers.end(), item) == layers.end()) {
                continue;
            }
            ASSERT_LT(grab, host.panels.size());
            MenuFrameCall call;
            call.outFile = ref.filePath("seq-" + PadFrameNo(f) + ".bmp");
            call.background = backFile;
            call.earlier = composed[size_t(f)];
            call.frameIndex = f;
            call.frameCount = n;
            call.itemIndex = item;
            call.delivers = layers.back() == item;
            ComposeMenuFrame(MenuGen, s.view, host.panels[grab++], call, pictures);
            composed[size_t(f)].push_back(item);
        }
    }
    EXPECT_EQ(grab, host.panels.size());
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (int f = 0; f < n; ++f) {
        SCOPED_TRACE(f);
        for (const QString ext : {".bmp", ".jpg"}) {
            const QByteArray made = bytes(seq("seq-" + PadFrameNo(f) + ext));
            EXPECT_FALSE(made.isEmpty()) << ext.toStdString();
            EXPECT_TRUE(made == bytes(ref.filePath("seq-" + PadFrameNo(f) + ext)))
                << ext.toStdString();
        }
    }
    // No layer file is left behind.
    EXPECT_EQ(QDir(work.path()).entryList({"seq-*-*"}, QDir::Files), QStringList());
}

// A layer that cannot be written, while other layers are on their way on other
// cores, stops the run with the file's name; nothing is encoded.
TEST_F(StillMotionMenuTest, ALayerThatCannotBeWrittenStopsTheRunWithItsName) {
    s.frameCountText = "8";
    prompt.expectMessage(pbYes, "4 secs");
    // A folder where frame 5's lowest layer would be written, once the run's
    // folder is there.
    host.onPump = [&] {
        if (!work.path().isEmpty()) {
            QDir().mkpath(seq("seq-0000005-0.bmp"));
        }
    };
    try {
        generate();
        ADD_FAILURE() << "the run went on";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains("seq-0000005-0.bmp")) << e.message().toStdString();
    }
    EXPECT_TRUE(host.mpeg2encs.empty());
    EXPECT_TRUE(host.encoders.empty());
}

TEST_F(StillMotionMenuTest, EscapeEndsOnlyTheComposingAndLeavesNoGap) {
    s.frameCountText = "3";
    s.plusFramesText = "2";
    s.menuWithAudio = false;
    s.menuAudioFile = "/stale/audio.mp2"; // not chosen for this menu
    s.addAsMenu = true;
    prompt.expectMessage(pbYes, "4 secs");
    prompt.expectMessage(pbOk, "The menu has been generated!");
    host.escapeAfter = 1;
    generate();
    EXPECT_EQ(host.grabbed.size(), 2u);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(QImageReader(seq("seq-" + PadFrameNo(f) + ".jpg")).size(), QSize(352, 288));
    }
    ASSERT_EQ(host.mpeg2encs.size(), 1u);
    // No audio stream joins the menu: only the video stream is multiplexed.
    EXPECT_EQ(host.mpeg2encs[0].job.mux.parameters,
              MotionMultiplexerRun(FindStillTools(), DiscType::Vcd20, host.mpeg2encs[0].job.menu,
                                   host.mpeg2encs[0].job.stream, "")
                  .parameters);
    EXPECT_EQ(host.mpeg2encs[0].frames, 5);
    ASSERT_NE(host.added, nullptr);
    EXPECT_EQ(host.added->data()->FileName, host.mpeg2encs[0].job.menu);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host.added->data()->select(i + 1), QStringLiteral("ref-%1").arg(i));
    }
}

TEST_F(StillMotionMenuTest, RefusalsComposeNothing) {
    s.frameCountText = "0";
    prompt.expectMessage(pbOk, "at least 1 frame");
    generate();
    s.frameCountText = "1";
    s.movieFile = app.filePath("none.mpg");
    prompt.expectMessage(pbOk, "cannot be shown");
    generate();
    s.movieFile = movie;
    s.frameCountText = "50";
    prompt.expectMessage(pbNo, "Still want to continue?");
    generate();
    // Nothing placed on the page: no black page is encoded or added.
    s.frameCountText = "1";
    for (int i = 0; i < 3; ++i) {
        MenuGen.ChapterItems[size_t(i)].XPos = 1;
        MenuGen.ChapterItems[size_t(i)].YPos = 1;
    }
    prompt.expectMessage(pbOk, "place chapter buttons on the page first");
    generate();
    EXPECT_EQ(host.added, nullptr);
    EXPECT_TRUE(host.grabbed.empty());
    EXPECT_TRUE(host.tools.isEmpty());
    EXPECT_TRUE(host.mpeg2encs.empty());
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(StillMotionMenuTest, StillPipelinesOfEveryDiscAndTheHandOver) {
    struct Case {
        TvSystem tv;
        DiscType disc;
        QStringList commands;
        bool xsvcd = false;
    };
    // The frames lie in the run's folder, made when the run starts.
    const QString runFolder = "<run folder>/";
    auto pipe = [&](const QString& rate, const QString& frames, const QString& size,
                    const QString& format, const QString& stream) {
        const QString aspect = format == "7" || format == "4" ? " -a 2" : "";
        return QString("sh| -c \"'jpeg2yuv' -n 1 -f %1 -I p -j '%2' | 'mpeg2enc' -v 1 -T %3 "
                       "-f %4%5 -o '%6' 2>&1\"")
            .arg(rate, runFolder + frames, size, format, aspect, s.tempDir + stream);
    };
    const QString menu = app.filePath("out/menu.mpg");
    const Case cases[] = {
        {TvSystem::Pal,
         DiscType::Svcd,
         {pipe("25", "seq-%0.7d.jpg", "120", "7", "still.m2v"),
          "mplex| -f 7 -o \"" + menu + "\" \"" + s.tempDir + "still.m2v\""}},
        // 720-wide XSVCD frames: the SVCD format, multiplexed as a still.
        {TvSystem::Pal,
         DiscType::Svcd,
         {pipe("25", "seq-%0.7d.jpg", "120", "4", "still.m2v"),
          "mplex| -f 7 -o \"" + menu + "\" \"" + s.tempDir + "still.m2v\""},
         true},
        {TvSystem::Ntsc,
         DiscType::Vcd20,
         {pipe("29.97", "hseq-%0.7d.jpg", "120", "6", "stillh.m1v"),
          pipe("29.97", "lseq-%0.7d.jpg", "30", "6", "stilll.m1v"),
          "mplex| -f 6 -o \"" + menu + "\" \"" + s.tempDir + "stillh.m1v\" \"" + s.tempDir +
              "stilll.m1v\""}},
    };
    MenuGen.ChapterItems[1].Visible = false; // hidden lines keep their selection
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.disc) * 10 + int(c.xsvcd));
        host.tools.clear();
        s.view.disc.tv = c.tv;
        s.view.disc.disc = c.disc;
        s.view.disc.xsvcd = c.xsvcd;
        s.addAsMenu = true;
        host.saveAs = menu;
        // Each tool writes its file as the real one does: the encoder its
        // stream, mplex the menu.
        host.onTool = [&](const ToolCommand& t) {
            if (t.program.endsWith("mplex")) {
                Write(menu, "still");
            }
            const QRegularExpression stream("-o '([^']*)'");
            if (const auto m = stream.match(t.parameters); m.hasMatch()) {
                Write(m.captured(1), "stream");
            }
        };
        prompt.expectMessage(pbOk, "The menu has been generated!");
        generate();
        QStringList names;
        for (QString t : host.tools) {
            names << t.replace(QRegularExpression("^[^|]*/"), "");
        }
        // Tools are found on PATH: compare by their file names.
        QStringList want = c.commands;
        for (QString& w : want) {
            w.replace(QRegularExpression("'[^']*/(jpeg2yuv|mpeg2enc)'"), "'\\1'");
            w.replace(runFolder, work.path());
        }
        for (QString& n : names) {
            n.replace(QRegularExpression("'[^']*/(jpeg2yuv|mpeg2enc)'"), "'\\1'");
        }
        EXPECT_EQ(names, want);
        TreeNode* node = host.added;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->data()->FileName, menu);
        EXPECT_EQ(node->data()->select(1), "ref-0");
        EXPECT_EQ(node->data()->select(2), "ref-1");
        EXPECT_EQ(node->data()->select(3), "ref-2");
    }
}

TEST_F(StillMotionMenuTest, TmpgencStillOnVcdPatchesTheWholeStreamAndSelectsEveryLine) {
    s.mpeg2enc = false;
    s.view.disc.disc = DiscType::Vcd20;
    s.addAsMenu = true;
    host.saveAs = app.filePath("out/menu.mpg"); // the menu file itself
    QByteArray stream(30000, '\x55');
    for (int at : {0, 16384, 29996}) {
        stream.replace(at, 4, QByteArray("\x00\x00\x01\xE0", 4));
    }
    QString written;
    host.onEncoder = [&] {
        const BatchFile batch = DecodeBatchFile([&] {
            QFile f(s.tempDir + "pelm.tbe");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        ASSERT_EQ(BatchJobs(batch).size(), 1u);
        const TmpgencJobPlan plan = PlanTmpgencJob(BatchJobs(batch)[0]);
        EXPECT_TRUE(plan.still);
        EXPECT_EQ(plan.source, seq("lseq-0000000.jpg"));
        written = plan.output;
        Write(plan.output, stream);
    };
    prompt.expectMessage(pbOk, "Menu Still has been generated!");
    generate();
    ASSERT_EQ(host.encoders.size(), 1u);
    EXPECT_EQ(host.encoders[0], "pelm-tmpgenc|/batch \"" + s.tempDir + "pelm.tbe\"");
    // The stream went to a work file: the menu file is written from it.
    EXPECT_EQ(written, s.tempDir + "menu.mpv");
    QFile menu(host.saveAs);
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QByteArray bytes = menu.readAll();
    ASSERT_EQ(bytes.size(), 30000);
    for (int at : {0, 16384, 29996}) {
        EXPECT_EQ(bytes.mid(at, 4), QByteArray("\x00\x00\x01\xE1", 4));
    }
    TreeNode* node = host.added;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data()->FileName, host.saveAs);
    EXPECT_EQ(node->data()->select(3), "ref-2");
}

TEST_F(StillMotionMenuTest, TmpgencMotionWithAudioTakesTheVideoOutAndMultiplexesAsVcd) {
    s.mpeg2enc = false;
    s.frameCountText = "2";
    s.view.disc.disc = DiscType::Vcd20;
    s.menuWithAudio = true;
    s.menuAudioFile = "/a/menu.mp2";
    s.addAsMenu = true;
    host.saveAs = app.filePath("out/menu.mpg");
    prompt.expectMessage(pbYes, "4 secs");
    host.onEncoder = [&] { Write(s.tempDir + "menu.mpv", "program stream"); };
    host.onTool = [&](const ToolCommand& t) {
        if (t.program.endsWith("bbDMUX")) {
            Write(s.tempDir + "menu.m1v", "video");
        } else {
            Write(host.saveAs, "menu");
        }
    };
    prompt.expectMessage(pbOk, "The menu has been generated!");
    generate();
    ASSERT_EQ(host.tools.size(), 2);
    EXPECT_EQ(host.tools[0],
              "bbDMUX|\"" + s.tempDir + "menu.mpv\" 0xe0 \"" + s.tempDir + "menu.m1v\"");
    EXPECT_TRUE(host.tools[1].endsWith("mplex| -f 1 -o \"" + host.saveAs + "\" \"" + s.tempDir +
                                       "menu.m1v\" \"/a/menu.mp2\""))
        << host.tools[1].toStdString();
    ASSERT_NE(host.added, nullptr);
    EXPECT_EQ(host.added->data()->Still, 0);
}

TEST_F(StillMotionMenuTest, FailedToolsAddNothingAndSaySo) {
    s.mpeg2enc = false;
    s.addAsMenu = true;
    prompt.expectMessage(pbOk, "is missing or empty");
    generate(); // the encoder writes nothing
    s.mpeg2enc = true;
    prompt.expectMessage(pbOk, "is missing or empty");
    generate(); // mplex writes nothing
    EXPECT_EQ(host.proj.m.RootNode->count(), 0);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(StillMotionMenuTest, StillModeDrawsThePageBesideTheItemAndSelectsTextReferences) {
    s.stillMenuMode = 1;
    s.mpeg2enc = false;
    s.stillFileName = app.filePath("out/still.mpg");
    TreeNode* item = host.proj.menu(1, s.stillFileName);
    MenuGen.TextCount = 2;
    MenuGen.TextItems[1].Visible = true;
    MenuGen.TextItems[1].Reference = "play-1";
    host.onEncoder = [&] { Write(app.filePath("out/still.mpv"), QByteArray(100, '\0')); };
    prompt.expectMessage(pbOk, "Menu Still has been generated!");
    generate();
    EXPECT_EQ(QImageReader(app.filePath("out/still.bmp")).size(), QSize(704, 576));
    EXPECT_EQ(item->data()->PictureFile, app.filePath("out/still.bmp"));
    EXPECT_EQ(item->data()->select(2), "play-1");
    EXPECT_EQ(item->data()->select(1), "");
    EXPECT_GT(QFileInfo(s.stillFileName).size(), 0);
    EXPECT_TRUE(host.grabbed.empty());
}

// The work folder may hold the user's own files, and what a run that was
// killed left there (under the names of the work files, as runs once wrote
// them there, or in a folder of its own): the run writes into a fresh folder
// of its own and its end takes only that folder away. A folder of a killed
// run goes at the next start.
TEST_F(StillMotionMenuTest, NeitherTheUsersFilesNorAKilledRunsLeftoversAreInTheWay) {
    s.frameCountText = "4";
    s.plusFramesText = "2";
    s.view.saveAlsoBmp = true;
    QDir().mkpath(userSeq(""));
    // The run's own names among them: frames, a copy of the last, a layer, the
    // number the encoder stops at.
    const QStringList mine = {"basepic.bmp",     "hseq-0000000.jpg", "notes.txt",
                              "seq-0000000.jpg", "seq-0000002.jpg",  "seq-0000003-1.bmp",
                              "seq-0000004.jpg", "seq-0000007.jpg",  "seq-0000500.jpg",
                              "seq-back.bmp"};
    for (const QString& name : mine) {
        Write(userSeq(name), name.toUtf8());
    }
    WorkFiles killed;
    const QString leftover = killed.folder(userSeq(""));
    Write(leftover + "seq-0000000.jpg", "left over");
    killed = WorkFiles(); // its program is gone
    prompt.expectMessage(pbYes, "4 secs");
    generate();
    ASSERT_EQ(host.mpeg2encs.size(), 1u);
    EXPECT_TRUE(host.mpeg2encs[0].job.encode.parameters.contains(work.path() + "seq-%0.7d.jpg"));
    EXPECT_TRUE(work.path().startsWith(userSeq("menu-"))) << work.path().toStdString();
    EXPECT_TRUE(QFile::exists(seq("seq-0000005.jpg")));
    EXPECT_TRUE(QFile::exists(seq("seq-0000005.bmp")));
    work.removeAll();
    EXPECT_EQ(RemoveEndedMenuRuns(app.path()), QStringList{QDir::cleanPath(leftover)});
    EXPECT_EQ(QDir(userSeq(""))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              mine);
    for (const QString& name : mine) {
        EXPECT_EQ(Read(userSeq(name)), name.toUtf8()) << name.toStdString();
    }
}

// "Update Screen": the movie panel's grab loses its 2-pixel border and lands on
// a black page of the TV system's size, written as the item's still bitmap.
TEST(PanelStill, TheGrabWithoutItsBorderOnABlackPage) {
    QImage grab(710, 580, QImage::Format_RGB32);
    grab.fill(Qt::red);
    for (int x = 0; x < grab.width(); ++x) {
        grab.setPixelColor(x, 0, Qt::green);
        grab.setPixelColor(x, 1, Qt::green);
    }
    struct Case {
        const char* name;
        QImage panel;
        QSize page;
        QColor topLeft, bottomRight;
    };
    const Case cases[] = {
        {"PAL page", grab, QSize(704, 576), Qt::red, Qt::red},
        {"NTSC page", grab, QSize(704, 480), Qt::red, Qt::red},
        {"a grab smaller than the page leaves black", grab.copy(0, 0, 300, 200), QSize(704, 576),
         Qt::red, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage still = PanelStill(c.panel, c.page);
        EXPECT_EQ(still.size(), c.page);
        EXPECT_EQ(still.pixelColor(0, 0), c.topLeft) << "the border is cut off";
        EXPECT_EQ(still.pixelColor(c.page.width() - 1, c.page.height() - 1), c.bottomRight);
    }

    QTemporaryDir dir;
    const QString target = dir.filePath("movie.bmp");
    WritePanelStill(grab, QSize(704, 480), target);
    EXPECT_EQ(QImage(target).size(), QSize(704, 480));
    const QString unwritable = dir.filePath("missing/movie.bmp");
    try {
        WritePanelStill(grab, QSize(704, 480), unwritable);
        ADD_FAILURE() << "written";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), "Datei " + unwritable + " kann nicht erstellt werden");
    }
}

} // namespace
} // namespace pelm::testing
