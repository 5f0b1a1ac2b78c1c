// The main window's side of the project subsystem: it places the project pages
// on their tabs, and holds the project file, new-project and disc-type commands
// and the close sequence, which reach across the subsystems.
#include "frame/AppState.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/OptionsPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/ToolRun.h"
#include "platform/AppFolders.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/DiscFormatChoice.h"
#include "project/FileAssociation.h"
#include "project/FilesystemPage.h"
#include "project/NewProject.h"
#include "project/PelmPage.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

void TForm1::buildProjectControls() {
    // Menu tab: the project tree with its buttons, and beside it the PBC grid.
    TreePage = new TProjectTreePage(App.Project, TabSheet3, GroupBox23, this);
    // The disc's volume label, intros and extro (stored in the project file).
    auto* discBox = new QWidget;
    auto* disc = new QFormLayout(discBox);
    VolumeID = named(new QLineEdit, "VolumeID");
    disc->addRow(named(new QLabel(QStringLiteral("Volume ID")), "Label34"), VolumeID);
    disc->addRow(named(new QLabel(QStringLiteral("up to 31 letters, digits and _")), "lVolumeID"));
    MultipleIntros = named(new QCheckBox(QStringLiteral("Multiple Intros")), "MultipleIntros");
    disc->addRow(MultipleIntros);
    Intro = named(new QLineEdit, "Intro");
    Intro->setReadOnly(true);
    disc->addRow(QStringLiteral("Intro"), Intro);
    MIntro = named(new QComboBox, "MIntro");
    MIntro->setEditable(true);
    disc->addRow(QStringLiteral("Intros"), MIntro);
    Extro = named(new QLineEdit, "Extro");
    Extro->setReadOnly(true);
    disc->addRow(QStringLiteral("Extro"), Extro);
    TreePage->addColumn(discBox);

    // Chapters tab: the player, the chapter list and the pictures on the left,
    // the typed inputs and the import options on the right.
    auto* chap = new QHBoxLayout(TabSheet4);
    ChapterTab = new TChapterTab(App.Project, TabSheet4);
    chap->addWidget(ChapterTab, 1);
    ChapterTab->MovieLength->setText(QStringLiteral("0:00")); // no movie open yet
    ChapterInputPage = new TChapterInputPage(App.Project, GroupBox16, TabSheet4);
    chap->addWidget(ChapterInputPage);

    // Filesystem tab: the disc file-system tree and the extra files.
    auto* fileSystem = new QVBoxLayout(TabSheet7);
    fileSystem->setContentsMargins(0, 0, 0, 0);
    FilesystemPage = new TFilesystemPage(App.Project, GroupBox11, TabSheet7);
    fileSystem->addWidget(FilesystemPage);
    FilesystemPage->host.autoAddDir = [] { return App.AutoAddDir; };
    FilesystemPage->host.setAutoAddDir = [](const QString& folder) { App.AutoAddDir = folder; };
    FilesystemPage->host.colourForm = [this](TMMForm& dialog) { dialog.SetColor(Color); };

    connectProjectHandlers();
    buildMenuCommands();
    buildProjectFileCommands();
    buildSlideShowControls();
}

namespace {

QAction* projectItem(QMenu* menu, QAction* before, const char* name, const QString& caption,
                     const QKeySequence& keys = {}) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    menu->insertAction(before, a);
    return a;
}

const QString kSaveQuestion = QStringLiteral("Do you want to save your project?");
const QString kProjectFilter = QStringLiteral("PELM Project (*.ppf)|*.ppf");

// The caption names the project that is open, by the name it is saved under.
void showProjectName(TForm1& f) {
    f.setWindowTitle(f.Version->text() + QStringLiteral(" - ") +
                     ExtractFileName(App.ProjectFileName));
}

} // namespace

void TForm1::buildProjectFileCommands() {
    QAction* first = Project1->actions().value(0);
    New1 = new QMenu(QStringLiteral("New"), Project1);
    New1->setObjectName(QStringLiteral("New1"));
    Project1->insertMenu(first, New1);
    VCDPAL1 = projectItem(New1, nullptr, "VCDPAL1", QStringLiteral("VCD PAL"));
    VCDNTSC1 = projectItem(New1, nullptr, "VCDNTSC1", QStringLiteral("VCD NTSC"));
    SVCDPAL1 = projectItem(New1, nullptr, "SVCDPAL1", QStringLiteral("SVCD PAL"),
                           QKeySequence(Qt::CTRL | Qt::Key_N));
    SVCDNTSC1 = projectItem(New1, nullptr, "SVCDNTSC1", QStringLiteral("SVCD NTSC"));
    for (QAction* a : {VCDPAL1, VCDNTSC1, SVCDPAL1, SVCDNTSC1})
        a->setCheckable(true);
    SVCDPAL1->setChecked(true);
    QFont bold = SVCDPAL1->font();
    bold.setBold(true);
    SVCDPAL1->setFont(bold);
    New1->addSeparator();
    Saveasstandard1 =
        projectItem(New1, nullptr, "Saveasstandard1", QStringLiteral("Save as standard"));
    LoadProject1 = projectItem(Project1, first, "LoadProject1", QStringLiteral("Load Project"),
                               QKeySequence(Qt::CTRL | Qt::Key_L));
    SaveProject1 = projectItem(Project1, first, "SaveProject1", QStringLiteral("Save Project"),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveProjectas1 =
        projectItem(Project1, first, "SaveProjectas1", QStringLiteral("Save Project as..."));
    Project1->insertSeparator(first);

    onTriggered(LoadProject1, &TForm1::LoadProject1Click);
    onTriggered(SaveProject1, &TForm1::SaveProject1Click);
    onTriggered(SaveProjectas1, &TForm1::SaveProjectas1Click);
    onTriggered(Saveasstandard1, &TForm1::Saveasstandard1Click);
    const std::pair<QAction*, int> modes[] = {
        {VCDPAL1, 1}, {VCDNTSC1, 2}, {SVCDPAL1, 3}, {SVCDNTSC1, 4}};
    for (auto [item, mode] : modes) {
        ConnectGuarded(item, &QAction::triggered, this,
                       [this, item, mode] { NewProjectItemClick(item, mode); });
    }

    // A radio button's handler runs whenever it becomes checked, by a click or by code.
    auto onChecked = [this](QRadioButton* r, void (TForm1::*fn)()) {
        ConnectGuarded(r, &QRadioButton::toggled, this, [this, fn](bool checked) {
            if (checked) {
                (this->*fn)();
            }
        });
    };
    onChecked(SettingsPage->VCD, &TForm1::VCDClick);
    onChecked(SettingsPage->SVCD, &TForm1::SVCDClick);
    onChecked(SettingsPage->VCD1, &TForm1::VCD1Click);
    // A menu item selects its radio button (whose handler then runs) and shows
    // the disc type again, also when the radio button was already selected.
    const std::pair<QAction*, QRadioButton*> discItems[] = {{VideoCD111, SettingsPage->VCD1},
                                                            {VideoCD201, SettingsPage->VCD},
                                                            {SVideoCD101, SettingsPage->SVCD}};
    for (auto [item, radio] : discItems)
        connect(item, &QAction::triggered, this, [this, item, radio] {
            radio->setChecked(true);
            for (QAction* a : {VideoCD111, VideoCD201, SVideoCD101})
                a->setChecked(a == item);
        });
    connect(PAL1, &QAction::triggered, this, [this] { SettingsPage->sPAL->setChecked(true); });
    connect(NTSC1, &QAction::triggered, this, [this] { SettingsPage->sNTSC->setChecked(true); });
    connect(SettingsPage->sPAL, &QRadioButton::toggled, this, [this](bool on) {
        PAL1->setChecked(on);
        NTSC1->setChecked(!on);
    });
}

// ---- the project file ----

namespace {

int checkedCode(std::initializer_list<std::pair<QRadioButton*, int>> group, int fallback) {
    for (auto [r, code] : group)
        if (r->isChecked())
            return code;
    return fallback;
}

void checkCode(std::initializer_list<std::pair<QRadioButton*, int>> group, int code) {
    for (auto [r, c] : group)
        if (c == code)
            r->setChecked(true);
}

ProjectFileHeader headerOf(const TForm1& f) {
    ProjectFileHeader h;
    h.VolumeID = f.VolumeID->text();
    h.DiscType = checkedCode(
        {{f.SettingsPage->VCD1, 1}, {f.SettingsPage->VCD, 2}, {f.SettingsPage->SVCD, 3}}, 3);
    h.TvSystem = checkedCode({{f.SettingsPage->sPAL, 1}, {f.SettingsPage->sNTSC, 2}}, 1);
    h.NtscRate = f.SettingsPage->sNTSCf->text();
    h.EndLoop = checkedCode({{f.SettingsPage->MenuLoop, 1},
                             {f.SettingsPage->EODLoop, 2},
                             {f.SettingsPage->TimeoutExtro, 3}},
                            1);
    const IntroFields i = f.introFields();
    h.MultipleIntros = i.MultipleIntros;
    if (h.MultipleIntros)
        h.MIntro = i.MIntroItems;
    else
        h.Intro = i.Intro;
    h.Extro = i.Extro;
    h.ExtroLoop =
        checkedCode({{f.SettingsPage->ExtroLoopEndless, 1}, {f.SettingsPage->ExtroLoopWait, 2}}, 1);
    h.ExtroLoopSec = f.SettingsPage->ExtroLoopSec->text();
    h.binfile = f.SettingsPage->binfile->text();
    h.Pathtotmpgenc = f.SettingsPage->Pathtotmpgenc->text();
    h.cygwinUtils = f.SettingsPage->cygwinUtils->text();
    const TOptionsPage& o = *f.OptionsPage;
    const QCheckBox* options[] = {o.Option1, o.Option2, o.Option3, o.Option4, o.Option5, o.Option6};
    for (size_t k = 0; k < 6; ++k)
        h.Options[k] = options[k]->isChecked();
    h.Option7 = o.Option7->text();
    h.Option8 = o.Option8->text();
    h.Option9 = o.Option9->text();
    return h;
}

void applyHeader(TForm1& f, const ProjectFileHeader& h) {
    f.VolumeID->setText(h.VolumeID);
    checkCode({{f.SettingsPage->VCD1, 1}, {f.SettingsPage->VCD, 2}, {f.SettingsPage->SVCD, 3}},
              h.DiscType);
    checkCode({{f.SettingsPage->sPAL, 1}, {f.SettingsPage->sNTSC, 2}}, h.TvSystem);
    f.SettingsPage->sNTSCf->setText(h.NtscRate);
    checkCode({{f.SettingsPage->MenuLoop, 1},
               {f.SettingsPage->EODLoop, 2},
               {f.SettingsPage->TimeoutExtro, 3}},
              h.EndLoop);
    const IntroFields i = IntroFieldsOf(h);
    f.MultipleIntros->setChecked(i.MultipleIntros);
    f.MIntro->clear();
    f.MIntro->addItems(i.MIntroItems);
    f.MIntro->setEditText(i.MIntroText);
    f.Intro->setText(i.Intro);
    f.Extro->setText(h.Extro);
    checkCode({{f.SettingsPage->ExtroLoopEndless, 1}, {f.SettingsPage->ExtroLoopWait, 2}},
              h.ExtroLoop);
    f.SettingsPage->ExtroLoopSec->setText(h.ExtroLoopSec);
    f.SettingsPage->binfile->setText(h.binfile);
    f.SettingsPage->Pathtotmpgenc->setText(h.Pathtotmpgenc);
    f.SettingsPage->cygwinUtils->setText(h.cygwinUtils);
    TOptionsPage& o = *f.OptionsPage;
    QCheckBox* options[] = {o.Option1, o.Option2, o.Option3, o.Option4, o.Option5, o.Option6};
    for (size_t k = 0; k < 6; ++k)
        options[k]->setChecked(h.Options[k]);
    o.Option7->setText(h.Option7);
    o.Option8->setText(h.Option8);
    o.Option9->setText(h.Option9);
}

// The save question before the open project goes (a load, a new project, the
// close). Yes saves under `name`. No drops the changes, but only once the
// project is really replaced: until then the changed mark is held back, so
// that the reset which follows asks nothing more, and it comes back when the
// project stays after all (a refused file, a generator that stays open, an
// error), so that the next close still asks. Escape (or closing the question)
// keeps the project open as it is: ask() is false then, and the caller goes
// no further.
class SaveQuestion {
public:
    SaveQuestion() = default;
    ~SaveQuestion() {
        if (held_) {
            App.Project.ProjectChanged = true;
        }
    }
    SaveQuestion(const SaveQuestion&) = delete;
    SaveQuestion& operator=(const SaveQuestion&) = delete;

    bool ask(TForm1& f, const QString& name);
    // The project was replaced or released: what No dropped is gone for good.
    void projectGone() { held_ = false; }

private:
    bool held_ = false;
};

bool SaveQuestion::ask(TForm1& f, const QString& name) {
    ProjectModel& m = App.Project;
    if (!m.ProjectChanged) {
        return true;
    }
    const int answer =
        MessageBox(kSaveQuestion, QStringLiteral("PELM"), pbYesNo, PromptIcon::Warning);
    if (answer != pbYes && answer != pbNo) {
        return false;
    }
    if (answer == pbNo) {
        m.ProjectChanged = false;
        held_ = true;
        return true;
    }
    const QString current = App.ProjectFileName;
    App.ProjectFileName = name;
    try {
        f.SaveProject1Click();
    } catch (...) {
        App.ProjectFileName = current;
        throw;
    }
    // An unnamed project saved under the name the user just chose keeps it.
    if (App.ProjectFileName == name) {
        App.ProjectFileName = current;
    }
    // No name given for an unnamed project: nothing was saved, so the
    // project stays as it is. Saved, it is unchanged.
    return !m.ProjectChanged;
}

} // namespace

namespace {

void writeProjectFile(TForm1& f) {
    ProjectFileData data;
    data.Marker = kProjectMarker;
    data.Header = headerOf(f);
    data.Header.DiscEntries = ProjectDiscEntries(App.Project);
    data.Nodes = ProjectNodes(App.Project);
    WriteProjectBytes(App.ProjectFileName, EncodeProjectFile(data));
    // What is on disk is the project: nothing left to ask about.
    App.Project.ProjectChanged = false;
}

} // namespace

void TForm1::SaveProject1Click() {
    // A project without a name of its own would land as Noname.ppf in the
    // program folder, where the user never looks for it.
    if (App.ProjectFileName == App.defaultProjectFileName()) {
        SaveProjectas1Click();
        return;
    }
    writeProjectFile(*this);
}

void TForm1::SaveProjectas1Click() {
    // A named project is saved again beside itself; an unnamed one where the
    // last project went, never into the program folder it is named after.
    if (App.ProjectFileName != App.defaultProjectFileName())
        SetLastFolder(FileKind::Projects, QFileInfo(App.ProjectFileName).absolutePath());
    const QString chosen =
        PromptSaveFile(FileKind::Projects, QString(), kProjectFilter,
                       ExtractFileName(App.ProjectFileName), QStringLiteral(".ppf"));
    if (chosen.isEmpty())
        return;
    App.ProjectFileName = chosen;
    showProjectName(*this);
    writeProjectFile(*this);
}

void TForm1::LoadProject1Click() {
    const QString chosen =
        PromptOpenFile(FileKind::Projects, QString(), kProjectFilter, QStringLiteral("*.ppf"));
    if (chosen.isEmpty())
        return;
    const QString previous = App.ProjectFileName;
    App.ProjectFileName = chosen;
    LoadProjectStill(previous);
}

void TForm1::LoadProjectStill(const QString& previousName) {
    ProjectModel& m = App.Project;
    const QString previous = previousName.isEmpty() ? App.defaultProjectFileName() : previousName;
    const QString target = App.ProjectFileName;
    SaveQuestion question;
    try {
        if (!question.ask(*this, previous)) {
            App.ProjectFileName = previous; // the open project stays, with its name
            showProjectName(*this);
            return;
        }
    } catch (...) {
        App.ProjectFileName = previous; // nothing was loaded: the name stays the open one's
        showProjectName(*this);
        throw;
    }
    if (!QFileInfo::exists(target))
        return;

    // The whole file is read and checked before anything is reset: a damaged
    // file leaves the open project and its name as they were.
    ProjectFileData data;
    ProjectLoadPlan plan;
    try {
        data = DecodeProjectFile(ReadProjectBytes(target));
        plan = PlanProjectLoad(data);
    } catch (const Exception& e) {
        // A project named at start was never open: the caption that named it
        // goes back to the open one's name too.
        App.ProjectFileName = previous;
        showProjectName(*this);
        MessageBox(e.message(), QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return;
    }

    if (!NewCD(1)) {
        App.ProjectFileName = previous;
        showProjectName(*this);
        return;
    }
    question.projectGone();
    showProjectName(*this);
    PageControl1->setCurrentWidget(TabSheet3);
    m.Tree.select(m.RootNode);
    applyHeader(*this, data.Header);
    ProjectLoadContext context;
    context.disc = ChosenDiscType(*SettingsPage);
    context.chapters = chapterSettings();
    BuildProjectFromFile(m, data, plan, context);
    RebuildDiscLayout(m, ChosenDiscType(*SettingsPage), introFields());
    PelmPage->ShowProjectSize();
    PelmPage->MemoryShow();
    m.ProjectChanged = false;
    // The project keeps every node; what would fail at the build is said now.
    const QStringList problems = ProjectMediaProblems(m);
    if (!problems.isEmpty())
        MessageBox(QStringLiteral("These files of the project are missing or are no MPEG program "
                                  "stream; the build will fail until they are replaced:\r\n") +
                       problems.join(QStringLiteral("\r\n")),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
}

// ---- new project and disc type ----

bool TForm1::NewCD(int mode) {
    ProjectModel& m = App.Project;
    SaveQuestion question;
    if (!question.ask(*this, App.ProjectFileName)) {
        return false;
    }
    // The generator works on the movies of the project that goes.
    if (!CloseMenuGenerator()) {
        return false;
    }
    ResetProjectForNew(m);
    question.projectGone();
    setWindowTitle(Version->text() + QStringLiteral(" - Noname.ppf"));
    TreePage->PreviewMode->setEnabled(false);
    PreviewSVCD1->setEnabled(false);
    PelmPage->Megabytes->setText(QStringLiteral("0 MB"));
    PelmPage->ProgressShow(0);
    PelmPage->MemoryShow();
    App.DEZOPostMode.clear();
    ReleaseOnlineLists();
    ChapterInputPage->importOptionsOff();
    TreePage->setupPbcGrid();
    ChapterTab->setPlayerCommandsEnabled(false);
    PageControl1->setCurrentIndex(0);
    m.Tree.select(nullptr);

    const NewCdMode chosen = ModeOf(mode);
    if (chosen.valid) {
        (chosen.disc == DiscType::Svcd ? SettingsPage->SVCD : SettingsPage->VCD)->setChecked(true);
        (chosen.tv == TvSystem::Ntsc ? SettingsPage->sNTSC : SettingsPage->sPAL)->setChecked(true);
    }
    BuildDiscLayout(m, ChosenDiscType(*SettingsPage));

    for (QWidget* w : std::initializer_list<QWidget*>{TreePage->AddMenu, TreePage->AddMPEG,
                                                      TreePage->AddAudio, TreePage->DeleteItem1})
        w->setEnabled(false);
    for (QAction* a :
         {AddMenu1, MenuGeneratorforStillMenu1, AddMPEG1, AddAudio1, DeleteItem, ChangeMenu1})
        a->setEnabled(false);
    Intro->clear();
    Extro->clear();
    VolumeID->clear();
    MIntro->clear();
    MIntro->setEditText(QString());
    MultipleIntros->setChecked(false);
    m.IntroCount = 0;
    m.SlideShowCount = 0;
    m.ProjectChanged = false;
    m.Tree.notifyChanged();
    return true;
}

void TForm1::NewProjectItemClick(QAction* item, int mode) {
    // Asked here too: a cancelled question keeps the project, its name and the
    // ticked item.
    SaveQuestion question;
    if (!question.ask(*this, App.ProjectFileName)) {
        item->setChecked(!item->isChecked());
        return;
    }
    if (!NewCD(mode)) {
        item->setChecked(!item->isChecked());
        return;
    }
    question.projectGone();
    App.ProjectFileName = App.defaultProjectFileName();
    for (QAction* a : {VCDPAL1, VCDNTSC1, SVCDPAL1, SVCDNTSC1})
        a->setChecked(a == item);
}

void TForm1::Saveasstandard1Click() {
    for (QAction* a : {VCDPAL1, VCDNTSC1, SVCDPAL1, SVCDNTSC1}) {
        QFont font = a->font();
        font.setBold(a->isChecked());
        a->setFont(font);
        a->setShortcut(a->isChecked() ? QKeySequence(Qt::CTRL | Qt::Key_N) : QKeySequence());
    }
}

namespace {

void mirrorDiscType(TForm1& f, QAction* on) {
    for (QAction* a : {f.VideoCD111, f.VideoCD201, f.SVideoCD101})
        a->setChecked(a == on);
}

} // namespace

void TForm1::VCDClick() {
    TreePage->AddAudio->setEnabled(false);
    OptionsPage->Option8->setText(QStringLiteral("30"));
    OptionsPage->Option9->setText(QStringLiteral("45"));
    RebuildDiscLayout(App.Project, DiscType::Vcd20, introFields());
    mirrorDiscType(*this, VideoCD201);
}

void TForm1::SVCDClick() {
    TreePage->AddAudio->setEnabled(true);
    OptionsPage->Option8->setText(QStringLiteral("0"));
    OptionsPage->Option9->setText(QStringLiteral("0"));
    RebuildDiscLayout(App.Project, DiscType::Svcd, introFields());
    mirrorDiscType(*this, SVideoCD101);
}

void TForm1::VCD1Click() {
    TreePage->AddAudio->setEnabled(false);
    mirrorDiscType(*this, VideoCD111);
}

// ---- closing ----

bool TForm1::CloseProjectWindow() {
    bool cancelled = false;
    const bool done = Guarded([&] {
        ProjectModel& m = App.Project;
        SaveQuestion question;
        if (!question.ask(*this, App.ProjectFileName)) {
            cancelled = true;
            return;
        }
        closeWindowsBeside();
        TreePage->TreeView2->setAcceptDrops(false);
        FilesystemPage->ISO->setAcceptDrops(false);
        // A settings file that cannot be written is said, and the close goes
        // on: kept open, the window could never be closed, and the user's work
        // is already guarded by the save question above.
        Guarded([this] { WriteSettings(); });
        m.release();
        ReleaseOnlineLists();
        CloseAllPlugins();
        question.projectGone();
    });
    return done && !cancelled;
}

// ---- file association and disc files ----

void TForm1::RegisterFileType(const QString& ext, const QString& programFile) {
    Registry registry;
    pelm::RegisterFileType(registry, ext, programFile);
    // The desktop's own file types: a MIME type, a desktop entry and the
    // icon in the user's data folder, then the desktop's caches are told.
    const QString dataHome = UserDataHome();
    const DesktopFileType files =
        WriteDesktopFileType(dataHome, programFile, IconImage2.pixmap(32, 32).toImage());
    const struct {
        const char* tool;
        QString folder;
    } updates[] = {{"update-mime-database", QFileInfo(files.mimePackage).path() + "/.."},
                   {"update-desktop-database", QFileInfo(files.desktopEntry).path()}};
    for (const auto& u : updates) {
        const QString tool = SearchPath(QString::fromLatin1(u.tool));
        if (tool.isEmpty())
            continue; // without the command the desktop reads the files when it next looks
        RunTool(tool, QuoteArgument(QDir::cleanPath(u.folder)), nullptr);
    }
}

} // namespace pelm
