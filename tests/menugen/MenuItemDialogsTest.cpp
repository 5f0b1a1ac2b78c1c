// The menu generator's item dialogs on the started main window: the chapter
// item dialog ("Motion-Menu Options") with its crop tool in the movie window
// and the "Offset" dialog, and the text item dialog ("Menu-Text").
#include "HostileNames.h"
#include "MediaFixtures.h"
#include "MenuGenWindows.h"
#include "MouseEvents.h"

#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "menugen/ChapterItemDialog.h"
#include "menugen/CropOffsetDialog.h"
#include "menugen/FilterListDialog.h"
#include "menugen/MenuDialogs.h"
#include "menugen/MenuGenState.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/TextItemDialog.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Types `text` key by key, as the user would.
void typeInto(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        // The character travels as the event's text with a key code of 0, so a filter in the edit
        // has to judge it by that text. Going through events matters because setText would step
        // round such a filter, and sendEvent delivers at once, so the result can be read right
        // after the call.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The fixture opens the editor on a movie with three chapter lines; tests then put values into
// MenuGen, open a dialog on an item, work its controls and read MenuGen again. The dialogs belong
// to unique_ptrs inside the test body, so they are gone before TearDown deletes the editor they
// were given.
class ItemDialogs : public MenuGenWindows {
protected:
    void SetUp() override {
        MenuGenWindows::SetUp();
        // The movie brings one chapter line of its own and the loop adds two more, at frames 25
        // and 50, which makes the three that the tests count on. The node has to be selected
        // before the editor is shown, because the editor sets up its items when it opens; values
        // put into MenuGen earlier than that would be replaced.
        TreeNode* node =
            AddMPEGFile(App.Project, QStringLiteral("/movies/film.mpg"), App.Project.RootNode);
        // Three chapter lines for the chapter dialog.
        for (int i = 1; i < 3; ++i) {
            auto c = std::make_unique<aDetail>();
            c->SelectionId = QStringLiteral("chapter-%1").arg(i);
            c->Frame = 25 * i;
            node->data()->Chapters.push_back(std::move(c));
        }
        App.Project.Tree.select(node);
        editor->show();
        QApplication::processEvents();
    }
    // `count` rectangle items drawn side by side.
    void rects(int count) {
        editor->TextPaint->setChecked(true);
        // setChecked emits no clicked signal in Qt, so the handler that switches the editor to
        // drawing text items is called by hand.
        editor->TextPaintClick();
        editor->PaintRect->setChecked(true);
        for (int i = 0; i < count; ++i) {
            // Item i is dragged from x = 10 + 60 * i to x = 60 + 60 * i and from y = 300 to 340.
            // That makes it 50 wide and 40 high with a gap of 10 to its neighbour: item 0 starts
            // at x = 10, item 1 at 70. Tests below rely on these numbers.
            pelm::testing::press(editor->PageImage, QPoint(10 + 60 * i, 300));
            pelm::testing::move(editor->PageImage, QPoint(60 + 60 * i, 340));
            pelm::testing::release(editor->PageImage, QPoint(60 + 60 * i, 340));
        }
        // A failed ASSERT leaves this helper but not the test that called it; the failure is still
        // recorded.
        ASSERT_EQ(MenuGen.TextCount, count);
    }
    // The text dialog opened on item `index`.
    std::unique_ptr<TForm4> textDialog(int index) {
        // The current index and the selected list line are set together so that both name the same
        // item when the dialog is made.
        MenuGen.CurText = index;
        editor->CheckListBox2->setCurrentRow(index);
        auto d = std::make_unique<TForm4>(*editor, editor);
        // Shown with show() and not run modally, so control comes back and the test can work the
        // controls itself.
        d->show();
        QApplication::processEvents();
        return d;
    }

    // The chapter dialog opened on chapter line `row`.
    std::unique_ptr<TForm3> chapterDialog(int row) {
        // The selected line is what tells the dialog which chapter item to edit, so it must be set
        // before the dialog is made.
        editor->CheckListBox1->setCurrentRow(row);
        auto d = std::make_unique<TForm3>(*editor, editor);
        d->show();
        QApplication::processEvents();
        return d;
    }
    // Chapter item `i` with its own values, unlike every dialog default.
    static void distinct(pChapter& c, int i) {
        // Position, size and crop depend on i, so a value copied from another item can be told
        // from one left alone. Item 1, for instance, gets XPos 11, PicWidth 101 and FilterY2 2.
        // Items 0 and 2 are visible and item 1 is hidden; a test that needs all three shown must
        // set Visible after this call.
        c.XPos = 10 + i;
        c.YPos = 20 + i;
        c.PicWidth = 100 + i;
        c.PicHeight = 80 + i;
        c.FilterY1 = i;
        c.FilterY2 = 2 * i;
        c.Framed = false;
        c.FrameColor = 0x0000FF;
        c.FrameWidth = 7;
        c.MenuPage = 1;
        c.Style = QStringLiteral("Flip");
        c.Visible = i % 2 == 0;
    }
};

} // namespace

// The round trip has three stages: the dialog shows what the item holds, Ok without a change gives
// back the same values, and a second dialog carries a change of its controls into the item through
// Preview.
TEST_F(ItemDialogs, ChapterDialogShowsEveryFieldAndOkWritesThemBack) {
    // The project's target list supplies the choices of the Reference box, so it has to be filled
    // before the dialog opens.
    App.Project.TargetList = QStringList{"play-1", "play-2"};
    // A reference into MenuGen and not a copy: the values set here are what the dialog loads, and
    // the checks after each save read the live item.
    pChapter& c = MenuGen.ChapterItems[1];
    c.Name = "Intro";
    c.MenuPage = 2;
    c.Visible = true;
    c.XPos = 40;
    c.YPos = 50;
    c.PicWidth = 160;
    c.PicHeight = 120;
    c.Style = "Fade From Left";
    c.Fade = true;
    c.Frames = 12;
    c.FromFrame = 5;
    c.ToFrame = 90;
    c.FilterY1 = 3;
    c.FilterY2 = 4;
    c.Framed = true;
    c.FrameColor = 0x00FF00;
    c.FrameWidth = 6;
    c.FrameNo = 17;
    c.CSBackground = "/pics/select.jpg";
    c.AllFrames = false;
    c.Reference = "play-2";
    c.Inverted = true;
    c.Grayscale = true;
    c.flipV = true;
    auto d = chapterDialog(1);
    EXPECT_EQ(d->size(), QSize(297, 620));
    EXPECT_EQ(d->minimumSize(), QSize(265, 560));
    EXPECT_EQ(d->maximumSize(), QSize(300, 620));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d->windowTitle(), "Motion-Menu Options");
    EXPECT_EQ(d->ChapterDesc->text(), "Intro");
    EXPECT_EQ(d->MenuPage->text(), "2");
    EXPECT_TRUE(d->ShowChapter->isChecked());
    EXPECT_EQ(d->XPosition->text(), "40");
    EXPECT_EQ(d->CHeight->text(), "120");
    EXPECT_EQ(d->AppearStyle->currentText(), "Fade From Left");
    EXPECT_TRUE(d->FadeOut->isChecked());
    EXPECT_EQ(d->AppearFrames->text(), "12");
    // The edits are called FilterX1 and FilterX2 but hold the item's FilterY1 and FilterY2, the
    // crop at the top and at the bottom.
    EXPECT_EQ(d->FilterX1->text(), "3");
    EXPECT_EQ(d->FilterX2->text(), "4");
    EXPECT_EQ(d->FrameColor->Selected(), QColor(0, 255, 0));
    EXPECT_EQ(d->FrameWidth->text(), "6");
    EXPECT_EQ(d->FrameNo->text(), "17");
    EXPECT_EQ(d->CSBackground->text(), "/pics/select.jpg")
        << "shown, so that a save does not wipe it";
    EXPECT_TRUE(d->FromFrame->isEnabled()) << "a frame range of its own";
    EXPECT_EQ(d->Reference->count(), 2);
    EXPECT_EQ(d->Reference->currentText(), "play-2");
    EXPECT_TRUE(d->InvertPicture->isChecked());
    EXPECT_TRUE(d->FlipVertical->isChecked());
    // The box is checked yet disabled. Its value still has to survive a save, which the "effects"
    // row below checks through flipV.
    EXPECT_FALSE(d->FlipVertical->isEnabled());

    // Ok with nothing changed keeps every field.
    const pChapter before = c;
    // The copy was taken just before this click, so a field that the dialog fails to load or
    // writes back changed shows up as a difference.
    d->Ok->click();
    EXPECT_FALSE(d->isVisible());
    // Related fields are compared as named groups, so that a failure says which part of the item
    // was lost and the other groups are still checked.
    for (auto [name, same] : std::initializer_list<std::pair<const char*, bool>>{
             {"Name", c.Name == before.Name},
             {"place", QRect(c.XPos, c.YPos, c.PicWidth, c.PicHeight) ==
                           QRect(before.XPos, before.YPos, before.PicWidth, before.PicHeight)},
             {"appearance",
              c.Style == before.Style && c.Fade == before.Fade && c.Frames == before.Frames},
             {"range", c.FromFrame == 5 && c.ToFrame == 90 && !c.AllFrames},
             {"crop", c.FilterY1 == 3 && c.FilterY2 == 4},
             {"frame", c.Framed && c.FrameColor == 0x00FF00 && c.FrameWidth == 6},
             {"page and number", c.MenuPage == 2 && c.FrameNo == 17},
             {"CSBackground", c.CSBackground == "/pics/select.jpg"},
             {"effects", c.Inverted && c.Grayscale && !c.flipH && c.flipV},
             {"Reference", c.Reference == "play-2"}}) {
        EXPECT_TRUE(same) << name;
    }

    // Every control's change reaches its field.
    auto again = chapterDialog(1);
    again->ChapterDesc->setText("Finale");
    again->MenuPage->setText("3");
    again->ShowChapter->setChecked(false);
    again->XPosition->setText("400");
    again->YPosition->setText("300");
    again->CWidth->setText("120");
    again->CHeight->setText("90");
    // A style that is not among those offered is kept as typed, so the box works as free text and
    // not as a choice from a fixed list.
    again->AppearStyle->setEditText("Wobble");
    again->FadeOut->setChecked(false);
    again->AppearFrames->setText("30");
    again->AllFrames->setChecked(true);
    // The range controls follow the check box at once, without a save: with all frames chosen
    // there is no range to edit.
    EXPECT_FALSE(again->FromFrame->isEnabled());
    EXPECT_FALSE(again->UpDown6->isEnabled());
    again->FilterX1->setText("8");
    again->FilterX2->setText("9");
    again->Framed->setChecked(false);
    again->FrameColor->setSelected(QColor(255, 0, 0));
    again->FrameWidth->setText("1");
    again->FrameNo->setText("42");
    again->Reference->setEditText("free-text");
    again->GrayscalePicture->setChecked(false);
    // The answer to the font question has to be queued before the click that asks it, because the
    // click does not return until the question is answered.
    prompt.expectFont(QFont("DejaVu Serif", 14), 0x00FFFF);
    again->Button1->click();
    again->Button2->click();
    EXPECT_TRUE(again->isVisible()) << "Preview keeps the dialog open";
    EXPECT_EQ(c.Name, "Finale");
    EXPECT_EQ(c.MenuPage, 3);
    EXPECT_FALSE(c.Visible);
    EXPECT_EQ(QRect(c.XPos, c.YPos, c.PicWidth, c.PicHeight), QRect(400, 300, 120, 90));
    EXPECT_EQ(c.Style, "Wobble");
    EXPECT_FALSE(c.Fade);
    EXPECT_EQ(c.Frames, 30);
    EXPECT_TRUE(c.AllFrames);
    EXPECT_EQ(c.FilterY1, 8);
    EXPECT_EQ(c.FilterY2, 9);
    EXPECT_FALSE(c.Framed);
    // Colours are stored with red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF. The
    // green used earlier, 0x00FF00, reads the same in either byte order and could not show this.
    EXPECT_EQ(c.FrameColor, 0x0000FF);
    EXPECT_EQ(c.FrameWidth, 1);
    EXPECT_EQ(c.FrameNo, 42);
    EXPECT_EQ(c.Reference, "free-text");
    EXPECT_FALSE(c.Grayscale);
    EXPECT_EQ(c.Font.Name(), "DejaVu Serif");
    EXPECT_EQ(c.Font.Color, 0x00FFFF);
}

// Button3 copies values from the dialog to all chapter items, but just those whose caption is
// marked. Clicking a caption toggles its mark, so the steps below have to take back their marks to
// keep them out of the next assign.
TEST_F(ItemDialogs, ChapterDialogAssignsTheRedMarkedFieldsToEveryChapter) {
    ASSERT_EQ(editor->CheckListBox1->count(), 3);
    auto reset = [] {
        for (int i = 0; i < 3; ++i) {
            distinct(MenuGen.ChapterItems[size_t(i)], i);
        }
    };
    // The items get their values before the dialog opens, since it loads item 1 at that moment.
    reset();
    auto d = chapterDialog(1);
    // The captions marked at the start are remembered so that the second step can unmark exactly
    // these.
    std::vector<QLabel*> marked;
    for (QLabel* l : d->findChildren<QLabel*>()) {
        if (d->Marked(l)) {
            marked.push_back(l);
        }
    }
    EXPECT_EQ(marked.size(), 6u) << "six captions start red";
    d->CWidth->setText("150");
    d->CHeight->setText("110");
    d->FilterX1->setText("5");
    d->FilterX2->setText("6");
    d->Framed->setChecked(true);
    d->FrameColor->setSelected(Qt::white);
    d->FrameWidth->setText("3");
    // A change to a field without a mark. It must not reach the item being edited either: item 1
    // keeps its 11 and does not become 600.
    d->XPosition->setText("600");
    d->Button3->click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const pChapter& c = MenuGen.ChapterItems[size_t(i)];
        EXPECT_EQ(QSize(c.PicWidth, c.PicHeight), QSize(150, 110));
        EXPECT_EQ(c.FilterY1, 5);
        EXPECT_EQ(c.FilterY2, 6);
        EXPECT_TRUE(c.Framed);
        EXPECT_EQ(c.FrameColor, 0xFFFFFF);
        EXPECT_EQ(c.FrameWidth, 3);
        EXPECT_EQ(c.XPos, 10 + i) << "X Position is not marked";
        EXPECT_EQ(c.Style, "Flip");
    }

    // Only "Visible on Menu-Page" marked: nothing to copy.
    reset();
    // One click on each caption that is still marked takes the mark away, which leaves Label10 as
    // the single mark after the next line.
    for (QLabel* l : marked) {
        d->LabelClick(l);
    }
    d->LabelClick(d->Label10);
    d->MenuPage->setText("3");
    d->Button3->click();
    for (int i = 0; i < 3; ++i) {
        // The same helper fills a fresh item, so the expected position and size come from one
        // place and cannot drift from what reset put into MenuGen.
        pChapter expected;
        distinct(expected, i);
        const pChapter& c = MenuGen.ChapterItems[size_t(i)];
        // The page stays 1 although the dialog says 3, for the edited item as well: this mark
        // alone makes the assign write nothing.
        EXPECT_EQ(c.MenuPage, 1);
        EXPECT_EQ(QRect(c.XPos, c.YPos, c.PicWidth, c.PicHeight),
                  QRect(expected.XPos, expected.YPos, expected.PicWidth, expected.PicHeight));
    }
    d->LabelClick(d->Label10);
    EXPECT_FALSE(d->Marked(d->Label10)) << "a second click takes the mark away";

    // "Chapter Background" after Clear empties every background.
    for (int i = 0; i < 3; ++i) {
        // The backgrounds are set behind the open dialog's back, so that all three items have
        // something to lose in the assign.
        MenuGen.ChapterItems[size_t(i)].Background = QStringLiteral("/pics/%1.jpg").arg(i);
    }
    d->ClearBackGround->click();
    d->LabelClick(d->Label12);
    d->Button3->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(MenuGen.ChapterItems[size_t(i)].Background.isEmpty()) << i;
    }
    d->LabelClick(d->Label12);

    // "Show Chapter": every item and every check mark of the list alike.
    d->ShowChapter->setChecked(true);
    d->LabelClick(d->Label24);
    d->Button3->click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(MenuGen.ChapterItems[size_t(i)].Visible);
        EXPECT_EQ(editor->CheckListBox1->item(i)->checkState(), Qt::Checked);
    }
    // The assign goes through all lines of the list, but the selected line says which chapter is
    // being edited and so has to be the same afterwards.
    EXPECT_EQ(editor->CheckListBox1->currentRow(), 1) << "the edited line stays selected";
}

TEST_F(ItemDialogs, ChapterDialogNumbersAreCheckedBeforeAnythingIsWritten) {
    for (int i = 0; i < 3; ++i) {
        distinct(MenuGen.ChapterItems[size_t(i)], i);
    }
    auto d = chapterDialog(0);
    // Emptied first, because typed characters join the text that is already there; without this
    // the old 10 would mix with the new digits.
    d->XPosition->clear();
    typeInto(d->XPosition, "3b4");
    EXPECT_EQ(d->XPosition->text(), "34") << "letters are dropped";
    d->MenuPage->clear();
    // No filter guards this edit, so a bad page number gets as far as the save, and the check
    // there has to catch it.
    typeInto(d->MenuPage, "2a");
    EXPECT_EQ(d->MenuPage->text(), "2a") << "the page takes any key";
    // A valid change beside the bad number. If the dialog converted and wrote field by field, the
    // new name could reach the item before the page was found to be wrong.
    d->ChapterDesc->setText("changed");
    const pChapter before = MenuGen.ChapterItems[0];
    for (QPushButton* b : {d->Button2, d->Ok}) {
        SCOPED_TRACE(b->text().toStdString());
        // Queued before the click, since the message comes up during it. The allAnswered check
        // afterwards proves that the message really appeared.
        prompt.expectMessage(pbOk, "'2a' is not a valid integer value");
        b->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(MenuGen.ChapterItems[0].Name, before.Name) << "nothing written";
        EXPECT_EQ(MenuGen.ChapterItems[0].XPos, before.XPos);
    }
    // An assign stops before the first item, too.
    d->MenuPage->setText("1");
    // The width is valid and the frame width is not. All numbers have to be converted before the
    // first item is touched, or some items would get 90 while the rest kept theirs; they must
    // still be 100, 101 and 102.
    d->CWidth->setText("90");
    d->FrameWidth->setText("4x");
    prompt.expectMessage(pbOk, "'4x' is not a valid integer value");
    d->Button3->click();
    EXPECT_TRUE(prompt.allAnswered());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MenuGen.ChapterItems[size_t(i)].PicWidth, 100 + i) << i;
    }
}

// The reference names the button's menu files and reaches mplex's command
// line: one that could leave the menu folder or split an argument is refused
// where it is typed, before anything is written.
TEST_F(ItemDialogs, ChapterDialogRefusesAReferenceThatIsNoPlainName) {
    // distinct puts item 0 visibly on page 1, which makes it a button of the page. The good
    // reference it starts with is what has to remain after each refusal.
    distinct(MenuGen.ChapterItems[0], 0);
    MenuGen.ChapterItems[0].Reference = QStringLiteral("chapter-1");
    auto d = chapterDialog(0);
    d->ChapterDesc->setText("changed");
    // One dialog serves all the names, which also shows that a refusal leaves it usable for the
    // next try.
    for (const char* reference : pelm::testing::kHostileReferences) {
        SCOPED_TRACE(reference);
        d->Reference->setEditText(QString::fromLatin1(reference));
        prompt.expectMessage(pbOk, "is no plain name");
        d->Ok->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(MenuGen.ChapterItems[0].Reference, "chapter-1");
        EXPECT_NE(MenuGen.ChapterItems[0].Name, "changed") << "nothing written";
    }
    // Underscore, dot, digit and hyphen are all allowed in a plain name. The description typed
    // before the refusals is saved now, so a refused Ok does not throw away what the user entered.
    d->Reference->setEditText("my_menu.2-b");
    d->Ok->click();
    EXPECT_EQ(MenuGen.ChapterItems[0].Reference, "my_menu.2-b");
    EXPECT_EQ(MenuGen.ChapterItems[0].Name, "changed");
}

// Two buttons of one page with one reference would write one's menu files
// over the other's, and a button without one has no files to name: both are
// refused where the reference is typed. A hidden item, or one on another
// page, is no button of the page.
TEST_F(ItemDialogs, ChapterDialogRefusesAReferenceAnotherButtonOfThePageHasOrNone) {
    for (int i = 0; i < 3; ++i) {
        distinct(MenuGen.ChapterItems[size_t(i)], i);
        // distinct hides item 1, and a hidden item is no button of the page, so all three are made
        // visible to compete for page 1.
        MenuGen.ChapterItems[size_t(i)].Visible = true;
        MenuGen.ChapterItems[size_t(i)].Reference = QStringLiteral("chapter-%1").arg(i);
    }
    // Item 2 counts as button 3 in the messages, which number the buttons from 1.
    auto d = chapterDialog(2);
    d->ChapterDesc->setText("changed");
    // The cases share one dialog and run in this order, each setting reference, visibility and
    // page. The refused ones come first on purpose of the Name check: a taken case writes
    // "changed" into the item, and from then on an unchanged name would prove nothing. In the
    // third case "chapter-1" still belongs to item 1 on page 1, but item 2 moves to page 2, so the
    // two do not clash.
    const struct {
        const char* name;
        const char* reference;
        bool shown;
        const char* page;
        const char* refused; // part of the message; empty: taken
    } cases[] = {
        {"the reference of another button of the page", "chapter-0", true, "1",
         "Chapter buttons 1 and 3 on menu page 1 have the same reference \"chapter-0\""},
        {"no reference", "", true, "1", "Chapter button 3 on menu page 1 has no reference"},
        {"the reference of a button on another page", "chapter-1", true, "2", ""},
        {"no reference on a hidden item", "", false, "1", ""},
        {"a reference of its own", "chapter-2b", true, "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied anew for each case, because the taken ones change the item.
        const pChapter before = MenuGen.ChapterItems[2];
        d->Reference->setEditText(c.reference);
        d->ShowChapter->setChecked(c.shown);
        d->MenuPage->setText(c.page);
        if (QString(c.refused).isEmpty()) {
            // Ok would close the dialog and end the series, so the taken cases save through
            // Preview.
            d->Button2->click(); // Preview writes the dialog into the item
            EXPECT_EQ(MenuGen.ChapterItems[2].Reference, c.reference);
            EXPECT_EQ(MenuGen.ChapterItems[2].MenuPage, QString(c.page).toInt());
            continue;
        }
        prompt.expectMessage(pbOk, c.refused);
        d->Ok->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(MenuGen.ChapterItems[2].Reference, before.Reference);
        EXPECT_EQ(MenuGen.ChapterItems[2].Name, before.Name) << "nothing written";
    }
}

TEST_F(ItemDialogs, ChapterDialogBackgroundsAndTheListCheckMark) {
    MenuGen.ChapterItems[0].Background = "/x/none.bmp";
    MenuGen.ChapterItems[0].Visible = false;
    // The missing file is reported while the dialog opens, so the answer must be waiting before
    // the dialog is made.
    prompt.expectMessage(pbOk, "Background-Image \"/x/none.bmp\"not found!");
    auto d = chapterDialog(0);
    EXPECT_TRUE(prompt.allAnswered());
    d->Button4->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(MenuGen.ChapterItems[0].Background.isEmpty()) << "cleared even after Cancel";

    // A loaded background is the item's at once; the select background only
    // at the next save.
    QImage picture(20, 10, QImage::Format_RGB32);
    // A real picture is written into the test's folder, so that the load has an existing file to
    // find.
    picture.fill(Qt::blue);
    const QString file = dir.path() + "/back.bmp";
    ASSERT_TRUE(picture.save(file));
    auto e = chapterDialog(0);
    // Two answers for two questions: the first goes to the chapter background, the second to the
    // select background.
    prompt.expectOpen(file).expectOpen(file);
    e->LoadBackGround->click();
    EXPECT_EQ(MenuGen.ChapterItems[0].Background, file);
    // Loading a background also creates the backgrounds folder, while the item goes on naming the
    // file that was picked.
    EXPECT_TRUE(QDir(dir.path() + "/backgrounds").exists());
    e->OpenCSBackground->click();
    EXPECT_EQ(e->CSBackground->text(), file);
    EXPECT_TRUE(MenuGen.ChapterItems[0].CSBackground.isEmpty());

    // "Show Chapter" marks the list line at once, the item only at a save.
    e->ShowChapter->setChecked(true);
    EXPECT_EQ(editor->CheckListBox1->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(MenuGen.ChapterItems[0].Visible);
    e->Button4->click();
    EXPECT_FALSE(MenuGen.ChapterItems[0].Visible);
    EXPECT_EQ(MenuGen.ChapterItems[0].Background, file) << "survives Cancel";
}

TEST_F(ItemDialogs, ChapterDialogOpensTheFilterListModally) {
    auto d = chapterDialog(0);
    QString seen;
    // A modal form would hold up the test, so the queued callback is given the form and returns at
    // once. It writes to a local variable by reference, which therefore has to outlive the click.
    prompt.expectModal([&seen](QObject* form) {
        seen = form->objectName();
        return 2;
    });
    d->Button5->click();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_EQ(seen, "Form11");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ItemDialogs, TheEditorOpensTheChapterDialogOnTheSelectedLine) {
    // Elsewhere the tests build the dialog themselves. Here the dialogs are connected to the
    // editor, and its own double-click handler has to open the right one for the selected line.
    InstallMenuDialogs(*editor);
    MenuGen.ChapterItems[2].Name = "Third";
    editor->CheckListBox1->setCurrentRow(2);
    QString title;
    prompt.expectModal([&title](QObject* form) {
        auto* d = qobject_cast<TForm3*>(form);
        // FormShow is called by hand to fill the controls from the selected item before the
        // description is read.
        d->FormShow();
        title = d->ChapterDesc->text();
        return 2;
    });
    editor->CheckListBox1DblClick();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_EQ(title, "Third");
}

TEST_F(ItemDialogs, TextDialogShowsTheItemAndOkWritesEveryFieldBack) {
    rects(1);
    // The item comes from the drag in rects, so it starts at x = 10 with a width of 50, the
    // numbers expected in the dialog below. As a reference it also shows what Ok writes.
    pTexte& t = MenuGen.TextItems[0];
    t.Lines = QStringList{"Play", "Movie"};
    t.FromFrame = 3;
    t.ToFrame = 40;
    t.RotateBy = 90;
    t.MenuPage = 2;
    t.AllFrames = false;
    App.Project.TargetList = QStringList{"play-1", "play-2"};
    auto d = textDialog(0);
    EXPECT_EQ(d->size(), QSize(383, 407));
    EXPECT_EQ(d->windowTitle(), "Menu-Text");
    EXPECT_EQ(d->Memo1->toPlainText(), "Play\nMovie");
    EXPECT_EQ(d->XPos->text(), "10");
    EXPECT_EQ(d->CWidth->text(), "50");
    EXPECT_EQ(d->FromFrame->text(), "3");
    EXPECT_EQ(d->MenuPage->text(), "2");
    EXPECT_FALSE(d->AllFrames->isChecked());
    EXPECT_EQ(d->Reference->count(), 2);
    EXPECT_FALSE(d->PperF->isEnabled()) << "speed only for scrolling items";

    // The memo's text is split at its line breaks into the item's list of lines, the reverse of
    // the joining seen at opening.
    d->Memo1->setPlainText("One\nTwo\nThree");
    d->XPos->setText("100");
    d->YPos->setText("120");
    d->CWidth->setText("200");
    d->CHeight->setText("60");
    d->RotateBy->setText("45");
    d->MenuPage->setText("1");
    d->Reference->setEditText("play-2");
    d->Button1->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(t.Lines, (QStringList{"One", "Two", "Three"}));
    EXPECT_EQ(QRect(t.XPos, t.YPos, t.CWidth, t.CHeight), QRect(100, 120, 200, 60));
    EXPECT_EQ(t.RotateBy, 45);
    EXPECT_EQ(t.MenuPage, 1);
    EXPECT_TRUE(t.Reference.isEmpty()) << "the reference is offered, not stored";
    // The item's image lies on the same parent as the page image, so its place is the page's own
    // position plus the item's 100 and 120.
    EXPECT_EQ(editor->textImage(0)->geometry(),
              QRect(editor->PageImage->pos() + QPoint(100, 120), QSize(200, 60)));
    EXPECT_EQ(editor->CheckListBox2->item(0)->text(), "One\nTwo\nThree");
}

TEST_F(ItemDialogs, ScrollAndCenterEnableEachOtherAndLabelsOnlyActOnUsableBoxes) {
    rects(1);
    auto d = textDialog(0);
    struct Step {
        QCheckBox* box;
        bool checked;
        bool scrollEnabled, centerEnabled, pictureButtons, speed;
    };
    // Scrolling and centring exclude each other, so turning one on disables the other. The picture
    // buttons are off just while the item scrolls, and the speed is usable just then. Each pair of
    // steps ends with both boxes off, so the next pair starts from the same state.
    const Step steps[] = {
        {d->Scroll, true, true, false, false, true},
        {d->Scroll, false, true, true, true, false},
        {d->CenterTO, true, false, true, true, false},
        {d->CenterTO, false, true, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.box->objectName().toStdString() + (s.checked ? " on" : " off"));
        s.box->setChecked(s.checked);
        EXPECT_EQ(d->Scroll->isEnabled(), s.scrollEnabled);
        EXPECT_EQ(d->CenterTO->isEnabled(), s.centerEnabled);
        EXPECT_EQ(d->Button5->isEnabled(), s.pictureButtons);
        EXPECT_EQ(d->Button6->isEnabled(), s.pictureButtons);
        EXPECT_EQ(d->PperF->isEnabled(), s.speed);
        EXPECT_EQ(d->UpDown7->isEnabled(), s.speed);
    }
    // A label toggles its box, but not a box that Scroll or Center disabled.
    d->Scroll->setChecked(true);
    // Scroll has disabled CenterTO, so this click does nothing. The click on Label13 turns Scroll
    // off, which frees CenterTO, and the same label then works; after that the roles are swapped
    // and Label13 is the one without effect.
    emit d->Label12->clicked();
    EXPECT_FALSE(d->CenterTO->isChecked());
    emit d->Label13->clicked();
    EXPECT_FALSE(d->Scroll->isChecked());
    emit d->Label12->clicked();
    EXPECT_TRUE(d->CenterTO->isChecked());
    emit d->Label13->clicked();
    EXPECT_FALSE(d->Scroll->isChecked()) << "Center disabled Scroll";
    emit d->Label14->clicked();
    emit d->Label14->clicked();
    EXPECT_TRUE(d->AllFrames->isChecked()) << "two clicks leave it as it was";
}

TEST_F(ItemDialogs, AScrollingItemOpensWithItsSpeedAndASpeedOfNoneIsStoredAsOne) {
    rects(1);
    // Set in the item before the dialog opens, so that opening alone has to put the controls into
    // the scrolling state, with no click on the box.
    MenuGen.TextItems[0].Scroll = true;
    MenuGen.TextItems[0].PperF = 7;
    auto d = textDialog(0);
    EXPECT_TRUE(d->PperF->isEnabled());
    EXPECT_EQ(d->PperF->text(), "7");
    EXPECT_FALSE(d->CenterTO->isEnabled());
    // Zero is a valid integer and passes the number check, so the lower limit of 1 has to be
    // applied when the value is stored.
    d->PperF->setText("0");
    d->Button4->click();
    EXPECT_TRUE(d->isVisible()) << "Preview keeps the dialog open";
    EXPECT_EQ(MenuGen.TextItems[0].PperF, 1) << "a speed of 0 would stall the scrolling";
}

TEST_F(ItemDialogs, DigitEditsDropLettersAndABadNumberWritesNothing) {
    rects(1);
    auto d = textDialog(0);
    d->XPos->clear();
    typeInto(d->XPos, "1a2");
    EXPECT_EQ(d->XPos->text(), "12");
    d->CWidth->clear();
    // The x and y edits drop letters but this one does not, so "8x" stays and gives the save
    // something to refuse.
    typeInto(d->CWidth, "8x");
    EXPECT_EQ(d->CWidth->text(), "8x") << "the width takes any key";
    d->Memo1->setPlainText("changed");
    const pTexte before = MenuGen.TextItems[0];
    // Preview and Ok must both refuse. Since the first refusal leaves the dialog open and the item
    // as it was, the same check can run again for the second button.
    for (QPushButton* b : {d->Button4, d->Button1}) {
        SCOPED_TRACE(b->text().toStdString());
        prompt.expectMessage(pbOk, "'8x' is not a valid integer value");
        b->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(MenuGen.TextItems[0].Lines, before.Lines) << "nothing written";
        EXPECT_EQ(MenuGen.TextItems[0].XPos, before.XPos);
    }
}

TEST_F(ItemDialogs, DeletingTheLastItemKeepsTheOthersIndexes) {
    rects(3);
    auto d = textDialog(2);
    // In this dialog Button3 deletes the item, unlike in the chapter dialog, where it assigns.
    d->Button3->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(MenuGen.TextCount, 2);
    EXPECT_EQ(editor->CheckListBox2->count(), 2);
    // Each image carries the number of its item, so after a delete the numbers must still run from
    // 0 without a gap. Asking for index 2 now yields null, and item 1 keeps x = 10 + 60 = 70.
    EXPECT_EQ(editor->textImage(0)->Index, 0);
    EXPECT_EQ(editor->textImage(1)->Index, 1);
    EXPECT_EQ(editor->textImage(2), nullptr);
    EXPECT_EQ(MenuGen.TextItems[1].XPos, 70);
}

TEST_F(ItemDialogs, AMissingTextBackgroundIsToldAndCleared) {
    rects(1);
    MenuGen.TextItems[0].BackGroundImage = "/x/none.bmp";
    // The message comes during opening, and the item's background is emptied right then, without a
    // save.
    prompt.expectMessage(pbOk, "Background-Image \"/x/none.bmp\"not found!");
    auto d = textDialog(0);
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_TRUE(MenuGen.TextItems[0].BackGroundImage.isEmpty());
}

// ---- movie window, crop tool and offset dialog ---------------------------------

TEST_F(ItemDialogs, ScrollBarsSizeThePanelAndChapterZerosThumbnail) {
    // ScrollBar1 is the vertical bar and sets the panel's height, ScrollBar2 the horizontal one
    // and its width. They start at 126 and 174, the thumbnail size.
    EXPECT_EQ(Form5->ScrollBar1->geometry(), QRect(744, 8, 16, 577));
    EXPECT_EQ(Form5->ScrollBar1->maximum(), 576);
    EXPECT_EQ(Form5->ScrollBar1->value(), 126);
    EXPECT_EQ(Form5->ScrollBar2->geometry(), QRect(8, 592, 737, 16));
    EXPECT_EQ(Form5->ScrollBar2->maximum(), 720);
    EXPECT_EQ(Form5->ScrollBar2->value(), 174);
    EXPECT_EQ(Form5->Image1->geometry(), QRect(16, 16, 161, 113));
    EXPECT_EQ(Form5->Image2->geometry(), QRect(0, 0, 161, 113));
    MenuGen.ChapterItems[0].PicHeight = 126;
    // Moving the bar has its effect at once: the panel, its caption, the size of chapter item 0
    // and the player's display rectangle all follow, while the height stays at 126.
    Form5->ScrollBar2->setValue(300);
    EXPECT_EQ(Form5->Panel1->width(), 300);
    EXPECT_EQ(Form5->PanelCaption->text(), "300 x 126");
    EXPECT_EQ(MenuGen.ChapterItems[0].PicWidth, 300);
    // Left 2, top 2, right 295 and bottom 121, the last two excluded.
    EXPECT_EQ(editor->MediaPlayer1->displayRect(), QRect(QPoint(2, 2), QPoint(294, 120)));
    Form5->ScrollBar1->setValue(200);
    EXPECT_EQ(Form5->Panel1->size(), QSize(300, 200));
    EXPECT_EQ(MenuGen.ChapterItems[0].PicHeight, 200);
    EXPECT_EQ(Form5->PanelCaption->text(), "300 x 200");

    Form5->show();
    // close() returns false when the window refuses the close event, and the window then stays
    // visible.
    EXPECT_FALSE(Form5->close()) << "the movie window cannot be closed";
    EXPECT_TRUE(Form5->isVisible());
}

TEST_F(ItemDialogs, ATinyPanelShowsNoPictureAndGrabsNothing) {
    const QString film = numberedMovie(NumberedMovie::Vcd, 4);
    ASSERT_FALSE(film.isEmpty());
    MediaPlayer& player = *editor->MediaPlayer1;
    MediaDisplayWidget::attach(player, Form5->Panel1);
    ASSERT_TRUE(player.open(film));
    // A panel of 100 by 100 does give a picture. This shows that the player has one to offer, so
    // the null images below come from the size alone.
    Form5->ScrollBar1->setValue(100);
    Form5->ScrollBar2->setValue(100);
    EXPECT_FALSE(player.displayImage().isNull());
    // The picture runs from 2 up to, but not including, size - 5. At 7 that is from 2 to 2, which
    // is empty, and the smaller sizes put the end before the start. A size of 8 would be the first
    // to leave a single pixel.
    for (int size : {7, 5, 2, 0}) {
        SCOPED_TRACE(size);
        Form5->ScrollBar1->setValue(size);
        Form5->ScrollBar2->setValue(size);
        EXPECT_TRUE(player.displayImage().isNull()) << "no picture in a reversed rectangle";
        const QImage grabbed = GrabPanel(Form5->Panel1, player);
        EXPECT_LE(grabbed.width(), size);
    }
    // The loop ended with both bars at 0, so the panel has no area left to grab.
    EXPECT_TRUE(GrabPanel(Form5->Panel1, player).isNull()) << "a panel without area";
}

TEST_F(ItemDialogs, OffsetBarsArePaintedOnTheStillCopyAndKept) {
    // The still has the size of the movie window's image, 161 by 113, from which the expected
    // pixels of the right and bottom bars are worked out.
    QImage still(161, 113, QImage::Format_RGB32);
    still.fill(Qt::white);
    Form5->Image1->setPicture(still);
    const QRgb face = ButtonFaceColor().rgb();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // A reference, so the checks below see the picture as it is after each bar is painted.
    const QImage& pic = Form5->Image1->Picture();

    struct Bar {
        TUpDown* arrows;
        void (TForm15::*click)();
        int value;
        std::vector<std::pair<QPoint, QRgb>> pixels; // outline, fill and beyond
    };
    // A bar of value n covers n pixels from its edge, with a black outline and the button colour
    // inside. Left 10 covers x = 0 to 9, right 10 covers 161 - 10 = 151 to 160, top 20 covers y =
    // 0 to 19 and bottom 30 covers 113 - 30 = 83 to 112. The white points lie one pixel beyond.
    const Bar bars[] = {
        {Form15->UpDown1,
         &TForm15::UpDown1Click,
         10,
         {{{0, 50}, black}, {{9, 50}, black}, {{5, 50}, face}, {{10, 50}, white}}},
        {Form15->UpDown2,
         &TForm15::UpDown2Click,
         10,
         {{{150, 50}, white}, {{151, 50}, black}, {{155, 50}, face}, {{160, 50}, black}}},
        {Form15->UpDown3,
         &TForm15::UpDown3Click,
         20,
         {{{80, 0}, black}, {{80, 10}, face}, {{80, 19}, black}, {{80, 20}, white}}},
        {Form15->UpDown4,
         &TForm15::UpDown4Click,
         30,
         {{{80, 82}, white}, {{80, 83}, black}, {{80, 100}, face}, {{80, 112}, black}}},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.arrows->objectName().toStdString());
        b.arrows->setPosition(b.value);
        (Form15->*b.click)();
        for (const auto& [point, colour] : b.pixels) {
            EXPECT_EQ(pic.pixel(point), colour) << point.x() << "," << point.y();
        }
    }
    EXPECT_EQ(pic.pixel(5, 50), face) << "earlier bars stay";

    // A smaller bar goes over the larger one; the larger one's rest stays.
    Form15->UpDown1->setPosition(4);
    Form15->UpDown1Click();
    EXPECT_EQ(pic.pixel(3, 50), black);
    EXPECT_EQ(pic.pixel(9, 50), black);

    Form15->Edit1->setText("x");
    prompt.expectMessage(pbOk, "'x' is not a valid integer value");
    // The signal is emitted here instead of calling the handler, so its connection is tested too.
    // The message quotes the edit's text, which shows that the bar's value is read from the edit.
    emit Form15->UpDown1->Click();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ItemDialogs, CropToolShowsTheStillAndOkHandsTopAndBottomToTheChapterDialog) {
    const QString film = numberedMovie(NumberedMovie::Vcd, 4);
    ASSERT_FALSE(film.isEmpty());
    MediaPlayer& player = *editor->MediaPlayer1;
    MediaDisplayWidget::attach(player, Form5->Panel1);
    ASSERT_TRUE(player.open(film));
    Form5->show();
    // As the motion menu opening sets it.
    player.setDisplayRect(QRect(QPoint(2, 2), QPoint(168, 120)));
    player.seek(37);

    auto d = chapterDialog(0);
    // Button6 starts the crop tool: both images take the panel's place, the panel is hidden and
    // the offset dialog appears. Whichever way that dialog goes away, the panel has to come back.
    d->Button6->click();
    EXPECT_EQ(Form5->Image1->geometry(), Form5->Panel1->geometry());
    EXPECT_EQ(Form5->Image2->geometry(), Form5->Panel1->geometry());
    EXPECT_FALSE(Form5->Panel1->isVisible());
    EXPECT_TRUE(Form15->isVisible());
    // right of the movie window, as far as the screen's work area allows
    const int right = Form5->frameGeometry().x() + Form5->frameGeometry().width();
    const QRect area = Form15->screen()->availableGeometry();
    EXPECT_EQ(Form15->pos(),
              QPoint(std::min(right, area.right() + 1 - Form15->frameGeometry().width()),
                     Form5->frameGeometry().y()));
    EXPECT_EQ(MenuGen.PageBitmap.size(), QSize(174, 126));
    // The still covers the whole panel, so the video part is cut out before its frame number is
    // read. It must be the frame the player was at, 37.
    EXPECT_EQ(frameNumberOf(Form5->Image1->Picture().copy(player.displayRect())), 37);

    // Four different numbers show which edit ends up where: 20 and 30 are top and bottom and are
    // handed over, while 12 and 13 must not turn up in an edit of the chapter dialog.
    Form15->Edit1->setText("12");
    Form15->Edit2->setText("13");
    Form15->Edit3->setText("20");
    Form15->Edit4->setText("30");
    Form15->Button1->click();
    EXPECT_FALSE(Form15->isVisible());
    // isVisibleTo asks whether the panel would be seen when Form5 is shown, so the answer concerns
    // the panel's own state.
    EXPECT_TRUE(Form5->Panel1->isVisibleTo(Form5));
    EXPECT_EQ(d->FilterX1->text(), "20");
    EXPECT_EQ(d->FilterX2->text(), "30");
    EXPECT_EQ(MenuGen.ChapterItems[0].FilterY1, 0) << "the item gets them at the next save";
    for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
        EXPECT_NE(e->text(), "12") << e->objectName().toStdString();
        EXPECT_NE(e->text(), "13") << e->objectName().toStdString();
    }

    // Cancel passes nothing; a title-bar close brings the panel back too.
    d->Button6->click();
    // A value that differs from the 20 already handed over, so that a Cancel which passed it on
    // would be noticed.
    Form15->Edit3->setText("5");
    Form15->Button2->click();
    EXPECT_EQ(d->FilterX1->text(), "20");
    EXPECT_TRUE(Form5->Panel1->isVisibleTo(Form5));
    d->Button6->click();
    Form15->close();
    EXPECT_FALSE(Form15->isVisible());
    EXPECT_TRUE(Form5->Panel1->isVisibleTo(Form5));

    // The offset dialog goes with the chapter dialog and writes nowhere after.
    d->Button6->click();
    // The chapter dialog is destroyed while the crop tool is open. Form15 must outlive it and have
    // no parent, since the fixture still holds the pointer and deletes it in TearDown.
    d.reset();
    ASSERT_NE(Form15, nullptr);
    EXPECT_FALSE(Form15->isVisible());
    EXPECT_EQ(Form15->parent(), nullptr);
    EXPECT_TRUE(Form5->Panel1->isVisibleTo(Form5));
    // No check follows: the click just has to return without reaching for the chapter dialog,
    // which no longer exists.
    Form15->Button1->click();
}
