// Create Menu from the menu generator window on the started main window: a
// motion menu encoded through the main window's mpeg2enc run, with the Log
// tab's bars, and a still menu through our stand-in encoder.
#include "MenuGenWindows.h"

#include "frame/ALProgressBarWidget.h"
#include "frame/LogPage.h"
#include "frame/MMImage.h"
#include "menugen/MMFont.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "project/ProjectItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace pelm;
using namespace pelm::testing;

namespace {

class MotionMenuForm : public MenuGenWindows {
protected:
    MotionMenuForm() { withMenuTypeDialog = true; }
    void SetUp() override {
        MenuGenWindows::SetUp();
        ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(node, [](aDetail& c) { c.Frame = 50; }));
        for (int i = 0; i < 2; ++i) {
            pChapter& item = MenuGen.ChapterItems[size_t(i)];
            item.Visible = i == 0; // the second line is hidden: it still gets its selection
            item.XPos = 100;
            item.YPos = 200;
            item.Style = "Normal";
            item.FromFrame = 1;
            item.ToFrame = 100;
            item.FrameNo = 10;
            item.Reference = QStringLiteral("ref-%1").arg(i);
        }
    }
    // A still run with mpeg2enc that composes its frame (grabbing into the
    // work bitmap, emptied first) and is cancelled at the save dialog.
    void composeOneFrameAndCancelTheSave() {
        Form13->FrameCount->setText("1");
        Form13->PlusFrames->setText("0");
        Form2->Encodewithmpeg2enc1->setChecked(true);
        prompt.expectCancel(PromptKind::SaveFile);
        MenuGen.PageBitmap = QImage();
        Form2->Button3Click();
    }
    TreeNode* node = nullptr;
};

TEST_F(MotionMenuForm, Mpeg2encMotionMenuIsAddedWithOneSelectionPerLine) {
    Form13->FrameCount->setText("30");
    Form13->PlusFrames->setText("0");
    Form13->AddAsMenu->setChecked(true);
    Form2->Encodewithmpeg2enc1->setChecked(true);
    const QString menu = dir.filePath("motion.mpg");
    prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least")
        .expectSave(menu)
        .expectMessage(pbOk, "The menu has been generated!");
    Form2->Button3Click();
    EXPECT_GT(QFileInfo(menu).size(), 0);
    EXPECT_EQ(form->LogPage->ALProgressBar2->Position(), 30);
    EXPECT_FALSE(form->LogPage->ALProgressBar5->isVisible());
    TreeNode* added = App.Project.MainMenuNode;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->data()->FileName, menu);
    EXPECT_EQ(added->data()->select(1), "ref-0");
    EXPECT_EQ(added->data()->select(2), "ref-1");
    EXPECT_EQ(Form5->windowTitle(), "MenuGenerator Movie");
}

TEST_F(MotionMenuForm, TheStandInEncoderMakesAStillMenuFromTheLog) {
    Form13->FrameCount->setText("1");
    Form13->PlusFrames->setText("0");
    Form13->AddAsMenu->setChecked(true);
    Form2->EncodewithTMPGEnc1->setChecked(true);
    Form2->Encodewithmpeg2enc1->setChecked(false);
    form->SettingsPage->Pathtotmpgenc->clear();
    const QString menu = dir.filePath("still.mpg");
    prompt.expectSave(menu)
        .expectMessage(pbNo, "Do you want to add audio to the still-menu?")
        .expectMessage(pbOk, "Menu Still has been generated!");
    Form2->Button3Click();
    EXPECT_GT(QFileInfo(menu).size(), 0);
    // The encoder wrote the stream beside the temporary files; the menu is made from it.
    EXPECT_GT(QFileInfo(App.TempDir + "menu.mpv").size(), 0);
    ASSERT_NE(App.Project.MainMenuNode, nullptr);
    EXPECT_EQ(App.Project.MainMenuNode->data()->Still, 1);
}

TEST_F(MotionMenuForm, ASecondCreateMenuStillWorksOnTheMovieItWasOpenedOn) {
    // The tree selects another node (a menu added by the first run, say).
    auto record = std::make_unique<aDetail>();
    record->SelectionId = QStringLiteral("genmenu-0-");
    TreeNode* other =
        App.Project.Tree.add(App.Project.RootNode, QStringLiteral("GeneratedMenu"), 9);
    other->setOwnedData(std::move(record));
    App.Project.Tree.select(other);
    composeOneFrameAndCancelTheSave();
    // The thumbnail was grabbed from the movie it was opened on.
    EXPECT_FALSE(MenuGen.PageBitmap.isNull());
    EXPECT_EQ(Form2->workNode(), node);
    EXPECT_TRUE(prompt.allAnswered());
}

// After a run the page shows what the run previewed: each chapter's picture
// with its name under it, once. The name is red on the black page, drawn
// without smoothing: the band under the picture must hold the same red pixels
// as the page redrawn from the model.
TEST_F(MotionMenuForm, APagePreviewedByARunShowsEachChapterNameOnce) {
    pChapter& item = MenuGen.ChapterItems[0];
    item.Name = QStringLiteral("Chapter One");
    item.Font = TMMFont(QStringLiteral("MS Sans Serif"), -19, 0x0000FF);
    item.FilterY1 = 0;
    item.FilterY2 = 0;
    Form2->AktualisiereForm();
    const QFontMetrics fm(item.Font.qfont());
    const QRect band(item.XPos - 10, item.YPos + item.PicHeight - 4, item.PicWidth + 20,
                     fm.height() + 10);
    auto redIn = [&band](const QImage& page) {
        QList<QPoint> red;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (page.pixel(x, y) == qRgb(255, 0, 0)) {
                    red << QPoint(x, y);
                }
            }
        }
        return red;
    };
    const QList<QPoint> drawn = redIn(Form2->PageImage->Picture());
    ASSERT_FALSE(drawn.isEmpty()) << "the name is not in the band";

    composeOneFrameAndCancelTheSave();
    ASSERT_TRUE(prompt.allAnswered());
    ASSERT_FALSE(MenuGen.PageBitmap.isNull()) << "nothing was grabbed: no preview";
    EXPECT_EQ(redIn(Form2->PageImage->Picture()), drawn);
}

} // namespace
