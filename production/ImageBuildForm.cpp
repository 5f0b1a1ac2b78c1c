// The image build of the main window ("Create cue/bin") and the XML tab.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/OptionsPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/EscapeKey.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/BarDisplay.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "production/DiscTools.h"
#include "production/DiscTypeCheck.h"
#include "production/ImageBuild.h"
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
#include <QSaveFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace pelm {

namespace {

// Saves `content` as a text file, replacing `path` only once all is written.
void saveLines(const QString& path, const QString& content) {
    // QSaveFile collects the text in a temporary file and moves it over the old one in commit(),
    // so each throw below leaves an existing file at `path` as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    }
    QTextStream out(&f);
    out << content;
    // The file ends with exactly the line end it needs: "a" and "a\n" are both saved as "a\n",
    // while empty content stays an empty file.
    if (!content.isEmpty() && !content.endsWith(u'\n')) {
        out << '\n';
    }
    // The stream holds text in its own buffer, so it has to be flushed before commit(); otherwise
    // the tail could be missing from the finished file. commit() also fails when an earlier write
    // failed, which is why the writes above go unchecked.
    out.flush();
    if (!f.commit()) {
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    }
}

} // namespace

// Fills the XML tab, its context menu and three entries of the Project1 menu, then connects them.
// CreateCUEBIN, Project1 and Exit1 must exist before this runs, because the function connects to
// the first and inserts before the last.
void TForm1::buildImageBuildControls() {
    // XML tab.
    auto* lay = new QVBoxLayout(TabSheet12);
    XMLLabel = new QLabel(
        QStringLiteral("You can change the Code, but then you have to save the XML and execute it "
                       "manual at the Tools-Tab."),
        TabSheet12);
    XMLLabel->setObjectName(QStringLiteral("XMLLabel"));
    XMLLabel->setWordWrap(true);
    FixXML = new QCheckBox(QStringLiteral("Fix XML"), TabSheet12);
    FixXML->setObjectName(QStringLiteral("FixXML"));
    XMLCode = new QPlainTextEdit(TabSheet12);
    XMLCode->setObjectName(QStringLiteral("XMLCode"));
    XMLCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With this policy the editor emits customContextMenuRequested instead of opening its standard
    // edit menu; the connection below answers with the popup.
    XMLCode->setContextMenuPolicy(Qt::CustomContextMenu);
    SaveXML = new QPushButton(QStringLiteral("Save XML"), TabSheet12);
    SaveXML->setObjectName(QStringLiteral("SaveXML"));
    lay->addWidget(XMLLabel);
    lay->addWidget(FixXML);
    lay->addWidget(XMLCode, 1);
    lay->addWidget(SaveXML, 0, Qt::AlignLeft);

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu4"));
    // Makes one named action. With a null `menu` it goes into Project1 directly before Exit1, so
    // entries added by successive calls stand in the order of the calls.
    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (menu) {
            menu->addAction(a);
        } else {
            Project1->insertAction(Exit1, a);
        }
        return a;
    };
    SaveXMLas2 = item(popup, "SaveXMLas2", QStringLiteral("Save XML as..."));
    FixXML1 = item(popup, "FixXML1", QStringLiteral("Fix XML"));
    FixXML1->setCheckable(true);
    PrintXML1 = item(popup, "PrintXML1", QStringLiteral("Print XML"));
    connect(XMLCode, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(XMLCode->mapToGlobal(at)); });

    Createcuevin1 = item(nullptr, "Createcuevin1", QStringLiteral("Create cue/bin"));
    CreatecuevinandburnCD1 =
        item(nullptr, "CreatecuevinandburnCD1", QStringLiteral("Create cue/bin and burn CD"));
    SaveXMLas1 = item(nullptr, "SaveXMLas1", QStringLiteral("Save XML as ..."));

    onTriggered(SaveXMLas2, &TForm1::SaveXMLas2Click);
    onTriggered(FixXML1, &TForm1::FixXML1Click);
    onTriggered(PrintXML1, &TForm1::PrintXML1Click);
    onTriggered(Createcuevin1, &TForm1::Createcuevin1Click);
    onTriggered(CreatecuevinandburnCD1, &TForm1::CreatecuevinandburnCD1Click);
    onTriggered(SaveXMLas1, &TForm1::SaveXMLas1Click);
    // Only the direction from box to menu item is connected here; FixXML1Click carries the other
    // one. setChecked emits nothing when the state is unchanged, so the two cannot chase each
    // other.
    connect(FixXML, &QCheckBox::toggled, FixXML1, &QAction::setChecked);
    // The handlers throw EInOutError on file errors, and Qt does not support exceptions leaving a
    // slot, hence the wrapping in Guarded.
    connect(SaveXML, &QPushButton::clicked, this, [this] { Guarded([&] { SaveXMLClick(); }); });
    connect(CreateCUEBIN, &QPushButton::clicked, this,
            [this] { Guarded([&] { CreateCUIBINClick(CreateCUEBIN); }); });
}

DiscDescriptionSettings TForm1::ReadDiscDescriptionSettings() const {
    DiscDescriptionSettings s;
    // The buttons are tested in this order, and SVCD is the fallback: it is also the result when
    // neither VCD button is checked.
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
    s.VcdImagerVersion = panelText(4);
    s.PelmVersion = PelmVersion->text();
    s.AppDir = App.AppDir;
    s.CdiFiles = CdiFilesPresent(App.AppDir);
    s.inSequenceFolder = SettingsPage->inSequenceFolder->isChecked();
    // Read once, so that the four intro and extro values below belong to the same reading of the
    // controls.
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

// Serves both the XML tab and the build: a sender named "PageControl1" stops after the description
// is written, any other sender, or none, goes on to run vcdxbuild. The steps are refusal checks,
// description, check of the written file, tool run, verdict, and hand-over to the burner. File
// errors leave as EInOutError, so a caller's following steps are skipped.
void TForm1::CreateCUIBINClick(QObject* Sender) {
    // The description must not change under a running tool.
    if (ToolRunBusy()) {
        MessageBox(ToolBusyMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Refused before anything is written or run: vcdxbuild would fail on it.
    // The XML tab still shows the description.
    const bool viewOnly = Sender && Sender->objectName() == QLatin1String("PageControl1");
    if (SettingsPage->VCD1->isChecked() && !viewOnly) {
        const QString obstacles = Vcd11Obstacles(App.Project);
        if (!obstacles.isEmpty()) {
            MessageBox(obstacles, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
            return;
        }
    }
    // A frozen description is not generated from the project, so the project's zoom movies are
    // checked only when the file is about to be written afresh.
    if (!viewOnly && !FixXML->isChecked()) {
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
    // Covers the early returns and the throws below. RunToolFrame ends the blinking as well, so
    // EndBlinking has to bear being called twice for one build.
    const auto stopBlinking = qScopeGuard([this] { EndBlinking(); });
    // Cleared first because a frozen description brings no count: with "Fix XML" ticked it stays 0
    // instead of keeping the number from an earlier build.
    Production.ScanItemCount = 0;
    ALProgressBar2->show();
    ALProgressBar3->hide();
    ALProgressBar4->hide();
    // Lets the changed bars appear before the description is written on this same thread.
    QCoreApplication::processEvents();

    const QString path = DiscDescriptionPath(App.AppDir);
    if (!FixXML->isChecked()) {
        QString error;
        DiscDescription written;
        if (!WriteDiscDescription(App.Project, ReadDiscDescriptionSettings(), path, &error,
                                  &written)) {
            // A build of the old file would not be what the user composed.
            throw EInOutError(error);
        }
        // This count becomes the maximum of the item bar when the TBuildDisplay is made below.
        Production.ScanItemCount = written.ScanItemCount;
    } else if (!QFile::exists(path)) {
        throw EInOutError(QStringLiteral("%1 does not exist. Uncheck \"Fix XML\" or save the XML "
                                         "there first.")
                              .arg(path));
    }
    // The description is on disk now, which is all the XML tab needs; its callers load the file
    // into the viewer themselves.
    if (viewOnly) {
        return;
    }
    // The check reads the file back instead of asking the project, so a description edited by hand
    // and kept by "Fix XML" goes through it too.
    if (!CheckedBeforeBuild(path)) {
        return;
    }

    const QString binFile = SettingsPage->binfile->text();
    TBuildDisplay display(Production.ScanItemCount);
    PageControl1->setCurrentWidget(TabSheet11);
    ALProgressBar2->SetPosition(0);
    ALProgressBar5->SetPosition(0);
    ALProgressBar5->show();
    ALProgressBar3->show();
    ALProgressBar4->hide();
    ALProgressBar2->hide();
    ShowBar(ALProgressBar5, display.ALProgressBar5);

    // `display` is a local of this function, and RunningUpdate reaches it only through this
    // pointer. The guard is declared after `display` and therefore destroyed before it, so the
    // pointer never outlives the object, even when the run throws.
    RunningDisplay = &display;
    const auto detach = qScopeGuard([this] { RunningDisplay = nullptr; });
    Production.BuildParseFailed = false;
    // Returns only when the tool has ended. Until then each output line comes back through the
    // lambda, which passes it to RunningUpdate.
    const ToolRunResult run = RunToolFrame(FramedRun(
        {toolsFolder() + QStringLiteral("vcdxbuild.exe"),
         VcdxbuildParams(binFile, App.AppDir, OptionsPage->ByteSectors2336->isChecked()),
         App.AppDir},
        QStringLiteral("Starting VCDxBuild process..."), QStringLiteral("VCDxBuild finished"),
        [this](qint64 handle, const QString& line, bool& abort) {
            RunningUpdate(handle, line, abort);
        }));
    // RunToolFrame has already told the user. Nothing was run, so this must leave before the
    // clean-up below, which would otherwise delete the image of an earlier build.
    if (run.refused) {
        return;
    }

    const BuildVerdict verdict = JudgeBuild(display.BuildParseFailed, run);
    // Wider than its name: it is set for every Failed verdict, whereas the field of the same name
    // in `display` records only that a parse failure was reported in the output.
    Production.BuildParseFailed = verdict == BuildVerdict::Failed;
    if (verdict != BuildVerdict::Built)
        display.Fail(verdict == BuildVerdict::Stopped);
    else
        display.Finish();
    ShowBar(ALProgressBar2, display.ALProgressBar2);
    ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    ALProgressBar4->hide();
    ALProgressBar3->hide();
    ALProgressBar2->show();
    if (verdict != BuildVerdict::Built) {
        // Neither the partial image nor an older one of that name may be
        // taken for the new one and burnt.
        const QStringList kept = RemoveImageFiles(binFile, App.AppDir);
        // `kept` names the files that could not be removed; they are still on disk, so the log
        // warns about each one.
        for (const QString& file : kept)
            AddLogLine(QStringLiteral("Could not remove %1: it is NOT the new image.").arg(file));
    }
    if (Production.BuildParseFailed) {
        AddLogLine(QString());
        AddLogLine(QString());
        AddLogLine(BuildFailedMessage());
        // A tool that could not start has said so already.
        if (run.started) {
            MessageBox(ImageNotMadeMessage(display.FirstError, run.exitCode, run.error),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        }
        return;
    }
    if (verdict == BuildVerdict::Stopped) {
        // A stopped build leaves an incomplete image: never burn it.
        AddLogLine(QString());
        AddLogLine(QStringLiteral("VCDxBuild was stopped: the cue/bin is incomplete."));
        return;
    }
    for (const QString& line : BuiltImageLines(binFile, App.AppDir))
        AddLogLine(line);
    // The box is read after the run, not before it, so unticking it while the tool works still
    // counts; Button14Click relies on this. Failed and stopped builds have returned above, so only
    // a finished image gets here.
    if (plusBurn->isChecked()) {
        HandOverToBurn(Sender);
    }
}

// Returns true when the build may go on. A Stop message ends it without a choice, a Warning goes
// on only if the user answers Yes, and with neither there is no question. Throws when the file
// cannot be read.
bool TForm1::CheckedBeforeBuild(const QString& descriptionPath) {
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot read %1: %2").arg(descriptionPath, file.errorString()));
    }
    const BuildCheckMessages check =
        CheckBeforeBuild(QString::fromUtf8(file.readAll()), App.AppDir);
    if (!check.Stop.isEmpty()) {
        MessageBox(check.Stop, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return false;
    }
    return check.Warning.isEmpty() ||
           MessageBox(check.Warning, QStringLiteral("PELM"), pbYesNo, PromptIcon::Warning) == pbYes;
}

// Takes one output line of the running build: the display object interprets it, and this method
// copies the outcome to the log and the bars. `Abort` is the answer to the tool runner and stays
// false unless the line asks for a pump.
void TForm1::RunningUpdate(qint64, const QString& Line, bool& Abort) {
    Abort = false;
    // The pointer is set only while CreateCUIBINClick runs the tool; a line arriving at any other
    // time is ignored.
    if (!RunningDisplay) {
        return;
    }
    TBuildDisplay& display = *RunningDisplay;
    const BuildLineResult r = display.RunningUpdate(Line);
    if (r.log) {
        AddLogLine(*r.log);
    }
    ShowBar(ALProgressBar2, display.ALProgressBar2);
    ShowBar(ALProgressBar5, display.ALProgressBar5);
    ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    if (r.pump) {
        // Events come first so that a click on Break still waiting in the queue has run its
        // handler before the abort step reads the request.
        QCoreApplication::processEvents();
        Abort = BuildAbortStep(EscapeKeyDown(), Production.ToolAbortRequested);
    }
}

// The choice travels through the plusBurn box, which CreateCUIBINClick reads after the build. The
// box keeps the new state afterwards.
void TForm1::Createcuevin1Click() {
    plusBurn->setChecked(false);
    CreateCUIBINClick(Createcuevin1);
}

void TForm1::CreatecuevinandburnCD1Click() {
    plusBurn->setChecked(true);
    CreateCUIBINClick(CreatecuevinandburnCD1);
}

// Shows the description as it stands: written afresh unless it is frozen.
void TForm1::LoadXMLView() {
    if (FixXML->isChecked()) {
        return;
    }
    // Emptied before the refresh, so that a refresh that throws leaves a blank editor and not an
    // outdated description.
    XMLCode->clear();
    // PageControl1 as the sender selects the mode that stops once the description is written.
    CreateCUIBINClick(PageControl1);
    loadDescriptionIntoViewer();
    XMLCode->moveCursor(QTextCursor::Start);
    QCoreApplication::processEvents();
    XMLCode->setFocus();
}

void TForm1::loadDescriptionIntoViewer() {
    XMLCode->clear();
    QFile f(DiscDescriptionPath(App.AppDir));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw EInOutError(QStringLiteral("Cannot read %1: %2").arg(f.fileName(), f.errorString()));
    }
    XMLCode->setUpdatesEnabled(false);
    // Repainting is switched on again however the function ends; without that the editor would
    // stay frozen on screen.
    const auto resume = qScopeGuard([this] { XMLCode->setUpdatesEnabled(true); });
    QTextStream in(&f);
    QStringList lines;
    while (!in.atEnd()) {
        lines << in.readLine();
    }
    // Joining drops the final line end: a file "a\nb\n" is shown as the two lines "a" and "b".
    // saveLines adds it again on saving.
    XMLCode->setPlainText(lines.join(u'\n'));
}

// Saves the description from disk, not the text being edited: the file is refreshed unless frozen,
// then loaded over the editor's content. The name is asked for first, so cancelling changes
// neither.
void TForm1::SaveXMLas1Click() {
    const QString name = PromptSaveFile(QString(), QStringLiteral("XML (*.xml)|*.xml"), QString(),
                                        QStringLiteral(".xml"), App.AppDir);
    if (name.isEmpty()) {
        return;
    }
    CreateCUIBINClick(PageControl1);
    loadDescriptionIntoViewer();
    saveLines(name, XMLCode->toPlainText());
}

void TForm1::SaveXMLas2Click() {
    SaveXMLas1Click();
}

// Saves the editor's text as it stands, hand edits included. A build with "Fix XML" ticked reads
// the file at DiscDescriptionPath, so edits affect it only when saved over that one.
void TForm1::SaveXMLClick() {
    const QString name =
        PromptSaveFile(QString(), QStringLiteral("XML File|*.xml|VCDComposer File|*.vcm"),
                       QStringLiteral("PELM.xml"), QStringLiteral(".xml"));
    if (name.isEmpty()) {
        return;
    }
    saveLines(name, XMLCode->toPlainText());
}

void TForm1::FixXML1Click() {
    // The item toggles its own mark when the user picks it; both ways of
    // calling end with the mark and the box flipped once.
    FixXML1->setChecked(!FixXML->isChecked());
    // Starting with both off, a pick has already turned the mark on; the line above sets it to the
    // opposite of the box, which is on again, and the box follows. On a direct call the mark
    // starts off and the same two lines turn both on.
    FixXML->setChecked(FixXML1->isChecked());
}

void TForm1::PrintXML1Click() {
    Button13Click();
}

// Printing the description has no action.
void TForm1::Button13Click() {}

} // namespace pelm
