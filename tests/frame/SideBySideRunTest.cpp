// Several tools run side by side on the one thread: up to the limit at once,
// each with its own lines and exit code, under the one-run guard, and all of
// them ended at once by Break or the stop key. The tools are small scripts
// that wait for each other through a file, so a run one after another would
// leave each of them alone.
#include "TestFiles.h"
#include "frame/ToolRun.h"
#include "platform/EscapeKey.h"
#include "platform/Process.h"

#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::ReadTestFile;
using pelm::testing::WriteTestScript;

namespace {

// `together <folder> <number> <count>`: notes its start in <folder>/started,
// waits until <count> tools have started (it gives up after half a minute
// and says so), prints one line and ends with its number as exit code.
// `endless <folder>`: notes its own and its child's process id, says it
// started and waits for the child, which waits for ten minutes.
class SideBySide : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        WriteTestScript(dir.filePath("together"),
                        "echo \"$2\" >> \"$1/started\"\n"
                        "n=0\n"
                        "while [ \"$(wc -l < \"$1/started\")\" -lt \"$3\" ]; do\n"
                        "  n=$((n + 1)); if [ $n -gt 600 ]; then echo \"alone $2\"; exit 99; fi\n"
                        "  sleep 0.05\n"
                        "done\n"
                        "while [ -e \"$1/hold\" ] && [ $n -lt 1200 ]; do n=$((n + 1)); sleep "
                        "0.05; done\n"
                        "echo \"line of $2\"\n"
                        "exit \"$2\"\n");
        WriteTestScript(dir.filePath("endless"), "echo $$ >> \"$1/pids\"\n"
                                                 "sleep 600 &\n"
                                                 "echo $! >> \"$1/pids\"\n"
                                                 "echo started\n"
                                                 "wait\n");
    }
    ToolCommand together(int number, int count) const {
        return {dir.filePath("together"),
                QStringLiteral("%1 %2 %3").arg(QuoteArgument(dir.path())).arg(number).arg(count)};
    }
    ToolCommand endless() const { return {dir.filePath("endless"), QuoteArgument(dir.path())}; }
    int startedLines() const { return int(ReadTestFile(dir.filePath("started")).count('\n')); }

    QTemporaryDir dir;
};

TEST_F(SideBySide, ToolsRunTogetherUpToTheLimitEachWithItsOwnLinesAndExitCode) {
    const struct {
        int count;
        int atOnce;
    } cases[] = {{3, 3}, {4, 2}, {5, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 tools, %2 at once").arg(c.count).arg(c.atOnce).toStdString());
        QFile::remove(dir.filePath("started"));
        const int together = std::min(c.count, c.atOnce);
        int going = 0;
        int mostGoing = 0;
        std::vector<int> endedOnes;
        SideBySideRuns runs;
        runs.count = c.count;
        runs.atOnce = c.atOnce;
        runs.prepare = [&](int i) {
            mostGoing = std::max(mostGoing, ++going);
            return this->together(i + 1, together);
        };
        runs.ended = [&](int i, const ToolRunResult&) {
            --going;
            endedOnes.push_back(i);
        };
        QMap<qint64, QStringList> linesOf;
        const std::vector<ToolRunResult> results =
            RunToolsSideBySide(runs, [&](qint64 pid, const QString& line, bool&) {
                // The empty rest after the last line break comes as after a lone run.
                if (!line.isEmpty()) {
                    linesOf[pid] << line;
                }
            });
        ASSERT_EQ(int(results.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(results[size_t(i)].started);
            EXPECT_FALSE(results[size_t(i)].aborted);
            EXPECT_EQ(results[size_t(i)].exitCode, i + 1);
        }
        EXPECT_EQ(mostGoing, c.atOnce < c.count ? c.atOnce : c.count);
        EXPECT_EQ(int(endedOnes.size()), c.count);
        // Each tool's lines come with its own process id, as a lone run's do.
        QStringList lines;
        for (const QStringList& own : linesOf) {
            EXPECT_EQ(own.size(), 1) << own.join(" | ").toStdString();
            lines << own;
        }
        lines.sort();
        QStringList expected;
        for (int i = 1; i <= c.count; ++i) {
            expected << QStringLiteral("line of %1").arg(i);
        }
        EXPECT_EQ(lines, expected);
    }
    EXPECT_FALSE(ToolRunBusy());
}

TEST_F(SideBySide, BreakEndsEveryToolAtOnceAndStartsNoFurtherOne) {
    int prepared = 0;
    int startedTools = 0;
    SideBySideRuns runs;
    runs.count = 5;
    runs.atOnce = 3;
    runs.prepare = [&](int) {
        ++prepared;
        return endless();
    };
    const std::vector<ToolRunResult> results =
        RunToolsSideBySide(runs, [&](qint64, const QString& line, bool&) {
            if (line == "started" && ++startedTools == 3) {
                RequestToolBreak();
            }
        });
    EXPECT_EQ(prepared, 3);
    ASSERT_EQ(results.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(results[size_t(i)].aborted);
        EXPECT_EQ(results[size_t(i)].started, i < 3);
    }
    // The three scripts and the programs they started are gone.
    EXPECT_EQ(ReadTestFile(dir.filePath("pids")).count('\n'), 6);
    EXPECT_TRUE(pelm::testing::ProcessesEnded(dir.filePath("pids")));
    EXPECT_EQ(ReaperPending(), 0);
    EXPECT_FALSE(ToolRunBusy());
}

TEST_F(SideBySide, EscapeStopsThemOnlyWhenPressedDuringTheRun) {
    // Escape as the application's key filter sees it.
    const auto pressEscape = [] {
        EscapeKeyFilter filter;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        filter.eventFilter(nullptr, &press);
    };
    const struct {
        const char* what;
        bool escapeStops;
        bool pressedBefore;
        bool pressedDuring;
        bool stopped;
    } cases[] = {
        {"pressed before the run", true, true, false, false},
        {"pressed while the tools run", true, false, true, true},
        {"never pressed", true, false, false, false},
        {"pressed, but Escape does not stop these", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.filePath("started"));
        pelm::testing::WriteTestFile(dir.filePath("hold"), "until every tool has started");
        if (c.pressedBefore) {
            pressEscape();
        }
        int startedTools = 0;
        SideBySideRuns runs;
        runs.count = 2;
        runs.atOnce = 2;
        runs.prepare = [&](int i) { return together(i + 1, 2); };
        runs.escapeStops = c.escapeStops;
        // The tools hold until both have started: then Escape is pressed (or
        // not) and they may end.
        const std::vector<ToolRunResult> results = RunToolsSideBySide(runs, nullptr, [&] {
            if (startedTools == 0 && startedLines() == 2) {
                startedTools = 2;
                if (c.pressedDuring) {
                    pressEscape();
                }
                if (!c.stopped) {
                    QFile::remove(dir.filePath("hold"));
                }
            }
        });
        for (const ToolRunResult& r : results) {
            EXPECT_EQ(r.aborted, c.stopped);
            EXPECT_EQ(r.exitCode == kStillActive || r.exitCode > 2, c.stopped) << r.exitCode;
        }
        QFile::remove(dir.filePath("hold"));
    }
    EXPECT_EQ(ReaperPending(), 0);
}

TEST_F(SideBySide, NoOtherToolStartsBesideThemAndTheyStartBesideNoOther) {
    // While they run (here while the first is prepared), another start is refused.
    SideBySideRuns runs;
    runs.count = 1;
    ToolRunResult beside;
    runs.prepare = [&](int) {
        beside = RunTool(together(1, 1));
        return together(1, 1);
    };
    const std::vector<ToolRunResult> results = RunToolsSideBySide(runs, nullptr);
    EXPECT_TRUE(beside.refused);
    EXPECT_EQ(beside.error, ToolBusyMessage());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].exitCode, 1);

    // While another tool runs, they are refused as a whole and none is prepared.
    std::vector<ToolRunResult> refused;
    bool prepared = false;
    SideBySideRuns inside;
    inside.count = 2;
    inside.prepare = [&](int) {
        prepared = true;
        return together(1, 1);
    };
    const ToolRunResult outer = RunTool(together(1, 1), [&](qint64, const QString&, bool&) {
        refused = RunToolsSideBySide(inside, nullptr);
    });
    EXPECT_TRUE(outer.started);
    EXPECT_FALSE(prepared);
    ASSERT_EQ(refused.size(), 2u);
    for (const ToolRunResult& r : refused) {
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.error, ToolBusyMessage());
    }
}

} // namespace
