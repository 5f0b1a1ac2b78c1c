// The frame every tool run of the main window goes through, and the Log tab
// it writes to.
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "platform/EscapeKey.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "production/BarDisplay.h"
#include "production/RunOutcomeBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace pelm {

// Builds the Log tab and the window's items that reach it.
void TForm1::buildLogTab() {
    // Escape stops a build; its state is followed application-wide.
    InstallEscapeKeyFilter();
    LogPage->build();
    // A build being stopped is not burnt afterwards.
    LogPage->host.breakRun = [this] {
        RequestToolBreak();
        plusBurn->setChecked(false);
    };

    // The "View" tab's bar.
    ALProgressBar1 = NewBuildProgressBar(TabSheet10, "ALProgressBar1");

    SagLofileas1 = new QAction(QStringLiteral("Save Logfile as ..."), this);
    SagLofileas1->setObjectName(QStringLiteral("SagLofileas1"));
    Project1->insertAction(Exit1, SagLofileas1);
    ConnectGuarded(SagLofileas1, &QAction::triggered, LogPage, &TLogPage::SagLofileas1Click);
}

ToolRunResult TForm1::RunToolFrame(const ToolRunSpec& spec) {
    const ToolCommand& c = spec.command;
    ToolRunResult result;
    result.refused = true;
    result.error = ToolBusyMessage();
    frameToolRun(spec.startLine, spec.endLine, spec.logTab, spec.showBreak,
                 [&](const TConsoleLineEvent& logLine, const std::function<void()>& pump) {
                     result = RunTool(c.program, c.parameters, spec.onLine ? spec.onLine : logLine,
                                      pump, c.workingDir, c.environment);
                     return result;
                 });
    return result;
}

std::vector<ToolRunResult> TForm1::RunToolsFrame(const SideBySideSpec& spec) {
    ToolRunResult refused;
    refused.refused = true;
    refused.error = ToolBusyMessage();
    std::vector<ToolRunResult> results(size_t(std::max(0, spec.runs.count)), refused);
    frameToolRun(spec.startLine, spec.endLine, true, true,
                 [&](const TConsoleLineEvent& logLine, const std::function<void()>& pump) {
                     results = RunToolsSideBySide(spec.runs, logLine, pump);
                     ToolRunResult whole;
                     whole.started = true;
                     whole.exitCode = 0;
                     for (const ToolRunResult& r : results) {
                         if (!r.started && !r.error.isEmpty()) {
                             whole = r;
                             break;
                         }
                         // The runs together went well when each of them did.
                         whole.aborted = whole.aborted || r.aborted || !r.started;
                         if (whole.exitCode == 0) {
                             whole.exitCode = r.exitCode;
                         }
                     }
                     return whole;
                 });
    return results;
}

void TForm1::frameToolRun(const QString& startLine, const QString& endLine, bool logTab,
                          bool showBreak,
                          const std::function<ToolRunResult(const TConsoleLineEvent&,
                                                            const std::function<void()>&)>& run) {
    if (ToolRunBusy()) {
        MessageBox(ToolBusyMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Restores the window on every way out of the run.
    struct WindowRestore {
        TForm1* form;
        ~WindowRestore() {
            form->PageControl1->tabBar()->setEnabled(true);
            form->EndBlinking();
            form->LogPage->Button14->setVisible(true);
        }
    } restore{this};

    if (logTab) {
        PageControl1->setCurrentWidget(TabSheet11);
        // Nothing an earlier run left on the item bar stands beside this
        // run's lines; a run that drives the bar sets it from its lines.
        ShowBar(LogPage->ALProgressBar2, RunStartBar());
        LogPage->Memo5->clear();
        LogPage->AddLogLine(startLine);
        LogPage->AddLogLine(QString());
    }
    // Only the tab bar is locked: Break on the Log tab must stay usable.
    PageControl1->tabBar()->setEnabled(false);
    LogPage->Button14->setVisible(showBreak);

    const TConsoleLineEvent logEveryLine = [this, logTab](qint64, const QString& line, bool&) {
        if (logTab) {
            LogPage->AddLogLine(line);
        }
    };
    const ToolRunResult result =
        run(logEveryLine, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    if (!result.started) {
        if (logTab) {
            LogPage->AddLogLine(result.error);
        }
        MessageBox(result.error, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return;
    }
    if (logTab) {
        LogPage->AddLogLine(QString());
        LogPage->AddLogLine(endLine);
        ShowBar(LogPage->ALProgressBar2, RunFinalBar(BarState(LogPage->ALProgressBar2),
                                                     !result.aborted && result.exitCode == 0));
    }
}

void TForm1::reportToolFailure(const QString& text, const QString& caption) {
    LogPage->AddLogLine(QString());
    LogPage->AddLogLine(text);
    MessageBox(text, caption, pbOk, PromptIcon::Error);
}

} // namespace pelm
