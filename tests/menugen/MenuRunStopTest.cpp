// Long runs of the menu generator that the user ends early, with the real
// tools: Break on the Log tab ends the motion menu's whole encoder pipeline,
// and closing the generator in the middle of a run stops the run instead of
// pulling the window out from under it.
#include "MenuGenWindows.h"

#include "frame/ALProgressBarWidget.h"
#include "frame/LogPage.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MotionMenuRun.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "platform/Process.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The processes this test started, with whatever those started, that still
// run (an ended one that nobody has waited for yet does not count).
QList<qint64> runningDescendants() {
    QHash<qint64, qint64> parentOf;
    QSet<qint64> running;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid) {
            continue;
        }
        QFile stat("/proc/" + name + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (comm) state ppid ...": the command may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2) {
            continue;
        }
        parentOf[pid] = rest[1].toLongLong();
        if (rest[0] != "Z" && rest[0] != "X") {
            running.insert(pid);
        }
    }
    QList<qint64> found;
    QSet<qint64> ours{qint64(::getpid())};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
            if (ours.contains(it.value()) && !ours.contains(it.key())) {
                ours.insert(it.key());
                grew = true;
            }
        }
    }
    ours.remove(::getpid());
    for (qint64 pid : ours) {
        if (running.contains(pid)) {
            found << pid;
        }
    }
    return found;
}

QList<qint64> stillRunning(const QList<qint64>& pids) {
    const QList<qint64> now = runningDescendants();
    QList<qint64> left;
    for (qint64 pid : pids) {
        if (now.contains(pid)) {
            left << pid;
        }
    }
    return left;
}

// Runs `act` once, the first time `when` holds while the run lets events
// through (every 0 ms timer tick of its event processing).
class MidRun {
public:
    MidRun(std::function<bool()> when, std::function<void()> act) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, when, act] {
            if (!done && when()) {
                done = true;
                timer_.stop();
                act();
            }
        });
        timer_.start();
    }
    bool done = false;

private:
    QTimer timer_;
};

class MenuRunStop : public WholeMenuRuns {
protected:
    // The generator on the numbered movie.
    void openOnMovie() {
        ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(movie, [](aDetail& c) {
            c.Frame = 100;
            c.Seconds = 4;
        }));
        Form13->AddAsMenu->setChecked(true);
        form->SettingsPage->VCD->setChecked(true);
        form->SettingsPage->Pathtotmpgenc->clear(); // our own encoder
    }
    int nodeCount() const { return int(App.Project.Tree.nodes().size()); }

    // Files of the user's own in the work folder, which no run may take: a
    // picture, notes, a background sequence under a name of its own, and
    // files under names like the work files' that no run here writes.
    static QStringList placeUsersFiles() {
        const QStringList mine = {"chapter9.mpv",    "hseq-mine.jpg", "intro0000.bmp",
                                  "intro0001.bmp",   "mine.bmp",      "notes.txt",
                                  "seq-0009999.jpg", "seq-back.bmp"};
        const QString seq = App.AppDir + "/seq/";
        QDir().mkpath(seq);
        for (const QString& name : mine) {
            QFile f(seq + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        return mine;
    }
    // Everything in the work folder: the run's own folder is gone too.
    static QStringList seqFolder() {
        QStringList names = QDir(App.AppDir + "/seq")
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    TreeNode* movie = nullptr;
};

TEST_F(MenuRunStop, BreakEndsTheWholeEncoderPipelineAndAddsNothing) {
    // Many frames, so that the encoder is far from done when Break comes.
    const QString frame =
        makeMovie("break-frame.jpg", {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25",
                                      "-frames:v", "1", "-pix_fmt", "yuvj420p"});
    ASSERT_FALSE(frame.isEmpty());
    const int frames = 1000;
    const QString seq = App.AppDir + "/seq/";
    ASSERT_TRUE(QDir().mkpath(seq));
    for (int f = 0; f < frames; ++f) {
        ASSERT_TRUE(
            QFile::copy(frame, seq + QStringLiteral("seq-%1.jpg").arg(f, 7, 10, QChar('0'))));
    }
    const QString target = dir.filePath("motion.mpg");
    const int nodes = nodeCount();

    QList<qint64> pipeline;
    MidRun pressBreak([&] { return form->LogPage->ALProgressBar2->Position() >= 20; },
                      [&] {
                          pipeline = runningDescendants();
                          form->LogPage->Button14->click();
                      });
    EXPECT_FALSE(RunMotionMenu(*generatorHost(),
                               PlanMotionMenu(FindStillTools(), seq, App.TempDir, target,
                                              TvSystem::Pal, DiscType::Vcd20, "120", ""),
                               frames));

    ASSERT_TRUE(pressBreak.done);
    // The shell, jpeg2yuv and mpeg2enc were running when Break came.
    EXPECT_GE(pipeline.size(), 3);
    EXPECT_TRUE(stillRunning(pipeline).isEmpty());
    EXPECT_EQ(ReaperPending(), 0);
    EXPECT_EQ(form->LogPage->ALProgressBar2->PosTextPrefix(), "Stopped at ");
    EXPECT_LT(form->LogPage->ALProgressBar2->Position(), frames);
    EXPECT_FALSE(form->LogPage->ALProgressBar5->isVisible());
    // The encoder's own lines stay on the Log tab; no multiplexer run cleared it.
    const QStringList log = form->LogPage->LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "Starting mpeg2enc process...");
    EXPECT_TRUE(log.join('\n').contains("[mpeg2enc]")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.last().contains("stopped with Break")) << log.last().toStdString();
    EXPECT_EQ(App.Project.MainMenuNode, nullptr);
    EXPECT_EQ(nodeCount(), nodes);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(App.TempDir + "motion.m1v"));
    // The next run starts at once.
    EXPECT_TRUE(form->RunToolFrame(FramedRun({"sh", "-c true"}, {}, {})).started);
}

// However a motion menu's run ends, its frames go with it: Break while the
// encoder runs, a close while the frames are composed, a save dialog
// cancelled, a menu made. The user's own files in the work folder stay.
TEST_F(MenuRunStop, ARunLeavesNoFramesBehindHoweverItEnds) {
    struct Case {
        const char* name;
        QString frames;
        QString copies;
        bool save;     // the save dialog is answered with a file
        bool addsMenu; // the run ends with a menu in the project
        std::function<bool()> when;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"Break while mpeg2enc encodes", "30", "600", true, false,
         [this] { return form->LogPage->ALProgressBar2->Position() >= 20; },
         [this] { form->LogPage->Button14->click(); }},
        {"closed while composing", "40", "0", false, false,
         [] { return Form2->ALProgressBar1->Position() >= 10; },
         [this] {
             prompt.expectMessage(pbYes, "A menu is being made");
             Form2->close();
         }},
        {"the save dialog cancelled", "30", "0", false, false, nullptr, nullptr},
        {"a still menu made", "1", "0", true, true, nullptr, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(openOnMovie());
    const QStringList mine = placeUsersFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form2->show();
        QApplication::processEvents();
        placeItems();
        const int nodes = nodeCount();
        Form13->FrameCount->setText(c.frames);
        Form13->PlusFrames->setText(c.copies);
        Form2->Encodewithmpeg2enc1->setChecked(true);
        Form2->EncodewithTMPGEnc1->setChecked(false);
        if (c.frames.toInt() > 1) {
            prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least");
        }
        const QString menu = dir.filePath(QStringLiteral("ended-%1.mpg").arg(c.frames));
        if (c.save || !c.stop) {
            prompt.expectSave(c.save ? menu : QString());
        }
        if (c.addsMenu) {
            prompt.expectMessage(pbOk, "The menu has been generated!");
        }
        std::optional<MidRun> stopper;
        if (c.stop) {
            stopper.emplace(c.when, c.stop);
        }
        Form2->Button3Click();
        QApplication::processEvents(); // a close that waited for the end
        if (stopper) {
            ASSERT_TRUE(stopper->done);
        }
        EXPECT_FALSE(Form2->menuRunGoing());
        EXPECT_EQ(nodeCount(), nodes + (c.addsMenu ? 1 : 0));
        EXPECT_EQ(seqFolder(), mine);
        EXPECT_EQ(Form5->windowTitle(), "MenuGenerator Movie");
        EXPECT_TRUE(prompt.allAnswered());
    }
}

TEST_F(MenuRunStop, ClosingTheGeneratorMidRunStopsTheRunAndKeepsTheProject) {
    struct Case {
        const char* name;
        bool select; // Create SMenu, else Create Menu
        bool zoom;
        bool encodes; // closed while the encoder runs, after the save dialog
        QString frames;
        QString copies;
        std::function<bool()> closeWhen;
    };
    const Case cases[] = {
        // Item 2's first frame would be drawn into the page of a closed window.
        {"motion menu while composing", false, false, false, "40", "0",
         [] { return Form2->ALProgressBar1->Position() >= 10; }},
        {"motion menu while mpeg2enc encodes", false, false, true, "30", "600",
         [this] { return form->LogPage->ALProgressBar2->Position() >= 20; }},
        {"select menu while grabbing the chapters", true, false, false, "1", "0",
         [] { return Form2->ALProgressBar1->Position() >= 1; }},
        {"zoom chapters while composing the zoom", true, true, false, "1", "0",
         // Each zoom movie's frames lie in a folder of their own in the
         // run's folder in seq.
         [] {
             const QDir seq(App.AppDir + "/seq");
             for (const QString& run : seq.entryList({"menu-*"}, QDir::Dirs)) {
                 const QDir runFolder(seq.filePath(run));
                 for (const QString& zoom : runFolder.entryList({"zoom-*"}, QDir::Dirs)) {
                     if (QFile::exists(runFolder.filePath(zoom + "/seq-0000010.bmp"))) {
                         return true;
                     }
                 }
             }
             return false;
         }},
    };
    ASSERT_NO_FATAL_FAILURE(openOnMovie());
    const QStringList mine = placeUsersFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form2->show();
        QApplication::processEvents();
        ASSERT_TRUE(Form2->isVisible());
        placeItems();
        const int nodes = nodeCount();
        Form13->FrameCount->setText(c.frames);
        Form13->PlusFrames->setText(c.copies);
        Form2->ZoomChapters->setChecked(c.zoom);
        Form2->Encodewithmpeg2enc1->setChecked(true);
        Form2->EncodewithTMPGEnc1->setChecked(false);
        if (!c.select && c.frames.toInt() < 100) {
            prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least");
        }
        const QString menu = dir.filePath("closed.mpg");
        if (c.encodes) {
            prompt.expectSave(menu);
        }
        prompt.expectMessage(pbYes, "A menu is being made");
        QList<qint64> tools;
        MidRun closer(c.closeWhen, [&] {
            tools = runningDescendants();
            Form2->close();
        });
        if (c.select) {
            Form2->Button5Click();
        } else {
            Form2->Button3Click();
        }
        ASSERT_TRUE(closer.done);
        QApplication::processEvents(); // the close that waited for the end
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(Form2->menuRunGoing());
        EXPECT_TRUE(stillRunning(tools).isEmpty());
        EXPECT_EQ(ReaperPending(), 0);
        EXPECT_FALSE(ToolRunBusy());
        EXPECT_EQ(nodeCount(), nodes);
        EXPECT_EQ(App.Project.MainMenuNode, nullptr);
        EXPECT_EQ(movie->parent(), App.Project.RootNode);
        EXPECT_FALSE(QFile::exists(menu));
        // Nothing of the run is left in the work folder but the user's own.
        EXPECT_EQ(seqFolder(), mine);
        EXPECT_TRUE(prompt.allAnswered());
        // The log tells what stopped the encoder: the close, not Break.
        if (c.encodes) {
            const QStringList log = form->LogPage->LogLines();
            ASSERT_FALSE(log.isEmpty());
            EXPECT_EQ(log.last(), "The motion menu was stopped because the Menu Generator was "
                                  "closed: nothing was added to the project.");
        }
    }
}

} // namespace
