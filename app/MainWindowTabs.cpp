// The main window's page control with its thirteen tab sheets, its numbered
// group boxes, and the pages it builds before the subsystems add theirs:
// "Pelm" and "View" (they show the project), "Settings" and "Options".
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/OptionsPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "project/PelmPage.h"
#include "project/ProjectModel.h"
#include "project/ViewPage.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStringList>
#include <QVBoxLayout>

namespace pelm {

namespace {

using namespace controls;

// Makes an edit field owned by its parent and sets its object name, by which findChild can look it
// up.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* e = named(new QLineEdit(text, parent), name);
    return e;
}

// A field that is never laid out or shown here and just holds a text. The version fields below are
// of this kind; buildOnlineServicesPage reads three of them.
QLineEdit* hiddenEdit(QWidget* parent, const char* name) {
    auto* e = edit(parent, name);
    e->hide();
    return e;
}

} // namespace

// Builds from the outside in: layout, page control, sheets, group boxes, then the contents of the
// pages. Each step uses the one before it. The main menu and the option items must already exist,
// as they are placed and connected here.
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
    // The stretch factor of 1 gives the pages all the spare height.
    outer->addWidget(PageControl1, 1);
    // sheetNames, captions and sheets are read with the same index and must keep the same order
    // and length. Index 5, for example, is TabSheet6 with the caption "Options".
    const char* sheetNames[] = {"TabSheet1",  "TabSheet2",  "TabSheet3", "TabSheet4", "TabSheet5",
                                "TabSheet6",  "TabSheet7",  "TabSheet8", "TabSheet9", "TabSheet10",
                                "TabSheet11", "TabSheet12", "TabSheet13"};
    const QStringList captions = {"Pelm",    "Settings",   "Menu",     "Chapters", "MenuGen",
                                  "Options", "Filesystem", "Tools",    "MPlex",    "View",
                                  "Log",     "XML",        "DEZO Help"};
    TTabsheet** sheets[] = {&TabSheet1,  &TabSheet2,  &TabSheet3, &TabSheet4, &TabSheet5,
                            &TabSheet6,  &TabSheet7,  &TabSheet8, &TabSheet9, &TabSheet10,
                            &TabSheet11, &TabSheet12, &TabSheet13};
    // Each of these five pages is reached through two pointers to one object: the typed one for
    // its own members and the sheet one for the tab loop. They must be set before the loop, which
    // would otherwise put a plain sheet in their place.
    TabSheet1 = PelmPage = new TPelmPage(App.Project);
    TabSheet2 = SettingsPage = new TSettingsPage;
    TabSheet6 = OptionsPage = new TOptionsPage;
    TabSheet10 = ViewPage = new TViewPage(App.Project);
    TabSheet11 = LogPage = new TLogPage;
    for (int i = 0; i < 13; ++i) {
        // Only sheets that are still null get a plain TTabsheet: index 0 keeps the Pelm page,
        // while index 2 gets a new sheet. This relies on the sheet pointers starting as null.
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
    // The array counts from 0 and the names from 1: index 18 becomes "GroupBox19", the box that
    // buildSlideShowControls fills. The boxes have no parent yet; they get one when a page takes
    // them in.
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
    // The box passed in must exist by now, so this has to stay below the loop that creates the
    // group boxes.
    PelmPage->build(GroupBox22);

    // Settings tab; the chapter-picture box (GroupBox5) is filled with it.
    SettingsPage->build(
        {GroupBox6, GroupBox2, GroupBox1, GroupBox3, GroupBox4, GroupBox17, GroupBox5});
    // Set after build(), so filling the page with its controls can't mark the project as changed
    // through this callback.
    SettingsPage->host.settingChanged = [] { App.Project.ProjectChanged = true; };
    SettingsPage->host.tmpgencBrowsed = [this] { tmpgencBrowsed(); };
    SettingsPage->host.toolsFolderChosen = [this](const QString& folder) {
        toolsFolderChosen(folder);
    };

    // Options tab.
    OptionsPage->build(GroupBox10);
    OptionsPage->host.optionChanged = [] { App.Project.ProjectChanged = true; };

    // The option items and their check boxes keep each other in step.
    connect(EnableVFAPIAVIformenuwork1, &QAction::triggered, SettingsPage->VFAPI,
            &QCheckBox::setChecked);
    // toggled also reports changes made by code, so the item follows those too. There is no
    // endless loop: triggered is not sent by setChecked, and setting a state that already holds
    // sends no signal. A click on the item checks the box, whose toggled then finds the item
    // already checked.
    connect(SettingsPage->VFAPI, &QCheckBox::toggled, EnableVFAPIAVIformenuwork1,
            &QAction::setChecked);
    connect(EnablePreviewwithMediaPlayeronChapterTab1, &QAction::triggered, SettingsPage->EnableMP,
            &QCheckBox::setChecked);
}

} // namespace pelm
