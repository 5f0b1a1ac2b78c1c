/*
 * Creates the main window's menu bar, the tray icon's popup and the status bar, and undoes the
 * window's outside ties when it is destroyed. Menu entries come from one local helper that names
 * them and sets their starting tick, and the results are kept in the window's public members for
 * other code to use. Two entries get a guarded handler here and a third closes the window. The
 * status bar accessors use StatusBar1 unchecked, so buildStatusBar must have run before either is
 * called. groupBoxes collects the boxes to recolour from a fixed list and a search of the child
 * controls.
 */
#include "frame/PelmMain.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/MMFade.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/Skins.h"
#include "platform/AppFolders.h"
#include "platform/ShellExecute.h"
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

// Adds an entry at the end of `menu`, which owns it. The tick is set before the caller can connect
// anything, so a starting state runs no handler.
QAction* item(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
              bool checked = false) {
    auto* a = named(menu->addAction(caption), name);
    // Must precede setChecked: Qt shows a tick only on a checkable action.
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

} // namespace

// The body runs while the child controls still exist; Qt deletes them afterwards, in the base
// class destructors. PageControl1 must have been created by then, as it is used unchecked.
TForm1::~TForm1() {
    // Destroying a window that is not the registered one leaves the global pointer alone.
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

// Entries appear in the order they are created, so moving a line moves the entry on screen. Where
// a submenu offers alternatives (disc type, TV system, mode, skin), exactly one starts ticked.
void TForm1::buildMenus() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");

    // The ampersand marks the Alt key letter, here P; "E&xit" below uses x.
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
    // Ticked together with PAL1 below, so the menus start out showing SVideoCD 1.0 and PAL.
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
    // Only the tick is set: setChecked does not emit triggered, so no click handler runs from
    // this.
    Advanced1 = item(PELMMode1, "Advanced1", QStringLiteral("Advanced"), true, true);
    FasterStartup1 =
        named(Options1->addMenu(QStringLiteral("For faster PELM startup")), "FasterStartup1");
    // The entries of this submenu are worded as negatives: a tick means the step is left out. All
    // five start unticked.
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

    // Left empty here; LoadPlugin appends one item for each plug-in it loads.
    PlugIns1 = named(MainMenu1->addMenu(QStringLiteral("PlugIns")), "PlugIns1");

    Help1 = named(MainMenu1->addMenu(QStringLiteral("&Help")), "Help1");
    Info1 = item(Help1, "Info1", QStringLiteral("Info"));

    // Parented to the window for ownership but not added to the menu bar, so it appears only when
    // popped up.
    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    Pelm082Rel31 = item(PopupMenu2, "Pelm082Rel31", QStringLiteral("PELM"));
    // A disabled entry cannot be picked, so it serves as a heading.
    Pelm082Rel31->setEnabled(false);

    // Handlers of the frame's own items; every handler runs behind the guard.
    onTriggered(SaveSplashscreenPicture1, &TForm1::SaveSplashscreenPicture1Click);
    onTriggered(Info1, &TForm1::Info1Click);
    // close() sends a close event, so Exit passes through closeEvent just as the title bar's close
    // button does, and can be refused there.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
}

// `handler` must be a TForm1 method without parameters; the checked flag that triggered carries is
// not passed on to it.
void TForm1::onTriggered(QAction* item, void (TForm1::*handler)()) {
    ConnectGuarded(item, &QAction::triggered, this, handler);
}

// The 25 named boxes come first in a fixed order that is not purely numeric: 16, 17, 19 and 20
// follow CDRDAOBox. The members are copied as they stand, so a box not yet created is a null
// entry. The list is made anew on each call and so picks up boxes added since the last one.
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
    // The boxes found by the search stand after the named ones, and the contains test keeps a
    // named box from being listed twice.
    return boxes;
}

// The window must already have a layout, since layout() is used unchecked.
void TForm1::buildStatusBar() {
    // Six values give panels 0 to 5. The indexes below count from zero: 2 is the third panel,
    // listed as 93, and 5 is the last, listed as 50.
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

// The base version is not called, so any call of reject() on this window has no effect, whatever
// its source.
void TForm1::reject() {
    // Escape does not close the main window.
}

} // namespace pelm
