// The menu generator's item dialogs on the started main window: the text
// item dialog ("Menu-Text").
#include "MainWindowFixture.h"
#include "MouseEvents.h"

#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "menugen/MenuGenState.h"
#include "menugen/TForm2.h"
#include "menugen/TForm4.h"
#include "menugen/TForm5.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Types `text` key by key, as the user would.
void typeInto(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class ItemDialogs : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        start();
        MenuGen.reset();
        App.StillMenuMode = 0;
        Form5 = new TForm5;
        Form2 = new TForm2;
        editor = Form2;
        TreeNode* node =
            AddMPEGFile(App.Project, QStringLiteral("/movies/film.mpg"), App.Project.RootNode);
        App.Project.Tree.select(node);
        editor->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete Form2;
        delete Form5;
        MenuGen.reset();
        App.StillMenuMode = 0;
        MainWindowFixture::TearDown();
    }
    // `count` rectangle items drawn side by side.
    void rects(int count) {
        editor->TextPaint->setChecked(true);
        editor->TextPaintClick();
        editor->PaintRect->setChecked(true);
        for (int i = 0; i < count; ++i) {
            test::press(editor->PageImage, QPoint(10 + 60 * i, 300));
            test::move(editor->PageImage, QPoint(60 + 60 * i, 340));
            test::release(editor->PageImage, QPoint(60 + 60 * i, 340));
        }
        ASSERT_EQ(MenuGen.TextCount, count);
    }
    // The text dialog opened on item `index`.
    std::unique_ptr<TForm4> textDialog(int index) {
        MenuGen.CurText = index;
        editor->CheckListBox2->setCurrentRow(index);
        auto d = std::make_unique<TForm4>(*editor, editor);
        d->show();
        QApplication::processEvents();
        return d;
    }

    TForm2* editor = nullptr;
};

} // namespace

TEST_F(ItemDialogs, TextDialogShowsTheItemAndOkWritesEveryFieldBack) {
    rects(1);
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
    EXPECT_EQ(editor->textImage(0)->geometry(), QRect(292, 128, 200, 60));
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
    MenuGen.TextItems[0].Scroll = true;
    MenuGen.TextItems[0].PperF = 7;
    auto d = textDialog(0);
    EXPECT_TRUE(d->PperF->isEnabled());
    EXPECT_EQ(d->PperF->text(), "7");
    EXPECT_FALSE(d->CenterTO->isEnabled());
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
    typeInto(d->CWidth, "8x");
    EXPECT_EQ(d->CWidth->text(), "8x") << "the width takes any key";
    d->Memo1->setPlainText("changed");
    const pTexte before = MenuGen.TextItems[0];
    for (QPushButton* b : {d->Button4, d->Button1}) {
        SCOPED_TRACE(b->text().toStdString());
        prompt.expectMessage(pbOk, "'8x' ist kein gültiger Integerwert");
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
    d->Button3->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(MenuGen.TextCount, 2);
    EXPECT_EQ(editor->CheckListBox2->count(), 2);
    EXPECT_EQ(editor->textImage(0)->Index, 0);
    EXPECT_EQ(editor->textImage(1)->Index, 1);
    EXPECT_EQ(editor->textImage(2), nullptr);
    EXPECT_EQ(MenuGen.TextItems[1].XPos, 70);
}

TEST_F(ItemDialogs, AMissingTextBackgroundIsToldAndCleared) {
    rects(1);
    MenuGen.TextItems[0].BackGroundImage = "/x/none.bmp";
    prompt.expectMessage(pbOk, "Background-Image \"/x/none.bmp\"not found!");
    auto d = textDialog(0);
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_TRUE(MenuGen.TextItems[0].BackGroundImage.isEmpty());
}
