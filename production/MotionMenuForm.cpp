// The main window's part of the menu generator's motion menus: the frames
// encoded with jpeg2yuv and mpeg2enc, the menu multiplexed with mplex, the
// progress on the Log tab's bars, and the finished menu added to the project.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/BarDisplay.h"
#include "production/MotionMenuEncode.h"
#include "production/Mpeg2EncOutput.h"
#include "project/DiscFormatChoice.h"
#include "project/Menus.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace pelm {

// Called for each output line while mpeg2enc runs. It feeds the line to the display object of the
// current MPEG2Enc call and copies that object's bar states to the Log tab.
void TForm1::RunningMPEG2Enc(qint64, const QString& Line, bool& Abort) {
    Abort = false;
    // Keeps the window responsive during the run, so that a click on Break can be handled. Other
    // handlers may run inside this call, which is why the pointer is tested after it and not
    // before.
    QCoreApplication::processEvents();
    if (!Mpeg2EncDisplay) {
        return;
    }
    // The display decides which lines belong in the log; for the others it returns no value and
    // only the bars are refreshed.
    if (const std::optional<QString> log = Mpeg2EncDisplay->RunningMPEG2Enc(Line)) {
        LogPage->AddLogLine(*log);
    }
    ShowBar(LogPage->ALProgressBar2, Mpeg2EncDisplay->ALProgressBar2);
    ShowBar(LogPage->ALProgressBar5, Mpeg2EncDisplay->ALProgressBar5);
}

// Returns true when the menu file was made, even if it was not added to the project, and false
// when the run was stopped or a file is missing.
bool TForm1::MPEG2Enc(const QString& Target, TvSystem tv, DiscType disc, const QString& AudioFile,
                      int frameTotal, const std::optional<QStringList>& targets) {
    const QString size =
        (disc == DiscType::Svcd ? SettingsPage->SVCDMPEG : SettingsPage->VCDMPEG)->text();
    const MotionMenuJob job = PlanMotionMenu(FindStillTools(), App.AppDir, App.TempDir, Target, tv,
                                             disc, size, AudioFile);

    TMpeg2EncDisplay display(frameTotal);
    Mpeg2EncDisplay = &display;
    // The display is a local object, so the member must not outlive this call. The guard is
    // declared after it and thus runs first on every return, clearing the pointer before the
    // object is destroyed.
    const auto done = qScopeGuard([this] { Mpeg2EncDisplay = nullptr; });
    ShowBar(LogPage->ALProgressBar2, display.ALProgressBar2);
    ShowBar(LogPage->ALProgressBar5, display.ALProgressBar5);
    LogPage->ALProgressBar5->show();
    PageControl1->setCurrentWidget(TabSheet11);
    bool broken = false;
    // The encoder's reader never stops a run: only Break does.
    const auto run = [this, &broken](const ToolRunSpec& spec) {
        const ToolRunResult r = RunToolFrame(spec);
        // Overwritten by each run. EncodeMotionMenu asks for it right after each one, so the
        // answer always concerns the run that has just ended.
        broken = r.aborted;
        return r;
    };
    const MotionMenuResult encoded = EncodeMotionMenu(
        job,
        [this, &run](const ToolCommand& c) {
            return run(FramedRun(c, QStringLiteral("Starting mpeg2enc process..."),
                                 QStringLiteral("mpeg2enc finished"),
                                 [this](qint64 process, const QString& line, bool& abort) {
                                     RunningMPEG2Enc(process, line, abort);
                                 }));
        },
        [&run](const ToolCommand& c) {
            return run(FramedRun(c, QStringLiteral("Starting Multiplexing process..."),
                                 QStringLiteral("Multiplexing finished")));
        },
        [&broken] { return broken; });
    if (encoded.stopped) {
        // The log keeps the tools' lines up to the Break; the user asked for
        // the stop, so no box tells it again.
        display.Stopped();
        // Stopped() changes only the display object; its state has to be copied to the widgets
        // again.
        ShowBar(LogPage->ALProgressBar2, display.ALProgressBar2);
        LogPage->ALProgressBar5->setVisible(display.ALProgressBar5Visible);
        LogPage->AddLogLine(QStringLiteral(
            "The motion menu was stopped with Break: nothing was added to the project."));
        return false;
    }
    display.Finish();
    ShowBar(LogPage->ALProgressBar2, display.ALProgressBar2);
    LogPage->ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    if (!encoded.missing.isEmpty()) {
        const QString missing = encoded.missing;
        LogPage->AddLogLine(
            QStringLiteral("The motion menu was not made: %1 is missing or empty.").arg(missing));
        MessageBox(QStringLiteral("The motion menu was not made: %1 is missing or empty. The "
                                  "tools' messages are on the Log tab; nothing was added to the "
                                  "project.")
                       .arg(missing),
                   QStringLiteral("MenuGeneration"), pbOk, PromptIcon::Warning);
        return false;
    }
    // Without targets the caller gets just the file: no menu is added and no message is shown.
    if (targets) {
        TreeNode* node = addGeneratedMenu(0, job.menu);
        // The file exists all the same, so this counts as success, but the message about the
        // generated menu is left out.
        if (node == nullptr) {
            return true;
        }
        // Selections are numbered from 1 and the list from 0: targets->at(0) becomes selection 1.
        for (int i = 0; i < targets->size(); ++i) {
            node->data()->setSelect(i + 1, targets->at(i));
        }
        MessageBox(QStringLiteral("The menu has been generated!"), QStringLiteral("Information"),
                   pbOk, PromptIcon::Information);
    }
    return true;
}

// Collects what AddMenuToProject needs from the window and the settings, and returns its node,
// which can be null.
TreeNode* TForm1::addGeneratedMenu(int still, const QString& fileName) {
    ProjectModel& m = App.Project;
    // Set before the attempt, so the project counts as changed even when no node comes back.
    m.ProjectChanged = true;
    MenuAddContext add;
    add.intro = Intro->text();
    add.disc = ChosenDiscType(*SettingsPage);
    add.menuLoop = SettingsPage->MenuLoop->isChecked();
    add.mplex = toolsFolder() + QStringLiteral("mplex.exe");
    // Lets AddMenuToProject run the multiplexer with the same log frame as MPEG2Enc, without
    // knowing the window. The lambda holds `this`, so it must not be kept beyond the form's life.
    add.runMux = [this](const ToolCommand& command) {
        return RunToolFrame(FramedRun(command, QStringLiteral("Starting Multiplexing process..."),
                                      QStringLiteral("Multiplexing finished")));
    };
    return AddMenuToProject(m, still, fileName, add);
}

} // namespace pelm
