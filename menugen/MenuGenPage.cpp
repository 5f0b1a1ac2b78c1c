/*
 * Builds the generator controls on the menu page and runs the steps that lead from a click to the
 * open generator. A motion menu passes a disc type check, then the choice of a movie in the
 * project tree, and then the generator works on the selected node while its player opens that
 * movie. A still menu skips the movie choice and the player. The handlers pass their results on
 * through shared state: the tree's selection, and in App the still or motion mode and the answer
 * of the movie dialog. Two further calls stop a running menu or close the generator, and report
 * whether that worked.
 */
#include "menugen/MenuGenPage.h"
#include "frame/AppState.h"
#include "frame/MMForm.h"
#include "frame/NamedControls.h"
#include "frame/SettingsPage.h"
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
#include "project/DiscFormatChoice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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
        // ImageIndex is what tells a movie from other nodes; CheckForMPEG tests the selected node
        // for the same value 1.
        if (node->ImageIndex == 1) {
            movies.push_back(node);
        }
    }
    return movies;
}

} // namespace

// The window becomes the QObject parent and so deletes this page with itself. The settings page is
// held by reference and read at each click, so it has to outlive this object.
TMenuGenPage::TMenuGenPage(QWidget* sheet, TGroupBox* generatorBox, TGroupBox* explanationBox,
                           QWidget* stillBox, const TSettingsPage& settings, QWidget* window)
    : QObject(window), settings_(settings), window_(window) {
    build(sheet, generatorBox, explanationBox, stillBox);
}

void TMenuGenPage::build(QWidget* sheet, TGroupBox* generatorBox, TGroupBox* explanationBox,
                         QWidget* stillBox) {
    // MenuGen tab: the paint template beside the still encoder, and the generator.
    CreateBMP = controls::button("CreateBMP", QStringLiteral("First create a image (M$ Paint)"));
    // The still encoder's group, whatever the language names it.
    if (stillBox) {
        // Without a still encoder group or a box layout in it, the button is still created and
        // connected below, but is placed nowhere.
        if (auto* box = qobject_cast<QBoxLayout*>(stillBox->layout())) {
            box->insertWidget(0, CreateBMP);
        }
    }
    TGroupBox* generator = generatorBox;
    generator->setTitle(QStringLiteral("Still and Motion-Menu Generator"));
    // Three lines; a language file gives them one key each.
    MotionMenu = controls::button(
        "MotionMenu",
        QStringLiteral("     Generate Still\r\n or Motion Menues\r\nfrom your Chapters"));
    (new QVBoxLayout(generator))->addWidget(MotionMenu);
    if (auto* page = qobject_cast<QBoxLayout*>(sheet->layout())) {
        page->insertWidget(1, generator);
    }

    // MenuGen tab: how menus are made, one label per line.
    explanationBox->setTitle(QStringLiteral("Motion and still menus"));
    auto* lines = new QVBoxLayout(explanationBox);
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
        auto* label = new QLabel(QString::fromLatin1(line.text), explanationBox);
        label->setObjectName(QString::fromLatin1(line.name));
        lines->addWidget(label);
    }
    // Inserted at 0 after the generator went in at 1, so the explanation comes first and pushes
    // the rest of the sheet down.
    if (auto* tab = qobject_cast<QBoxLayout*>(sheet->layout()))
        tab->insertWidget(0, explanationBox);

    ConnectGuarded(CreateBMP, &QPushButton::clicked, this, [this] { CreateBMPClick(); });
    ConnectGuarded(MotionMenu, &QPushButton::clicked, this, [this] { MotionMenuClick(); });
}

// Leaves a movie selected in the tree when it returns true. A movie that is already selected is
// accepted without asking; otherwise the dialog offers the movies of the tree. With no movies, or
// a dialog closed without a choice, the result is false.
bool TMenuGenPage::CheckForMPEG() {
    if (!settings_.EnableMP->isChecked()) {
        return false;
    }
    // The answer of an earlier dialog is dropped even when the selected movie makes a new question
    // needless.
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
        TForm10 dialog(movies, window_);
        // The host's callbacks may be unset, and calling an empty std::function throws, so each is
        // tested before use.
        if (host.colour) {
            dialog.SetColor(host.colour());
        }
        ShowModalForm(&dialog);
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
        // The flag can be true here only after the dialog ran, which needs a non-empty list, so
        // front() has an element.
        tree.select(movies.front());
        result = true;
    }
    // The chosen line's own node: another movie may carry the same text.
    if (chosen) {
        tree.select(chosen);
        if (Form2) {
            Form2->ChapterMode->setChecked(true);
        }
        result = true;
    }
    return result;
}

// The generator window is shown before the movie is opened, so a movie that fails to open leaves
// the window up behind the error message.
void TMenuGenPage::MotionMenuClick() {
    if (RefuseOnVcd11(settings_.VCD1->isChecked())) {
        return;
    }
    // Comes before CheckForMPEG because that may already open a dialog.
    if (host.leaveTopmost) {
        host.leaveTopmost();
    }
    if (!CheckForMPEG() || !Form2) {
        return;
    }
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
    if (host.releaseChapterPlayer) {
        host.releaseChapterPlayer();
    }
    // The record is tested first, as PlayerFileOf needs one: a node without data goes straight to
    // the message.
    if (!record || !player.open(PlayerFileOf(*record, settings_.VFAPI->isChecked()))) {
        MessageBox(QStringLiteral("ErrorCode: 0\r\n") + player.errorMessage(), kCaption, pbOk,
                   PromptIcon::Error);
        return;
    }
    // QRect's second point lies inside the rectangle, so the exclusive edges 169 and 121 become
    // 168 and 120: 167 pixels wide (168 - 2 + 1) and 119 high.
    player.setStepSize(1);
    // Left 2, top 2, right 169, bottom 121.
    player.setDisplayRect(QRect(QPoint(2, 2), QPoint(168, 120)));
}

// The disc type is checked ahead of CheckForMPEG, so that nobody is asked for a movie only to be
// refused afterwards.
void TMenuGenPage::MenuGeneratorforMotionMenu1Click() {
    if (RefuseOnVcd11(settings_.VCD1->isChecked())) {
        return;
    }
    if (CheckForMPEG()) {
        MotionMenuClick();
    }
}

void TMenuGenPage::SwitchtoMenuGenerator1Click() {
    MenuGeneratorforMotionMenu1Click();
}

// Takes the tree's selection as it is, whether movie, other node or none, and opens nothing in the
// player.
void TMenuGenPage::MenuGeneratorforStillMenu1Click() {
    if (RefuseOnVcd11(settings_.VCD1->isChecked())) {
        return;
    }
    App.StillMenuMode = 1;
    if (Form2) {
        Form2->workOn(App.Project.Tree.selected());
        Form2->show();
    }
}

bool TMenuGenPage::StopGeneratorRun() {
    if (!Form2 || !Form2->menuRunGoing()) {
        return true;
    }
    // The user's answer is not returned here; it is read from the run's state on the next line.
    Form2->closeWithProgram();
    return Form2->menuRunStopping();
}

bool TMenuGenPage::CloseGenerator() {
    if (!Form2) {
        return true;
    }
    if (Form2->isVisible() || Form2->menuRunGoing()) {
        Form2->close();
    }
    // Judged by the state after close(), since the window can stay open or the run go on; a hidden
    // window with a run still going counts as not closed.
    return !Form2->isVisible() && !Form2->menuRunGoing();
}

// Does nothing when none of the three disc types is checked, as the template's name depends on
// disc type and TV system.
void TMenuGenPage::CreateBMPClick() {
    if (!settings_.SVCD->isChecked() && !settings_.VCD->isChecked() &&
        !settings_.VCD1->isChecked()) {
        return;
    }
    // Templates are put in place first, so the existence test below fails only if the wanted one
    // is absent even after that.
    PlacePaintTemplates(App.AppDir);
    const QString file = App.AppDir + QLatin1Char('/') +
                         PaintTemplateName(ChosenDiscType(settings_), ChosenTvSystem(settings_));
    if (!QFileInfo::exists(file)) {
        throw EInOutError(
            QStringLiteral("The template %1 is missing and cannot be written.").arg(file));
    }
    if (!OpenInPaintProgram(file)) {
        throw Exception(QStringLiteral("The paint program \"%1\" cannot be started for %2.")
                            .arg(PaintProgram(), file));
    }
}

} // namespace pelm
