// The frame every tool run of the main window goes through: the Log tab's
// lines, the window restored on every way out, one run at a time, Break, and
// a close asked for during a run.
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "Waits.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/ScriptedPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;
using namespace pelm::testing;

namespace {

class RunFrame : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        start();
        form->show();
    }
    // The settings file in the program folder, gone again: the start-up
    // writes it when it is missing, so only the close makes it reappear.
    QString settingsWrittenOnlyAtClose() const {
        const QString settings = dir.filePath("pelm.ini");
        EXPECT_TRUE(QFile::remove(settings)) << "the start-up wrote no settings file";
        return settings;
    }
    static ToolRunSpec shell(const QString& script) {
        return FramedRun({"sh", "-c \"" + script + "\""}, "Starting test run...",
                         "test run finished");
    }
    void expectRestored() const {
        EXPECT_TRUE(form->PageControl1->tabBar()->isEnabled());
        EXPECT_TRUE(form->LogPage->Button14->isVisibleTo(form.get()));
        EXPECT_FALSE(form->BlinkPhase);
        EXPECT_FALSE(ToolRunBusy());
    }
};

} // namespace

TEST_F(RunFrame, LogsStartLineToolLinesAndEndLineOnTheLogTab) {
    form->LogPage->AddLogLine("left from the last run");
    form->PageControl1->setCurrentIndex(0);
    form->StartBlinking();
    bool lockedDuringRun = false;
    bool breakHidden = false;
    auto spec = shell("echo one; echo two; exit 3");
    spec.showBreak = false;
    spec.onLine = [&](qint64, const QString& line, bool&) {
        lockedDuringRun = !form->PageControl1->tabBar()->isEnabled();
        breakHidden = !form->LogPage->Button14->isVisibleTo(form.get());
        form->LogPage->AddLogLine("> " + line);
    };
    const ToolRunResult r = form->RunToolFrame(spec);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(form->PageControl1->currentIndex(), 10);
    // The runner hands over the empty rest after the last line end too.
    EXPECT_EQ(form->LogPage->LogLines(), QStringList({"Starting test run...", "", "> one", "> two",
                                                      "> ", "", "test run finished"}));
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_TRUE(breakHidden);
    expectRestored();
}

// The item bar after a run: one that reports no progress of its own (mplex,
// a still encode) ends at its outcome, never at the "0%" the run started
// with; what a reader that drove the bar left there stays.
TEST_F(RunFrame, TheItemBarEndsWithTheRunsOutcome) {
    TALProgressBar* bar = form->LogPage->ALProgressBar2;
    const auto text = [bar] {
        return bar->PosTextPrefix() + QString::number(bar->Position()) + bar->PosTextSuffix();
    };
    struct Case {
        const char* what;
        const char* script;
        bool drives; // the reader sets the bar to 57%
        const char* shown;
    };
    const Case cases[] = {
        {"a run that went well", "echo made", false, "done 100%"},
        {"a run that failed", "echo broken; exit 1", false, "failed at 0%"},
        {"a reader that drove the bar", "echo made", true, "57%"},
        {"a reader that drove the bar, failed", "echo broken; exit 2", true, "57%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolRunSpec spec = shell(c.script);
        if (c.drives) {
            spec.onLine = [bar](qint64, const QString&, bool&) {
                bar->SetPosTextSuffix("%");
                bar->SetPosition(57);
            };
        }
        form->RunToolFrame(spec);
        EXPECT_EQ(text(), c.shown);
    }
    // Side by side: done when every command went well.
    for (const char* second : {"exit 0", "exit 4"}) {
        SCOPED_TRACE(second);
        SideBySideSpec spec;
        spec.runs.count = 2;
        spec.runs.atOnce = 2;
        spec.runs.prepare = [second](int i) {
            return ToolCommand{"sh", i == 0 ? QString("-c \"exit 0\"")
                                            : QString("-c \"%1\"").arg(second)};
        };
        spec.startLine = "Starting both...";
        spec.endLine = "both finished";
        form->RunToolsFrame(spec);
        EXPECT_EQ(text(), QString(second) == "exit 0" ? "done 100%" : "failed at 0%");
    }
}

TEST_F(RunFrame, WithoutReaderEveryLineIsLogged) {
    const ToolRunResult r = form->RunToolFrame(shell("echo a; echo b 1>&2"));
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(form->LogPage->LogLines(),
              QStringList({"Starting test run...", "", "a", "b", "", "", "test run finished"}));
}

TEST_F(RunFrame, MissingToolIsReportedAndLeavesTheWindowUsable) {
    prompt.expectMessage(pbOk, "Could not find file");
    const ToolRunResult r = form->RunToolFrame(FramedRun(
        {"/nonexistent/vcdxbuild.exe"}, "Starting VCDxBuild process...", "VCDxBuild finished"));
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.error.contains("Could not find file"));
    const QStringList log = form->LogPage->LogLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], "Starting VCDxBuild process...");
    EXPECT_TRUE(log[2].contains("Could not find file"));
    expectRestored();
    // The next run works.
    EXPECT_TRUE(form->RunToolFrame(shell("true")).started);
}

TEST_F(RunFrame, SecondStartDuringARunIsRefused) {
    prompt.expectMessage(pbOk, "Another tool is still running");
    ToolRunResult inner;
    auto spec = shell("echo x");
    spec.onLine = [&](qint64, const QString& line, bool&) {
        if (line == "x") {
            inner = form->RunToolFrame(shell("echo never"));
        }
    };
    const ToolRunResult outer = form->RunToolFrame(spec);
    EXPECT_TRUE(inner.refused);
    EXPECT_FALSE(inner.started);
    EXPECT_TRUE(outer.started);
    // The refused start left the running one's log alone.
    EXPECT_EQ(form->LogPage->LogLines(),
              QStringList({"Starting test run...", "", "", "test run finished"}));
    expectRestored();
}

TEST_F(RunFrame, ToolLeftRunningByBreakBlocksTheNextStartUntilItEnds) {
    // Stopped after its first line, the tool goes on (it is never killed); a
    // second build beside it would write the same files. The tool writes its
    // second line once the reader has seen the first, and ends once the test
    // lets it (or after a minute, should the test fail before).
    const QString seen = dir.filePath("seen"), go = dir.filePath("go");
    const QString script = dir.filePath("tool.sh");
    WriteTestScript(script, "waitfor() {\n"
                            "  i=0\n"
                            "  while [ ! -e \"$1\" ] && [ $i -lt 1200 ]; do\n"
                            "    sleep 0.05\n"
                            "    i=$((i + 1))\n"
                            "  done\n"
                            "}\n"
                            "echo first\n"
                            "waitfor \"$1\"\n"
                            "echo second\n"
                            "waitfor \"$2\"\n"
                            "echo third\n");
    auto spec = FramedRun({"sh", QString("\"%1\" \"%2\" \"%3\"").arg(script, seen, go)},
                          "Starting test run...", "test run finished");
    spec.onLine = [&](qint64, const QString& line, bool& abort) {
        abort = line == "first";
        if (abort) {
            WriteTestFile(seen, "");
        }
    };
    const ToolRunResult stopped = form->RunToolFrame(spec);
    ASSERT_TRUE(stopped.aborted);
    ASSERT_EQ(stopped.exitCode, kStillActive);

    prompt.expectMessage(pbOk, "A tool stopped with Break has not ended yet");
    const ToolRunResult refused = form->RunToolFrame(shell("echo never"));
    EXPECT_TRUE(refused.refused);
    EXPECT_FALSE(refused.started);
    expectRestored();

    WriteTestFile(go, "");
    ASSERT_TRUE(WaitUntil([] { return ReaperPending() == 0; }));
    EXPECT_TRUE(form->RunToolFrame(shell("true")).started);
}

TEST_F(RunFrame, ReaderExceptionStillRestoresTheWindow) {
    auto spec = shell("echo x; echo y");
    form->StartBlinking();
    spec.onLine = [](qint64, const QString&, bool&) { throw Exception("reader failed"); };
    EXPECT_THROW(form->RunToolFrame(spec), Exception);
    expectRestored();
    EXPECT_TRUE(form->RunToolFrame(shell("true")).started);
}

TEST_F(RunFrame, BreakIsResetAtTheStartAndSeenByTheReader) {
    form->plusBurn->setChecked(true);
    App.Production.ToolAbortRequested = true; // a stale request of an earlier run
    QList<bool> seen;
    auto spec = shell("echo 1; echo 2; echo 3");
    spec.onLine = [&](qint64, const QString&, bool& abort) {
        seen << App.Production.ToolAbortRequested;
        if (App.Production.ToolAbortRequested) {
            abort = true;
            App.Production.ToolAbortRequested = false;
        } else {
            form->LogPage->Button14->click();
        }
    };
    const ToolRunResult r = form->RunToolFrame(spec);
    // The runner still hands over the rest after the stop; only the first
    // two lines matter.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.mid(0, 2), QList<bool>({false, true}));
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(form->plusBurn->isChecked());
    expectRestored();
}

TEST_F(RunFrame, CloseDuringARunWaitsForTheEnd) {
    // The close writes the settings file: it must not happen before the run is over.
    const QString settings = settingsWrittenOnlyAtClose();
    bool closedDuringRun = false;
    auto spec = shell("echo x");
    spec.onLine = [&](qint64, const QString&, bool&) {
        form->close();
        closedDuringRun = closedDuringRun || QFile::exists(settings);
    };
    EXPECT_TRUE(form->RunToolFrame(spec).started);
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(QFile::exists(settings));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(settings));
}

TEST_F(RunFrame, CloseDuringALongRunWaitsForItsEndToo) {
    // A menu being made lets window events through between its tool runs.
    const QString settings = settingsWrittenOnlyAtClose();
    {
        const LongRun run;
        form->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->RunToolFrame(shell("true")).started);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(QFile::exists(settings));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFile::exists(settings));
}

TEST_F(RunFrame, BlinkingAlternatesTheIconsAndEndsOnTheNormalOne) {
    QPixmap normal(16, 16), alternate(16, 16);
    normal.fill(Qt::red);
    alternate.fill(Qt::blue);
    form->IconImage2 = QIcon(normal);
    form->IconImage3 = QIcon(alternate);
    form->StartBlinking();
    ASSERT_NE(form->Timer1, nullptr);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 500);
    EXPECT_TRUE(form->BlinkPhase);
    form->Timer1Timer(); // the first tick shows the alternate icon
    EXPECT_FALSE(form->BlinkPhase);
    EXPECT_EQ(form->windowIcon().cacheKey(), form->IconImage3.cacheKey());
    form->Timer1Timer();
    EXPECT_EQ(form->windowIcon().cacheKey(), form->IconImage2.cacheKey());
    form->Timer1Timer();
    form->EndBlinking(); // whatever the phase: the normal icon
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->BlinkPhase);
    EXPECT_EQ(form->windowIcon().cacheKey(), form->IconImage2.cacheKey());
}
