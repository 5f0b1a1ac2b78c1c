// The encoder's audio jobs and the subtitles of the MPlex tab, offscreen: the
// batch file and the command the encoder gets, the hand-off to job control,
// pelm-tmpgenc end to end, and submux passes through a stand-in script.
#include "JobHostFixture.h"
#include "MainWindowFixture.h"
#include "MediaFixtures.h"
#include "SubmuxStandIn.h"
#include "TestFiles.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/ScriptedPrompt.h"
#include "production/AudioBatchJobs.h"
#include "production/MultiplexPage.h"
#include "production/TmpgencJobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

class EncoderAudioTab : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        start();
        form->SettingsPage->cygwinUtils->setText(QString());
        movie = numberedMovie(NumberedMovie::Vcd, 3);
        ASSERT_FALSE(movie.isEmpty());
        form->MultiplexPage->DePlexStream->setText(movie);
        for (QWidget* w : std::initializer_list<QWidget*>{form->MultiplexPage->SaveWAV,
                                                          form->MultiplexPage->CovertTo,
                                                          form->MultiplexPage->mpaBit}) {
            w->setEnabled(true);
        }
    }
    QString batchFile() const { return App.TempDir + "pelm.tbe"; }
    // The output the job of the batch file names.
    QString batchOutput() const {
        return PlanTmpgencJob(BatchJobs(DecodeBatchFile(ReadTestFile(batchFile())))[0]).output;
    }
    QString movie;
    RecordingHost host;
};

} // namespace

TEST_F(EncoderAudioTab, ControlsAndTheBitRateList) {
    TForm1& f = *form;
    EXPECT_EQ(f.MultiplexPage->SaveWAV->text(), "Save Audio as WAV");
    EXPECT_EQ(f.MultiplexPage->CovertTo->text(), "Convert To");
    EXPECT_EQ(f.MultiplexPage->SaveWAV->toolTip(), "Converts the Audio of the MPG to WAV");
    QStringList entries;
    for (int i = 0; i < f.MultiplexPage->mpaBit->count(); ++i) {
        entries << f.MultiplexPage->mpaBit->itemText(i);
    }
    EXPECT_EQ(entries, MpaBitRateEntries());
    EXPECT_EQ(f.MultiplexPage->mpaBit->currentIndex(), -1);
    EXPECT_FALSE(f.MultiplexPage->mpaBit->isEditable());
}

TEST_F(EncoderAudioTab, SaveWavWritesTheJobAndRunsTheEncoderOnIt) {
    TForm1& f = *form;
    f.SettingsPage->Pathtotmpgenc->setText(PELM_FIXTURES "/tools/print-args");
    const QString wav = dir.filePath("clip.wav");
    prompt.expectSave(wav).expectMessage(pbOk, "wrote no");
    f.MultiplexPage->SaveWAV->click();
    EXPECT_EQ(prompt.seen()[0].filter, "WAV Files (*.wav)|*.wav");
    EXPECT_EQ(prompt.seen()[0].fileName, ChangeFileExt(movie, ".wav"));
    // Run here, the job writes a work file beside the chosen one, which it
    // replaces once whole.
    EXPECT_EQ(ReadTestFile(batchFile()), EncodeBatchFile(WaveBatchJob(movie, batchOutput())));
    EXPECT_EQ(QFileInfo(batchOutput()).fileName(), "clip.wav");
    EXPECT_TRUE(QFileInfo(batchOutput()).path().startsWith(dir.filePath(".pelm-work-")))
        << batchOutput().toStdString();
    const QString log = f.LogPage->Memo5->toPlainText();
    EXPECT_TRUE(log.contains("[/batch]\n[" + batchFile() + "]")) << log.toStdString();

    // Handed to job control: the job text, nothing run, the batch file written.
    QFile::remove(batchFile());
    f.LogPage->Memo5->clear();
    host.install(f);
    prompt.expectSave(wav).expectMessage(pbYes, "Add to JobControl?");
    f.MultiplexPage->SaveWAV->click();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "AddJob");
    EXPECT_EQ(host.calls[0].text,
              "[dplex]\"" PELM_FIXTURES "/tools/print-args\" /batch \"" + batchFile() + "\"");
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(batchFile()));
    // Job control runs it later: its job names the chosen file.
    EXPECT_EQ(ReadTestFile(batchFile()), EncodeBatchFile(WaveBatchJob(movie, wav)));

    // The batch file cannot be written: the user is told and nothing starts.
    const QString tempDir = App.TempDir;
    App.TempDir = dir.filePath("no such folder/");
    prompt.expectSave(wav).expectMessage(pbOk, "could not be written");
    f.MultiplexPage->SaveWAV->click();
    App.TempDir = tempDir;
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().isEmpty());

    // No stream chosen: the user is asked to choose one, no job is written.
    QFile::remove(batchFile());
    f.MultiplexPage->DePlexStream->clear();
    prompt.expectSave(wav).expectMessage(pbOk, "choose the stream");
    f.MultiplexPage->SaveWAV->click();
    EXPECT_FALSE(QFile::exists(batchFile()));
    EXPECT_EQ(host.calls.size(), 1u);
}

// The encoder runs the tools of the chosen tools folder: that folder comes
// first on the encoder's PATH, while the program's own PATH stays as it is.
TEST_F(EncoderAudioTab, TheEncoderFindsTheToolsFolderFirst) {
    TForm1& f = *form;
    const QString encoder = dir.filePath("print-path");
    WriteTestScript(encoder, "echo \"PATH=$PATH\"\n");
    const QByteArray path = qgetenv("PATH");
    f.SettingsPage->Pathtotmpgenc->setText(encoder);
    f.SettingsPage->cygwinUtils->setText(dir.filePath("tools/cygwin1.dll"));
    prompt.expectSave(dir.filePath("clip.wav")).expectMessage(pbOk, "wrote no");
    f.MultiplexPage->SaveWAV->click();
    const QString log = f.LogPage->Memo5->toPlainText();
    // (the log cuts long lines: only the start of the tool's PATH is checked)
    EXPECT_TRUE(log.contains("\nPATH=" + dir.filePath("tools") + ":/")) << log.toStdString();
    EXPECT_EQ(qgetenv("PATH"), path);
}

TEST_F(EncoderAudioTab, OurEncoderConvertsTheSoundAndFailuresAreReported) {
    TForm1& f = *form;
    // Our encoder program (on PATH in tests) runs when the TMPGEnc path is empty.
    f.SettingsPage->Pathtotmpgenc->setText(QString());
    f.MultiplexPage->mpaBit->setCurrentIndex(f.MultiplexPage->mpaBit->findText("128"));
    const QString mpa = dir.filePath("clip.mpa");
    prompt.expectSave(mpa);
    f.MultiplexPage->CovertTo->click();
    EXPECT_EQ(prompt.seen()[0].filter,
              "All Files (*.mpa;*.mp2)|*.mpa;*.mp2|mpa Files|*.mpa|mp2 Files|*.mp2");
    EXPECT_GT(QFileInfo(mpa).size(), 0);
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().contains("Job 1 of 1: finished: " + batchOutput()));
    EXPECT_EQ(QFileInfo(batchOutput()).fileName(), "clip.mpa");
    EXPECT_FALSE(QFileInfo::exists(batchOutput())); // moved into place

    // No bit rate chosen: the job is refused and the user told.
    f.MultiplexPage->mpaBit->setCurrentIndex(-1);
    const QString none = dir.filePath("none.mpa");
    prompt.expectSave(none).expectMessage(pbOk, "wrote no");
    f.MultiplexPage->CovertTo->click();
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().contains("mpaBit"));

    // A name the batch file cannot hold: refused before anything is written.
    const QByteArray old = ReadTestFile(batchFile());
    const QString tooLong = dir.filePath(QString(256, 'a') + ".mpa");
    prompt.expectSave(tooLong).expectMessage(pbOk, "bytes long");
    f.MultiplexPage->CovertTo->click();
    EXPECT_EQ(ReadTestFile(batchFile()), old);
}

// The encoder's jobs onto a WAV file of the user's, named through a link: a
// job that fails leaves it as it was, one that succeeds replaces the file the
// link leads to; the stream itself is never the output.
TEST_F(EncoderAudioTab, AJobReplacesTheUsersFileOnlyWithAWholeNewOne) {
    TForm1& f = *form;
    f.SettingsPage->Pathtotmpgenc->setText(QString());
    const QString folder = dir.filePath("sound");
    WriteTestFile(folder + "/mine.wav", "the user's sound");
    ASSERT_TRUE(QFile::link(folder + "/mine.wav", folder + "/link.wav"));
    const QString silent =
        makeMovie("encoder-audio-silent.mpg", {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25",
                                               "-t", "1", "-target", "pal-vcd", "-an"});
    ASSERT_FALSE(silent.isEmpty());
    const QString stream = folder + "/stream.mpg";
    ASSERT_TRUE(QFile::copy(movie, stream));
    ASSERT_TRUE(QFile::link(stream, folder + "/link to stream.wav"));
    struct Case {
        const char* what;
        QString stream, output, message;
    };
    const Case cases[] = {
        {"a stream without sound", silent, folder + "/link.wav", "wrote no"},
        {"the stream itself, through a link", stream, folder + "/link to stream.wav",
         "also an input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = FolderByteMap(folder);
        f.MultiplexPage->DePlexStream->setText(c.stream);
        prompt.expectSave(c.output).expectMessage(pbOk, c.message);
        f.MultiplexPage->SaveWAV->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(FolderByteMap(folder), before);
    }
    f.MultiplexPage->DePlexStream->setText(stream);
    prompt.expectSave(folder + "/link.wav");
    f.MultiplexPage->SaveWAV->click();
    EXPECT_TRUE(QFileInfo(folder + "/link.wav").isSymLink());
    EXPECT_EQ(ReadTestFile(folder + "/mine.wav").left(4), "RIFF");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"link to stream.wav", "link.wav", "mine.wav", "stream.mpg"}));
}

TEST_F(EncoderAudioTab, SubtitlesRunOnePassEachThroughSubmux) {
    TForm1& f = *form;
    // submux does not exist here: "In MPEG" stays disabled without it.
    EXPECT_FALSE(f.MultiplexPage->Button2->isEnabled());
    const QString log = dir.filePath("argv.log");
    QDir().mkpath(dir.filePath("tools"));
    SubmuxStandIn(dir.filePath("tools"), log);
    f.SettingsPage->cygwinUtils->setText(dir.filePath("tools/submux.exe"));
    f.MultiplexPage->Button2->setEnabled(true);
    const QString mpeg = dir.filePath("in.mpg");
    WriteTestFile(mpeg, "MPEG");
    QStringList subs;
    for (const char* s : {"s1", "s2", "s3", "bad"}) {
        subs << dir.filePath(QString(s) + ".sub");
        WriteTestFile(subs.back(), s);
    }
    prompt.expectOpen(mpeg).expectOpen(subs[0]).expectOpen(subs[1]).expectOpen(subs[2]);
    f.MultiplexPage->Button2->click();
    EXPECT_TRUE(f.MultiplexPage->Button24->isEnabled() && f.MultiplexPage->Button22->isEnabled());
    EXPECT_FALSE(f.MultiplexPage->Button26->isEnabled());
    f.MultiplexPage->Button24->click();
    f.MultiplexPage->Button26->click();
    f.MultiplexPage->Button35->click();
    EXPECT_TRUE(f.MultiplexPage->Button36->isEnabled());
    EXPECT_EQ(f.MultiplexPage->ListBox2->item(0)->text(), "MPEG-File: " + mpeg);
    EXPECT_EQ(f.MultiplexPage->ListBox2->item(3)->text(), "Subtitle 3: " + subs[2]);

    const QString final = dir.filePath("out.mpg");
    f.MultiplexPage->CVDOption->setChecked(false);
    prompt.expectSave(final);
    f.MultiplexPage->Button22->click();
    EXPECT_EQ(ReadTestFile(final), "MPEGs1s2s3");
    const QStringList runs = QString::fromUtf8(ReadTestFile(log)).trimmed().split('\n');
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(runs[0].startsWith("[-P][-s][0][" + mpeg + "][" + subs[0] + "]["));
    // The last pass writes a work file beside the final one, which takes the
    // final name once the chain is whole.
    const QString last = runs[2].split("][").last().chopped(1);
    EXPECT_TRUE(runs[2].endsWith("][" + subs[2] + "][" + last + "]"));
    EXPECT_EQ(QFileInfo(last).fileName(), "out.mpg");
    EXPECT_TRUE(last.startsWith(dir.filePath(".pelm-work-"))) << last.toStdString();
    const QString work = runs[0].split("][")[5].chopped(1);
    EXPECT_EQ(QFileInfo(work).fileName(), "pelm.tmp");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(work).path())); // the work folder is gone
    EXPECT_EQ(f.LogPage->Memo5->toPlainText().count("Finished"), 3);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet11);

    // Pass 2 fails: pass 3 does not run, the message names subtitle 2, no final file.
    QFile::remove(final);
    QFile::remove(log);
    prompt.expectOpen(subs[3]).expectSave(final).expectMessage(pbOk, "subtitle 2");
    f.MultiplexPage->Button26->click();
    f.MultiplexPage->Button22->click();
    EXPECT_FALSE(QFile::exists(final));
    EXPECT_EQ(ReadTestFile(log).count('\n'), 2);
    EXPECT_TRUE(f.LogPage->Memo5->toPlainText().contains("exit code 3"));
    EXPECT_FALSE(f.LogPage->Memo5->toPlainText().contains("Subtitle 3"));

    // The final file may not be the MPEG itself.
    prompt.expectSave(mpeg).expectMessage(pbOk, "choose another name");
    f.MultiplexPage->Button22->click();
    EXPECT_EQ(ReadTestFile(mpeg), "MPEG");

    f.MultiplexPage->Button37->click();
    EXPECT_EQ(f.MultiplexPage->ListBox2->count(), 0);
    for (QPushButton* b :
         {f.MultiplexPage->Button24, f.MultiplexPage->Button26, f.MultiplexPage->Button35,
          f.MultiplexPage->Button36, f.MultiplexPage->Button22}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(f.MultiplexPage->Button2->isEnabled() && f.MultiplexPage->Button37->isEnabled());

    // A final file of the user's stays as it was when the last pass fails.
    prompt.expectOpen(mpeg).expectOpen(subs[0]).expectOpen(subs[3]);
    f.MultiplexPage->Button2->click();
    f.MultiplexPage->Button24->click();
    f.MultiplexPage->Button26->click();
    WriteTestFile(final, "the user's movie");
    prompt.expectSave(final).expectMessage(pbOk, "subtitle 2");
    f.MultiplexPage->Button22->click();
    EXPECT_EQ(ReadTestFile(final), "the user's movie");
    EXPECT_EQ(QDir(dir.path()).entryList({".pelm-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}
