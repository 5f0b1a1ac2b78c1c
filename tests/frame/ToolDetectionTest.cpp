// The start-up's tool look-ups in a temporary tools folder with stand-ins, and
// once with the Debian tools on PATH: the enabled controls, "Installed Utils",
// the drive lists, the VCDImager version on the status bar and the messages.
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "ScopedEnv.h"
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/MultiplexPage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

namespace {

// Starts the main window against small shell scripts that play the external tools, then reads back
// what the start-up made of them. A test first fills the tools folder, writes a pelm.ini pointing
// there and queues the messages it expects; only then may the window be created, since the
// look-ups and prompts happen during its creation. What a script prints is the text that the drive
// list and the version check have to parse. The tools path and the global App outlive a window, so
// tests that change them must put them back.
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class ToolDetection : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        QDir(dir.path()).mkpath("tools");
        QDir(dir.path()).mkpath("tmpgenc");
        prompt.strict(); // every note of these start-ups is the test's business
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        // The tools path is not part of the window, so it is emptied here; the next test would
        // otherwise begin with a path into this test's temporary folder.
        setToolsPath(QString());
    }
    // A stand-in tool in the tools folder running `body` as a shell script.
    void tool(const QString& name, const QByteArray& body = "exit 0\n") {
        // Opening for writing truncates, so a second call with the same name replaces the script;
        // tests call allTools() first and then swap in their own cdrdao.
        QFile f(dir.filePath("tools/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        // A newly written file has no execute permission, and without it the script could not be
        // run as a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    void allTools(const QByteArray& version = "vcdxbuild (GNU VCDImager) 2.0.1") {
        for (const char* name :
             {"jpeg2yuv", "mpeg2enc", "mplex", "bbdmux", "vcdxrip", "vcdxminfo", "submux"})
            tool(name);
        tool("vcdxbuild", "echo '" + version + "'\n");
        // The banner and the drives go to the error stream, so the scan has to read that one. The
        // banner is there to be filtered out of the drive list.
        tool("cdrdao", "echo 'Cdrdao version 1.2.4 - (C) Andreas Mueller' >&2\n"
                       "echo '/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00' >&2\n"
                       "echo '/dev/sr1 : ASUS, DRW-24D5MT, 1.00' >&2\n");
        // The file stays empty and is not made executable: for this tool, being there is enough.
        QFile t(dir.filePath("tmpgenc/tmpgenc"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    }
    // Neither file named in the ini exists: cygwin1.dll only tells the tools folder, and
    // TMPGEnc.exe has to lead to the lower-case tmpgenc beside it. extraIni follows the [PELM]
    // keys, so settings for another section must bring their own header. The open is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    TForm1& start(const QByteArray& extraIni = {}) {
        QFile ini(dir.filePath("pelm.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PELM]\r\ncygwinPath=" + dir.filePath("tools/cygwin1.dll").toUtf8() +
                  "\r\nTMPGEncPath=" + dir.filePath("tmpgenc/TMPGEnc.exe").toUtf8() + "\r\n" +
                  extraIni);
        ini.close();
        return MainWindowFixture::start();
    }
};

} // namespace

TEST_F(ToolDetection, EveryToolThereEnablesItsControlsAndListsTheDrives) {
    allTools();
    TForm1& f = start();
    // The box lists its own names, not the file names: the mpeg2enc script shows as
    // mpeg2enc-pth-nosse and bbdmux as bbDPlex. sh and vcdimager are listed although allTools()
    // writes no script for them.
    EXPECT_EQ(items(f.InstalledUtils),
              QStringList({"cdrdao", "TMPGEnc", "sh", "jpeg2yuv", "mpeg2enc-pth-nosse", "MPlex",
                           "bbDPlex", "vcdxrip", "vcdxminfo", "vcdxbuild", "vcdimager", "submux"}));
    // The text shown is a caption that is not among the items.
    EXPECT_EQ(f.InstalledUtils->currentText(), "Installed Utils");
    const QStringList drives = {"/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00",
                                "/dev/sr1 : ASUS, DRW-24D5MT, 1.00"};
    EXPECT_EQ(items(f.BurnPage->CDWriter), drives);
    EXPECT_EQ(items(f.BurnPage->CDReader), drives);
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.CreateCUEBIN, f.DiscToolsPage->Button9, f.DiscToolsPage->DoxRip,
             f.DiscToolsPage->Button20, f.MultiplexPage->SaveWAV, f.MultiplexPage->CovertTo})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.panelText(4), "vcdxbuild (GNU VCDImager) 2.0.1");
}

TEST_F(ToolDetection, MissingToolsDisableTheirControlsAndSaySo) {
    allTools();
    QFile::remove(dir.filePath("tools/jpeg2yuv"));
    QFile::remove(dir.filePath("tools/vcdxbuild"));
    QFile::remove(dir.filePath("tools/vcdxrip"));
    QFile::remove(dir.filePath("tmpgenc/tmpgenc"));
    // The answers are queued before the window starts, because the start-up asks while it runs and
    // the strict prompt accepts no message that was not announced.
    prompt.expectMessage(pbOk, "No TMPGEnc Version found. Please install TMPGEnc20 or higher!")
        .expectMessage(pbOk, "No jpeg2yuv1.exe found. Its needed for mpeg2enc.exe!")
        .expectMessage(pbOk, "There is not path to VCDImager. Please enter a path to VCDImager in "
                             "the PELM-Settings!");
    TForm1& f = start();
    EXPECT_EQ(items(f.InstalledUtils), QStringList({"cdrdao", "sh", "mpeg2enc-pth-nosse", "MPlex",
                                                    "bbDPlex", "vcdxminfo", "submux"}));
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.CreateCUEBIN, f.DiscToolsPage->Button9, f.DiscToolsPage->DoxRip,
             f.MultiplexPage->SaveWAV, f.MultiplexPage->CovertTo, f.MultiplexPage->mpaBit})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // This button stays usable with the four files gone, so it must not be tied to any of them.
    EXPECT_TRUE(f.DiscToolsPage->Button20->isEnabled());
    EXPECT_EQ(f.panelText(4), "No VCDImager detected");
}

TEST_F(ToolDetection, BusAddressDrivesBannerOnlyAndTheOldVersion) {
    allTools("vcdxbuild 0.6.2");
    // The banner now has an indented line and an empty one, neither of which may become a drive.
    // The drives are given by bus address instead of device path, and their padding, as in "ATAPI
    // ,", has to survive.
    tool("cdrdao",
         "printf 'Cdrdao version 1.2.4\\n  SCSI library\\n\\n"
         "0,0,0 : ATAPI   , CD-ROM 52X , 1.00\\n0,1,0 : PLEXTOR , PX-W1210S , 1.02\\n' >&2\n");
    prompt.expectMessage(pbOk, "Wrong version. Please install VCDImager 0.7.7 or higher!");
    TForm1& f = start();
    EXPECT_EQ(items(f.BurnPage->CDWriter), QStringList({"0,0,0 : ATAPI   , CD-ROM 52X , 1.00",
                                                        "0,1,0 : PLEXTOR , PX-W1210S , 1.02"}));
    // 0.6.2 is below the required 0.7.7, so the status bar reads as if nothing were installed.
    EXPECT_EQ(f.panelText(4), "No VCDImager detected");
    // The build buttons stay: the tool is there.
    EXPECT_TRUE(f.CreateCUEBIN->isEnabled());
}

TEST_F(ToolDetection, NoDriveGivesTheWarningUnlessTheCheckIsOff) {
    allTools();
    // The error line holds both a colon and a path with slashes, much like a drive line, yet must
    // not be listed as one.
    tool("cdrdao",
         "echo 'Cdrdao version 1.2.4' >&2\n"
         "echo 'ERROR: Unable to access sysfs filesystem at /sys/bus/scsi/devices' >&2\n");
    prompt.expectMessage(pbOk, "No CD-Drives detected!");
    TForm1& f = start();
    EXPECT_EQ(f.BurnPage->CDWriter->count(), 0);
    // the advice fits this system: the device's permissions, the cdrom group
    const QStringList notes = prompt.messages().filter("No CD-Drives detected!");
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("/dev/sr0") && notes[0].contains("\"cdrom\""))
        << notes[0].toStdString();
    EXPECT_FALSE(notes[0].contains("ASPI"));
    // The first window goes before the second start. The cdrdao script still reports no drive and
    // no further message is queued, so a scan in the second start would bring up a warning that
    // nobody expects.
    form.reset();
    // "Dont check for CDRWIN": no scan, no warning.
    start("[Options]\r\nDontcheckforCDRWIN1=1\r\n");
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ToolDetection, NoCheckSkipsTheDriveFilterAndTheVersionQuery) {
    allTools("vcdxbuild 0.6.2"); // would fail the test if it were asked
    // The window is built by hand here because the arguments must be set between its construction
    // and FormCreate(), and start() leaves no room for that.
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QFile ini(dir.filePath("pelm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PELM]\r\ncygwinPath=" + dir.filePath("tools/cygwin1.dll").toUtf8() +
              "\r\nTMPGEncPath=" + dir.filePath("tmpgenc/TMPGEnc.exe").toUtf8() + "\r\n");
    ini.close();
    form->setArguments({"/nocheck"});
    form->FormCreate();
    // A fixed text replaces the script's answer; had "vcdxbuild 0.6.2" been read, the
    // wrong-version message would have come up.
    EXPECT_EQ(form->panelText(4), "(GNU VCDImager)");
    // With the filter skipped, every line cdrdao prints becomes an item, the banner included.
    EXPECT_EQ(items(form->BurnPage->CDWriter),
              QStringList({"Cdrdao version 1.2.4 - (C) Andreas Mueller",
                           "/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00",
                           "/dev/sr1 : ASUS, DRW-24D5MT, 1.00"}));
    // The switch lives in the global App and would stay on for later tests in the same process,
    // which would then start without their checks.
    App.NoCheckSwitch = false;
}

TEST_F(ToolDetection, TheDebianToolsOnPathAreFound) {
    // An empty tools path looks the tools up on PATH; an empty TMPGEnc path
    // means our own encoder, found there too (beside `pelm` in an install).
    QFile ini(dir.filePath("pelm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PELM]\r\ncygwinPath=\r\n");
    ini.close();
    // cdrdao finds a drive only where there is one.
    prompt.tolerate("No CD-Drives detected!");
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->FormCreate();
    const QStringList found = items(form->InstalledUtils);
    for (const char* name : {"cdrdao", "TMPGEnc", "sh", "jpeg2yuv", "mpeg2enc-pth-nosse", "MPlex",
                             "bbDPlex", "vcdxrip", "vcdxminfo", "vcdxbuild", "vcdimager"})
        EXPECT_TRUE(found.contains(name)) << name;
    EXPECT_FALSE(found.contains("submux")); // none exists for this system
    EXPECT_FALSE(form->MultiplexPage->Button2->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->CreateCUEBIN, form->MultiplexPage->SaveWAV, form->MultiplexPage->CovertTo,
             form->MultiplexPage->mpaBit})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Only the beginning is compared, so any 2.0 release on the machine will do.
    EXPECT_TRUE(form->panelText(4).startsWith("vcdxbuild (GNU VCDImager) 2.0"))
        << form->panelText(4).toStdString();
}

TEST_F(ToolDetection, WithoutATmpgencPathOurEncoderIsLookedFor) {
    allTools();
    QFile ini(dir.filePath("pelm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PELM]\r\ncygwinPath=" + dir.filePath("tools/cygwin1.dll").toUtf8() +
              "\r\nTMPGEncPath=\r\n");
    ini.close();
    // Read before the loop, while PATH still has its original value; the first case needs it to
    // reach pelm-tmpgenc.
    const QString buildPath = qEnvironmentVariable("PATH");
    struct Case {
        const char* name;
        QString path;
        bool found;
    } cases[] = {
        {"pelm-tmpgenc on PATH", buildPath, true},
        {"pelm-tmpgenc nowhere", "/usr/bin:/bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelm::testing::ScopedEnv path{"PATH", c.path};
        // Checks the precondition first: a pelm-tmpgenc installed in /usr/bin would make the
        // second case meaningless, so the test stops here instead of failing further down.
        ASSERT_EQ(OwnToolFile("pelm-tmpgenc").isEmpty(), !c.found);
        if (!c.found)
            prompt.expectMessage(pbOk,
                                 "No TMPGEnc Version found. Please install TMPGEnc20 or higher!");
        form.reset();
        // The base version is called by name because this class's own start() would rewrite
        // pelm.ini with a TMPGEnc path and undo the setup above.
        TForm1& f = MainWindowFixture::start();
        EXPECT_EQ(items(f.InstalledUtils).contains("TMPGEnc"), c.found);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.MultiplexPage->SaveWAV, f.MultiplexPage->CovertTo, f.MultiplexPage->mpaBit})
            EXPECT_EQ(w->isEnabled(), c.found) << w->objectName().toStdString();
        // Checked in each pass, so a message left unasked is reported under the case it belongs
        // to.
        EXPECT_TRUE(prompt.allAnswered());
    }
}
