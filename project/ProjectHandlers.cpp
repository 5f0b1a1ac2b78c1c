// The main window's side of the project tree page (its menu items), "Add Movie",
// the typed chapter inputs, the import options and the Chapters tab: each
// reads its controls, calls the project logic and shows the result.
#include "frame/AppState.h"
#include "frame/DigitKeys.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "project/ChapterTab.h"
#include "project/Chapters.h"
#include "project/DiscFiles.h"
#include "project/DiscFormatChoice.h"
#include "project/PelmPage.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

} // namespace

ChapterSettings TForm1::chapterSettings() const {
    ChapterSettings s;
    s.tv = SettingsPage->sPAL->isChecked() ? TvSystem::Pal : TvSystem::Ntsc;
    s.ntscRate = SettingsPage->sNTSCf->text();
    s.menuLoop = SettingsPage->MenuLoop->isChecked();
    s.loopDelayed = SettingsPage->LoopDelayed->isChecked();
    s.loopSecs = SettingsPage->LoopSecs->text();
    return s;
}

void TForm1::AddMPEG1Click() {
    AddMovieCommand(App.Project, SettingsPage->VFAPI->isChecked(), ChosenDiscType(*SettingsPage));
}

// The typed inputs act on Enter; every other key only marks the project changed.
void TForm1::SecondsKeyPress(QChar key) {
    App.Project.ProjectChanged = true;
    if (key == QChar(13))
        SecondsInput(App.Project, chapterSettings(), Seconds->text());
}

void TForm1::MinutesKeyPress(QChar key) {
    App.Project.ProjectChanged = true;
    if (key == QChar(13))
        Minutes->setText(MinutesInput(App.Project, chapterSettings(), Minutes->text()));
}

void TForm1::sFramesKeyPress(QChar key) {
    App.Project.ProjectChanged = true;
    if (key == QChar(13))
        sFrames->setText(FramesInput(App.Project, chapterSettings(), sFrames->text()));
}

void TForm1::ESecondsKeyPress(QChar key) {
    App.Project.ProjectChanged = true;
    if (key == QChar(13))
        EverySecondsInput(App.Project, chapterSettings(), ESeconds->text(), MovieLength->text());
}

void TForm1::ImportStyleChange() {
    for (QLabel* unit : {Label69, Label56, Label65, Label67})
        unit->setText(ImportStyle->currentText());
}

void TForm1::morethanoneClick() {
    ChapterTab->host.setImportDetailsEnabled(morethanone->isChecked());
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
    connect(AddChapterstoMPEG1, &QAction::triggered, this,
            [this] { Guarded([this] { ChapterTab->TreeView2DblClick(); }); });

    auto addMovie = [this] { Guarded([this] { AddMPEG1Click(); }); };
    connect(TreePage->AddMPEG, &QPushButton::clicked, this, addMovie);
    connect(AddMPEG1, &QAction::triggered, this, addMovie);

    // Typed chapter inputs: Enter in the field or its "Do" button.
    struct Input {
        QLineEdit* edit;
        QPushButton* doButton;
        void (TForm1::*handler)(QChar);
    };
    for (const Input& in : {Input{Seconds, Button27, &TForm1::SecondsKeyPress},
                            Input{Minutes, Button28, &TForm1::MinutesKeyPress},
                            Input{sFrames, Button29, &TForm1::sFramesKeyPress},
                            Input{ESeconds, Button30, &TForm1::ESecondsKeyPress}}) {
        auto enter = [this, h = in.handler] { Guarded([=, this] { (this->*h)(QChar(13)); }); };
        connect(in.edit, &QLineEdit::returnPressed, this, enter);
        connect(in.doButton, &QPushButton::clicked, this, enter);
        connect(in.edit, &QLineEdit::textEdited, this, [] { App.Project.ProjectChanged = true; });
    }
    // Import options take whole numbers; the third disc's size a point too.
    // A negative offset comes only from its up-down.
    for (QLineEdit* e : {CD1Size, CD2Size, CD4Size, ThisIsCD, ImportOffset, SettingsPage->CWidth,
                         SettingsPage->CHeight})
        FilterDigits(e);
    FilterDigits(CD3Size, QStringLiteral("."));
    ConnectGuarded(ImportStyle, &QComboBox::currentTextChanged, this, &TForm1::ImportStyleChange);
    ConnectGuarded(morethanone, &QCheckBox::toggled, this, &TForm1::morethanoneClick);

    // Switching the preview off leaves no movie length to show.
    connect(SettingsPage->EnableMP, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            MovieLength->setText(QStringLiteral("0:00"));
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
        for (QWidget* w : std::initializer_list<QWidget*>{
                 Seconds, Minutes, sFrames, ESeconds, Button27, Button28, Button29, Button30,
                 morethanone, GroupBox16, ImportOffset, UpDown6})
            w->setEnabled(on);
        for (QAction* a : ChapterImportItems(PlugIns1))
            a->setEnabled(on);
    };
    host.setImportDetailsEnabled = [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{ImportStyle, CD1Size, CD2Size, CD3Size,
                                                          CD4Size, ThisIsCD, UpDown7})
            w->setEnabled(on);
    };
    host.chaptersLoaded = [this] { sFrames->clear(); };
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
