// "Create cue/bin" on the main window, offscreen: a composed project becomes a
// real CUE/BIN through the real vcdxbuild with the run on the Log tab; a
// broken project is reported as failed and not handed to the burner; Break
// and Escape stop a slow stand-in; a missing vcdxbuild leaves the window
// usable; the XML tab saves, freezes and reloads the description; the log is
// saved.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "TestFiles.h"
#include "Waits.h"

#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/Process.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/ImageBuild.h"
#include "production/XmlPage.h"
#include "project/ProjectItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CreateCueBin : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        pelm::testing::MakeCdiFolder(dir.path());
        start();
        // The tools come from PATH unless a test names a folder.
        form->SettingsPage->cygwinUtils->setText(QString());
        form->SettingsPage->VCD->setChecked(true);
        form->SettingsPage->binfile->setText(dir.filePath("disc.bin"));
        form->plusBurn->setChecked(false);
    }
    void TearDown() override {
        // A stand-in stopped with Break ends at its next line, once nobody
        // reads it; until then the next case's build would be refused.
        EXPECT_TRUE(pelm::testing::WaitUntil([] { return ReaperPending() == 0; }))
            << "a tool stopped with Break never ended";
        MainWindowFixture::TearDown();
        setToolsPath(QString());
    }
    // A still main menu over two movies with chapters.
    void compose(const QString& movie, const QString& secondMovie) {
        ProjectModel& m = App.Project;
        TreeNode* menu = pelm::testing::AddMenuNode(
            m, nullptr, 1, pelm::testing::TestMedium(pelm::testing::Media::VcdStill));
        TreeNode* first = AddMPEGFile(m, movie, menu);
        pelm::testing::AddChapters(m, first, {1, 2});
        TreeNode* second = AddMPEGFile(m, secondMovie, menu);
        pelm::testing::AddChapters(m, second, {2});
    }
    // A failed or stopped build never shows completion on the bars.
    void expectBarsShowFailure(const QString& prefix) const {
        EXPECT_EQ(form->LogPage->ALProgressBar2->PosTextPrefix(), prefix);
        EXPECT_FALSE(form->LogPage->ALProgressBar5->isVisibleTo(form.get()));
        EXPECT_TRUE(form->LogPage->LogLines().filter("Image written").isEmpty());
    }
    // An image of an earlier build (or any file of the user) under `files`.
    static void writeOlder(const QStringList& files) {
        for (const QString& file : files) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old image");
        }
    }
    static void expectUnchanged(const QStringList& files) {
        for (const QString& file : files)
            EXPECT_EQ(readAll(file), "old image") << file.toStdString();
    }
    // The build's work folder goes with the build, whatever its end.
    void expectNoWorkFolder() const {
        EXPECT_TRUE(QDir(dir.path())
                        .entryList({".pelm-build-*"}, QDir::AllEntries | QDir::Hidden)
                        .isEmpty());
    }
    void expectWindowUsable() const {
        EXPECT_TRUE(form->PageControl1->tabBar()->isEnabled());
        EXPECT_TRUE(form->LogPage->Button14->isVisibleTo(form.get()));
        EXPECT_FALSE(form->BlinkPhase);
        EXPECT_FALSE(ToolRunBusy());
    }
    // Burn after the build, with a disc whose size makes the hand-over switch
    // overburn on: an unchanged box shows that nothing was handed over.
    void armBurn() {
        form->plusBurn->setChecked(true);
        form->PelmPage->Megabytes->setText("816 MB");
        form->BurnPage->CDRDAOOverburn->setChecked(false);
    }
    // A vcdxbuild stand-in that writes progress and a numbered line slowly; it
    // ends once nobody reads it any more, or after a minute (a stop that never
    // comes: then it finishes).
    void slowStandIn() {
        QDir(dir.path()).mkpath("tools");
        QFile f(dir.filePath("tools/vcdxbuild"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "i=0\n"
                "while [ $i -lt 600 ]; do\n"
                "  echo \"<progress operation=\\\"scan\\\" id=\\\"sequence-00\\\" "
                "position=\\\"$i\\\" size=\\\"100\\\" />\" || exit 1\n"
                "  echo \"line $i\" || exit 1\n"
                "  sleep 0.1\n"
                "  i=$((i+1))\n"
                "done\n"
                "echo 'finished ok'\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        form->SettingsPage->cygwinUtils->setText(dir.filePath("tools/cygwin1.dll"));
    }
};

} // namespace

TEST_F(CreateCueBin, ComposedProjectBecomesARealCueBin) {
    const QString movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    compose(movie, movie);
    writeOlder({dir.filePath("disc.bin"), dir.filePath("disc.cue")});
    form->CreateCUEBIN->click();

    // The new image replaced the older one, and its cue sheet names it as a
    // build straight to that name does.
    ASSERT_TRUE(QFile::exists(dir.filePath("disc.cue")));
    EXPECT_GT(QFileInfo(dir.filePath("disc.bin")).size(), 100000);
    const QByteArray cue = readAll(dir.filePath("disc.cue"));
    EXPECT_TRUE(cue.startsWith("FILE \"" + dir.filePath("disc.bin").toUtf8() + "\" BINARY\r\n"))
        << cue.toStdString();
    expectNoWorkFolder();
    QString info;
    EXPECT_EQ(pelm::testing::RunTool("vcd-info",
                                     {"--no-banner", "--cue-file", dir.filePath("disc.cue")},
                                     dir.path(), &info),
              0)
        << info.toStdString();

    const QStringList log = form->LogPage->LogLines();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[0], "Starting VCDxBuild process...");
    EXPECT_EQ(log[1], "");
    EXPECT_EQ(log.filter("for scanpoints...").size(), 3) << log.join("\n").toStdString();
    EXPECT_TRUE(log.filter("finished ok, image created").size() == 1)
        << log.join("\n").toStdString();
    // the log ends with where the image went
    EXPECT_EQ(log.mid(log.size() - 3),
              QStringList({"VCDxBuild finished", "Cue sheet written: " + dir.filePath("disc.cue"),
                           "Image written: " + dir.filePath("disc.bin")}));
    EXPECT_TRUE(log.filter("progress").isEmpty());
    EXPECT_TRUE(log.filter("Possible Error").isEmpty());
    EXPECT_FALSE(App.Production.BuildParseFailed);

    // Both bars end full.
    EXPECT_EQ(App.Production.ScanItemCount, 3);
    EXPECT_EQ(form->LogPage->ALProgressBar5->Max(), 3);
    EXPECT_EQ(form->LogPage->ALProgressBar5->Position(), 3);
    EXPECT_GT(form->LogPage->ALProgressBar2->Max(), 0);
    EXPECT_EQ(form->LogPage->ALProgressBar2->Position(), form->LogPage->ALProgressBar2->Max());
    EXPECT_EQ(form->LogPage->ALProgressBar2->PosTextPrefix(), "done ");
    EXPECT_TRUE(form->LogPage->ALProgressBar2->isVisibleTo(form.get()));
    EXPECT_FALSE(form->LogPage->ALProgressBar5->isVisibleTo(form.get()));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet11);
    expectWindowUsable();
}

TEST_F(CreateCueBin, AFailedBuildSaysSoAndLeavesEveryFileAsItWas) {
    struct Case {
        const char* what;
        QString image;   // the Settings' output bin file
        bool remove;     // the second movie is gone, else it holds no MPEG
        QString message; // the one message box
        bool started;    // vcdxbuild ran
    };
    const QString gone = dir.filePath("gone.mpg");
    const QString notMade = "The cue/bin image was not made: input mpeg stream has been deemed "
                            "invalid -- aborting\r\nNo new image was made; the previous one, if "
                            "any, is unchanged.\r\nThe Log tab shows all that vcdxbuild said.";
    const Case cases[] = {
        {"a missing file is named before anything starts", dir.filePath("disc.bin"), true,
         "The image cannot be made: these files of the disc are missing. Put them back or take "
         "them out of the project:\r\n" +
             gone,
         false},
        {"the tool's first error says why; the older image stays", dir.filePath("disc.bin"), false,
         notMade, true},
        {"the image is named as a movie of the user: it and its twin stay",
         dir.filePath("holiday.mpg"), false, notMade, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App.Project.resetProject();
        form->LogPage->Memo5->clear();
        form->SettingsPage->binfile->setText(c.image);
        const QStringList older = {c.image, CueFileOf(c.image)};
        writeOlder(older);
        QFile::remove(gone);
        ASSERT_TRUE(QFile::copy(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie), gone));
        compose(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie), gone);
        if (c.remove) {
            ASSERT_TRUE(QFile::remove(gone));
        } else {
            QFile f(gone);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not an mpeg");
        }
        armBurn();
        prompt.expectMessage(pbOk, c.message);
        form->CreateCUIBINClick();
        EXPECT_EQ(prompt.messages().value(prompt.messages().size() - 1), c.message);

        const QStringList log = form->LogPage->LogLines();
        EXPECT_EQ(log.contains("Starting VCDxBuild process..."), c.started)
            << log.join("\n").toStdString();
        expectUnchanged(older);
        expectNoWorkFolder();
        if (c.started) {
            EXPECT_EQ(log.last(), BuildFailedMessage());
            expectBarsShowFailure("failed at ");
            EXPECT_TRUE(App.Production.BuildParseFailed);
        }
        // Not handed over: the hand-over would have switched overburn on.
        EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
        EXPECT_FALSE(form->BlinkPhase);
        if (c.started)
            expectWindowUsable();
    }
}

// The image may replace no file the disc is built from and no file that may
// not be replaced, and its cue sheet must be able to name it: such a name is
// refused before vcdxbuild runs, and the user's folder stays byte for byte.
// A name that is a link is written through it; an older image of the user's
// is replaced whole, and nothing else in its folder changes.
TEST_F(CreateCueBin, TheImageNeverReplacesTheDiscsInputsOrAFileThatMayNotBeReplaced) {
    using pelm::testing::FolderContents;
    using pelm::testing::WriteTestFile;
    const QString user = dir.filePath("user");
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(
        QFile::copy(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie), user + "/m3.mpg"));
    ASSERT_TRUE(
        QFile::copy(pelm::testing::TestMedium(pelm::testing::Media::VcdStill), user + "/menu.mpg"));
    TreeNode* menu = pelm::testing::AddMenuNode(App.Project, nullptr, 1, user + "/menu.mpg");
    AddMPEGFile(App.Project, user + "/m3.mpg", menu);
    WriteTestFile(user + "/locked.bin", "old image");
    QFile::setPermissions(user + "/locked.bin", QFileDevice::ReadOwner);
    WriteTestFile(user + "/x.bin", "old image");
    QDir(user).mkdir("x.cue");
    ASSERT_TRUE(QFile::link(user + "/m3.mpg", user + "/movie.bin"));
    const QString readOnly = "The image cannot be written as " + user +
                             "/locked.bin: the file is read-only. Please choose another output "
                             "bin file.";
    const struct {
        const char* what;
        QString image;   // the Settings' output bin file
        QString message; // the refusal
    } refused[] = {
        {"the movie of the disc", user + "/m3.mpg",
         "The image would be written over " + user +
             "/m3.mpg, a file of the disc it is built from. Please choose another output bin "
             "file."},
        {"the menu's still", user + "/menu.mpg", "over " + user + "/menu.mpg, a file of the disc"},
        {"a link to the movie", user + "/movie.bin", "over " + user + "/movie.bin, a file of"},
        {"the description", dir.filePath("PELM.xml"), "over the XML file"},
        {"a read-only older image", user + "/locked.bin", readOnly},
        {"a cue sheet that is a folder", user + "/x.bin",
         "cannot be written as " + user + "/x.cue: it is a folder"},
        {"a double quote in the name", user + "/a\"b.bin", "cannot hold a double quote"},
        {"a line break in the name", user + "/a\nb.bin", "cannot hold a double quote"},
    };
    const QMap<QString, QByteArray> before = FolderContents(user);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        form->LogPage->Memo5->clear();
        form->SettingsPage->binfile->setText(c.image);
        prompt.expectMessage(pbOk, c.message);
        form->CreateCUIBINClick();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(form->LogPage->LogLines().isEmpty())
            << form->LogPage->LogLines().join("\n").toStdString();
        EXPECT_EQ(FolderContents(user), before);
        EXPECT_FALSE(form->BlinkPhase);
    }

    // Through a link to an older image elsewhere: the link stays, the file it
    // leads to takes the image, and the user's other files are as they were.
    WriteTestFile(dir.filePath("images/real.bin"), "old image");
    ASSERT_TRUE(QFile::link(dir.filePath("images/real.bin"), user + "/disc.bin"));
    WriteTestFile(user + "/disc.cue", "old cue");
    QMap<QString, QByteArray> expected = FolderContents(user);
    form->SettingsPage->binfile->setText(user + "/disc.bin");
    form->CreateCUIBINClick();
    EXPECT_TRUE(form->LogPage->LogLines().contains("Image written: " + user + "/disc.bin"))
        << form->LogPage->LogLines().join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(user + "/disc.bin").isSymLink());
    EXPECT_GT(QFileInfo(dir.filePath("images/real.bin")).size(), 100000);
    EXPECT_EQ(QDir(dir.filePath("images"))
                  .entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot),
              QStringList{"real.bin"});
    const QByteArray cue = readAll(user + "/disc.cue");
    EXPECT_TRUE(cue.startsWith("FILE \"" + QFile::encodeName(user + "/disc.bin") + "\""))
        << cue.toStdString();
    expected["disc.cue"] = cue;
    EXPECT_EQ(FolderContents(user), expected);
    QString info;
    EXPECT_EQ(pelm::testing::RunTool("vcd-info", {"--no-banner", "--cue-file", user + "/disc.cue"},
                                     dir.path(), &info),
              0)
        << info.toStdString();
}

TEST_F(CreateCueBin, ThePlaybackControlIsWalkedBeforeTheToolRuns) {
    const QString movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    struct Case {
        const char* what;
        std::function<void(TreeNode* menu)> spoil;
        QString message;
        int answer; // to a question, 0 for a message
        bool built;
    };
    const QString unreachable = "No menu, key or timeout leads to these items, so a player cannot "
                                "show them:\r\nselection-m2-0\r\nselection-m2-1\r\nBuild the "
                                "image anyway?";
    auto cutSecondMovie = [](TreeNode* menu) {
        menu->data()->setSelect(2, QString());
        menu->child(0)->data()->Chapters.back()->Next.clear();
    };
    const Case cases[] = {
        {"a link to a deleted menu stops the build",
         [](TreeNode* menu) { menu->child(0)->data()->Next = "smenu-9"; },
         "The image cannot be made: the playback control leads to items that are not on the "
         "disc. Change these fields in the PBC grid:\r\n\"selection-m1-0\": Next leads to "
         "\"smenu-9\", which is not on the disc.",
         0, false},
        {"an item nothing leads to: the user stops", cutSecondMovie, unreachable, pbNo, false},
        {"an item nothing leads to: the user builds anyway", cutSecondMovie, unreachable, pbYes,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App.Project.resetProject();
        form->LogPage->Memo5->clear();
        QFile::remove(dir.filePath("disc.cue"));
        compose(movie, movie);
        c.spoil(App.Project.MainMenuNode);
        prompt.expectMessage(c.answer ? c.answer : pbOk, c.message);
        form->CreateCUEBIN->click();
        EXPECT_EQ(prompt.messages().value(prompt.messages().size() - 1), c.message);
        EXPECT_EQ(form->LogPage->LogLines().contains("Starting VCDxBuild process..."), c.built);
        EXPECT_EQ(QFile::exists(dir.filePath("disc.cue")), c.built);
    }
}

TEST_F(CreateCueBin, DescriptionVcdxbuildCannotParseIsReportedAndNotBurnt) {
    // A frozen, hand-edited description that is no VideoCD description.
    form->XmlPage->FixXML->setChecked(true);
    QFile broken(dir.filePath("PELM.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<videocd>\n<broken/>\n</videocd>\n");
    broken.close();
    armBurn();
    prompt.expectMessage(pbOk, "validity error");
    form->CreateCUIBINClick();
    const QStringList log = form->LogPage->LogLines();
    EXPECT_EQ(log.filter("parsing file").size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(log.last(), BuildFailedMessage());
    EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
    expectWindowUsable();
}

TEST_F(CreateCueBin, BreakStopsASlowBuildAndItIsNotBurnt) {
    compose(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie),
            pelm::testing::TestMedium(pelm::testing::Media::VcdMovie));
    slowStandIn();
    armBurn();
    writeOlder({dir.filePath("disc.bin"), dir.filePath("disc.cue")});
    // Break is pressed once the run has shown its first line (a press before
    // the run starts is dropped with the run's start).
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (ToolRunBusy() && form->LogPage->LogLines().contains("line 0")) {
            watcher.stop();
            form->LogPage->Button14->click();
        }
    });
    watcher.start(0);
    form->CreateCUIBINClick();

    const QStringList log = form->LogPage->LogLines();
    EXPECT_TRUE(log.contains("line 0")) << log.join("\n").toStdString();
    EXPECT_FALSE(log.contains("finished ok"));
    EXPECT_EQ(log.last(), "VCDxBuild was stopped. No new image was made; the previous one, if "
                          "any, is unchanged.");
    expectUnchanged({dir.filePath("disc.bin"), dir.filePath("disc.cue")});
    expectNoWorkFolder();
    expectBarsShowFailure("stopped at ");
    EXPECT_FALSE(form->plusBurn->isChecked());
    EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
    EXPECT_FALSE(App.Production.ToolAbortRequested);
    expectWindowUsable();
}

TEST_F(CreateCueBin, EscapeStopsASlowBuildAndItIsNotBurnt) {
    compose(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie),
            pelm::testing::TestMedium(pelm::testing::Media::VcdMovie));
    slowStandIn();
    armBurn();
    // Pressed while the run works (the release comes after the run).
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (ToolRunBusy() && form->LogPage->LogLines().contains("line 0")) {
            watcher.stop();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &press);
        }
    });
    watcher.start(0);
    form->CreateCUIBINClick();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &release);

    const QStringList log = form->LogPage->LogLines();
    EXPECT_TRUE(log.contains("line 0")) << log.join("\n").toStdString();
    EXPECT_FALSE(log.contains("finished ok")) << log.join("\n").toStdString();
    expectBarsShowFailure("stopped at ");
    // Escape leaves the box ticked, yet a stopped build is never burnt.
    EXPECT_TRUE(form->plusBurn->isChecked());
    EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
    expectWindowUsable();
}

// An Escape that closed a popup menu or a dialog before the build, its
// release never seen by the program, does not stop the build.
TEST_F(CreateCueBin, AnEscapeBeforeTheBuildDoesNotStopIt) {
    const QString movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    compose(movie, movie);
    struct Case {
        const char* what;
        std::function<QWidget*()> open; // the window the press goes to
    };
    const Case cases[] = {
        {"a popup menu",
         [this] {
             auto* menu = new QMenu(form.get());
             menu->addAction("Item");
             menu->popup(form->mapToGlobal(QPoint(10, 10)));
             return menu;
         }},
        {"a dialog",
         [this] {
             auto* dialog = new QDialog(form.get());
             dialog->show();
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.filePath("disc.bin"));
        form->LogPage->Memo5->clear();
        QWidget* window = c.open();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        EXPECT_FALSE(window->isVisible());
        delete window;
        form->CreateCUEBIN->click();
        const QStringList log = form->LogPage->LogLines();
        EXPECT_EQ(log.filter("finished ok, image created").size(), 1)
            << log.join("\n").toStdString();
        EXPECT_GT(QFileInfo(dir.filePath("disc.bin")).size(), 100000);
    }
}

TEST_F(CreateCueBin, MissingVcdxbuildIsReportedAndTheWindowStaysUsable) {
    compose(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie),
            pelm::testing::TestMedium(pelm::testing::Media::VcdMovie));
    QDir(dir.path()).mkpath("empty");
    form->SettingsPage->cygwinUtils->setText(dir.filePath("empty/cygwin1.dll"));
    armBurn();
    prompt.expectMessage(pbOk, "Could not find file");
    form->CreateCUIBINClick();
    EXPECT_TRUE(App.Production.BuildParseFailed);
    EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
    EXPECT_EQ(form->LogPage->LogLines().last(), BuildFailedMessage());
    expectBarsShowFailure("failed at ");
    expectWindowUsable();
}

TEST_F(CreateCueBin, MenuItemsSetTheBurnBoxBeforeTheBuild) {
    compose(pelm::testing::TestMedium(pelm::testing::Media::VcdMovie),
            pelm::testing::TestMedium(pelm::testing::Media::VcdMovie));
    QDir(dir.path()).mkpath("empty");
    form->SettingsPage->cygwinUtils->setText(dir.filePath("empty/cygwin1.dll"));
    prompt.expectMessage(pbOk, "Could not find file").expectMessage(pbOk, "Could not find file");
    form->plusBurn->setChecked(true);
    form->Createcuevin1Click();
    EXPECT_FALSE(form->plusBurn->isChecked());
    EXPECT_EQ(form->LogPage->LogLines().first(), "Starting VCDxBuild process...");
    form->PelmPage->Megabytes->setText("816 MB");
    form->BurnPage->CDRDAOOverburn->setChecked(false);
    form->CreatecuevinandburnCD1Click();
    EXPECT_TRUE(form->plusBurn->isChecked()); // stays ticked, but a failed build is not burnt
    EXPECT_FALSE(form->BurnPage->CDRDAOOverburn->isChecked());
    expectWindowUsable();
}

TEST_F(CreateCueBin, XmlTabSavesFreezesAndReloads) {
    compose("/media/movie1.mpg", "/media/movie2.mpg");
    const QString description = dir.filePath("PELM.xml");

    // Showing the tab writes the description and shows it.
    form->PageControl1->setCurrentWidget(form->TabSheet12);
    const QByteArray written = readAll(description);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(form->XmlPage->XMLCode->toPlainText().contains("<sequence-item"));
    EXPECT_FALSE(form->XmlPage->XMLCode->toPlainText().contains("\r"));

    // "Save XML as" twice gives two identical files.
    prompt.expectSave(dir.filePath("a.xml")).expectSave(dir.filePath("b.xml"));
    form->XmlPage->SaveXMLas1Click();
    form->XmlPage->SaveXMLas2Click();
    EXPECT_FALSE(readAll(dir.filePath("a.xml")).isEmpty());
    EXPECT_EQ(readAll(dir.filePath("a.xml")), readAll(dir.filePath("b.xml")));
    EXPECT_EQ(prompt.seen().back().filter, "XML (*.xml)|*.xml");
    EXPECT_EQ(prompt.seen().back().defaultExt, ".xml");

    // Frozen: a hand-edited description saved over PELM.xml is kept by the tab
    // and by the write of a build.
    form->XmlPage->FixXML1Click();
    EXPECT_TRUE(form->XmlPage->FixXML->isChecked());
    EXPECT_TRUE(form->XmlPage->FixXML1->isChecked());
    form->XmlPage->XMLCode->setPlainText("<!-- edited -->\n" +
                                         form->XmlPage->XMLCode->toPlainText());
    prompt.expectSave(description);
    form->XmlPage->SaveXMLClick();
    EXPECT_EQ(prompt.seen().back().fileName, "PELM.xml");
    const QByteArray edited = readAll(description);
    EXPECT_TRUE(edited.startsWith("<!-- edited -->\n"));
    form->PageControl1->setCurrentIndex(0);
    form->PageControl1->setCurrentWidget(form->TabSheet12);
    form->CreateCUIBIN(ImageBuildRequest::WriteDescription);
    EXPECT_EQ(readAll(description), edited);
    EXPECT_TRUE(form->XmlPage->XMLCode->toPlainText().startsWith("<!-- edited -->"));

    // Unfrozen: the tab shows the description written afresh.
    form->XmlPage->FixXML1Click();
    EXPECT_FALSE(form->XmlPage->FixXML->isChecked());
    form->PageControl1->setCurrentIndex(0);
    form->PageControl1->setCurrentWidget(form->TabSheet12);
    EXPECT_EQ(readAll(description), written);
    EXPECT_FALSE(form->XmlPage->XMLCode->toPlainText().contains("edited"));

    // "Print XML" does nothing.
    form->XmlPage->PrintXML1Click();
    EXPECT_EQ(readAll(description), written);
}

TEST_F(CreateCueBin, LogIsSavedAsText) {
    prompt.expectSave(dir.filePath("empty.txt"));
    form->LogPage->SagLofileas1Click();
    ASSERT_TRUE(QFile::exists(dir.filePath("empty.txt")));
    EXPECT_EQ(readAll(dir.filePath("empty.txt")), "");
    EXPECT_EQ(prompt.seen().back().fileName, "PELMLog.txt");
    EXPECT_EQ(prompt.seen().back().filter, "Log File|*.txt");

    form->LogPage->AddLogLine("first");
    form->LogPage->AddLogLine("");
    form->LogPage->AddLogLine("last");
    prompt.expectSave(dir.filePath("log.txt")).expectCancel(PromptKind::SaveFile);
    form->LogPage->SaveLogas1Click();
    EXPECT_EQ(readAll(dir.filePath("log.txt")), "first\n\nlast\n");
    form->LogPage->SagLofileas1Click(); // cancelled: nothing written

    // A link at the chosen name stays a link: the file it leads to is written.
    const QString victim = dir.filePath("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    ASSERT_TRUE(QFile::link(victim, dir.filePath("linked.txt")));
    prompt.expectSave(dir.filePath("linked.txt"));
    form->LogPage->SagLofileas1Click();
    EXPECT_EQ(readAll(victim), "first\n\nlast\n");
    EXPECT_TRUE(QFileInfo(dir.filePath("linked.txt")).isSymLink());
}

// A VCD 1.1 has no playback control: a project with menus is refused before
// anything is written or run; without them it builds.
TEST_F(CreateCueBin, Vcd11WithMenusIsRefusedBeforeTheToolRuns) {
    const QString movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    form->SettingsPage->VCD1->setChecked(true);
    compose(movie, movie);
    prompt.expectMessage(pbOk, "VCD 1.1");
    form->CreateCUEBIN->click();
    ASSERT_EQ(prompt.messages().size(), 1u);
    const QString text = prompt.messages().first();
    EXPECT_TRUE(text.contains("VCD 2.0 or SVCD")) << text.toStdString();
    for (const TreeNode* n : App.Project.Tree.nodes())
        if (n->ImageIndex == imgMenu)
            EXPECT_TRUE(text.contains("\"" + n->Text + "\"")) << text.toStdString();
    EXPECT_TRUE(form->LogPage->LogLines().filter("VCDxBuild").isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("PELM.xml")));
    EXPECT_FALSE(QFile::exists(dir.filePath("disc.cue")));
    EXPECT_FALSE(form->BlinkPhase);
}

// A generated menu's zoom movie that was never multiplexed is named before
// vcdxbuild would stop on it.
TEST_F(CreateCueBin, MissingZoomMoviesAreNamedBeforeTheToolRuns) {
    TreeNode* node = App.Project.Tree.add(App.Project.RootNode, "GeneratedMenu", imgGeneratedMenu);
    auto d = std::make_unique<aDetail>();
    d->Kind = kindGeneratedMenu;
    d->SelectionId = "genmenu-0-";
    d->setSelect(1, "Z:" + App.AppDir + "/menues/chapter-1a.mpg(chapter-1)");
    node->setOwnedData(std::move(d));
    prompt.expectMessage(pbOk, App.AppDir + "/menues/gscchapter-1.mpg");
    form->CreateCUEBIN->click();
    EXPECT_TRUE(form->LogPage->LogLines().filter("VCDxBuild").isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("disc.cue")));
}

TEST_F(CreateCueBin, Vcd11WithoutMenusBuilds) {
    const QString movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    form->SettingsPage->VCD1->setChecked(true);
    AddMPEGFile(App.Project, movie, App.Project.RootNode);
    AddMPEGFile(App.Project, movie, App.Project.RootNode);
    form->CreateCUEBIN->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("disc.cue")));
    EXPECT_EQ(form->LogPage->LogLines().filter("Image written").size(), 1)
        << form->LogPage->LogLines().join("\n").toStdString();
    QString info;
    pelm::testing::RunTool("vcd-info",
                           {"--no-banner", "--show-format", "--cue-file", dir.filePath("disc.cue")},
                           dir.path(), &info);
    EXPECT_TRUE(info.contains("VCD 1.1")) << info.toStdString();
}

// A disc without a track goes to no tool: there is nothing to build.
TEST_F(CreateCueBin, ADiscWithoutAMovieIsNotBuilt) {
    const struct {
        const char* what;
        bool stillMenu;
    } cases[] = {{"an empty project", false}, {"a still menu alone", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        App.Project.resetProject();
        if (c.stillMenu) {
            pelm::testing::AddMenuNode(App.Project, nullptr, 1,
                                       pelm::testing::TestMedium(pelm::testing::Media::VcdStill));
        }
        const QString said = "There is nothing to build: no movie is on the disc yet, and a disc "
                             "needs at least one. Add a movie to the project first.";
        prompt.expectMessage(pbOk, said);
        form->CreateCUEBIN->click();
        EXPECT_EQ(prompt.messages().value(prompt.messages().size() - 1), said);
        EXPECT_TRUE(form->LogPage->LogLines().filter("VCDxBuild").isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("disc.bin")));
        EXPECT_FALSE(form->BlinkPhase);
    }
}

// The Enter that answers a box at start-up reaches the window: it starts
// nothing there.
TEST_F(CreateCueBin, EnterInTheNewWindowStartsNoBuild) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(pelm::testing::WaitUntil([this] { return form->isActiveWindow(); }));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The first page stays the start page: its tabs hold the focus.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(focus, form->PageControl1->tabBar());
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
    }
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.messages().join("; ").toStdString();
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());
}
