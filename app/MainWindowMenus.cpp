// The main window's menu commands: adding and changing menus, the intro and extro
// fields of the Menu tab, and deleting items. The handlers read the controls, call
// the project logic and show its outcome.
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/ChangeMenu.h"
#include "production/DiscTypeCheck.h"
#include "project/ChapterTab.h"
#include "project/DiscFormatChoice.h"
#include "project/IntroExtro.h"
#include "project/MenuMadeAgain.h"
#include "project/Menus.h"
#include "project/PelmPage.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace pelm {

namespace {

// The description of the last menu stream probed (shown on the View tab).
StreamTree& MenuStreamTree() {
    static StreamTree tree;
    return tree;
}

// Shows the single intro field or the intro list, with its label.
void ShowIntroField(TForm1& f, bool multiple) {
    auto* form = qobject_cast<QFormLayout*>(f.Intro->parentWidget()->layout());
    for (QWidget* field : std::initializer_list<QWidget*>{f.Intro, f.MIntro}) {
        const bool show = (field == f.MIntro) == multiple;
        field->setVisible(show);
        if (QWidget* label = form ? form->labelForField(field) : nullptr)
            label->setVisible(show);
    }
}

void ShowIntroFields(TForm1& f, const IntroFields& fields) {
    f.Intro->setText(fields.Intro);
    f.MIntro->clear();
    f.MIntro->addItems(fields.MIntroItems);
    f.MIntro->setEditText(fields.MIntroText);
    ShowIntroField(f, fields.MultipleIntros);
    f.Extro->setText(fields.Extro);
}

} // namespace

IntroFields TForm1::introFields() const {
    IntroFields fields;
    fields.MultipleIntros = MultipleIntros->isChecked();
    fields.Intro = Intro->text();
    for (int i = 0; i < MIntro->count(); ++i)
        fields.MIntroItems << MIntro->itemText(i);
    fields.MIntroText = MIntro->currentText();
    fields.Extro = Extro->text();
    return fields;
}

void TForm1::buildMenuCommands() {
    // The choose and clear buttons of the intro and extro fields, in their form.
    using controls::named;
    Button7 = named(new QPushButton(QStringLiteral("Intro MPEG")), "Button7");
    IntroClear = named(new QPushButton(QStringLiteral("Clear")), "IntroClear");
    Button6 = named(new QPushButton(QStringLiteral("Extro MPEG")), "Button6");
    ExtroClear = named(new QPushButton(QStringLiteral("Clear")), "ExtroClear");
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {Button7, IntroClear, Button6, ExtroClear})
        buttons->addWidget(b);
    buttons->addStretch();
    if (auto* form = qobject_cast<QFormLayout*>(Intro->parentWidget()->layout()))
        form->addRow(row);
    ShowIntroField(*this, MultipleIntros->isChecked());

    ConnectGuarded(TreePage->AddMenu, &QPushButton::clicked, this, &TForm1::AddMenu1Click);
    ConnectGuarded(AddMenu1, &QAction::triggered, this, &TForm1::AddMenu1Click);
    ConnectGuarded(ChangeMenu1, &QAction::triggered, this, &TForm1::ChangeMenu1Click);
    ConnectGuarded(TreePage->AddAudio, &QPushButton::clicked, this, &TForm1::AddAudioClick);
    ConnectGuarded(AddAudio1, &QAction::triggered, this, &TForm1::AddAudio1Click);
    ConnectGuarded(TreePage->DeleteItem1, &QPushButton::clicked, this, &TForm1::DeleteItem1Click);
    ConnectGuarded(DeleteItem, &QAction::triggered, this, &TForm1::DeleteItem1Click);
    ConnectGuarded(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    ConnectGuarded(IntroClear, &QPushButton::clicked, this, &TForm1::IntroClearClick);
    ConnectGuarded(MultipleIntros, &QCheckBox::toggled, this, &TForm1::MultipleIntrosClick);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    ConnectGuarded(ExtroClear, &QPushButton::clicked, this, &TForm1::ExtroClearClick);
}

namespace {

// What choosing a menu file needs, from the window's controls.
ChangeMenuContext MenuFileContext(TForm1& f) {
    ChangeMenuContext c = ToolsChangeMenuContext(f.stillMenuOptions(), &MenuStreamTree());
    c.progress = [&f](int position, int maximum) {
        f.ProgressBar1->setMaximum(std::max(maximum, 1));
        f.ProgressBar1->setValue(std::clamp(position, 0, std::max(maximum, 1)));
    };
    c.pumpEvents = [] { QCoreApplication::processEvents(); };
    c.run = [&f](const ToolCommand& command) { return f.RunEncoderFramed(command); };
    return c;
}

void SetAdders(TForm1& f, bool on, bool deleteButton) {
    const TProjectTreePage& page = *f.TreePage;
    for (QWidget* w : std::initializer_list<QWidget*>{page.AddMenu, page.PreviewMode, page.AddMPEG,
                                                      page.AddAudio})
        w->setEnabled(on);
    for (QAction* a : {f.AddMenu1, f.PreviewSVCD1, f.MenuGeneratorforStillMenu1, f.AddMPEG1,
                       f.AddAudio1, f.DeleteItem})
        a->setEnabled(on);
    if (deleteButton)
        page.DeleteItem1->setEnabled(on);
}

// What adding a menu takes from the window; the caller chooses how the menu's
// audio is multiplexed.
MenuAddContext MenuAddFromWindow(TForm1& f) {
    MenuAddContext add;
    add.intro = f.Intro->text();
    add.disc = ChosenDiscType(*f.SettingsPage);
    add.menuLoop = f.SettingsPage->MenuLoop->isChecked();
    // From the tools folder (on PATH without one); a missing mplex is reported by the run.
    add.mplex = toolsFolder() + QStringLiteral("mplex.exe");
    return add;
}

void ShowBytes(TForm1& f) {
    f.PelmPage->ShowProjectSize();
}

// mplex making an audio MPEG, on the Log tab with the stream time stamps in
// Edit2; back on the Menu tab afterwards.
ToolRunResult RunAudioMux(TForm1& f, const ToolCommand& command) {
    f.BurnPage->Edit2->show();
    const ToolRunResult r =
        f.RunToolFrame(FramedRun(command, QStringLiteral("Starting Multiplexing process..."),
                                 QStringLiteral("Multiplexing finished"),
                                 [&f](qint64 handle, const QString& line, bool& abort) {
                                     f.BurnPage->RunningBurnUpdate(handle, line, abort);
                                 }));
    f.BurnPage->Edit2->hide();
    f.PageControl1->setCurrentWidget(f.TabSheet3);
    return r;
}

} // namespace

void TForm1::AddMenu1Click() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked()))
        return;
    ProjectModel& m = App.Project;
    m.ProjectChanged = true;
    if (!MenuHasRoom(m.Tree.selected()))
        return;
    int still = 1;
    ChosenMenu chosen;
    const bool picked = ChangeMenu(m, still, MenuFileContext(*this), chosen);
    ShowBytes(*this);
    if (!picked)
        return;

    MenuAddContext add = MenuAddFromWindow(*this);
    add.menuPicture = chosen.menuPicture;
    add.runMux = [this](const ToolCommand& command) { return RunAudioMux(*this, command); };
    if (!AddMenuToProject(m, still, chosen.fileName, add))
        return;
    SetAdders(*this, true, false);
    TreePage->TreeView2->setEnabled(true);
}

// A menu file the menu generator made joins the project as "Add Menu" adds
// one, or takes the node of the menu it was made over; its audio is
// multiplexed on the Log tab.
TreeNode* TForm1::addGeneratedMenu(int still, const QString& fileName) {
    ProjectModel& m = App.Project;
    m.ProjectChanged = true;
    MenuAddContext add = MenuAddFromWindow(*this);
    add.runMux = [this](const ToolCommand& command) {
        return RunToolFrame(FramedRun(command, QStringLiteral("Starting Multiplexing process..."),
                                      QStringLiteral("Multiplexing finished")));
    };
    return AddGeneratedMenuFile(m, still, fileName, add);
}

void TForm1::AddAudioClick() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked()))
        return;
    ProjectModel& m = App.Project;
    m.ProjectChanged = true;
    const QString file =
        PromptOpenFile(FileKind::Movies, QString(),
                       QStringLiteral("MPEG SVCD Audio|*.mpg;*.mpeg|SVCD Audio|*.mp2;*.mpa"));
    if (file.isEmpty())
        return;
    AudioAddContext add;
    add.disc = ChosenDiscType(*SettingsPage);
    // From the tools folder (on PATH without one); a missing mplex is reported by the run.
    add.mplex = toolsFolder() + QStringLiteral("mplex.exe");
    add.runMux = [this](const ToolCommand& command) { return RunAudioMux(*this, command); };
    if (AddAudioToProject(m, file, add))
        ShowBytes(*this);
}

void TForm1::AddAudio1Click() {
    AddAudioClick();
}

void TForm1::ChangeMenu1Click() {
    ProjectModel& m = App.Project;
    TreeNode* node = m.Tree.selected();
    if (!IsMenuNode(node))
        return;
    int still = 0;
    ChosenMenu chosen;
    const bool picked = ChangeMenu(m, still, MenuFileContext(*this), chosen);
    ShowBytes(*this);
    if (picked)
        ChangeMenuFile(m, node, chosen.fileName, still);
}

void TForm1::DeleteItem1Click() {
    ProjectModel& m = App.Project;
    DeleteHooks hooks;
    hooks.closePlayer = [this] {
        if (ChapterTab && ChapterTab->MediaPlayer1)
            ChapterTab->MediaPlayer1->close();
    };
    TreeNode* node = m.Tree.selected();
    if (!ConfirmDeleteItem(node))
        return;
    const DeleteOutcome outcome = pelm::DeleteItem(m, node, hooks);
    ShowBytes(*this);
    if (outcome.disableAdders)
        SetAdders(*this, false, !m.Tree.isEmpty());
}

namespace {

// Changes the intro and extro fields through `change` and shows the outcome.
void ChangeIntroFields(TForm1& f, const std::function<void(IntroFields&)>& change) {
    IntroFields fields = f.introFields();
    change(fields);
    ShowIntroFields(f, fields);
}

// "Intro MPEG" and "Extro MPEG": the chosen file goes to `add`.
void ChooseIntroExtro(TForm1& f, void (*add)(ProjectModel&, IntroFields&, const QString&)) {
    App.Project.ProjectChanged = true;
    const QString file =
        PromptOpenFile(FileKind::Movies, QString(), QStringLiteral("MPEG Files|*.mpg"), "*.mpg");
    if (!file.isEmpty())
        ChangeIntroFields(f, [&](IntroFields& fields) { add(App.Project, fields, file); });
}

} // namespace

void TForm1::Button7Click() {
    ChooseIntroExtro(*this, AddIntro);
}

void TForm1::IntroClearClick() {
    ChangeIntroFields(*this, [](IntroFields& fields) { ClearIntro(App.Project, fields); });
}

void TForm1::MultipleIntrosClick() {
    const bool ticked = MultipleIntros->isChecked();
    ChangeIntroFields(*this, [ticked](IntroFields& fields) { SetMultipleIntros(fields, ticked); });
}

void TForm1::Button6Click() {
    ChooseIntroExtro(*this, AddExtro);
}

void TForm1::ExtroClearClick() {
    ChangeIntroFields(*this, [](IntroFields& fields) { ClearExtro(App.Project, fields); });
}

} // namespace pelm
