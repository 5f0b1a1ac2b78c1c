// The select menu run with a recording runner in place of the encoder and
// mplex: which stills, batch jobs, tool runs and menu files it makes, what it
// enters into the project, and that every failure adds nothing.
#include "menugen/SelectMenu.h"
#include "../production/DiscFixtures.h"
#include "HostileNames.h"
#include "SolidPanel.h"
#include "TestFiles.h"
#include "frame/ToolRun.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "production/AudioBatchJobs.h"
#include "production/BatchFile.h"
#include "production/DiscDescription.h"
#include "project/IntroExtro.h"
#include "project/ProjectItems.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::SolidPanel;

namespace {

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(bytes);
}

// Every entry of `folder` with the MD5 of its bytes, in name order: a folder
// that is as it was lists the same.
QStringList Listing(const QString& folder) {
    QStringList lines;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        lines << name + " " +
                     QCryptographicHash::hash(ReadAll(dir.filePath(name)), QCryptographicHash::Md5)
                         .toHex();
    }
    return lines;
}

QString JobName(const BatchItem& job, const QByteArray& property) {
    if (property == "Job.OutputFileName") {
        return QString::fromUtf8(FindBatchProperty(job, property)->bytes);
    }
    const BatchItem& source = FindBatchProperty(job, "Job.SourceList")->items.at(0);
    return QString::fromUtf8(FindBatchProperty(source, property)->bytes);
}

// A still as an encoder writes it: 00 00 01 E0 packet starts and, in its last
// three bytes, the start of one more that never completes.
QByteArray EncodedStill(int size) {
    QByteArray bytes(size, '\x55');
    for (int at = 0; at + 4 <= size - 3; at += 2324) {
        bytes.replace(at, 4, QByteArray("\x00\x00\x01\xE0", 4));
    }
    bytes.replace(size - 3, 3, QByteArray("\x00\x00\x01", 3));
    return bytes;
}

// The encoder and mplex as the run calls them: each writes the files its
// parameters name, unless told to fail.
struct RecordingTools {
    QStringList runs;        // "program|params"
    QList<QStringList> jobs; // source names of each batch file's jobs
    QByteArray lastBatch;
    bool encoderWrites = true;
    bool zoomWrites = true; // the encoder makes the zoom movies
    bool mplexWrites = true;
    bool zoomMuxWrites = true; // mplex multiplexes a zoom movie with its sound
    int stillSize = 60000;

    int operator()(const QString& program, const QString& params) {
        runs << program + '|' + params;
        if (program == "encoder") {
            const QStringList args = SplitCommandLine(params);
            lastBatch = ReadAll(args.value(1));
            const BatchFile file = DecodeBatchFile(lastBatch);
            QStringList sources;
            for (const BatchItem& job : BatchJobs(file)) {
                sources << JobName(job, "Video.SourceFileName");
                const QString output = JobName(job, "Job.OutputFileName");
                const bool zoom = QFileInfo(output).fileName().startsWith("chapter");
                if (encoderWrites && (zoomWrites || !zoom)) {
                    WriteAll(output, EncodedStill(stillSize));
                }
            }
            jobs << sources;
            return 0;
        }
        if (program == "mplex" && mplexWrites && (zoomMuxWrites || !params.startsWith(" -f 4"))) {
            const QStringList args = SplitCommandLine(params);
            QByteArray joined;
            for (int i = 4; i < args.size(); ++i) {
                joined += ReadAll(args[i]);
            }
            WriteAll(args.value(3), joined);
        }
        if (program == "ffmpeg") {
            WriteAll(SplitCommandLine(params).last(), "mp2");
        }
        return 0;
    }
};

class SelectMenu : public ::testing::Test {
public: // the failure cases change the fixture from outside
    void SetUp() override {
        ASSERT_TRUE(app.isValid());
        QDir().mkpath(app.filePath("tmp"));
        QDir().mkpath(app.filePath("seq"));
        project.resetProject();
        movie = AddMPEGFile(project, "/media/movie.mpg", project.RootNode);
        pelm::testing::AddChapters(project, movie, {1, 2, 3, 4, 5, 6});
        project.Tree.select(movie);
        for (int i = 0; i < 7; ++i) {
            pChapter& c = state.ChapterItems[size_t(i)];
            c.MenuPage = 1;
            c.XPos = 20 + (i % 3) * 220;
            c.YPos = 60 + (i / 3) * 160;
            c.PicWidth = 174;
            c.PicHeight = 126;
            c.FromFrame = c.ToFrame = 1;
            c.Reference = reference(i);
        }
        s.chapterLines = 7;
        s.appDir = app.path();
        s.tempDir = app.filePath("tmp") + "/";
        s.encoder = "encoder";
        s.mplex = "mplex";
        s.ffmpeg = "ffmpeg";
        s.selectColor = QColor(255, 255, 0);
        s.work = &work;
        host.run = [this](const ToolCommand& c) {
            tools(c.program, c.parameters);
            return ToolRunResult{};
        };
        host.runSideBySide = [this](const SideBySideRuns& runs) {
            std::vector<ToolRunResult> results(size_t(runs.count));
            for (int i = 0; i < runs.count; ++i) {
                const ToolCommand c = runs.prepare(i);
                tools(c.program, c.parameters);
                results[size_t(i)].started = true;
                runs.ended(i, results[size_t(i)]);
            }
            return results;
        };
    }
    void TearDown() override { setClock(nullptr); }
    // The fixture as it was before the case of a table before this one ran.
    void fresh() {
        work.removeAll();
        state.reset();
        s = SelectMenuSettings();
        tools = RecordingTools();
        SetUp();
    }

    QString reference(int i) const {
        const aDetail& d = *movie->data();
        return i == 0 ? d.SelectionId : d.Chapters[size_t(i)]->SelectionId;
    }
    void show(std::initializer_list<int> items) {
        for (int i : items) {
            state.ChapterItems[size_t(i)].Visible = true;
        }
    }
    // A run after the one before has ended, whose files its caller removed.
    SelectMenuResult create() {
        work.removeAll();
        return CreateSelectMenu(state, project, s, panel, host);
    }
    // A file of the run's own folder, which stays until the next run.
    QString seq(const QString& name) const { return work.path() + name; }
    // A file of the generator's work folder, where the user may keep files.
    QString userSeq(const QString& name) const { return app.filePath("seq/" + name); }
    QString menu(int i) const { return app.filePath("menues/" + reference(i) + "a.mpg"); }
    int generatedMenus() const {
        int n = 0;
        for (const TreeNode* node : project.Tree.nodes()) {
            n += node->ImageIndex == imgGeneratedMenu;
        }
        return n;
    }

    QTemporaryDir app;
    ProjectModel project;
    TreeNode* movie = nullptr;
    MenuGenState state;
    SelectMenuSettings s;
    SolidPanel panel;
    RecordingTools tools;
    SelectMenuHost host;
    WorkFiles work;
};

} // namespace

TEST_F(SelectMenu, ItemsTwoFiveAndSevenGiveThreeStillsInOneBatchOnEveryDiscAndSystem) {
    show({1, 4, 6});
    struct Cell {
        DiscType disc;
        TvSystem tv;
    };
    for (const Cell& c :
         {Cell{DiscType::Svcd, TvSystem::Pal}, Cell{DiscType::Svcd, TvSystem::Ntsc},
          Cell{DiscType::Vcd20, TvSystem::Pal}, Cell{DiscType::Vcd20, TvSystem::Ntsc}}) {
        SCOPED_TRACE(int(c.disc) * 2 + int(c.tv));
        // A program folder of its own: the pages of a run before would stay
        // and give these pages other names.
        QDir(app.filePath("menues")).removeRecursively();
        s.disc = c.disc;
        s.tv = c.tv;
        tools = RecordingTools();
        project.resetProject();
        movie = AddMPEGFile(project, "/media/movie.mpg", project.RootNode);
        pelm::testing::AddChapters(project, movie, {1, 2, 3, 4, 5, 6});
        project.Tree.select(movie);
        for (int i = 0; i < 7; ++i) {
            state.ChapterItems[size_t(i)].Reference = reference(i);
        }
        const SelectMenuResult r = create();
        ASSERT_TRUE(r.made) << r.message.toStdString();
        for (const char* still : {"seq-2a.bmp", "seq-5a.bmp", "seq-7a.bmp"}) {
            EXPECT_TRUE(QFileInfo::exists(seq(still))) << still;
        }
        EXPECT_FALSE(QFileInfo::exists(seq("seq-1a.bmp")));
        ASSERT_EQ(tools.jobs.size(), 1);
        EXPECT_EQ(tools.jobs[0],
                  (QStringList{seq("seq-2a.bmp"), seq("seq-5a.bmp"), seq("seq-7a.bmp")}));
        // Every job but the last ends right after its own item.
        for (const char* out : {"seq-2a.mpv", "seq-5a.mpv"}) {
            const QByteArray name = QFile::encodeName(seq(out));
            const int tail = tools.lastBatch.indexOf(name) + name.size();
            const int next = tools.lastBatch.indexOf(QByteArray("\x01\x0DJob.MPEG.Text"), tail);
            EXPECT_EQ(next - tail, 822) << out;
        }
        for (int i : {1, 4, 6}) {
            EXPECT_GT(QFileInfo(menu(i)).size(), 0) << i;
        }
        const aDetail& d = *r.node->data();
        EXPECT_EQ(d.Select[1], SelectionEntry(false, app.path(), reference(1), reference(1)));
        EXPECT_EQ(d.Select[3], SelectionEntry(false, app.path(), reference(6), reference(6)));
        EXPECT_TRUE(d.Select[4].isEmpty());
    }
}

TEST_F(SelectMenu, OneItemWritesOneWholeJobAndTheMarkOnlyOnItsStill) {
    show({0});
    s.selectFramed = true;
    s.disc = DiscType::Vcd20;
    s.tv = TvSystem::Ntsc;
    ASSERT_TRUE(create().made);
    const BatchFile file = DecodeBatchFile(tools.lastBatch);
    EXPECT_EQ(BatchJobs(file).size(), 1u);
    EXPECT_EQ(file.trailing, QByteArray("\x12")); // the still NTSC VCD set's whole tail
    const QImage still = QImage(seq("seq-1a.bmp")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(still.pixelColor(20 - 3, 60 - 3), s.selectColor);
    EXPECT_EQ(still.pixelColor(20 - 1, 100), s.selectColor);
    EXPECT_NE(still.pixelColor(20 + 1, 100), s.selectColor);
    EXPECT_EQ(still.pixelColor(20 + 173, 100), s.selectColor); // the right edge, centred
    EXPECT_NE(still.pixelColor(20 + 174, 100), s.selectColor);
    EXPECT_NE(
        QImage(seq("seq-0000000.bmp")).convertToFormat(QImage::Format_RGB32).pixelColor(17, 57),
        s.selectColor);
}

TEST(SelectMark, TheOutlineIsThreePixelsCentredOnTheRectanglesEdges) {
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::black);
    pChapter item;
    item.XPos = 100;
    item.YPos = 100;
    item.PicWidth = 50;
    item.PicHeight = 40;
    MarkSelectedItem(page, item, Qt::yellow);
    // Outline (98, 98)-(149, 139), edges 149 and 139 excluded.
    const struct {
        int x, y;
        bool marked;
    } pixels[] = {{96, 120, false},  {97, 120, true},  {99, 120, true},  {100, 120, false},
                  {146, 120, false}, {147, 120, true}, {149, 120, true}, {150, 120, false},
                  {120, 96, false},  {120, 97, true},  {120, 99, true},  {120, 100, false},
                  {120, 136, false}, {120, 137, true}, {120, 139, true}, {120, 140, false}};
    for (const auto& p : pixels) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(page.pixelColor(p.x, p.y) == QColor(Qt::yellow), p.marked);
    }
}

TEST_F(SelectMenu, WithoutTheMarkEveryStillIsThePage) {
    show({0, 2});
    ASSERT_TRUE(create().made);
    EXPECT_EQ(ReadAll(seq("seq-1a.bmp")), ReadAll(seq("seq-3a.bmp")));
}

TEST_F(SelectMenu, SvcdStillsAreMultiplexedIntoTheMenuFiles) {
    show({1});
    s.disc = DiscType::Svcd;
    ASSERT_TRUE(create().made);
    EXPECT_TRUE(tools.runs.contains(
        QString("mplex| -f 7 -o \"%1\" \"%2\"").arg(menu(1), seq("seq-2a.mpv"))))
        << tools.runs.join('\n').toStdString();
}

TEST_F(SelectMenu, VcdStillsCarryStreamIdE1ThroughTheWholeFile) {
    show({1});
    s.disc = DiscType::Vcd20;
    for (int size : {60000, 150000}) {
        SCOPED_TRACE(size);
        QDir(app.filePath("menues")).removeRecursively();
        tools.stillSize = size;
        ASSERT_TRUE(create().made);
        QByteArray expected = EncodedStill(size);
        for (int at = 0; at + 4 <= size - 3; at += 2324) {
            expected[at + 3] = char(0xE1);
        }
        EXPECT_EQ(ReadAll(menu(1)), expected);
    }
}

TEST_F(SelectMenu, ZoomChaptersOnSvcdAreMultiplexedWithTheChapterSound) {
    ManualClock clock;
    setClock(&clock);
    show({1, 2});
    s.disc = DiscType::Svcd;
    s.zoom = true;
    s.multiAudio = true;
    const SelectMenuResult r = create();
    ASSERT_TRUE(r.made) << r.message.toStdString();
    const QString sound = app.filePath("chapter.mp2");
    EXPECT_TRUE(tools.runs.contains(
        QString("mplex| -f 4 -o \"%1\" \"%2\" \"%3\"")
            .arg(app.filePath("menues/gsc" + reference(1) + ".mpg"), seq("chapter1.mpv"), sound)));
    // mplex has ended when its run returns: nothing waits after it.
    EXPECT_EQ(clock.tickMs(), 0);
    ASSERT_EQ(tools.jobs.size(), 3);
    // Each zoom movie is read from the first frame of a folder of its own in
    // the sequence folder, and that folder is gone once the movie is made.
    for (int movie : {1, 2}) {
        ASSERT_EQ(tools.jobs[movie].size(), 1);
        const QFileInfo first(tools.jobs[movie][0]);
        EXPECT_EQ(first.fileName(), "seq-0000000.bmp");
        EXPECT_EQ(QFileInfo(first.path()).path() + "/", work.path());
        EXPECT_FALSE(QFileInfo::exists(first.path())) << first.path().toStdString();
    }
    EXPECT_NE(tools.jobs[1], tools.jobs[2]);
    EXPECT_EQ(r.message, "Your menu mpegs has been generated!");
    EXPECT_EQ(r.node->data()->Select[1],
              "Z:" + app.path() + "/menues/" + reference(1) + "a.mpg(" + reference(1) + ")");
}

// Break while the zoom movies are encoded side by side: every encode ends at
// once (the stand-in encoder and what it started are gone), no further movie
// is made, the run says it was stopped and adds nothing, and the movies'
// frames go with it.
TEST_F(SelectMenu, BreakStopsEveryZoomEncodeAtOnceAndAddsNothing) {
    show({0, 1, 2, 3});
    s.disc = DiscType::Svcd;
    s.zoom = true;
    s.encodesAtOnce = 2;
    // The stand-in encoder of the zoom movies notes its process id and its
    // child's, and encodes until it is ended.
    const QString encoder = app.filePath("slow-encoder");
    pelm::testing::WriteTestScript(encoder, "echo $$ >> \"$(dirname \"$0\")/pids\"\n"
                                            "sleep 600 &\n"
                                            "echo $! >> \"$(dirname \"$0\")/pids\"\n"
                                            "echo encoding\n"
                                            "wait\n");
    s.encoder = encoder;
    host.run = [&](const ToolCommand& c) {
        // The pages' stills are encoded by the recording encoder.
        tools(c.program == encoder ? QStringLiteral("encoder") : c.program, c.parameters);
        return ToolRunResult{};
    };
    int prepared = 0;
    host.runSideBySide = [&](const SideBySideRuns& runs) {
        SideBySideRuns counted = runs;
        counted.prepare = [&](int i) {
            ++prepared;
            return runs.prepare(i);
        };
        int encoding = 0;
        return RunToolsSideBySide(counted, [&](qint64, const QString& line, bool&) {
            if (line == "encoding" && ++encoding == 2) {
                RequestToolBreak();
            }
        });
    };
    // Another project's pages lie where this run's first would go.
    QDir().mkpath(app.filePath("menues"));
    WriteAll(menu(1), "the page of another project");
    WriteAll(app.filePath("menues/gsc" + reference(1) + ".mpg"), "its zoom movie");
    const QStringList menuesBefore = Listing(app.filePath("menues"));
    const SelectMenuResult r = create();
    EXPECT_FALSE(r.made);
    EXPECT_EQ(r.message, "The select menu was stopped with Break: nothing was added to the "
                         "project.");
    // The pages the run had made are gone again, the other project's stay.
    EXPECT_EQ(Listing(app.filePath("menues")).join('\n').toStdString(),
              menuesBefore.join('\n').toStdString());
    EXPECT_EQ(generatedMenus(), 0);
    EXPECT_EQ(prepared, 2);
    // Two encoders with a child each.
    EXPECT_EQ(ReadAll(app.filePath("pids")).count('\n'), 4);
    EXPECT_TRUE(pelm::testing::ProcessesEnded(app.filePath("pids")));
    EXPECT_EQ(ReaperPending(), 0);
    EXPECT_EQ(QDir(work.path()).entryList({"zoom-*"}, QDir::Dirs | QDir::Hidden), QStringList());
}

// A run that fails or raises an error after its pages were made adds nothing
// and takes back every file it wrote into the menu folder and the chapter
// sound it made; the files it found there stay as they were.
TEST_F(SelectMenu, ARunThatAddsNothingTakesBackWhatItWroteAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(SelectMenu&)> setUp;
        bool soundThere; // a chapter sound an earlier run made
    };
    const auto svcdMuxFails = [](SelectMenu& t) {
        t.s.disc = DiscType::Svcd;
        t.s.multiAudio = true;
        t.tools.zoomMuxWrites = false;
    };
    const Case cases[] = {
        {"a VCD zoom movie is not made", [](SelectMenu& t) { t.tools.zoomWrites = false; }, false},
        {"an SVCD zoom movie is not multiplexed", svcdMuxFails, false},
        {"the same beside a chapter sound made before", svcdMuxFails, true},
        {"the zoom encodes raise an error",
         [](SelectMenu& t) {
             t.host.runSideBySide = [](const SideBySideRuns&) -> std::vector<ToolRunResult> {
                 throw EInOutError("Cannot make a folder for the zoom frames");
             };
         },
         false},
    };
    const QString sound = app.filePath("chapter.mp2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(app.filePath("menues")).removeRecursively();
        QFile::remove(sound);
        QDir().mkpath(app.filePath("menues"));
        WriteAll(menu(1), "the page of another project");
        WriteAll(app.filePath("menues/gsc" + reference(2) + "_2.mpg"), "another zoom movie");
        if (c.soundThere) {
            WriteAll(sound, "an earlier chapter sound");
        }
        const QStringList before = Listing(app.filePath("menues"));
        fresh();
        show({1, 2});
        s.zoom = true;
        c.setUp(*this);
        SelectMenuResult r;
        try {
            r = create();
        } catch (const Exception& e) {
            r.message = e.message();
        }
        EXPECT_FALSE(r.made);
        EXPECT_FALSE(r.message.isEmpty());
        // The pages were made before the zoom movies failed.
        EXPECT_TRUE(tools.runs.join('\n').contains("encoder|"))
            << tools.runs.join('\n').toStdString();
        EXPECT_EQ(Listing(app.filePath("menues")).join('\n').toStdString(),
                  before.join('\n').toStdString());
        EXPECT_EQ(generatedMenus(), 0);
        EXPECT_EQ(ReadAll(sound),
                  c.soundThere ? QByteArray("an earlier chapter sound") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(sound), c.soundThere);
    }
}

// The menu made again over the same movie: the earlier make's pages and zoom
// movies stay as they were (a project saved apart may name them, and the
// intro of this one names a page), and the new make writes under names that
// nothing on disk has.
TEST_F(SelectMenu, MadeAgainTheEarlierPagesStayAndTheNewMakeTakesFreeNames) {
    show({0, 1});
    s.zoom = true;
    const SelectMenuResult first = create();
    ASSERT_TRUE(first.made) << first.message.toStdString();
    const QStringList firstListing = Listing(app.filePath("menues"));
    ASSERT_EQ(firstListing.size(), 4) << firstListing.join('\n').toStdString();
    IntroFields intro;
    AddIntro(project, intro, menu(0));
    project.Tree.select(movie);

    const SelectMenuResult again = create();
    ASSERT_TRUE(again.made) << again.message.toStdString();
    const QStringList listing = Listing(app.filePath("menues"));
    for (const QString& line : firstListing) {
        EXPECT_TRUE(listing.contains(line)) << line.toStdString() << " is not as it was";
    }
    EXPECT_EQ(listing.size(), 8) << listing.join('\n').toStdString();
    for (int i = 1; i <= 2; ++i) {
        const QString entry = again.node->data()->Select[i];
        const QString page = QFileInfo(entry.mid(2, entry.lastIndexOf('(') - 2)).fileName();
        for (const QString& line : firstListing) {
            EXPECT_FALSE(line.startsWith(page + " ")) << page.toStdString();
        }
        EXPECT_TRUE(page.endsWith("_2a.mpg")) << page.toStdString();
    }
}

TEST_F(SelectMenu, ZoomChaptersOnVcdBecomeTheZoomMenuFiles) {
    show({1});
    s.disc = DiscType::Vcd20;
    s.zoom = true;
    const SelectMenuResult r = create();
    ASSERT_TRUE(r.made) << r.message.toStdString();
    EXPECT_EQ(ReadAll(app.filePath("menues/gsc" + reference(1) + ".mpg")),
              ReadAll(seq("chapter1.mpv")));
    EXPECT_FALSE(tools.runs.join('\n').contains("mplex"));
}

TEST_F(SelectMenu, TheRecordLinksTheMovieAndItsChaptersToThePages) {
    show({0, 3});
    s.zoom = true;
    const SelectMenuResult r = create();
    ASSERT_TRUE(r.made) << r.message.toStdString();
    EXPECT_EQ(r.message, "Your menu mpegs has been generated!\r\nMultiplex your Audio to the "
                         "generated mpv-Files and then you are finished!");
    const aDetail& d = *r.node->data();
    EXPECT_EQ(r.node->Text, "GeneratedMenu");
    EXPECT_EQ(r.node->ImageIndex, imgGeneratedMenu);
    EXPECT_EQ(r.node->parent(), project.RootNode);
    EXPECT_EQ(movie->parent(), r.node);
    const struct {
        const char* field;
        QString value;
        QString expected;
    } fields[] = {{"SelectionId", d.SelectionId, "genmenu-0-"},
                  {"PlayItemId", d.PlayItemId, "genmenu-0-"},
                  {"FileName", d.FileName, ""},
                  {"Next", d.Next, "endlist"},
                  {"Default", d.Default, "endlist"},
                  {"Return", d.Return, "endlist"},
                  {"Previous", d.Previous, movie->data()->SelectionId},
                  {"Timeout", d.Timeout, ""},
                  {"Bsn", d.Bsn, "1"},
                  {"Wait", d.Wait, "-1"},
                  {"JumpTiming", d.JumpTiming, "delayed"},
                  {"LoopCount", d.LoopCount, "1"}};
    for (const auto& f : fields) {
        EXPECT_EQ(f.value, f.expected) << f.field;
    }
    EXPECT_EQ(d.Still, 1);
    EXPECT_EQ(d.Kind, kindGeneratedMenu);
    EXPECT_EQ(d.Number, 1);
    const QString id = movie->data()->SelectionId;
    EXPECT_EQ(d.Select[1], "Z:" + app.path() + "/menues/" + id + "a.mpg(" + id + ")");
    EXPECT_EQ(movie->data()->Return, "g" + id);
    EXPECT_EQ(movie->data()->Chapters[3]->Return, "g" + reference(3));
    EXPECT_EQ(project.TargetList.last(), "genmenu-0-");
    EXPECT_EQ(project.ItemDetail, &d);

    // Made again, the menu replaces the first: its id and place. The first
    // make's pages and zoom movies stay (a project saved apart may name them).
    QStringList firstFiles;
    for (int k = 1; k <= d.lastSelect(); ++k) {
        const QString page = d.Select[k].mid(2).section('(', 0, 0);
        firstFiles << page
                   << QFileInfo(page).path() + "/gsc" + QFileInfo(page).fileName().chopped(5) +
                          ".mpg";
    }
    for (const QString& file : firstFiles) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    project.Tree.select(movie);
    s.zoom = false;
    const SelectMenuResult second = create();
    ASSERT_TRUE(second.made);
    EXPECT_EQ(second.node->data()->SelectionId, "genmenu-0-");
    EXPECT_EQ(second.node->parent(), project.RootNode);
    EXPECT_EQ(movie->parent(), second.node);
    for (const QString& file : firstFiles) {
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    const aDetail& again = *second.node->data();
    for (int k = 1; k <= again.lastSelect(); ++k) {
        const QString page = again.Select[k].section('(', 0, 0);
        EXPECT_GT(QFileInfo(page).size(), 0) << page.toStdString();
    }
}

TEST_F(SelectMenu, MpegsModeMovesTheTracksBesideTheSelectionUnderTheMenu) {
    project.resetProject();
    TreeNode* menuNode = pelm::testing::AddMenuNode(project, nullptr, 1, "/media/menu.mpg");
    TreeNode* a = AddMPEGFile(project, "/media/a.mpg", menuNode);
    TreeNode* sub = pelm::testing::AddMenuNode(project, menuNode, 1, "/media/sub.mpg");
    TreeNode* b = AddMPEGFile(project, "/media/b.mpg", menuNode);
    s.chapterMode = false;
    s.chapterLines = 2;
    for (int i = 0; i < 2; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = true;
        c.Reference = (i == 0 ? a : b)->data()->SelectionId;
        c.MpegFile = (i == 0 ? a : b)->data()->FileName;
    }
    project.Tree.select(project.RootNode);
    const SelectMenuResult refused = create();
    EXPECT_FALSE(refused.made);
    EXPECT_TRUE(tools.runs.isEmpty());

    project.Tree.select(a);
    const SelectMenuResult r = create();
    ASSERT_TRUE(r.made) << r.message.toStdString();
    EXPECT_EQ(panel.opened, (QStringList{"/media/a.mpg", "/media/b.mpg"}));
    EXPECT_EQ(menuNode->child(0), r.node);
    EXPECT_EQ(menuNode->child(1), sub); // menus stay where they are
    ASSERT_EQ(r.node->count(), 2);
    EXPECT_EQ(r.node->child(0), a);
    EXPECT_EQ(r.node->child(1), b);
    const aDetail& d = *r.node->data();
    EXPECT_TRUE(d.Select[1].endsWith("(" + a->data()->SelectionId + ")"));
    EXPECT_TRUE(d.Select[2].endsWith("(" + b->data()->SelectionId + ")"));
    EXPECT_EQ(b->data()->Return, "g" + b->data()->SelectionId);
    EXPECT_EQ(d.Previous, a->data()->SelectionId);
}

// The work folder may hold the user's own files, the page background among
// them, and what a run that was killed left there (under the names of the
// work files, as runs once wrote them there, or in a folder of its own): the
// run writes into a fresh folder of its own, uses the user's files and leaves
// them as they were, and its end takes only its own folder away. A folder of
// a killed run goes at the next start.
TEST_F(SelectMenu, NeitherTheUsersFilesNorAKilledRunsLeftoversAreInTheWay) {
    QImage green(704, 576, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(userSeq("seq-background.bmp"), "BMP"));
    state.BackgroundFile = userSeq("seq-background.bmp");
    const QStringList mine = {"basepic.bmp",     "chapter1.mpv",    "chapter9.mpv",
                              "hseq-mine.jpg",   "notes.txt",       "seq-0000000.bmp",
                              "seq-0000010.bmp", "seq-0000500.jpg", "seq-1a.bmp",
                              "seq-2a.bmp",      "seq-2a.mpv",      "seq-background.bmp"};
    for (const QString& name : mine) {
        if (!QFileInfo::exists(userSeq(name))) {
            WriteAll(userSeq(name), name.toUtf8());
        }
    }
    QHash<QString, QByteArray> before;
    for (const QString& name : mine) {
        before.insert(name, ReadAll(userSeq(name)));
    }
    // A run of this program that was killed: its folder, nobody's any more.
    WorkFiles killed;
    const QString leftover = killed.folder(app.filePath("seq"));
    WriteAll(leftover + "seq-0000000.bmp", "left over");
    killed = WorkFiles();
    show({1, 2});
    s.zoom = true;
    const SelectMenuResult made = create();
    ASSERT_TRUE(made.made) << made.message.toStdString();
    EXPECT_TRUE(work.path().startsWith(app.filePath("seq/menu-"))) << work.path().toStdString();
    EXPECT_EQ(QImage(seq("seq-2a.bmp")).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(QFileInfo::exists(seq("basepic.bmp")));
    work.removeAll(); // as the run's caller does when it has ended
    EXPECT_FALSE(QFileInfo::exists(seq("basepic.bmp")));

    EXPECT_EQ(RemoveEndedMenuRuns(app.path()), QStringList{QDir::cleanPath(leftover)});
    EXPECT_EQ(QDir(app.filePath("seq"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              mine);
    for (const QString& name : mine) {
        EXPECT_EQ(ReadAll(userSeq(name)), before.value(name)) << name.toStdString();
    }
}

// A work folder that is a link: the run's folder is made in the folder it
// names, and only the run's own folder is taken away through it.
TEST_F(SelectMenu, ThroughALinkedWorkFolderOnlyTheRunsOwnFolderIsRemoved) {
    const QStringList mine = {"chapter9.mpv", "notes.txt", "seq-0000500.jpg", "seq-mine.bmp"};
    ASSERT_TRUE(QDir(app.path()).rename("seq", "elsewhere"));
    ASSERT_TRUE(QFile::link(app.filePath("elsewhere"), app.filePath("seq")));
    for (const QString& name : mine) {
        WriteAll(app.filePath("elsewhere/" + name), name.toUtf8());
    }
    show({1, 2});
    s.zoom = true;
    ASSERT_TRUE(create().made);
    work.removeAll();
    EXPECT_EQ(QDir(app.filePath("elsewhere"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              mine);
    EXPECT_TRUE(QFileInfo(app.filePath("seq")).isSymLink());
}

// The page starts from the background picture even when list item 1 does
// not take part, and from the first sequence picture with "Sequence
// Background Files"; neither is ever written.
TEST_F(SelectMenu, TheFirstTakingPartItemStartsFromTheBackground) {
    show({2});
    QImage green(704, 576, QImage::Format_RGB32);
    green.fill(Qt::green);
    QImage grey(704, 576, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    QDir().mkpath(app.filePath("backs"));
    ASSERT_TRUE(green.save(app.filePath("back.bmp"), "BMP"));
    ASSERT_TRUE(grey.save(app.filePath("backs/intro0000.bmp"), "BMP"));
    state.BackgroundFile = app.filePath("back.bmp");
    state.SeqDir = app.filePath("backs") + "/";
    state.SeqPrefix = "intro";
    state.SeqFirstName = "intro0000";
    state.SeqDigits = 4;
    const QByteArray backBefore = ReadAll(app.filePath("back.bmp"));
    for (bool sequence : {false, true}) {
        SCOPED_TRACE(sequence);
        s.sequence = sequence;
        ASSERT_TRUE(create().made);
        const QImage page = QImage(seq("seq-3a.bmp")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(page.pixelColor(5, 5), sequence ? QColor(Qt::gray) : QColor(Qt::green));
        project.Tree.select(movie);
    }
    EXPECT_EQ(ReadAll(app.filePath("back.bmp")), backBefore);
    EXPECT_EQ(QDir(app.filePath("backs")).entryList(QDir::Files), QStringList{"intro0000.bmp"});
}

TEST_F(SelectMenu, FailuresAreReportedAndAddNothing) {
    const QString returnBefore = movie->data()->Return;
    struct Case {
        const char* name;
        std::function<void(SelectMenu&)> setUp;
        const char* named; // part of the message
    };
    const Case cases[] = {
        {"no item visible", [](SelectMenu&) {}, "No chapter button is placed on menu page 1"},
        {"the encoder writes nothing",
         [](SelectMenu& t) {
             t.show({1});
             t.tools.encoderWrites = false;
         },
         "seq-2a.mpv"},
        {"mplex fails",
         [](SelectMenu& t) {
             t.show({1});
             t.s.disc = DiscType::Svcd;
             t.tools.mplexWrites = false;
         },
         "a.mpg"},
        {"a name too long for the batch file",
         [](SelectMenu& t) {
             t.show({1});
             t.s.appDir += "/" + QString(240, 'x');
         },
         "255 bytes"},
        {"no movie selected",
         [](SelectMenu& t) {
             t.show({1});
             t.project.Tree.select(t.project.RootNode);
         },
         "Select the movie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 7; ++i) {
            state.ChapterItems[size_t(i)].Visible = false;
        }
        s.appDir = app.path();
        s.disc = DiscType::Vcd20;
        s.sequence = false;
        tools = RecordingTools();
        project.Tree.select(movie);
        c.setUp(*this);
        const SelectMenuResult r = create();
        EXPECT_FALSE(r.made);
        EXPECT_TRUE(r.message.contains(c.named)) << r.message.toStdString();
        EXPECT_EQ(generatedMenus(), 0);
        EXPECT_EQ(movie->data()->Return, returnBefore);
        EXPECT_FALSE(project.TargetList.contains("genmenu-0-"));
    }
    // Only refusals before anything was written run no tool.
    EXPECT_TRUE(tools.runs.isEmpty());
}

// A reference names the button's menu files: one that is no plain name is
// refused before anything is written or run, so no page lands outside the
// menu folder and no value becomes an option of mplex.
TEST_F(SelectMenu, AReferenceThatIsNoPlainNameIsRefusedBeforeAnythingRuns) {
    show({1});
    s.disc = DiscType::Svcd;
    s.zoom = true;
    s.multiAudio = true;
    QDir().mkpath(app.filePath("a/b/c"));
    s.appDir = app.filePath("a/b/c");
    for (const char* reference : pelm::testing::kHostileReferences) {
        SCOPED_TRACE(reference);
        state.ChapterItems[1].Reference = QString::fromLatin1(reference);
        const SelectMenuResult r = create();
        EXPECT_FALSE(r.made);
        EXPECT_TRUE(r.message.contains("is no plain name")) << r.message.toStdString();
        EXPECT_TRUE(tools.runs.isEmpty()) << tools.runs.join('\n').toStdString();
        EXPECT_EQ(generatedMenus(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(app.filePath("outside")));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "/menues"));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "/seq"));
}

// Each button's reference names its menu files and its page: two buttons of
// the page with one reference, or a button without one, are refused before
// anything is written or run. A hidden item or one on another page is no
// button of this page.
TEST_F(SelectMenu, ButtonsWithOneReferenceOrNoneAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        QString second; // the reference of item 2 beside item 1's "dup"
        bool secondShown;
        int secondPage;
        const char* refused; // part of the message; empty: made
    } cases[] = {
        {"two buttons with one reference", "dup", true, 1,
         "Chapter buttons 2 and 3 on menu page 1 have the same reference \"dup\""},
        {"a button without a reference", "", true, 1,
         "Chapter button 3 on menu page 1 has no reference"},
        {"the same reference on a hidden item", "dup", false, 1, ""},
        {"the same reference on another page", "dup", true, 2, ""},
        {"no reference on a hidden item", "", false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(app.filePath("menues")).removeRecursively();
        QDir(app.filePath("seq")).removeRecursively();
        fresh();
        show({1});
        state.ChapterItems[1].Reference = "dup";
        state.ChapterItems[2].Reference = c.second;
        state.ChapterItems[2].Visible = c.secondShown;
        state.ChapterItems[2].MenuPage = c.secondPage;
        const SelectMenuResult r = create();
        if (QString(c.refused).isEmpty()) {
            EXPECT_TRUE(r.made) << r.message.toStdString();
            continue;
        }
        EXPECT_FALSE(r.made);
        EXPECT_TRUE(r.message.contains(c.refused)) << r.message.toStdString();
        EXPECT_TRUE(tools.runs.isEmpty()) << tools.runs.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(app.filePath("menues")));
        EXPECT_EQ(QDir(app.filePath("seq")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(generatedMenus(), 0);
    }
}

// Each value of mplex's command line comes back from the splitter as one
// argument, whatever quotes, blanks and backslashes it holds; mplex reads its
// output name as a printf format, so a "%" there is doubled.
TEST(SelectMenuCommandLines, EveryValueStaysOneArgument) {
    const QString odd[] = {"/m/x\" -o \"evil", "/m/two words", "/m/back\\", "/m/\\\"q\\",
                           "/home %s/m/50%"};
    for (const QString& v : odd) {
        SCOPED_TRACE(v.toStdString());
        QString output = v;
        output.replace("%", "%%");
        EXPECT_EQ(SplitCommandLine(StillMoveParams(v, v + "s")),
                  (QStringList{"-f", "7", "-o", output, v + "s"}));
        EXPECT_EQ(SplitCommandLine(ZoomMuxParams(v, v + "m", v + "a")),
                  (QStringList{"-f", "4", "-o", output, v + "m", v + "a"}));
    }
}

TEST_F(SelectMenu, AnNtscRateOfZeroIsRefusedBeforeAnythingRuns) {
    show({1});
    s.tv = TvSystem::Ntsc;
    s.ntscRate = "0";
    EXPECT_THROW(create(), EConvertError);
    EXPECT_TRUE(tools.runs.isEmpty());
    EXPECT_TRUE(QDir(app.filePath("seq")).isEmpty());
}

TEST(SelectMenuFiles, AFreeNameIsTakenWhereAFileOfThePatternExists) {
    const struct {
        const char* name;
        QStringList existing; // in the menues folder
        QStringList references;
        QStringList stems;
        QStringList links = {};   // that lead nowhere
        QStringList folders = {}; // of the page's name
    } cases[] = {
        {"nothing there", {}, {"play-1-", "play-1-1"}, {"play-1-", "play-1-1"}},
        {"another project's page",
         {"play-1-a.mpg"},
         {"play-1-", "play-1-1"},
         {"play-1-_2", "play-1-1"}},
        {"another project's zoom movie", {"gscplay-1-1.mpg"}, {"play-1-1"}, {"play-1-1_2"}},
        {"the first numbers taken",
         {"play-1-a.mpg", "play-1-_2a.mpg", "gscplay-1-_3.mpg"},
         {"play-1-"},
         {"play-1-_4"}},
        {"a number that another button is named", {"xa.mpg"}, {"x", "x_2"}, {"x_3", "x_2"}},
        {"a button named twice shares its files", {"xa.mpg"}, {"x", "x"}, {"x_2", "x_2"}},
        {"a link that leads nowhere", {}, {"x", "y"}, {"x_2", "y_2"}, {"xa.mpg", "gscy.mpg"}},
        {"a folder of the page's name", {}, {"x"}, {"x_2"}, {}, {"xa.mpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir app;
        ASSERT_TRUE(app.isValid());
        QDir().mkpath(app.filePath("menues"));
        for (const QString& name : c.existing) {
            WriteAll(app.filePath("menues/" + name), "another project's page");
        }
        for (const QString& name : c.links) {
            ASSERT_TRUE(QFile::link(app.filePath("gone"), app.filePath("menues/" + name)));
        }
        for (const QString& name : c.folders) {
            ASSERT_TRUE(QDir().mkpath(app.filePath("menues/" + name)));
        }
        const QHash<QString, QString> stems = FreeMenuStems(app.path(), c.references);
        for (int i = 0; i < c.references.size(); ++i) {
            EXPECT_EQ(stems.value(c.references[i]), c.stems[i]) << i;
        }
    }
}

// Two projects share the program folder: the pages and zoom movies of the one
// made first stay as they are, and the project made second names its own,
// up to the disc description its build writes.
TEST_F(SelectMenu, TheFilesOfAnotherProjectStayAndTheNewPagesAreNamedInTheProject) {
    show({1});
    s.disc = DiscType::Vcd20;
    s.zoom = true;
    QDir().mkpath(app.filePath("menues"));
    const QString otherPage = menu(1);
    const QString otherZoom = app.filePath("menues/gsc" + reference(1) + ".mpg");
    WriteAll(otherPage, "the page of another project");
    WriteAll(otherZoom, "the zoom movie of another project");

    const SelectMenuResult r = create();
    ASSERT_TRUE(r.made) << r.message.toStdString();
    EXPECT_EQ(ReadAll(otherPage), "the page of another project");
    EXPECT_EQ(ReadAll(otherZoom), "the zoom movie of another project");
    const QString stem = reference(1) + "_2";
    const QString page = app.filePath("menues/" + stem + "a.mpg");
    const QString zoom = app.filePath("menues/gsc" + stem + ".mpg");
    EXPECT_GT(QFileInfo(page).size(), 0);
    EXPECT_GT(QFileInfo(zoom).size(), 0);
    EXPECT_EQ(r.node->data()->Select[1], "Z:" + page + "(" + reference(1) + ")");

    DiscDescriptionSettings settings;
    settings.AppDir = app.path();
    const QString xml = BuildDiscDescription(project, settings).Text;
    const QString target = reference(1);
    for (const QString& line :
         {QString("<segment-item src=\"%1\" id=\"gm%2\"/>").arg(page, target),
          QString("<sequence-item src=\"%1\" id=\"sgc%2\"/>").arg(zoom, target),
          QString("<play-item ref=\"gm%1\"/>").arg(target)}) {
        EXPECT_TRUE(xml.contains(line)) << line.toStdString() << "\n" << xml.toStdString();
    }
    EXPECT_FALSE(xml.contains(otherPage + "\"")) << xml.toStdString();
    EXPECT_TRUE(MissingZoomMovies(project, app.path()).isEmpty());
}
