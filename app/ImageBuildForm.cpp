// The image build of the main window ("Create cue/bin") and the XML tab.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/OptionsPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/BarDisplay.h"
#include "production/BuildChecks.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "production/DiscTools.h"
#include "production/DiscTypeCheck.h"
#include "production/ImageBuild.h"
#include "production/XmlPage.h"
#include "project/IntroExtro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace pelm {

// Runs the image build and connects the controls that start it. The menu items, the button and the
// XML tab all end in CreateCUIBIN, whose ImageBuildRequest says whether to stop at the
// description, build, or build and burn. CreateCUIBIN makes its checks, writes the description,
// runs vcdxbuild through RunToolFrame into a staged image and then has the result placed. During
// the run the tool's lines come back through RunningUpdate, which finds the build's display
// through the RunningDisplay pointer. App.Production holds the scan item count and the failure
// flag.
void TForm1::buildImageBuildControls() {
    // XML tab: it shows the description as this window writes it.
    XmlPage = new TXmlPage(TabSheet12, this);
    XmlPage->host.writeDescription = [this] { CreateCUIBIN(ImageBuildRequest::WriteDescription); };

    auto item = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // Each item goes directly above Exit1, so the menu shows them in the order they are made.
        // Project1 and Exit1 must exist by now; the constructor calls buildMenus first.
        Project1->insertAction(Exit1, a);
        return a;
    };
    Createcuevin1 = item("Createcuevin1", QStringLiteral("Create cue/bin"));
    CreatecuevinandburnCD1 =
        item("CreatecuevinandburnCD1", QStringLiteral("Create cue/bin and burn CD"));
    SaveXMLas1 = item("SaveXMLas1", QStringLiteral("Save XML as ..."));

    onTriggered(Createcuevin1, &TForm1::Createcuevin1Click);
    onTriggered(CreatecuevinandburnCD1, &TForm1::CreatecuevinandburnCD1Click);
    // Goes straight to the XML page, so the page has to be made before this line.
    ConnectGuarded(SaveXMLas1, &QAction::triggered, XmlPage, &TXmlPage::SaveXMLas1Click);
    ConnectGuarded(CreateCUEBIN, &QPushButton::clicked, this, &TForm1::CreateCUIBINClick);
}

// Gathers the control values the description depends on into one plain record, read afresh for
// each description, so the writing itself need not touch the window.
DiscDescriptionSettings TForm1::ReadDiscDescriptionSettings() const {
    DiscDescriptionSettings s;
    // SVCD is the fallback: it is also what results when neither VCD button is checked.
    s.DiscType = SettingsPage->VCD->isChecked()    ? DiscType::Vcd20
                 : SettingsPage->VCD1->isChecked() ? DiscType::Vcd11
                                                   : DiscType::Svcd;
    const TOptionsPage& o = *OptionsPage;
    s.Option1 = o.Option1->isChecked();
    s.Option2 = o.Option2->isChecked();
    s.Option3 = o.Option3->isChecked();
    s.Option4 = o.Option4->isChecked();
    s.Option5 = o.Option5->isChecked();
    s.Option6 = o.Option6->isChecked();
    s.Option7 = o.Option7->text();
    s.Option8 = o.Option8->text();
    s.Option9 = o.Option9->text();
    s.VolumeID = VolumeID->text();
    // Taken from the text of status bar panel 4 as it stands, so that panel is an input of the
    // description and not just display.
    s.VcdImagerVersion = panelText(4);
    s.PelmVersion = PelmVersion->text();
    s.AppDir = App.AppDir;
    s.CdiFiles = CdiFilesPresent(App.AppDir);
    s.inSequenceFolder = SettingsPage->inSequenceFolder->isChecked();
    const IntroFields intros = introFields();
    s.MultipleIntros = intros.MultipleIntros;
    s.MIntro = intros.MIntroItems;
    s.Intro = intros.Intro;
    s.Extro = intros.Extro;
    s.ExtroLoopSec = SettingsPage->ExtroLoopSec->text();
    s.ExtroLoopEndless = SettingsPage->ExtroLoopEndless->isChecked();
    s.TimeoutExtro = SettingsPage->TimeoutExtro->isChecked();
    s.CNumbers = SettingsPage->CNumbers->isChecked();
    return s;
}

// Asks for a plain build; whether a burn follows is decided by the "+ burn" box at the end of
// CreateCUIBIN.
void TForm1::CreateCUIBINClick() {
    CreateCUIBIN(ImageBuildRequest::Build);
}

// The order matters: refusals that need no file come first, then the description, then the
// questions, and the tool last. Most obstacles are shown in a box and end the call with a return;
// a description that cannot be written or is absent is thrown as EInOutError.
void TForm1::CreateCUIBIN(ImageBuildRequest request) {
    // The description must not change under a running tool.
    if (ToolRunBusy()) {
        MessageBox(ToolBusyMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Refused before anything is written or run: vcdxbuild would fail on it.
    // The XML tab still shows the description.
    const bool viewOnly = request == ImageBuildRequest::WriteDescription;
    if (SettingsPage->VCD1->isChecked() && !viewOnly) {
        const QString obstacles = Vcd11Obstacles(App.Project);
        if (!obstacles.isEmpty()) {
            MessageBox(obstacles, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
            return;
        }
    }
    // With "Fix XML" ticked the saved description is built instead of the project, so the
    // project's movies are not checked.
    if (!viewOnly && !XmlPage->FixXML->isChecked()) {
        const QStringList missing = MissingZoomMovies(App.Project, App.AppDir);
        if (!missing.isEmpty()) {
            MessageBox(QStringLiteral("These zoom chapter movies of a generated menu are missing "
                                      "or empty; multiplex your audio to the chapter mpv files "
                                      "into them, or make the menu again:\r\n") +
                           missing.join(QStringLiteral("\r\n")),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
            return;
        }
    }
    StartBlinking();
    // Ends the blinking on every return and throw below. In a full build frameToolRun has already
    // called EndBlinking, so a second call must do no harm.
    const auto stopBlinking = qScopeGuard([this] { EndBlinking(); });
    // Stays 0 with "Fix XML" ticked, because nothing is counted then; the display is made with
    // that 0.
    App.Production.ScanItemCount = 0;
    LogPage->ALProgressBar2->show();
    LogPage->ALProgressBar3->hide();
    LogPage->ALProgressBar4->hide();
    // Lets the window show the changed bars before the writing holds up the event loop.
    QCoreApplication::processEvents();

    const QString path = DiscDescriptionPath(App.AppDir);
    // Set from a freshly written description alone. A fixed XML is not counted, so it does not
    // lead to the "nothing to build" message.
    bool noTrack = false;
    if (!XmlPage->FixXML->isChecked()) {
        QString error;
        DiscDescription written;
        if (!WriteDiscDescription(App.Project, ReadDiscDescriptionSettings(), path, &error,
                                  &written)) {
            // A build of the old file would not be what the user composed.
            throw EInOutError(error);
        }
        App.Production.ScanItemCount = written.ScanItemCount;
        noTrack = written.SequenceItemCount == 0;
    } else if (!QFile::exists(path)) {
        throw EInOutError(QStringLiteral("%1 does not exist. Uncheck \"Fix XML\" or save the XML "
                                         "there first.")
                              .arg(path));
    }
    // The XML tab's request ends here: the description has been written or, with "Fix XML", found
    // to exist.
    if (viewOnly) {
        return;
    }
    if (noTrack) {
        MessageBox(NothingToBuildMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Refused before any question: the image may replace none of the files
    // the build reads.
    const QString binFile = SettingsPage->binfile->text();
    const ImageTarget target = MainImageTarget(binFile, App.AppDir);
    if (const QString refusal = ImageTargetRefusal(target, path, App.AppDir); !refusal.isEmpty()) {
        MessageBox(refusal, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Asked before the image is staged, so a refusal ends the build without starting on the
    // output.
    if (!CheckedBeforeBuild(path)) {
        return;
    }
    // vcdxbuild writes under work names; the previous image stays until the
    // new one is whole.
    StagedImage staged(target);
    // No tool has run yet, hence the exit code 0 and the empty tool error in the message.
    if (!staged.error().isEmpty()) {
        MessageBox(ImageNotMadeMessage(staged.error(), 0, QString()), QStringLiteral("PELM"), pbOk,
                   PromptIcon::Error);
        return;
    }
    TBuildDisplay display(App.Production.ScanItemCount);
    PageControl1->setCurrentWidget(TabSheet11);
    LogPage->ALProgressBar2->SetPosition(0);
    LogPage->ALProgressBar5->SetPosition(0);
    LogPage->ALProgressBar5->show();
    LogPage->ALProgressBar3->show();
    LogPage->ALProgressBar4->hide();
    LogPage->ALProgressBar2->hide();
    ShowBar(LogPage->ALProgressBar5, display.ALProgressBar5);

    // The pointer refers to a local object. The guard is declared after the display and so runs
    // before the display is destroyed, on a throw too; RunningUpdate cannot reach a dead display.
    RunningDisplay = &display;
    const auto detach = qScopeGuard([this] { RunningDisplay = nullptr; });
    App.Production.BuildParseFailed = false;
    // Returns when the tool has ended. The line handler given here replaces the plain logging of
    // frameToolRun, so an output line reaches the Log tab by way of RunningUpdate.
    const ToolRunResult run = RunToolFrame(FramedRun(
        {toolsFolder() + QStringLiteral("vcdxbuild.exe"),
         VcdxbuildParams(staged.image(), App.AppDir, OptionsPage->ByteSectors2336->isChecked()),
         App.AppDir},
        QStringLiteral("Starting VCDxBuild process..."), QStringLiteral("VCDxBuild finished"),
        [this](qint64 handle, const QString& line, bool& abort) {
            RunningUpdate(handle, line, abort);
        }));
    // Another tool run was busy; frameToolRun has already said so, and nothing is placed.
    if (run.refused) {
        return;
    }

    QString placeError;
    // The exit code alone does not decide: errors found in the output, the tool's result and the
    // placing of the staged files all go into the verdict.
    const BuildVerdict verdict = PlaceBuild(display.BuildParseFailed, run, staged, &placeError);
    App.Production.BuildParseFailed = verdict == BuildVerdict::Failed;
    if (verdict != BuildVerdict::Built)
        display.Fail(verdict == BuildVerdict::Stopped);
    else
        display.Finish();
    // frameToolRun has already set this bar from the abort flag and exit code. The display's state
    // replaces that, so a build that failed in its output or in the placing does not keep a bar of
    // success.
    ShowBar(LogPage->ALProgressBar2, display.ALProgressBar2);
    LogPage->ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    LogPage->ALProgressBar4->hide();
    LogPage->ALProgressBar3->hide();
    LogPage->ALProgressBar2->show();
    if (App.Production.BuildParseFailed) {
        LogPage->AddLogLine(QString());
        LogPage->AddLogLine(QString());
        LogPage->AddLogLine(BuildFailedMessage());
        // A tool that could not start has said so already.
        if (run.started) {
            // An error in placing the image goes before the first error found in the output, since
            // the tool itself may have ended well.
            MessageBox(ImageNotMadeMessage(placeError.isEmpty() ? display.FirstError : placeError,
                                           run.exitCode, run.error),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        }
        return;
    }
    if (verdict == BuildVerdict::Stopped) {
        LogPage->AddLogLine(QString());
        LogPage->AddLogLine(QStringLiteral("VCDxBuild was stopped. ") + PreviousImageUnchanged());
        return;
    }
    // Reached with the verdict Built alone; the failed and stopped builds have returned above.
    for (const QString& line : ImageWrittenLines(target))
        LogPage->AddLogLine(line);
    // "+ burn" counts as it stands when the image is done: it may be ticked
    // while a long build runs.
    if (request == ImageBuildRequest::BuildAndBurn || plusBurn->isChecked()) {
        // If this name is empty, HandOverToBurn works the cue file out from the bin file edit.
        HandOverToBurn(target.cueFile);
    }
}

bool TForm1::CheckedBeforeBuild(const QString& descriptionPath) {
    return ConfirmBuildChecks(descriptionPath, App.AppDir);
}

// Called for each output line of the running build. Without a display the line is dropped and the
// run goes on.
void TForm1::RunningUpdate(qint64, const QString& Line, bool& Abort) {
    Abort = false;
    if (!RunningDisplay) {
        return;
    }
    TBuildDisplay& display = *RunningDisplay;
    const BuildLineResult r = display.RunningUpdate(Line);
    // The display decides what is logged; a line for which it returns no text does not appear in
    // the Log tab.
    if (r.log) {
        LogPage->AddLogLine(*r.log);
    }
    ShowBar(LogPage->ALProgressBar2, display.ALProgressBar2);
    ShowBar(LogPage->ALProgressBar5, display.ALProgressBar5);
    LogPage->ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    if (r.pump) {
        // Events are handled before the abort test, so an Escape or a click on Break made since
        // the last time counts at once. When the display asks for no pump, Abort stays false and
        // the stop waits for a later line.
        QCoreApplication::processEvents();
        Abort = BuildAbortStep(display.Escape.pressed(), App.Production.ToolAbortRequested);
    }
}

void TForm1::Createcuevin1Click() {
    // Clears a tick left from before, so this item starts as a build without a burn; the plain
    // button leaves the box as it is.
    plusBurn->setChecked(false);
    CreateCUIBIN(ImageBuildRequest::Build);
}

void TForm1::CreatecuevinandburnCD1Click() {
    // Shows the choice in the window; the request alone is enough for the hand-over.
    plusBurn->setChecked(true);
    CreateCUIBIN(ImageBuildRequest::BuildAndBurn);
}

} // namespace pelm
