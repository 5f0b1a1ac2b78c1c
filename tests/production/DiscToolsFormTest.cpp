// The Tools tab's groups on the main window, offscreen, with the real
// VCDImager tools and cdxa2mpeg: a built image is ripped back beside its
// description, a chosen description is built in its own folder and handed to
// the (stand-in) burner, vcdxminfo's description becomes the "View" tab's
// tree, and a CD-XA file becomes its MPEG again.
#include "DiscMedia.h"
#include "MainWindowFixture.h"
#include "QStringPrint.h"
#include "TestFiles.h"

#include "frame/ALProgressBarWidget.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/Process.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/StreamInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A VideoCD description of one movie, as vcdxbuild takes it.
QByteArray description(const QString& movie) {
    return R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="2.0">
  <info><album-id>A</album-id><volume-count>1</volume-count><volume-number>1</volume-number><restriction>0</restriction></info>
  <pvd><volume-id>V</volume-id><system-id>CD-RTOS CD-BRIDGE</system-id></pvd>
  <sequence-items><sequence-item src=")" +
           movie.toUtf8() + R"(" id="seq-0"/></sequence-items>
</videocd>
)";
}

// The same with two files on the disc: README.TXT and X.BIN, which vcdxrip
// writes as "_readme.txt" and "_x.bin".
QByteArray descriptionWithFiles(const QString& movie, const QString& file) {
    QByteArray xml = description(movie);
    xml.replace("<sequence-items>", "<filesystem><file src=\"" + file.toUtf8() +
                                        "\"><name>README.TXT</name></file><file src=\"" +
                                        file.toUtf8() +
                                        "\"><name>X.BIN</name></file></filesystem>\n  "
                                        "<sequence-items>");
    return xml;
}

// A RIFF/CDXA file of the raw sectors of track 2 of a VideoCD image, as a
// system without raw CD access sees the track's file.
QByteArray cdxaOfTrack2(const QByteArray& bin) {
    constexpr int kSector = 2352;
    constexpr int kTrack2 = 300; // INDEX 00 of track 2 at 00:04:00
    const QByteArray raw = bin.mid(kTrack2 * kSector);
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray body = "CDXA" + QByteArray("fmt ") + le32(16) + QByteArray(16, '\0') +
                            QByteArray("data") + le32(quint32(raw.size())) + raw;
    return "RIFF" + le32(quint32(body.size())) + body;
}

class ToolsTab : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
        start();
        movie = pelm::testing::TestMedium(pelm::testing::Media::VcdMovie);
        ASSERT_FALSE(movie.isEmpty());
        // A tools folder with the real tools and the stand-in cdrdao.
        tools = dir.filePath("tools");
        QDir().mkpath(tools);
        for (const char* tool : {"vcdxbuild", "vcdxrip", "vcdxminfo", "cdxa2mpeg"}) {
            ASSERT_TRUE(QFile::link(SearchPath(tool), tools + "/" + tool));
        }
        ASSERT_TRUE(QFile::link(PELM_FIXTURES "/burn/cdrdao", tools + "/cdrdao"));
        form->SettingsPage->cygwinUtils->setText(tools + "/cygwin1.dll");
        form->SettingsPage->binfile->setText(QString());
        form->BurnPage->CDWriter->setEditText("/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00");
        // A description in a folder whose name needs quoting.
        source = dir.filePath("my \"disc\" source");
        QDir().mkpath(source);
        ASSERT_TRUE(QFile::copy(movie, source + "/movie.mpg"));
        writeFile(source + "/disc.xml", description("movie.mpg"));
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        setToolsPath(QString());
    }
    // What the builds left of their work folders in `folder`.
    static QStringList workFolders(const QString& folder) {
        return QDir(folder).entryList({".pelm-build-*"}, QDir::AllEntries | QDir::Hidden);
    }
    void build(const QString& xml) {
        form->DiscToolsPage->EXMLFile->setText(xml);
        form->DiscToolsPage->Button9->click();
    }
    QString movie, tools, source;
};

} // namespace

TEST_F(ToolsTab, RipsABuiltImageBesideItsDescriptionAndBuildsItAgain) {
    build(source + "/disc.xml");
    QStringList log = form->LogPage->LogLines();
    EXPECT_EQ(log.first(), "Starting VCDxBuild process...");
    // the log ends saying where the image went, as "Create cue/bin" does
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{"VCDxBuild finished", "Cue sheet written: " + source + "/videocd.cue",
                           "Image written: " + source + "/videocd.bin"}));
    ASSERT_GT(QFile(source + "/videocd.bin").size(), 0) << log.join("\n").toStdString();
    // Built under work names, the cue sheet names the image as vcdxbuild
    // names its own "videocd.bin".
    EXPECT_TRUE(bytesOf(source + "/videocd.cue").startsWith("FILE \"videocd.bin\" BINARY\r\n"))
        << bytesOf(source + "/videocd.cue").toStdString();
    EXPECT_TRUE(workFolders(source).isEmpty());

    const QString ripped = dir.filePath("ripped");
    QDir().mkpath(ripped);
    form->DiscToolsPage->RipImageFile->setText(source + "/videocd.bin");
    form->DiscToolsPage->RipXMLFile->setText(ripped + "/again"); // ".xml" is added
    form->DiscToolsPage->DoxRip->click();
    log = form->LogPage->LogLines();
    EXPECT_EQ(log.first(), "Starting VCDxRip process...");
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{"VCDxRip finished", "Description written: " + ripped + "/again.xml",
                           "Tracks written to: " + ripped}));
    ASSERT_TRUE(QFile::exists(ripped + "/again.xml")) << log.join("\n").toStdString();
    EXPECT_TRUE(bytesOf(ripped + "/avseq01.mpg") == bytesOf(movie));
    EXPECT_FALSE(QFile::exists(dir.filePath("avseq01.mpg")));

    // The ripped description names its track relative to its folder: built
    // there with no bin file, and the burn is handed that folder's cue sheet.
    form->DiscToolsPage->directBurn1->setChecked(true);
    build(ripped + "/again.xml");
    EXPECT_GT(QFile(ripped + "/videocd.bin").size(), 0);
    EXPECT_EQ(form->BurnPage->burnbinfile->text(), ripped + "/videocd.cue");
    EXPECT_EQ(form->LogPage->LogLines().last(), "Burn process finished");
}

TEST_F(ToolsTab, FailedStoppedAndNeroBuildsAreNeverBurnt) {
    form->DiscToolsPage->directBurn1->setChecked(true);
    form->BurnPage->burnbinfile->setText("untouched");

    writeFile(source + "/broken.xml", "<videocd>no description</videocd>\n");
    prompt.expectMessage(pbOk, "The cue/bin image was not made");
    build(source + "/broken.xml");
    EXPECT_TRUE(
        form->LogPage->LogLines().last().startsWith("Possible Error: Please check your XML"));
    EXPECT_EQ(form->BurnPage->burnbinfile->text(), "untouched");

    // vcdxbuild refuses -c and -b with a Nero image: it is named with -o.
    form->SettingsPage->binfile->setText(dir.filePath("out/nero disc.bin"));
    QDir().mkpath(dir.filePath("out"));
    form->DiscToolsPage->NeroFormat->setChecked(true);
    build(source + "/disc.xml");
    EXPECT_GT(QFile(dir.filePath("out/nero disc.nrg")).size(), 0)
        << form->LogPage->LogLines().join("\n").toStdString();
    EXPECT_TRUE(workFolders(dir.filePath("out")).isEmpty());
    EXPECT_TRUE(
        form->LogPage->LogLines().contains("Image written: " + dir.filePath("out/nero disc.nrg")));
    EXPECT_TRUE(form->LogPage->LogLines().last().contains("not burnt"));
    EXPECT_EQ(form->BurnPage->burnbinfile->text(), "untouched");

    // A rip of the Nero image takes the --nrg-file route.
    form->DiscToolsPage->RipImageFile->setText(dir.filePath("out/nero disc.nrg"));
    form->DiscToolsPage->RipXMLFile->setText(dir.filePath("out/nero.xml"));
    form->DiscToolsPage->DoxRip->click();
    EXPECT_TRUE(bytesOf(dir.filePath("out/avseq01.mpg")) == bytesOf(movie));

    // Break during the build: stopped, not burnt, though the box stays ticked.
    form->DiscToolsPage->NeroFormat->setChecked(false);
    form->SettingsPage->binfile->setText(QString());
    bool pressed = false;
    const auto press = [&] {
        if (!pressed && form->PageControl1->currentIndex() == 10 && ToolRunBusy()) {
            pressed = true;
            form->LogPage->Button14->click();
        }
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, press);
    timer.start(0);
    build(source + "/disc.xml");
    timer.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(form->DiscToolsPage->directBurn1->isChecked());
    EXPECT_EQ(form->LogPage->LogLines().last(),
              "VCDxBuild was stopped. No new image was made; the previous one, if any, is "
              "unchanged.");
    EXPECT_EQ(form->BurnPage->burnbinfile->text(), "untouched");
}

TEST_F(ToolsTab, ABuildThatDoesNotSucceedLeavesThePreviousImageAsItWas) {
    build(source + "/disc.xml");
    const QString bin = source + "/videocd.bin", cue = source + "/videocd.cue";
    const QByteArray builtBin = bytesOf(bin), builtCue = bytesOf(cue);
    ASSERT_GT(builtBin.size(), 0);
    const QByteArray xml = bytesOf(source + "/disc.xml");

    writeFile(source + "/missing.xml", description("gone.mpg"));
    writeFile(source + "/notes.mpg", QByteArray(4096, 'x'));
    writeFile(source + "/notes.xml", description("notes.mpg"));
    writeFile(source + "/nodtd.xml", "<videocd>no description</videocd>\n");
    writeFile(source + "/cut.xml", description("movie.mpg").left(200));
    QDir().mkpath(dir.filePath("no tools"));
    // Names the image may not take: the movie the XML names (also through a
    // link, or relative to the XML's folder), an older image that is
    // read-only, a cue sheet that is a folder, a name its cue sheet cannot
    // hold.
    ASSERT_TRUE(QFile::link(source + "/movie.mpg", source + "/movie.bin"));
    writeFile(source + "/locked.bin", "old image");
    QFile::setPermissions(source + "/locked.bin", QFileDevice::ReadOwner);
    writeFile(source + "/x.bin", "old image");
    QDir(source).mkdir("x.cue");
    const QMap<QString, QByteArray> before = pelm::testing::FolderContents(source);
    struct Case {
        const char* what;
        QString xml;
        QString binFile; // the Settings' output bin file
        QString message; // the one message box
        bool logged;     // the run began on the Log tab
        bool ran;        // vcdxbuild ran
        QString toolsFolder;
    };
    const Case cases[] = {
        {"a missing file: refused with the checks of \"Create cue/bin\"", "missing.xml", "",
         "gone.mpg", false, false, tools},
        {"an XML that cannot be read: said as such, with its line", "cut.xml", "",
         "The image cannot be made: the XML file cannot be read (line 3: Premature end of "
         "document.)",
         false, false, tools},
        {"the image named as the XML itself: refused", "disc.xml", source + "/disc.xml",
         "The image would be written over the XML file", false, false, tools},
        {"the image named as the movie the XML names: refused", "disc.xml", source + "/movie.mpg",
         "The image would be written over " + source +
             "/movie.mpg, a file of the disc it is built from. Please choose another output bin "
             "file.",
         false, false, tools},
        {"the image named as a link to that movie: refused", "disc.xml", source + "/movie.bin",
         "a file of the disc it is built from", false, false, tools},
        {"the image named as that movie relative to the XML: refused", "disc.xml", "movie.mpg",
         "a file of the disc it is built from", false, false, tools},
        {"a read-only older image: refused", "disc.xml", source + "/locked.bin",
         "The image cannot be written as " + source + "/locked.bin: the file is read-only.", false,
         false, tools},
        {"a cue sheet that is a folder: refused", "disc.xml", source + "/x.bin",
         "cannot be written as " + source + "/x.cue: it is a folder", false, false, tools},
        {"a double quote in the name: refused", "disc.xml", source + "/a\"b.bin",
         "cannot hold a double quote or a line break", false, false, tools},
        {"an XML vcdxbuild refuses while parsing", "nodtd.xml", "",
         "The cue/bin image was not made", true, true, tools},
        {"a file vcdxbuild cannot take", "notes.xml", "", "The cue/bin image was not made", true,
         true, tools},
        {"vcdxbuild not there: the build never starts", "disc.xml", "", "Could not find file", true,
         false, dir.filePath("no tools")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->LogPage->Memo5->clear();
        form->SettingsPage->binfile->setText(c.binFile);
        form->SettingsPage->cygwinUtils->setText(c.toolsFolder + "/cygwin1.dll");
        prompt.expectMessage(pbOk, c.message);
        build(source + "/" + c.xml);
        EXPECT_TRUE(prompt.allAnswered());
        const QStringList log = form->LogPage->LogLines();
        EXPECT_EQ(log.contains("Starting VCDxBuild process..."), c.logged)
            << log.join("\n").toStdString();
        if (c.ran) {
            EXPECT_TRUE(log.last().startsWith("Possible Error")) << log.join("\n").toStdString();
            EXPECT_EQ(form->LogPage->ALProgressBar2->PosTextPrefix(), "failed at ");
            EXPECT_TRUE(prompt.messages().last().contains(
                "No new image was made; the previous one, if any, is unchanged."));
        }
        EXPECT_TRUE(bytesOf(bin) == builtBin);
        EXPECT_TRUE(bytesOf(cue) == builtCue);
        EXPECT_TRUE(bytesOf(source + "/disc.xml") == xml);
        EXPECT_FALSE(QFile::exists(source + "/disc.cue"));
        EXPECT_TRUE(workFolders(source).isEmpty());
        EXPECT_EQ(pelm::testing::FolderContents(source), before);
    }
}

// A bin name that is a link: the link stays, the file it leads to takes the
// image, the user's older cue sheet is replaced whole, and nothing else in
// the folders changes.
TEST_F(ToolsTab, AnImageNamedThroughALinkIsWrittenThroughIt) {
    using pelm::testing::FolderContents;
    const QString out = dir.filePath("out");
    pelm::testing::WriteTestFile(dir.filePath("images/real.bin"), "old image");
    pelm::testing::WriteTestFile(out + "/out.cue", "old cue");
    pelm::testing::WriteTestFile(out + "/notes.txt", "the user's");
    ASSERT_TRUE(QFile::link(dir.filePath("images/real.bin"), out + "/out.bin"));
    QMap<QString, QByteArray> expected = FolderContents(out);
    const QMap<QString, QByteArray> sourceBefore = FolderContents(source);
    form->SettingsPage->binfile->setText(out + "/out.bin");
    build(source + "/disc.xml");
    const QStringList log = form->LogPage->LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "Image written: " + out + "/out.bin") << log.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(out + "/out.bin").isSymLink());
    EXPECT_GT(QFile(dir.filePath("images/real.bin")).size(), 100000);
    EXPECT_EQ(FolderContents(dir.filePath("images")).keys(), QStringList{"real.bin"});
    const QByteArray cue = bytesOf(out + "/out.cue");
    EXPECT_TRUE(cue.startsWith("FILE \"" + QFile::encodeName(out + "/out.bin") + "\""))
        << cue.toStdString();
    expected["out.cue"] = cue;
    EXPECT_EQ(FolderContents(out), expected);
    EXPECT_EQ(FolderContents(source), sourceBefore);
}

TEST_F(ToolsTab, RefusesARipWithoutNamesAndReportsAFailedRip) {
    prompt.expectMessage(pbOk, "choose the image");
    form->DiscToolsPage->DoxRip->click();
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());
    form->DiscToolsPage->RipImageFile->setText(dir.filePath("missing.bin"));
    form->DiscToolsPage->RipXMLFile->setText(dir.filePath("rip.xml"));
    prompt.expectMessage(pbOk, "VCDxRip failed");
    form->DiscToolsPage->DoxRip->click();
    EXPECT_TRUE(form->LogPage->LogLines().last().startsWith("VCDxRip failed"));
}

TEST_F(ToolsTab, ShowsTheStreamTreeOnTheViewTab) {
    form->PageControl1->setCurrentIndex(0);
    // vcdxminfo writes the name into an attribute unescaped: a plain name here.
    const QString plain = dir.filePath("plain.mpg");
    ASSERT_TRUE(QFile::copy(movie, plain));
    form->DiscToolsPage->InfoMPEG->setText(plain);
    form->DiscToolsPage->Button20->click();
    EXPECT_EQ(form->PageControl1->currentIndex(), 9);
    EXPECT_TRUE(form->DiscToolsPage->TreeView3->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ViewPage->TreeView1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->PageControl1->tabBar()->isEnabled());
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());
    ASSERT_EQ(form->DiscToolsPage->TreeView3->topLevelItemCount(), 1);
    const QTreeWidgetItem* top = form->DiscToolsPage->TreeView3->topLevelItem(0);
    EXPECT_EQ(top->text(0), "mpeg-info " + plain);
    const QTreeWidgetItem* props = top->child(0);
    QStringList texts;
    for (int i = 0; i < props->childCount(); ++i) {
        texts << props->child(i)->text(0);
    }
    EXPECT_TRUE(texts.contains("video-stream 0 -- motion video stream --"))
        << texts.join("|").toStdString();
    EXPECT_EQ(form->ALProgressBar1->Position(), form->ALProgressBar1->Max());

    // A file vcdxminfo cannot read: its own words are shown.
    const QString text = dir.filePath("notes.mpg");
    writeFile(text, "no MPEG here\n");
    form->DiscToolsPage->InfoMPEG->setText(text);
    prompt.expectMessage(pbOk, "deemed invalid");
    form->DiscToolsPage->Button20->click();
    EXPECT_EQ(form->DiscToolsPage->TreeView3->topLevelItemCount(), 0);

    // A typed name that starts with "-" is a file to vcdxminfo, not options.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(QFile::copy(movie, dir.filePath("-i.mpg")));
    form->DiscToolsPage->InfoMPEG->setText("-i.mpg");
    form->DiscToolsPage->Button20->click();
    QDir::setCurrent(before);
    ASSERT_EQ(form->DiscToolsPage->TreeView3->topLevelItemCount(), 1);
    EXPECT_EQ(form->DiscToolsPage->TreeView3->topLevelItem(0)->text(0),
              "mpeg-info " + dir.filePath("-i.mpg"));
}

TEST_F(ToolsTab, ConvertsACdxaFileAndReportsAPlainMpeg) {
    build(source + "/disc.xml");
    const QString cdxa = dir.filePath("AVSEQ01.DAT");
    writeFile(cdxa, cdxaOfTrack2(bytesOf(source + "/videocd.bin")));
    const QString out = dir.filePath("converted.mpg");
    form->PageControl1->setCurrentIndex(7);
    form->LogPage->Memo5->clear();
    prompt.expectOpen(cdxa).expectSave(out);
    form->DiscToolsPage->Button41->click();
    EXPECT_TRUE(bytesOf(out) == bytesOf(movie));
    EXPECT_EQ(form->DiscToolsPage->CDXAMPEG->text(), cdxa);
    EXPECT_EQ(form->PageControl1->currentIndex(), 7);
    EXPECT_TRUE(form->LogPage->LogLines().isEmpty());

    // A plain MPEG "converts" into an empty file: reported, and the file goes.
    const QString empty = dir.filePath("empty.mpg");
    prompt.expectOpen(movie).expectSave(empty).expectMessage(pbOk, "made no MPEG file");
    form->DiscToolsPage->Button41->click();
    EXPECT_FALSE(QFile::exists(empty));
    // The output may not be the input.
    prompt.expectOpen(cdxa).expectSave(cdxa).expectMessage(pbOk, "also an input");
    form->DiscToolsPage->Button41->click();
    EXPECT_GT(QFile(cdxa).size(), 0);
}

// A rip into a folder that holds the user's own avseq01.mpg and _readme.txt:
// vcdxrip rips into a work folder there, and its files replace the user's
// only after one Yes that names them. A rip that fails, is stopped, is
// declined or would write over its own image leaves every file as it was.
TEST_F(ToolsTab, ARipReplacesTheUsersFilesOnlyAfterAYesThatNamesThem) {
    using pelm::testing::FolderByteMap;
    writeFile(source + "/notes.txt", "the disc's notes\n");
    writeFile(source + "/files.xml", descriptionWithFiles("movie.mpg", "notes.txt"));
    // The image is named as vcdxrip names the disc's X.BIN, in a folder whose
    // name its cue sheet can hold.
    const QString images = dir.filePath("images");
    ASSERT_TRUE(QDir().mkpath(images));
    form->SettingsPage->binfile->setText(images + "/_x.bin");
    build(source + "/files.xml");
    ASSERT_GT(QFile(images + "/_x.bin").size(), 0)
        << form->LogPage->LogLines().join("\n").toStdString();
    const QString into = dir.filePath("rip here");
    ASSERT_TRUE(QDir().mkpath(into));
    writeFile(into + "/avseq01.mpg", "the user's movie");
    writeFile(into + "/_readme.txt", "the user's notes");
    writeFile(dir.filePath("broken.bin"), QByteArray(2352 * 20, 'x'));
    writeFile(dir.filePath("broken.cue"),
              "FILE \"" + dir.filePath("broken.bin").toUtf8() +
                  "\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n");
    form->DiscToolsPage->RipFiles->setChecked(true);

    bool stop = false, pressed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (stop && !pressed && ToolRunBusy()) {
            pressed = true;
            form->LogPage->Button14->click();
        }
    });
    timer.start(0);
    struct Case {
        const char* what;
        QString image, folder;
        bool stop;
        int answer;      // to the question naming the files; 0: none is asked
        QString message; // the message box after the run, if any
    };
    const Case cases[] = {
        {"an image vcdxrip cannot read", dir.filePath("broken.bin"), into, false, 0,
         "VCDxRip failed"},
        {"a rip stopped with Break", images + "/_x.bin", into, true, 0, "VCDxRip was stopped"},
        {"No to the question", images + "/_x.bin", into, false, pbNo, ""},
        {"a rip into the image's folder, whose X.BIN would be the image", images + "/_x.bin",
         images, false, 0, "it is an input of the run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->LogPage->Memo5->clear();
        const QStringList before = FolderByteMap(c.folder);
        stop = c.stop;
        pressed = false;
        if (c.answer) {
            prompt.expectMessage(c.answer, into + "/_readme.txt");
        }
        if (!c.message.isEmpty()) {
            prompt.expectMessage(pbOk, c.message);
        }
        form->DiscToolsPage->RipImageFile->setText(c.image);
        form->DiscToolsPage->RipXMLFile->setText(c.folder + "/disc.xml");
        form->DiscToolsPage->DoxRip->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(pressed, c.stop);
        EXPECT_EQ(FolderByteMap(c.folder), before);
        EXPECT_TRUE(form->LogPage->LogLines().contains(
            "The rip was not put in place: the files in " + c.folder + " are as they were."))
            << form->LogPage->LogLines().join("\n").toStdString();
    }
    timer.stop();
    // The question names both files, and Yes puts the whole rip in place.
    const QStringList asked = prompt.messages().filter("The rip would replace");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(into + "/avseq01.mpg")) << asked[0].toStdString();
    prompt.expectMessage(pbYes, into + "/_readme.txt");
    form->LogPage->Memo5->clear();
    form->DiscToolsPage->RipImageFile->setText(images + "/_x.bin");
    form->DiscToolsPage->RipXMLFile->setText(into + "/disc.xml");
    form->DiscToolsPage->DoxRip->click();
    EXPECT_TRUE(bytesOf(into + "/avseq01.mpg") == bytesOf(movie));
    EXPECT_EQ(bytesOf(into + "/_readme.txt"), "the disc's notes\n");
    EXPECT_EQ(bytesOf(into + "/_x.bin"), "the disc's notes\n");
    EXPECT_TRUE(QFile::exists(into + "/disc.xml"));
    EXPECT_EQ(QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"_readme.txt", "_x.bin", "avseq01.mpg", "disc.xml"}));
    EXPECT_EQ(form->LogPage->LogLines().last(), "Tracks written to: " + into);
}

// CD-XA convert onto a movie of the user's (the save dialog asked): the
// movie stays as it was until a whole new one replaces it, whatever the
// input; an input named as the output, through a link too, is refused.
TEST_F(ToolsTab, ACdxaConvertReplacesAnExistingMovieOnlyWithAWholeNewOne) {
    using pelm::testing::FolderByteMap;
    build(source + "/disc.xml");
    const QString folder = dir.filePath("convert");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString cdxa = folder + "/AVSEQ01.DAT";
    writeFile(cdxa, cdxaOfTrack2(bytesOf(source + "/videocd.bin")));
    const QString mine = folder + "/mine.mpg";
    writeFile(mine, "the user's movie");
    writeFile(folder + "/notes.dat", "no CD-XA here\n");
    ASSERT_TRUE(QFile::link(cdxa, folder + "/link to input.mpg"));
    ASSERT_TRUE(QFile::link(mine, folder + "/link to mine.mpg"));
    struct Case {
        const char* what;
        QString in, out, message;
    };
    const Case cases[] = {
        {"a plain MPEG, which cdxa2mpeg turns into nothing", movie, mine, "made no MPEG file"},
        {"a file that is no CD-XA file", folder + "/notes.dat", mine, "made no MPEG file"},
        {"the output a link to the input", cdxa, folder + "/link to input.mpg", "also an input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = FolderByteMap(folder);
        prompt.expectOpen(c.in).expectSave(c.out).expectMessage(pbOk, c.message);
        form->DiscToolsPage->Button41->click();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(FolderByteMap(folder), before);
    }
    // A conversion that succeeds replaces the movie, through the link.
    prompt.expectOpen(cdxa).expectSave(folder + "/link to mine.mpg");
    form->DiscToolsPage->Button41->click();
    EXPECT_TRUE(bytesOf(mine) == bytesOf(movie));
    EXPECT_TRUE(QFileInfo(folder + "/link to mine.mpg").isSymLink());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"AVSEQ01.DAT", "link to input.mpg", "link to mine.mpg", "mine.mpg",
                           "notes.dat"}));
}
