/*
 * Drives the chapter tab as a user would, on a real ten-second movie whose frames carry their own
 * number, so that the picture on the panel can be checked against the position the player reports.
 * The fixture plays the host: the tab reads its settings through callbacks and reports back
 * through others, which change those settings or count the calls. MPEG2Player comes first in the
 * tests, because it opens the selected movie and brings the lists, bars and buttons in line with
 * the model and the settings; after a change of selection or settings it is called again. File
 * dialogs, messages and the edit dialog are answered by a ScriptedPrompt that has to be set up
 * before the command that opens them.
 */
#include "project/ChapterTab.h"
#include "MediaFixtures.h"
#include "PaintRecorder.h"
#include "ProjectFixture.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/PaintProgram.h"
#include "platform/ScriptedPrompt.h"
#include "project/ChapterEditDialog.h"
#include "project/ChapterList.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;
using pelm::testing::frameNumberOf;
using pelm::testing::PaintRecorder;

namespace {

// The settings callback hands out a copy of s at each call, so a test changes the tab's behaviour
// by changing s. Whether that shows at once or after the next MPEG2Player depends on when the tab
// asks.
struct ChapterTab : ::testing::Test {
    ProjectModel m;
    ChapterTabSettings s;
    std::unique_ptr<TChapterTab> tab;
    TreeNode* movie = nullptr;
    // Counters and a log in place of real work: they show that the tab called its host, how often,
    // and with what state.
    int previewOffs = 0;
    int gridFills = 0;
    QList<bool> inputStates;
    QTemporaryDir dir;

    void SetUp() override {
        const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
        ASSERT_FALSE(file.isEmpty());
        NewProject(m);
        movie = AddMPEGFile(m, file, m.RootNode);
        m.Tree.select(movie);
        tab = std::make_unique<TChapterTab>(m);
        tab->host.settings = [this] { return s; };
        // Turning the preview off has to reach s as well, because the next MPEG2Player reads it
        // from there.
        tab->host.disablePreview = [this] {
            ++previewOffs;
            s.preview = false;
        };
        tab->host.setPictureWidth = [this](const QString& t) { s.pictureWidth = t; };
        tab->host.setPictureHeight = [this](const QString& t) { s.pictureHeight = t; };
        tab->host.fillPbcGrid = [this] { ++gridFills; };
        tab->host.setChapterInputsEnabled = [this](bool on) { inputStates << on; };
        tab->resize(700, 500);
        tab->show();
    }
    // The number of the frame the video panel shows.
    int shown() const { return frameNumberOf(tab->Panel1->grab(QRect(2, 2, 244, 180)).toImage()); }
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < tab->ListBox1->count(); ++i)
            out << tab->ListBox1->item(i)->text();
        return out;
    }
    // The returned pointer belongs to the movie and is valid only while the chapter stays in it.
    // The frame is worked out at 25 frames a second.
    aDetail* addChapter(int seconds, int ms) {
        auto c = std::make_unique<aDetail>();
        c->Seconds = seconds;
        c->Milliseconds = ms;
        c->Frame = FrameFromTime(seconds, ms, 25);
        c->TimeText = ChapterTimeText(seconds, ms);
        return AddChapterToMPEG(m, s.chapter, std::move(c));
    }
};

TEST_F(ChapterTab, OpensTheSelectedMovieOnASeekAndAStep) {
    tab->MPEG2Player();
    const aDetail& d = *movie->data();
    EXPECT_EQ(tab->dMPEGFileName->currentText(), d.FileName + " (" + d.SelectionId + ")");
    EXPECT_EQ(tab->MovieLength->text(), "00:10");
    // Ten seconds at 25 frames a second; both bars get the same range, whichever is shown.
    EXPECT_EQ(tab->ScrollBar1->maximum(), 250);
    EXPECT_EQ(tab->TrackBar1->maximum(), 250);
    EXPECT_EQ(tab->TrackBar1->pageStep(), 25);
    // Opening ends on frame 2, not on frame 0. The picture is read as well, since a position alone
    // would not prove that the panel was painted.
    EXPECT_EQ(tab->MediaPlayer1->position(), 2);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(lines(), QStringList{"0.000"});
    // The entry chapter becomes the current one.
    EXPECT_EQ(m.CurDetail, d.Chapters[0].get());
    EXPECT_EQ(inputStates, QList<bool>{true});
    for (QWidget* w : std::initializer_list<QWidget*>{tab->AddChapter, tab->Button3, tab->ToClip,
                                                      tab->Framed, tab->ListBox1, tab->Button8})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(tab->ScrollBar1->isVisibleTo(tab.get()));
    EXPECT_FALSE(tab->TrackBar1->isVisibleTo(tab.get()));

    // NTSC: the track bar pages by 30 frames.
    s.chapter.tv = TvSystem::Ntsc;
    // The rate is kept as text, and it takes effect with the next MPEG2Player. Its page of 29.97
    // frames is rounded to 30.
    s.chapter.ntscRate = "29.97";
    s.trackBar = true;
    tab->MPEG2Player();
    EXPECT_EQ(tab->TrackBar1->pageStep(), 30);
    EXPECT_TRUE(tab->TrackBar1->isVisibleTo(tab.get()));
    EXPECT_FALSE(tab->ScrollBar1->isVisibleTo(tab.get()));
}

TEST_F(ChapterTab, BarsMoveThePlayerAndTheReadout) {
    tab->MPEG2Player();
    // Dragging the scroll bar does nothing until it is let go.
    tab->ScrollBar1->setSliderDown(true);
    tab->ScrollBar1->setValue(40);
    EXPECT_EQ(tab->MediaPlayer1->position(), 2);
    tab->ScrollBar1->setSliderDown(false);
    EXPECT_EQ(tab->MediaPlayer1->position(), 40);
    // 40 frames are 1.6 s, which the read-out rounds up to 2.
    EXPECT_EQ(tab->Edit1->text(), "Frame 40 (00:02)");
    EXPECT_EQ(shown(), 40);
    // A click beside the slider ends at once.
    tab->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One single step of the scroll bar is one frame.
    EXPECT_EQ(shown(), 41);

    s.trackBar = true;
    tab->MPEG2Player();
    // The track bar is not being dragged here, so the new value moves the player at once. 187 / 25
    // is 7.48 s, shown as 7.
    tab->TrackBar1->setValue(187);
    EXPECT_EQ(tab->Edit1->text(), "Frame 187 (00:07)");
    EXPECT_EQ(shown(), 187);
}

TEST_F(ChapterTab, ChapterAtThePlayerPositionAndListClicks) {
    tab->MPEG2Player();
    // Frame 110 at 25 frames a second is exactly 4.4 s, so the chapter's time text shows no
    // rounding.
    tab->ScrollBar1Scroll(110);
    tab->AddChapterClick();
    EXPECT_EQ(lines(), QStringList({"0.000", "4.400"}));
    const aDetail& c = *movie->data()->Chapters.back();
    EXPECT_EQ(c.Frame, 110);
    EXPECT_EQ(c.Milliseconds, 400);
    EXPECT_EQ(movie->lastChild()->Text, "Chapter (" + c.SelectionId + ")");

    // At frame 0 nothing is added.
    tab->ScrollBar1Scroll(0);
    tab->AddChapterClick();
    // Still the entry and the chapter at 4.400: the start of the movie already has its entry
    // chapter.
    EXPECT_EQ(lines().size(), 2);

    // A click on a line moves the visible bar and the player to the line's time.
    addChapter(6, 500);
    tab->ListBox1Click(2);
    // 6.5 s would be 162.5 frames; the chapter holds the whole frame 162, and 162 / 25 is 6.48 s,
    // which reads as 00:06.
    EXPECT_EQ(tab->ScrollBar1->value(), 162);
    EXPECT_EQ(shown(), 162);
    EXPECT_EQ(tab->Edit1->text(), "Frame 162 (00:06)");
    s.trackBar = true;
    tab->MPEG2Player();
    tab->ListBox1Click(1);
    EXPECT_EQ(tab->TrackBar1->value(), 110);
    EXPECT_EQ(shown(), 110);
    // Without the preview a click moves nothing.
    s.preview = false;
    tab->ListBox1Click(2);
    EXPECT_EQ(shown(), 110);
}

TEST_F(ChapterTab, OpenFailureAndNodesThatAreNoMovie) {
    // The node is a proper movie in the tree, only its file is absent, so the failure comes from
    // the player and not from the selection.
    TreeNode* missing = AddMPEGFile(m, dir.filePath("missing.mpg"), m.RootNode);
    m.Tree.select(missing);
    ScriptedPrompt prompts;
    prompts.expectMessage(pbOk, "ErrorCode: 1\r\nThe file cannot be found");
    tab->MPEG2Player();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(prompts.failures().isEmpty()) << prompts.failures().join("; ").toStdString();
    EXPECT_EQ(prompts.seen().at(0).caption, "Fehler");
    // The failed open switches the preview off through the host, so the second MPEG2Player below
    // does not try the file again and shows no second message.
    EXPECT_EQ(previewOffs, 1);
    EXPECT_TRUE(tab->Button3->isEnabled()); // "M$ Paint" stays enabled
    EXPECT_TRUE(tab->ScrollBar1->isEnabled());
    EXPECT_FALSE(tab->ToClip->isEnabled());

    // With the preview off, the player commands are off.
    tab->MPEG2Player();
    EXPECT_FALSE(tab->AddChapter->isEnabled());
    EXPECT_FALSE(tab->ScrollBar1->isEnabled());
    EXPECT_TRUE(tab->ListBox1->isEnabled());

    // The root: every chapter command and the bars are off.
    s.preview = true;
    m.Tree.select(m.RootNode);
    // Cleared so that the single entry expected below can only come from the call with the root
    // selected.
    inputStates.clear();
    tab->MPEG2Player();
    EXPECT_EQ(inputStates, QList<bool>{false});
    // The root has no line in the choice list, so no line may stay chosen from the movie before.
    EXPECT_EQ(tab->dMPEGFileName->currentIndex(), -1);
    for (QWidget* w : std::initializer_list<QWidget*>{tab->AddChapter, tab->ListBox1, tab->Button3,
                                                      tab->ScrollBar1, tab->TrackBar1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// A file name that is part of another movie's line selects its own movie.
TEST_F(ChapterTab, MovieChoiceKeepsItsNode) {
    // One name is the beginning of the other. Both are real copies of the movie, because choosing
    // a line also opens the file.
    const QString shortName = dir.filePath("movie.mpg");
    const QString longName = dir.filePath("movie.mpg.mpg");
    ASSERT_TRUE(QFile::copy(movie->data()->FileName, shortName));
    ASSERT_TRUE(QFile::copy(movie->data()->FileName, longName));
    TreeNode* a = AddMPEGFile(m, shortName, m.RootNode);
    TreeNode* b = AddMPEGFile(m, longName, m.RootNode);
    m.Tree.select(a);
    tab->MPEG2Player();
    const int lineOfB =
        tab->dMPEGFileName->findText(longName + " (" + b->data()->SelectionId + ")");
    ASSERT_GE(lineOfB, 0);
    tab->dMPEGFileNameChange(lineOfB);
    // Choosing a line moves the tree's selection, opens that movie and has the host fill its grid
    // once; the three must stay together or the tab would edit one movie while showing another.
    EXPECT_EQ(m.Tree.selected(), b);
    EXPECT_EQ(tab->MediaPlayer1->fileName(), longName);
    EXPECT_EQ(gridFills, 1);
    // The same file twice: each line still names its own node.
    TreeNode* again = AddMPEGFile(m, shortName, m.RootNode);
    // Called again so that the new movie gets its line before it is looked up.
    tab->MPEG2Player();
    tab->dMPEGFileNameChange(
        tab->dMPEGFileName->findText(shortName + " (" + again->data()->SelectionId + ")"));
    EXPECT_EQ(m.Tree.selected(), again);
}

// The picture is taken at another size than the panel's, so the video is moved to Panel2 for it
// and has to come back unharmed, still on the same frame, before the next row runs.
TEST_F(ChapterTab, ChapterPicturesAtTheirSizes) {
    tab->MPEG2Player();
    tab->ScrollBar1Scroll(93);
    struct Case {
        const char* w;
        const char* h;
        bool framed;
        QSize size;
    } cases[] = {
        {"244", "180", false, {244, 180}},
        {"244", "180", true, {248, 184}},
        {"320", "240", false, {320, 240}},
        {"320", "240", true, {324, 244}},
    };
    for (const Case& c : cases) {
        s.pictureWidth = c.w;
        s.pictureHeight = c.h;
        tab->Framed->setChecked(c.framed);
        const QImage picture = tab->MakeChapterPicture(1);
        // A framed picture is 4 pixels larger each way, 2 for each edge.
        EXPECT_EQ(picture.size(), c.size) << c.w << "x" << c.h << " framed " << c.framed;
        EXPECT_EQ(frameNumberOf(picture), 93);
        // Converted first because two QImages of different pixel formats do not compare equal,
        // whatever they show.
        EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                  picture);
        // The video is back in its panel at its size.
        EXPECT_FALSE(tab->Panel2->isVisible());
        // Always the panel's own size, even after a 320 x 240 picture.
        EXPECT_EQ(tab->MediaPlayer1->displayRect(), QRect(2, 2, 244, 180));
        EXPECT_EQ(static_cast<MediaDisplayWidget*>(tab->MediaPlayer1->display())->parentWidget(),
                  tab->Panel1);
        EXPECT_EQ(shown(), 93);
    }
    // Sizes refused: nothing taken, a field that is no size is reset.
    s.pictureWidth = "500";
    // 500 is over the limit of 400, and such a value is left in the settings for the user to
    // correct; only one that is no size at all is replaced.
    EXPECT_TRUE(tab->MakeChapterPicture(1).isNull());
    EXPECT_EQ(s.pictureWidth, "500");
    s.pictureWidth = "0";
    EXPECT_TRUE(tab->MakeChapterPicture(1).isNull());
    EXPECT_EQ(s.pictureWidth, "244");
    // The width had to be valid again before this point, since it is judged first and would hide
    // the height's reset.
    s.pictureHeight = "x";
    EXPECT_TRUE(tab->MakeChapterPicture(1).isNull());
    EXPECT_EQ(s.pictureHeight, "180");
}

TEST_F(ChapterTab, PictureToAFileOpensThePaintProgram) {
    tab->MPEG2Player();
    PaintRecorder paint(dir.path());

    const QString bmp = dir.filePath("Chapter.bmp");
    {
        ScriptedPrompt prompts;
        // With the dialog cancelled nothing may be written; the check for the file follows below.
        prompts.expectCancel(PromptKind::SaveFile);
        tab->Button3Click();
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_FALSE(QFile::exists(bmp));
    {
        ScriptedPrompt prompts;
        prompts.expectSave(bmp);
        tab->Button3Click();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().at(0).filter, "BMP Files|*.bmp");
        EXPECT_EQ(prompts.seen().at(0).fileName, "Chapter.bmp");
    }
    EXPECT_EQ(QImage(bmp).size(), QSize(244, 180));
    // The paint program gets the path chosen in the dialog, not a fixed name.
    EXPECT_EQ(paint.arguments(), "1\n" + bmp + "\n");
    SetPaintProgram(QString());
    EXPECT_EQ(PaintProgram(), "xdg-open");
}

// Runs the edit dialog on line `line` with `drive` acting on it.
void EditLine(TChapterTab& tab, ProjectModel& m, int line, std::function<void(TForm60&)> drive) {
    // The edit command takes its line from the model's list, not from the list widget's own
    // selection.
    m.ListBox1.itemIndex = line;
    ScriptedPrompt prompts;
    // The handler runs in place of the dialog's own event loop, and what it returns is taken as
    // the dialog's result.
    prompts.expectModal([&](QObject* form) {
        auto* dialog = qobject_cast<TForm60*>(form);
        EXPECT_NE(dialog, nullptr);
        // The failed expectation above does not stop the test, and an ASSERT cannot be used in a
        // lambda that returns a value.
        if (!dialog)
            return 0;
        dialog->show();
        // Without an active window the fields would not get the focus, and the handlers for
        // leaving a field would not run.
        QApplication::setActiveWindow(dialog);
        drive(*dialog);
        return dialog->result();
    });
    tab.EditChaptersClick();
    EXPECT_TRUE(prompts.failures().isEmpty()) << prompts.failures().join("; ").toStdString();
}

// A mouse click: the button takes the focus on the press, then is released.
// (Events sent by a test are not spontaneous, so the press alone would not
// move the focus.)
void Click(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Only the key is sent and the focus stays in the field, so its exit handler does not run first.
// That is the difference to Click on which the edit tests rest.
void PressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w, &press);
}

// The two ways of confirming give different results for the same typing, because only the click
// makes the frames field follow the time before the edit is applied.
TEST_F(ChapterTab, EditDialogEnterTakesTheFieldsAsTheyStandClickLeavesTheFieldFirst) {
    tab->MPEG2Player();
    aDetail* c = addChapter(12, 50);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Frame, 301);

    // Enter: the frame number is unchanged, so the typed time wins.
    m.ProjectChanged = false;
    EditLine(*tab, m, 1, [](TForm60& d) {
        EXPECT_EQ(d.Seconds->text(), "12");
        EXPECT_EQ(d.Hundrets->text(), "050");
        EXPECT_EQ(d.frames->text(), "301");
        d.Seconds->setFocus(Qt::OtherFocusReason);
        d.Seconds->setText("20");
        PressEnter(d.Seconds);
        // The frames field still holds the record's own number, so the edit counts as a change of
        // time: 20.050 s is 501.25 frames, stored as 501.
        EXPECT_EQ(d.frames->text(), "301");
    });
    EXPECT_EQ(c->Seconds, 20);
    EXPECT_EQ(c->Milliseconds, 50);
    EXPECT_EQ(c->Frame, 501);
    EXPECT_EQ(lines().at(1), "20.050");
    EXPECT_TRUE(m.ProjectChanged);

    // A click on "Ok" leaves the field first: the frames follow the seconds,
    // and the changed frame number then sets the time.
    EditLine(*tab, m, 1, [](TForm60& d) {
        d.Seconds->setFocus(Qt::OtherFocusReason);
        d.Seconds->setText("30");
        Click(d.Button1);
        // 30.050 s is 751.25 frames, cut to 751. That differs from the stored 501, so the time is
        // set from it: 751 / 25 is 30.04 s, and the thousandths go from 50 to 40.
        EXPECT_EQ(d.frames->text(), "751");
    });
    EXPECT_EQ(c->Seconds, 30);
    EXPECT_EQ(c->Milliseconds, 40);
    EXPECT_EQ(c->Frame, 751);
    EXPECT_EQ(lines().at(1), "30.040");

    // A new frame number: the time comes from it.
    EditLine(*tab, m, 1, [](TForm60& d) {
        // 325 / 25 is 13 s; the seconds and thousandths still standing in the other fields are
        // ignored.
        d.frames->setText("325");
        PressEnter(d.frames);
    });
    EXPECT_EQ(lines().at(1), "13.000");
    EXPECT_EQ(c->Frame, 325);

    // Cancel changes nothing.
    EditLine(*tab, m, 1, [](TForm60& d) {
        d.frames->setText("10");
        Click(d.Button2);
    });
    EXPECT_EQ(lines().at(1), "13.000");
}

// A refused value must keep the dialog open, so that the user can correct it and confirm again in
// the same dialog.
TEST_F(ChapterTab, EditDialogRefusesThousandthsOutsideTheirRange) {
    tab->MPEG2Player();
    aDetail* c = addChapter(12, 50);
    m.ListBox1.itemIndex = 1;
    ScriptedPrompt prompts;
    prompts.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm60*>(form);
        d->show();
        for (const char* bad : {"1000", "-1"}) {
            d->Hundrets->setText(bad);
            // Unlike the Click helper, click() does not move the focus, so no field is left before
            // the check.
            d->Button1->click();
            EXPECT_TRUE(d->isVisible()) << bad;
            EXPECT_FALSE(d->OkClicked->isChecked()) << bad;
        }
        // The largest value allowed; the same dialog then closes as confirmed.
        d->Hundrets->setText("999");
        d->Button1->click();
        EXPECT_TRUE(d->OkClicked->isChecked());
        return d->result();
    });
    // Both messages appear while the modal handler is still running, one for each bad value, so
    // they are announced before the command starts.
    prompts.expectMessage(pbOk, "between 0 and 999");
    prompts.expectMessage(pbOk, "between 0 and 999");
    tab->EditChaptersClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(c->Milliseconds, 999);
    // 12.999 s is 324.975 frames: the fraction is cut, not rounded to 325. The frame field was
    // left at 301, so the typed time wins.
    EXPECT_EQ(c->Frame, 324);
    EXPECT_EQ(lines().at(1), "12.999");
}

TEST_F(ChapterTab, NothingWithoutALineOrAMovie) {
    tab->MPEG2Player();
    addChapter(3, 0);
    // With nothing announced, any dialog that opened would turn up in seen().
    ScriptedPrompt prompts; // expects nothing
    m.ListBox1.itemIndex = -1;
    tab->EditChaptersClick();
    m.ListBox1.itemIndex = 1;
    // From here on a line is chosen but no movie, so each command has to look at the tree as well
    // as at the list.
    m.Tree.select(m.RootNode);
    // Cleared after the set-up, so that only the commands below could set it.
    m.ProjectChanged = false;
    tab->EditChaptersClick();
    tab->LoadChaptersClick();
    tab->SaveChaptersClick();
    tab->ListBox1KeyDown(Qt::Key_Delete);
    tab->Button8Click();
    EXPECT_TRUE(prompts.seen().empty());
    EXPECT_FALSE(m.ProjectChanged);
    // The entry and the chapter at 3 s: neither the Delete key nor the button has removed
    // anything.
    EXPECT_EQ(movie->data()->Chapters.size(), 2u);
}

TEST_F(ChapterTab, ChapterListsThroughTheirDialogs) {
    tab->MPEG2Player();
    // The later chapter is added first, so the check after loading also shows that the order of
    // the list is kept.
    addChapter(8, 50);
    addChapter(4, 400);
    const QString path = dir.filePath("list.txt");
    {
        ScriptedPrompt prompts;
        prompts.expectSave(path);
        tab->SaveChaptersClick();
        EXPECT_EQ(prompts.seen().at(0).filter, "Chapters (*.txt)|*.txt");
        EXPECT_EQ(prompts.seen().at(0).defaultExt, ".txt");
    }
    // The entry chapter survives the clearing, and the loaded chapters are appended after it.
    ClearAllChapters(m);
    EXPECT_EQ(lines(), QStringList{"0.000"});
    int loaded = 0;
    tab->host.chaptersLoaded = [&] { ++loaded; };
    m.ProjectChanged = false;
    {
        ScriptedPrompt prompts;
        prompts.expectCancel(PromptKind::OpenFile);
        tab->LoadChaptersClick();
    }
    EXPECT_TRUE(m.ProjectChanged); // set before the dialog
    // The host is told only when chapters have really been loaded, not when the dialog was
    // cancelled.
    EXPECT_EQ(loaded, 0);
    {
        ScriptedPrompt prompts;
        prompts.expectOpen(path);
        tab->LoadChaptersClick();
    }
    EXPECT_EQ(lines(), QStringList({"0.000", "8.050", "4.400"}));
    EXPECT_EQ(loaded, 1);
}

} // namespace
