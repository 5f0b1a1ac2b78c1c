// The MPlex tab on the main window, offscreen, with the real mplex,
// pelm-bbdmux and vcdxminfo: multiplexing, demultiplexing, the refusals, and
// the hand-off of both runs to a job-control plug-in.
#include "JobHostFixture.h"
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "TestFiles.h"

#include "frame/ALProgressBarWidget.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/JobHandOff.h"
#include "production/MultiplexPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "MediaFixtures.h"

using namespace pelm;

namespace {

// A file that can't be opened reads as an empty array, just like an empty file. A comparison of
// two results therefore proves something only when one side is known to hold data, which is what
// the size check on the back video is for.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool outside the form and waits for it, at most 120 seconds. Its error output is merged
// into the returned text, so one string serves for searching and for failure messages. Callers
// that pass no exitCode judge the run by that text or by the file it writes.
QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode) {
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromLocal8Bit(p.readAll());
}

// Starts the form, then makes real three-second streams and an output folder for each test.
// Dialogs are answered by the scripted prompt: a test queues the answers first and clicks
// afterwards, because the dialog opens inside the click. The recording host stays unattached until
// a test calls addJobControl or sets it on the form, so by default runs happen in the form itself.
class MplexTab : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        start();
        form->SettingsPage->cygwinUtils->setText(QString());
        // The pal-vcd target picks VCD's MPEG-1 settings, but the later -f mpeg1video makes the
        // file a bare video stream instead of a finished program stream, since mplex takes
        // elementary streams. Three seconds at 25 frames a second give 75 frames.
        video = pelm::testing::makeMovie("mplex-tab.mpv",
                                         {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25", "-t",
                                          "3", "-target", "pal-vcd", "-an", "-f", "mpeg1video"});
        audio = pelm::testing::makeMovie(
            "mplex-tab.mpa", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t",
                              "3", "-c:a", "mp2", "-b:a", "224k", "-f", "mp2"});
        ASSERT_FALSE(video.isEmpty());
        ASSERT_FALSE(audio.isEmpty());
        // The quotes and blanks go through the command lines the tab builds for this folder. A
        // name that is not quoted and escaped correctly would break into several arguments, and
        // the expected output file would be missing.
        folder = dir.filePath("my \"mux\" folder");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The two answers are queued in the order of the clicks, video before audio; swapped clicks
    // would put the streams in each other's fields. The output name is typed straight into its
    // edit, so a test can also pass an empty one.
    void chooseStreams(const QString& output) {
        prompt.expectOpen(video).expectOpen(audio);
        form->MultiplexPage->mpvfile->click();
        form->MultiplexPage->mpaFile->click();
        form->MultiplexPage->Outputfile->setText(output);
    }
    void addJobControl() { host.install(*form); }
    QString video, audio, folder;
    pelm::testing::RecordingHost host;
};

} // namespace

TEST_F(MplexTab, MultiplexesAndDemultiplexesWithTheRealTools) {
    const QString muxed = folder + "/movie one.mpg";
    chooseStreams(muxed);
    const qint64 mib = 1048576;
    EXPECT_EQ(form->MultiplexPage->NeededMPlex->text(),
              QString::number((QFile(video).size() + QFile(audio).size() + mib - 1) / mib) + " MB");
    form->MultiplexPage->MVCD->setChecked(true);
    EXPECT_EQ(form->MultiplexPage->DataRate->text(), "3528");
    EXPECT_EQ(form->MultiplexPage->VideoBuffer->text(), "46");
    EXPECT_FALSE(form->MultiplexPage->VBR->isChecked());
    // The click returns only after the run has ended, so the file and the log can be checked on
    // the very next lines with no waiting.
    form->MultiplexPage->MPlexStart->click();
    ASSERT_GT(QFile(muxed).size(), 0) << form->LogPage->LogLines().join("\n").toStdString();
    QStringList log = form->LogPage->LogLines();
    EXPECT_EQ(log.first(), "Starting Multiplexing process...");
    EXPECT_EQ(log.last(), "Multiplexing finished");
    EXPECT_TRUE(form->BurnPage->Edit2->isHidden());
    const QString info = runTool("vcdxminfo", {muxed, "-i"});
    EXPECT_TRUE(info.contains("<video-stream")) << info.toStdString();
    EXPECT_TRUE(info.contains("<audio-stream")) << info.toStdString();

    prompt.expectOpen(muxed);
    form->MultiplexPage->OpenStream->click();
    EXPECT_EQ(form->MultiplexPage->DePlexStream->text(), muxed);
    EXPECT_TRUE(form->MultiplexPage->SaveMPV->isEnabled());
    const QString backAudio = folder + "/back audio.mpa";
    const QString backVideo = folder + "/back video.mpv";
    prompt.expectSave(backAudio);
    form->MultiplexPage->SaveMPA->click();
    log = form->LogPage->LogLines();
    // The first line being the demultiplexer's shows that a new run clears the log; the multiplex
    // lines from above are gone.
    EXPECT_EQ(log.first(), "Starting Demultiplexing process...");
    EXPECT_EQ(log.last(), "Demultiplexing finished");
    EXPECT_TRUE(bytesOf(backAudio) == bytesOf(audio));
    prompt.expectSave(backVideo);
    form->MultiplexPage->SaveMPV->click();
    // The video is measured against ffmpeg's copy of the same stream rather than the source file.
    // ffmpeg numbers program stream ids by their start code, so stream 0xe0 is selected as 0x1e0,
    // and -c copy passes the data on without encoding it again.
    const QString reference = folder + "/reference.mpv";
    int rc = -1;
    runTool("ffmpeg",
            {"-v", "error", "-y", "-i", muxed, "-map", "0:i:0x1e0", "-c", "copy", "-f",
             "mpeg2video", reference},
            &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_GT(QFile(backVideo).size(), 0);
    EXPECT_TRUE(bytesOf(backVideo) == bytesOf(reference));
}

// The form lets either stream stay empty: one stream alone is multiplexed
// into a program stream that holds just that stream.
TEST_F(MplexTab, OneStreamAloneIsMultiplexed) {
    struct Case {
        const char* name;
        QString mpv, mpa;
        bool hasVideo, hasAudio;
    } cases[] = {
        {"video only", video, "", true, false},
        {"audio only", "", audio, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString muxed = folder + "/" + c.name + ".mpg";
        form->MultiplexPage->mpv->setText(c.mpv);
        form->MultiplexPage->mpa->setText(c.mpa);
        form->MultiplexPage->Outputfile->setText(muxed);
        form->MultiplexPage->MVCD->setChecked(true);
        form->MultiplexPage->MPlexStart->click();
        const QString log = form->LogPage->LogLines().join("\n");
        EXPECT_TRUE(prompt.messages().isEmpty()) << log.toStdString();
        ASSERT_GT(QFile(muxed).size(), 0) << log.toStdString();
        EXPECT_FALSE(log.contains("Unable to open")) << log.toStdString();
        const QString info = runTool("vcdxminfo", {muxed, "-i"});
        EXPECT_EQ(info.contains("<video-stream"), c.hasVideo) << info.toStdString();
        EXPECT_EQ(info.contains("<audio-stream"), c.hasAudio) << info.toStdString();
    }
}

// A failed build leaves "failed at" on the Log tab's item bar; each later
// run of the tab shows its own outcome there.
TEST_F(MplexTab, EachRunShowsItsOwnOutcomeOnTheBar) {
    // 4096 bytes of x hold no MPEG data, and the descriptor below lists them as its only sequence
    // item, so the image build has to fail. Both files are closed before the click so that the
    // tool reads them complete.
    QFile notes(folder + "/notes.mpg");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray(4096, 'x'));
    notes.close();
    QFile xml(folder + "/notes.xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(R"(<?xml version="1.0"?>
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="2.0">
  <info><album-id>A</album-id><volume-count>1</volume-count><volume-number>1</volume-number><restriction>0</restriction></info>
  <pvd><volume-id>V</volume-id><system-id>CD-RTOS CD-BRIDGE</system-id></pvd>
  <sequence-items><sequence-item src="notes.mpg" id="seq-0"/></sequence-items>
</videocd>
)");
    xml.close();
    form->DiscToolsPage->EXMLFile->setText(xml.fileName());
    prompt.expectMessage(pbOk, "The cue/bin image was not made");
    form->DiscToolsPage->Button9->click();
    const TALProgressBar* bar = form->LogPage->ALProgressBar2;
    // A precondition for what follows: unless the bar really shows a failure here, the later "done
    // " could not prove that a run replaced an older outcome.
    ASSERT_EQ(bar->PosTextPrefix(), "failed at ");

    const QString muxed = folder + "/movie.mpg";
    chooseStreams(muxed);
    form->MultiplexPage->MVCD->setChecked(true);
    form->MultiplexPage->MPlexStart->click();
    ASSERT_GT(QFile(muxed).size(), 0);
    EXPECT_EQ(bar->PosTextPrefix(), "done ");
    EXPECT_EQ(bar->Position(), bar->Max());

    // A demultiplex that finds no audio fails: so says the bar.
    const QString videoOnly = folder + "/video only.mpg";
    // Running mplex directly gives a stream without audio and leaves the form's log and bar
    // untouched, so the failure seen next can come only from the demultiplex.
    runTool("mplex", {"-v", "0", "-f", "1", "-o", videoOnly, video});
    form->MultiplexPage->DePlexStream->setText(videoOnly);
    prompt.expectSave(folder + "/none.mpa").expectMessage(pbOk, "Demultiplexing failed");
    form->MultiplexPage->SaveMPA->click();
    EXPECT_EQ(bar->PosTextPrefix(), "failed at ");
    EXPECT_TRUE(bar->isVisibleTo(form.get()));

    // One that does its work: done.
    form->MultiplexPage->DePlexStream->setText(muxed);
    prompt.expectSave(folder + "/back.mpa");
    form->MultiplexPage->SaveMPA->click();
    EXPECT_GT(QFile(folder + "/back.mpa").size(), 0);
    EXPECT_EQ(bar->PosTextPrefix(), "done ");
    EXPECT_EQ(bar->Position(), bar->Max());
}

// With splitting on, the output name is turned into a numbered one: split.mpg becomes
// split_%d.mpg, and the first part is split_1.mpg. The name the user typed never comes into being,
// so a success check on it would report a good run as failed.
TEST_F(MplexTab, SplitOutputIsJudgedByItsFirstFile) {
    const QString muxed = folder + "/split.mpg";
    chooseStreams(muxed);
    form->MultiplexPage->MVCD->setChecked(true);
    form->MultiplexPage->Split->setText("1");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_GT(QFile(folder + "/split_1.mpg").size(), 0);
    EXPECT_FALSE(QFile::exists(muxed));
    EXPECT_TRUE(prompt.messages().isEmpty());
}

// The steps share one form, and each starts from the fields the last one left. Values that would
// make the next step fail for the wrong reason are therefore put back first.
TEST_F(MplexTab, RefusalsAndFailuresAreReported) {
    // No output file: refused, nothing written anywhere.
    chooseStreams(QString());
    form->MultiplexPage->Split->setText("650");
    prompt.expectMessage(pbOk, "choose the output file");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());
    // An empty name made into a split name would be "_%d", with "_1" as its first part; the two
    // patterns look for either of them.
    EXPECT_EQ(QDir(dir.path()).entryList({"*%d*", "_*"}, QDir::Files), QStringList());

    // An output that is one of the streams: refused, the stream is kept.
    const QByteArray original = bytesOf(video);
    // Splitting has to be off here: with it on, the run would write to a numbered name beside the
    // stream, and the output would no longer match the input.
    form->MultiplexPage->Split->setText("0");
    form->MultiplexPage->Outputfile->setText(video);
    prompt.expectMessage(pbOk, "also an input");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_TRUE(bytesOf(video) == original);

    // A pasted data rate with options of its own: named, nothing runs.
    form->MultiplexPage->Outputfile->setText(folder + "/pasted.mpg");
    // The data rate is checked only while the user rate is on, so without this the pasted text
    // would be ignored and the run would go ahead.
    form->MultiplexPage->UserRate->setChecked(true);
    form->MultiplexPage->DataRate->setText("12 -V"); // as much as the edit takes
    prompt.expectMessage(pbOk, "Data rate (kbit/s) must be a whole number");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "/pasted.mpg"));
    form->MultiplexPage->DataRate->setText("6972");
    form->MultiplexPage->UserRate->setChecked(false);

    // mplex fails on a stream that is no MPEG: no success without a file.
    const QString notVideo = folder + "/notes.mpv";
    QFile f(notVideo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no video\n");
    f.close();
    form->MultiplexPage->mpv->setText(notVideo);
    form->MultiplexPage->Outputfile->setText(folder + "/bad.mpg");
    prompt.expectMessage(pbOk, "Multiplexing failed");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_TRUE(form->LogPage->LogLines().last().startsWith("Multiplexing failed"));

    // A stream without audio: bbDMUX says why and leaves no file.
    const QString videoOnly = folder + "/video only.mpg";
    int rc = -1;
    runTool("mplex", {"-v", "0", "-f", "1", "-o", videoOnly, video}, &rc);
    ASSERT_GT(QFile(videoOnly).size(), 0);
    form->MultiplexPage->DePlexStream->setText(videoOnly);
    prompt.expectSave(folder + "/none.mpa").expectMessage(pbOk, "Demultiplexing failed");
    form->MultiplexPage->SaveMPA->click();
    EXPECT_FALSE(QFile::exists(folder + "/none.mpa"));
    EXPECT_TRUE(form->LogPage->LogLines().filter("no stream 0xc0").size() == 1)
        << form->LogPage->LogLines().join("\n").toStdString();
    // Demultiplexing onto the stream itself is refused.
    prompt.expectSave(videoOnly).expectMessage(pbOk, "also an input");
    form->MultiplexPage->SaveMPV->click();
    // Opening the stream for writing would have cut it to zero bytes, so a size above zero shows
    // that the refusal came first.
    EXPECT_GT(QFile(videoOnly).size(), 0);
}

TEST_F(MplexTab, JobsGoToJobControlOnYes) {
    addJobControl();
    const QString muxed = folder + "/job.mpg";
    chooseStreams(muxed);
    form->MultiplexPage->UserRate->setChecked(true);
    // A marker: a run clears the log when it starts, so this line standing alone later shows that
    // the job was only handed over.
    form->LogPage->AddLogLine("before");
    prompt.expectMessage(pbYes, "Add to JobControl?");
    form->MultiplexPage->MPlexStart->click();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].index, 1);
    EXPECT_EQ(host.calls[0].command, "AddJob");
    // The quotes in the folder's name are escaped for the command line.
    const QString escaped = QString(folder).replace("\"", "\\\"");
    // Tabs separate the kind and the program from the parameters. The -f number is 5 because the
    // user rate is on and MVCD is not chosen; -p, -b, -s, -r and -O carry numbers from the fields,
    // while -V and -h are switches. Only the folder part needs escaping, as the two streams were
    // made outside it.
    EXPECT_EQ(host.calls[0].text, "[mplex]\t" + ToolFile("mplex.exe") +
                                      "\t -f 5 -p 1 -b 230 -s 2324 -r 6972 -O 0 -V -h -o \"" +
                                      escaped + "/job.mpg\" \"" + video + "\" \"" + audio + "\"\t");
    EXPECT_FALSE(QFile::exists(muxed));
    EXPECT_EQ(form->LogPage->LogLines(), QStringList({"before"})); // nothing ran

    form->MultiplexPage->DePlexStream->setText(folder + "/in put.mpg");
    prompt.expectSave(folder + "/out.mpv").expectMessage(pbYes, "Add to JobControl?");
    form->MultiplexPage->SaveMPV->click();
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].text, "[dplex]\"" + ToolFile("bbDMUX.exe") + "\" \"" + escaped +
                                      "/in put.mpg\" 0xe0 \"" + escaped + "/out.mpv\"");
    EXPECT_EQ(form->LogPage->LogLines(), QStringList({"before"}));

    // No: the run happens here.
    prompt.expectMessage(pbNo, "Add to JobControl?");
    form->MultiplexPage->MPlexStart->click();
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_GT(QFile(muxed).size(), 0);
    EXPECT_EQ(form->LogPage->LogLines().first(), "Starting Multiplexing process...");
}

// A host alone is not enough for the question: the menu must also hold a job-control item. The
// item added here has a usable tag of 1 but another caption, so the multiplex runs at once.
TEST_F(MplexTab, WithoutAJobControlItemNothingIsAsked) {
    form->JobHost = &host;
    auto* other = form->PlugIns1->addAction("&Other Plugin");
    other->setData(1);
    const QString muxed = folder + "/local.mpg";
    chooseStreams(muxed);
    form->MultiplexPage->MPlexStart->click();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_GT(QFile(muxed).size(), 0);
    EXPECT_TRUE(prompt.messages().isEmpty());
}

// The item's tag counts from 1 and the index from 0, so tag 3 gives index 2. An item with tag 0
// counts as not found and gives -1, and so does an empty menu.
TEST_F(MplexTab, JobControlItemIsFoundByCaptionAndTag) {
    QMenu menu;
    menu.addAction("Load Plugin");
    auto* a = menu.addAction("job control"); // hotkey mark and letter case ignored
    a->setData(3);
    EXPECT_EQ(JobControlPluginIndex(menu.actions()), 2);
    a->setData(0);
    EXPECT_EQ(JobControlPluginIndex(menu.actions()), -1);
    EXPECT_EQ(JobControlPluginIndex({}), -1);
}

TEST_F(MplexTab, UserParametersAreEnabledOnlyWithUserRateAndKeepTheirValues) {
    EXPECT_FALSE(form->MultiplexPage->VideoBuffer->isEnabled());
    form->MultiplexPage->UserRate->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(form->MultiplexPage->VBR),
                       static_cast<QWidget*>(form->MultiplexPage->SHeader),
                       static_cast<QWidget*>(form->MultiplexPage->VideoBuffer),
                       static_cast<QWidget*>(form->MultiplexPage->Sectors),
                       static_cast<QWidget*>(form->MultiplexPage->PacketsPack),
                       static_cast<QWidget*>(form->MultiplexPage->DataRate),
                       static_cast<QWidget*>(form->MultiplexPage->Timestamps)}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    form->MultiplexPage->Sectors->setText("4096");
    form->MultiplexPage->UserRate->setChecked(false);
    EXPECT_FALSE(form->MultiplexPage->Sectors->isEnabled());
    EXPECT_EQ(form->MultiplexPage->Sectors->text(), "4096");
    form->MultiplexPage->MSVCD->setChecked(true);
    EXPECT_TRUE(form->MultiplexPage->VBR->isChecked());
    EXPECT_EQ(form->MultiplexPage->DataRate->text(), "6972");
    EXPECT_EQ(form->MultiplexPage->VideoBuffer->text(), "230");
    // Only digits reach the split edit.
    for (const QChar c : QStringLiteral("1a2.")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(form->MultiplexPage->Split, &press);
    }
    EXPECT_EQ(form->MultiplexPage->Split->text(), "012");
}

// Every output of the tab reaches the name the user gave only whole: a run
// that fails leaves the file there as it was, a link stays a link to the file
// it replaces, an input is never an output, and the parts of a split
// multiplex, which no dialog named, replace files only after a Yes.
TEST_F(MplexTab, OutputsReplaceTheUsersFilesOnlyWhole) {
    using pelm::testing::FolderByteMap;
    using pelm::testing::WriteTestFile;
    TMultiplexPage& page = *form->MultiplexPage;
    const QString muxed = folder + "/movie.mpg";
    chooseStreams(muxed);
    page.MVCD->setChecked(true);
    // The names the runs aim at get known content first, so that a replaced or shortened file
    // would show. QFile::link, used below, is called on the existing target and given the new
    // link's name second.
    WriteTestFile(muxed, "the user's movie");
    WriteTestFile(folder + "/split_1.mpg", "the user's first part");
    WriteTestFile(folder + "/notes.mpv", "no video\n");
    WriteTestFile(folder + "/sound.mpa", "the user's sound");
    ASSERT_TRUE(QFile::link(folder + "/sound.mpa", folder + "/link to sound.mpa"));
    const QString videoOnly = folder + "/video only.mpg";
    int rc = -1;
    runTool("mplex", {"-v", "0", "-f", "1", "-o", videoOnly, video}, &rc);
    ASSERT_GT(QFile(videoOnly).size(), 0);
    ASSERT_TRUE(QFile::link(videoOnly, folder + "/link to input.mpv"));

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // The cases share the page, so those that change the multiplex fields put them back. The runs
    // after the loop rely on it: they start with both streams and movie.mpg in place and splitting
    // off.
    const Case cases[] = {
        {"mplex fails on a stream that is no MPEG",
         [&] {
             page.mpv->setText(folder + "/notes.mpv");
             prompt.expectMessage(pbOk, "Multiplexing failed");
             page.MPlexStart->click();
             page.mpv->setText(video);
         }},
        {"No to the parts of a split multiplex",
         [&] {
             page.Outputfile->setText(folder + "/split.mpg");
             page.Split->setText("1");
             prompt.expectMessage(pbNo, folder + "/split_1.mpg");
             page.MPlexStart->click();
             EXPECT_EQ(form->LogPage->LogLines().last(),
                       "The multiplex was not put in place: the files it would replace are as "
                       "they were.");
             page.Split->setText("0");
             page.Outputfile->setText(muxed);
         }},
        {"a demultiplex that finds no audio, onto a link",
         [&] {
             page.DePlexStream->setText(videoOnly);
             prompt.expectSave(folder + "/link to sound.mpa")
                 .expectMessage(pbOk, "Demultiplexing failed");
             page.SaveMPA->click();
         }},
        {"a demultiplex onto its stream through a link",
         [&] {
             page.DePlexStream->setText(videoOnly);
             // The two names differ, so a comparison of the text would let this through; the
             // refusal depends on following the link to its file.
             prompt.expectSave(folder + "/link to input.mpv").expectMessage(pbOk, "also an input");
             page.SaveMPV->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot is taken anew for each case and covers the folder rather than one file, so
        // a stray extra file counts as a change just as a damaged one does.
        const QStringList before = FolderByteMap(folder);
        c.run();
        // A case whose dialog never appeared could leave the folder unchanged too; this check
        // rules that out.
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(FolderByteMap(folder), before);
    }

    // Runs that succeed replace the files, through the link.
    page.MPlexStart->click();
    EXPECT_TRUE(runTool("vcdxminfo", {muxed, "-i"}).contains("<video-stream"));
    page.Outputfile->setText(folder + "/split.mpg");
    page.Split->setText("1");
    prompt.expectMessage(pbYes, folder + "/split_1.mpg");
    page.MPlexStart->click();
    EXPECT_TRUE(runTool("vcdxminfo", {folder + "/split_1.mpg", "-i"}).contains("<video-stream"));
    page.DePlexStream->setText(muxed);
    prompt.expectSave(folder + "/link to sound.mpa");
    page.SaveMPA->click();
    EXPECT_TRUE(QFileInfo(folder + "/link to sound.mpa").isSymLink());
    EXPECT_TRUE(bytesOf(folder + "/sound.mpa") == bytesOf(audio));
    EXPECT_TRUE(prompt.allAnswered());
    // Dot files are hidden on Unix, and QDir lists them only with the Hidden filter; without it
    // the check would pass with leftovers in place.
    EXPECT_TRUE(QDir(folder).entryList({".pelm-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}
