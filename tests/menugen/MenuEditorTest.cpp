// The menu generator window on the started main window: placing chapters,
// drawing text and rectangle items, the popup commands, the background
// sequence, still-menu mode, the preview grab and closing.
#include "MediaFixtures.h"
#include "MenuGenWindows.h"
#include "MouseEvents.h"

#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "menugen/MenuGenState.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "platform/QtPrompt.h"
#include "project/ChapterTab.h"
#include "project/ProjectItems.h"

#include "frame/MainControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Drives the menu generator window as a user would, by synthetic mouse events, menu triggers and
// scripted dialog answers, then compares widgets, page pixels and the MenuGen data with each
// other. Most cases select a movie first and open the window second, because opening is what fills
// the chapter list; still mode is likewise set before opening. Item data lives in MenuGen, outside
// the window, so a case may write it directly and then ask for a redraw. Expected prompts are
// queued before the action that raises them. The two plain cases at the end need no fixture and
// build their own window or colour box.
class MenuEditor : public MenuGenWindows {
protected:
    void SetUp() override {
        MenuGenWindows::SetUp();
        // The base SetUp must have run, as editor is dereferenced here. The hook captures the
        // fixture and keeps just the latest reported text, so a test sees the last count and not
        // how often it was sent.
        editor->SetFrameCount = [this](const QString& n) { frameCount = n; };
    }
    void open() {
        editor->show();
        // Delivers the events that showing the window has queued, so layout and visibility are
        // settled before a test looks at them.
        QApplication::processEvents();
    }
    QWidget* page() { return editor->PageImage; }
    // Both points are relative to the page, not to the window. The single move goes straight to
    // the end point, and the release repeats it.
    void drag(QPoint from, QPoint to) {
        pelm::testing::press(page(), from);
        pelm::testing::move(page(), to);
        pelm::testing::release(page(), to);
    }
    // setChecked does not emit clicked, so the click handler is called by hand. It comes before
    // the sub tool is ticked because the text tools are disabled while chapter mode is on.
    void textTool(QToolButton* subTool) {
        editor->TextPaint->setChecked(true);
        editor->TextPaintClick();
        subTool->setChecked(true);
    }

    QString frameCount;
};

} // namespace

TEST_F(MenuEditor, WindowLayoutMenusAndShortcuts) {
    EXPECT_EQ(editor->size(), QSize(958, 663));
    EXPECT_EQ(editor->windowTitle(), "Pelm Menu Generator - noname.mx");
    selectMovie(2);
    open();
    // PageImage sits directly on Client, so its geometry is in Client coordinates. Later tests
    // rely on this when they add the page's position to an item's.
    EXPECT_EQ(editor->PageImage->parentWidget(), editor->Client);
    EXPECT_EQ(editor->PageImage->geometry(), QRect(224, 8, 704, 576));
    EXPECT_EQ(editor->StatusBar1->panelCount(), 3);
    EXPECT_EQ(editor->Chapters1->shortcut(), QKeySequence("Ctrl+C"));
    // Qt treats one key sequence on two active actions as ambiguous and triggers neither, so of
    // two entries wanting the same keys one has to go without.
    EXPECT_TRUE(editor->CreateMenu1->shortcut().isEmpty()) << "Ctrl+C stays with Chapters";
    EXPECT_EQ(editor->Paint1->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_TRUE(editor->PreviewMode1->shortcut().isEmpty()) << "Ctrl+P stays with Paint";
    EXPECT_EQ(editor->UpdatePreview1->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(editor->PaintRect->toolTip(), "Rect");
    EXPECT_EQ(editor->MenuPage->toolTip(), "Select the Menu-Page");
    // Chapter mode is the starting state, so the rectangle tool is off here and comes on after the
    // first Paint trigger below.
    EXPECT_FALSE(editor->PaintRect->isEnabled());
    EXPECT_EQ(editor->CheckListBox1->count(), 2);
    EXPECT_EQ(editor->CheckListBox1->currentRow(), 0);
    EXPECT_TRUE(Form5->isVisible());
    // Paint, when checked, switches to the text tool and back.
    editor->Paint1->trigger();
    EXPECT_TRUE(editor->TextPaint->isChecked());
    EXPECT_TRUE(editor->PaintRect->isEnabled());
    editor->Paint1->trigger();
    EXPECT_TRUE(editor->ChapterPaint->isChecked());
    EXPECT_FALSE(editor->Text1->isChecked());
}

TEST_F(MenuEditor, CreateMenuFitsItsCaptionTheMovieWindowLeavesTheMenuBarAndDialogsStayAbove) {
    form->move(0, 0);
    form->show();
    // The main window has long settled where the user opens the generator.
    QApplication::processEvents();
    selectMovie(2);
    open();
    QPushButton* create = editor->Button1;
    EXPECT_EQ(create->text(), "Create Menu");
    // Measured with the button's own font, so the check holds for whichever font the platform
    // supplies. The caption's width plus 8 pixels of slack must fit the button.
    EXPECT_LE(QFontMetrics(create->font()).horizontalAdvance(create->text()) + 8, create->width());
    EXPECT_TRUE(editor->Client->rect().contains(create->geometry()));
    // Direct children alone are compared, since geometry() is relative to the parent and
    // rectangles of deeper widgets would be in other coordinates. Controls hidden in this mode may
    // overlap the button.
    for (QWidget* other : editor->Client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != create && other->isVisibleTo(editor)) {
            EXPECT_FALSE(other->geometry().intersects(create->geometry()))
                << other->objectName().toStdString();
        }
    }

    // The menu bar's rectangle is local to the main window, while Form5's frame is in screen
    // coordinates, so the bar is mapped to the screen before the two are compared.
    const QRect bar(form->MainMenu1->mapToGlobal(QPoint(0, 0)), form->MainMenu1->size());
    // An empty rectangle intersects nothing, so without this the next check would pass without
    // testing anything.
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_FALSE(Form5->frameGeometry().intersects(bar));

    // A file dialog asked for from the generator is the generator's own.
    QtPrompt::setOwner(form.get());
    // The main window is the registered owner, yet the active generator window must win.
    QApplication::setActiveWindow(editor);
    EXPECT_EQ(QtPrompt::dialogOwner(), editor);
    // The owner outlives this test but the window does not, so the pointer is withdrawn before the
    // fixture goes.
    QtPrompt::setOwner(nullptr);
}

TEST_F(MenuEditor, ClicksPlaceTheSelectedChapterAndRightClicksTheNext) {
    selectMovie(3);
    open();
    editor->MenuPage->setText("2");
    pelm::testing::click(page(), QPoint(40, 50));
    const pChapter& first = MenuGen.ChapterItems[0];
    EXPECT_TRUE(first.Visible);
    EXPECT_EQ(QPoint(first.XPos, first.YPos), QPoint(40, 50));
    EXPECT_EQ(first.MenuPage, 2);
    EXPECT_EQ(editor->CheckListBox1->item(0)->checkState(), Qt::Checked);
    pelm::testing::click(page(), QPoint(300, 60), Qt::RightButton);
    EXPECT_EQ(editor->CheckListBox1->currentRow(), 1);
    EXPECT_EQ(MenuGen.ChapterItems[1].XPos, 300);
    pelm::testing::click(page(), QPoint(500, 60), Qt::RightButton);
    pelm::testing::click(page(), QPoint(510, 70), Qt::RightButton);
    EXPECT_EQ(editor->CheckListBox1->currentRow(), 2) << "the last line stays selected";
    EXPECT_EQ(MenuGen.ChapterItems[2].XPos, 510);
    // Unticking a line hides its item.
    editor->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(MenuGen.ChapterItems[1].Visible);
}

TEST_F(MenuEditor, AnEmptyPageEditChangesNothingBeforeItsError) {
    selectMovie(2);
    open();
    editor->MenuPage->clear();
    // The press and the click's redraw each stop at the page number.
    prompt.expectMessage(pbOk, "is not a valid integer value")
        .expectMessage(pbOk, "is not a valid integer value");
    pelm::testing::click(page(), QPoint(40, 50));
    const pChapter& first = MenuGen.ChapterItems[0];
    // The page number is converted before anything is stored, so the failed conversion leaves the
    // item hidden, at the position it had, and its line unticked.
    EXPECT_FALSE(first.Visible);
    EXPECT_EQ(QPoint(first.XPos, first.YPos), QPoint(1, 1));
    EXPECT_EQ(editor->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, OverlongChapterListsAreCutAt101WithOneWord) {
    selectMovie(105);
    // Queued ahead of open(), which fills the list and raises the message. Of the 105 chapters the
    // last 4 are left out.
    prompt.expectMessage(pbOk, "first 101");
    open();
    EXPECT_EQ(editor->CheckListBox1->count(), kMenuItems);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, BandIsAnOverlayAndARectItemIsMadeWhereItWasDrawn) {
    selectMovie(1);
    open();
    textTool(editor->PaintRect);
    // Taken before the press, to be compared with the page while the band is showing.
    const QImage before = editor->PageImage->Picture();
    pelm::testing::press(page(), QPoint(300, 200));
    pelm::testing::move(page(), QPoint(100, 50));
    // The drag runs up and to the left, from (300,200) to (100,50), yet the band is stored ordered
    // as left, top, right, bottom.
    EXPECT_EQ(editor->band(), (Band{100, 50, 300, 200}));
    EXPECT_TRUE(editor->bandShown());
    EXPECT_EQ(editor->PageImage->Picture(), before) << "the band never touches page pixels";
    // A new press starts a new band.
    pelm::testing::press(page(), QPoint(600, 100));
    EXPECT_FALSE(editor->bandShown());
    // The pointer leaves the page at the right and the top. The page is 704 wide, so x 800 is cut
    // to 704 and y -20 to 0, and the press at y 100 becomes the bottom edge.
    pelm::testing::move(page(), QPoint(800, -20));
    EXPECT_EQ(editor->band(), (Band{600, 0, 704, 100}));
    pelm::testing::release(page(), QPoint(800, -20));
    ASSERT_EQ(MenuGen.TextCount, 1);
    const pTexte& rect = MenuGen.TextItems[0];
    // An item without lines is a rectangle. Its size follows from the clipped band: 704 - 600 =
    // 104 wide and 100 - 0 = 100 high.
    EXPECT_TRUE(rect.Lines.isEmpty());
    EXPECT_EQ(QRect(rect.XPos, rect.YPos, rect.CWidth, rect.CHeight), QRect(600, 0, 104, 100));
    TMMImage* control = editor->textImage(0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Index, 0);
    // The item's control is a sibling of the page and not its child, so the page's own position is
    // added to the stored one.
    EXPECT_EQ(control->pos(), editor->PageImage->pos() + QPoint(600, 0));
    // The middle shows the colour chosen in the box and the corner shows white, so the fill must
    // stop short of the edge.
    EXPECT_TRUE(control->Picture().pixelColor(50, 50) == editor->ColorBox1->Selected());
    EXPECT_TRUE(control->Picture().pixelColor(0, 0) == QColor(Qt::white));
    EXPECT_EQ(editor->CheckListBox2->item(0)->text(), "Rect0");
    EXPECT_EQ(editor->CheckListBox2->currentRow(), 0);
    EXPECT_EQ(editor->CheckListBox2->item(0)->checkState(), Qt::Checked);
}

TEST_F(MenuEditor, TypedTextBecomesAnItemOnTheNextClick) {
    selectMovie(1);
    open();
    textTool(editor->PaintText);
    drag(QPoint(100, 100), QPoint(300, 150));
    ASSERT_TRUE(editor->Memo1->isVisible());
    // The drag is 200 by 50, but the typing box comes out 55 high. The item made from it below
    // takes the box's height, not the band's.
    EXPECT_EQ(editor->Memo1->geometry(),
              QRect(editor->PageImage->pos() + QPoint(100, 100), QSize(200, 55)));
    editor->Memo1->setPlainText("Hello\nWorld");
    // One click does two things in order: it turns the text still in the box into an item, then
    // starts a new box at the clicked point. The item therefore keeps (100,100) and not (400,400).
    pelm::testing::click(page(), QPoint(400, 400));
    ASSERT_EQ(MenuGen.TextCount, 1);
    const pTexte& t = MenuGen.TextItems[0];
    EXPECT_EQ(t.Lines, (QStringList{"Hello", "World"}));
    EXPECT_EQ(QRect(t.XPos, t.YPos, t.CWidth, t.CHeight), QRect(100, 100, 200, 55));
    EXPECT_EQ(t.Font, editor->FontDialog1);
    EXPECT_EQ(editor->CheckListBox2->item(0)->text(), "Hello\nWorld");
    EXPECT_EQ(editor->textImage(0)->cursor().shape(), Qt::PointingHandCursor);
    // The plain click opened an empty typing box of no width.
    EXPECT_TRUE(editor->Memo1->isVisible());
    EXPECT_EQ(editor->Memo1->width(), 0);
    EXPECT_TRUE(editor->Memo1->toPlainText().isEmpty());
    pelm::testing::click(page(), QPoint(400, 400));
    EXPECT_EQ(MenuGen.TextCount, 1) << "nothing typed, nothing made";
}

TEST_F(MenuEditor, PopupCommandsCentreHideAndDeleteKeepingIndexes) {
    selectMovie(1);
    open();
    textTool(editor->PaintRect);
    for (int i = 0; i < 5; ++i) {
        // Five rectangles, each 50 wide with gaps of 10. Number 3 starts at 10 + 60 * 3 = 190,
        // which identifies it after the deletion.
        drag(QPoint(10 + 60 * i, 300), QPoint(60 + 60 * i, 340));
    }
    ASSERT_EQ(MenuGen.TextCount, 5);
    // The right press stores the item's index in CurText, and the popup commands act on that
    // index.
    pelm::testing::press(editor->textImage(2), QPoint(3, 3), Qt::RightButton);
    EXPECT_EQ(MenuGen.CurText, 2);
    editor->Delete1->trigger();
    EXPECT_EQ(MenuGen.TextCount, 4);
    QStringList lines;
    for (int i = 0; i < editor->CheckListBox2->count(); ++i) {
        lines << editor->CheckListBox2->item(i)->text();
    }
    EXPECT_EQ(lines, (QStringList{"Rect0", "Rect1", "Rect3", "Rect4"}));
    // Deleting item 2 moves the later ones down by one: Rect3 now has index 2 with its x of 190,
    // and Rect4 has index 3. Captions keep their old numbers, so a caption is no guide to the
    // index. A control whose Index was not renumbered would act on the wrong item.
    EXPECT_EQ(editor->textImage(2)->Index, 2);
    EXPECT_EQ(editor->textImage(3)->Index, 3);
    EXPECT_EQ(MenuGen.TextItems[2].XPos, 190);
    // Stands in for the right press, selecting what was drawn as Rect4.
    MenuGen.CurText = 3;
    editor->CenterText1->trigger();
    EXPECT_TRUE(MenuGen.TextItems[3].CenterTO);
    // One command has to change three places together: the item's flag, the tick in the list and
    // the control on the page.
    editor->Visible1->trigger();
    EXPECT_FALSE(MenuGen.TextItems[3].Visible);
    EXPECT_EQ(editor->CheckListBox2->item(3)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(editor->textImage(3)->isVisible());
    // Ticking the line again shows it.
    editor->CheckListBox2->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(MenuGen.TextItems[3].Visible);
    EXPECT_TRUE(editor->textImage(3)->isVisible());
    // A text item on page 2 is hidden on page 1.
    MenuGen.TextItems[0].MenuPage = 2;
    // The page number was written straight into the data, so the window has to be told to redraw
    // before it can take effect.
    editor->AktualisiereForm();
    EXPECT_FALSE(editor->textImage(0)->isVisible());
    // The menu entry redraws by itself, so no further AktualisiereForm() is needed here.
    editor->MenuPage21->trigger();
    EXPECT_TRUE(editor->textImage(0)->isVisible());
}

TEST_F(MenuEditor, DraggingMovesTheItemAndItsPosition) {
    selectMovie(1);
    open();
    textTool(editor->PaintRect);
    drag(QPoint(100, 100), QPoint(150, 140));
    TMMImage* control = editor->textImage(0);
    pelm::testing::press(control, QPoint(5, 5));
    pelm::testing::move(control, QPoint(20, 10));
    // The item's corner goes to the pointer, whatever point it was grabbed by: (100,100) plus the
    // pointer's (20,10) gives (120,110), and the (5,5) of the press is not subtracted.
    EXPECT_EQ(control->pos(), editor->PageImage->pos() + QPoint(120, 110));
    EXPECT_EQ(QPoint(MenuGen.TextItems[0].XPos, MenuGen.TextItems[0].YPos), QPoint(120, 110));
    // The release carries the same local point although the control has moved meanwhile. Were it
    // applied again, the item would jump to (140,120).
    pelm::testing::release(control, QPoint(20, 10));
    EXPECT_EQ(control->pos(), editor->PageImage->pos() + QPoint(120, 110))
        << "the redraw keeps it there";
}

TEST_F(MenuEditor, AHundredAndSecondTextItemIsRefused) {
    selectMovie(1);
    open();
    textTool(editor->PaintRect);
    // The count is set to the limit without making any items, which is why the list is still
    // expected to be empty after the refused drag.
    MenuGen.TextCount = kMenuItems;
    prompt.expectMessage(pbOk, "at most 101 text items");
    drag(QPoint(10, 10), QPoint(50, 50));
    EXPECT_EQ(MenuGen.TextCount, kMenuItems);
    EXPECT_EQ(editor->CheckListBox2->count(), 0);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, DoubleClicksOpenTheDialogsOnlyForASelectedLine) {
    selectMovie(2);
    open();
    QList<int> chapterDialogs, textDialogs;
    // Replaces the dialogs with recorders, so nothing modal opens. The lambdas refer to local
    // lists and must not be called once the test has ended.
    editor->OpenChapterDialog = [&](int i) { chapterDialogs << i; };
    editor->OpenTextDialog = [&](int i) { textDialogs << i; };
    // Row -1 clears the selection. The text list has no lines yet, so it has no current row
    // either.
    editor->CheckListBox1->setCurrentRow(-1);
    editor->CheckListBox1DblClick();
    editor->CheckListBox2DblClick();
    EXPECT_TRUE(chapterDialogs.isEmpty());
    EXPECT_TRUE(textDialogs.isEmpty());
    editor->CheckListBox1->setCurrentRow(1);
    editor->CheckListBox1DblClick();
    EXPECT_EQ(chapterDialogs, QList<int>{1});
    textTool(editor->PaintRect);
    drag(QPoint(10, 10), QPoint(50, 50));
    // A double click on the item itself reaches the same dialog as one on its line, with the index
    // taken from the control.
    pelm::testing::doubleClick(editor->textImage(0), QPoint(2, 2));
    EXPECT_EQ(textDialogs, QList<int>{0});
}

TEST_F(MenuEditor, SequenceFromAChosenFileStartsAtZeroAndCountsItsFrames) {
    QTemporaryDir frames;
    auto picture = [&](const QString& name) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::green);
        // ASSERT_TRUE leaves just this lambda when it fails, so the test would carry on and report
        // the missing picture through later checks as well.
        ASSERT_TRUE(image.save(frames.path() + '/' + name, "BMP"));
    };
    picture("intro0000.bmp");
    picture("intro0001.bmp");
    // The gap is deliberate. The expected count of 3 is the number of matching files, neither the
    // highest number nor the length of the unbroken run from 0000.
    picture("intro0042.bmp");
    selectMovie(3);
    open();
    // With the standard mask off, ticking the sequence box asks for a file instead.
    editor->StandardSequenceFilesMask1->setChecked(false);
    prompt.expectOpen(frames.path() + "/intro0042.bmp");
    editor->sequence->setChecked(true);
    EXPECT_EQ(MenuGen.SeqPrefix, "intro");
    // The chosen name ends in 0042. Its four digits are split from the prefix and replaced by
    // zeros, so the sequence starts at intro0000 whichever frame was picked.
    EXPECT_EQ(MenuGen.SeqFirstName, "intro0000");
    EXPECT_EQ(MenuGen.SeqDigits, 4);
    EXPECT_EQ(MenuGen.SeqExt, ".bmp") << "no intro0000.jpg: the bitmap";
    EXPECT_EQ(frameCount, "3");
    // The frame count is also written to the chapters as their last frame.
    EXPECT_EQ(MenuGen.ChapterItems[2].ToFrame, 3);
    // Button4 loads a still background, which is locked out while a sequence supplies it.
    EXPECT_FALSE(editor->Button4->isEnabled());
    // The page takes over the size of the sequence's picture in place of 704 by 576.
    EXPECT_EQ(editor->PageImage->Picture().size(), QSize(64, 48));
    EXPECT_TRUE(editor->sequence->isChecked());
    editor->sequence->setChecked(false);
    EXPECT_TRUE(editor->Button4->isEnabled());
    EXPECT_EQ(frameCount, "1");
}

TEST_F(MenuEditor, NoSequenceMeansTheMessageAndAnUncheckedBox) {
    QTemporaryDir frames;
    // Both files stay empty. A sequence is found by file name, so contents matter only when the
    // picture is drawn.
    for (const char* name : {"clip10_0000.jpg", "title.bmp"}) {
        QFile f(frames.path() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    selectMovie(1);
    open();
    editor->StandardSequenceFilesMask1->setChecked(false);
    struct Case {
        const char* chosen;
        bool found;
    };
    // title.bmp exists but has no number, and missing0003.jpg has no files at all. clip10_0005.jpg
    // does not exist either, but clip10_0000.jpg does, and that is enough. The 10 inside the name
    // belongs to the prefix; just the last four digits are replaced.
    for (const Case& k : {Case{"title.bmp", false}, Case{"missing0003.jpg", false},
                          Case{"clip10_0005.jpg", true}}) {
        SCOPED_TRACE(k.chosen);
        prompt.expectOpen(frames.path() + '/' + k.chosen);
        if (!k.found) {
            prompt.expectMessage(pbOk, "No BMP or JPG found! Make Sequentional BMP or JPGs with "
                                       "TMPGEnc first!");
        } else {
            // The empty file cannot be drawn: said once.
            prompt.expectMessage(pbOk, "clip10_0000.jpg");
        }
        editor->sequence->setChecked(true);
        EXPECT_EQ(editor->sequence->isChecked(), k.found);
        EXPECT_EQ(editor->SequenceBackgroundFiles1->isChecked(), k.found);
        // Both outcomes give 1: without a sequence the count is 1, and the sequence found has a
        // single file.
        EXPECT_EQ(frameCount, k.found ? "1" : "1");
        if (k.found) {
            EXPECT_EQ(MenuGen.SeqFirstName, "clip10_0000");
        }
        // Back to unticked, so that the next round's setChecked(true) is a real change and emits
        // its signal.
        editor->sequence->setChecked(false);
        EXPECT_TRUE(prompt.allAnswered());
    }
    // Entry 0 is the file dialog of the first round, so entry 1 is the message that followed it.
    EXPECT_EQ(prompt.seen().at(1).caption, "Pelm MenuGenerator");
}

TEST_F(MenuEditor, BrokenPicturesAreSkippedAndToldOncePerOpening) {
    selectMovie(1);
    open();
    MenuGen.BackgroundFile = dir.path() + "/nowhere.jpg";
    editor->CDName->setText("Title");
    // One message is queued for two redraws, so the second must stay silent about the same file.
    prompt.expectMessage(pbOk, "nowhere.jpg");
    editor->AktualisiereForm();
    editor->AktualisiereForm();
    EXPECT_TRUE(prompt.allAnswered());
    // A white pixel of the design guides shows that drawing went on after the picture had failed.
    EXPECT_TRUE(editor->PageImage->Picture().pixelColor(28, 35) == QColor(Qt::white));
    editor->close();
    // Closing and opening again forgets which file was reported, so the message is due once more.
    prompt.expectMessage(pbOk, "nowhere.jpg");
    open();
    editor->AktualisiereForm();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, TheHeadingIsRedrawnAsItIsTyped) {
    selectMovie(1);
    open();
    editor->ColorBox1->setSelected(Qt::red);
    editor->DesignModeClick();
    auto type = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // Sent straight to the edit, so the result does not depend on which window has the
        // keyboard focus.
        QApplication::sendEvent(editor->CDName, &press);
    };
    type(Qt::Key_W, "W");
    type(Qt::Key_W, "W");
    type(Qt::Key_Backspace, QString());
    EXPECT_EQ(editor->CDName->text(), "W");
    const QImage page = editor->PageImage->Picture();
    // The heading shrank from WW to W on a red page, so no black pixel may be left in this strip.
    // ASSERT stops at the first hit rather than reporting up to 1800 of them.
    for (int y = 38; y < 56; ++y) {
        for (int x = 300; x < 400; ++x) {
            ASSERT_NE(page.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
        }
    }
}

TEST_F(MenuEditor, BackgroundPictureColourAndHeadingFont) {
    selectMovie(1);
    open();
    const QString picture = dir.path() + "/back.bmp";
    QImage green(704, 576, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(picture, "BMP"));
    prompt.expectOpen(picture, "Load Background");
    editor->Button4->click();
    EXPECT_EQ(MenuGen.BackgroundFile, picture);
    EXPECT_EQ(editor->PageImage->Picture().pixelColor(300, 300), QColor(Qt::green));
    // A file that is no picture is refused and the page keeps its background.
    const QString text = dir.path() + "/notapicture.jpg";
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture\n");
    }
    // The file is chosen first and refused afterwards, so BackgroundFile must not be overwritten
    // until the picture has been read.
    prompt.expectOpen(text, "Load Background").expectMessage(pbOk, "notapicture.jpg");
    editor->Button4->click();
    EXPECT_EQ(MenuGen.BackgroundFile, picture);
    EXPECT_EQ(editor->PageImage->Picture().pixelColor(300, 300), QColor(Qt::green));
    editor->Button6->click();
    EXPECT_TRUE(MenuGen.BackgroundFile.isEmpty());
    editor->ColorBox1->setSelected(QColor(128, 0, 0));
    // setSelected changes the box without emitting colourChosen, so the signal is sent by hand to
    // make the page repaint.
    emit editor->ColorBox1->colourChosen(QColor(128, 0, 0));
    EXPECT_EQ(editor->PageImage->Picture().pixelColor(300, 300), QColor(128, 0, 0));

    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(30);
    // Queues an accepted answer and then a cancelled one. The colour has red in its low byte, so
    // 0x00FFFF is full red and full green: yellow. The pixel size of 30 is stored negated, as -30.
    prompt.expectFont(serif, 0x00FFFF).expectCancel(PromptKind::Font);
    editor->Button2->click();
    EXPECT_EQ(editor->FontDialog1.Height, -30);
    EXPECT_EQ(editor->FontDialog1.qcolor(), QColor(Qt::yellow));
    editor->Button2->click();
    EXPECT_EQ(editor->FontDialog1.Height, -30) << "cancelled: kept";
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, ModeSwitchNewAndTheOptionItems) {
    selectMovie(2);
    // Gives the project a second movie. Chapter mode lists the two chapters of the selected movie
    // and MPEG mode the two movies, so the lines are told apart by their text and not by their
    // number.
    AddMPEGFile(App.Project, "/movies/second.mpg", App.Project.RootNode);
    open();
    EXPECT_EQ(editor->CheckListBox1->count(), 2);
    editor->MPEGs1->trigger();
    EXPECT_TRUE(editor->MPEGMode->isChecked());
    EXPECT_FALSE(editor->Chapters1->isChecked());
    EXPECT_EQ(editor->CheckListBox1->item(1)->text(), "MPEG 2");
    EXPECT_EQ(MenuGen.ChapterItems[1].Name, "MPEG 2");
    EXPECT_EQ(MenuGen.ChapterItems[1].MpegFile, "/movies/second.mpg");
    editor->New1->trigger();
    EXPECT_TRUE(MenuGen.ChapterItems[1].Name.isEmpty());
    editor->MPEGs1->trigger(); // checked already: the other mode
    EXPECT_TRUE(editor->ChapterMode->isChecked());
    EXPECT_EQ(editor->CheckListBox1->item(0)->text(), "Chapter 1");

    editor->ChaptersFramed1->trigger();
    // The option starts ticked, so triggering it takes the frame off the chapters already in the
    // list.
    EXPECT_FALSE(MenuGen.ChapterItems[0].Framed);
    EXPECT_FALSE(MenuGen.ChapterItems[1].Framed);
    editor->EncodewithTMPGEnc1->trigger();
    EXPECT_TRUE(editor->EncodewithTMPGEnc1->isChecked());
    // Choosing this encoder also ticks the BMP option. The two encoders exclude each other, as the
    // next trigger shows.
    EXPECT_TRUE(editor->SavealsoasBMPforbetterQualityonlyTMPGEnc1->isChecked());
    EXPECT_FALSE(editor->Encodewithmpeg2enc1->isChecked());
    editor->Encodewithmpeg2enc1->trigger();
    EXPECT_TRUE(editor->Encodewithmpeg2enc1->isChecked());
    EXPECT_FALSE(editor->EncodewithTMPGEnc1->isChecked());
    editor->PreviewMode1->trigger();
    EXPECT_TRUE(editor->PreviewMode->isChecked());
    EXPECT_FALSE(editor->DesignMode1->isChecked());
    // The same point is white in design mode; in preview it shows the bare black page.
    EXPECT_EQ(editor->PageImage->Picture().pixelColor(28, 35), QColor(Qt::black)) << "no guides";
}

TEST_F(MenuEditor, StillModeLayoutAndAnEmptyPageWithoutAMovie) {
    // Set before open(), because the layout is chosen when the window is shown.
    App.StillMenuMode = 1;
    open();
    EXPECT_EQ(editor->CheckListBox2->geometry().top(), 80);
    EXPECT_EQ(editor->CheckListBox2->height(), 300);
    EXPECT_FALSE(editor->CheckListBox1->isVisible());
    EXPECT_FALSE(editor->ColorBox1->isVisible());
    EXPECT_FALSE(editor->MenuPage->isVisible());
    EXPECT_TRUE(editor->TextPaint->isChecked());
    EXPECT_TRUE(editor->PaintText->isEnabled());
    EXPECT_EQ(editor->PageImage->Picture().pixelColor(300, 300), QColor(Qt::black));
    EXPECT_FALSE(editor->MediaPlayer1->isOpen());
    editor->close();
    App.StillMenuMode = 0;
    open();
    // The second opening must undo the still layout completely: the text list goes from top 80 and
    // height 300 back to 296 and 89, and the chapter list returns.
    EXPECT_EQ(editor->CheckListBox2->geometry().top(), 296);
    EXPECT_EQ(editor->CheckListBox2->height(), 89);
    EXPECT_TRUE(editor->CheckListBox1->isVisible());
}

TEST_F(MenuEditor, UpdatePreviewGrabsTheShownFrameAsTheStillBackground) {
    const QString source = numberedMovie(NumberedMovie::Vcd, 4);
    ASSERT_FALSE(source.isEmpty());
    const QString film = dir.path() + "/film.mpg";
    // The still is written beside the movie under the same base name, so the movie is copied to
    // the test's own folder and film.mpg yields film.bmp there.
    ASSERT_TRUE(QFile::copy(source, film));
    TreeNode* node = selectMovie(1, film);
    App.StillMenuMode = 1;
    open();
    ASSERT_TRUE(editor->MediaPlayer1->isOpen());
    EXPECT_FALSE(Form1->ChapterTab->MediaPlayer1->isOpen()) << "the main player gives way";
    editor->MediaPlayer1->seek(37);
    editor->UpdateScreenClick();
    const QString still = dir.path() + "/film.bmp";
    const QImage grabbed(still);
    ASSERT_FALSE(grabbed.isNull());
    EXPECT_EQ(grabbed.size(), QSize(704, 576));
    // The frame number is read back from the saved picture, which proves that the frame sought was
    // grabbed, even after scaling to the page size.
    EXPECT_EQ(frameNumberOf(grabbed), 37);
    EXPECT_EQ(node->data()->PictureFile, still);
    EXPECT_EQ(MenuGen.BackgroundFile, still);

    // An existing picture is replaced only on Yes.
    node->data()->PictureFile.clear();
    editor->MediaPlayer1->seek(12);
    prompt.expectMessage(pbNo, "film.bmp");
    editor->UpdateScreenClick();
    EXPECT_EQ(frameNumberOf(QImage(still)), 37);
    EXPECT_TRUE(node->data()->PictureFile.isEmpty());
    prompt.expectMessage(pbYes, "film.bmp");
    editor->UpdateScreenClick();
    EXPECT_EQ(frameNumberOf(QImage(still)), 12);

    // The page as shown, saved as a JPEG at the main window's quality.
    const QString high = dir.path() + "/high.jpg";
    const QString low = dir.path() + "/low.jpg";
    Form1->SettingsPage->JPEGQ->setText("95");
    prompt.expectSave(high);
    editor->SavePreviewWindowas1->trigger();
    Form1->SettingsPage->JPEGQ->setText("10");
    prompt.expectSave(low);
    editor->SavePreviewWindowas1->trigger();
    EXPECT_EQ(QImageReader(high).format(), "jpeg");
    EXPECT_EQ(QImage(high).size(), QSize(704, 576));
    // The page is the same in both files, so the difference in size comes from the quality, which
    // must be read anew at each save.
    EXPECT_LT(QFileInfo(low).size(), QFileInfo(high).size());
    // An emptied quality saves at the quality stills are encoded with (90),
    // as the menus themselves are, instead of failing on the empty text.
    const QString usual = dir.path() + "/usual.jpg";
    Form1->SettingsPage->JPEGQ->setText("");
    prompt.expectSave(usual);
    editor->SavePreviewWindowas1->trigger();
    // Size serves as the measure of quality here: the file must fall between those saved at 10 and
    // at 95.
    EXPECT_GT(QFileInfo(usual).size(), QFileInfo(low).size());
    EXPECT_LT(QFileInfo(usual).size(), QFileInfo(high).size());

    // Closing hands the Chapters tab its player back.
    editor->close();
    EXPECT_FALSE(editor->MediaPlayer1->isOpen());
    EXPECT_TRUE(Form1->ChapterTab->MediaPlayer1->isOpen());
    // The player is not just reopened but also fitted into its display area on the tab again.
    EXPECT_EQ(Form1->ChapterTab->MediaPlayer1->displayRect(), QRect(2, 2, 244, 180));
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MenuEditor, UpdatePreviewWithoutAPlayingMovieSavesNothing) {
    TreeNode* node = selectMovie(1, dir.path() + "/absent.mpg");
    App.StillMenuMode = 1;
    open();
    // Queued after open(), so the message belongs to the grab and not to opening the window with
    // an absent movie.
    prompt.expectMessage(pbOk, "ErrorCode");
    editor->UpdateScreenClick();
    EXPECT_FALSE(QFile::exists(dir.path() + "/absent.bmp"));
    EXPECT_TRUE(node->data()->PictureFile.isEmpty());
    EXPECT_TRUE(prompt.allAnswered());
}

TEST(MovieWindow, FixedSizeNoCloseAndThePanelGrabIsThePlayersPicture) {
    TForm5 window;
    EXPECT_EQ(window.windowTitle(), "MenuGenerator Movie");
    EXPECT_EQ(window.size(), QSize(766, 612));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.Panel1->geometry(), QRect(8, 8, 174, 126));
    window.show();
    window.close();
    EXPECT_TRUE(window.isVisible()) << "close is refused";
    MediaPlayer player;
    // The player has nothing open, yet the grab still returns a picture of the panel's size.
    EXPECT_EQ(GrabPanel(window.Panel1, player).size(), QSize(174, 126));
}

TEST(ColourBox, NamedColoursAndACustomOne) {
    TColorBox box;
    EXPECT_EQ(box.count(), 21);
    EXPECT_EQ(box.itemText(0), "Custom...");
    EXPECT_EQ(box.itemText(16), "White");
    EXPECT_EQ(box.itemText(18), "Sky Blue");
    EXPECT_EQ(box.Selected(), QColor(Qt::black));
    box.setSelected(QColor(0, 0, 128));
    EXPECT_EQ(box.currentText(), "Navy");
    QList<QColor> chosen;
    QObject::connect(&box, &TColorBox::colourChosen, [&](const QColor& c) { chosen << c; });
    ScriptedPrompt script;
    ScriptedStep custom;
    custom.kind = PromptKind::Colour;
    custom.answer.accepted = true;
    // The dialog's value has red in the low byte, so 0x336699 reads as red 0x99, green 0x66 and
    // blue 0x33.
    custom.answer.value = 0x336699;
    script.expect(custom).expectCancel(PromptKind::Colour);
    box.setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it is
    // emitted here to open the colour dialog.
    emit box.activated(0);
    EXPECT_EQ(box.Selected(), QColor(0x99, 0x66, 0x33));
    box.setSelected(Qt::red);
    box.setCurrentIndex(0);
    emit box.activated(0);
    // Index 0 was already showing when the dialog was cancelled, so the box has to remember the
    // colour and go back to its line.
    EXPECT_EQ(box.currentText(), "Red") << "cancelled: the colour before";
    // One entry: neither setSelected(Qt::red) nor the cancelled dialog may report a colour.
    EXPECT_EQ(chosen, QList<QColor>{QColor(0x99, 0x66, 0x33)});
    EXPECT_TRUE(script.failures().isEmpty());
}
