// The slide-show generator dialog, the Menu tab's slide-show commands and the
// playback-control preview, offscreen with scripted prompts.
#include "MainWindowFixture.h"
#include "MediaFixtures.h"
#include "Waits.h"

#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/PictureFiles.h"
#include "production/DiscDescription.h"
#include "project/ChapterTab.h"
#include "project/Chapters.h"
#include "project/Menus.h"
#include "project/PreviewWin.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"
#include "project/SlideShow.h"
#include "project/SlideShowDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::frameNumberOf;
using pelm::testing::MainWindowFixture;
using pelm::testing::WaitUntil;

namespace {

QString Picture(const QString& dir, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString file = dir + "/" + name;
    if (name.endsWith(".bmp"))
        image.save(file, "BMP");
    else
        SaveJpeg(image, file, 90);
    return file;
}

QStringList TopTexts(const NodeTree& list) {
    QStringList out;
    for (int i = 0; i < list.topCount(); ++i)
        out << list.top(i)->Text;
    return out;
}

// A one-frame VideoCD MPEG of a solid colour: a still as the preview sees it.
QString RedStill() {
    return pelm::testing::makeMovie("red-still.mpg",
                                    {"-f", "lavfi", "-i", "color=c=red:s=352x288:r=25:d=0.04",
                                     "-frames:v", "1", "-target", "pal-vcd"});
}

class SlideShowWindow : public MainWindowFixture {
protected:
    // Runs the preview; `inside` sees the window while it is shown.
    void preview(TForm1& f, const std::function<void(TPreviewWin&)>& inside) {
        prompt.expectModal([&](QObject* form) {
            auto* win = qobject_cast<TPreviewWin*>(form);
            EXPECT_NE(win, nullptr);
            if (win)
                inside(*win);
            return 0;
        });
        f.TreePage->PreviewMode->setEnabled(true);
        f.TreePage->PreviewMode->click();
    }
};

} // namespace

TEST_F(SlideShowWindow, TheDialogAddsInNameOrderSkipsUnreadablePicturesAndMovesWholePictures) {
    TForm1& f = start();
    TForm8& d = *f.slideShowForm();
    const QString a = Picture(dir.path(), "a.jpg", {40, 30}, Qt::red);
    const QString b = Picture(dir.path(), "b.jpg", {8, 6}, Qt::blue);
    const QString bad = dir.path() + "/broken.jpg";
    QFile broken(bad);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();

    // The list keeps the order the dialog shows, whatever order it hands over.
    prompt.expectOpenFiles({b, a});
    d.AddPic->click();
    EXPECT_EQ(TopTexts(d.Pictures), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(d.Pictures.top(0)->child(1)->Text, "Size: 40x30");
    EXPECT_EQ(d.picturePaths(), QStringList({a, b}));

    // An unreadable picture is reported and skipped; the rest are added.
    prompt.expectOpenFiles({a, bad, b}).expectMessage(pbOk, "broken.jpg");
    d.AddPic->click();
    EXPECT_EQ(TopTexts(d.Pictures), QStringList({"a.jpg", "b.jpg", "a.jpg", "b.jpg"}));

    // Up on the first and Down on the last do nothing.
    d.Pictures.select(d.Pictures.top(0));
    d.Button2->click();
    d.Pictures.select(d.Pictures.top(3)->child(0));
    d.Button3->click();
    EXPECT_EQ(d.picturePaths(), QStringList({a, b, a, b}));
    // Up on a size line moves its picture; Del on a path line deletes its picture.
    d.Pictures.select(d.Pictures.top(1)->child(1));
    d.Button2->click();
    EXPECT_EQ(d.picturePaths(), QStringList({b, a, a, b}));
    EXPECT_EQ(d.Pictures.selected(), d.Pictures.top(0));
    d.Pictures.select(d.Pictures.top(3)->child(0));
    d.DelPic->click();
    EXPECT_EQ(d.picturePaths(), QStringList({b, a, a}));
    EXPECT_EQ(d.Pictures.count(), 9);

    // A click on a picture shows it; showing the dialog paints the preview black.
    d.Pictures.select(d.Pictures.top(1));
    d.TreeView1Click();
    EXPECT_EQ(d.Image1->pixmap().toImage().pixelColor(5, 5).red(), 254);
    d.FormShow();
    EXPECT_EQ(d.Image1->pixmap().toImage().pixelColor(5, 5), QColor(Qt::black));

    // A new project keeps the list; "Clear Picture List" empties it.
    f.NewCD(0);
    EXPECT_EQ(d.Pictures.topCount(), 3);
    f.Button34->click();
    EXPECT_EQ(d.Pictures.topCount(), 0);
}

TEST_F(SlideShowWindow, SlidesReachTheDiscInTheOrderTheListShows) {
    TForm1& f = start();
    TForm8& d = *f.slideShowForm();
    QStringList slides;
    for (const char* name : {"slide1.jpg", "slide2.jpg", "slide3.jpg", "slide10.jpg"})
        slides << Picture(dir.path(), name, {16, 16}, Qt::green);
    // handed over last first, as a dialog may
    prompt.expectOpenFiles({slides[3], slides[2], slides[1], slides[0]});
    d.AddPic->click();
    ASSERT_EQ(TopTexts(d.Pictures),
              QStringList({"slide1.jpg", "slide2.jpg", "slide3.jpg", "slide10.jpg"}));
    // Up moves slide3 before slide2, and the disc follows
    d.Pictures.select(d.Pictures.top(2));
    d.Button2->click();
    ProjectModel& m = App.Project;
    m.Tree.select(m.RootNode);
    f.Button33->click();
    const QString xml = BuildDiscDescription(m, f.ReadDiscDescriptionSettings()).Text;
    qsizetype at = -1;
    for (const char* slide : {"/slide1.mpg", "/slide3.mpg", "/slide2.mpg", "/slide10.mpg"}) {
        SCOPED_TRACE(slide);
        const qsizetype next = xml.indexOf(slide);
        EXPECT_GT(next, at) << xml.toStdString();
        at = next;
    }
}

TEST_F(SlideShowWindow, LoadPicturesShowsTheGeneratorAndPasteAddsTheShowUnderTheSelection) {
    TForm1& f = start();
    prompt.expectModal([](QObject* form) {
        EXPECT_EQ(form->objectName(), "Form8");
        return 1;
    });
    f.Button31->click();
    EXPECT_EQ(f.slideShowForm()->Color, f.Color);

    ProjectModel& m = App.Project;
    const QString a = Picture(dir.path(), "a.jpg", {16, 16}, Qt::green);
    AddSlidePicture(f.slideShowForm()->Pictures, a, {16, 16});
    m.Tree.select(m.RootNode);
    m.ProjectChanged = false;
    f.Button33->click();
    ASSERT_EQ(m.RootNode->count(), 1);
    EXPECT_EQ(m.RootNode->child(0)->Text, "Slideshow (slideshow-0-0)");
    EXPECT_EQ(m.RootNode->child(0)->child(0)->data()->FileName, App.AppDir + "/slideshow/a.mpg");
    EXPECT_TRUE(m.ProjectChanged);
}

TEST_F(SlideShowWindow, ConvertReportsEachPictureThatWasNotEncoded) {
    TForm1& f = start();
    // No encoder runs here: the tools folder holds none of them.
    f.SettingsPage->cygwinUtils->setText(dir.path() + "/nowhere/cygwin1.dll");
    const QString gone = dir.path() + "/gone.jpg";
    AddSlidePicture(f.slideShowForm()->Pictures, gone, {1, 1});
    prompt.tolerate("cannot be started").tolerate("not found");
    prompt.expectMessage(pbOk, "gone.jpg: ");
    f.Button32->click();
    EXPECT_TRUE(prompt.messages().last().startsWith("These pictures were not encoded"));
    EXPECT_FALSE(prompt.messages().last().contains("All Pictures are encoded !"));
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_EQ(f.ProgressBar1->maximum(), 1);
}

TEST_F(SlideShowWindow, ThePreviewWalksChaptersByKeyAndGivesThePlayerBackAfterwards) {
    TForm1& f = start();
    const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 15);
    ASSERT_FALSE(file.isEmpty());
    ProjectModel& m = App.Project;
    TreeNode* movie = AddMPEGFile(m, file, m.RootNode);
    m.Tree.select(movie);
    SecondsInput(m, f.chapterSettings(), "12.480");
    f.SettingsPage->EnableMP->setChecked(true);
    f.ChapterTab->MPEG2Player();
    ASSERT_TRUE(f.ChapterTab->MediaPlayer1->isOpen());
    // A selected chapter gives its movie back to the Chapters tab afterwards.
    m.Tree.select(movie->child(0));

    preview(f, [&](TPreviewWin& w) {
        EXPECT_FALSE(f.ChapterTab->MediaPlayer1->isOpen()) << "the preview has the movie now";
        EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(w.mask().contains(QPoint(392, 246)));
        EXPECT_EQ(w.size(), QSize(785, 493));
        EXPECT_EQ(w.PreviewNode, movie);
        const QString id = movie->data()->SelectionId;
        EXPECT_EQ(w.displayText(), id);
        EXPECT_EQ(w.Image6->pixmap().toImage(), w.displayLine(id));
        EXPECT_EQ(w.numberKeys[2]->digit(), "3");
        EXPECT_EQ(w.numberKeys[9]->digit(), "0");
        EXPECT_TRUE(w.numberKeys[10]->digit().isEmpty());
        EXPECT_TRUE(w.MediaPlayer1->isPlaying());

        // Key 2 on the movie: its first added chapter, 12.480 s at 25 fps.
        w.numberKeys[1]->click();
        EXPECT_EQ(w.PreviewNode, movie->child(0));
        EXPECT_EQ(m.CurDetail, movie->child(0)->data());
        w.MediaPlayer1->stop();
        EXPECT_EQ(frameNumberOf(w.MediaPlayer1->currentFrame()), 312);
        EXPECT_EQ(w.displayText(), movie->child(0)->data()->SelectionId);

        // Stop, the "0" key and key 3 (no second chapter) change nothing.
        w.Image3->click();
        w.numberKeys[9]->click();
        w.numberKeys[2]->click();
        EXPECT_EQ(w.PreviewNode, movie->child(0));
        EXPECT_EQ(w.MediaPlayer1->position(), 312);
    });
    EXPECT_TRUE(f.ChapterTab->MediaPlayer1->isOpen());
    EXPECT_EQ(f.ChapterTab->MediaPlayer1->fileName(), file);

    // With the root selected there is nothing for the Chapters tab to show.
    m.Tree.select(m.RootNode);
    preview(f, [](TPreviewWin&) {});
    EXPECT_FALSE(f.ChapterTab->MediaPlayer1->isOpen());
}

// An ended movie stays on its last frame for its wait, then the preview goes
// where its Timeout leads, as the disc does; "-1" waits for ever.
TEST_F(SlideShowWindow, ThePreviewFollowsAnEndedMoviesTimeoutOnceItsWaitIsOver) {
    TForm1& f = start();
    const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 1);
    ASSERT_FALSE(file.isEmpty());
    ProjectModel& m = App.Project;
    TreeNode* first = AddMPEGFile(m, file, m.RootNode);
    TreeNode* second = AddMPEGFile(m, file, m.RootNode);
    first->data()->Timeout = second->data()->SelectionId;
    first->data()->Wait = "3";
    second->data()->Timeout = first->data()->SelectionId;
    second->data()->Wait = "-1";
    ManualClock clock;
    Clock* previous = setClock(&clock);
    // Lets the window's timers tick a while, for the checks that nothing moves:
    // the program clock stands still meanwhile. A move that is due is waited for.
    const auto pump = [] {
        QDeadlineTimer limit(200);
        while (!limit.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    preview(f, [&](TPreviewWin& w) {
        ASSERT_EQ(w.PreviewNode, first);
        // The end of a movie starts its wait (the player reports it as it stops).
        const auto playOut = [&] {
            EXPECT_TRUE(WaitUntil([&] { return !w.MediaPlayer1->isPlaying(); }));
        };
        playOut();
        pump();
        EXPECT_EQ(w.PreviewNode, first) << "the movie's wait has not begun to pass";
        clock.advance(2999);
        pump();
        EXPECT_EQ(w.PreviewNode, first);
        clock.advance(1);
        EXPECT_TRUE(WaitUntil([&] { return w.PreviewNode == second; }));
        EXPECT_EQ(w.PreviewNode, second);
        EXPECT_EQ(w.displayText(), second->data()->SelectionId);
        EXPECT_TRUE(w.MediaPlayer1->isPlaying());
        playOut();
        clock.advance(3600 * 1000);
        pump();
        EXPECT_EQ(w.PreviewNode, second);
    });
    setClock(previous);
}

TEST_F(SlideShowWindow, AFirstStillShowsItsPictureAndAnAudioItemShowsBlackWithoutError) {
    TForm1& f = start();
    const QString still = RedStill();
    ASSERT_FALSE(still.isEmpty());
    ProjectModel& m = App.Project;
    MenuAddContext add;
    add.askAudio = false;
    TreeNode* menu = AddMenuToProject(m, 1, still, add);
    ASSERT_NE(menu, nullptr);
    // An item whose file has no picture at all: an audio stream.
    const QString audio = pelm::testing::makeMovie(
        "audio-only.mpg", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "1",
                           "-c:a", "mp2", "-f", "vob"});
    ASSERT_FALSE(audio.isEmpty());
    TreeNode* item = AddMPEGAFile(m, audio, menu);
    menu->data()->setSelect(5, item->data()->SelectionId);
    menu->data()->setSelect(6, "smenu-7");
    m.Tree.select(m.RootNode);

    preview(f, [&](TPreviewWin& w) {
        EXPECT_EQ(w.PreviewNode, menu);
        EXPECT_FALSE(w.MediaPlayer1->isPlaying()) << "a still is stepped, not played";
        const QImage shown = w.MediaPlayer1->displayImage();
        ASSERT_FALSE(shown.isNull());
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_GT(centre.red(), 180);
        EXPECT_LT(centre.green(), 80);
        // A target no node holds does nothing.
        w.numberKeys[5]->click();
        EXPECT_EQ(w.PreviewNode, menu);
        w.numberKeys[4]->click();
        EXPECT_EQ(w.PreviewNode, item);
        EXPECT_FALSE(w.MediaPlayer1->isOpen());
        EXPECT_EQ(w.displayText(), item->data()->SelectionId);
        // Return leads back to the menu and its picture.
        w.Image18->click();
        EXPECT_EQ(w.PreviewNode, menu);
        EXPECT_TRUE(w.MediaPlayer1->isOpen());
    });
}

TEST_F(SlideShowWindow, AnEmptyProjectOrAFileThatCannotBeOpenedLeavesThePreviewStanding) {
    TForm1& f = start();
    preview(f, [](TPreviewWin& w) {
        EXPECT_EQ(w.PreviewNode, nullptr);
        EXPECT_TRUE(w.displayText().isEmpty());
        for (TRemoteKey* k : {w.Image2, w.Image3, w.Image4, w.Image5, w.Image18, w.Image19})
            k->click();
        w.numberKeys[0]->click();
        EXPECT_EQ(w.PreviewNode, nullptr);
        w.Image20->click();
        EXPECT_FALSE(w.isVisible());
    });

    ProjectModel& m = App.Project;
    TreeNode* movie = AddMPEGFile(m, dir.path() + "/missing.mpg", m.RootNode);
    prompt.expectMessage(pbOk, "ErrorCode: ");
    preview(f, [&](TPreviewWin& w) {
        EXPECT_EQ(w.PreviewNode, movie);
        EXPECT_EQ(w.displayText(), movie->data()->SelectionId);
        EXPECT_FALSE(w.MediaPlayer1->isOpen());
    });
    EXPECT_TRUE(prompt.messages().last().contains("\r\n"));
}
