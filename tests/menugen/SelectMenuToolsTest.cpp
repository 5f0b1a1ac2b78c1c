// A select menu made end to end with the real tools: our stand-in encoder
// (pelm-tmpgenc), mplex, ffmpeg for the chapter sound, vcdxminfo to judge the
// streams and vcdxbuild to build a disc that plays them.
#include "../production/DiscFixtures.h"
#include "../production/DiscMedia.h"
#include "MediaFixtures.h"
#include "menugen/MoviePanel.h"
#include "menugen/SelectMenu.h"
#include "platform/MediaPlayer.h"
#include "production/ChangeMenu.h"
#include "production/DiscDescription.h"
#include "production/StreamInfo.h"
#include "production/ToolRun.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using Disc = DiscDescriptionSettings::Disc;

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
};

// A movie with one chapter after its entry; both get a thumbnail on page 1
// (no texts: a tool test has no font system).
Made MakeMenu(const QString& appDir, StillDisc disc, bool zoom, Disc descriptionDisc) {
    Made made;
    const QString movie =
        pelm::testing::numberedMovie(disc == StillDisc::Svcd ? pelm::testing::NumberedMovie::Svcd
                                                             : pelm::testing::NumberedMovie::Vcd,
                                     10);
    if (movie.isEmpty()) {
        ADD_FAILURE() << "ffmpeg could not make the movie";
        return made;
    }
    pelm::test::FixtureFiles files;
    files.AppDir = appDir;
    pelm::test::Fixture f = pelm::test::EmptyProject(descriptionDisc, files);
    ProjectModel& m = *f.Model;
    TreeNode* node = AddMPEGFile(m, movie, m.RootNode);
    pelm::test::AddChapters(m, node, {4});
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
    s.multiAudio = zoom && disc == StillDisc::Svcd;
    s.selectFramed = true;
    s.appDir = appDir;
    s.tempDir = appDir + "/";
    s.encoder = "pelm-tmpgenc";
    MediaPlayer player;
    MoviePanel panel(player);
    SelectMenuHost host;
    QStringList log;
    host.run = [&](const QString& program, const QString& params) {
        const ToolRunResult r = RunTool(program, params, nullptr);
        log << program + " " + params << r.lines << r.error;
        return r.started ? r.exitCode : -1;
    };
    const SelectMenuResult r = CreateSelectMenu(state, m, s, panel, host);
    EXPECT_TRUE(r.made) << r.message.toStdString() << "\n" << log.join('\n').toStdString();
    if (!r.made) {
        return made;
    }
    for (int i = 0; i < 2; ++i) {
        const QString ref = state.ChapterItems[size_t(i)].Reference;
        made.stills << appDir + "/menues/" + ref + "a.mpg";
        if (zoom) {
            made.zooms << appDir + "/menues/gsc" + ref + ".mpg";
        }
    }
    // The disc is built from the project the menu was added to.
    f.Settings.AppDir = appDir;
    QString error;
    EXPECT_TRUE(WriteDiscDescription(m, f.Settings, DiscDescriptionPath(appDir), &error))
        << error.toStdString();
    EXPECT_TRUE(MissingZoomMovies(m, appDir).isEmpty());
    QString output;
    const int rc = pelm::test::RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"},
                                       appDir, &output);
    EXPECT_EQ(rc, 0) << output.toStdString();
    made.ok = rc == 0;
    return made;
}

// vcdxminfo calls every still a still and every zoom movie a motion menu.
void ExpectStreamKinds(const Made& made) {
    for (const QString& still : made.stills) {
        EXPECT_EQ(Findings(still), QStringList{"Found Still Menu"}) << still.toStdString();
    }
    for (const QString& zoom : made.zooms) {
        EXPECT_EQ(Findings(zoom), QStringList{"Found Motion Menu"}) << zoom.toStdString();
    }
}

} // namespace

TEST(SelectMenuTools, SvcdWithZoomChaptersAndTheirSoundBuildsADisc) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const Made made = MakeMenu(app.path(), StillDisc::Svcd, true, Disc::SVCD);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
}

TEST(SelectMenuTools, VcdStillsWithZoomChaptersBuildADisc) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    pelm::test::MakeCdiFolder(app.path());
    const Made made = MakeMenu(app.path(), StillDisc::Vcd, true, Disc::VCD);
    ASSERT_TRUE(made.ok);
    ExpectStreamKinds(made);
}
