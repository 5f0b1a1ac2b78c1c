/*
 * Builds the cdrdao controls into one box and a burn display into the log tab, and turns the
 * operation buttons into cdrdao runs. Such a handler first makes sure that no other tool is
 * running, then prepares the displays, reads the controls into a settings record and hands the
 * parameter text to runCdrdao. During the run each output line reaches RunningBurnUpdate, which
 * loads what the controls show into BurnDisplay, lets it work on the line and writes the result
 * back. The bars, the log and the tool runner are reached through the host, which must be filled
 * in before the first operation.
 */
#include "production/BurnPage.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "production/BarDisplay.h"
#include "production/BurnCommandLine.h"
#include "production/BurnCueSheet.h"
#include "production/CdrdaoOutput.h"
#include "production/DiscUtilities.h"
#include "production/DriveScan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

namespace {

// Each entry ends in a letter because CdrdaoSpeed cuts off the last character: "12x" reaches
// cdrdao as "12".
const QStringList kSpeeds = {"1x", "2x", "4x", "6x", "8x", "12x", "16x", "24x", "32x"};
const QStringList kDrivers = {"cdd2600",      "generic-mmc",  "generic-mmc-raw", "plextor",
                              "plextor-scan", "ricoh-mp6200", "sony-cdu920",     "sony-cdu948",
                              "taiyo-yuden",  "teac-cdr55",   "toshiba",         "yamaha-cdr10x"};

using namespace controls;

QLabel* label(QWidget* parent, const char* name, const QString& caption = QString()) {
    return named(new QLabel(caption, parent), name);
}

// Fills an editable combo box with `items` and leaves its text as it was.
void addItemsKeepingText(QComboBox* box, const QStringList& items) {
    // QComboBox makes the first item added to an empty box the current one, which would replace
    // the text. An empty driver box would then show "cdd2600" and that driver would be forced on
    // cdrdao.
    const QString text = box->currentText();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

TBurnPage::TBurnPage(QWidget* cdrdaoBox, QWidget* logTab, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("BurnPage"));
    build(cdrdaoBox, logTab);
}

// The box must come without a layout, since it gets its own here, while the log tab should already
// have its grid, where the panel is placed at the end. The host is not used here, so it may be
// filled in later.
void TBurnPage::build(QWidget* cdrdaoBox, QWidget* logTab) {
    // The CDRDAO box on the Tools tab: the drives, cdrdao's options, the file
    // to burn, the operations and the tray.
    auto* cd = new QFormLayout(cdrdaoBox);
    CDWriter = combo("CDWriter", {}, QString());
    CDReader = combo("CDReader", {}, QString());
    BlankMode = combo("BlankMode", {QStringLiteral("full"), QStringLiteral("minimal")},
                      QStringLiteral("full"));
    Speed = combo("Speed", {}, QStringLiteral("1x"));
    CDRDAODriver = combo("CDRDAODriver", {}, QString());
    CDRDAODriver1 = combo("CDRDAODriver1", {}, QString());
    // The two driver rows share one caption.
    cd->addRow(named(new QLabel(QStringLiteral("Writer")), "lCDWriter"), CDWriter);
    cd->addRow(named(new QLabel(QStringLiteral("driver")), "Label47"), CDRDAODriver);
    cd->addRow(named(new QLabel(QStringLiteral("Reader")), "lCDReader"), CDReader);
    cd->addRow(named(new QLabel(QStringLiteral("driver")), "Label72"), CDRDAODriver1);
    cd->addRow(QStringLiteral("Speed"), Speed);
    cd->addRow(QStringLiteral("Blank mode"), BlankMode);
    CDRDAOSimulate = check("CDRDAOSimulate", QStringLiteral("Simulate"));
    CDRDAOOverburn = check("CDRDAOOverburn", QStringLiteral("Overburn"), true);
    ForceBurning = check("ForceBurning", QStringLiteral("Force burning"));
    PauseBurning = check("PauseBurning", QStringLiteral("Pause"), true);
    EjectCD = check("EjectCD", QStringLiteral("Eject after burn"));
    OnTheFly = check("OnTheFly", QStringLiteral("On the fly"));
    CDRDAOSettings = check("CDRDAOSettings", QStringLiteral("Save Settings"), true);
    cd->addRow(named(new QLabel(QStringLiteral("cdrdao options")), "CDRDAOOptions"));
    for (auto* c : {CDRDAOSimulate, CDRDAOOverburn, ForceBurning, PauseBurning, EjectCD, OnTheFly,
                    CDRDAOSettings}) {
        cd->addRow(c);
    }
    addItemsKeepingText(Speed, kSpeeds);
    addItemsKeepingText(CDRDAODriver, kDrivers);
    // The extra empty entry lets the user go back to no source driver; CdrdaoCopyParams then
    // leaves --source-driver out.
    addItemsKeepingText(CDRDAODriver1, kDrivers + QStringList{QString()});
    // HandOverToBurn finds this edit by its object name, so the name has to stay the same in both
    // places.
    burnbinfile = named(new QLineEdit, "burnbinfile");
    Button15 = button("Button15", QStringLiteral("cuefile"));
    auto* file = new QHBoxLayout;
    file->addWidget(burnbinfile, 1);
    file->addWidget(Button15);
    // Made after the other rows but inserted at row 0, so the file to burn stands above the
    // drives.
    cd->insertRow(0, file);
    CDRDAOOut = named(new QCheckBox(QStringLiteral("Pure Output (bugfix)")), "CDRDAOOut");
    cd->addRow(CDRDAOOut);
    BURNCD = button("BURNCD", QStringLiteral("BURN"));
    BlankCDRW = button("BlankCDRW", QStringLiteral("Blank CDRW"));
    CDInfo = button("CDInfo", QStringLiteral("CD Info"));
    CopyCD = button("CopyCD", QStringLiteral("Copy CD"));
    UnlockDrive = button("UnlockDrive", QStringLiteral("Unlock"));
    Button16 = button("Button16", QStringLiteral("Open CD-Rom"));
    Button18 = button("Button18", QStringLiteral("Close CD-Rom"));
    auto* ops = new QGridLayout;
    ops->addWidget(BURNCD, 0, 0);
    ops->addWidget(BlankCDRW, 0, 1);
    ops->addWidget(CDInfo, 0, 2);
    ops->addWidget(CopyCD, 1, 0);
    ops->addWidget(UnlockDrive, 1, 1);
    ops->addWidget(Button16, 2, 0);
    ops->addWidget(Button18, 2, 1);
    cd->addRow(ops);

    // The burn displays beside the log. The panel takes the room the log
    // gives up while a burn runs.
    BurnPanel = named(new QWidget(logTab), "BurnPanel");
    BurnPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* panel = new QVBoxLayout(BurnPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    Image4 = label(BurnPanel, "Image4");
    // The size is fixed because the disc is drawn to the label's width and height; otherwise the
    // picture set last could decide the size of the next one.
    Image4->setFixedSize(150, 150);
    MBCounter = label(BurnPanel, "MBCounter");
    CDRDAOSetting = label(BurnPanel, "CDRDAOSetting");
    CDRDAOSetting->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label109 = label(BurnPanel, "Label109");
    BurnProof = label(BurnPanel, "BurnProof");
    Image1 = label(BurnPanel, "Image1");
    Image1->setFixedSize(16, 16);
    Label152 = label(BurnPanel, "Label152", QStringLiteral("Power calibration"));
    Label153 = label(BurnPanel, "Label153");
    Label153->hide();
    // Hidden and in no layout: the edit only stores a text, which RunningBurnUpdate reads before
    // each output line and writes back after it.
    Edit2 = named(new QLineEdit(QStringLiteral("0"), BurnPanel), "Edit2");
    Edit2->hide();
    auto* calibration = new QHBoxLayout;
    calibration->addWidget(Image1);
    calibration->addWidget(Label152);
    calibration->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(Image4), static_cast<QWidget*>(MBCounter),
                       static_cast<QWidget*>(CDRDAOSetting), static_cast<QWidget*>(Label109),
                       static_cast<QWidget*>(BurnProof)})
        panel->addWidget(w);
    panel->addLayout(calibration);
    panel->addWidget(Label153);
    panel->addStretch();
    // Stays hidden until BURNCDClick shows it; the Restore guard there hides it again.
    BurnPanel->hide();
    // On a tab without a grid layout the panel remains a plain child that no layout places or
    // sizes.
    if (auto* log = qobject_cast<QGridLayout*>(logTab->layout())) {
        log->addWidget(BurnPanel, 0, 3);
    }

    // Connect new buttons in the same way: an exception must not escape from a slot into Qt's
    // event loop, and BURNCDClick, for one, lets the errors of CueForCdrdao through.
    ConnectGuarded(Button15, &QPushButton::clicked, this, &TBurnPage::Button15Click);
    ConnectGuarded(BURNCD, &QPushButton::clicked, this, &TBurnPage::BURNCDClick);
    ConnectGuarded(BlankCDRW, &QPushButton::clicked, this, &TBurnPage::BlankCDRWClick);
    ConnectGuarded(CDInfo, &QPushButton::clicked, this, &TBurnPage::CDInfoClick);
    ConnectGuarded(CopyCD, &QPushButton::clicked, this, &TBurnPage::CopyCDClick);
    ConnectGuarded(UnlockDrive, &QPushButton::clicked, this, &TBurnPage::UnlockDriveClick);
    ConnectGuarded(Button16, &QPushButton::clicked, this, &TBurnPage::Button16Click);
    ConnectGuarded(Button18, &QPushButton::clicked, this, &TBurnPage::Button18Click);
}

// Reads the controls at the moment of the call, so what the user changes during a run no longer
// affects that run's command. The reader and its driver are not part of it; CopyCDClick adds them.
CdrdaoSettings TBurnPage::cdrdaoSettings() const {
    CdrdaoSettings s;
    s.device = DeviceOf(CDWriter->currentText());
    s.speedText = Speed->currentText();
    s.driver = CDRDAODriver->currentText();
    s.simulate = CDRDAOSimulate->isChecked();
    s.overburn = CDRDAOOverburn->isChecked();
    s.pause = PauseBurning->isChecked();
    s.eject = EjectCD->isChecked();
    s.force = ForceBurning->isChecked();
    return s;
}

void TBurnPage::Button15Click() {
    // The dialog's old-style and short-name options have no meaning here.
    const QString name = PromptOpenFile(FileKind::Images, QString(),
                                        QStringLiteral("cue|*.cue|toc (Audio-CD)|*.toc"));
    // An empty answer keeps the file name that is already in the edit.
    if (!name.isEmpty())
        burnbinfile->setText(name);
}

// The radius goes back first because showDiscPicture draws from it; otherwise a second burn would
// open with the disc of the first.
void TBurnPage::drawBlankDisc() {
    BurnDisplay.LastDiscRadius = 0;
    showDiscPicture();
}

void TBurnPage::showDiscPicture() {
    const QPalette pal = Image4->palette();
    Image4->setPixmap(QPixmap::fromImage(DrawDiscPicture(
        Image4->width(), Image4->height(), BurnDisplay.LastDiscRadius, CDRDAOSimulate->isChecked(),
        pal.color(QPalette::Window).rgb(), pal.color(QPalette::Button).rgb())));
    // Paints at once instead of waiting for the event loop, so the picture keeps up with the
    // output.
    Image4->repaint();
}

// Handles one line of cdrdao output. The handle and the abort flag are left unnamed because no
// line ends the run from here.
void TBurnPage::RunningBurnUpdate(qint64, const QString& line, bool&) {
    TBurnDisplay& d = BurnDisplay;
    // Read again for each line, so ticking a box in the middle of a run counts from the next line
    // on.
    d.PureOutput = CDRDAOOut->isChecked();
    d.Simulate = CDRDAOSimulate->isChecked();
    d.DiscWidth = Image4->width();
    d.DiscHeight = Image4->height();
    // The state starts from what the controls show, so that a caption the
    // window cleared after an earlier run is not brought back.
    d.ALProgressBar3 = BarState(host.writtenBar);
    d.ALProgressBar4 = BarState(host.bufferBar);
    d.Edit2Text = Edit2->text();
    d.BurnProofCaption = BurnProof->text();
    d.MBCounterCaption = MBCounter->text();
    d.Label153Caption = Label153->text();
    const BurnLineResult r = d.RunningBurnUpdate(line);
    // The log text is optional: a line can move the displays without appearing in the log.
    if (r.log)
        host.addLogLine(*r.log);
    Edit2->setText(d.Edit2Text);
    BurnProof->setText(d.BurnProofCaption);
    // The two pictures are drawn again only when the result says they changed, while captions and
    // bars are set after each line. The disc comes last and uses the radius that this line has
    // just updated.
    if (r.calibrationChanged) {
        Image1->setPixmap(QPixmap::fromImage(CalibrationPicture(d.CalibrationPicture)));
        Image1->repaint();
    }
    ShowBar(host.writtenBar, d.ALProgressBar3);
    ShowBar(host.bufferBar, d.ALProgressBar4);
    MBCounter->setText(d.MBCounterCaption);
    Label153->setText(d.Label153Caption);
    if (r.discChanged)
        showDiscPicture();
}

// Swaps the build bar for the two burn bars and empties them. This has to come before runCdrdao,
// since RunningBurnUpdate starts from what the bars show and would carry an old position into the
// new run.
void TBurnPage::resetBurnBars() {
    host.writtenBar->SetMax(100);
    host.writtenBar->SetPosition(0);
    host.bufferBar->SetPosition(0);
    host.writtenBar->show();
    host.bufferBar->show();
    host.buildBar->hide();
}

// Returns when cdrdao has ended or could not be started, so callers can clear their captions right
// after it. `what` opens the failure message: "Burning" with exit code 1 gives "Burning failed:
// cdrdao ended with exit code 1."
ToolRunResult TBurnPage::runCdrdao(const QString& params, const QString& startLine,
                                   const QString& endLine, bool showBreak, const QString& what) {
    // The callback holds a bare pointer to this page, so the page must stay alive until runTool
    // returns.
    auto spec = FramedRun({CdrdaoProgram(), params}, startLine, endLine,
                          [this](qint64 handle, const QString& line, bool& abort) {
                              RunningBurnUpdate(handle, line, abort);
                          });
    spec.showBreak = showBreak;
    const ToolRunResult result = host.runTool(spec);
    // The exit code means something only for a tool that really started; a failed start gets no
    // message here.
    if (result.started && result.exitCode != 0) {
        const QString text = QStringLiteral("%1 failed: cdrdao ended with exit code %2.")
                                 .arg(what)
                                 .arg(result.exitCode);
        host.addLogLine(text);
        MessageBox(text + QStringLiteral(" cdrdao's messages are in the log."),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    }
    return result;
}

// False means that the user has already been told about the running tool, so the caller just
// returns.
bool TBurnPage::cdrdaoMayStart() {
    // Checked before the displays are touched: a refused start leaves the
    // running tool's displays alone.
    if (!ToolRunBusy())
        return true;
    MessageBox(ToolBusyMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
    return false;
}

// The order matters: the busy check, then the cue sheet, then the displays. CueForCdrdao can raise
// an error, and the guard that puts the Log tab back does not exist yet at that point, so nothing
// may be shown before it.
void TBurnPage::BURNCDClick() {
    if (!cdrdaoMayStart())
        return;
    // cdrdao refuses the chapter index lines of vcdxbuild's sheet; it gets a
    // copy without them (the disc's entry table keeps the chapters). A sheet
    // that is refused leaves the displays as they were.
    const QString cue =
        CueForCdrdao(burnbinfile->text(), App.TempDir + QStringLiteral("pelmburn.cue"));
    host.showLog();
    BurnPanel->show(); // the log makes room for the disc picture
    // The panel is already visible, so the picture is hidden until the blank disc is in it;
    // otherwise the last burn's disc could appear for a moment.
    Image4->hide();
    drawBlankDisc();
    Image4->show();
    resetBurnBars();

    const CdrdaoSettings s = cdrdaoSettings();
    if (s.simulate) {
        CDRDAOSetting->setText(QStringLiteral("Simulating"));
        Image1->hide();
        Label152->hide();
    } else {
        // An earlier simulated burn may have hidden both, and Restore does not bring them back.
        Image1->show();
        Label152->show();
    }
    // Shows the text as chosen, such as "12x", while the command carries "12".
    Label109->setText(QStringLiteral("Speed: ") + Speed->currentText());
    Label153->show();
    // Cleared in the label and not in BurnDisplay, because RunningBurnUpdate takes the caption
    // from the label before each line.
    BurnProof->clear();
    // BurnDisplay outlives the run, so the start time of an earlier burn has to be dropped by
    // hand.
    BurnDisplay.BurnStartTime.clear();

    // Whatever way the burn ends, the Log tab returns to its usual look.
    struct Restore {
        // The destructor runs when the handler is left, after runCdrdao has returned and its
        // failure message has been closed, and also when an exception passes through. The object
        // needs its name: an unnamed one would be destroyed at once and undo the displays before
        // the burn began.
        TBurnPage* p;
        ~Restore() {
            p->MBCounter->clear();
            p->CDRDAOSetting->clear();
            p->BurnPanel->hide();
            p->host.bufferBar->hide();
            p->host.writtenBar->hide();
            p->host.buildBar->show();
            p->Label153->hide();
            p->host.breakButton->show();
        }
    } restore{this};

    // Burning passes false for showBreak, unlike the other four operations, which is why Restore
    // shows the break button again.
    runCdrdao(CdrdaoWriteParams(s, cue), QStringLiteral("Starting CDRDAO Burning process..."),
              QStringLiteral("Burn process finished"), false, QStringLiteral("Burning"));
}

void TBurnPage::BlankCDRWClick() {
    if (!cdrdaoMayStart())
        return;
    resetBurnBars();
    BurnProof->clear();
    // Of the settings only driver, speed and device go into this command; the write options,
    // Simulate among them, have no part in blanking.
    runCdrdao(CdrdaoBlankParams(cdrdaoSettings(), BlankMode->currentText()),
              QStringLiteral("Starting CDRDAO CDRW Blanking process..."),
              QStringLiteral("Process finished"), true, QStringLiteral("Blanking"));
}

void TBurnPage::CDInfoClick() {
    if (!cdrdaoMayStart())
        return;
    resetBurnBars();
    runCdrdao(CdrdaoDiskInfoParams(cdrdaoSettings()),
              QStringLiteral("Starting CDRDAO Info process..."),
              QStringLiteral("Info process finished"), true, QStringLiteral("Disc information"));
    // The output of this run also goes through RunningBurnUpdate, which sets the counter, so it is
    // emptied once the run is over.
    MBCounter->clear();
}

void TBurnPage::UnlockDriveClick() {
    if (!cdrdaoMayStart())
        return;
    resetBurnBars();
    // Only the driver and the device count here; speed and write options are not passed.
    runCdrdao(CdrdaoUnlockParams(cdrdaoSettings()),
              QStringLiteral("Starting CDRDAO Unlock process..."),
              QStringLiteral("Unlock process finished"), true, QStringLiteral("Unlocking"));
    MBCounter->clear();
}

// Copies from the reader's disc to the writer; the cue sheet in burnbinfile plays no part. The
// writer's side comes from the shared settings, the source side from the reader controls.
void TBurnPage::CopyCDClick() {
    if (!cdrdaoMayStart())
        return;
    resetBurnBars();
    const CdrdaoSettings s = cdrdaoSettings();
    // No other branch is needed: the caption is emptied at the end of a copy and by the guard of a
    // burn.
    if (s.simulate)
        CDRDAOSetting->setText(QStringLiteral("Simulating"));
    CdrdaoCopySource source;
    source.device = DeviceOf(CDReader->currentText());
    source.driver = CDRDAODriver1->currentText();
    source.onTheFly = OnTheFly->isChecked();
    // The folder is joined to the name as it stands, so App.TempDir has to end in a separator. The
    // file is named to cdrdao only when the copy is not made on the fly.
    source.dataFile = App.TempDir + QStringLiteral("cdcopy.tmp");
    BurnProof->clear();
    BurnDisplay.BurnStartTime.clear();
    runCdrdao(CdrdaoCopyParams(s, source), QStringLiteral("Starting CDRDAO CD Copy process..."),
              QStringLiteral("CD Copy process finished"), true, QStringLiteral("Copying"));
    MBCounter->clear();
    CDRDAOSetting->clear();
}

// The tray door of the writer's drive (the system's CD drive when no writer
// is named); like the system's media command it returns when the tray has
// moved, and a machine without the drive simply sees nothing happen.
QString TBurnPage::trayDevice() const {
    // Looked up at each click, so a writer chosen since the last one counts.
    const QString device = DeviceOf(CDWriter->currentText());
    return device.isEmpty() ? QStringLiteral("/dev/cdrom") : device;
}

void TBurnPage::Button16Click() {
    // Called straight from the click, so the window waits until the tray has moved.
    SetTrayDoor(trayDevice(), TrayDoor::Open);
}

void TBurnPage::Button18Click() {
    SetTrayDoor(trayDevice(), TrayDoor::Closed);
}

} // namespace pelm
