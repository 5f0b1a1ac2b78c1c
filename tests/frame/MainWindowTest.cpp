// The main window's start-up in a temporary AppDir: the settings file, the
// controls, the PBC grid, the disc file-system tree, the CD-i test, the path
// buttons, the program mode and the skins.
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "RunningOwner.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/MMForm.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "frame/Settings.h"
#include "frame/SettingsPage.h"
#include "frame/Skins.h"
#include "menugen/MenuGenPage.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/DiscToolsPage.h"
#include "production/MultiplexPage.h"
#include "production/XmlPage.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/PbcGridView.h"
#include "project/ProjectTreePage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace pelm;

namespace {

// A test that needs certain settings writes pelm.ini before it calls start(), since the start-up
// reads the file. A test that starts several times drops the old window with form.reset() before
// the next pass.
class MainWindowStart : public pelm::testing::MainWindowFixture {
protected:
    // The first start made ".ppf" files known to the desktop under `dataHome`.
    void expectDesktopFileType(const QString& dataHome) {
        QFile entry(dataHome + "/applications/pelm.desktop");
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        // Whole lines are compared, so a longer line that merely contains the wanted text does not
        // count. The program path is quoted in Exec to keep a path with spaces one argument, and
        // %f stands for the single file being opened.
        const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
        const QString program = QCoreApplication::applicationFilePath();
        for (const QString& line :
             QStringList{"[Desktop Entry]", "Name=PELM", "Exec=\"" + program + "\" /l %f",
                         "MimeType=application/x-pelm-project;", "Categories=AudioVideo;",
                         "Icon=" + dataHome + "/icons/hicolor/32x32/apps/pelm.png"})
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        // A QImage is null both when the file is missing and when it cannot be decoded, so this
        // one check covers the two.
        EXPECT_FALSE(QImage(dataHome + "/icons/hicolor/32x32/apps/pelm.png").isNull());
        QFile package(dataHome + "/mime/packages/pelm.xml");
        ASSERT_TRUE(package.open(QIODevice::ReadOnly));
        const QByteArray xml = package.readAll();
        EXPECT_TRUE(xml.contains("<mime-type type=\"application/x-pelm-project\">"));
        EXPECT_TRUE(xml.contains("<comment>PELM Project</comment>"));
        EXPECT_TRUE(xml.contains("<glob pattern=\"*.ppf\"/>"));
        // the desktop's own tools, where installed, agree
        if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
            EXPECT_EQ(QProcess::execute("desktop-file-validate", {entry.fileName()}), 0);
        // The program compiled the database the desktops read: the type and its
        // glob are in it (asked of the database itself, not of a guess from the
        // file's bytes, which tells nothing about an empty file).
        if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
            QFile globs(dataHome + "/mime/globs2");
            ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
            const QList<QByteArray> rules = globs.readAll().split('\n');
            // A line of globs2 reads weight:type:glob. Matching from the first colon on leaves the
            // weight open.
            EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [](const QByteArray& rule) {
                return rule.endsWith(":application/x-pelm-project:*.ppf");
            }));
            EXPECT_TRUE(QFile::exists(dataHome + "/mime/application/x-pelm-project.xml"));
        }
    }
    void writeIni(const QByteArray& text) {
        // WriteOnly empties a file that is already there, so a start sees exactly this text. The
        // QFile closes when the function returns, which puts the text on disk before start() reads
        // it.
        QFile f(dir.filePath("pelm.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

} // namespace

// Without PELM_HOME the program folder is the user's data folder for PELM;
// nothing lands in the folder the program was started from.
TEST_F(MainWindowStart, WithoutProgramHomeTheUserDataFolderIsUsed) {
    struct Case {
        bool xdg;
        QString expected;
    };
    // Without a value for XDG_DATA_HOME the desktop rule falls back to .local/share under HOME,
    // which gives the second path.
    for (const Case& c : {Case{true, user.path() + "/data/pelm"},
                          Case{false, user.path() + "/.local/share/pelm"}}) {
        SCOPED_TRACE(c.xdg);
        // These three objects live to the end of the loop body, so they still exist while the
        // window is torn down by form.reset().
        pelm::testing::ScopedEnv noHome("PELM_HOME", "");
        pelm::testing::ScopedEnv homeDir("HOME", user.path());
        pelm::testing::ScopedEnv data("XDG_DATA_HOME", c.xdg ? user.path() + "/data" : QString());
        start();
        EXPECT_EQ(App.AppDir, c.expected);
        EXPECT_TRUE(QFile::exists(c.expected + "/pelm.ini"));
        for (const char* sub : {"plugins", "slideshow", "menues"})
            EXPECT_TRUE(QDir(c.expected + "/" + sub).exists()) << sub;
        EXPECT_EQ(App.ProjectFileName, c.expected + "/Noname.ppf");
        // The run's own work folder inside the user's private one.
        EXPECT_TRUE(App.TempDir.contains("/pelm-" + QString::number(::getuid()) + "/run-"))
            << App.TempDir.toStdString();
        // The other tests use this folder as the program folder; here it has to stay empty.
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        // The data home is the parent of the expected folder: for ".../data/pelm" the desktop
        // files are looked for under ".../data".
        expectDesktopFileType(QFileInfo(c.expected).path());
        // Form1 is a plain pointer to the window that form owns, so it is cleared as soon as the
        // window is gone.
        form.reset();
        Form1 = nullptr;
    }
}

TEST_F(MainWindowStart, FreshStartWritesTheSeedsAndSetsUpTheWindow) {
    TForm1& f = start();
    EXPECT_EQ(App.AppDir, dir.path());
    // The help files sit beside the program file, not in the current folder.
    EXPECT_EQ(App.ChmHelpFile, QCoreApplication::applicationDirPath() + "/PELM.CHM");
    EXPECT_EQ(App.HelpFile, QCoreApplication::applicationDirPath() + "/PELM.HLP");
    EXPECT_FALSE(App.ChmHelpFile.startsWith(dir.path()));
    EXPECT_TRUE(App.TempDir.endsWith('/'));
    for (const char* sub : {"plugins", "slideshow", "menues"})
        EXPECT_TRUE(QDir(dir.filePath(sub)).exists()) << sub;
    IniFile ini(dir.filePath("pelm.ini"));
    // The list is compared as a whole: a seed key that is added, dropped or moved in the section
    // has to be changed here too.
    EXPECT_EQ(ini.readSection("PELM"),
              QStringList({"TMPGEncPath", "StandartBIN", "cygwinPath", "AllwaysOnTop",
                           "LastProjectStartUp", "CheckfornewRelease", "Version", "Release",
                           "Registered"}));
    EXPECT_EQ(ini.readString("PELM", "Version", ""), "84");
    EXPECT_EQ(ini.readString("PELM", "Release", ""), "2");
    EXPECT_EQ(ini.readString("PELM", "Registered", ""), "1");
    EXPECT_EQ(ini.readString("PELM", "CheckfornewRelease", ""), "0");
    // the empty path keys exist: the controls start empty, the tools are looked
    // for in the current folder
    EXPECT_EQ(f.SettingsPage->binfile->text(), "");
    EXPECT_EQ(f.SettingsPage->Pathtotmpgenc->text(), "");
    EXPECT_EQ(f.SettingsPage->cygwinUtils->text(), "");
    EXPECT_EQ(toolsPath(), "");
    // version texts
    EXPECT_EQ(f.Version->text(), "PELM v0.84 beta Rel. 2 (build 4783)");
    EXPECT_EQ(f.PelmVer->text(), "084");
    EXPECT_EQ(f.PelmVersion->text(), "PELM084R2");
    EXPECT_EQ(f.Pelm082Rel31->text(), "PELM v0.84 beta Rel. 2");
    EXPECT_EQ(f.panelText(0), f.Version->text());
    EXPECT_EQ(f.PelmPage->Label9->text(), "PELM v0.84 beta Rel. 2");
    EXPECT_EQ(f.windowTitle(), "PELM v0.84 beta Rel. 2 (build 4783) - Noname.ppf");
    EXPECT_EQ(App.ProjectFileName, dir.path() + "/Noname.ppf");
    // controls of the start-up
    EXPECT_TRUE(f.SettingsPage->sPAL->isChecked() && f.PAL1->isChecked() && !f.NTSC1->isChecked());
    EXPECT_TRUE(f.SettingsPage->SVCD->isChecked() && f.SVideoCD101->isChecked());
    EXPECT_TRUE(f.SettingsPage->LoopImmediate->isChecked());
    EXPECT_FALSE(f.FilesystemPage->AutoAddFilesButton->isEnabled());
    EXPECT_FALSE(f.TreePage->PreviewMode->isEnabled());
    EXPECT_FALSE(f.PreviewSVCD1->isEnabled());
    // The project holds nothing but its root item at this point, and the controls and menu items
    // in these two lists are expected to be off.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.TreePage->AddMenu, f.TreePage->AddMPEG, f.TreePage->AddAudio,
             f.TreePage->DeleteItem1, f.ChapterTab->AddChapter, f.ChapterTab->Button3,
             f.ChapterInputPage->ImportStyle, f.ChapterInputPage->morethanone,
             f.ChapterInputPage->UpDown7})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : {f.MenuGeneratorforStillMenu1, f.AddMenu1, f.AddAudio1, f.AddMPEG1,
                       f.DeleteItem, f.ChangeMenu1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(f.PelmPage->Megabytes->text(), "0 MB");
    EXPECT_EQ(f.InstalledUtils->currentText(), "Installed Utils");
    EXPECT_EQ(f.MenuGenPage->MotionMenu->text(),
              "     Generate Still\r\n or Motion Menues\r\nfrom your Chapters");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);
    // The same size as the face that the disc fill gauge tests paint on.
    EXPECT_EQ(f.PelmPage->Image2->pixmap().size(), QSize(340, 14));
    // project: the root item and the target lists
    ASSERT_NE(App.Project.RootNode, nullptr);
    EXPECT_EQ(App.Project.RootNode->Text, "CD");
    EXPECT_EQ(App.Project.Tree.topCount(), 1);
    aDetail* root = App.Project.RootNode->data();
    // The record is dereferenced below, so a missing one has to stop the test here and not crash
    // it.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(App.Project.ItemDetail, root);
    EXPECT_EQ(root->SelectionId, "endlist");
    EXPECT_EQ(root->Previous, "endlist");
    EXPECT_EQ(root->Next, "endlist");
    EXPECT_EQ(root->Return, "");
    // Both values that the root's links hold above, the empty one and "endlist", are entries of
    // this list.
    EXPECT_EQ(App.Project.TargetList, QStringList({"", "endlist"}));
    EXPECT_EQ(App.Project.JumpTimingList, QStringList({"immediate", "delayed"}));
    EXPECT_EQ(App.Project.MainMenuNode, nullptr);
}

TEST_F(MainWindowStart, TheRunsWorkFilesGoWithTheWindow) {
    start();
    // Takes a copy of the path, because it is still needed after the window has been closed.
    const QString work = App.TempDir;
    ASSERT_TRUE(work.startsWith(QDir::tempPath() + "/pelm-")) << work.toStdString();
    QFile f(work + "motion.m1v");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'm'));
    // Closed before the window goes, so that the folder really holds a file with 4096 bytes and
    // removing it takes more than deleting an empty folder.
    f.close();
    form.reset();
    Form1 = nullptr;
    EXPECT_FALSE(QFileInfo::exists(work + "motion.m1v"));
    // The trailing slash is chopped off first, as path() would otherwise return the run folder
    // itself and not its parent. In Qt's permission flags 0x0070 covers the group and 0x0007
    // everyone else, so a result of 0 means that neither has any access.
    EXPECT_FALSE(QFileInfo::exists(work));
    // The private folder that held it stays, for this user only.
    EXPECT_EQ(QFileInfo(QFileInfo(work.chopped(1)).path()).permissions() & 0x0077, 0);
}

// A program that was killed keeps its run folder, which nothing else would
// ever take away: the next start does. The folder of a run that goes on, and
// folders of such names that the program did not make, stay.
TEST_F(MainWindowStart, TheStartTakesAwayTheRunFoldersOfKilledRunsOnly) {
    pelm::testing::RunningOwner killed, live;
    // A fatal failure inside the helper would only end the helper. The wrapper ends this test as
    // well, since the folder names used below would then be of no use.
    ASSERT_NO_FATAL_FAILURE(pelm::testing::StartKilledAndLiveRuns(killed, live));
    const QString temp = QFileInfo(live.folder.chopped(1)).path() + "/";
    // Has a name like a run folder and lies beside the real ones, but was made by the test. It
    // must outlive the start, which shows that the name alone does not get a folder removed.
    const QString mine = temp + "run-mine00/";
    ASSERT_TRUE(QDir().mkpath(mine));
    start();
    EXPECT_FALSE(QFileInfo::exists(killed.folder)) << killed.folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(live.folder + "motion.m1v"));
    EXPECT_TRUE(QFileInfo(mine).isDir());
    EXPECT_NE(App.TempDir, killed.folder);
}

TEST_F(MainWindowStart, PbcGridHas109RowsWithTheirLabels) {
    TForm1& f = start();
    // Has to hold before the loops run, since item() returns null for a row that does not exist
    // and its text is read straight away.
    ASSERT_EQ(f.TreePage->StringGrid1->rowCount(), 109);
    const QStringList head = {"Previous",         "Next",      "Return", "Default", "Timeout",
                              "loop jump-timing", "loop wait", "Wait",   "BSN"};
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(f.TreePage->StringGrid1->item(row, 0)->text(), head[row]);
    // The nine head rows take 0 to 8, so "select ref 1" sits in row 9 and "select ref 99" in row
    // 107. That leaves row 108 for Audio and makes 9 + 99 + 1 = 109 rows.
    for (int n = 1; n <= 99; ++n)
        EXPECT_EQ(f.TreePage->StringGrid1->item(8 + n, 0)->text(), QString("select ref %1").arg(n));
    EXPECT_EQ(f.TreePage->StringGrid1->item(108, 0)->text(), "Audio");
    EXPECT_EQ(f.TreePage->StringGrid1->columnWidth(0), 79);
    EXPECT_EQ(f.TreePage->StringGrid1->columnWidth(1), 100);
    EXPECT_TRUE(f.TreePage->StringGrid1->ComboBox1->isHidden());
    EXPECT_TRUE(f.TreePage->StringGrid1->Wait->isHidden());
}

TEST_F(MainWindowStart, DiscFileSystemTreeFollowsTheDiscType) {
    struct Case {
        const char* ini;
        QStringList nodes;
        const char* mpeg;
    };
    // The third case sets VCDType=1 like the first, but VCD1=1 outweighs it: the tree is the one
    // that VCDType=0 gives, with MPEGAV in place of MPEG2.
    const Case cases[] = {
        {"[PELM]\r\nVCDType=1\r\n",
         {"CD", "EXT", "SCANDATA.DAT", "MPEG2", "SEGMENT", "SVCD", "ENTRIES.SVD", "INFO.SVD",
          "SEARCH.DAT", "TRACKS.SVD"},
         "MPEG2"},
        {"[PELM]\r\nVCDType=0\r\n",
         {"CD", "CDDA", "CDI", "CDI_IMAG.RTF", "CDI_TEXT.FNT", "CDI_VCD.APP", "CDI_VCD.CFG", "EXT",
          "MPEGAV", "SEGMENT", "VCD", "ENTRIES.VCD", "INFO.VCD"},
         "MPEGAV"},
        {"[PELM]\r\nVCDType=1\r\nVCD1=1\r\n",
         {"CD", "CDDA", "CDI", "CDI_IMAG.RTF", "CDI_TEXT.FNT", "CDI_VCD.APP", "CDI_VCD.CFG", "EXT",
          "MPEGAV", "SEGMENT", "VCD", "ENTRIES.VCD", "INFO.VCD"},
         "MPEGAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        writeIni(c.ini);
        start();
        EXPECT_EQ(isoTexts(), c.nodes);
        ASSERT_NE(App.Project.MpegFolderNode, nullptr);
        EXPECT_EQ(App.Project.MpegFolderNode->Text, c.mpeg);
        EXPECT_EQ(App.Project.SegmentFolderNode->Text, "SEGMENT");
        EXPECT_EQ(App.Project.CdRootNode, App.Project.Iso.first());
        // A node counts as a folder when it has children or when its name has no dot, so an empty
        // folder such as MPEGAV still gets the folder picture. INFO.VCD has a dot and no children
        // and is a file. The root is left out of this rule.
        for (TreeNode* n : App.Project.Iso.nodes())
            if (n != App.Project.CdRootNode)
                EXPECT_EQ(n->ImageIndex, n->hasChildren() || n->Text.indexOf('.') < 0
                                             ? int(isoFixedFolder)
                                             : int(isoFixedFile))
                    << n->Text.toStdString();
        form.reset();
    }
}

TEST_F(MainWindowStart, CdiTestNeedsTheApplicationFileAndVcdStaysAvailable) {
    // The file in whatever letter case it came with; another file is not enough.
    for (const char* file : {"", "Cdi_vcd.app", "cdi_vcd.app", "CDI_VCD.APP", "cdi_vcd.cfg"}) {
        SCOPED_TRACE(file);
        // True for the three spellings of the .app name, false for the empty name and for the .cfg
        // file.
        const bool present = QString(file).endsWith(".app", Qt::CaseInsensitive);
        writeIni("[PELM]\r\nVCDType=0\r\n"); // the settings chose VCD 2.0
        // Clears what the pass before left behind. On a file system that tells letter case apart,
        // an older spelling would otherwise still be there and make the file seem present.
        QDir(dir.filePath("CDI")).removeRecursively();
        if (*file) {
            QDir(dir.path()).mkpath("CDI");
            // Opening the file creates it with no content, and that is enough for the expected
            // "CDi available".
            QFile app(dir.filePath(QStringLiteral("CDI/") + file));
            ASSERT_TRUE(app.open(QIODevice::WriteOnly));
        }
        TForm1& f = start();
        // without the files a VCD is written without the CD-i application
        EXPECT_TRUE(f.SettingsPage->VCD->isEnabled() && f.SettingsPage->VCD->isChecked());
        EXPECT_TRUE(f.VideoCD201->isEnabled() && f.VideoCD201->isChecked());
        EXPECT_TRUE(f.SettingsPage->VCD1->isEnabled());
        EXPECT_EQ(f.panelText(1), present ? "CDi available" : "No CDi directory");
        form.reset();
    }
}

TEST_F(MainWindowStart, SettingsReachTheControlsAndTheCloseWritesThemBack) {
    writeIni("[PELM]\r\nChapterLoop=1\r\nTV system=NTSC\r\ncygwinPath=/opt/t/cygwin1.dll\r\n"
             "MoviePlayer=1\r\nVFAPI=1\r\nAllwaysOnTop=1\r\nAutoAddFiles=1\r\n"
             "AutoAddFilesDir=/media/x\r\n[mpeg2enc]\r\nVCDStillLoRes=50\r\n"
             "[Plugin X]\r\nVersion=4\r\n");
    // VCDStillLoRes comes in as 50, above the upper end of 42 that the arrows allow. It is
    // expected to be cut to 42 in the edit, in the arrows' position and in the file written back.
    TForm1& f = start();
    EXPECT_TRUE(f.SettingsPage->LoopImmediate->isChecked());
    EXPECT_TRUE(f.SettingsPage->sNTSC->isChecked() && f.NTSC1->isChecked() && !f.PAL1->isChecked());
    EXPECT_TRUE(f.SettingsPage->EnableMP->isChecked() &&
                f.EnablePreviewwithMediaPlayeronChapterTab1->isChecked());
    EXPECT_TRUE(f.SettingsPage->VFAPI->isChecked() && f.EnableVFAPIAVIformenuwork1->isChecked());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.FilesystemPage->AutoAddFilesButton->isEnabled());
    EXPECT_EQ(App.AutoAddDir, "/media/x");
    EXPECT_EQ(f.SettingsPage->VCDStillLoRes->text(), "42");
    EXPECT_EQ(f.SettingsPage->UpDown16->Position(), 42);
    // the tools path follows the edit
    EXPECT_EQ(toolsPath(), "/opt/t/cygwin1.dll");
    // Setting the text is enough to move the tools path; nothing has to be saved or confirmed in
    // between.
    f.SettingsPage->cygwinUtils->setText("/usr/bin/cygwin1.dll");
    EXPECT_EQ(toolsPath(), "/usr/bin/cygwin1.dll");

    f.WriteSettings();
    IniFile ini(dir.filePath("pelm.ini"));
    EXPECT_EQ(ini.readString("PELM", "ChapterLoop", ""), "0");
    EXPECT_EQ(ini.readString("PELM", "TV system", ""), "NTSC");
    EXPECT_EQ(ini.readString("mpeg2enc", "VCDStillLoRes", ""), "42");
    EXPECT_EQ(ini.readString("PELM", "cygwinPath", ""), "/usr/bin/cygwin1.dll");
    EXPECT_EQ(ini.readString("PELM", "LastProject", ""), dir.path() + "/Noname.ppf");
    // The program's own controls do not show this section, yet it has to survive the rewrite of
    // the file with its value unchanged.
    EXPECT_EQ(ini.readString("Plugin X", "Version", ""), "4");
    EXPECT_EQ(ini.readString("PELM", "Registered", ""), "1");
    EXPECT_FALSE(QFile::exists(dir.filePath("pelmini.old")));
}

// The folders the file dialogs last used live in pelm.ini between runs.
TEST_F(MainWindowStart, TheLastFolderOfEachKindOfFileIsKeptInTheSettingsFile) {
    {
        // Seeds only two of the folders, so that the start has to cope with a kind that has no key
        // yet. The file must be saved before start() reads it.
        IniFile ini(dir.filePath("pelm.ini"));
        ini.writeString("Folders", "Movies", "/media/films");
        ini.writeString("Folders", "Matrices", "/home/u/matrices");
        ini.writeString("PELM", "Language", "english (original by Brank)");
        ASSERT_TRUE(ini.save());
    }
    TForm1& f = start();
    EXPECT_EQ(LastFolder(FileKind::Movies), "/media/films");
    EXPECT_EQ(LastFolder(FileKind::Matrices), "/home/u/matrices");
    EXPECT_EQ(LastFolder(FileKind::Pictures), "");
    SetLastFolder(FileKind::Pictures, "/home/u/photos");
    SetLastFolder(FileKind::Images, "/srv/images");
    f.WriteSettings();
    IniFile ini(dir.filePath("pelm.ini"));
    // Mixes folders that were read and kept, folders set during the run, and one that was neither.
    // Projects was never given a folder, so its key is expected to exist with an empty value.
    const char* const expected[][2] = {{"Movies", "/media/films"},
                                       {"Pictures", "/home/u/photos"},
                                       {"Projects", ""},
                                       {"Images", "/srv/images"},
                                       {"Matrices", "/home/u/matrices"}};
    for (const auto& [key, folder] : expected) {
        SCOPED_TRACE(key);
        // The default "none" tells a missing key from an empty one: Projects passes only if its
        // key was really written.
        EXPECT_EQ(ini.readString("Folders", key, "none"), folder);
    }
}

TEST_F(MainWindowStart, ProjectFromTheCommandLineOrTheLastOne) {
    struct Case {
        QByteArray ini;
        QStringList args;
        QString project;
    };
    // The third case shows the order of precedence: with LastProjectStartUp=1 the last project
    // wins over the one named on the command line. With 0 the stored name is ignored and the
    // project is Noname.ppf.
    const Case cases[] = {
        {"", {"/l", "/discs/My Disc.ppf"}, "/discs/My Disc.ppf"},
        {"", {"/l"}, ""}, // no value: ignored
        {"[PELM]\r\nLastProjectStartUp=1\r\nLastProject=/discs/last.ppf\r\n",
         {"/l", "/discs/My Disc.ppf"},
         "/discs/last.ppf"},
        {"[PELM]\r\nLastProjectStartUp=0\r\nLastProject=/discs/last.ppf\r\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // A start writes its own pelm.ini, so the file of the pass before is removed; otherwise a
        // case without settings would not be a first start.
        QFile::remove(dir.filePath("pelm.ini"));
        if (!c.ini.isEmpty())
            writeIni(c.ini);
        TForm1& f = start(c.args);
        const QString expect = c.project.isEmpty() ? dir.path() + "/Noname.ppf" : c.project;
        EXPECT_EQ(App.ProjectFileName, expect);
        // the first showing loads it; a later one does not load it again
        f.show();
        EXPECT_EQ(f.startProjectLoaded(), !c.project.isEmpty());
        EXPECT_EQ(f.panelText(3), "No Internet");
        f.hide();
        f.show();
        EXPECT_EQ(f.startProjectLoaded(), !c.project.isEmpty());
        form.reset();
    }
}

TEST_F(MainWindowStart, AFailingStepIsReportedAndTheLaterStepsStillRun) {
    // The settings file cannot be read or written: it is a folder. That is
    // said once, by the step that reads it; the later steps that would read
    // or write it say nothing more, and the folder stays as it was.
    QDir(dir.path()).mkpath("pelm.ini");
    // A file inside the folder lets the test see that the start neither emptied nor replaced it.
    QFile mine(dir.filePath("pelm.ini/mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    // The message appears during the start-up, so its answer has to be queued before start() is
    // called.
    prompt.expectMessage(pbOk, "Cannot read " + dir.filePath("pelm.ini") +
                                   ": it is a folder, not a file");
    TForm1& f = start();
    EXPECT_TRUE(prompt.allAnswered());
    // Exactly one prompt in total: a second step complaining about the same file would raise this
    // count.
    EXPECT_EQ(prompt.seen().size(), 1u);
    EXPECT_EQ(QDir(dir.filePath("pelm.ini")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"mine.txt"});
    EXPECT_EQ(f.panelText(1), "No CDi directory");
    ASSERT_NE(App.Project.RootNode, nullptr);
    EXPECT_EQ(App.Project.RootNode->Text, "CD");
    EXPECT_EQ(f.TreePage->StringGrid1->item(108, 0)->text(), "Audio");
    EXPECT_EQ(f.PelmPage->Label9->text(), "PELM v0.84 beta Rel. 2");
}

TEST_F(MainWindowStart, PathButtons) {
    TForm1& f = start();
    // "Output bin file" names a new file: a save dialog. An extension is
    // added when the name has none.
    prompt.expectSave(dir.filePath("image"));
    f.SettingsPage->Button1Click();
    EXPECT_EQ(f.SettingsPage->binfile->text(), dir.filePath("image.bin"));
    EXPECT_EQ(prompt.seen().back().filter, "cue/bin-File|*.bin");
    EXPECT_EQ(prompt.seen().back().fileName, "cd.bin");
    EXPECT_EQ(prompt.seen().back().defaultExt, ".bin");
    App.Project.ProjectChanged = false;
    // The flag was cleared just before, so only this click can set it. A cancelled dialog keeps
    // the old name but still marks the project as changed.
    prompt.expectCancel(PromptKind::SaveFile);
    f.SettingsPage->Button1Click();
    EXPECT_EQ(f.SettingsPage->binfile->text(), dir.filePath("image.bin"));
    EXPECT_TRUE(App.Project.ProjectChanged);
    // The name may be typed: it changes the project and reaches the settings
    // file.
    App.Project.ProjectChanged = false;
    f.SettingsPage->binfile->clear();
    // The line edit inserts the text an event carries, so the key code does not matter. Key events
    // are sent because setText would not count as typing: Qt emits textEdited only for the user's
    // own edits.
    for (const QChar ch : QStringLiteral("/discs/typed.bin")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(f.SettingsPage->binfile, &press);
    }
    EXPECT_EQ(f.SettingsPage->binfile->text(), "/discs/typed.bin");
    EXPECT_TRUE(App.Project.ProjectChanged);
    f.WriteSettings();
    EXPECT_EQ(IniFile(dir.filePath("pelm.ini")).readString("PELM", "StandartBIN", ""),
              "/discs/typed.bin");
    // "TMPGEnc20 +" enables its controls even when cancelled
    f.MultiplexPage->SaveWAV->setEnabled(false);
    prompt.expectCancel(PromptKind::OpenFile);
    f.SettingsPage->Button5Click();
    EXPECT_TRUE(f.MultiplexPage->SaveWAV->isEnabled() && f.MultiplexPage->CovertTo->isEnabled() &&
                f.MultiplexPage->mpaBit->isEnabled());

    // "cygwin Utils": the tools of the chosen folder and the VCDImager test
    QDir(dir.path()).mkpath("tools");
    // Links the installed program into the chosen folder, so this part needs a vcdxbuild in
    // /usr/bin; without it the link would point nowhere.
    QFile::link("/usr/bin/vcdxbuild", dir.filePath("tools/vcdxbuild"));
    // An empty file under this name is all that the folder holds for ripping, and DoxRip is
    // expected to be enabled with it.
    QFile rip(dir.filePath("tools/vcdxrip"));
    ASSERT_TRUE(rip.open(QIODevice::WriteOnly));
    rip.close();
    // The DLL named here is never created. What counts is the folder it names, which toolsFolder()
    // returns with a slash at the end.
    prompt.expectOpen(dir.filePath("tools/cygwin1.dll"));
    f.SettingsPage->Button23Click();
    EXPECT_EQ(f.SettingsPage->cygwinUtils->text(), dir.filePath("tools/cygwin1.dll"));
    EXPECT_EQ(toolsFolder(), dir.filePath("tools") + "/");
    EXPECT_TRUE(f.DiscToolsPage->DoxRip->isEnabled());
    EXPECT_FALSE(f.DiscToolsPage->Button20->isEnabled());
    EXPECT_TRUE(f.DiscToolsPage->Button9->isEnabled() && f.CreateCUEBIN->isEnabled());
    EXPECT_TRUE(f.panelText(4).contains("(GNU VCDImager)")) << f.panelText(4).toStdString();

    // a tools folder with an old VCDImager
    QDir(dir.path()).mkpath("old");
    QFile old(dir.filePath("old/vcdxbuild"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Stands in for an old release by printing 0.6.2, which is below the 0.7.7 that the message
    // asks for.
    old.write("#!/bin/sh\necho 'vcdxbuild (VCDImager) 0.6.2'\n");
    // Closed before it is used, as the text has to be on disk and Linux refuses to run a file that
    // is still open for writing.
    old.close();
    old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The steps are queued in the order in which they come up: first the file dialog, then the
    // message about the version.
    prompt.expectOpen(dir.filePath("old/cygwin1.dll"))
        .expectMessage(pbOk, "Wrong version. Please install VCDImager 0.7.7 or higher");
    f.SettingsPage->Button23Click();
    EXPECT_FALSE(f.DiscToolsPage->DoxRip->isEnabled());
    EXPECT_EQ(f.panelText(4), "No VCDImager detected");
}

TEST_F(MainWindowStart, ProgramModeAndOptionItems) {
    TForm1& f = start();
    EXPECT_TRUE(f.Advanced1->isChecked());
    f.Beginner1Click();
    EXPECT_TRUE(f.Beginner1->isChecked() && !f.Advanced1->isChecked());
    EXPECT_FALSE(f.SaveSplashscreenPicture1->isVisible());
    // Asks the menu's action, because a QMenu is itself visible only while it is popped up; the
    // action tells whether the entry is in the menu bar.
    EXPECT_FALSE(f.Skins1->menuAction()->isVisible());
    EXPECT_FALSE(f.PlugIns1->menuAction()->isVisible());
    // The tab is hidden and not removed, so indexOf still finds its page in beginner mode and the
    // same check works after switching back.
    EXPECT_FALSE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet5)));
    f.Advanced1Click();
    EXPECT_TRUE(f.SaveSplashscreenPicture1->isVisible());
    EXPECT_TRUE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet5)));
    // an option item and its check box follow each other
    f.EnableVFAPIAVIformenuwork1->trigger();
    // Both directions are tried: triggering the item sets the box, and clearing the box below
    // clears the item.
    EXPECT_TRUE(f.SettingsPage->VFAPI->isChecked());
    f.SettingsPage->VFAPI->setChecked(false);
    EXPECT_FALSE(f.EnableVFAPIAVIformenuwork1->isChecked());
    f.EnablePreviewwithMediaPlayeronChapterTab1->trigger();
    EXPECT_TRUE(f.SettingsPage->EnableMP->isChecked());
}

TEST_F(MainWindowStart, SkinsRecolourTheSheetsGroupBoxesAndDialogs) {
    TForm1& f = start();
    const QColor face = ButtonFaceColor();
    EXPECT_TRUE(f.StandartSkin1->isChecked());
    f.applySkin(f.VelvetSkin1);
    EXPECT_TRUE(f.VelvetSkin1->isChecked() && !f.StandartSkin1->isChecked());
    EXPECT_EQ(App.SkinBitmap.size(), QSize(100, 101));
    EXPECT_EQ(App.SkinBitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(f.Color, QColor(0, 128, 0));
    EXPECT_EQ(f.TabSheet13->Color, QColor(0, 128, 0));
    // The numbered boxes and CDRDAOBox first, then every other box of the
    // window: a box the list missed would keep the old colour.
    const QList<TGroupBox*> boxes = f.groupBoxes();
    // The highest index read below is 24, so at least 25 boxes must be there before the list is
    // indexed.
    ASSERT_GE(boxes.size(), 25);
    EXPECT_EQ(boxes[0], f.GroupBox1);
    EXPECT_EQ(boxes[20], f.CDRDAOBox);
    EXPECT_EQ(boxes[24], f.GroupBox20);
    // findChildren also reaches boxes in dialogs that belong to the window; the comparison with
    // window() leaves those out, since they are not in the list.
    for (TGroupBox* g : f.findChildren<TGroupBox*>())
        if (g->window() == &f)
            EXPECT_TRUE(boxes.contains(g)) << g->objectName().toStdString();
    for (TGroupBox* g : boxes)
        EXPECT_EQ(g->Color, QColor(0, 128, 0)) << g->objectName().toStdString();
    // a dialog takes the main window's colour when it is opened
    TMMForm dialog;
    dialog.SetColor(f.Color);
    dialog.resize(60, 60);
    // The dialog is never shown: grab() renders it off screen, which is enough to read the tiled
    // background.
    const QImage tiled = dialog.grab().toImage();
    EXPECT_NE(tiled.pixelColor(5, 5), face);

    f.applySkin(f.StandartSkin1);
    EXPECT_EQ(f.Color, face);
    EXPECT_EQ(f.TabSheet1->Color, face);
    EXPECT_EQ(App.SkinBitmap.size(), QSize(100, 101)); // the picture stays
    dialog.SetColor(f.Color);
    // The skin picture is still loaded at this point, so the dialog has to go by its colour and
    // not by whether a picture exists.
    EXPECT_EQ(dialog.grab().toImage().pixelColor(5, 5), face);

    int count = 0;
    const SkinDef* skins = Skins(count);
    // Indexed by a skin's place in the table. Entry 0 is not compared, as the loop starts at 1,
    // and a skin added to the table needs its size added here, or the loop would read past the
    // end.
    const QSize sizes[] = {{0, 0}, {128, 128}, {86, 80}, {100, 101}, {39, 37}};
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(SkinPicture(skins[i].bitmap).size(), sizes[i]);
}

TEST_F(MainWindowStart, TabsShowTheSkinAndTheActiveCaptionInBlue) {
    TForm1& f = start();
    f.resize(1000, 720);
    QTabBar* bar = f.PageControl1->tabBar();
    const QFontMetrics metrics(bar->font());
    // The inside of a tab (the style draws its outline) and the caption's
    // box as the drawing centres it there.
    auto inside = [&](int index) { return bar->tabRect(index).adjusted(2, 2, -2, -1); };
    auto textBox = [&](int index) {
        const QRect r = inside(index);
        const QString text = f.PageControl1->tabText(index);
        // The two halves are rounded down separately, and that matters: for a width of 80 and a
        // text of 41 this gives 40 - 20 = 20, while half of the difference would give 19.
        const int w = metrics.horizontalAdvance(text), h = metrics.height();
        return QRect(r.left() + (r.width() / 2 - w / 2), r.top() + (r.height() / 2 - h / 2), w, h);
    };
    auto count = [](const QImage& img, const QRect& box, auto pred) {
        int n = 0;
        // bottom() and right() of a QRect are the last row and column inside it, so the loops
        // include them.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += pred(img.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // Smoothed letters have few pure pixels, so both tests accept a range. Blends that are neither
    // clearly blue nor clearly black count for neither.
    auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 80 && c.green() < 80; };
    auto black = [](QColor c) { return c.blue() < 60 && c.red() < 60 && c.green() < 60; };

    f.PageControl1->setCurrentIndex(1);
    QImage img = bar->grab().toImage();
    const QRect active = textBox(1), other = textBox(2);
    ASSERT_FALSE(active.isEmpty());
    EXPECT_GT(count(img, active, blue), 0);
    EXPECT_EQ(count(img, active, black), 0);
    EXPECT_GT(count(img, other, black), 0);
    EXPECT_EQ(count(img, other, blue), 0);
    // Standard skin: a plain button-face tab outside the caption.
    const QPoint corner(inside(2).left() + 1, inside(2).center().y());
    // The sampled pixel must lie left of the caption, or it could hit a letter and say nothing
    // about the background.
    ASSERT_LT(corner.x(), other.left());
    EXPECT_EQ(img.pixelColor(corner), ButtonFaceColor());

    // A sample skin tiles its picture behind the tabs; back to the standard
    // skin the tabs are plain again although the picture stays.
    f.applySkin(f.VelvetSkin1);
    img = bar->grab().toImage();
    const QImage tile = App.SkinBitmap.convertToFormat(QImage::Format_RGB32);
    // The tiling starts at the bar's own corner, so a pixel shows the picture at its position
    // modulo the picture's size: with a width of 100, column 130 shows column 30.
    EXPECT_EQ(img.pixelColor(corner),
              tile.pixelColor(corner.x() % tile.width(), corner.y() % tile.height()));
    EXPECT_GT(count(img, active, blue), 0);
    f.applySkin(f.StandartSkin1);
    img = bar->grab().toImage();
    EXPECT_EQ(img.pixelColor(corner), ButtonFaceColor());
}

TEST(SkinnedControls, SetColorRepaintsOnlyWhenTheColourChanges) {
    struct PaintCounter : QObject {
        int paints = 0;
        // Returning false lets the event go on to the widget, so that counting does not keep it
        // from painting.
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    TMMForm form;
    TTabsheet sheet;
    TGroupBox box;
    // The three classes each bring their own SetColor and Color, so every case wraps them in
    // functions and the loop can treat them alike.
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void(const QColor&)> setColor;
        std::function<QColor()> color;
    } cases[] = {
        {"form", &form, [&](const QColor& c) { form.SetColor(c); }, [&] { return form.Color; }},
        {"sheet", &sheet, [&](const QColor& c) { sheet.SetColor(c); }, [&] { return sheet.Color; }},
        {"group box", &box, [&](const QColor& c) { box.SetColor(c); }, [&] { return box.Color; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color(), ButtonFaceColor());
        c.widget->resize(40, 40);
        c.widget->show();
        // Lets the first painting after show() happen before the counter is installed; otherwise
        // it would be counted as a repaint.
        QCoreApplication::processEvents();
        PaintCounter counter;
        c.widget->installEventFilter(&counter);
        c.setColor(ButtonFaceColor());
        // Repaints are queued and arrive only when events are processed. Without this call the
        // count would be 0 no matter what SetColor did.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, 0);
        c.setColor(QColor(0, 128, 0));
        QCoreApplication::processEvents();
        EXPECT_GT(counter.paints, 0);
        EXPECT_EQ(c.color(), QColor(0, 128, 0));
        // The counter belongs to this pass only, so it is taken off the widget before it goes out
        // of scope.
        c.widget->removeEventFilter(&counter);
        c.widget->hide();
    }
}

TEST_F(MainWindowStart, ChapterImportItemsOfPlugInsStartDisabled) {
    // Items a plug-in added before the step: only the first of each caption
    // is disabled, compared without "&" and without case.
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QAction* xtractor = form->PlugIns1->addAction("&chapterxtractor chapter import");
    QAction* ripper = form->PlugIns1->addAction("&SmartRipper Chapter Import");
    QAction* ripper2 = form->PlugIns1->addAction("&SmartRipper Chapter Import");
    // Has its "&" in the middle of the caption, so stripping only a leading one would miss this
    // item.
    QAction* brank = form->PlugIns1->addAction("BrankDB Chapter &Import");
    QAction* jobs = form->PlugIns1->addAction("&Job Control");
    form->FormCreate();
    EXPECT_FALSE(xtractor->isEnabled());
    EXPECT_FALSE(ripper->isEnabled());
    EXPECT_TRUE(ripper2->isEnabled());
    EXPECT_FALSE(brank->isEnabled());
    EXPECT_TRUE(jobs->isEnabled());
}

TEST_F(MainWindowStart, UpDownArrowsStepFromTheEditsNumberWithinTheRange) {
    TForm1& f = start();
    const QList<QToolButton*> arrows = f.SettingsPage->UpDown16->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // Tells the two buttons apart by their arrows and does not rely on the order in which
    // findChildren returns them.
    QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
    struct Case {
        const char* typed;
        QToolButton* arrow;
        // The range is 20 to 42. A number outside is brought into it before the step, so 50 and
        // down gives 41, not 49. At either end the step has no effect, and "abc" with up ends at
        // 21, one above the lower end.
        const char* shown;
    } cases[] = {
        {"35", up, "36"},   {"35", down, "34"}, {"42", up, "42"},
        {"50", down, "41"}, {"20", down, "20"}, {"abc", up, "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f.SettingsPage->VCDStillLoRes->setText(c.typed);
        c.arrow->click();
        EXPECT_EQ(f.SettingsPage->VCDStillLoRes->text(), c.shown);
        EXPECT_EQ(f.SettingsPage->UpDown16->Position(),
                  f.SettingsPage->VCDStillLoRes->text().toInt());
    }
}

TEST_F(MainWindowStart, RightClickMenusOfTheLogAndXmlPagesOpenAsPopupsWhereClicked) {
    TForm1& f = start();
    f.show();
    struct Case {
        const char* page;
        QPlainTextEdit* text;
        const char* firstItem;
    };
    const Case cases[] = {
        {"Log", f.LogPage->Memo5, "Save Log as..."},
        {"XML", f.XmlPage->XMLCode, "Save XML as..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QPoint at(20, 10);
        // Emits by hand the signal that a right click sends, with the point in the text field's
        // own coordinates. The menu has to open without waiting for a choice: a handler that ran
        // the menu in a loop of its own would hold the test here.
        emit c.text->customContextMenuRequested(at);
        QApplication::processEvents();
        // A menu of its own above the page, where the click was.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isWindow());
        EXPECT_EQ(menu->windowType(), Qt::Popup);
        // (the window system may nudge it by its frame)
        EXPECT_LE((menu->pos() - c.text->mapToGlobal(at)).manhattanLength(), 4);
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().first()->text(), c.firstItem);
        // Closed before the next pass, which would otherwise find this menu still standing as the
        // active popup.
        menu->close();
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(MainWindowStart, TheWindowOpensInsideTheWorkAreaWithRoomForItsFrame) {
    TForm1& f = start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Before a window manager frames the shown window, its title bar and
    // borders are not known: the window leaves room for them.
    ASSERT_FALSE(FrameKnown(&f));
    // geometry() leaves out the frame. The margins stand in for it: the title bar's height on top
    // and the border's width on the other three sides, in QMargins' order of left, top, right and
    // bottom.
    EXPECT_TRUE(area.contains(f.geometry().marginsAdded(
        QMargins(kReservedBorder, kReservedTitleBar, kReservedBorder, kReservedBorder))))
        << f.geometry().height() << " of " << area.height();
    // Framed once shown, it lies inside with its frame.
    f.show();
    QApplication::processEvents();
    // After showing, frameGeometry() includes the real frame, so no margins are added this time.
    EXPECT_TRUE(area.contains(f.frameGeometry()));
}
