// The main window's entries to the menu generator: the MenuGen tab's buttons,
// the "Menu Generator" menu, the project tree's "Switch to MenuGenerator", the
// choice of the movie and the paint templates.
#include "menugen/MainWindowMenugen.h"
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MovieChoiceDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/PaintTemplates.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/PaintProgram.h"
#include "platform/Prompt.h"
#include "production/DiscTypeCheck.h"
#include "project/ChapterPlayer.h"
#include "project/ChapterTab.h"
#include "project/DiscFormatChoice.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace pelm {

namespace {

const QString kCaption = QStringLiteral("PELM");

// The movies of the project tree, in tree order.
std::vector<TreeNode*> MovieNodes() {
    std::vector<TreeNode*> movies;
    for (TreeNode* node : App.Project.Tree.nodes()) {
        // ImageIndex 1 marks a movie; CheckForMPEG puts the same test to the selected node, so the
        // two must change together.
        if (node->ImageIndex == 1) {
            movies.push_back(node);
        }
    }
    return movies;
}

// Lets the generator reach the main window through the GeneratorHost interface alone. Each method
// first checks that the window still exists and otherwise does nothing or returns an empty, false
// or null result, so calls stay valid while the program closes down.
class MainWindowHost : public GeneratorHost {
public:
    explicit MainWindowHost(TForm1& window) : window_(&window) {}

    GeneratorSettings settings() const override {
        // Read afresh from the controls at each call, so the result is a snapshot: later changes
        // on the settings page do not reach a copy the caller kept.
        GeneratorSettings s;
        if (!window_) {
            return s;
        }
        const TForm1& w = *window_;
        s.disc = ChosenDiscType(*w.SettingsPage);
        s.tv = ChosenTvSystem(*w.SettingsPage);
        s.xsvcd = w.XSVCD->isChecked();
        s.ntscRate = w.SettingsPage->sNTSCf->text();
        s.vfapi = w.SettingsPage->VFAPI->isChecked();
        s.encoderPath = w.SettingsPage->Pathtotmpgenc->text();
        s.colour = w.Color;
        return s;
    }
    StillMenuOptions stillMenuOptions() const override {
        return window_ ? window_->stillMenuOptions() : StillMenuOptions{};
    }
    QRect menuBarArea() const override {
        if (!window_ || !window_->MainMenu1 || !window_->isVisible()) {
            return {};
        }
        // Given in screen coordinates, so that the rectangle means the same to another top-level
        // window. A hidden main window yields an empty one.
        const QWidget* bar = window_->MainMenu1;
        return {bar->mapToGlobal(QPoint(0, 0)), bar->size()};
    }
    void releasePlayer() override {
        if (window_ && window_->ChapterTab) {
            window_->ChapterTab->MediaPlayer1->close();
        }
    }
    void restorePlayer(const QString& file) override {
        if (!window_ || !window_->ChapterTab) {
            return;
        }
        TChapterTab* tab = window_->ChapterTab;
        // The player gets its panel before the file is opened; the display rectangle is set only
        // if opening succeeds. A failure is passed over without a message.
        MediaDisplayWidget::attach(*tab->MediaPlayer1, tab->Panel1);
        if (tab->MediaPlayer1->open(file)) {
            tab->MediaPlayer1->setDisplayRect(kVideoRect);
        }
    }
    void generatorClosedInFront() override {
        // Counterpart of setTopmost(false) in MotionMenuClick: the flag comes back only if the
        // menu option is still checked.
        if (window_ && window_->Alwaysontop1->isChecked()) {
            window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
    }
    ToolRunResult runTool(const ToolRunSpec& spec) override {
        if (!window_) {
            ToolRunResult none;
            none.error = QStringLiteral("The main window is gone.");
            return none;
        }
        return window_->RunToolFrame(spec);
    }
    bool mpeg2Enc(const QString& target, TvSystem tv, DiscType disc, const QString& audio,
                  int frameTotal, const std::optional<QStringList>& targets) override {
        if (!window_) {
            return false;
        }
        window_->show();
        // repaint draws at once instead of waiting for the event loop, so the window is up to date
        // before MPEG2Enc begins its work.
        window_->repaint();
        return window_->MPEG2Enc(target, tv, disc, audio, frameTotal, targets);
    }
    TreeNode* addGeneratedMenu(int still, const QString& fileName) override {
        return window_ ? window_->addGeneratedMenu(still, fileName) : nullptr;
    }

private:
    // Does not own the window. The host is handed out as a shared pointer and can outlive it;
    // QPointer then becomes null by itself, where a plain pointer would dangle.
    QPointer<TForm1> window_;
};

} // namespace

std::shared_ptr<GeneratorHost> MainWindowGeneratorHost(TForm1& window) {
    return std::make_shared<MainWindowHost>(window);
}

// Adds the generator's controls to a window that is already built: the tab sheet, group boxes,
// menus and actions used here are dereferenced without a check, so they must exist before this
// runs. Existing actions are moved rather than made anew, and the click handlers are connected
// once their controls exist.
void TForm1::buildMenugenControls() {
    using controls::named;
    // MenuGen tab: the paint template beside the still encoder, and the generator.
    CreateBMP = controls::button("CreateBMP", QStringLiteral("First create a image (M$ Paint)"));
    // The still encoder's group, whatever the language names it.
    if (QWidget* still = CallTMPGEnc->parentWidget()) {
        if (auto* box = qobject_cast<QBoxLayout*>(still->layout())) {
            box->insertWidget(0, CreateBMP);
        }
    }
    TGroupBox* generator = GroupBox7;
    generator->setTitle(QStringLiteral("Still and Motion-Menu Generator"));
    // Three lines; a language file gives them one key each.
    MotionMenu = controls::button(
        "MotionMenu",
        QStringLiteral("     Generate Still\r\n or Motion Menues\r\nfrom your Chapters"));
    (new QVBoxLayout(generator))->addWidget(MotionMenu);
    // This position is counted before GroupBox8 is put at index 0 at the end of the method.
    if (auto* page = qobject_cast<QBoxLayout*>(TabSheet5->layout())) {
        page->insertWidget(1, generator);
    }

    // The "Menu Generator" menu gathers the generator's options and commands.
    MenuGenerator1 =
        named(new QMenu(QStringLiteral("Menu Generator"), MainMenu1), "MenuGenerator1");
    MainMenu1->insertMenu(Options1->menuAction(), MenuGenerator1);
    // removeAction takes the entry out of the menu without deleting the action, so its connections
    // and checked state survive the move to the new menu. An action may sit in several menus at
    // once, so without these calls the entries would show twice.
    Options1->removeAction(EnableVFAPIAVIformenuwork1);
    Options1->removeAction(EnablePreviewwithMediaPlayeronChapterTab1);
    Items1->removeAction(EncodeapicturetoStillMenu1);
    Items1->removeAction(MenuGeneratorforStillMenu1);
    MenuGeneratorforStillMenu1->setText(QStringLiteral("Menu Generator for Still-Menu"));
    MenuGeneratorforStillMenu1->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    MenuGeneratorforMotionMenu1 =
        named(new QAction(QStringLiteral("Menu Generator for Motion-Menu"), this),
              "MenuGeneratorforMotionMenu1");
    MenuGeneratorforMotionMenu1->setShortcut(QKeySequence(QStringLiteral("Alt+M")));
    MenuGenerator1->addAction(EnableVFAPIAVIformenuwork1);
    MenuGenerator1->addAction(EnablePreviewwithMediaPlayeronChapterTab1);
    MenuGenerator1->addSeparator();
    MenuGenerator1->addAction(EncodeapicturetoStillMenu1);
    MenuGenerator1->addSeparator();
    MenuGenerator1->addAction(MenuGeneratorforStillMenu1);
    MenuGenerator1->addAction(MenuGeneratorforMotionMenu1);

    // The tree's popup, after "Add Chapters to Movie".
    SwitchtoMenuGenerator1 = named(new QAction(QStringLiteral("Switch to MenuGenerator"), this),
                                   "SwitchtoMenuGenerator1");
    const QList<QAction*> popup = PopupMenu1->actions();
    const qsizetype after = popup.indexOf(AddChapterstoMPEG1);
    // insertAction places the entry before the given action, hence the one after "Add Chapters to
    // Movie" is passed. In a popup of five, index 2 passes entry 3; index 4, or -1 when the action
    // is absent, passes null, which appends.
    PopupMenu1->insertAction(after >= 0 && after + 1 < popup.size() ? popup[after + 1] : nullptr,
                             SwitchtoMenuGenerator1);

    // Handlers can throw, as CreateBMPClick does, and Qt does not support exceptions leaving a
    // slot, so the connections go through ConnectGuarded. The lambdas also drop the checked
    // argument of the signals.
    ConnectGuarded(CreateBMP, &QPushButton::clicked, this, [this] { CreateBMPClick(); });
    ConnectGuarded(MotionMenu, &QPushButton::clicked, this, [this] { MotionMenuClick(); });
    ConnectGuarded(MenuGeneratorforStillMenu1, &QAction::triggered, this,
                   [this] { MenuGeneratorforStillMenu1Click(); });
    ConnectGuarded(MenuGeneratorforMotionMenu1, &QAction::triggered, this,
                   [this] { MenuGeneratorforMotionMenu1Click(); });
    ConnectGuarded(SwitchtoMenuGenerator1, &QAction::triggered, this,
                   [this] { SwitchtoMenuGenerator1Click(); });

    // MenuGen tab: how menus are made, one label per line.
    GroupBox8->setTitle(QStringLiteral("Motion and still menus"));
    // Qt accepts one layout per widget, so GroupBox8 must not have a layout yet.
    auto* lines = new QVBoxLayout(GroupBox8);
    const struct {
        const char* name;
        const char* text;
    } explanation[] = {
        {"Memo10a", "The menu generator makes still and motion menus"},
        {"Memo10b", "from the chapters of a movie: select the movie on"},
        {"Memo10c", "the Menu tab, open the generator, place chapter"},
        {"Memo10d", "pictures and texts on up to three pages and"},
        {"Memo10e", "press Create Menu. The menu is added to your"},
        {"Memo10f", "project with one selection per chapter."},
    };
    for (const auto& line : explanation) {
        auto* label = new QLabel(QString::fromLatin1(line.text), GroupBox8);
        label->setObjectName(QString::fromLatin1(line.name));
        lines->addWidget(label);
    }
    if (auto* tab = qobject_cast<QBoxLayout*>(TabSheet5->layout()))
        tab->insertWidget(0, GroupBox8);
}

// Sees to it that a movie is selected in the tree and tells whether the generator may open. A
// selected movie is accepted at once; otherwise the user picks one movie or all of them. With
// EnableMP unchecked it returns false before touching the selection or the earlier choice.
bool TForm1::CheckForMPEG() {
    if (!SettingsPage->EnableMP->isChecked()) {
        return false;
    }
    // Cleared before anything is asked, so that a choice from an earlier call cannot pass for an
    // answer to this one.
    App.MenuAllMpegs = false;
    App.MenuMpegSelection.clear();
    NodeTree& tree = App.Project.Tree;
    if (!tree.selected()) {
        tree.select(App.Project.RootNode);
    }
    if (tree.selected() && tree.selected()->ImageIndex == 1) {
        return true;
    }
    const std::vector<TreeNode*> movies = MovieNodes();
    TreeNode* chosen = nullptr;
    if (movies.empty()) {
        MessageBox(QStringLiteral("No MPEGs in Menu-Structure"), kCaption, pbOk,
                   PromptIcon::Warning);
    } else {
        TForm10 dialog(movies, this);
        dialog.SetColor(Color);
        ShowModalForm(&dialog);
        // The answer is read while the dialog still exists. The chosen node belongs to the tree,
        // so its pointer stays good after the dialog is gone.
        App.MenuAllMpegs = dialog.AllChosen;
        chosen = dialog.Chosen;
        if (chosen) {
            App.MenuMpegSelection = chosen->Text;
        }
    }
    bool result = false;
    if (App.MenuAllMpegs) {
        if (Form2) {
            Form2->MPEGMode->setChecked(true);
        }
        // front() needs a non-empty list. That holds here because MenuAllMpegs was cleared above
        // and can become true only in the branch that found movies.
        tree.select(movies.front());
        result = true;
    }
    // The chosen line's own node: another movie may carry the same text.
    if (chosen) {
        tree.select(chosen);
        // Without Form2 the mode is not set, yet the result is still true; MotionMenuClick checks
        // for Form2 itself.
        if (Form2) {
            Form2->ChapterMode->setChecked(true);
        }
        result = true;
    }
    return result;
}

// Opens the generator for a motion menu and loads the selected movie into its player. Nothing
// opens if the disc format is refused, no movie is settled on or the generator window does not
// exist.
void TForm1::MotionMenuClick() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked())) {
        return;
    }
    if (Alwaysontop1->isChecked()) {
        setTopmost(false);
    }
    if (!CheckForMPEG() || !Form2) {
        return;
    }
    // The still and motion commands share Form2, so the mode is set each time, before workOn and
    // show.
    App.StillMenuMode = 0;
    Form2->workOn(App.Project.Tree.selected());
    Form2->show();
    Form2->ChapterPaint->setChecked(true);
    TreeNode* node = App.Project.Tree.selected();
    aDetail* record = node ? node->data() : nullptr;
    MediaPlayer& player = *Form2->MediaPlayer1;
    if (Form5) {
        MediaDisplayWidget::attach(player, Form5->Panel1);
    }
    // Closed before the generator's player opens a file, so that the chapter tab does not go on
    // holding or playing the movie. MainWindowHost::restorePlayer opens a file there again.
    ChapterTab->MediaPlayer1->close();
    // A missing record is tested first, so it never reaches PlayerFileOf. On either failure the
    // generator stays open, just without a movie in its player.
    if (!record || !player.open(PlayerFileOf(*record, SettingsPage->VFAPI->isChecked()))) {
        MessageBox(QStringLiteral("ErrorCode: 0\r\n") + player.errorMessage(), kCaption, pbOk,
                   PromptIcon::Error);
        return;
    }
    player.setStepSize(1);
    // Left 2, top 2, right 169, bottom 121.
    player.setDisplayRect(QRect(QPoint(2, 2), QPoint(168, 120)));
}

void TForm1::MenuGeneratorforMotionMenu1Click() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked())) {
        return;
    }
    // MotionMenuClick calls CheckForMPEG again, but by then a movie is selected, so the user is
    // not asked twice.
    if (CheckForMPEG()) {
        MotionMenuClick();
    }
}

void TForm1::SwitchtoMenuGenerator1Click() {
    MenuGeneratorforMotionMenu1Click();
}

// Unlike the motion command, this needs no movie: it hands over whatever is selected, possibly
// nothing, and leaves the players alone.
void TForm1::MenuGeneratorforStillMenu1Click() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked())) {
        return;
    }
    App.StillMenuMode = 1;
    if (Form2) {
        Form2->workOn(App.Project.Tree.selected());
        Form2->show();
    }
}

void TForm1::CreateBMPClick() {
    // Quietly does nothing when none of these three formats is chosen.
    if (!SettingsPage->SVCD->isChecked() && !SettingsPage->VCD->isChecked() &&
        !SettingsPage->VCD1->isChecked()) {
        return;
    }
    // Comes before the existence test, so that a first use finds its template and the test below
    // catches one that could not be placed.
    PlacePaintTemplates(App.AppDir);
    const QString file =
        App.AppDir + QLatin1Char('/') +
        PaintTemplateName(ChosenDiscType(*SettingsPage), ChosenTvSystem(*SettingsPage));
    if (!QFileInfo::exists(file)) {
        throw EInOutError(
            QStringLiteral("The template %1 is missing and cannot be written.").arg(file));
    }
    // The error names both the program and the picture, since either may be the cause.
    if (!OpenInPaintProgram(file)) {
        throw Exception(QStringLiteral("The paint program \"%1\" cannot be started for %2.")
                            .arg(PaintProgram(), file));
    }
}

} // namespace pelm
