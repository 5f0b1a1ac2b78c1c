// The main window's start-up sequence.
#include "frame/AppState.h"
#include "frame/CommandLine.h"
#include "frame/Gauges.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "frame/Settings.h"
#include "frame/SettingsBinding.h"
#include "frame/SettingsPage.h"
#include "frame/Skins.h"
#include "frame/Splash.h"
#include "frame/credits.h"
#include "menugen/MenuGenPage.h"
#include "menugen/WorkFiles.h"
#include "platform/AppFolders.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/DiscDescription.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/DiscFiles.h"
#include "project/DiscFormatChoice.h"
#include "project/FilesystemPage.h"
#include "project/NewProject.h"
#include "project/PelmPage.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"
#include "services/OnlineServicesPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace pelm {

namespace {

// Takes the main window from constructed to ready for use. FormCreate runs a fixed list of named
// steps, each passed to runStep as a lambda. The order carries the dependencies: the program
// folder comes before the settings file, the settings groups before the steps that read the
// controls they fill, and the lists and counters before the root item. Steps pass results on
// through the global App, through the window's own controls and through locals of FormCreate
// captured by reference. The small methods at the end do the work of single steps: gauge faces,
// the default disc tree and the root item.
QIcon makeIcon(const QColor& disc) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(disc);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    return QIcon(QPixmap::fromImage(img));
}

} // namespace

// One step of the start-up. An error inside a step is shown in the error box
// and the following steps still run, so the window always opens complete.
void TForm1::runStep(const char*, const std::function<void()>& step) {
    // The name in the first argument is not used here; it labels the step for whoever reads
    // FormCreate.
    Guarded(step);
}

// The locals declared first outlive the steps, so what one step stores in them a later one can
// read. A step that breaks off leaves them, and App, as far as it got, and the next steps work
// with that.
void TForm1::FormCreate() {
    StartSwitches switches;
    // Made before the program folder is known. The "settings file" step replaces it with one for
    // App.AppDir; it is declared out here because the settings groups and the file association
    // need the same object.
    SettingsFile settings(QString{});
    MainWindowSettings controls(this);
    const VersionRecord v = ReadVersionRecord();

    runStep("help files", [&] {
        const QString programDir = QCoreApplication::applicationDirPath();
        App.HelpFile = programDir + QStringLiteral("/PELM.HLP");
        App.ChmHelpFile = programDir + QStringLiteral("/PELM.CHM");
    });
    runStep("temp folder", [&] {
        // A run that was killed could not take its work folder away.
        RemoveEndedRunTempDirs();
        App.TempDir = MakeRunTempDir();
    });
    runStep("icons", [&] {
        IconImage2 = makeIcon(QColor(0, 0, 200));
        IconImage3 = makeIcon(QColor(200, 0, 0));
        setWindowIcon(IconImage2);
    });
    // Has to run before "project name" and "settings file", which both read the parsed switches.
    runStep("switches", [&] {
        switches = ParseSwitches(arguments_);
        App.NoCheckSwitch = switches.noCheck;
    });
    runStep("version texts", [&] {
        // With ProductName "PELM", Version "1.2", Release "3" and Build "45" this gives "PELM v1.2
        // beta Rel. 3 (build 45)". The window title and the "version label" step read the text
        // back from this label, so its form matters beyond the display.
        Version->setText(v.ProductName + QStringLiteral(" v") + v.Version +
                         QStringLiteral(" beta Rel. ") + v.Release + QStringLiteral(" (build ") +
                         v.Build + QLatin1Char(')'));
        // These texts are also data: "settings file" passes PelmVer and Release to the settings,
        // and the image build puts PelmVersion into the disc description. They must be set before
        // either.
        PelmVer->setText(RemoveDots(v.Version));
        Release->setText(v.Release);
        PelmVersion->setText(v.ProductName + RemoveDots(v.Version) + QLatin1Char('R') + v.Release);
        Pelm082Rel31->setText(v.ProductName + QStringLiteral(" v") + v.Version +
                              QStringLiteral(" beta Rel. ") + v.Release);
    });
    runStep("program folder", [&] {
        // named even when it cannot be made, so that later steps never fall back
        // to the current folder
        App.AppDir = ProgramDataDir();
        App.AppDir = MakeProgramDataDir();
        App.SkinBitmap = QImage();
    });
    runStep("work folders", [&] {
        // The three folders are made below App.AppDir, which is why the "program folder" step
        // comes first.
        for (const char* sub : {"plugins", "slideshow", "menues"})
            QDir(App.AppDir).mkpath(QString::fromLatin1(sub)); // a failure is not reported
        RemoveEndedMenuRuns(App.AppDir);
    });
    runStep("project name", [&] {
        // A project named on the command line wins over the default name. The step settles the
        // name and the title; it does not read the project.
        App.ProjectFileName =
            switches.project.isEmpty() ? App.defaultProjectFileName() : switches.project;
        setWindowTitle(Version->text() + QStringLiteral(" - ") +
                       ExtractFileName(App.ProjectFileName));
    });
    runStep("settings file", [&] {
        settings = SettingsFile(App.AppDir);
        settings.open(switches, PelmVer->text(), Release->text());
    });
    // The groups are read in three goes: A before the language starts, B before the tools path and
    // the disc tree are set up, C after the automatic adding. Moving one changes which control
    // values the steps in between see.
    runStep("settings A", [&] { settings.readGroup('A', controls); });
    runStep("language", [&] { StartLanguage(); });
    runStep("file association", [&] {
        if (!settings.registered()) {
            RegisterFileType(QStringLiteral("ppf"), QCoreApplication::applicationFilePath());
            // Marked after the registration, so an error in RegisterFileType leaves the mark
            // unset.
            settings.setRegistered();
        }
    });
    runStep("settings B", [&] {
        settings.readGroup('B', controls);
        setToolsPath(SettingsPage->cygwinUtils->text());
    });
    // The layout depends on the disc type chosen on the settings page, so it follows settings B,
    // and it must stand before the next step adds files to the disc.
    runStep("disc file system", [&] { buildDefaultDiscTree(); });
    runStep("automatic adding", [&] {
        TFilesystemPage& page = *FilesystemPage;
        // The tick decides both things: the listing of App.AutoAddDir now and whether the button
        // can be used afterwards.
        if (page.AutoAddFiles->isChecked()) {
            page.AutoAddFilesButton->setEnabled(true);
            page.listfiles(App.AutoAddDir, QStringLiteral("*.*"), true);
        } else {
            page.AutoAddFilesButton->setEnabled(false);
        }
    });
    runStep("settings C", [&] { settings.readGroup('C', controls); });
    runStep("plug-ins", [&] {
        SplashProgress(QStringLiteral("Loading Plugins..."));
        if (!DontloadPlugIns1->isChecked())
            LoadAllPlugins();
        SplashProgress(QStringLiteral("checking Utils..."));
    });
    runStep("online services", [&] { OnlineServicesPage->ApplyServiceHost(); });
    runStep("chapter import items", [&] {
        for (const char* caption : {"ChapterXtractor Chapter Import", "SmartRipper Chapter Import",
                                    "BrankDB Chapter Import"}) {
            // The items are found by caption, after the plug-ins have had their chance to load.
            // The "&" of a keyboard shortcut is taken out first, so "&SmartRipper Chapter Import"
            // still matches, and case does not count. The break ends the search for this caption,
            // so one item per caption is disabled.
            for (QAction* a : PlugIns1->actions()) {
                QString text = a->text();
                text.remove(QLatin1Char('&'));
                if (text.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0) {
                    a->setEnabled(false);
                    break;
                }
            }
        }
    });
    runStep("tray icon", [&] { AddTrayIcon(); });
    runStep("project controls", [&] {
        App.Project.MainMenuNode = nullptr;
        TreePage->PreviewMode->setEnabled(false);
        PreviewSVCD1->setEnabled(false);
        // A starting value; the "gauges" step overwrites it when files were added automatically,
        // so that step has to stay behind this one.
        PelmPage->Megabytes->setText(QStringLiteral("0 MB"));
        InstalledUtils->setCurrentText(QStringLiteral("Installed Utils"));
    });
    runStep("gauges", [&] {
        prepareGauge(PelmPage->Image3);
        PelmPage->MemoryShow();
        // The files added automatically a moment ago are on the disc already.
        App.Project.ProjectSizeBytes = ExtraFileBytes(App.Project.Iso);
        // With a size of 0 the "0 MB" set earlier stays.
        if (App.Project.ProjectSizeBytes > 0)
            PelmPage->Megabytes->setText(App.Project.megabytesText());
        prepareGauge(PelmPage->Image2);
    });
    runStep("chapter import", [&] {
        App.DEZOPostMode.clear();
        ChapterInputPage->importOptionsOff();
    });
    runStep("drop targets", [&] {
        TreePage->TreeView2->setAcceptDrops(true);
        FilesystemPage->ISO->setAcceptDrops(true);
    });
    runStep("menu button", [&] {
        // Page and button are tested because either may be null; the caption is then skipped.
        if (MenuGenPage && MenuGenPage->MotionMenu) {
            MenuGenPage->MotionMenu->setText(
                QStringLiteral("     Generate Still\r\n or Motion Menues\r\nfrom your Chapters"));
        }
    });
    runStep("PBC grid", [&] { TreePage->setupPbcGrid(); });
    runStep("target lists", [&] { App.Project.resetLists(); });
    runStep("chapter controls", [&] {
        ChapterTab->setPlayerCommandsEnabled(false);
        PageControl1->setCurrentWidget(TabSheet1);
        // The first page's first control is "Create cue/bin": the window
        // opens with the tabs in the focus, so no key starts a build.
        PageControl1->tabBar()->setFocus();
    });
    runStep("counters", [&] {
        App.Project.IntroCount = App.Project.MenuCount = 0;
        App.Project.MovieCount = App.Project.AudioCount = 0;
    });
    runStep("tools", [&] { LookForTools(); });
    // Comes after the target lists and counters are set, because makeRootItem carries those values
    // over its project reset.
    runStep("root item", [&] { makeRootItem(); });
    runStep("item commands", [&] {
        // Two loops, since QWidget and QAction share no base class with setEnabled. Buttons and
        // menu items are disabled together.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 TreePage->AddMenu, TreePage->AddMPEG, TreePage->AddAudio, TreePage->DeleteItem1})
            w->setEnabled(false);
        for (QAction* a :
             {MenuGeneratorforStillMenu1, AddMenu1, AddAudio1, AddMPEG1, DeleteItem, ChangeMenu1})
            a->setEnabled(false);
    });
    runStep("version label", [&] {
        setPanelText(0, Version->text());
        QString text = Version->text();
        // Cuts the build part off again: "PELM v1.2 beta Rel. 3 (build 45)" becomes "PELM v1.2
        // beta Rel. 3". The search text must be put together exactly as in "version texts", or
        // nothing is removed.
        text.remove(QStringLiteral(" (build ") + v.Build + QLatin1Char(')'));
        PelmPage->Label9->setText(text);
        PelmPage->ScrollingCredits1->setCredits(ProgramCredits(text));
    });
    runStep("CD-i test", [&] {
        // Without the CD-i files a VCD is written without the CD-i application;
        // VCD 2.0 stays available either way.
        const bool cdi = QFileInfo::exists(CdiFilePath(App.AppDir, QStringLiteral("cdi_vcd.app")));
        setPanelText(1, cdi ? QStringLiteral("CDi available") : QStringLiteral("No CDi directory"));
    });
    runStep("VCDImager test", [&] { TestVCDImager(); });
    SplashProgress(QStringLiteral("starting PELM..."));
    // Set outside the steps and after the last of them, so it does not depend on how a single step
    // ended.
    startUpDone_ = true;
}

// A gauge's empty face: the inactive-border colour inside a black frame.
void TForm1::prepareGauge(QLabel* image) {
    // The face is drawn for the label's size at this moment; a later resize does not redraw it
    // here.
    image->setPixmap(QPixmap::fromImage(GaugeFace(image->size(), GaugeFaceColor())));
}

// The fixed folders and files of the disc's file system for the disc type.
void TForm1::buildDefaultDiscTree() {
    BuildDiscLayout(App.Project, ChosenDiscType(*SettingsPage));
}

// The project's root item "CD" with its record.
void TForm1::makeRootItem() {
    ProjectModel& m = App.Project;
    // Copies, not references, because resetProject works on the same model. Qt shares the list
    // data until one side changes, so they cost little.
    const QStringList targets = m.TargetList, timings = m.JumpTimingList;
    const int intro = m.IntroCount, menu = m.MenuCount, movie = m.MovieCount, audio = m.AudioCount;
    m.resetProject();
    // the lists and counters stay as the earlier steps left them
    m.TargetList = targets;
    m.JumpTimingList = timings;
    m.IntroCount = intro;
    m.MenuCount = menu;
    m.MovieCount = movie;
    m.AudioCount = audio;
    // RootNode is used without a test: resetProject must leave a root node behind, and this line
    // must stay after it.
    MakeRootRecord(*m.RootNode->data());
    // Refers to the root's own record, not a copy, so it has to be set anew when the root is
    // replaced.
    m.ItemDetail = m.RootNode->data();
    // Last, so that views told of the change find the finished record and the restored lists.
    m.Tree.notifyChanged();
}

} // namespace pelm
