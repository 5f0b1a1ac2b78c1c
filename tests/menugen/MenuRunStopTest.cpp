// Long runs of the menu generator that the user ends early, with the real
// tools: Break on the Log tab ends the motion menu's whole encoder pipeline.
#include "MenuGenWindows.h"

#include "frame/ALProgressBarWidget.h"
#include "menugen/TForm13.h"
#include "menugen/TForm2.h"
#include "menugen/TForm5.h"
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

class MenuRunStop : public MenuGenWindows {
protected:
    MenuRunStop() { withMenuTypeDialog = true; }
    void SetUp() override {
        MenuGenWindows::SetUp();
        requireAllAnswered = true;
    }
    // The generator on the numbered movie.
    void openOnMovie() {
        ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(movie, [](aDetail& c) {
            c.Frame = 100;
            c.Seconds = 4;
        }));
        Form13->AddAsMenu->setChecked(true);
        form->VCD->setChecked(true);
        form->Pathtotmpgenc->clear(); // our own encoder
    }
    int nodeCount() const { return int(App.Project.Tree.nodes().size()); }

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
    MidRun pressBreak([&] { return form->ALProgressBar2->Position() >= 20; },
                      [&] {
                          pipeline = runningDescendants();
                          form->Button14->click();
                      });
    EXPECT_FALSE(form->MPEG2Enc(target, "PAL", "VCD", "", frames, QStringList{"ref-0"}));

    ASSERT_TRUE(pressBreak.done);
    // The shell, jpeg2yuv and mpeg2enc were running when Break came.
    EXPECT_GE(pipeline.size(), 3);
    EXPECT_TRUE(stillRunning(pipeline).isEmpty());
    EXPECT_EQ(ReaperPending(), 0);
    EXPECT_EQ(form->ALProgressBar2->PosTextPrefix(), "Stopped at ");
    EXPECT_LT(form->ALProgressBar2->Position(), frames);
    EXPECT_FALSE(form->ALProgressBar5->isVisible());
    // The encoder's own lines stay on the Log tab; no multiplexer run cleared it.
    const QStringList log = form->LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "Starting mpeg2enc process...");
    EXPECT_TRUE(log.join('\n').contains("[mpeg2enc]")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.last().contains("stopped with Break")) << log.last().toStdString();
    EXPECT_EQ(App.Project.MainMenuNode, nullptr);
    EXPECT_EQ(nodeCount(), nodes);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(App.TempDir + "motion.m1v"));
    // The next run starts at once.
    EXPECT_TRUE(form->RunToolFrame({.tool = "sh", .params = "-c true"}).started);
}

} // namespace
