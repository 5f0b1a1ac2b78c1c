// The burn and the disc utilities on the main window, run through the
// window's tool-run frame against a stand-in cdrdao that prints recorded
// lines (no machine here has a CD writer).
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"
#include "production/BurnPage.h"
#include "production/CdrdaoOutput.h"
#include "project/PelmPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

namespace {

class BurnForm : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        start();
        // The folder name holds a blank, so a path that is not quoted properly would reach cdrdao
        // as two arguments.
        QDir().mkpath(dir.path() + "/temp dir");
        // The closing slash is needed because file names are appended directly, as in App.TempDir
        // + "pelmburn.cue".
        App.TempDir = dir.path() + "/temp dir/";
        useStandIn();
        // The boxes hold whole drive lines. The commands are expected to carry just the device in
        // front of the colon, here /dev/sr0.
        f().BurnPage->CDWriter->setEditText("/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00");
        f().BurnPage->CDReader->setEditText("/dev/sr1 : ASUS, DRW-24D5MT, 1.00");
        f().BurnPage->Speed->setEditText("8x");
        argsFile = dir.path() + "/args";
        qputenv("PELM_STANDIN_ARGS", argsFile.toLocal8Bit());
    }
    void TearDown() override {
        // Environment variables outlive a test, so both are removed here, including the exit code
        // that one test sets. Otherwise later tests in the same process would inherit them.
        qunsetenv("PELM_STANDIN_ARGS");
        qunsetenv("PELM_STANDIN_EXIT");
        MainWindowFixture::TearDown();
    }
    TForm1& f() { return *form; }
    void useStandIn() { f().SettingsPage->cygwinUtils->setText(PELM_FIXTURES "/burn/cygwin1.dll"); }
    QStringList log() const { return form->LogPage->Memo5->toPlainText().split('\n'); }
    // The arguments the stand-in was started with.
    QStringList args() const {
        QFile file(argsFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // There is one argument per line, so an argument with a blank in it stays a single entry.
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString writeCue(const QByteArray& text) {
        const QString cue = dir.path() + "/my disc.cue";
        QFile file(cue);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file object closes on leaving the function, so the text is on disk before the caller
        // starts a burn.
        return cue;
    }

    QString argsFile;
};

// The data file name is already absolute, so the chapter line INDEX 02 is the sole reason for this
// sheet to be rewritten.
const QByteArray kChapterCue = "FILE \"/img/my disc.bin\" BINARY\n"
                               "  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                               "  TRACK 02 MODE2/2352\n    INDEX 00 00:04:00\n"
                               "    INDEX 01 00:06:00\n    INDEX 02 00:07:39\n";

} // namespace

TEST_F(BurnForm, BurnDrivesTheLogTabDisplays) {
    const QString cue = writeCue(kChapterCue);
    f().BurnPage->burnbinfile->setText(cue);
    f().BurnPage->BURNCDClick();

    // cdrdao got the sheet without the chapter index lines, and the device
    // of the writer's drive line.
    const QString handed = App.TempDir + "pelmburn.cue";
    // The speed box says "8x" and the option takes the bare number. The sheet handed over is the
    // rewritten copy in the temporary folder, not the cue entered in the form.
    EXPECT_EQ(args(), QStringList({"write", "-v", "2", "--overburn", "--speed", "8", "--device",
                                   "/dev/sr0", handed}));
    QFile sheet(handed);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_FALSE(sheet.readAll().contains("INDEX 02"));

    const QStringList lines = log();
    EXPECT_EQ(lines.first(), "Starting CDRDAO Burning process...");
    EXPECT_EQ(lines.last(), "Burn process finished");
    EXPECT_TRUE(lines.contains("Turning BURN-Proof on"));
    EXPECT_TRUE(lines.contains("Wrote 332800 blocks. Buffer fill min 95%/max 100%."));
    // Progress lines and the hint about the QUIT signal drive the displays or are dropped, and
    // neither may fill the log. The summary line checked above also starts with "Wrote" but does
    // belong there.
    EXPECT_FALSE(lines.join('\n').contains("QUIT"));
    EXPECT_FALSE(lines.contains("Wrote 400 of 650 MB (Buffers 100%  88%)."));
    EXPECT_EQ(f().PageControl1->currentWidget(), f().TabSheet11);

    // The last write line's values; the bars go back behind the build's.
    EXPECT_EQ(f().LogPage->ALProgressBar3->Max(), 650);
    EXPECT_EQ(f().LogPage->ALProgressBar3->Position(), 400);
    EXPECT_EQ(f().LogPage->ALProgressBar3->PosTextPrefix(), "burned ");
    EXPECT_EQ(f().LogPage->ALProgressBar3->PosTextSuffix(), "% of CD");
    // The write line gives two buffer figures, 100% and 88%, and the bar shows the first.
    EXPECT_EQ(f().LogPage->ALProgressBar4->Position(), 100);
    EXPECT_EQ(f().LogPage->ALProgressBar4->PosTextPrefix(), "Buffer: ");
    // The display object keeps its last caption, although the label on the form is emptied when
    // the run ends.
    EXPECT_EQ(f().BurnPage->BurnDisplay.MBCounterCaption, "400 MB of 650 MB");
    // 54 / 757 * 400 = 28.5, rounded to 29, and 21 for the inner edge make 50.
    EXPECT_EQ(f().BurnPage->BurnDisplay.LastDiscRadius, 50);
    EXPECT_EQ(f().BurnPage->BurnProof->text(), "BURN-Proof on");
    EXPECT_EQ(f().BurnPage->Label109->text(), "Speed: 8x");
    EXPECT_FALSE(f().BurnPage->Image1->pixmap().isNull());
    // The picture's centre is at 75, 75. The two pixels lie 45 and 55 to its right, on either side
    // of the radius of 50.
    const QImage disc = f().BurnPage->Image4->pixmap().toImage();
    EXPECT_EQ(disc.pixel(75 + 45, 75), qRgb(0, 0, 255));   // written, radius 50
    EXPECT_EQ(disc.pixel(75 + 55, 75), qRgb(0, 255, 255)); // not yet written

    // Afterwards the Log tab is back to its usual look.
    EXPECT_EQ(f().BurnPage->MBCounter->text(), "");
    // The two burn bars are hidden but keep their values, which is why they could be read above.
    EXPECT_TRUE(f().LogPage->ALProgressBar3->isHidden());
    EXPECT_TRUE(f().LogPage->ALProgressBar4->isHidden());
    EXPECT_FALSE(f().LogPage->ALProgressBar2->isHidden());
    EXPECT_TRUE(f().BurnPage->Label153->isHidden());
    EXPECT_FALSE(f().LogPage->Button14->isHidden());
}

TEST_F(BurnForm, SimulationAndAFailedRun) {
    f().BurnPage->CDRDAOSimulate->setChecked(true);
    // Eject is ticked, yet no eject option is expected in the command of a simulated burn.
    f().BurnPage->EjectCD->setChecked(true);
    f().BurnPage->CDRDAOOverburn->setChecked(false);
    // With the pause switched off, the command gets -n, which skips cdrdao's waiting time before
    // writing.
    f().BurnPage->PauseBurning->setChecked(false);
    // This sheet does not exist, so its path is handed to cdrdao unchanged and appears as the last
    // argument.
    f().BurnPage->burnbinfile->setText(dir.path() + "/none.cue");
    qputenv("PELM_STANDIN_EXIT", "3");
    // The answer has to be queued before the click, because the message comes up while the handler
    // is still running.
    prompt.expectMessage(pbOk, "Burning failed");
    f().BurnPage->BURNCDClick();
    EXPECT_EQ(args(), QStringList({"write", "-v", "2", "--simulate", "-n", "--speed", "8",
                                   "--device", "/dev/sr0", dir.path() + "/none.cue"}));
    const QStringList lines = log();
    EXPECT_EQ(
        lines.mid(lines.size() - 2),
        QStringList({"Burn process finished", "Burning failed: cdrdao ended with exit code 3."}));
    // Simulated: the written area is drawn in the disc's own colour.
    const QImage disc = f().BurnPage->Image4->pixmap().toImage();
    // The pixel is 45 from the centre, inside the radius of 50, where a real burn would have drawn
    // it blue.
    EXPECT_EQ(disc.pixel(75 + 45, 75), qRgb(0, 255, 255));
    EXPECT_TRUE(f().BurnPage->Image1->isHidden());
    EXPECT_EQ(f().BurnPage->CDRDAOSetting->text(), ""); // "Simulating" only while it runs
}

TEST_F(BurnForm, RealCdrdaoWithoutAWriterFails) {
    f().SettingsPage->cygwinUtils->setText(""); // cdrdao from PATH
    // An image of eight seconds whose sheet names its data file relatively:
    // cdrdao, started from another folder, must still find it and get as far
    // as the (missing) writer.
    QFile bin(dir.path() + "/my disc.bin");
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // A raw sector has 2352 bytes and 75 of them make a second, so 600 sectors last eight seconds.
    // The chapter index at four seconds thus lies inside the track.
    bin.write(QByteArray(2352 * 600, '\0'));
    bin.close();
    f().BurnPage->burnbinfile->setText(
        writeCue("FILE \"my disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n"
                 "    INDEX 01 00:00:00\n    INDEX 02 00:04:00\n"));
    prompt.expectMessage(pbOk, "Burning failed");
    f().BurnPage->BURNCDClick();
    const QString text = f().LogPage->Memo5->toPlainText();
    // Complaining about the device shows that cdrdao got past the sheet and its data file, so both
    // the relative name and the chapter line were dealt with.
    EXPECT_TRUE(text.contains("ERROR: Unable to open SCSI device /dev/sr0")) << text.toStdString();
    EXPECT_FALSE(text.contains("Cannot open data file")) << text.toStdString();
    EXPECT_TRUE(text.contains("Burn process finished"));
    EXPECT_TRUE(text.contains("Burning failed: cdrdao ended with exit code 1."));
}

TEST_F(BurnForm, UtilitiesFormTheirCommandsAndFrameTheLog) {
    f().BurnPage->CDRDAODriver->setEditText("plextor");
    f().BurnPage->Speed->setEditText("4x");
    f().BurnPage->BlankMode->setEditText("minimal");
    struct Case {
        const char* name;
        // A pointer to the click handler lets one loop run the different utilities through the
        // same checks.
        void (TBurnPage::*handler)();
        QStringList args;
        const char* start;
        const char* end;
    } cases[] = {
        {"blank",
         &TBurnPage::BlankCDRWClick,
         {"blank", "-v", "2", "--driver", "plextor", "--speed", "4", "--reload", "--device",
          "/dev/sr0", "--blank-mode", "minimal"},
         "Starting CDRDAO CDRW Blanking process...",
         "Process finished"},
        {"disc info",
         &TBurnPage::CDInfoClick,
         {"disk-info", "-v", "2", "--driver", "plextor", "--device", "/dev/sr0"},
         "Starting CDRDAO Info process...",
         "Info process finished"},
        {"unlock",
         &TBurnPage::UnlockDriveClick,
         {"unlock", "-v", "2", "--driver", "plextor", "--device", "/dev/sr0"},
         "Starting CDRDAO Unlock process...",
         "Unlock process finished"},
        {"copy through the data file",
         &TBurnPage::CopyCDClick,
         {"copy", "-v", "2", "--driver", "plextor", "--overburn", "--speed", "4", "--device",
          "/dev/sr0", "--source-device", "/dev/sr1", "--datafile", App.TempDir + "cdcopy.tmp"},
         "Starting CDRDAO CD Copy process...",
         "CD Copy process finished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a handler that started nothing would be compared with the arguments left
        // by the one before.
        QFile::remove(argsFile);
        (f().BurnPage->*c.handler)();
        EXPECT_EQ(args(), c.args);
        const QStringList lines = log();
        // The start message has to be the very first line, so every run begins with an emptied
        // log.
        EXPECT_EQ(lines.first(), c.start);
        EXPECT_EQ(lines.last(), c.end);
        EXPECT_FALSE(f().LogPage->Button14->isHidden());
    }
    // The copy's track and positions moved the written-part bar.
    EXPECT_EQ(f().LogPage->ALProgressBar3->Max(), 7436);
    // Times are read as plain MMSS numbers, so 12:34 counts as 1234. With a track start of 2 that
    // gives 1234 - 2 + 1 = 1233.
    EXPECT_EQ(f().LogPage->ALProgressBar3->Position(), 1233);
    EXPECT_TRUE(log().contains("Reading of source CD finished successfully."));

    f().BurnPage->OnTheFly->setChecked(true);
    f().BurnPage->CDRDAODriver1->setEditText("generic-mmc");
    f().BurnPage->CopyCDClick();
    // On the fly there is no data file, so --on-the-fly takes the place of --datafile at the end.
    // The source driver appears now that its box is filled.
    EXPECT_EQ(args().mid(args().size() - 5),
              QStringList({"--source-device", "/dev/sr1", "--source-driver", "generic-mmc",
                           "--on-the-fly"}));
}

TEST_F(BurnForm, HandOverNamesTheCueAndSwitchesOverburnOn) {
    // The cue handed over is this path with its ending changed, image.bin becoming image.cue.
    f().SettingsPage->binfile->setText(dir.path() + "/image.bin");
    struct Case {
        const char* megabytes;
        bool before, after;
    } cases[] = {{"816 MB", false, true},
                 {"815 MB", false, false},
                 {"700 MB", true, true},
                 {"?? MB", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.megabytes);
        f().PelmPage->Megabytes->setText(c.megabytes);
        f().BurnPage->CDRDAOOverburn->setChecked(c.before);
        // Handing over also starts the burn, so arguments and log can be checked without a click.
        f().HandOverToBurn();
        EXPECT_EQ(f().BurnPage->burnbinfile->text(), dir.path() + "/image.cue");
        EXPECT_EQ(f().BurnPage->CDRDAOOverburn->isChecked(), c.after);
        EXPECT_EQ(args().last(), dir.path() + "/image.cue");
        EXPECT_EQ(log().last(), "Burn process finished");
    }
}

TEST_F(BurnForm, ASecondStartWhileCdrdaoRunsIsRefused) {
    f().BurnPage->burnbinfile->setText(writeCue(kChapterCue));
    // One message is expected for each of the two clicks made during the run.
    prompt.expectMessage(pbOk, ToolBusyMessage()).expectMessage(pbOk, ToolBusyMessage());
    // Clicked while the first burn's lines arrive.
    QTimer::singleShot(0, form.get(), [this] {
        // The timer fires once events are processed, which happens inside the burn handler called
        // below. The clicks thus arrive while cdrdao is running.
        f().BurnPage->BURNCDClick();
        f().BurnPage->CopyCDClick();
    });
    f().BurnPage->BURNCDClick();
    const QStringList lines = log();
    EXPECT_EQ(lines.count("Starting CDRDAO Burning process..."), 1);
    EXPECT_EQ(lines.last(), "Burn process finished");
    // The refused starts must not reset the display that the running burn is filling.
    EXPECT_EQ(f().BurnPage->BurnDisplay.MBCounterCaption, "400 MB of 650 MB");
}

TEST_F(BurnForm, CueChooserAndTrayWithoutADrive) {
    prompt.expectOpen(dir.path() + "/a.toc");
    f().BurnPage->Button15Click();
    EXPECT_EQ(f().BurnPage->burnbinfile->text(), dir.path() + "/a.toc");
    // Reading the last entry of an empty list would be undefined, so the test stops here if no
    // dialog was asked for.
    ASSERT_FALSE(prompt.seen().empty());
    EXPECT_EQ(prompt.seen().back().filter, "cue|*.cue|toc (Audio-CD)|*.toc");
    // No drive: the tray buttons do nothing visible and ask nothing.
    f().BurnPage->CDWriter->setEditText("/dev/pelm-no-drive : NONE, NONE, 0");
    f().BurnPage->Button16Click();
    f().BurnPage->Button18Click();
}
