// The main window's side of the project tree page (its menu items), "Add Movie"
// and the Chapters tab with the chapter inputs beside it: the window wires the
// pages to each other and to its Settings tab.
#include "frame/AppState.h"
#include "frame/DigitKeys.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/ToolRun.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/ToolNames.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/Chapters.h"
#include "project/DiscFiles.h"
#include "project/DiscFormatChoice.h"
#include "project/EntryPoints.h"
#include "project/PelmPage.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <memory>

namespace pelm {

namespace {

// The plug-ins' chapter-import items that follow the movie selection.
QList<QAction*> ChapterImportItems(QMenu* plugIns) {
    QList<QAction*> items;
    if (!plugIns)
        return items;
    static const QStringList captions = {QStringLiteral("&ChapterXtractor Chapter Import"),
                                         QStringLiteral("&SmartRipper Chapter Import")};
    for (QAction* a : plugIns->actions())
        if (captions.contains(a->text()))
            items << a;
    return items;
}

// The access points of a movie as vcdxminfo lists them, read once for the
// file as it stands (its size and time): a scan of a whole movie takes a
// while. Nothing while another tool runs, or when vcdxminfo is not there or
// fails: the chapters are then told apart by their frames.
std::optional<std::vector<double>> MovieAccessPoints(const QString& file) {
    struct Known {
        QDateTime modified;
        qint64 size = 0;
        std::vector<double> points;
    };
    static QHash<QString, Known> known;
    const QFileInfo info(file);
    if (!info.isFile()) {
        return std::nullopt;
    }
    const QString key = info.absoluteFilePath();
    if (const auto it = known.constFind(key);
        it != known.cend() && it->modified == info.lastModified() && it->size == info.size()) {
        return it->points;
    }
    const QString vcdxminfo = ToolFile(QStringLiteral("vcdxminfo.exe"));
    if (vcdxminfo.isEmpty()) {
        return std::nullopt;
    }
    const ToolRunResult run = RunTool(ToolCommand{vcdxminfo, AccessPointsParameters(key)});
    if (!run.started || run.exitCode != 0) {
        return std::nullopt;
    }
    std::vector<double> points = ReadAccessPoints(run.lines);
    if (points.empty()) {
        return std::nullopt;
    }
    known.insert(key, Known{info.lastModified(), info.size(), points});
    return points;
}

} // namespace

ChapterSettings TForm1::chapterSettings() const {
    ChapterSettings s;
    s.tv = SettingsPage->sPAL->isChecked() ? TvSystem::Pal : TvSystem::Ntsc;
    s.ntscRate = SettingsPage->sNTSCf->text();
    s.menuLoop = SettingsPage->MenuLoop->isChecked();
    s.loopDelayed = SettingsPage->LoopDelayed->isChecked();
    s.loopSecs = SettingsPage->LoopSecs->text();
    s.accessPoints = MovieAccessPoints;
    return s;
}

void TForm1::AddMPEG1Click() {
    AddMovieCommand(App.Project, SettingsPage->VFAPI->isChecked(), ChosenDiscType(*SettingsPage));
}

void TForm1::connectProjectHandlers() {
    ProjectModel& m = App.Project;

    // Menu tab: the page fills the grid and sets its buttons; the window's
    // menu items follow the selection with them.
    ProjectTreePageHost& tree = TreePage->host;
    tree.discType = [this] { return ChosenDiscType(*SettingsPage); };
    tree.readCommands = [this](CommandStates& s) {
        s.MenuGenerator = MenuGeneratorforStillMenu1 && MenuGeneratorforStillMenu1->isEnabled();
        s.ChangeMenu = ChangeMenu1->isEnabled();
        s.AddAudio = AddAudio1->isEnabled();
    };
    tree.applyCommands = [this](const CommandStates& s) {
        AddMenu1->setEnabled(s.AddMenu);
        PreviewSVCD1->setEnabled(s.Preview);
        if (MenuGeneratorforStillMenu1) {
            MenuGeneratorforStillMenu1->setEnabled(s.MenuGenerator);
        }
        ChangeMenu1->setEnabled(s.ChangeMenu);
        AddMPEG1->setEnabled(s.AddMovie);
        AddAudio1->setEnabled(s.AddAudio);
        DeleteItem->setEnabled(s.DeleteItem);
        for (QAction* a : ChapterImportItems(PlugIns1)) {
            a->setEnabled(s.ChapterImport);
        }
    };
    tree.followsTree = [this] { return startUpDone_; };
    tree.chapterNumbers = [this] { return SettingsPage->CNumbers->isChecked(); };
    tree.menuLoop = [this] { return SettingsPage->MenuLoop->isChecked(); };
    tree.openMovie = [this] { ChapterTab->TreeView2DblClick(); };
    tree.movieDropped = [this](const QString& file) { AddDroppedMPEG(file); };
    m.sizeChanged = [this](int) { PelmPage->ShowProjectSize(); };
    NodeTreeView* TreeView2 = TreePage->TreeView2;

    // The tree's popup menu.
    PopupMenu1 = new QMenu(TreeView2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddChapterstoMPEG1 = PopupMenu1->addAction(QStringLiteral("Add Chapters to Movie"));
    AddChapterstoMPEG1->setObjectName(QStringLiteral("AddChapterstoMPEG1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({AddMPEG1, AddAudio1, ChangeMenu1, DeleteItem});
    TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView2, &QWidget::customContextMenuRequested, this,
            [this, TreeView2](const QPoint& p) {
                PopupMenu1->popup(TreeView2->viewport()->mapToGlobal(p));
            });
    ConnectGuarded(AddChapterstoMPEG1, &QAction::triggered, this,
                   [this] { ChapterTab->TreeView2DblClick(); });

    ConnectGuarded(TreePage->AddMPEG, &QPushButton::clicked, this, &TForm1::AddMPEG1Click);
    ConnectGuarded(AddMPEG1, &QAction::triggered, this, &TForm1::AddMPEG1Click);

    // Typed chapter inputs and import options: the page beside the Chapters tab.
    ChapterInputPageHost& inputs = ChapterInputPage->host;
    inputs.chapterSettings = [this] { return chapterSettings(); };
    inputs.movieLength = [this] { return ChapterTab->MovieLength->text(); };
    // The chapter picture's size takes digits only.
    for (QLineEdit* e : {SettingsPage->CWidth, SettingsPage->CHeight}) {
        FilterDigits(e);
    }

    // Switching the preview off leaves no movie length to show.
    connect(SettingsPage->EnableMP, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            ChapterTab->MovieLength->setText(QStringLiteral("0:00"));
    });

    ChapterTabHost& host = ChapterTab->host;
    host.settings = [this] {
        ChapterTabSettings s;
        s.chapter = chapterSettings();
        s.preview = SettingsPage->EnableMP->isChecked();
        s.vfapi = SettingsPage->VFAPI->isChecked();
        s.trackBar = SettingsPage->CTrackBar->isChecked();
        s.pictureWidth = SettingsPage->CWidth->text();
        s.pictureHeight = SettingsPage->CHeight->text();
        return s;
    };
    host.disablePreview = [this] { SettingsPage->EnableMP->setChecked(false); };
    host.setPictureWidth = [this](const QString& t) { SettingsPage->CWidth->setText(t); };
    host.setPictureHeight = [this](const QString& t) { SettingsPage->CHeight->setText(t); };
    // A double click on a movie switches to the Chapters tab and sets it up
    // itself; the rest of the page change still runs then.
    host.showChaptersTab = [this] {
        chaptersSetUpByCaller_ = true;
        const auto done = qScopeGuard([this] { chaptersSetUpByCaller_ = false; });
        PageControl1->setCurrentWidget(TabSheet4);
    };
    // Choosing a movie in the list selects its node: the tree's change event.
    host.fillPbcGrid = [this] { TreePage->TreeView2Changing(); };
    host.setChapterInputsEnabled = [this](bool on) {
        ChapterInputPage->setInputsEnabled(on);
        for (QAction* a : ChapterImportItems(PlugIns1)) {
            a->setEnabled(on);
        }
    };
    host.setImportDetailsEnabled = [this](bool on) {
        ChapterInputPage->setImportDetailsEnabled(on);
    };
    host.chaptersLoaded = [this] { ChapterInputPage->chaptersLoaded(); };
    host.colourForm = [this](TMMForm& dialog) { dialog.SetColor(Color); };
}

void TForm1::AddDroppedMPEG(const QString& FileName) {
    ProjectModel& m = App.Project;
    if (!m.Tree.selected())
        m.Tree.select(m.RootNode);
    TreeNode* target = DropTargetForMovie(m, m.Tree.selected());
    // The same check as "Add Movie": a program stream comes in whatever its
    // extension, anything else is refused with the reason.
    if (!target || !AcceptMovieFile(FileName, ChosenDiscType(*SettingsPage)))
        return;
    m.ProjectChanged = true;
    TreeNode* movie = AddMPEGFile(m, FileName, target);
    if (movie && SettingsPage->VFAPI->isChecked()) {
        const QString avi = PromptOpenFile(QString(), QStringLiteral("VFAPI-AVI|*.avi"), QString(),
                                           QStringLiteral("*.avi"));
        if (!avi.isEmpty() && movie->data())
            movie->data()->VfapiFile = avi;
    }
}

} // namespace pelm
