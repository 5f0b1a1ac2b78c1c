/*
 * Creates the controls of the settings page, lays them out in a grid and wires up their signals.
 * build() does this once, after which the public pointers are valid and the controls can be found
 * by name. The three path buttons open file dialogs, put the result in their edits and report to
 * the main window through the callbacks in host. Those callbacks are looked up when they are
 * needed, so host may be filled before or after build().
 */
#include "frame/SettingsPage.h"
#include "frame/CaptionLabel.h"
#include "frame/KeyFilters.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

// The default text is read as Latin-1, so it must stay within that character set.
QLineEdit* edit(const char* name, const char* text = "") {
    return named(new QLineEdit(QString::fromLatin1(text)), name);
}

QVBoxLayout* column(QWidget* w) {
    // Passing w to the constructor installs the layout on it. Qt accepts that for a widget without
    // a layout, which is one reason why build() must not run twice on the same boxes.
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(6, 6, 6, 6);
    return l;
}

// Puts the edit and its button side by side in a new widget, which becomes their parent through
// the layout. The stretch of 1 gives spare width to the edit. The edit is made read-only here, so
// a caller that wants typing must lift that after this call, as build() does for binfile.
QWidget* pathRow(QLineEdit* e, QPushButton* b) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    e->setReadOnly(true);
    h->addWidget(e, 1);
    b->setMinimumWidth(120);
    h->addWidget(b);
    return row;
}

} // namespace

TSettingsPage::TSettingsPage(QWidget* parent) : TTabsheet(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
}

// All seven boxes must be set, since they are used without a null check. The control pointers of
// the page are null until this has run.
void TSettingsPage::build(const SettingsPageBoxes& boxes) {
    auto* grid = new QGridLayout(this);
    auto* general = new QWidget;
    auto* gen = new QFormLayout(general);
    // The whole entry text is the value that MainWindowSettings::text() returns for this control,
    // so rewording an entry means that a choice saved under the old wording no longer matches it.
    Language = combo("Language",
                     {"english (original by Brank)", "german (translated by Brank)",
                      "hebrew (translated by Oskel and Royle)", "spanish (translated by Drennet)",
                      "italian (translated by Vantle)", "dutch (translated by Kestro)",
                      "french (translated by Harvell)", "portuguese (translated by Ulmero)",
                      "danish (translated by Quenby)", "swedish (translated by Bramsholt)"},
                     QStringLiteral("english (original by Brank)"));
    lSprache = named(new QLabel(QStringLiteral("Language")), "lSprache");
    gen->addRow(lSprache, Language);
    EnableMP = check("EnableMP", QStringLiteral("Enable Preview with MediaPlayer on Chapter-Tab"));
    VFAPI = check("VFAPI", QStringLiteral("Enable VFAPI-AVI for menu work"));
    inSequenceFolder = check("inSequenceFolder", QStringLiteral("MPEGs in sequence folder"), true);
    CNumbers = check("CNumbers", QStringLiteral("XML: Use keypad to jump to chapters"), true);
    EnableInternet = check("EnableInternet", QStringLiteral("Enable Internet"));
    for (QCheckBox* c : {EnableMP, VFAPI, inSequenceFolder, CNumbers, EnableInternet}) {
        gen->addRow(c);
    }
    grid->addWidget(general, 0, 0);

    auto* pathBox = new QWidget;
    auto* paths = new QFormLayout(pathBox);
    Pathtotmpgenc = edit("Pathtotmpgenc");
    Button5 = button("Button5", QStringLiteral("TMPGEnc20 +"));
    binfile = edit("binfile", "c:\\cd.bin");
    Button1 = button("Button1", QStringLiteral("Output bin file"));
    cygwinUtils = edit("cygwinUtils");
    Button23 = button("Button23", QStringLiteral("cygwin Utils"));
    paths->addRow(pathRow(Pathtotmpgenc, Button5));
    paths->addRow(pathRow(binfile, Button1));
    paths->addRow(pathRow(cygwinUtils, Button23));
    // A new image's name is typed as well as chosen: it names a file that
    // need not exist yet.
    binfile->setReadOnly(false);
    // textEdited fires when the user types but not on setText(), so filling the edit from loaded
    // settings does not mark the project as changed. Button1Click therefore calls changed()
    // itself.
    connect(binfile, &QLineEdit::textEdited, this, [this] { changed(); });
    // Spans columns 1 and 2, which leaves column 3 free for the tall encoder box.
    grid->addWidget(pathBox, 0, 1, 1, 2);

    boxes.tvSystem->setTitle(QStringLiteral("TV System"));
    auto* tv = column(boxes.tvSystem);
    // Radio buttons exclude one another among children of the same parent. Adding them to the
    // box's layout makes the box that parent, so each box is a separate choice; moving a button to
    // another box would change its group.
    sPAL = radio("sPAL", QStringLiteral("PAL"), true);
    sNTSC = radio("sNTSC", QStringLiteral("NTSC"));
    // The default has a decimal comma, which is why this edit cannot join the digits-only list
    // further down.
    sNTSCf = edit("sNTSCf", "29,97");
    sNTSCf->setMaximumWidth(60);
    tv->addWidget(sPAL);
    tv->addWidget(sNTSC);
    tv->addWidget(sNTSCf);
    tv->addStretch();
    grid->addWidget(boxes.tvSystem, 1, 0);

    boxes.vcdType->setTitle(QStringLiteral("VCD Type"));
    auto* vt = column(boxes.vcdType);
    VCD1 = radio("VCD1", QStringLiteral("VCD 1.1"));
    VCD = radio("VCD", QStringLiteral("VCD 2.0"));
    SVCD = radio("SVCD", QStringLiteral("SVCD 1.0"), true);
    vt->addWidget(VCD1);
    vt->addWidget(VCD);
    vt->addWidget(SVCD);
    vt->addStretch();
    grid->addWidget(boxes.vcdType, 1, 1);

    boxes.chapterTimeout->setTitle(QStringLiteral("On chapter timeout to"));
    auto* to = column(boxes.chapterTimeout);
    MenuLoop = radio("MenuLoop", QStringLiteral("Previous menu item"), true);
    EODLoop = radio("EODLoop", QStringLiteral("End of disc"));
    TimeoutExtro = radio("TimeoutExtro", QStringLiteral("Extro MPEG"));
    to->addWidget(MenuLoop);
    to->addWidget(EODLoop);
    to->addWidget(TimeoutExtro);
    to->addStretch();
    grid->addWidget(boxes.chapterTimeout, 1, 2);

    boxes.chapterLoop->setTitle(QStringLiteral("Chapter loop standard"));
    auto* cl = column(boxes.chapterLoop);
    LoopImmediate = radio("LoopImmediate", QStringLiteral("immediate"), true);
    LoopDelayed = radio("LoopDelayed", QStringLiteral("delayed"));
    // Disabling stops mouse and keyboard on the button itself, while setChecked() from code can
    // still select it.
    LoopDelayed->setEnabled(false);
    LoopSecs = edit("LoopSecs", "1");
    LoopSecs->setMaximumWidth(60);
    cl->addWidget(LoopImmediate);
    cl->addWidget(LoopDelayed);
    cl->addWidget(LoopSecs);
    cl->addWidget(named(new QLabel(QStringLiteral("secs")), "Label52"));
    cl->addStretch();
    grid->addWidget(boxes.chapterLoop, 2, 0);

    boxes.extroLoop->setTitle(QStringLiteral("Extro MPEG Loop"));
    auto* el = column(boxes.extroLoop);
    ExtroLoopWait = radio("ExtroLoopWait", QStringLiteral("Wait for"), true);
    ExtroLoopEndless = radio("ExtroLoopEndless", QStringLiteral("Loop Endlessly"));
    ExtroLoopSec = edit("ExtroLoopSec", "60");
    ExtroLoopSec->setMaximumWidth(60);
    el->addWidget(ExtroLoopWait);
    // Placed between its radio button and the unit label so that the column reads "Wait for", 60,
    // "seconds" from top to bottom.
    el->addWidget(ExtroLoopSec);
    Label21 = named(new QLabel(QStringLiteral("seconds")), "Label21");
    el->addWidget(Label21);
    el->addWidget(ExtroLoopEndless);
    el->addStretch();
    grid->addWidget(boxes.extroLoop, 2, 1);

    boxes.movieBar->setTitle(QStringLiteral("Movie Player - Bar"));
    auto* mb = column(boxes.movieBar);
    CScrollBar = radio("CScrollBar", QStringLiteral("ScrollBar"));
    CTrackBar = radio("CTrackBar", QStringLiteral("TrackBar"), true);
    mb->addWidget(CScrollBar);
    mb->addWidget(CTrackBar);
    mb->addStretch();
    grid->addWidget(boxes.movieBar, 2, 2);

    // Not a numbered box: language files give those numbers to the MPlex tab.
    auto* encoder = named(new TGroupBox(QStringLiteral("MPEG2Enc")), "MPEG2EncBox");
    auto* enc = new QFormLayout(encoder);
    VCDStillLoRes = edit("VCDStillLoRes", "30");
    VCDStillHiRes = edit("VCDStillHiRes", "120");
    SVCDStillLoRes = edit("SVCDStillLoRes", "110");
    SVCDStillHiRes = edit("SVCDStillHiRes", "120");
    VCDMPEG = edit("VCDMPEG", "120");
    SVCDMPEG = edit("SVCDMPEG", "200");
    JPEGQ = edit("JPEGQ", "90");
    // The last argument of each row repeats the default text of its edit, for example 30 for
    // VCDStillLoRes and 90 for JPEGQ. Change the two together, or the edit and its up-down start
    // from different values.
    UpDown16 = UpDownRow(enc, "VCD Still LoRes (kB)", VCDStillLoRes, "UpDown16", 20, 42, 30);
    UpDown17 = UpDownRow(enc, "VCD Still HiRes (kB)", VCDStillHiRes, "UpDown17", 40, 200, 120);
    UpDown18 = UpDownRow(enc, "SVCD Still LoRes (kB)", SVCDStillLoRes, "UpDown18", 40, 200, 110);
    UpDown19 = UpDownRow(enc, "SVCD Still HiRes (kB)", SVCDStillHiRes, "UpDown19", 40, 200, 120);
    UpDown20 = UpDownRow(enc, "VCD Motion (kB)", VCDMPEG, "UpDown20", 40, 200, 120);
    UpDown21 = UpDownRow(enc, "SVCD Motion (kB)", SVCDMPEG, "UpDown21", 40, 200, 200);
    UpDown15 = UpDownRow(enc, "JPEG Quality", JPEGQ, "UpDown15", 1, 100, 90);
    // Column 3, rows 0 to 2: the box stands beside the three rows of smaller boxes.
    grid->addWidget(encoder, 0, 3, 3, 1);

    // The versions of MPlex the settings file remembers; never shown.
    MPlexVer = named(new QLineEdit(QStringLiteral("154"), this), "MPlexVer");
    // The edit is a child of the page but in no layout. The parent lets it be found by name and
    // deletes it with the page; hiding it keeps it from being drawn over the page's corner.
    MPlexVer->hide();
    MPlexRelease = named(new QLineEdit(QStringLiteral("1"), this), "MPlexRelease");
    MPlexRelease->hide();
    // Row 3 holds nothing and takes up the spare height, so the rows above keep their natural
    // size.
    grid->setRowStretch(3, 1);

    boxes.chapterPicture->setTitle(QStringLiteral("Chapter picture in Chapter-Tab"));
    auto* pl = new QGridLayout(boxes.chapterPicture);
    CWidth = edit("CWidth", "244");
    CHeight = edit("CHeight", "180");
    for (QLineEdit* e : {CWidth, CHeight}) {
        // Three characters are enough for both captioned limits, 400 and 310.
        e->setMaxLength(3);
        e->setMaximumWidth(50);
    }
    pl->addWidget(new QLabel(QStringLiteral("Width")), 0, 0);
    pl->addWidget(CWidth, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("max 400")), 0, 2);
    pl->addWidget(new QLabel(QStringLiteral("Height")), 1, 0);
    pl->addWidget(CHeight, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("max 310")), 1, 2);
    // Setting the stretch of row 3 has already made that row count, so rowCount() is 4 here and
    // the box goes into row 4, below the stretching row.
    grid->addWidget(boxes.chapterPicture, grid->rowCount(), 0);

    // The numbers take digits only.
    for (QLineEdit* e : {ExtroLoopSec, JPEGQ, VCDStillLoRes, VCDStillHiRes, SVCDStillLoRes,
                         SVCDStillHiRes, VCDMPEG, SVCDMPEG}) {
        FilterTypedKeys(e, IsDigitOrBackspace);
    }
    onClick(Button1, this, &TSettingsPage::Button1Click);
    onClick(Button5, this, &TSettingsPage::Button5Click);
    onClick(Button23, this, &TSettingsPage::Button23Click);
    // The program-wide tools path follows the edit.
    connect(cygwinUtils, &QLineEdit::textChanged, this, [](const QString& t) { setToolsPath(t); });

    using A = TCaptionLabel::Action;
    // Comes last because the table copies the control pointers, which must already be set. The
    // radio buttons use Select and the check boxes Toggle: a click on a radio caption can choose
    // an option but has no reason to clear it.
    AttachCaptionLabels({
        {VCD1, "Label103", A::Select},
        {VCD, "Label104", A::Select},
        {SVCD, "Label105", A::Select},
        {sPAL, "Label106", A::Select},
        {sNTSC, "Label107", A::Select},
        {MenuLoop, "Label111", A::Select},
        {EODLoop, "Label112", A::Select},
        {TimeoutExtro, "Label113", A::Select},
        {LoopDelayed, "Label114", A::Select},
        {LoopImmediate, "Label115", A::Select},
        {CTrackBar, "Label116", A::Select},
        {CScrollBar, "Label117", A::Select},
        {ExtroLoopEndless, "Label118", A::Select},
        {ExtroLoopWait, "Label119", A::Select},
        {inSequenceFolder, "Label110", A::Toggle},
        {EnableMP, "Label83", A::Toggle},
        {VFAPI, "Label84", A::Toggle},
        {CNumbers, "Label85", A::Toggle},
        {EnableInternet, "Label86", A::Toggle},
    });
}

void TSettingsPage::Button1Click() {
    changed();
    // The image is made by the build: a save dialog, which takes a new name.
    QString name = PromptSaveFile(QString(), QStringLiteral("cue/bin-File|*.bin"),
                                  QStringLiteral("cd.bin"), QStringLiteral(".bin"));
    if (name.isEmpty()) {
        return;
    }
    // A name typed without an extension gets one: "disc" becomes "disc.bin", while "disc.img"
    // stays as it is.
    if (ExtractFileExt(name).isEmpty()) {
        name += QStringLiteral(".bin");
    }
    binfile->setText(name);
}

void TSettingsPage::Button5Click() {
    changed();
    const QString name =
        PromptOpenFile(QString(), QStringLiteral("TMPGEnc 12i or higher|TMPGEnc.exe"), QString(),
                       QStringLiteral("TMPGEnc.exe"));
    if (!name.isEmpty()) {
        Pathtotmpgenc->setText(name);
    }
    // Runs after a cancelled dialog too, and after the edit is updated, so the callback can read
    // the new path from Pathtotmpgenc.
    if (host.tmpgencBrowsed) {
        host.tmpgencBrowsed();
    }
}

void TSettingsPage::Button23Click() {
    changed();
    const QString name = PromptOpenFile(QString(), QStringLiteral("cygWin Utils|cygwin1.dll"),
                                        QString(), QStringLiteral("cygwin1.dll"));
    // Unlike Button5Click, a cancelled dialog ends here: the edit keeps its path and no folder is
    // reported.
    if (name.isEmpty()) {
        return;
    }
    // The edit receives the full path of the library, and a changed text passes on to setToolsPath
    // at once. The host is told afterwards and gets the folder alone: for "C:\bin\cygwin1.dll"
    // that is "C:\bin\".
    cygwinUtils->setText(name);
    if (host.toolsFolderChosen) {
        host.toolsFolderChosen(ExtractFilePath(name));
    }
}

void TSettingsPage::changed() {
    // Calling an empty std::function throws, so the test is what makes an unset callback harmless.
    if (host.settingChanged) {
        host.settingChanged();
    }
}

} // namespace pelm
