// The project tree, "Add Movie", the PBC grid and the chapter inputs as a user
// reaches them in the main window (offscreen, temporary AppDir).
#include "MainWindowFixture.h"
#include "MediaFixtures.h"
#include "ProjectFixture.h"
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/ScriptedPrompt.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/PbcGridView.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

namespace {

class ProjectWindow : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        start();
    }
    // The movies of most cases are MPEG-1: on an SVCD each add would warn first.
    void chooseVcd() { form->SettingsPage->VCD->setChecked(true); }
    // Clicks `node` in the project tree.
    void click(TreeNode* node) {
        form->TreePage->TreeView2->setCurrentItem(form->TreePage->TreeView2->itemOf(node));
    }
    // A real MPEG program stream, padded to `bytes` when it is shorter.
    QString movieFile(const char* name, qint64 bytes) {
        const QString path = dir.filePath(name);
        const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
        EXPECT_FALSE(movie.isEmpty());
        EXPECT_TRUE(QFile::copy(movie, path));
        QFile f(path);
        if (f.size() < bytes)
            f.resize(bytes);
        return path;
    }
    QStringList listLines() const {
        QStringList out;
        for (int i = 0; i < form->ChapterTab->ListBox1->count(); ++i)
            out << form->ChapterTab->ListBox1->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(ProjectWindow, AddMovieChaptersByEveryInputAndTheGrid) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    click(m.RootNode);
    // The root without a main menu: movies may be added; the audio button follows SVCD.
    EXPECT_TRUE(f.TreePage->AddMPEG->isEnabled() && f.AddMPEG1->isEnabled());
    EXPECT_TRUE(f.TreePage->AddAudio->isEnabled());
    EXPECT_FALSE(f.TreePage->DeleteItem1->isEnabled());
    chooseVcd();

    const QString file = movieFile("a.mpg", 3 * 1024 * 1000);
    prompt.expectOpen(file);
    m.ProjectChanged = false;
    f.TreePage->AddMPEG->click();
    ASSERT_EQ(m.RootNode->count(), 1);
    TreeNode* movie = m.RootNode->child(0);
    EXPECT_EQ(movie->Text, file + " (selection-m1-0)");
    EXPECT_TRUE(m.ProjectChanged);
    EXPECT_EQ(f.PelmPage->Megabytes->text(), "  3 MB");

    // Selecting the movie shows its record in the grid.
    click(movie);
    EXPECT_EQ(f.TreePage->StringGrid1->grid().cell(1, rowPrevious), "endlist");
    EXPECT_EQ(f.TreePage->StringGrid1->grid().cell(1, rowFirstSelect), "selection-m1-0");
    EXPECT_FALSE(f.TreePage->AddMPEG->isEnabled());
    EXPECT_TRUE(f.TreePage->DeleteItem1->isEnabled());

    // The Chapters tab follows the tree when it becomes active.
    f.PageControl1->setCurrentWidget(f.TabSheet4);
    EXPECT_EQ(f.ChapterTab->dMPEGFileName->currentText(), movie->Text);
    EXPECT_TRUE(f.ChapterInputPage->Seconds->isEnabled() &&
                f.ChapterInputPage->Button27->isEnabled());
    EXPECT_EQ(f.ChapterTab->MovieLength->text(), "0:00"); // the preview is off

    // Every typed input, by Enter or by its "Do" button.
    // (the movie is 10 seconds long; later chapters are refused elsewhere)
    f.ChapterInputPage->Seconds->setText("2.5");
    emit f.ChapterInputPage->Seconds->returnPressed();
    f.ChapterInputPage->Minutes->setText("0:08");
    f.ChapterInputPage->Button28->click();
    EXPECT_EQ(f.ChapterInputPage->Minutes->text(), "00:00");
    f.ChapterInputPage->sFrames->setText("110");
    f.ChapterInputPage->Button29->click();
    EXPECT_EQ(f.ChapterInputPage->sFrames->text(), "");
    f.ChapterTab->MovieLength->setText("05:00");
    f.ChapterInputPage->ESeconds->setText("3");
    f.ChapterInputPage->Button30->click();
    // none at the movie's very end, even below a longer typed length
    EXPECT_EQ(listLines(), QStringList({"0.000", "2.500", "8.000", "4.400", "3.000", "6.000"}));
    EXPECT_EQ(movie->count(), 5);
    EXPECT_EQ(movie->data()->Chapters[1]->Frame, 62);

    // NTSC with the rate text "29,97": 100 frames are 3.330 s.
    f.SettingsPage->sNTSC->setChecked(true);
    f.SettingsPage->sNTSCf->setText("29,97");
    f.ChapterInputPage->sFrames->setText("100");
    f.ChapterInputPage->Button29->click();
    EXPECT_EQ(listLines().last(), "3.330");
    // A rate of 0 is refused with the conversion message; nothing is added.
    f.SettingsPage->sNTSCf->setText("0");
    prompt.expectMessage(pbOk, QString::fromUtf8("'0' is not a valid floating point value"));
    f.ChapterInputPage->Seconds->setText("7");
    f.ChapterInputPage->Button27->click();
    EXPECT_EQ(movie->count(), 6);
    f.SettingsPage->sPAL->setChecked(true);

    // A grid edit on a chapter reaches that chapter's record.
    TreeNode* chapter = movie->child(0);
    click(chapter);
    EXPECT_EQ(f.TreePage->StringGrid1->grid().cell(1, rowPrevious), "selection-m1-0");
    f.TreePage->StringGrid1->StringGrid1SelectCell(1, rowTimeout);
    ASSERT_FALSE(f.TreePage->StringGrid1->ComboBox1->isHidden());
    f.TreePage->StringGrid1->ComboBox1->setCurrentIndex(
        f.TreePage->StringGrid1->ComboBox1->findText("selection-m1-3"));
    m.ProjectChanged = false;
    f.TreePage->StringGrid1->ComboBox1Change();
    EXPECT_EQ(chapter->data()->Timeout, "selection-m1-3");
    EXPECT_EQ(movie->data()->Timeout, "endlist");
    EXPECT_TRUE(m.ProjectChanged);

    // Select rows of a movie open an editor only with MPEGRefEditing.
    click(movie);
    f.TreePage->StringGrid1->StringGrid1SelectCell(1, rowFirstSelect + 1);
    EXPECT_TRUE(f.TreePage->StringGrid1->ComboBox1->isHidden());
    f.TreePage->MPEGRefEditing->setChecked(true);
    f.TreePage->StringGrid1->StringGrid1SelectCell(1, rowFirstSelect + 1);
    EXPECT_FALSE(f.TreePage->StringGrid1->ComboBox1->isHidden());

    // A chapter is deleted from the chapter list: Delete Item, which would
    // do nothing on it, is not offered (button and popup item).
    click(movie->child(0));
    EXPECT_FALSE(f.TreePage->DeleteItem1->isEnabled());
    EXPECT_FALSE(f.DeleteItem->isEnabled());
    click(movie);
    EXPECT_TRUE(f.TreePage->DeleteItem1->isEnabled() && f.DeleteItem->isEnabled());
}

TEST_F(ProjectWindow, ChaptersTabForOtherNodesDoubleClickAndImportOptions) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    chooseVcd();
    click(m.RootNode);
    prompt.expectOpen(movieFile("b.mpg", 10));
    f.AddMPEG1->trigger();
    TreeNode* movie = m.RootNode->child(0);

    // A plug-in's chapter-import item follows the movie selection.
    QAction* ripper = f.PlugIns1->addAction("&SmartRipper Chapter Import");
    click(movie);
    EXPECT_TRUE(ripper->isEnabled());
    click(m.RootNode);
    EXPECT_FALSE(ripper->isEnabled());

    // The root selected: the chapter inputs and the list commands are off.
    f.PageControl1->setCurrentWidget(f.TabSheet4);
    EXPECT_FALSE(f.ChapterInputPage->Seconds->isEnabled());
    EXPECT_FALSE(f.GroupBox16->isEnabled());
    EXPECT_FALSE(f.ChapterTab->ListBox1->isEnabled());
    EXPECT_FALSE(f.ChapterTab->ScrollBar1->isEnabled());

    // A double click on the movie opens the Chapters tab for it.
    f.PageControl1->setCurrentWidget(f.TabSheet1);
    click(movie);
    emit f.TreePage->TreeView2->itemDoubleClicked(f.TreePage->TreeView2->itemOf(movie), 0);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet4);
    EXPECT_TRUE(f.ChapterInputPage->Seconds->isEnabled());
    EXPECT_EQ(listLines(), QStringList({"0.000"}));

    // The tree's popup item does the same.
    f.PageControl1->setCurrentWidget(f.TabSheet1);
    f.AddChapterstoMPEG1->trigger();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet4);

    // Import options: digits only (a point for the third disc's size).
    auto type = [](QLineEdit* e, const QString& keys) {
        for (QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
    };
    f.ChapterInputPage->ImportOffset->clear();
    type(f.ChapterInputPage->ImportOffset, "-1a2");
    EXPECT_EQ(f.ChapterInputPage->ImportOffset->text(), "12");

    // Import options: the unit follows the style; more discs enable the sizes.
    f.ChapterInputPage->ImportStyle->setCurrentText("secs");
    for (QLabel* unit : {f.ChapterInputPage->Label69, f.ChapterInputPage->Label56,
                         f.ChapterInputPage->Label65, f.ChapterInputPage->Label67})
        EXPECT_EQ(unit->text(), "secs");
    EXPECT_FALSE(f.ChapterInputPage->CD1Size->isEnabled());
    f.ChapterInputPage->morethanone->setChecked(true);
    EXPECT_TRUE(f.ChapterInputPage->CD1Size->isEnabled() &&
                f.ChapterInputPage->ThisIsCD->isEnabled());
    f.ChapterInputPage->CD1Size->clear();
    type(f.ChapterInputPage->CD1Size, "7.5");
    EXPECT_EQ(f.ChapterInputPage->CD1Size->text(), "75");
    f.ChapterInputPage->CD3Size->clear();
    type(f.ChapterInputPage->CD3Size, "7.5");
    EXPECT_EQ(f.ChapterInputPage->CD3Size->text(), "7.5");
    f.ChapterInputPage->morethanone->setChecked(false);
    EXPECT_FALSE(f.ChapterInputPage->CD4Size->isEnabled());

    // Chapter pictures read their size from the Settings tab.
    EXPECT_EQ(f.SettingsPage->CWidth->text(), "244");
    EXPECT_EQ(f.SettingsPage->CHeight->text(), "180");
}

TEST_F(ProjectWindow, PlayerOnTheChaptersTabSetsChaptersAtTheShownFrame) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Svcd);
    ASSERT_FALSE(file.isEmpty());
    f.SettingsPage->EnableMP->setChecked(true);
    f.SettingsPage->CScrollBar->setChecked(true);
    f.resize(1000, 720);
    f.show();
    click(m.RootNode);
    prompt.expectOpen(file);
    f.TreePage->AddMPEG->click();
    TreeNode* movie = m.RootNode->child(0);
    click(movie);
    emit f.TreePage->TreeView2->itemDoubleClicked(f.TreePage->TreeView2->itemOf(movie), 0);
    ASSERT_TRUE(f.ChapterTab->MediaPlayer1->isOpen());
    EXPECT_EQ(f.ChapterTab->MovieLength->text(), "00:10");
    EXPECT_EQ(f.ChapterTab->ScrollBar1->maximum(), 250);
    EXPECT_TRUE(f.ChapterTab->AddChapter->isEnabled() && f.ChapterTab->ToClip->isEnabled());

    // The bar let go at frame 110: the panel shows it and a chapter goes there.
    f.ChapterTab->ScrollBar1->setValue(110);
    EXPECT_EQ(f.ChapterTab->Edit1->text(), "Frame 110 (00:04)");
    EXPECT_EQ(
        pelm::testing::frameNumberOf(f.ChapterTab->Panel1->grab(QRect(2, 2, 244, 180)).toImage()),
        110);
    f.ChapterTab->AddChapter->click();
    EXPECT_EQ(listLines(), QStringList({"0.000", "4.400"}));
    EXPECT_EQ(movie->data()->Chapters[1]->Frame, 110);

    // The frame as a picture on the clipboard, at the size of the Settings tab.
    f.SettingsPage->CWidth->setText("320");
    f.SettingsPage->CHeight->setText("240");
    f.ChapterTab->ToClip->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 240));
}

// Files that are no MPEG program stream are refused where they enter, and a
// loaded project names the files that would fail at the build.
TEST_F(ProjectWindow, AddMovieRefusesWhatIsNoMpegProgramStreamAndLoadListsTheMissing) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    chooseVcd();
    click(m.RootNode);
    const QString text = dir.filePath("notes.mpg");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("just some text, no movie at all\n");
    t.close();
    const QString avi = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Avi);
    ASSERT_FALSE(avi.isEmpty());
    const QString missing = dir.filePath("gone.mpg");
    for (const QString& file : {text, avi, missing}) {
        SCOPED_TRACE(file.toStdString());
        prompt.expectOpen(file).expectMessage(pbOk, file);
        f.TreePage->AddMPEG->click();
        EXPECT_EQ(m.RootNode->count(), 0);
        EXPECT_EQ(m.MovieCount, 0);
    }
    const QStringList refusals = prompt.messages();
    ASSERT_EQ(refusals.size(), 3);
    EXPECT_TRUE(refusals[1].contains("not an MPEG program stream")) << refusals[1].toStdString();
    EXPECT_TRUE(refusals[2].contains("does not exist")) << refusals[2].toStdString();

    // a project whose movie went away still loads with every node, and says so
    const QString kept = movieFile("kept.mpg", 0);
    const QString lost = movieFile("lost.mpg", 0);
    prompt.expectOpen(kept).expectOpen(lost);
    f.TreePage->AddMPEG->click();
    click(m.RootNode);
    f.TreePage->AddMPEG->click();
    ASSERT_EQ(m.RootNode->count(), 2);
    App.ProjectFileName = dir.filePath("two.ppf");
    f.SaveProject1Click();
    ASSERT_TRUE(QFile::remove(lost));
    m.ProjectChanged = false;
    prompt.expectOpen(dir.filePath("two.ppf")).expectMessage(pbOk, "lost.mpg");
    f.LoadProject1Click();
    EXPECT_EQ(m.RootNode->count(), 2);
    const QString note = prompt.messages().last();
    EXPECT_TRUE(note.contains(lost + ": the file does not exist")) << note.toStdString();
    EXPECT_FALSE(note.contains(kept)) << note.toStdString();
}

// The grid and the commands show the selected node after every change of the
// tree, not only after a click: never a deleted record, never greyed adders
// while "CD" is selected.
TEST_F(ProjectWindow, GridAndCommandsFollowTheSelectionAfterDeleteNewAndLoad) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    chooseVcd();
    const auto gridValues = [&] {
        QStringList out;
        for (int row = 0; row < kGridRows; ++row)
            if (!f.TreePage->StringGrid1->grid().cell(1, row).isEmpty())
                out << f.TreePage->StringGrid1->grid().cell(1, row);
        return out;
    };
    const auto shownValues = [&] {
        QStringList out;
        for (int row = 0; row < kGridRows; ++row)
            if (QTableWidgetItem* it = f.TreePage->StringGrid1->item(row, 1);
                it && !it->text().isEmpty())
                out << it->text();
        return out;
    };
    click(m.RootNode);
    const QString a = movieFile("a.mpg", 0);
    const QString b = movieFile("b.mpg", 0);
    prompt.expectOpen(a);
    f.TreePage->AddMPEG->click();
    click(m.RootNode);
    prompt.expectOpen(b);
    f.TreePage->AddMPEG->click();
    ASSERT_EQ(m.RootNode->count(), 2);

    // Delete Item: the deleted movie's record leaves the grid, and with nothing
    // selected nothing can be deleted or added until a node is chosen.
    TreeNode* first = m.RootNode->child(0);
    click(first);
    ASSERT_TRUE(gridValues().contains("selection-m1-0"));
    prompt.expectMessage(pbYes, "Delete \"" + first->Text + "\" from the project?");
    f.TreePage->DeleteItem1->click();
    ASSERT_EQ(m.RootNode->count(), 1);
    EXPECT_EQ(m.Tree.selected(), nullptr);
    EXPECT_EQ(gridValues(), QStringList());
    EXPECT_EQ(shownValues(), QStringList());
    EXPECT_FALSE(f.TreePage->DeleteItem1->isEnabled());
    EXPECT_FALSE(f.TreePage->AddMPEG->isEnabled());
    // the grid offers no editor for the gone record, so nothing is written to it
    f.TreePage->StringGrid1->StringGrid1SelectCell(1, rowTimeout);
    EXPECT_TRUE(f.TreePage->StringGrid1->ComboBox1->isHidden());
    click(m.RootNode);
    EXPECT_TRUE(f.TreePage->AddMPEG->isEnabled());

    // Save, then New with the movie selected: an empty grid, nothing to delete.
    click(m.RootNode->child(0));
    ASSERT_FALSE(gridValues().isEmpty());
    App.ProjectFileName = dir.filePath("one.ppf");
    f.SaveProject1Click();
    m.ProjectChanged = false;
    f.VCDPAL1->trigger();
    EXPECT_EQ(m.RootNode->count(), 0);
    EXPECT_EQ(gridValues(), QStringList());
    EXPECT_EQ(shownValues(), QStringList());
    EXPECT_FALSE(f.TreePage->DeleteItem1->isEnabled());

    // Load with a movie of the open project selected: "CD" is selected after
    // the load, the grid shows no record and the adders are usable.
    click(m.RootNode);
    const QString c = movieFile("c.mpg", 0);
    prompt.expectOpen(c);
    f.TreePage->AddMPEG->click();
    click(m.RootNode->child(0));
    ASSERT_FALSE(gridValues().isEmpty());
    m.ProjectChanged = false;
    prompt.expectOpen(dir.filePath("one.ppf"));
    f.LoadProject1Click();
    ASSERT_EQ(m.RootNode->count(), 1);
    EXPECT_EQ(m.Tree.selected(), m.RootNode);
    EXPECT_EQ(f.TreePage->TreeView2->nodeOf(f.TreePage->TreeView2->currentItem()), m.RootNode);
    EXPECT_EQ(gridValues(), QStringList());
    EXPECT_TRUE(f.TreePage->AddMPEG->isEnabled() && f.AddMPEG1->isEnabled());
    EXPECT_TRUE(f.TreePage->AddMenu->isEnabled());
    EXPECT_FALSE(f.TreePage->DeleteItem1->isEnabled());
    click(m.RootNode->child(0));
    EXPECT_TRUE(gridValues().contains(m.RootNode->child(0)->data()->SelectionId));
    EXPECT_TRUE(f.TreePage->DeleteItem1->isEnabled());
}
