/*
 * Builds the disc tool boxes and carries out their four runs: ripping an image, building one from
 * a chosen XML file, showing a stream's description as a tree, and converting a CD-XA file. The
 * handlers read the controls, get parameters and judgements from the DiscTools functions, and
 * reach the log, the bars and the tool runner through `host`. The rip, the build and the
 * conversion write under work names and commit only after the result is judged good, so a failed
 * or stopped run leaves earlier files alone. The stream run instead fills XMLTree and
 * XMLTreeMessages line by line while the tool works.
 */
#include "production/DiscToolsPage.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/MMForm.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StagedOutput.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/BarDisplay.h"
#include "production/BuildChecks.h"
#include "production/ChangeMenu.h"
#include "production/DiscTools.h"
#include "production/ImageBuild.h"
#include "production/Multiplex.h"
#include "production/StagedImage.h"
#include "production/StreamInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

QLineEdit* edit(const char* name) {
    return named(new QLineEdit, name);
}

// An edit with its chooser button on one row.
QHBoxLayout* chooserRow(QLineEdit* e, QPushButton* b) {
    // The row has no parent yet; the edit and the button become children of the box when the row
    // is added to the box's layout.
    auto* row = new QHBoxLayout;
    row->addWidget(e, 1);
    row->addWidget(b);
    return row;
}

// `name` with `ext` appended when its file name has no extension.
QString withDefaultExt(const QString& name, const QString& ext) {
    // "disc" becomes "disc.bin" with ".bin", while "disc.nrg" stays as it is.
    return FileNameExt(name).isEmpty() ? name + ext : name;
}

// Draws `node` and its children depth first. `found` is shared by the whole recursion and receives
// the item drawn for `wanted`.
void addStreamNodes(QTreeWidgetItem* parent, QTreeWidget* view, const StreamNode& node,
                    const StreamNode* wanted, QTreeWidgetItem*& found) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
    item->setText(0, node.text);
    // Compared by address, since several nodes may carry the same text. A null `wanted` matches
    // nothing and leaves `found` as it was.
    if (&node == wanted) {
        found = item;
    }
    for (const auto& child : node.children) {
        addStreamNodes(item, view, *child, wanted, found);
    }
}

} // namespace

TDiscToolsPage::TDiscToolsPage(QGridLayout* tools, const DiscToolsPageBoxes& boxes,
                               QWidget* viewTab, QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("DiscToolsPage"));
    build(tools, boxes, viewTab);
}

// Creates the controls, places the four boxes in column 1 of the grid, rows 0 to 3, and connects
// the buttons. The rip and CD-XA boxes come from the caller and only get a title and content here;
// the other two are made here.
void TDiscToolsPage::build(QGridLayout* tools, const DiscToolsPageBoxes& boxes, QWidget* viewTab) {

    boxes.rip->setTitle(QStringLiteral("VCDxRip"));
    RipImageFile = edit("RipImageFile");
    RipXMLFile = edit("RipXMLFile");
    Button10 = button("Button10", QStringLiteral("binfile/nrg"));
    Button17 = button("Button17", QStringLiteral("xmlfile"));
    RipMPEGs = check("RipMPEGs", QStringLiteral("Rip MPEGs"), true);
    RipStills = check("RipStills", QStringLiteral("Rip Stills"), true);
    RipFiles = check("RipFiles", QStringLiteral("Rip Files"));
    DoxRip = button("DoxRip", QStringLiteral("Start"));
    auto* rip = new QVBoxLayout(boxes.rip);
    rip->addWidget(named(new QLabel(QStringLiteral("Takes the MPEGs, stills and files out of a "
                                                   "cue/bin or Nero image and writes its XML")),
                         "Label20"));
    rip->addLayout(chooserRow(RipImageFile, Button10));
    rip->addLayout(chooserRow(RipXMLFile, Button17));
    auto* ripRow = new QHBoxLayout;
    for (auto* c : {RipMPEGs, RipStills, RipFiles}) {
        ripRow->addWidget(c);
    }
    ripRow->addStretch();
    ripRow->addWidget(DoxRip);
    rip->addLayout(ripRow);
    tools->addWidget(boxes.rip, 0, 1);

    // Boxes of this tab outside the numbered ones: language files give
    // GroupBox13 and GroupBox14 to the MPlex tab.
    auto* buildBox = named(new TGroupBox(QStringLiteral("VCDxBuild")), "VCDxBuildBox");
    EXMLFile = edit("EXMLFile");
    ExecuteXML = button("ExecuteXML", QStringLiteral("XML-File"));
    directBurn1 = check("directBurn1", QStringLiteral("and direct-burn the cue/bin"));
    NeroFormat = check("NeroFormat", QStringLiteral("Nero Format"));
    Button9 = button("Button9", QStringLiteral("Start"));
    auto* build = new QVBoxLayout(buildBox);
    build->addWidget(
        named(new QLabel(QStringLiteral("Builds the cue/bin image of an XML disc description")),
              "Label33"));
    build->addLayout(chooserRow(EXMLFile, ExecuteXML));
    auto* buildRow = new QHBoxLayout;
    buildRow->addWidget(directBurn1);
    buildRow->addWidget(NeroFormat);
    buildRow->addStretch();
    buildRow->addWidget(Button9);
    build->addLayout(buildRow);
    tools->addWidget(buildBox, 1, 1);

    auto* infoBox = named(new TGroupBox(QStringLiteral("VCDxmInfo")), "VCDxmInfoBox");
    InfoMPEG = edit("InfoMPEG");
    Button19 = button("Button19", QStringLiteral("MPEG-File"));
    Button20 = button("Button20", QStringLiteral("Start"));
    auto* info = new QHBoxLayout(infoBox);
    info->addWidget(InfoMPEG, 1);
    info->addWidget(Button19);
    info->addWidget(Button20);
    tools->addWidget(infoBox, 2, 1);

    boxes.cdxa->setTitle(QStringLiteral("CDXA2MPEG"));
    CDXAMPEG = edit("CDXAMPEG");
    Button41 = button("Button41", QStringLiteral("CDXA2MPEG"));
    auto* cdxa = new QHBoxLayout(boxes.cdxa);
    cdxa->addWidget(CDXAMPEG, 1);
    cdxa->addWidget(Button41);
    tools->addWidget(boxes.cdxa, 3, 1);

    // The "View" tab's stream tree; the tab's layout places it under the
    // summary tree, whose place it takes while it is shown.
    TreeView3 = named(new QTreeWidget(viewTab), "TreeView3");
    TreeView3->setHeaderHidden(true);
    TreeView3->hide();
    // Must exist before the first click: Button20Click and XMLToTree use it without a test.
    XMLTree = std::make_shared<StreamTree>();

    // Connected last, when every control the handlers read has been created.
    onClick(Button10, this, &TDiscToolsPage::Button10Click);
    onClick(Button17, this, &TDiscToolsPage::Button17Click);
    onClick(DoxRip, this, &TDiscToolsPage::DoxRipClick);
    onClick(ExecuteXML, this, &TDiscToolsPage::ExecuteXMLClick);
    onClick(Button19, this, &TDiscToolsPage::Button19Click);
    onClick(Button20, this, &TDiscToolsPage::Button20Click);
    onClick(Button41, this, &TDiscToolsPage::Button41Click);
    onClick(Button9, this, &TDiscToolsPage::Button9Click);
}

void TDiscToolsPage::Button10Click() {
    const QString name = PromptOpenFile(
        FileKind::Images, QString(),
        QStringLiteral("Disc images|*.bin;*.nrg|cue/bin-File|*.bin|Nero File|*.nrg"));
    // An empty name means the choice was cancelled, and the edit keeps its text.
    if (!name.isEmpty()) {
        RipImageFile->setText(withDefaultExt(name, QStringLiteral(".bin")));
    }
}

// The rip writes this file: it is chosen like a file to save.
void TDiscToolsPage::Button17Click() {
    const QString name = PromptSaveFile(QString(), QStringLiteral("XMLFile|*.xml"),
                                        QStringLiteral("*.xml"), QStringLiteral(".xml"));
    if (!name.isEmpty()) {
        RipXMLFile->setText(withDefaultExt(name, QStringLiteral(".xml")));
    }
}

// Rips into a work folder, then takes the files over in three steps: TakeRipFiles registers them,
// the user agrees to replacements, and commit puts them in place. Each early return before the
// commit leaves the target folder's files unchanged.
void TDiscToolsPage::DoxRipClick() {
    // The controls are read once, so that the parameters, the target names and the closing log
    // lines all describe the same rip.
    RipSettings s;
    s.image = RipImageFile->text();
    s.xml = RipXMLFile->text();
    s.mpegs = RipMPEGs->isChecked();
    s.stills = RipStills->isChecked();
    s.files = RipFiles->isChecked();
    if (const QString refusal = RipRefusal(s); !refusal.isEmpty()) {
        MessageBox(refusal, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // vcdxrip writes its tracks into its current folder, over whatever is
    // there: it rips into a work folder of its own, and the files are put in
    // place once the rip is whole.
    const QString folder = RipFolder(s);
    StagedOutputs staged(QStringLiteral(".pelm-rip-"));
    const QString work = staged.workFolder(folder);
    if (work.isEmpty()) {
        MessageBox(staged.error(), QStringLiteral("VCDxRip"), pbOk, PromptIcon::Error);
        return;
    }
    TBuildDisplay display;
    // The work folder is passed twice: in the settings, so that the description is written there,
    // and as the folder the tool runs in, so that the tracks land beside it.
    const ToolRunResult run = host.runBuildTool(
        {toolsFolder() + QStringLiteral("vcdxrip"), VcdxripParams(RipInWorkFolder(s, work)), work},
        QStringLiteral("Starting VCDxRip process..."), QStringLiteral("VCDxRip finished"), display);
    // A tool that could not start has been reported by then, so neither a message nor a log line
    // is added.
    if (!run.started) {
        return;
    }
    if (const QString failure = RipFailure(run); !failure.isEmpty()) {
        host.addLogLine(RipNotPlacedLine(folder));
        host.reportToolFailure(failure, QStringLiteral("VCDxRip"));
        return;
    }
    // Takes the user's settings and not the work folder copy, because the targets are worked out
    // from RipFolder(s).
    QString why = TakeRipFiles(s, work, staged);
    if (why.isEmpty()) {
        // Asked once for the whole set and only when a target exists already: if the rip made
        // a.xml and a track and only a.xml is there, the question lists a.xml alone. With no
        // existing file the message box is skipped and the commit follows directly.
        if (const QStringList existing = staged.existingTargets();
            !existing.isEmpty() &&
            MessageBox(ReplaceFilesQuestion(QStringLiteral("The rip"), existing),
                       QStringLiteral("VCDxRip"), pbYesNo, PromptIcon::Question) != pbYes) {
            host.addLogLine(RipNotPlacedLine(folder));
            return;
        }
        // `why` is still empty here, so a failed commit is reported by the same lines as files
        // that could not be taken.
        why = staged.commit();
    }
    if (!why.isEmpty()) {
        host.addLogLine(RipNotPlacedLine(folder));
        host.reportToolFailure(why, QStringLiteral("VCDxRip"));
        return;
    }
    for (const QString& line : RipWrittenLines(s)) {
        host.addLogLine(line);
    }
}

void TDiscToolsPage::ExecuteXMLClick() {
    const QString name = PromptOpenFile(QString(), QStringLiteral("XMLFile|*.xml"), QString(),
                                        QStringLiteral("*.xml"));
    if (!name.isEmpty()) {
        EXMLFile->setText(name);
    }
}

// Builds the chosen description in a fixed order: refusals and checks first, then staging, the
// run, judging and placing, and last the hand-over to burning. Before the run starts, every return
// leaves the previous image and the progress display untouched.
void TDiscToolsPage::Button9Click() {
    if (EXMLFile->text().trimmed().isEmpty()) {
        MessageBox(QStringLiteral("Please choose the XML file to build first."),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // Made absolute first, so that the folder, the checks and the parameters all start from the
    // same file.
    const QString xml = ToolFileOperand(EXMLFile->text());
    // `b` describes the final image. Its target is what gets staged and reported, while its
    // parameters are not run, as they would write straight over the previous image.
    const ChosenBuild b = ChosenBuildRun(host.binFile(), xml, NeroFormat->isChecked());
    if (const QString refusal = ImageTargetRefusal(b.target, xml, b.folder); !refusal.isEmpty()) {
        MessageBox(refusal, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // What vcdxbuild would stop on is said first, as "Create cue/bin" does.
    if (!ConfirmBuildChecks(xml, b.folder)) {
        return;
    }
    // vcdxbuild writes under work names; the previous image stays until the
    // new one is whole.
    StagedImage staged(b.target);
    if (!staged.error().isEmpty()) {
        MessageBox(ImageNotMadeMessage(staged.error(), 0, QString()), QStringLiteral("PELM"), pbOk,
                   PromptIcon::Error);
        return;
    }
    TBuildDisplay display;
    // Reset so that a failure of an earlier build does not show through when this run is refused.
    App.Production.BuildParseFailed = false;
    // The second ChosenBuildRun supplies only the parameters, now with the work name as the bin
    // file. The run folder stays the description's, from which relative names in it are resolved.
    const ToolRunResult run =
        host.runBuildTool({toolsFolder() + QStringLiteral("vcdxbuild"),
                           ChosenBuildRun(staged.image(), xml, b.nero).params, b.folder},
                          QStringLiteral("Starting VCDxBuild process..."),
                          QStringLiteral("VCDxBuild finished"), display);
    // A refused run has no result to judge, so it returns before the bar and the verdict are
    // touched.
    if (run.refused) {
        return;
    }
    QString placeError;
    // This also commits: Built means that the new image already stands under its final name, not
    // merely that the tool ended well.
    const BuildVerdict verdict = PlaceBuild(display.BuildParseFailed, run, staged, &placeError);
    if (verdict == BuildVerdict::Built) {
        display.Finish();
    } else {
        display.Fail(verdict == BuildVerdict::Stopped);
    }
    ShowBar(host.buildBar, display.ALProgressBar2);
    // From here on the flag stands for the whole build. It is also set when the tool could not
    // start or when the finished image could not be put in place.
    App.Production.BuildParseFailed = verdict == BuildVerdict::Failed;
    switch (verdict) {
    case BuildVerdict::Failed:
        // A tool that could not start has said so already.
        if (run.started) {
            host.addLogLine(QString());
            host.addLogLine(QString());
            host.addLogLine(BuildFailedMessage());
            // `placeError` is filled only after the tool itself succeeded, so when present it is
            // the real reason; otherwise the first error the display caught is told.
            MessageBox(ImageNotMadeMessage(placeError.isEmpty() ? display.FirstError : placeError,
                                           run.exitCode, run.error),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        }
        return;
    // The user asked for the stop, so it gets log lines and no message box.
    case BuildVerdict::Stopped:
        host.addLogLine(QString());
        host.addLogLine(QStringLiteral("VCDxBuild was stopped. ") + PreviousImageUnchanged());
        return;
    case BuildVerdict::Built:
        break;
    }
    // Names the final files from `b.target`; the work names would mean nothing to the user.
    for (const QString& line : ImageWrittenLines(b.target)) {
        host.addLogLine(line);
    }
    if (!directBurn1->isChecked()) {
        return;
    }
    // The image is complete at this point; only the burning is left out, and the log says why.
    if (b.nero) {
        host.addLogLine(QString());
        host.addLogLine(
            QStringLiteral("%1 is not burnt: cdrdao burns cue/bin images, not Nero images.")
                .arg(b.target.image));
        return;
    }
    host.handOverToBurn(b.target.cueFile);
}

void TDiscToolsPage::Button19Click() {
    const QString name =
        PromptOpenFile(FileKind::Movies, QString(), QStringLiteral("MPEG Files|*.mpg;*.mpv;*.mpa"));
    if (!name.isEmpty()) {
        InfoMPEG->setText(name);
    }
}

// Runs the stream tool and shows its output as a tree that grows during the run. Whether the run
// was good is decided afterwards from the exit code, the tree and the collected messages together.
void TDiscToolsPage::Button20Click() {
    // Tree data, messages and view are emptied together: XMLToTree only adds to the first two, so
    // leftovers of an earlier file would mix with the new one and count in its judgement.
    XMLTree->clear();
    XMLTreeMessages.clear();
    TreeView3->clear();
    host.setSummaryVisible(false);
    TreeView3->show();
    host.clearLog();
    const QString program = ToolFile(QStringLiteral("vcdxminfo.exe"));
    host.showViewTab();
    // Shown after the switch: the tab's own refresh shows its summary tree.
    host.setSummaryVisible(false);
    TreeView3->show();
    host.showStreamBar();
    // Without the program the handler ends with the emptied tree on show.
    if (program.isEmpty()) {
        return;
    }
    const QString file = InfoMPEG->text();
    // XMLToTree is called for each line while the tool runs. By the time the result is back,
    // XMLTree and XMLTreeMessages hold everything StreamInfoFailure needs.
    const ToolRunResult run = host.runTool(UnloggedRun(
        StreamInfoRun(program, file), [this](qint64 handle, const QString& line, bool& abort) {
            XMLToTree(handle, line, abort);
        }));
    if (!run.started) {
        return;
    }
    const QString failure = StreamInfoFailure(file, run.exitCode, *XMLTree, XMLTreeMessages);
    if (!failure.isEmpty()) {
        // The log takes one line per call, whereas the message box below shows the text whole.
        for (const QString& line : failure.split(u'\n')) {
            host.addLogLine(line);
        }
        MessageBox(failure, QStringLiteral("VCDxmInfo"), pbOk, PromptIcon::Error);
    }
}

// Sorts one output line into progress, message or description, in that order; only what is left
// over reaches the parser. `Abort` is set to false on each call, so this handler does not end the
// run itself.
void TDiscToolsPage::XMLToTree(qint64, const QString& Line, bool& Abort) {
    Abort = false;
    if (IsProgressLine(Line)) {
        qint64 position = 0;
        qint64 size = 0;
        // A progress line that cannot be read is dropped, since the return below keeps it away
        // from the parser.
        if (ReadProgressLine(Line, position, size)) {
            // Position and size are 64-bit while a QProgressBar counts in int: a size of
            // 3,000,000,000 is above its limit of 2,147,483,647, so both are scaled first.
            const BarProgress p = ScaledProgress(position, size);
            host.showStreamProgress(p.maximum, p.position);
        }
        return;
    }
    if (const QString message = StreamInfoMessage(Line); !message.isEmpty()) {
        XMLTreeMessages << message;
        return;
    }
    // The returned node is used only to find its item in the redraw below. When it is null nothing
    // is found and the view does not scroll.
    const StreamNode* added = XMLTree->ParseXML(Line);
    // The description is small: the view is drawn afresh from it.
    TreeView3->clear();
    QTreeWidgetItem* found = nullptr;
    for (const auto& root : XMLTree->roots()) {
        addStreamNodes(nullptr, TreeView3, *root, added, found);
    }
    // New items start collapsed, so the tree is expanded before scrolling to the one just added.
    TreeView3->expandAll();
    if (found) {
        TreeView3->scrollToItem(found);
    }
}

// The button has no separate start: once both files are chosen the conversion runs. It works from
// the chosen name `in`, and the edit merely shows it, even when the output choice is then
// cancelled.
void TDiscToolsPage::Button41Click() {
    // A track copied off a disc without raw access is a CD-XA file named *.dat.
    const QString in = PromptOpenFile(
        FileKind::Movies, QString(),
        QStringLiteral("CD-XA Files (*.dat;*.mpg)|*.dat;*.mpg|MPEG Files (*.mpg)|*.mpg"));
    if (in.isEmpty()) {
        return;
    }
    CDXAMPEG->setText(in);
    const QString out = PromptSaveFile(QString(), QStringLiteral("MPEG File (*.mpg)|*.mpg"),
                                       QStringLiteral("*.mpg"), QStringLiteral(".mpg"));
    if (out.isEmpty()) {
        return;
    }
    // Checked before anything is staged: replacing the input with the result would destroy the
    // source.
    if (const QString refusal = OutputNamesInput(out, {in}); !refusal.isEmpty()) {
        MessageBox(refusal, QStringLiteral("CDXA2MPEG"), pbOk, PromptIcon::Warning);
        return;
    }
    // cdxa2mpeg empties its output before it knows whether it can convert: it
    // writes under a work name, and the file named stays until a whole new
    // one replaces it.
    StagedOutputs staged;
    // `work` is the name the tool writes to; `out` is not touched until the commit.
    const QString work = staged.add(out);
    if (work.isEmpty()) {
        MessageBox(staged.error(), QStringLiteral("CDXA2MPEG"), pbOk, PromptIcon::Error);
        return;
    }
    QStringList lines;
    // Output lines are kept rather than logged, because they are wanted only as part of a failure
    // message.
    const ToolRunResult run = host.runTool(
        UnloggedRun({toolsFolder() + QStringLiteral("cdxa2mpeg"), Cdxa2mpegParams(in, work)},
                    [&lines](qint64, const QString& line, bool&) { lines << line; }));
    if (!run.started) {
        return;
    }
    // The size is taken from `work`, not `out`: an older file under `out` could be non-empty and
    // make a failed conversion pass as good.
    QString failure = Cdxa2mpegFailure(run, FileSize64(work), lines);
    // Committed only when the conversion was good; a failed commit then shares the message box
    // below.
    if (failure.isEmpty()) {
        failure = staged.commit();
    }
    if (!failure.isEmpty()) {
        MessageBox(failure, QStringLiteral("CDXA2MPEG"), pbOk, PromptIcon::Error);
    }
}

} // namespace pelm
