// The main window's entries to the menu generator: the choice of the movie,
// the opening on a motion menu with the movie window's player, the "Menu
// Generator" menu and the tree popup, the paint templates and the still
// encoder's target name.
#include "MediaFixtures.h"
#include "MenuGenWindows.h"
#include "PaintRecorder.h"

#include "frame/AppState.h"
#include "frame/MainControls.h"
#include "menugen/MenuGenPage.h"
#include "menugen/MenuGenState.h"
#include "menugen/MovieChoiceDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/PaintTemplates.h"
#include "platform/MediaPlayer.h"
#include "platform/PaintProgram.h"
#include "production/StillMenu.h"
#include "project/ChapterTab.h"
#include "project/ProjectItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Drives the main window's ways into the menu generator by clicking buttons and triggering
// actions, then checks the shared App state, the generator window Form2 and the files on disk.
// Dialogs and messages are answered by expectations queued in `prompt`, so an expectation has to
// be queued before the click or call that raises its dialog. The fixture switches the EnableMP box
// on because CheckForMPEG refuses while it is off; tests of the off state clear it themselves. The
// project and its tree selection live in App, so a test sets the selection an entry depends on
// before using it.
class MenuEntries : public MenuGenWindows {
protected:
    void SetUp() override {
        MenuGenWindows::SetUp();
        form->SettingsPage->EnableMP->setChecked(true);
    }
    TreeNode* movie(const QString& file) {
        return AddMPEGFile(App.Project, file, App.Project.RootNode);
    }
    // Answers the movie choice: `row` chosen (-1: none), "All MPEGs" ticked or not.
    void choose(int row, bool all, QStringList* lines = nullptr) {
        // The callback runs only when the dialog opens, after choose() has returned. Row and tick
        // are therefore captured by value, and the list behind `lines` must outlive the call that
        // opens the dialog. Inside, `form` is the dialog and hides the fixture's main window of
        // the same name.
        prompt.expectModal([row, all, lines](QObject* form) {
            auto* d = qobject_cast<TForm10*>(form);
            if (lines) {
                for (int i = 0; i < d->SelectBox->count(); ++i) {
                    *lines << d->SelectBox->item(i)->text();
                }
            }
            // With -1 the list keeps the current row it opened with; the refusal of choose(-1,
            // false) relies on that being no choice.
            if (row >= 0) {
                d->SelectBox->setCurrentRow(row);
            }
            d->AllMPEGs->setChecked(all);
            d->bOK->click();
            return 1;
        });
    }
};

} // namespace

TEST_F(MenuEntries, CheckForMPEGChoosesTheMovie) {
    TForm1& f = *form;
    TreeNode* first = movie("/movies/one.mpg");
    TreeNode* second = movie("/movies/two.mpg");

    // A selected movie needs no question.
    App.Project.Tree.select(second);
    EXPECT_TRUE(f.MenuGenPage->CheckForMPEG());
    EXPECT_EQ(App.Project.Tree.selected(), second);

    // On the root: both listed; "All MPEGs" opens on the first in MPEGs mode.
    App.Project.Tree.select(App.Project.RootNode);
    QStringList lines;
    // No row is picked here, so the tick alone must be enough to accept; the same call without the
    // tick is refused further down.
    choose(-1, true, &lines);
    EXPECT_TRUE(f.MenuGenPage->CheckForMPEG());
    EXPECT_EQ(lines, (QStringList{first->Text, second->Text}));
    EXPECT_TRUE(App.MenuAllMpegs);
    EXPECT_EQ(App.Project.Tree.selected(), first);
    EXPECT_TRUE(Form2->MPEGMode->isChecked());

    // Line 2: Chapters mode on the second movie.
    App.Project.Tree.select(App.Project.RootNode);
    // Rows count from 0 and follow the order in which the movies were added, so row 1 is two.mpg.
    choose(1, false);
    EXPECT_TRUE(f.MenuGenPage->CheckForMPEG());
    EXPECT_EQ(App.Project.Tree.selected(), second);
    EXPECT_TRUE(Form2->ChapterMode->isChecked());
    EXPECT_EQ(App.MenuMpegSelection, second->Text);

    // Nothing chosen: no opening; Cancel likewise.
    App.Project.Tree.select(App.Project.RootNode);
    // The root is selected once for both refusals: the second call asks again only because the
    // first one left the selection on the root.
    choose(-1, false);
    EXPECT_FALSE(f.MenuGenPage->CheckForMPEG());
    prompt.expectModal([](QObject* form) {
        qobject_cast<TForm10*>(form)->bCancel->click();
        return 2;
    });
    EXPECT_FALSE(f.MenuGenPage->CheckForMPEG());
    EXPECT_EQ(App.Project.Tree.selected(), App.Project.RootNode);

    // Without a selection the root is taken.
    App.Project.Tree.select(nullptr);
    choose(0, false);
    EXPECT_TRUE(f.MenuGenPage->CheckForMPEG());
    EXPECT_EQ(App.Project.Tree.selected(), first);

    // The player preview off: nothing at all.
    f.SettingsPage->EnableMP->setChecked(false);
    App.Project.Tree.select(App.Project.RootNode);
    EXPECT_FALSE(f.MenuGenPage->CheckForMPEG());
    // Five dialog answers were queued in this test, none of them for the last call, and all must
    // have been used.
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEntries, TwoMoviesOfTheSameNameStayApart) {
    movie("/movies/a/film.mpg");
    TreeNode* second = movie("/movies/b/film.mpg");
    // Copying the first node's text makes the two list lines identical however AddMPEGFile names
    // its nodes. A lookup by text would then find the first movie, so row 1 has to lead to the
    // node itself.
    second->Text = App.Project.RootNode->child(0)->Text;
    App.Project.Tree.select(App.Project.RootNode);
    choose(1, false);
    EXPECT_TRUE(form->MenuGenPage->CheckForMPEG());
    EXPECT_EQ(App.Project.Tree.selected(), second);
}

TEST_F(MenuEntries, NoMoviesIsToldAndOpensNothing) {
    App.Project.Tree.select(App.Project.RootNode);
    prompt.expectMessage(pbOk, "No MPEGs in Menu-Structure");
    form->MenuGenPage->MotionMenu->click();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(MenuEntries, TheAllMpegsLabelTogglesItsBox) {
    TForm10 d({}, nullptr);
    // the designed height; wide enough for the sentence on top
    EXPECT_EQ(d.size(), QSize(394, 305));
    EXPECT_EQ(d.windowTitle(), "MPEG for Menu Selection");
    emit d.Label2->clicked();
    EXPECT_TRUE(d.AllMPEGs->isChecked());
    // The second signal tells a toggle from a label that merely ticks the box.
    emit d.Label2->clicked();
    EXPECT_FALSE(d.AllMPEGs->isChecked());
}

TEST_F(MenuEntries, AMotionMenuOpensTheGeneratorOnTheMoviesPlayer) {
    TForm1& f = *form;
    const QString source = numberedMovie(NumberedMovie::Vcd, 4);
    ASSERT_FALSE(source.isEmpty());
    TreeNode* node = movie(source);
    App.Project.Tree.select(node);
    // Starts from the still mode so that the 0 checked below must come from the click.
    App.StillMenuMode = 1;
    f.MenuGenPage->MotionMenu->click();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(App.StillMenuMode, 0);
    EXPECT_TRUE(Form2->ChapterPaint->isChecked());
    // The reference is used again after the second opening, so it relies on Form2 keeping the same
    // player object.
    MediaPlayer& player = *Form2->MediaPlayer1;
    ASSERT_TRUE(player.isOpen());
    EXPECT_EQ(player.stepSize(), 1);
    // A QRect built from two points includes both corners: (2, 2) to (168, 120) is 167 x 119
    // pixels.
    EXPECT_EQ(player.displayRect(), QRect(QPoint(2, 2), QPoint(168, 120)));
    EXPECT_FALSE(f.ChapterTab->MediaPlayer1->isOpen());
    EXPECT_FALSE(player.displayImage().isNull());

    // An unreadable movie: the generator is shown, without a movie.
    Form2->hide();
    // The window was hidden first, so its being visible later is the work of the second opening.
    const QString broken = dir.path() + "/broken.mpg";
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("no movie");
    // Closing writes out the buffered bytes before the movie is opened by its path.
    out.close();
    TreeNode* bad = movie(broken);
    App.Project.Tree.select(bad);
    prompt.expectMessage(pbOk, "ErrorCode: 0\r\n");
    f.MenuGeneratorforMotionMenu1->trigger();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_TRUE(Form2->isVisible());
    // The player still held the first movie before this; a failed opening must not leave that one
    // loaded.
    EXPECT_FALSE(player.isOpen());
}

TEST_F(MenuEntries, MenusShortcutsAndTheTreePopup) {
    TForm1& f = *form;
    QMenu* menu = f.MenuGenerator1;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Menu Generator");
    for (QAction* a : {f.EnableVFAPIAVIformenuwork1, f.EnablePreviewwithMediaPlayeronChapterTab1,
                       f.EncodeapicturetoStillMenu1, f.MenuGeneratorforStillMenu1,
                       f.MenuGeneratorforMotionMenu1}) {
        EXPECT_TRUE(menu->actions().contains(a)) << a->objectName().toStdString();
    }
    EXPECT_EQ(f.MenuGeneratorforStillMenu1->shortcut(), QKeySequence("Alt+S"));
    EXPECT_EQ(f.MenuGeneratorforMotionMenu1->shortcut(), QKeySequence("Alt+M"));
    EXPECT_EQ(f.MenuGenPage->CreateBMP->text(), "First create a image (M$ Paint)");
    EXPECT_EQ(f.MenuGenPage->CreateBMP->parentWidget(), f.CallTMPGEnc->parentWidget());
    auto* group = qobject_cast<QGroupBox*>(f.MenuGenPage->MotionMenu->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Still and Motion-Menu Generator");
    const QList<QAction*> popup = f.PopupMenu1->actions();
    const qsizetype at = popup.indexOf(f.SwitchtoMenuGenerator1);
    // indexOf gives -1 for a missing action, and 0 would leave nothing before it; stopping here
    // keeps popup[at - 1] in range.
    ASSERT_GT(at, 0);
    EXPECT_EQ(popup[at - 1], f.AddChapterstoMPEG1);
    EXPECT_EQ(f.SwitchtoMenuGenerator1->text(), "Switch to MenuGenerator");

    // The still menu opening asks nothing.
    f.MenuGeneratorforStillMenu1->setEnabled(true);
    f.MenuGeneratorforStillMenu1->trigger();
    EXPECT_EQ(App.StillMenuMode, 1);
    EXPECT_TRUE(Form2->isVisible());
    Form2->hide();

    // The popup goes through the same movie check: preview off, nothing.
    f.SettingsPage->EnableMP->setChecked(false);
    f.SwitchtoMenuGenerator1->trigger();
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(MenuEntries, CreateBMPOpensTheTemplateOfDiscAndTvSystem) {
    TForm1& f = *form;
    PaintRecorder paint(dir.path());
    struct Case {
        QRadioButton* disc;
        QRadioButton* tv;
        const char* name;
        QSize size;
    };
    // SVCD takes the plain names, VCD1 and VCD the ones ending in v; the TV system sets the
    // height, 480 or 576. Disc and TV system both change from one case to the next, so a template
    // left from the previous case cannot pass.
    const Case cases[] = {
        {f.SettingsPage->SVCD, f.SettingsPage->sNTSC, "bntsc.bmp", {704, 480}},
        {f.SettingsPage->VCD1, f.SettingsPage->sPAL, "bpalv.bmp", {704, 576}},
        {f.SettingsPage->VCD, f.SettingsPage->sNTSC, "bntscv.bmp", {704, 480}},
        {f.SettingsPage->SVCD, f.SettingsPage->sPAL, "bpal.bmp", {704, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.disc->setChecked(true);
        c.tv->setChecked(true);
        f.MenuGenPage->CreateBMP->click();
        const QString file = dir.path() + "/" + c.name;
        EXPECT_EQ(paint.arguments(), "1\n" + file + "\n") << "the path as one argument";
        const QImage picture(file);
        // A missing or unreadable file loads as a null image of size 0 x 0, so this also checks
        // that the template exists.
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(picture.pixel(10, 10), qRgb(0, 0, 0));
    }

    // A painted template is kept.
    QImage painted(704, 576, QImage::Format_RGB32);
    // Red marks the file apart from the black template that the last case left under the same
    // name; placing the templates again must succeed without overwriting it.
    painted.fill(Qt::red);
    ASSERT_TRUE(painted.save(dir.path() + "/bpal.bmp"));
    EXPECT_TRUE(PlacePaintTemplates(dir.path()));
    EXPECT_EQ(QImage(dir.path() + "/bpal.bmp").pixel(5, 5), qRgb(255, 0, 0));

    // A paint program that cannot start is told.
    SetPaintProgram(dir.path() + "/no-such-paint");
    prompt.expectMessage(pbOk, "no-such-paint");
    f.MenuGenPage->CreateBMP->click();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEntries, TheStillEncoderAddsMpgToATypedName) {
    TForm1& f = *form;
    QImage picture(352, 288, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString source = dir.path() + "/p.bmp";
    ASSERT_TRUE(picture.save(source));
    f.SettingsPage->VCD->setChecked(true);
    f.SettingsPage->sPAL->setChecked(true);
    f.SettingsPage->cygwinUtils->setText(QString()); // the real tools on PATH
    // Queued in the order of the dialogs: first the picture to open, then the target, typed
    // without an extension.
    prompt.expectOpen(source).expectSave(dir.path() + "/foo");
    f.CallTMPGEnc->click();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_EQ(prompt.seen().at(0).filter,
              "Alle Dateien (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Bilddatei (*.jpg)|*.jpg|"
              "JPEG Bilddatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    // QFileInfo reports size 0 for a missing file, so this covers both existence and content.
    EXPECT_GT(QFileInfo(dir.path() + "/foo.mpg").size(), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/foo"));

    // The generators' still encoder: no message, the result says it all.
    const QString still = dir.path() + "/still.mpg";
    EXPECT_TRUE(f.PictureToMPEG2Enc(source, still).ok);
    EXPECT_GT(QFileInfo(still).size(), 0);
    // The target becomes still.mpg2, a name not used before, so the file made just above cannot
    // disturb the check that a failed run leaves nothing behind.
    const StillResult missing = f.PictureToMPEG2Enc(dir.path() + "/none.bmp", still + "2");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_FALSE(QFile::exists(still + "2"));
}
