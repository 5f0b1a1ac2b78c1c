// A select menu made end to end with the real tools: our stand-in encoder
// (pelm-tmpgenc), mplex, ffmpeg for the chapter sound, vcdxminfo to judge the
// streams and vcdxbuild to build a disc that plays them.
#include "../production/DiscFixtures.h"
#include "../production/DiscMedia.h"
#include "MediaFixtures.h"
#include "frame/ToolRun.h"
#include "menugen/MoviePanel.h"
#include "menugen/SelectMenu.h"
#include "platform/MediaPlayer.h"
#include "production/ChangeMenu.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "production/StreamInfo.h"
#include "project/Menus.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace pelm;

namespace {

QStringList Findings(const QString& file) {
    StreamTree tree;
    ProbeMenuStream("vcdxminfo", file, tree);
    return MenuStreamFindings(tree);
}

struct Made {
    bool ok = false;
    QStringList stills;
    QStringList zooms;
    QStringList pageLinks; // "<chapter>: <return> <timeout>" of the movie and its chapter
    QString buildOutput;   // what vcdxbuild printed
    // The project the menu went into, kept for a build later.
    std::shared_ptr<pelm::testing::Fixture> project;
};

// The page files the generated menu's selections name ("[Z:]<page>(<target>)").
QStringList PageFiles(const aDetail& menu) {
    QStringList pages;
    for (int i = 1; i <= kSelectCount && !menu.Select[i].isEmpty(); ++i) {
        QString entry = menu.Select[i];
        if (entry.startsWith("Z:")) {
            entry = entry.mid(2);
        }
        pages << entry.left(entry.lastIndexOf('('));
    }
    return pages;
}

// Writes the description of the project and builds its image with vcdxbuild
// in `appDir`; the image is read back into `appDir`/rip.
bool BuildDisc(Made& made, const QString& appDir) {
    pelm::testing::Fixture& f = *made.project;
    f.Settings.AppDir = appDir;
    QString error;
    EXPECT_TRUE(WriteDiscDescription(*f.Model, f.Settings, DiscDescriptionPath(appDir), &error))
        << error.toStdString();
    EXPECT_TRUE(MissingZoomMovies(*f.Model, appDir).isEmpty());
    const int rc = pelm::testing::RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"},
                                          appDir, &made.buildOutput);
    EXPECT_EQ(rc, 0) << made.buildOutput.toStdString();
    QDir(appDir + "/rip").removeRecursively();
    return rc == 0 && pelm::testing::RipImage(appDir, appDir + "/rip");
}

// What a viewer cannot reach on the disc whose playback control vcdxrip read
// back: links to lists that do not exist, and lists that no key, Next,
// Previous, default or timeout leads to from the first list (Return goes
// back, it does not lead anywhere new).
QStringList UnreachableLists(const QString& videocdXml) {
    QFile f(videocdXml);
    if (!f.open(QIODevice::ReadOnly)) {
        return {"no " + videocdXml};
    }
    const QString xml = QString::fromUtf8(f.readAll());
    if (!xml.contains(QLatin1String("<pbc"))) {
        return {"no playback control"};
    }
    const PlaybackCheck check = CheckPlaybackControl(xml, {.returnLeadsOn = false});
    QStringList problems = check.Errors;
    for (const QString& id : check.Unreachable) {
        problems << "unreachable " + id;
    }
    return problems;
}

// Where Return takes a viewer on the disc whose playback control vcdxrip read
// back: from every list that something leads to, Return must go back to a list
// from which the viewer can come to it again (a page to the menu above it, a
// zoom clip to its page, a chapter to its page). With `topAtTheEnd` (no menu
// above the pages) a Return to the end list counts as going back from a page.
// One line per list that fails.
QStringList ReturnsThatDoNotLeadBack(const QString& videocdXml, bool topAtTheEnd) {
    QFile f(videocdXml);
    if (!f.open(QIODevice::ReadOnly)) {
        return {"no " + videocdXml};
    }
    struct List {
        QString id;
        bool end = false;
        QString back; // the return ref
        QStringList forward;
    };
    std::vector<List> lists;
    QXmlStreamReader xml(&f);
    bool inPbc = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"pbc") {
            inPbc = false;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QString ref = xml.attributes().value("ref").toString();
        if (xml.name() == u"pbc") {
            inPbc = true;
        } else if (inPbc && (xml.name() == u"selection" || xml.name() == u"playlist" ||
                             xml.name() == u"endlist")) {
            lists.push_back({xml.attributes().value("id").toString(), xml.name() == u"endlist"});
        } else if (inPbc && !lists.empty() && !ref.isEmpty()) {
            if (xml.name() == u"return") {
                lists.back().back = ref;
            } else if (xml.name() != u"play-item") {
                lists.back().forward << ref;
            }
        }
    }
    QHash<QString, const List*> byId;
    for (const List& l : lists) {
        byId.insert(l.id, &l);
    }
    auto reaches = [&](const QString& from, const QString& to) {
        QSet<QString> seen{from};
        QStringList queue{from};
        while (!queue.isEmpty()) {
            const List* l = byId.value(queue.takeFirst());
            for (const QString& next : l ? l->forward : QStringList()) {
                if (next == to) {
                    return true;
                }
                if (!seen.contains(next)) {
                    seen.insert(next);
                    queue << next;
                }
            }
        }
        return false;
    };
    QStringList problems;
    for (const List& l : lists) {
        const bool ledTo = std::any_of(lists.begin(), lists.end(), [&](const List& other) {
            return &other != &l && other.forward.contains(l.id);
        });
        if (l.end || !ledTo || l.id == lists.front().id) {
            continue;
        }
        const List* back = byId.value(l.back);
        if (back && back->end && topAtTheEnd) {
            continue;
        }
        if (!back || back->end || !reaches(l.back, l.id)) {
            problems << l.id + ": Return leads to \"" + l.back + "\"";
        }
    }
    return problems;
}

// A movie with one chapter after its entry; both get a thumbnail on page 1
// (no texts: a tool test has no font system). With `mainMenu` the movie is
// first put under a still main menu whose keys lead to it. The menu is made
// `makes` times over the movie, as a user makes it again; `afterMake` sees
// the project after each make.
Made MakeMenu(const QString& appDir, DiscType disc, bool zoom, DiscType descriptionDisc,
              bool mainMenu = false, bool build = true, bool mpeg2enc = false, int makes = 1,
              int encodesAtOnce = 0,
              const std::function<void(int make, const ProjectModel&)>& afterMake = {}) {
    Made made;
    const QString movie =
        pelm::testing::numberedMovie(disc == DiscType::Svcd ? pelm::testing::NumberedMovie::Svcd
                                                            : pelm::testing::NumberedMovie::Vcd,
                                     10);
    if (movie.isEmpty()) {
        ADD_FAILURE() << "ffmpeg could not make the movie";
        return made;
    }
    pelm::testing::FixtureFiles files;
    files.AppDir = appDir;
    made.project = std::make_shared<pelm::testing::Fixture>(
        pelm::testing::EmptyProject(descriptionDisc, files));
    ProjectModel& m = *made.project->Model;
    TreeNode* node = AddMPEGFile(m, movie, m.RootNode);
    pelm::testing::AddChapters(m, node, {4});
    if (mainMenu) {
        const QString still =
            pelm::testing::TestMedium(disc == DiscType::Svcd ? pelm::testing::Media::SvcdStill
                                                             : pelm::testing::Media::VcdStill);
        MenuAddContext add;
        add.disc = disc;
        add.askAudio = false;
        TreeNode* menu = AddMenuToProject(m, 1, still, add);
        if (!menu) {
            ADD_FAILURE() << "no main menu";
            return made;
        }
    }
    m.Tree.select(node);

    MenuGenState state;
    for (int i = 0; i < 2; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = true;
        c.MenuPage = 1;
        c.XPos = 60 + i * 300;
        c.YPos = 150;
        c.PicWidth = 174;
        c.PicHeight = 126;
        c.FromFrame = c.ToFrame = 1;
        c.AllFrames = true;
        c.Reference = i == 0 ? node->data()->SelectionId : node->data()->Chapters[1]->SelectionId;
    }
    SelectMenuSettings s;
    s.chapterLines = 2;
    s.disc = disc;
    s.zoom = zoom;
    s.multiAudio = zoom && disc == DiscType::Svcd;
    s.selectFramed = true;
    s.appDir = appDir;
    s.tempDir = appDir + "/";
    s.encoder = "pelm-tmpgenc";
    s.mpeg2enc = mpeg2enc;
    s.encodesAtOnce = encodesAtOnce;
    s.still.vcdHiRes = "60";
    s.still.vcdLoRes = "20";
    MediaPlayer player;
    MoviePanel panel(player);
    SelectMenuHost host;
    QStringList log;
    host.run = [&](const ToolCommand& c) {
        const ToolRunResult r = RunTool(c);
        log << c.program + " " + c.parameters << r.lines << r.error;
        return r;
    };
    host.runSideBySide = [&](const SideBySideRuns& runs) {
        return RunToolsSideBySide(runs, [&](qint64, const QString& line, bool&) { log << line; });
    };
    WorkFiles work;
    s.work = &work;
    SelectMenuResult r;
    for (int make = 1; make <= makes; ++make) {
        r = CreateSelectMenu(state, m, s, panel, host);
        work.removeAll(); // as the generator window does when a run has ended
        EXPECT_TRUE(r.made) << "make " << make << ": " << r.message.toStdString() << "\n"
                            << log.join('\n').toStdString();
        if (!r.made) {
            return made;
        }
        if (afterMake) {
            afterMake(make, m);
        }
    }
    made.stills = PageFiles(*r.node->data());
    if (zoom) {
        for (const QString& page : made.stills) {
            made.zooms << QFileInfo(page).path() + "/gsc" + QFileInfo(page).fileName().chopped(5) +
                              ".mpg";
        }
    }
    // The disc is built from the project the menu was added to.
    if (build) {
        made.ok = BuildDisc(made, appDir);
        if (made.ok) {
            EXPECT_EQ(UnreachableLists(appDir + "/rip/videocd.xml").join(", ").toStdString(), "")
                << "the description: " << (appDir + "/PELM.xml").toStdString();
            QFile ripped(appDir + "/rip/videocd.xml");
            EXPECT_TRUE(ripped.open(QIODevice::ReadOnly));
            // With Return walked every list is reached and no link is broken.
            const PlaybackCheck walked = CheckPlaybackControl(QString::fromUtf8(ripped.readAll()));
            EXPECT_TRUE(walked.ok())
                << (walked.Errors + walked.Unreachable).join(", ").toStdString();
            EXPECT_EQ(ReturnsThatDoNotLeadBack(appDir + "/rip/videocd.xml", !mainMenu)
                          .join(", ")
                          .toStdString(),
                      "")
                << "the description: " << (appDir + "/PELM.xml").toStdString();
        }
    } else {
        made.ok = true;
    }
    const aDetail& movieRecord = *node->data();
    for (const aDetail* d :
         std::initializer_list<const aDetail*>{&movieRecord, movieRecord.Chapters[1].get()}) {
        made.pageLinks << d->SelectionId + ": " + d->Return + " " + d->Timeout;
    }
    return made;
}

// The pictures ffprobe decodes from a stream's video.
QString PictureCount(const QString& file) {
    QString output;
    pelm::testing::RunTool("ffprobe",
                           {"-v", "error", "-count_frames", "-select_streams", "v:0",
                            "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1",
                            file},
                           QFileInfo(file).absolutePath(), &output);
    return output.trimmed().section('\n', 0, 0);
}

// vcdxminfo calls every still a still and every zoom movie a motion menu; each
// page of the menu is its own single picture, never the pages after it too.
void ExpectStreamKinds(const Made& made) {
    for (const QString& still : made.stills) {
        EXPECT_EQ(Findings(still), QStringList{"Found Still Menu"}) << still.toStdString();
        EXPECT_EQ(PictureCount(still), "1") << still.toStdString();
    }
    for (const QString& zoom : made.zooms) {
        EXPECT_EQ(Findings(zoom), QStringList{"Found Motion Menu"}) << zoom.toStdString();
    }
}

// The movie (chapter 1) and its second chapter go back to their own select
// page when they end and with Return.
void ExpectChaptersComeBackToTheirPages(const Made& made) {
    ASSERT_EQ(made.pageLinks.size(), 2);
    for (const QString& link : made.pageLinks) {
        const QString id = link.section(':', 0, 0);
        EXPECT_EQ(link.toStdString(), (id + ": g" + id + " g" + id).toStdString());
    }
}

} // namespace

TEST(SelectMenuTools, SvcdWithZoomChaptersAndTheirSoundBuildsADisc) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const Made made = MakeMenu(app.path(), DiscType::Svcd, true, DiscType::Svcd);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
    ExpectChaptersComeBackToTheirPages(made);
}

TEST(SelectMenuTools, VcdStillsWithZoomChaptersBuildADisc) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    const Made made = MakeMenu(app.path(), DiscType::Vcd20, true, DiscType::Vcd20);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
    ExpectChaptersComeBackToTheirPages(made);
}

TEST(SelectMenuTools, AVcdSelectMenuUnderAStillMainMenuIsReachableFromIt) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    const Made made = MakeMenu(app.path(), DiscType::Vcd20, false, DiscType::Vcd20, true);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
    ExpectChaptersComeBackToTheirPages(made);
}

// "Select Still Menu with Zoom Chapters" made three times over one movie
// under a main menu: one menu stands for the movie, and the disc built from
// the project has every page reachable and a way back from each. The menu
// folder keeps every make's pages and zoom movies (a project saved apart may
// name the earlier ones), each make under names of its own.
TEST(SelectMenuTools, AMenuMadeThreeTimesBuildsFromTheLastMakeAlone) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    const Made made =
        MakeMenu(app.path(), DiscType::Vcd20, true, DiscType::Vcd20, true, true, false, 3);
    ASSERT_TRUE(made.ok) << made.buildOutput.toStdString();
    ExpectChaptersComeBackToTheirPages(made);
    int menus = 0;
    for (const TreeNode* n : made.project->Model->Tree.nodes()) {
        if (n->ImageIndex != imgGeneratedMenu) {
            continue;
        }
        ++menus;
        EXPECT_NE(n->parent()->ImageIndex, imgGeneratedMenu) << "a menu inside a menu";
    }
    EXPECT_EQ(menus, 1);
    QStringList kept;
    const QDir menues(app.filePath("menues"));
    for (const QString& name : menues.entryList(QDir::Files, QDir::Name)) {
        kept << menues.filePath(name);
    }
    // Two pages and two zoom movies a make.
    EXPECT_EQ(kept.size(), 3 * 4) << kept.join('\n').toStdString();
    for (const QString& file : made.stills + made.zooms) {
        EXPECT_TRUE(kept.contains(file)) << file.toStdString();
    }
}

namespace {

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Two projects made one after the other in one program folder: a VCD with a
// select menu, then an SVCD select menu over a movie with the same ids. The
// VCD's pages and zoom movies stay as they were, and the VCD rebuilt from its
// project holds MPEG-1 streams only.
TEST(SelectMenuTools, ASecondProjectLeavesTheFirstOnesPagesAndItsDiscStaysAVcd) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    Made vcd = MakeMenu(app.path(), DiscType::Vcd20, true, DiscType::Vcd20);
    ASSERT_TRUE(vcd.ok);
    std::map<QString, QByteArray> before;
    for (const QString& file : vcd.stills + vcd.zooms) {
        before[file] = Bytes(file);
        ASSERT_FALSE(before[file].isEmpty()) << file.toStdString();
    }

    const Made svcd = MakeMenu(app.path(), DiscType::Svcd, true, DiscType::Svcd, false, false);
    ASSERT_TRUE(svcd.ok);
    for (const QString& file : svcd.stills + svcd.zooms) {
        EXPECT_EQ(before.count(file), 0u) << file.toStdString();
    }
    for (const auto& [file, bytes] : before) {
        EXPECT_TRUE(Bytes(file) == bytes) << file.toStdString() << " was overwritten";
    }

    ASSERT_TRUE(BuildDisc(vcd, app.path()));
    EXPECT_FALSE(vcd.buildOutput.contains("MPEG2")) << vcd.buildOutput.toStdString();
    QFile ripped(app.filePath("rip/videocd.xml"));
    ASSERT_TRUE(ripped.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(ripped.readAll());
    QMap<QString, MpegVideoKind> kinds;
    const StreamKindReader reader = [&](const QString& file) {
        return kinds[file] = MpegVideoKindOf(file);
    };
    EXPECT_EQ(StreamKindMisfits(xml, app.filePath("rip"), reader), QStringList{});
    EXPECT_GE(kinds.size(), 3) << xml.toStdString(); // the movie and the pages at least
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        EXPECT_EQ(it.value(), MpegVideoKind::Mpeg1) << it.key().toStdString();
    }
}

// A project with a select menu with zoom chapters is saved as p1, then saved
// as p2 ("Save Project as"), and p2's menu is made again; then a new SVCD
// project makes its own select menu in the same program folder. p1, loaded
// from its file, still names its own pages, which are as they were, and
// builds a VCD that plays them: vcdxbuild takes it, vcd-info finds its two
// pages, and the playback control that vcdxrip reads back reaches every list
// through MPEG-1 streams only.
TEST(SelectMenuTools, AProjectSavedApartBuildsWithItsOwnPagesWhenTheOtherMakesItsMenuAgain) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    QByteArray p1File;
    std::map<QString, QByteArray> p1Pages;
    const auto saveP1 = [&](int make, const ProjectModel& m) {
        if (make != 1) {
            return;
        }
        ProjectFileData data;
        data.Nodes = ProjectNodes(m);
        p1File = EncodeProjectFile(data);
        for (const TreeNode* n : m.Tree.nodes()) {
            if (n->ImageIndex != imgGeneratedMenu) {
                continue;
            }
            for (const QString& page : PageFiles(*n->data())) {
                p1Pages[page] = Bytes(page);
                const QString zoom = QFileInfo(page).path() + "/gsc" +
                                     QFileInfo(page).fileName().chopped(5) + ".mpg";
                p1Pages[zoom] = Bytes(zoom);
            }
        }
    };
    const Made p2 = MakeMenu(app.path(), DiscType::Vcd20, true, DiscType::Vcd20, false, false,
                             false, 2, 0, saveP1);
    ASSERT_TRUE(p2.ok);
    ASSERT_EQ(p1Pages.size(), 4u);
    const Made svcd = MakeMenu(app.path(), DiscType::Svcd, true, DiscType::Svcd, false, false);
    ASSERT_TRUE(svcd.ok);
    for (const QString& file : p2.stills + p2.zooms + svcd.stills + svcd.zooms) {
        EXPECT_EQ(p1Pages.count(file), 0u) << file.toStdString() << " is one of p1's";
    }
    for (const auto& [file, bytes] : p1Pages) {
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
        EXPECT_TRUE(Bytes(file) == bytes) << file.toStdString() << " is not as p1 left it";
    }

    // p1 opened again.
    pelm::testing::FixtureFiles files;
    files.AppDir = app.path();
    Made p1;
    p1.project = std::make_shared<pelm::testing::Fixture>(
        pelm::testing::EmptyProject(DiscType::Vcd20, files));
    const ProjectFileData data = DecodeProjectFile(p1File);
    BuildProjectFromFile(*p1.project->Model, data, PlanProjectLoad(data), {});
    std::vector<const aDetail*> menus;
    for (const TreeNode* n : p1.project->Model->Tree.nodes()) {
        if (n->ImageIndex == imgGeneratedMenu) {
            menus.push_back(n->data());
        }
    }
    ASSERT_EQ(menus.size(), 1u);
    for (const QString& page : PageFiles(*menus.front())) {
        EXPECT_EQ(p1Pages.count(page), 1u) << page.toStdString();
    }
    EXPECT_EQ(MissingZoomMovies(*p1.project->Model, app.path()), QStringList());

    ASSERT_TRUE(BuildDisc(p1, app.path())) << p1.buildOutput.toStdString();
    EXPECT_FALSE(p1.buildOutput.contains("MPEG2")) << p1.buildOutput.toStdString();
    QString info;
    pelm::testing::RunTool("vcd-info", {"--no-banner", "--show-info-all", "--cue-file", "x.cue"},
                           app.path(), &info);
    EXPECT_TRUE(info.contains("number of segments: 2")) << info.toStdString();
    EXPECT_EQ(UnreachableLists(app.filePath("rip/videocd.xml")).join(", ").toStdString(), "");
    QFile ripped(app.filePath("rip/videocd.xml"));
    ASSERT_TRUE(ripped.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(ripped.readAll());
    const PlaybackCheck walked = CheckPlaybackControl(xml);
    EXPECT_TRUE(walked.ok()) << (walked.Errors + walked.Unreachable).join(", ").toStdString();
    QMap<QString, MpegVideoKind> kinds;
    const StreamKindReader reader = [&](const QString& file) {
        return kinds[file] = MpegVideoKindOf(file);
    };
    EXPECT_EQ(StreamKindMisfits(xml, app.filePath("rip"), reader), QStringList{});
    EXPECT_GE(kinds.size(), 3) << xml.toStdString();
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        EXPECT_EQ(it.value(), MpegVideoKind::Mpeg1) << it.key().toStdString();
    }
}

// The zoom movies encoded side by side are, byte for byte, the movies encoded
// one after another, and their frames are gone once they are made.
TEST(SelectMenuTools, ZoomMoviesEncodedSideBySideAreTheOnesEncodedOneAfterAnother) {
    for (const DiscType disc : {DiscType::Vcd20, DiscType::Svcd}) {
        SCOPED_TRACE(int(disc));
        std::map<int, QList<QByteArray>> movies; // by encodes at once
        for (const int atOnce : {1, 2}) {
            QTemporaryDir app;
            ASSERT_TRUE(app.isValid());
            const Made made =
                MakeMenu(app.path(), disc, true, disc, false, false, false, 1, atOnce);
            ASSERT_TRUE(made.ok);
            ASSERT_EQ(made.zooms.size(), 2);
            for (const QString& zoom : made.zooms) {
                movies[atOnce] << Bytes(zoom);
                EXPECT_FALSE(movies[atOnce].back().isEmpty()) << zoom.toStdString();
            }
            // The run's folder, with the zoom frames' folders, is gone.
            EXPECT_TRUE(QDir(app.filePath("seq"))
                            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
        EXPECT_TRUE(movies[1] == movies[2]);
    }
}

// With "Encode with mpeg2enc" a VCD page is a still as every still menu is:
// a high and a low resolution picture at the sizes of the settings.
TEST(SelectMenuTools, VcdPagesAreStillsAtTheSettingsSizes) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::testing::MakeCdiFolder(app.path());
    const Made made =
        MakeMenu(app.path(), DiscType::Vcd20, false, DiscType::Vcd20, false, true, true);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
    for (const QString& page : made.stills) {
        QString info;
        pelm::testing::RunTool("vcdxminfo", {"-i", page}, app.path(), &info);
        for (const char* part :
             {"<!-- still picture stream -->", "<horizontal-size>352</horizontal-size>",
              "<vertical-size>288</vertical-size>", "<!-- secondary still picture stream -->",
              "<horizontal-size>704</horizontal-size>", "<vertical-size>576</vertical-size>"}) {
            EXPECT_TRUE(info.contains(part)) << page.toStdString() << ": " << part << "\n"
                                             << info.toStdString();
        }
        // The high resolution picture alone is about its setting, 60 kB.
        EXPECT_GT(QFileInfo(page).size(), 40 * 1024) << page.toStdString();
        EXPECT_LT(QFileInfo(page).size(), (60 + 20) * 1024 * 3 / 2) << page.toStdString();
    }
}
