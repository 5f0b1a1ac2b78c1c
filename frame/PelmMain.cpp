#include "frame/PelmMain.h"
#include "frame/AppState.h"
#include "frame/MMFade.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/OptionsPage.h"
#include "frame/PelmPage.h"
#include "frame/Skins.h"
#include "frame/ViewPage.h"
#include "frame/objekte.h"
#include "platform/AppFolders.h"
#include "platform/ToolNames.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace pelm {

TForm1* Form1 = nullptr;

namespace {

using namespace controls;

QLineEdit* edit(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* e = named(new QLineEdit(text, parent), name);
    return e;
}

QLineEdit* hiddenEdit(QWidget* parent, const char* name) {
    auto* e = edit(parent, name);
    e->hide();
    return e;
}

QAction* item(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
              bool checked = false) {
    auto* a = named(menu->addAction(caption), name);
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

QVBoxLayout* column(QWidget* w) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(6, 6, 6, 6);
    return l;
}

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

TForm1::TForm1(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("PELM"));
    buildMenus();
    buildFrameControls();
    buildStatusBar();
    buildProjectControls();
    buildProductionControls();
    buildMenugenControls();
    buildCoverControls();
    buildServicesControls();
    buildDisplayControls();
    buildTrayControls();
    buildInputHandlers();
    // Group boxes that no subsystem filled stay out of sight.
    for (TGroupBox* g : groupBoxes())
        if (g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            g->hide();
    // The window opens as large as its pages want, within the screen; on a
    // smaller screen a page scrolls rather than pushing the window (and the
    // controls at its edge) off the screen.
    const QSize natural = sizeHint();
    for (TTabsheet* sheet :
         {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8,
          TabSheet9, TabSheet10, TabSheet11, TabSheet12, TabSheet13}) {
        ScrollPageContents(sheet);
    }
    PageControl1->updateGeometry();
    layout()->invalidate();
    resize(natural);
    KeepInWorkArea(this);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
    // The pages go one by one while the children are deleted: no page-change
    // handler may then run on controls that are already gone.
    PageControl1->blockSignals(true);
    SetShellExecuteTopmostHook(nullptr);
    // The run's work files go with the window; an update script that runs
    // after the program stays.
    RemoveRunTempDir(App.TempDir, App.PendingUpdateScript);
}

void TForm1::buildMenus() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");

    Project1 = named(MainMenu1->addMenu(QStringLiteral("&Project")), "Project1");
    SaveSplashscreenPicture1 = item(Project1, "SaveSplashscreenPicture1",
                                    QStringLiteral("Save Splashscreen-Picture as..."));
    PrinterSetup1 = item(Project1, "PrinterSetup1", QStringLiteral("Printer Setup..."));
    MakeScreenshottoPrinter1 =
        item(Project1, "MakeScreenshottoPrinter1", QStringLiteral("Make Screenshot to Printer"));
    Project1->addSeparator();
    Exit1 = item(Project1, "Exit1", QStringLiteral("E&xit"));

    Items1 = named(MainMenu1->addMenu(QStringLiteral("&Items")), "Items1");
    AddMPEG1 = item(Items1, "AddMPEG1", QStringLiteral("Add MPEG"));
    AddMenu1 = item(Items1, "AddMenu1", QStringLiteral("Add Menu"));
    AddAudio1 = item(Items1, "AddAudio1", QStringLiteral("Add Audio"));
    ChangeMenu1 = item(Items1, "ChangeMenu1", QStringLiteral("Change Menu"));
    DeleteItem = item(Items1, "DeleteItem", QStringLiteral("Delete Item"));
    Items1->addSeparator();
    MenuGeneratorforStillMenu1 =
        item(Items1, "MenuGeneratorforStillMenu1", QStringLiteral("MenuGenerator for Still-Menu"));
    PreviewSVCD1 = item(Items1, "PreviewSVCD1", QStringLiteral("Preview (S)VCD"));

    Options1 = named(MainMenu1->addMenu(QStringLiteral("&Options")), "Options1");
    DiscType1 = named(Options1->addMenu(QStringLiteral("Disc Type")), "DiscType1");
    VideoCD111 = item(DiscType1, "VideoCD111", QStringLiteral("VideoCD 1.1"), true);
    VideoCD201 = item(DiscType1, "VideoCD201", QStringLiteral("VideoCD 2.0"), true);
    SVideoCD101 = item(DiscType1, "SVideoCD101", QStringLiteral("SVideoCD 1.0"), true, true);
    TVSystem1 = named(Options1->addMenu(QStringLiteral("TV System")), "TVSystem1");
    PAL1 = item(TVSystem1, "PAL1", QStringLiteral("PAL"), true, true);
    NTSC1 = item(TVSystem1, "NTSC1", QStringLiteral("NTSC"), true);
    Options1->addSeparator();
    EnableVFAPIAVIformenuwork1 = item(Options1, "EnableVFAPIAVIformenuwork1",
                                      QStringLiteral("Enable VFAPI-AVI for menu work"), true);
    EnablePreviewwithMediaPlayeronChapterTab1 =
        item(Options1, "EnablePreviewwithMediaPlayeronChapterTab1",
             QStringLiteral("Enable Preview with MediaPlayer on Chapter-Tab"), true);
    Options1->addSeparator();
    Startwithlastproject1 =
        item(Options1, "Startwithlastproject1", QStringLiteral("Start with last project"), true);
    Alwaysontop1 = item(Options1, "Alwaysontop1", QStringLiteral("Always on top"), true);
    CheckfornewRelease1 = item(Options1, "CheckfornewRelease1",
                               QStringLiteral("Pelm: Auto Check for new Release"), true);
    BackupofoldPelmEXE1 = item(Options1, "BackupofoldPelmEXE1",
                               QStringLiteral("Make Backup of old PELM.EXE"), true, true);
    PELMMode1 = named(Options1->addMenu(QStringLiteral("PELM-Mode")), "PELMMode1");
    Beginner1 = item(PELMMode1, "Beginner1", QStringLiteral("Beginner"), true);
    Advanced1 = item(PELMMode1, "Advanced1", QStringLiteral("Advanced"), true, true);
    FasterStartup1 =
        named(Options1->addMenu(QStringLiteral("For faster PELM startup")), "FasterStartup1");
    DontcheckforCDRWIN1 =
        item(FasterStartup1, "DontcheckforCDRWIN1", QStringLiteral("Dont check for CDRWIN"), true);
    DontcheckforVCDImager1 = item(FasterStartup1, "DontcheckforVCDImager1",
                                  QStringLiteral("Dont check for VCDImager"), true);
    DontloadPlugIns1 =
        item(FasterStartup1, "DontloadPlugIns1", QStringLiteral("Dont load PlugIns"), true);
    DontchangeLanguageatstartupleaveenglish1 =
        item(FasterStartup1, "DontchangeLanguageatstartupleaveenglish1",
             QStringLiteral("Dont change Language at startup (leave english)"), true);
    NoAnimationinSplashScreen1 = item(FasterStartup1, "NoAnimationinSplashScreen1",
                                      QStringLiteral("No Animation in Splash-Screen"), true);

    Skins1 = named(MainMenu1->addMenu(QStringLiteral("Skins")), "Skins1");
    StandartSkin1 = item(Skins1, "StandartSkin1", QStringLiteral("Standard Skin"), true, true);
    Sample1 = item(Skins1, "Sample1", QStringLiteral("Sample Skin 1"), true);
    WavesSkin1 = item(Skins1, "WavesSkin1", QStringLiteral("Sample Skin 2"), true);
    VelvetSkin1 = item(Skins1, "VelvetSkin1", QStringLiteral("Sample Skin 3"), true);
    CrystalSkin1 = item(Skins1, "CrystalSkin1", QStringLiteral("Sample Skin 4"), true);

    PlugIns1 = named(MainMenu1->addMenu(QStringLiteral("PlugIns")), "PlugIns1");

    Help1 = named(MainMenu1->addMenu(QStringLiteral("&Help")), "Help1");
    Info1 = item(Help1, "Info1", QStringLiteral("Info"));

    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    Pelm082Rel31 = item(PopupMenu2, "Pelm082Rel31", QStringLiteral("PELM"));
    Pelm082Rel31->setEnabled(false);

    // Handlers of the frame's items; every handler runs behind the guard.
    onTriggered(SaveSplashscreenPicture1, &TForm1::SaveSplashscreenPicture1Click);
    onTriggered(Info1, &TForm1::Info1Click);
    onTriggered(Beginner1, &TForm1::Beginner1Click);
    onTriggered(Advanced1, &TForm1::Advanced1Click);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    for (QAction* skin : {StandartSkin1, Sample1, WavesSkin1, VelvetSkin1, CrystalSkin1})
        connect(skin, &QAction::triggered, this,
                [this, skin] { Guarded([&] { applySkin(skin); }); });
}

void TForm1::onTriggered(QAction* item, void (TForm1::*handler)()) {
    connect(item, &QAction::triggered, this,
            [this, handler] { Guarded([&] { (this->*handler)(); }); });
}

QList<TGroupBox*> TForm1::groupBoxes() const {
    QList<TGroupBox*> boxes = {GroupBox1,  GroupBox2,  GroupBox3,  GroupBox4,  GroupBox5,
                               GroupBox6,  GroupBox7,  GroupBox8,  GroupBox9,  GroupBox10,
                               GroupBox11, GroupBox12, GroupBox13, GroupBox14, GroupBox15,
                               GroupBox18, GroupBox21, GroupBox22, GroupBox23, GroupBox24,
                               CDRDAOBox,  GroupBox16, GroupBox17, GroupBox19, GroupBox20};
    // Then the window's other group boxes (those of its dialogs are theirs),
    // so that a colour reaches every box.
    for (TGroupBox* g : findChildren<TGroupBox*>())
        if (g->window() == this && !boxes.contains(g))
            boxes << g;
    return boxes;
}

void TForm1::buildFrameControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setMenuBar(MainMenu1);

    auto* pages = named(new TPageControl(this), "PageControl1");
    pages->OnDrawTab = [this](QPainter& canvas, int index, const QRect& rect, bool active) {
        PageControl1DrawTab(canvas, index, rect, active);
    };
    PageControl1 = pages;
    outer->addWidget(PageControl1, 1);
    const char* sheetNames[] = {"TabSheet1",  "TabSheet2",  "TabSheet3", "TabSheet4", "TabSheet5",
                                "TabSheet6",  "TabSheet7",  "TabSheet8", "TabSheet9", "TabSheet10",
                                "TabSheet11", "TabSheet12", "TabSheet13"};
    const QStringList captions = {"Pelm",    "Settings",   "Menu",     "Chapters", "MenuGen",
                                  "Options", "Filesystem", "Tools",    "MPlex",    "View",
                                  "Log",     "XML",        "DEZO Help"};
    TTabsheet** sheets[] = {&TabSheet1,  &TabSheet2,  &TabSheet3, &TabSheet4, &TabSheet5,
                            &TabSheet6,  &TabSheet7,  &TabSheet8, &TabSheet9, &TabSheet10,
                            &TabSheet11, &TabSheet12, &TabSheet13};
    TabSheet1 = PelmPage = new TPelmPage(App.Project);
    TabSheet6 = OptionsPage = new TOptionsPage;
    TabSheet10 = ViewPage = new TViewPage(App.Project);
    for (int i = 0; i < 13; ++i) {
        if (!*sheets[i]) {
            *sheets[i] = named(new TTabsheet, sheetNames[i]);
        }
        PageControl1->addTab(*sheets[i], captions[i]);
    }

    TGroupBox** boxes[] = {&GroupBox1,  &GroupBox2,  &GroupBox3,  &GroupBox4,  &GroupBox5,
                           &GroupBox6,  &GroupBox7,  &GroupBox8,  &GroupBox9,  &GroupBox10,
                           &GroupBox11, &GroupBox12, &GroupBox13, &GroupBox14, &GroupBox15,
                           &GroupBox16, &GroupBox17, &GroupBox18, &GroupBox19, &GroupBox20,
                           &GroupBox21, &GroupBox22, &GroupBox23, &GroupBox24};
    for (int i = 0; i < 24; ++i) {
        *boxes[i] = new TGroupBox;
        (*boxes[i])->setObjectName(QStringLiteral("GroupBox%1").arg(i + 1));
    }
    CDRDAOBox = named(new TGroupBox(QStringLiteral("CDRDAO")), "CDRDAOBox");

    // Pelm tab: the hidden version texts, then the page's own controls.
    Version = hiddenEdit(TabSheet1, "Version");
    PelmVer = hiddenEdit(TabSheet1, "PelmVer");
    Release = hiddenEdit(TabSheet1, "Release");
    PelmVersion = hiddenEdit(TabSheet1, "PelmVersion");
    PelmPage->build(GroupBox22);

    // Settings tab.
    {
        auto* grid = new QGridLayout(TabSheet2);
        auto* general = new QWidget;
        auto* gen = new QFormLayout(general);
        Language =
            combo("Language",
                  {"english (original by Brank)", "german (translated by Brank)",
                   "hebrew (translated by Oskel and Royle)", "spanish (translated by Drennet)",
                   "italian (translated by Vantle)", "dutch (translated by Kestro)",
                   "french (translated by Harvell)", "portuguese (translated by Ulmero)",
                   "danish (translated by Quenby)", "swedish (translated by Bramsholt)"},
                  QStringLiteral("english (original by Brank)"));
        lSprache = named(new QLabel(QStringLiteral("Language")), "lSprache");
        gen->addRow(lSprache, Language);
        EnableMP =
            check("EnableMP", QStringLiteral("Enable Preview with MediaPlayer on Chapter-Tab"));
        VFAPI = check("VFAPI", QStringLiteral("Enable VFAPI-AVI for menu work"));
        inSequenceFolder =
            check("inSequenceFolder", QStringLiteral("MPEGs in sequence folder"), true);
        CNumbers = check("CNumbers", QStringLiteral("XML: Use keypad to jump to chapters"), true);
        EnableInternet = check("EnableInternet", QStringLiteral("Enable Internet"));
        for (QCheckBox* c : {EnableMP, VFAPI, inSequenceFolder, CNumbers, EnableInternet})
            gen->addRow(c);
        grid->addWidget(general, 0, 0);

        auto* pathBox = new QWidget;
        auto* paths = new QFormLayout(pathBox);
        Pathtotmpgenc = edit(nullptr, "Pathtotmpgenc");
        Button5 = button("Button5", QStringLiteral("TMPGEnc20 +"));
        binfile = edit(nullptr, "binfile", QStringLiteral("c:\\cd.bin"));
        Button1 = button("Button1", QStringLiteral("Output bin file"));
        cygwinUtils = edit(nullptr, "cygwinUtils");
        Button23 = button("Button23", QStringLiteral("cygwin Utils"));
        paths->addRow(pathRow(Pathtotmpgenc, Button5));
        paths->addRow(pathRow(binfile, Button1));
        paths->addRow(pathRow(cygwinUtils, Button23));
        grid->addWidget(pathBox, 0, 1, 1, 2);

        GroupBox6->setTitle(QStringLiteral("TV System"));
        auto* tv = column(GroupBox6);
        sPAL = radio("sPAL", QStringLiteral("PAL"), true);
        sNTSC = radio("sNTSC", QStringLiteral("NTSC"));
        sNTSCf = edit(nullptr, "sNTSCf", QStringLiteral("29,97"));
        sNTSCf->setMaximumWidth(60);
        tv->addWidget(sPAL);
        tv->addWidget(sNTSC);
        tv->addWidget(sNTSCf);
        tv->addStretch();
        grid->addWidget(GroupBox6, 1, 0);

        GroupBox2->setTitle(QStringLiteral("VCD Type"));
        auto* vt = column(GroupBox2);
        VCD1 = radio("VCD1", QStringLiteral("VCD 1.1"));
        VCD = radio("VCD", QStringLiteral("VCD 2.0"));
        SVCD = radio("SVCD", QStringLiteral("SVCD 1.0"), true);
        vt->addWidget(VCD1);
        vt->addWidget(VCD);
        vt->addWidget(SVCD);
        vt->addStretch();
        grid->addWidget(GroupBox2, 1, 1);

        GroupBox1->setTitle(QStringLiteral("On chapter timeout to"));
        auto* to = column(GroupBox1);
        MenuLoop = radio("MenuLoop", QStringLiteral("Previous menu item"), true);
        EODLoop = radio("EODLoop", QStringLiteral("End of disc"));
        TimeoutExtro = radio("TimeoutExtro", QStringLiteral("Extro MPEG"));
        to->addWidget(MenuLoop);
        to->addWidget(EODLoop);
        to->addWidget(TimeoutExtro);
        to->addStretch();
        grid->addWidget(GroupBox1, 1, 2);

        GroupBox3->setTitle(QStringLiteral("Chapter loop standard"));
        auto* cl = column(GroupBox3);
        LoopImmediate = radio("LoopImmediate", QStringLiteral("immediate"), true);
        LoopDelayed = radio("LoopDelayed", QStringLiteral("delayed"));
        LoopDelayed->setEnabled(false);
        LoopSecs = edit(nullptr, "LoopSecs", QStringLiteral("1"));
        LoopSecs->setMaximumWidth(60);
        cl->addWidget(LoopImmediate);
        cl->addWidget(LoopDelayed);
        cl->addWidget(LoopSecs);
        cl->addWidget(named(new QLabel(QStringLiteral("secs")), "Label52"));
        cl->addStretch();
        grid->addWidget(GroupBox3, 2, 0);

        GroupBox4->setTitle(QStringLiteral("Extro MPEG Loop"));
        auto* el = column(GroupBox4);
        ExtroLoopWait = radio("ExtroLoopWait", QStringLiteral("Wait for"), true);
        ExtroLoopEndless = radio("ExtroLoopEndless", QStringLiteral("Loop Endlessly"));
        ExtroLoopSec = edit(nullptr, "ExtroLoopSec", QStringLiteral("60"));
        ExtroLoopSec->setMaximumWidth(60);
        el->addWidget(ExtroLoopWait);
        el->addWidget(ExtroLoopSec);
        Label21 = named(new QLabel(QStringLiteral("seconds")), "Label21");
        el->addWidget(Label21);
        el->addWidget(ExtroLoopEndless);
        el->addStretch();
        grid->addWidget(GroupBox4, 2, 1);

        GroupBox17->setTitle(QStringLiteral("Movie Player - Bar"));
        auto* mb = column(GroupBox17);
        CScrollBar = radio("CScrollBar", QStringLiteral("ScrollBar"));
        CTrackBar = radio("CTrackBar", QStringLiteral("TrackBar"), true);
        mb->addWidget(CScrollBar);
        mb->addWidget(CTrackBar);
        mb->addStretch();
        grid->addWidget(GroupBox17, 2, 2);

        // Not a numbered box: language files give those numbers to the MPlex tab.
        auto* encoder = named(new TGroupBox(QStringLiteral("MPEG2Enc")), "MPEG2EncBox");
        auto* enc = new QFormLayout(encoder);
        VCDStillLoRes = edit(nullptr, "VCDStillLoRes", QStringLiteral("30"));
        VCDStillHiRes = edit(nullptr, "VCDStillHiRes", QStringLiteral("120"));
        SVCDStillLoRes = edit(nullptr, "SVCDStillLoRes", QStringLiteral("110"));
        SVCDStillHiRes = edit(nullptr, "SVCDStillHiRes", QStringLiteral("120"));
        VCDMPEG = edit(nullptr, "VCDMPEG", QStringLiteral("120"));
        SVCDMPEG = edit(nullptr, "SVCDMPEG", QStringLiteral("200"));
        JPEGQ = edit(nullptr, "JPEGQ", QStringLiteral("90"));
        UpDown16 = UpDownRow(enc, "VCD Still LoRes (kB)", VCDStillLoRes, "UpDown16", 20, 42, 30);
        UpDown17 = UpDownRow(enc, "VCD Still HiRes (kB)", VCDStillHiRes, "UpDown17", 40, 200, 120);
        UpDown18 =
            UpDownRow(enc, "SVCD Still LoRes (kB)", SVCDStillLoRes, "UpDown18", 40, 200, 110);
        UpDown19 =
            UpDownRow(enc, "SVCD Still HiRes (kB)", SVCDStillHiRes, "UpDown19", 40, 200, 120);
        UpDown20 = UpDownRow(enc, "VCD Motion (kB)", VCDMPEG, "UpDown20", 40, 200, 120);
        UpDown21 = UpDownRow(enc, "SVCD Motion (kB)", SVCDMPEG, "UpDown21", 40, 200, 200);
        UpDown15 = UpDownRow(enc, "JPEG Quality", JPEGQ, "UpDown15", 1, 100, 90);
        grid->addWidget(encoder, 0, 3, 3, 1);

        MPlexVer = hiddenEdit(TabSheet2, "MPlexVer");
        MPlexVer->setText(QStringLiteral("154"));
        MPlexRelease = hiddenEdit(TabSheet2, "MPlexRelease");
        MPlexRelease->setText(QStringLiteral("1"));
        grid->setRowStretch(3, 1);
    }

    // Options tab.
    OptionsPage->build(GroupBox10);
    OptionsPage->host.optionChanged = [] { App.Project.ProjectChanged = true; };

    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([&] { Button1Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { Guarded([&] { Button5Click(); }); });
    connect(Button23, &QPushButton::clicked, this, [this] { Guarded([&] { Button23Click(); }); });
    // The program-wide tools path follows the edit.
    connect(cygwinUtils, &QLineEdit::textChanged, this, [](const QString& t) { setToolsPath(t); });
    // The option items and their check boxes keep each other in step.
    connect(EnableVFAPIAVIformenuwork1, &QAction::triggered, VFAPI, &QCheckBox::setChecked);
    connect(VFAPI, &QCheckBox::toggled, EnableVFAPIAVIformenuwork1, &QAction::setChecked);
    connect(EnablePreviewwithMediaPlayeronChapterTab1, &QAction::triggered, EnableMP,
            &QCheckBox::setChecked);
}

void TForm1::buildStatusBar() {
    StatusBar1 = named(new TStatusBar({119, 84, 93, 62, 178, 50}, this), "StatusBar1");
    layout()->addWidget(StatusBar1);
    InstalledUtils = combo("InstalledUtils", {}, QString());
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    StatusBar1->placeInPanel(2, InstalledUtils);
    StatusBar1->placeInPanel(5, ProgressBar1);
}

QString TForm1::panelText(int index) const {
    return StatusBar1->panelText(index);
}

void TForm1::setPanelText(int index, const QString& text) {
    StatusBar1->setPanelText(index, text);
}

void TForm1::reject() {
    // Escape does not close the main window.
}

} // namespace pelm
