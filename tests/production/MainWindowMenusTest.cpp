// The main window's menu commands and disc controls, offscreen: intros and the
// extro through their buttons, Add/Change Menu and Delete Item on the project,
// the encode-a-picture command, and the controls read into the description's
// snapshot.
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/MenuGenPage.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/DiscDescription.h"
#include "production/StillMenu.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

namespace {

class MainWindowMenus : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        start();
        // No tools folder content: no stream probe, nothing encoded by accident.
        QDir().mkpath(dir.filePath("notools"));
        form->SettingsPage->cygwinUtils->setText(dir.filePath("notools/mplex.exe"));
        ASSERT_TRUE(ToolFile("vcdxminfo.exe").isEmpty());
    }
    QString file(const QString& name, int bytes = 1000) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    }
    QStringList entries(TreeNode* folder) const {
        QStringList out;
        for (int i = 0; i < folder->count(); ++i)
            out << folder->child(i)->Text;
        return out;
    }
};

} // namespace

// A VCD 1.1 has no playback control: each way of adding what it cannot hold
// says so at once, before a file is asked for or anything is encoded.
TEST_F(MainWindowMenus, Vcd11RefusesMenusSlideShowsAndAudioWhenAdded) {
    form->SettingsPage->VCD1->setChecked(true);
    App.Project.Tree.select(App.Project.RootNode);
    const int nodes = int(App.Project.Tree.nodes().size());
    const struct {
        const char* what;
        std::function<void(TForm1&)> add;
    } adders[] = {
        {"Add Menu", &TForm1::AddMenu1Click},
        {"Add Audio", &TForm1::AddAudioClick},
        {"paste the slide show", &TForm1::Button33Click},
        {"still menu generator",
         [](TForm1& f) { f.MenuGenPage->MenuGeneratorforStillMenu1Click(); }},
        {"motion menu generator",
         [](TForm1& f) { f.MenuGenPage->MenuGeneratorforMotionMenu1Click(); }},
        {"motion menu button", [](TForm1& f) { f.MenuGenPage->MotionMenuClick(); }},
    };
    for (const auto& adder : adders) {
        SCOPED_TRACE(adder.what);
        prompt.expectMessage(pbOk, "A VCD 1.1 has no playback control");
        adder.add(*form);
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(prompt.messages().last().contains("VCD 2.0 or SVCD"));
        EXPECT_EQ(int(App.Project.Tree.nodes().size()), nodes);
    }
    // a VCD 2.0 project asks for the audio file as before
    form->SettingsPage->VCD->setChecked(true);
    prompt.expectCancel(PromptKind::OpenFile);
    form->AddAudioClick();
}

TEST_F(MainWindowMenus, IntroExtroButtonsAndTheDescriptionSnapshot) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    f.SettingsPage->VCD->setChecked(true);
    f.MultipleIntros->setChecked(true);
    EXPECT_TRUE(f.Intro->isHidden());
    EXPECT_FALSE(f.MIntro->isHidden());
    const QString i0 = file("intro 0.mpg"), i1 = file("intro 1.mpg"), ex = file("extro.mpg");
    prompt.expectOpen(i0).expectOpen(i1).expectCancel(PromptKind::OpenFile).expectOpen(ex);
    f.Button7->click();
    f.Button7->click();
    f.Button7->click(); // cancelled: nothing changes
    f.Button6->click();
    EXPECT_EQ(prompt.seen()[0].filter, "MPEG Files|*.mpg");
    EXPECT_EQ(prompt.seen()[0].fileName, "*.mpg");
    EXPECT_EQ(f.MIntro->count(), 2);
    EXPECT_EQ(f.MIntro->currentText(), i0);
    EXPECT_EQ(f.Extro->text(), ex);
    EXPECT_EQ(m.IntroCount, 2);
    EXPECT_TRUE(m.TargetList.contains("sintro-1"));
    EXPECT_TRUE(m.TargetList.contains("extro-0"));
    EXPECT_EQ(m.MpegFolderNode->count(), 3);

    f.OptionsPage->Option1->setChecked(true);
    f.OptionsPage->Option8->setText("12");
    f.VolumeID->setText("A&B");
    f.SettingsPage->ExtroLoopEndless->setChecked(true);
    f.SettingsPage->TimeoutExtro->setChecked(true);
    f.SettingsPage->CNumbers->setChecked(true);
    f.setPanelText(4, "vcdxbuild (GNU VCDImager) 2.0.1");
    const DiscDescriptionSettings s = f.ReadDiscDescriptionSettings();
    EXPECT_EQ(s.DiscType, DiscType::Vcd20);
    EXPECT_TRUE(s.Option1);
    EXPECT_FALSE(s.Option2);
    EXPECT_EQ(QStringList({s.Option7, s.Option8, s.Option9}),
              QStringList({"150", "12", f.OptionsPage->Option9->text()}));
    EXPECT_EQ(s.VolumeID, "A&B");
    EXPECT_EQ(s.VcdImagerVersion, "vcdxbuild (GNU VCDImager) 2.0.1");
    EXPECT_EQ(s.PelmVersion, f.PelmVersion->text());
    EXPECT_EQ(s.AppDir, App.AppDir);
    EXPECT_TRUE(s.MultipleIntros);
    EXPECT_EQ(s.MIntro, QStringList({i0, i1}));
    EXPECT_EQ(s.Extro, ex);
    EXPECT_EQ(s.ExtroLoopSec, f.SettingsPage->ExtroLoopSec->text());
    EXPECT_TRUE(s.ExtroLoopEndless && s.TimeoutExtro && s.CNumbers && s.inSequenceFolder);
    // The snapshot gives the description its intros and the extro.
    const DiscDescription d = BuildDiscDescription(m, s);
    EXPECT_TRUE(d.Text.contains("id=\"intro-1\"/>")) << d.Text.toStdString();
    EXPECT_TRUE(d.Text.contains("<volume-id>A&amp;B</volume-id>"));
    EXPECT_EQ(d.ScanItemCount, 3);

    f.IntroClear->click();
    f.ExtroClear->click();
    EXPECT_EQ(f.MIntro->count(), 0);
    EXPECT_TRUE(f.Extro->text().isEmpty());
    EXPECT_EQ(m.IntroCount, 0);
    EXPECT_EQ(m.MpegFolderNode->count(), 0);

    // Back to the single intro field: the list's text becomes the intro.
    prompt.expectOpen(i1);
    f.Button7->click();
    f.MultipleIntros->setChecked(false);
    EXPECT_FALSE(f.Intro->isHidden());
    EXPECT_EQ(f.Intro->text(), i1);
    EXPECT_EQ(f.ReadDiscDescriptionSettings().Intro, i1);

    // A disc option ticked by the user changes the project.
    m.ProjectChanged = false;
    f.OptionsPage->Option6->click();
    EXPECT_TRUE(m.ProjectChanged);
}

TEST_F(MainWindowMenus, AddChangeAndDeleteMenusAndMovies) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    f.SettingsPage->VCD->setChecked(true);
    const QString movie = file("movie.mpg", 2 * 1024 * 1000);
    AddMPEGFile(m, movie, m.RootNode);
    AddMPEGFile(m, movie, m.RootNode);
    AddMPEGFile(m, file("small.mpg"), m.RootNode);
    const QString menu = file("menu.mpg", 3 * 1024 * 1000);
    m.Tree.select(m.RootNode);

    prompt.expectOpen(menu);
    f.TreePage->AddMenu->setEnabled(true);
    f.TreePage->AddMenu->click();
    TreeNode* main = m.MainMenuNode;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->count(), 3);
    EXPECT_EQ(main->data()->FileName, menu);
    EXPECT_EQ(main->data()->Still, 1); // no probe: the still preset stays
    EXPECT_TRUE(f.TreePage->AddMPEG->isEnabled() && f.AddMenu1->isEnabled() &&
                f.DeleteItem->isEnabled());
    EXPECT_EQ(entries(m.SegmentFolderNode), QStringList{"ITEM0001.MPG"});
    EXPECT_EQ(f.PelmPage->Megabytes->text(), m.megabytesText());
    EXPECT_GE(m.ProjectSizeBytes, 3 * 1024 * 1000);

    // Change Menu: the main menu's text follows the new file.
    const QString other = file("other.mpg");
    prompt.expectOpen(other);
    m.Tree.select(main);
    f.ChangeMenu1Click();
    EXPECT_EQ(main->Text, "MAINMENU: " + other + " (smenu-0)");
    EXPECT_EQ(main->data()->Still, 0); // the change starts from motion
    EXPECT_EQ(main->data()->Timeout, "smenu-0");

    // Deleting the middle movie closes the gap in the menu's keys.
    const QString first = main->child(0)->data()->SelectionId;
    const QString third = main->child(2)->data()->SelectionId;
    m.Tree.select(main->child(1));
    const qint64 before = m.ProjectSizeBytes;
    f.TreePage->DeleteItem1->setEnabled(true);
    prompt.expectMessage(pbYes, "Delete \"" + main->child(1)->Text + "\" from the project?");
    f.TreePage->DeleteItem1->click();
    EXPECT_EQ(main->count(), 2);
    EXPECT_EQ(
        QStringList({main->data()->select(1), main->data()->select(2), main->data()->select(3)}),
        QStringList({first, third, ""}));
    EXPECT_EQ(m.ProjectSizeBytes, before - 2 * 1024 * 1000);
    EXPECT_EQ(f.PelmPage->Megabytes->text(), m.megabytesText());

    // Deleting the main menu takes everything and switches the adders off,
    // once the user has said Yes to losing that much; No keeps it all.
    m.Tree.select(main);
    const QString question = "Delete \"" + main->Text + "\" and the 2 items under it";
    prompt.expectMessage(pbNo, question);
    f.DeleteItem->trigger(); // enabled by Add Menu
    EXPECT_EQ(m.MainMenuNode, main);
    EXPECT_EQ(main->count(), 2);
    EXPECT_EQ(m.MpegFolderNode->count(), 3);
    prompt.expectMessage(pbYes, question);
    f.DeleteItem->trigger();
    EXPECT_EQ(m.MainMenuNode, nullptr);
    EXPECT_EQ(m.RootNode->count(), 0);
    EXPECT_FALSE(f.TreePage->AddMenu->isEnabled() || f.TreePage->AddMPEG->isEnabled() ||
                 f.TreePage->DeleteItem1->isEnabled());
    EXPECT_EQ(m.SegmentFolderNode->count(), 0);
    EXPECT_EQ(m.MpegFolderNode->count(), 0);
}

TEST_F(MainWindowMenus, SvcdAudioQuestionCancelledAddsNothing) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    f.SettingsPage->SVCD->setChecked(true);
    const QString menu = file("menu.mpg");
    m.Tree.select(m.RootNode);
    prompt.expectOpen(menu)
        .expectMessage(pbYes, "Do you want to add audio to the still-menu?")
        .expectCancel(PromptKind::OpenFile);
    f.AddMenu1Click();
    EXPECT_EQ(m.MainMenuNode, nullptr);
    EXPECT_EQ(m.SegmentFolderNode->count(), 0);

    // An MPEG audio file is multiplexed on the Log tab; without mplex the run
    // cannot start and the menu comes without audio.
    const QString mp2 = file("song.mp2");
    prompt.expectOpen(menu)
        .expectMessage(pbYes, "Do you want to add audio to the still-menu?")
        .expectOpen(mp2)
        .expectMessage(pbOk)
        .expectMessage(pbOk, "could not be multiplexed");
    f.AddMenu1Click();
    ASSERT_NE(m.MainMenuNode, nullptr);
    EXPECT_EQ(m.MainMenuNode->data()->HasAudio, 0);
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().startsWith("Starting Multiplexing process..."))
        << f.LogPage->Memo5->toPlainText().toStdString();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
    EXPECT_TRUE(f.PageControl1->tabBar()->isEnabled());
    prompt.expectMessage(pbYes, "Delete \"MAINMENU");
    f.DeleteItem1Click();
    ASSERT_EQ(m.MainMenuNode, nullptr);

    // The nine-item limit is checked before any dialog.
    prompt.expectOpen(menu).expectMessage(pbNo, "Do you want to add audio");
    f.AddMenu1Click();
    ASSERT_NE(m.MainMenuNode, nullptr);
    for (int i = 0; i < 9; ++i)
        AddMPEGFile(m, "/v/none.mpg", m.MainMenuNode);
    m.Tree.select(m.MainMenuNode);
    prompt.expectMessage(pbOk, "You only can add 9 subitems to a menu.");
    f.AddMenu1Click();
    EXPECT_EQ(m.MainMenuNode->count(), 9);
}

TEST_F(MainWindowMenus, EncodeAPictureCommandAndStillOptions) {
    TForm1& f = *form;
    EXPECT_TRUE(f.MenuGenerator1->actions().contains(f.EncodeapicturetoStillMenu1));
    EXPECT_EQ(f.EncodeapicturetoStillMenu1->text(), "Encode a picture to Still-Menu");
    EXPECT_EQ(f.CallTMPGEnc->text(), "Then encode you Picture to Still-Menu");
    prompt.expectCancel(PromptKind::OpenFile);
    f.EncodeapicturetoStillMenu1->trigger();
    const QString picture = file("p.bmp");
    prompt.expectOpen(picture).expectCancel(PromptKind::SaveFile);
    f.CallTMPGEnc->click();
    EXPECT_EQ(prompt.seen().back().fileName, "menu.mpg");

    f.SettingsPage->sNTSC->setChecked(true);
    f.SettingsPage->SVCD->setChecked(true);
    f.XSVCD->setChecked(true);
    f.SettingsPage->SVCDStillHiRes->setText("110");
    f.SettingsPage->JPEGQ->setText("75");
    StillMenuOptions o = f.stillMenuOptions();
    EXPECT_EQ(o.tv, TvSystem::Ntsc);
    EXPECT_EQ(o.disc, DiscType::Svcd);
    EXPECT_TRUE(o.xsvcd);
    EXPECT_EQ(o.svcdHiRes, "110");
    EXPECT_EQ(o.jpegQuality, 75);
    f.SettingsPage->VCD1->setChecked(true);
    f.SettingsPage->JPEGQ->setText("");
    o = f.stillMenuOptions();
    EXPECT_EQ(o.disc, DiscType::Vcd11); // the still tools take it as any VCD
    EXPECT_EQ(o.jpegQuality, 90);
}

TEST_F(MainWindowMenus, AddAudioMultiplexesMpegAudioWithRealMplex) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    f.SettingsPage->VCD->setChecked(true);
    EXPECT_FALSE(f.TreePage->AddAudio->isEnabled()); // SVCD only
    f.SettingsPage->SVCD->setChecked(true);
    m.Tree.select(m.RootNode);
    f.SettingsPage->cygwinUtils->setText(QString()); // the tools on PATH: the real mplex
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a")));
    const QString mp2 = dir.filePath("a/song.mp2");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                  "-t", "2", "-c:a", "mp2", "-b:a", "224k", "-ac", "2", mp2});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);

    ASSERT_TRUE(f.TreePage->AddAudio->isEnabled());
    prompt.expectOpen(mp2);
    f.TreePage->AddAudio->click();
    EXPECT_EQ(prompt.seen().back().filter, "MPEG SVCD Audio|*.mpg;*.mpeg|SVCD Audio|*.mp2;*.mpa");
    const QString mpg = dir.filePath("a/song.mpg");
    ASSERT_EQ(m.RootNode->count(), 1);
    EXPECT_EQ(m.RootNode->child(0)->Text, mpg + " (saudio-1)");
    EXPECT_EQ(entries(m.SegmentFolderNode), QStringList{"ITEM0001.MPG"});
    EXPECT_GT(QFileInfo(mpg).size(), 0);
    const QString log = f.LogPage->Memo5->toPlainText();
    EXPECT_TRUE(log.startsWith("Starting Multiplexing process...")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith("Multiplexing finished")) << log.toStdString();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
    EXPECT_TRUE(f.BurnPage->Edit2->isHidden());
    EXPECT_TRUE(m.ProjectChanged);

    // An MPEG is added as it is, from the popup's item: no run, the log untouched.
    const QString ready = file("ready.mpg");
    prompt.expectOpen(ready);
    m.Tree.select(m.RootNode);
    f.TreePage->TreeView2Changing();
    ASSERT_TRUE(f.AddAudio1->isEnabled());
    f.AddAudio1->trigger();
    EXPECT_EQ(m.RootNode->count(), 2);
    EXPECT_EQ(f.LogPage->Memo5->toPlainText(), log);

    // mplex failing adds nothing and says so.
    QDir().mkpath(dir.filePath("failing"));
    const QString standIn = dir.filePath("failing/mplex");
    QFile script(standIn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho '**ERROR: [mplex] Could not open'\nexit 1\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    f.SettingsPage->cygwinUtils->setText(dir.filePath("failing/mplex.exe"));
    // The MPEG of the first add is there: it is replaced only after a Yes, and
    // stays as it was when the new multiplex fails.
    const QByteArray earlier = pelm::testing::ReadTestFile(mpg);
    prompt.expectOpen(mp2)
        .expectMessage(pbYes, "The file " + mpg + " exists already. Replace it")
        .expectMessage(pbOk, "could not be multiplexed");
    f.TreePage->AddAudio->click();
    EXPECT_EQ(m.RootNode->count(), 2);
    EXPECT_EQ(m.SegmentFolderNode->count(), 2);
    EXPECT_EQ(pelm::testing::ReadTestFile(mpg), earlier);
    EXPECT_TRUE(
        QDir(dir.filePath("a")).entryList({".pelm-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().contains("Could not open"));
}

// A still encoded from a picture ends with the Log's bar at "done 100%", not
// at the "0%" its runs started with.
TEST_F(MainWindowMenus, AStillEncodedFromAPictureEndsTheLogsBarDone) {
    TForm1& f = *form;
    f.SettingsPage->VCD->setChecked(true);
    f.SettingsPage->cygwinUtils->setText(QString()); // the tools on PATH: the real encoders
    QImage frame(352, 288, QImage::Format_RGB888);
    frame.fill(QColor(30, 120, 60));
    const QString picture = dir.filePath("picture.png");
    ASSERT_TRUE(frame.save(picture));
    const StillResult r = f.PictureToMPEG2Enc(picture, dir.filePath("still.mpg"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const TALProgressBar* bar = f.LogPage->ALProgressBar2;
    EXPECT_EQ(bar->PosTextPrefix() + QString::number(bar->Position()) + bar->PosTextSuffix(),
              "done 100%");
    EXPECT_EQ(f.LogPage->LogLines().last(), "Encoding finished");
}
