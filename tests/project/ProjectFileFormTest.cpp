// The project-file commands, new projects and the close of the main window,
// run on the real form offscreen in a temporary AppDir with scripted prompts.
#include "MainWindowFixture.h"
#include "ProjectFixture.h"
#include "Waits.h"
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/ToolRun.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPrompt.h"
#include "project/Chapters.h"
#include "project/Menus.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace pelm;
using pelm::testing::WaitUntil;

namespace {

class ProjectForm : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The projects here name movies that do not exist; the load says so.
        prompt.tolerate("These files of the project are missing");
        requireAllAnswered = true;
        App.Project.ProjectChanged = false;
    }
    // The window after start-up, shown (the showing handler has had its turn).
    TForm1& start(const QStringList& args = {}) {
        MainWindowFixture::start(args).show();
        return *form;
    }
    // A project of a movie with a chapter under a still main menu, marked changed.
    void fill() {
        ProjectModel& m = App.Project;
        m.Tree.select(m.RootNode);
        MenuAddContext quiet;
        quiet.askAudio = false;
        TreeNode* main = AddMenuToProject(m, 1, "/v/main.mpg", quiet);
        TreeNode* movie = AddMPEGFile(m, "/v/a.mpg", main);
        AddChapterToMPEG(m, ChapterSettings{}, ChapterAtSeconds(12, 25), movie);
        m.ProjectChanged = true;
    }
    QStringList treeTexts() const {
        QStringList out;
        for (TreeNode* n : App.Project.Tree.nodes())
            out << n->Text;
        return out;
    }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QStringList kSvcdLayout = {"CD",   "EXT",         "SCANDATA.DAT", "MPEG2",      "SEGMENT",
                                 "SVCD", "ENTRIES.SVD", "INFO.SVD",     "SEARCH.DAT", "TRACKS.SVD"};
const QStringList kVcdLayout = {
    "CD",  "CDDA",   "CDI",     "CDI_IMAG.RTF", "CDI_TEXT.FNT", "CDI_VCD.APP", "CDI_VCD.CFG",
    "EXT", "MPEGAV", "SEGMENT", "VCD",          "ENTRIES.VCD",  "INFO.VCD"};

} // namespace

TEST_F(ProjectForm, NewProjectOfEachKind) {
    TForm1& f = start();
    struct Case {
        QAction* item;
        int mode;
        bool svcd, ntsc;
        const char *front, *rear;
    };
    const Case cases[] = {
        {f.VCDPAL1, 1, false, false, "30", "45"},
        {f.VCDNTSC1, 2, false, true, "30", "45"},
        {f.SVCDPAL1, 3, true, false, "0", "0"},
        {f.SVCDNTSC1, 4, true, true, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fill();
        f.VolumeID->setText("OLD");
        const QString loaded = dir.filePath(QString("loaded%1.ppf").arg(c.mode));
        App.ProjectFileName = loaded;
        // Yes saves the open project under its own name first (only the last case)
        const bool save = c.mode == 4;
        prompt.expectMessage(save ? pbYes : pbNo, "Do you want to save your project?");
        c.item->trigger();
        EXPECT_EQ(QFile::exists(loaded), save);
        if (save)
            EXPECT_EQ(DecodeProjectFile(read(loaded)).Header.VolumeID, "OLD");
        EXPECT_EQ(treeTexts(), QStringList{"CD"});
        EXPECT_EQ(App.Project.TargetList, (QStringList{"", "endlist"}));
        EXPECT_EQ(App.Project.MenuCount + App.Project.MovieCount, 0);
        EXPECT_EQ(isoTexts(), c.svcd ? kSvcdLayout : kVcdLayout);
        EXPECT_EQ(f.SettingsPage->SVCD->isChecked(), c.svcd);
        EXPECT_EQ(f.SettingsPage->VCD->isChecked(), !c.svcd);
        EXPECT_EQ(f.SettingsPage->sNTSC->isChecked(), c.ntsc);
        EXPECT_EQ(f.NTSC1->isChecked(), c.ntsc);
        EXPECT_EQ(f.SVideoCD101->isChecked(), c.svcd);
        EXPECT_EQ(f.VideoCD201->isChecked(), !c.svcd);
        EXPECT_EQ(f.TreePage->AddAudio->isEnabled(), false); // nothing selected yet
        EXPECT_EQ(f.OptionsPage->Option8->text(), c.front);
        EXPECT_EQ(f.OptionsPage->Option9->text(), c.rear);
        EXPECT_EQ(f.VolumeID->text(), "");
        for (QAction* a : {f.VCDPAL1, f.VCDNTSC1, f.SVCDPAL1, f.SVCDNTSC1})
            EXPECT_EQ(a->isChecked(), a == c.item);
        // "Save Project" now writes Noname.ppf, never the file that was open
        EXPECT_EQ(App.ProjectFileName, dir.filePath("Noname.ppf"));
        EXPECT_EQ(f.windowTitle(), f.Version->text() + " - Noname.ppf");
        EXPECT_FALSE(App.Project.ProjectChanged);
    }
    // "Save as standard" moves Ctrl+N to the ticked mode
    EXPECT_EQ(f.SVCDPAL1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    f.VCDNTSC1->trigger();
    f.Saveasstandard1->trigger();
    EXPECT_EQ(f.VCDNTSC1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(f.VCDNTSC1->font().bold());
    EXPECT_EQ(f.SVCDPAL1->shortcut(), QKeySequence());
    EXPECT_FALSE(f.SVCDPAL1->font().bold());
}

TEST_F(ProjectForm, SwitchingTheDiscTypeRefillsTheFileSystem) {
    QDir(dir.path()).mkpath("CDI"); // VCD 2.0 needs the CD-i application
    QFile cdi(dir.filePath("CDI/Cdi_vcd.app"));
    ASSERT_TRUE(cdi.open(QIODevice::WriteOnly));
    cdi.close();
    TForm1& f = start();
    fill();
    f.Extro->setText("/v/extro.mpg");
    f.VideoCD201->trigger();
    EXPECT_TRUE(f.SettingsPage->VCD->isChecked());
    EXPECT_EQ(App.Project.MpegFolderNode->Text, "MPEGAV");
    EXPECT_EQ(App.Project.MpegFolderNode->count(), 2); // the movie and the extro
    EXPECT_EQ(App.Project.SegmentFolderNode->count(), 1);
    EXPECT_EQ(f.OptionsPage->Option8->text(), "30");
    EXPECT_FALSE(f.TreePage->AddAudio->isEnabled());
    // VCD 1.1 keeps the tree as it is
    const QStringList before = isoTexts();
    f.VideoCD111->trigger();
    EXPECT_TRUE(f.SettingsPage->VCD1->isChecked() && f.VideoCD111->isChecked() &&
                !f.VideoCD201->isChecked());
    EXPECT_EQ(isoTexts(), before);
    f.SettingsPage->SVCD->setChecked(true);
    EXPECT_EQ(App.Project.MpegFolderNode->Text, "MPEG2");
    EXPECT_TRUE(f.TreePage->AddAudio->isEnabled());
    EXPECT_EQ(f.OptionsPage->Option9->text(), "0");
}

TEST_F(ProjectForm, SaveAsThenLoadGivesTheSameProjectAndFile) {
    TForm1& f = start();
    fill();
    f.VolumeID->setText("HOLIDAY");
    f.Extro->setText("/v/extro.mpg");
    f.SettingsPage->sNTSC->setChecked(true);
    f.SettingsPage->sNTSCf->setText("29,97");
    f.OptionsPage->Option4->setChecked(true);
    const QString path = dir.filePath("sub dir/my disc.ppf");
    QDir(dir.path()).mkpath("sub dir");
    const QStringList texts = treeTexts();

    prompt.expectSave(path);
    f.SaveProjectas1->trigger();
    EXPECT_EQ(App.ProjectFileName, path);
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - my disc.ppf");
    const QByteArray saved = read(path);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(DecodeProjectFile(saved).Marker, kProjectMarker);
    EXPECT_FALSE(App.Project.ProjectChanged); // saved: nothing to ask about

    f.SVCDPAL1->trigger();
    EXPECT_EQ(f.VolumeID->text(), "");
    f.SettingsPage->sNTSCf->setText("25");

    prompt.expectOpen(path);
    f.LoadProject1->trigger();
    EXPECT_EQ(treeTexts(), texts);
    EXPECT_EQ(f.VolumeID->text(), "HOLIDAY");
    EXPECT_EQ(f.Extro->text(), "/v/extro.mpg");
    EXPECT_TRUE(f.SettingsPage->sNTSC->isChecked());
    EXPECT_EQ(f.SettingsPage->sNTSCf->text(), "29,97");
    EXPECT_TRUE(f.OptionsPage->Option4->isChecked());
    EXPECT_FALSE(App.Project.ProjectChanged);
    EXPECT_EQ(App.ProjectFileName, path);
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - my disc.ppf");
    EXPECT_TRUE(App.Project.TargetList.contains("extro-0"));

    // Ctrl+S writes the same bytes again, through a temporary file
    f.SaveProject1->trigger();
    EXPECT_EQ(read(path), saved);
    EXPECT_EQ(QDir(dir.filePath("sub dir")).entryList(QDir::Files), QStringList{"my disc.ppf"});
}

TEST_F(ProjectForm, SavingAnUnnamedProjectAsksForItsName) {
    TForm1& f = start();
    fill();
    const QString noname = App.defaultProjectFileName();
    ASSERT_EQ(App.ProjectFileName, noname);
    // closing with "Yes" but no name: nothing is lost, the window stays open
    prompt.expectMessage(pbYes, "Do you want to save your project?")
        .expectCancel(PromptKind::SaveFile);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(App.Project.ProjectChanged);
    EXPECT_FALSE(QFile::exists(noname));
    // cancelled: nothing is written anywhere and the name stays
    prompt.expectCancel(PromptKind::SaveFile);
    f.SaveProject1->trigger();
    EXPECT_FALSE(QFile::exists(noname));
    EXPECT_EQ(App.ProjectFileName, noname);
    // named: the project goes where the user said, under that name
    const QString chosen = dir.filePath("holiday.ppf");
    prompt.expectSave(chosen);
    f.SaveProject1->trigger();
    EXPECT_FALSE(QFile::exists(noname));
    EXPECT_EQ(App.ProjectFileName, chosen);
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - holiday.ppf");
    EXPECT_EQ(DecodeProjectFile(read(chosen)).Nodes.size(), ProjectNodes(App.Project).size());
    // saved again without a question
    f.SaveProject1->trigger();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ProjectForm, AProjectFileGivenAloneOpensAsTheNamedOneDoes) {
    ProjectFileData d;
    d.Header.VolumeID = "ALONE";
    const QString path = dir.filePath("alone.ppf");
    QFile o(path);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(EncodeProjectFile(d));
    o.close();
    TForm1& f = start({path});
    EXPECT_EQ(App.ProjectFileName, path);
    EXPECT_EQ(f.VolumeID->text(), "ALONE");
}

TEST_F(ProjectForm, LoadingWithUnsavedChangesSavesTheOldProjectFirst) {
    TForm1& f = start();
    const QString other = dir.filePath("other.ppf");
    ProjectFileData d;
    d.Header.VolumeID = "OTHER";
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(EncodeProjectFile(d));
    o.close();
    const QByteArray otherBytes = read(other);

    fill();
    App.ProjectFileName = dir.filePath("mine.ppf");
    prompt.expectOpen(other).expectMessage(pbYes, "Do you want to save your project?");
    f.LoadProject1->trigger();
    // the old project went to its own file, the chosen one was read as it was
    EXPECT_EQ(DecodeProjectFile(read(dir.filePath("mine.ppf"))).Nodes.size(), 3u);
    EXPECT_EQ(read(other), otherBytes);
    EXPECT_EQ(f.VolumeID->text(), "OTHER");
    EXPECT_EQ(treeTexts(), QStringList{"CD"});
}

TEST_F(ProjectForm, DamagedFilesGiveAMessageAndKeepTheOpenProject) {
    TForm1& f = start();
    fill();
    f.VolumeID->setText("MINE");
    App.ProjectFileName = dir.filePath("mine.ppf");
    // the caption names the project that stays open
    const QString title = f.Version->text() + " - mine.ppf";
    const QStringList texts = treeTexts();
    const QStringList iso = isoTexts();

    ProjectFileData sound;
    sound.Nodes = ProjectNodes(App.Project);
    const QByteArray good = EncodeProjectFile(sound);
    ProjectFileData orphan; // a chapter record with no movie before it
    orphan.Nodes = {sound.Nodes.back()};
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"cut in the middle", good.left(good.size() / 2)},
        {"negative selection count", good.left(good.size() - 4) + QByteArray(4, char(0xff))},
        {"chapter without a movie", EncodeProjectFile(orphan)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = dir.filePath("bad.ppf");
        QFile b(bad);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write(c.bytes);
        b.close();
        prompt.expectOpen(bad).expectMessage(pbNo, "Do you want to save your project?");
        prompt.expectMessage(pbOk, "damaged");
        f.LoadProject1->trigger();
        EXPECT_EQ(treeTexts(), texts);
        EXPECT_EQ(isoTexts(), iso);
        EXPECT_EQ(f.VolumeID->text(), "MINE");
        EXPECT_EQ(App.ProjectFileName, dir.filePath("mine.ppf"));
        EXPECT_EQ(f.windowTitle(), title);
        App.Project.ProjectChanged = true;
    }
    // a missing file: nothing happens, no message
    prompt.expectOpen(dir.filePath("gone.ppf")).expectMessage(pbNo);
    f.LoadProject1->trigger();
    EXPECT_EQ(treeTexts(), texts);
}

// No at the save question gives the changes up only for a project that
// replaces them: when the chosen file is refused, the open project stays with
// its changes, and the close still asks about them.
TEST_F(ProjectForm, ANoBeforeARefusedLoadKeepsTheChangesToAskAboutAtTheClose) {
    TForm1& f = start();
    fill();
    const QString mine = dir.filePath("mine.ppf");
    App.ProjectFileName = mine;
    f.SaveProject1Click();
    AddMPEGFile(App.Project, "/v/added.mpg", App.Project.MainMenuNode);
    App.Project.ProjectChanged = true;
    const QStringList texts = treeTexts();

    const QString fifo = dir.filePath("fifo.ppf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString damaged = dir.filePath("damaged.ppf");
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(QByteArray(7, '\x01'));
    d.close();
    struct Case {
        const char* what;
        QString file;
        const char* message; // nullptr: nothing is said
    };
    const Case cases[] = {
        {"a pipe", fifo, "fifo.ppf could not be read: it is a pipe, not a file"},
        {"a damaged file", damaged, "damaged"},
        {"a file that is gone", dir.filePath("gone.ppf"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.expectOpen(c.file).expectMessage(pbNo, "Do you want to save your project?");
        if (c.message) {
            prompt.expectMessage(pbOk, c.message);
        }
        f.LoadProject1Click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(treeTexts(), texts);
        EXPECT_TRUE(App.Project.ProjectChanged);
        // Exit asks again; Escape keeps the window and the changes.
        prompt.expectEscape("Do you want to save your project?");
        f.Exit1->trigger();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(f.isVisible());
    }
    // The project file was never written over.
    EXPECT_EQ(DecodeProjectFile(read(mine)).Nodes.size(), 3u);
    // Replaced by a project that loads, the changes are gone as answered.
    prompt.expectOpen(mine).expectMessage(pbNo, "Do you want to save your project?");
    f.LoadProject1Click();
    EXPECT_FALSE(App.Project.ProjectChanged);
    EXPECT_EQ(treeTexts().size(), 4);
}

TEST_F(ProjectForm, TooLongTextIsRefusedAndTheOldFileStays) {
    TForm1& f = start();
    App.ProjectFileName = dir.filePath("p.ppf");
    f.SaveProject1->trigger();
    const QByteArray before = read(App.ProjectFileName);
    ASSERT_FALSE(before.isEmpty());
    // The label's edit holds 31 characters; lifting that limit reaches the
    // file's own limit of 255 bytes a text.
    f.VolumeID->setMaxLength(32767);
    f.VolumeID->setText(QString(256, 'v'));
    prompt.expectMessage(pbOk, "at most 255");
    f.SaveProject1->trigger();
    EXPECT_EQ(read(App.ProjectFileName), before);
}

TEST_F(ProjectForm, TheProjectNamedOnTheCommandLineLoadsWhenShown) {
    ProjectFileData d;
    d.Header.VolumeID = "ARGS";
    ProjectFileNode movie;
    movie.ImageIndex = imgMovie;
    movie.FileName = "/v/a.mpg";
    movie.SelectionId = "selection-m4-0";
    movie.Number = 4;
    d.Nodes = {movie};
    const QString path = dir.filePath("from args.ppf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeProjectFile(d));
    file.close();

    TForm1& f = start({"/l", path});
    EXPECT_TRUE(f.startProjectLoaded());
    EXPECT_EQ(f.VolumeID->text(), "ARGS");
    EXPECT_EQ(treeTexts(), (QStringList{"CD", "/v/a.mpg (selection-m4-0)"}));
    EXPECT_EQ(App.Project.MovieCount, 4);
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - from args.ppf");
}

TEST_F(ProjectForm, ARefusedProjectLeavesTheCaptionNamingTheOpenOne) {
    ProjectFileData d;
    d.Header.VolumeID = "ARGS";
    QByteArray bytes = EncodeProjectFile(d);
    const qsizetype label = bytes.indexOf("ARGS");
    ASSERT_GE(label, 0);
    bytes[label + 2] = '\x03';
    const QString damaged = dir.filePath("disc.ppf");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // Named at start: the empty project stays open, and the caption says so.
    prompt.expectMessage(pbOk, "The project file is damaged at byte");
    TForm1& f = start({"/l", damaged});
    EXPECT_TRUE(f.startProjectLoaded());
    EXPECT_EQ(App.ProjectFileName, App.defaultProjectFileName());
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - Noname.ppf");

    // Chosen with Load Project while another project is open: that one stays
    // open under its name.
    const QString open = dir.filePath("open.ppf");
    prompt.expectSave(open);
    f.SaveProjectas1Click();
    ASSERT_EQ(f.windowTitle(), f.Version->text() + " - open.ppf");
    prompt.expectOpen(damaged);
    prompt.expectMessage(pbOk, "The project file is damaged at byte");
    f.LoadProject1Click();
    EXPECT_EQ(App.ProjectFileName, open);
    EXPECT_EQ(f.windowTitle(), f.Version->text() + " - open.ppf");
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ProjectForm, ClosingAsksAndSavesBeforeTheSettingsAreWritten) {
    TForm1& f = start();
    fill();
    const QString path = dir.filePath("closing.ppf");
    App.ProjectFileName = path;
    QFile::remove(dir.filePath("pelm.ini"));
    prompt.expectMessage(pbYes, "Do you want to save your project?");
    f.Exit1->trigger(); // the same as the window's close button
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(DecodeProjectFile(read(path)).Nodes.size(), 3u);
    IniFile ini(dir.filePath("pelm.ini"));
    EXPECT_EQ(ini.readString("PELM", "LastProject", ""), path);
    EXPECT_EQ(App.Project.RootNode, nullptr); // the records are released
}

TEST_F(ProjectForm, AFailedSaveOnClosingKeepsTheWindowOpenAndWritesNoSettings) {
    TForm1& f = start();
    fill();
    App.ProjectFileName = dir.filePath("no such folder/x.ppf");
    QFile::remove(dir.filePath("pelm.ini"));
    prompt.expectMessage(pbYes, "Do you want to save your project?");
    prompt.expectMessage(pbOk, "could not be saved");
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("pelm.ini")));
    EXPECT_EQ(treeTexts().size(), 4);
    // answering No the second time closes without a project file
    prompt.expectMessage(pbNo, "Do you want to save your project?");
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(QFile::exists(dir.filePath("pelm.ini")));
    // an unchanged project asks nothing
    TForm1& g = start();
    EXPECT_TRUE(g.close());
}

TEST_F(ProjectForm, ASettingsFileThatCannotBeWrittenIsSaidOnceAndTheWindowStillCloses) {
    TForm1& f = start();
    fill();
    const QString path = dir.filePath("kept.ppf");
    App.ProjectFileName = path;
    // A folder where the settings file belongs.
    ASSERT_TRUE(QFile::remove(dir.filePath("pelm.ini")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("pelm.ini"));
    prompt.expectMessage(pbYes, "Do you want to save your project?");
    prompt.expectMessage(pbOk, "Unable to write to " + dir.filePath("pelm.ini"));
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    // The project was saved first; the records are released.
    EXPECT_EQ(DecodeProjectFile(read(path)).Nodes.size(), 3u);
    EXPECT_EQ(App.Project.RootNode, nullptr);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ProjectForm, ClosingWhileAToolRunsWaitsForTheRunToEnd) {
    TForm1& f = start();
    QFile::remove(dir.filePath("pelm.ini"));
    bool openDuringRun = false;
    bool settingsDuringRun = true;
    RunTool("/bin/sh", "-c \"echo first; sleep 0.3; echo second\"",
            [&](qint64, const QString& line, bool&) {
                if (line == "first") {
                    f.close();
                    QApplication::processEvents();
                    // a second close during the run changes nothing
                    f.close();
                    QApplication::processEvents();
                    openDuringRun = f.isVisible();
                    settingsDuringRun = QFile::exists(dir.filePath("pelm.ini"));
                }
            });
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(settingsDuringRun);
    WaitUntil([&] { return !f.isVisible(); });
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath("pelm.ini")));
}

TEST_F(ProjectForm, TheSaveQuestionComesAfterChangesOnlyAndEscapeKeepsTheProjectOpen) {
    const QString saved = dir.filePath("saved.ppf");
    struct Case {
        const char* what;
        std::function<void(TForm1&)> act;
        bool ends;  // the window closes (else the project is replaced)
        bool opens; // a project file is chosen first
    };
    const Case cases[] = {
        {"the window's close button", [](TForm1& f) { f.close(); }, true, false},
        {"Project > Exit", [](TForm1& f) { f.Exit1->trigger(); }, true, false},
        {"New", [](TForm1& f) { f.VCDPAL1->trigger(); }, false, false},
        {"Load Project", [](TForm1& f) { f.LoadProject1Click(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = start();
        fill();
        App.ProjectFileName = saved;
        f.SaveProject1Click();
        EXPECT_FALSE(App.Project.ProjectChanged);

        // A movie added after the save: Escape on the question keeps it all.
        AddMPEGFile(App.Project, "/v/added.mpg", App.Project.MainMenuNode);
        App.Project.ProjectChanged = true;
        const QStringList before = treeTexts();
        if (c.opens)
            prompt.expectOpen(saved);
        prompt.expectEscape("Do you want to save your project?");
        c.act(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(treeTexts(), before);
        EXPECT_TRUE(App.Project.ProjectChanged);
        EXPECT_EQ(App.ProjectFileName, saved);
        EXPECT_EQ(DecodeProjectFile(read(saved)).Nodes.size(), 3u); // not saved either

        // Right after a save nothing is asked.
        f.SaveProject1Click();
        if (c.opens)
            prompt.expectOpen(saved);
        c.act(f);
        EXPECT_EQ(f.isVisible(), !c.ends);
        EXPECT_TRUE(prompt.allAnswered());
    }
}
