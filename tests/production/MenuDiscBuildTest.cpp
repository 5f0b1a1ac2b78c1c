// End to end: a picture becomes the still main menu over two movies with chapters,
// and the real vcdxbuild makes a disc whose playback control offers both movies.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "platform/PictureFiles.h"

#include "platform/ScriptedPrompt.h"
#include "production/ChangeMenu.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

TEST(MenuDiscBuild, PictureMainMenuOverTwoMoviesWithChapters) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    Fixture f = VcdImageProject(appDir.path(), "PICMENU");
    ProjectModel& m = *f.Model;

    // Two movies under the root first: the main menu takes them over.
    const QString movie = TestMedium(Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    // Each movie gets its own chapter list and the same file is added twice, so the menu has to
    // tell entries apart by node and not by file name.
    AddChapters(m, AddMPEGFile(m, movie, m.RootNode), {1, 2});
    AddChapters(m, AddMPEGFile(m, movie, m.RootNode), {2});

    QImage picture(400, 300, QImage::Format_RGB888);
    picture.fill(QColor(10, 90, 30));
    // The painter is a temporary that ends with this statement, so it has let go of the picture
    // before SaveJpeg reads it.
    QPainter(&picture).fillRect(50, 50, 100, 60, Qt::white);
    const QString pictureFile = appDir.path() + "/title.jpg";
    SaveJpeg(picture, pictureFile, 90);

    StreamTree tree;
    StillMenuOptions options;
    options.disc = DiscType::Vcd20;
    ChangeMenuContext ctx = ToolsChangeMenuContext(options, &tree);
    ScriptedPrompt script;
    // The questions are answered in this order: the picture is chosen first, then the made still
    // is reported, then it is recognised as a still menu. The script has to exist before
    // ChangeMenu asks anything.
    script.expectOpen(pictureFile)
        .expectMessage(pbOk, "Menu Still has been generated!")
        .expectMessage(pbOk, "Found Still Menu");
    int still = 1;
    ChosenMenu chosen;
    ASSERT_TRUE(ChangeMenu(m, still, ctx, chosen));
    MenuAddContext add;
    add.menuPicture = chosen.menuPicture;
    // Making the menu picture and putting it into the project are two steps. ChangeMenu fills
    // chosen with the file and the picture, and both are handed on here.
    TreeNode* menu = AddMenuToProject(m, still, chosen.fileName, add);
    ASSERT_NE(menu, nullptr);
    // Both movies have moved from the root to under the menu. These two children are what later
    // becomes the two selections on the disc.
    ASSERT_EQ(menu->count(), 2);
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();

    // Has to come before vcd-info, which reads the x.cue that the build leaves in the same folder.
    ASSERT_TRUE(BuildImage(f, appDir.path()));

    QString info;
    // The full name picks the test helper, which takes a folder and collects the output; pelm has
    // a RunTool of its own that takes a ToolCommand.
    pelm::testing::RunTool("vcd-info", {"--no-banner", "--show-psd", "--cue-file", "x.cue"},
                           appDir.path(), &info);
    // The main menu is a selection list over the still segment with two selections.
    static const QRegularExpression list(
        R"(selection list descriptor\n\s*Flags: \S+ \| NOS: (\d+)[^\n]*\n(?:[^\n]*\n){3}\s*)"
        R"(play-item: (\w+))");
    QStringList lists;
    for (auto it = list.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        lists << match.captured(2) + " " + match.captured(1);
    }
    // Looks for a whole entry, item word first and count second: a list over a segment with any
    // other number of selections does not match. All of the tool's output is printed on failure.
    EXPECT_TRUE(lists.contains("SEGMENT 2")) << info.toStdString();
}

// SVCD: a picture becomes the still main menu, MPEG audio chosen at the audio
// question is multiplexed by the real mplex, and vcdxbuild takes both as segments.
TEST(MenuDiscBuild, SvcdPictureMenuWithMultiplexedAudio) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    FixtureFiles files;
    // Set before the project is made, because EmptyProject receives the folder through files.
    files.AppDir = appDir.path();
    Fixture f = EmptyProject(DiscType::Svcd, files);
    ProjectModel& m = *f.Model;
    const QString movie = TestMedium(Media::SvcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    AddChapters(m, AddMPEGFile(m, movie, m.RootNode), {2});

    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(QColor(120, 20, 20));
    // Upper-case endings here and on the sound file: the picture and the audio must be accepted
    // whatever the case of their extension.
    const QString pictureFile = appDir.path() + "/title.JPG";
    SaveJpeg(picture, pictureFile, 90);
    const QString mp2 = appDir.path() + "/song.MP2";
    // Makes three seconds of a 440 Hz tone as MPEG layer II audio. A failure ends the test here,
    // before a missing file could be mistaken for a menu fault.
    ASSERT_EQ(pelm::testing::RunTool("ffmpeg",
                                     {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=44100", "-t", "3", "-c:a",
                                      "mp2", "-b:a", "224k", "-f", "mp2", mp2},
                                     appDir.path()),
              0);

    StreamTree tree;
    StillMenuOptions options;
    options.disc = DiscType::Svcd;
    ChangeMenuContext ctx = ToolsChangeMenuContext(options, &tree);
    ScriptedPrompt script;
    // Answering yes to the audio question is what leads to the second file choice. Both calls
    // below draw on this one script.
    script.expectOpen(pictureFile)
        .expectMessage(pbOk, "Menu Still has been generated!")
        .expectMessage(pbOk, "Found Still Menu")
        .expectMessage(pbYes, "Do you want to add audio to the still-menu?")
        .expectOpen(mp2);
    // Starts as 0 to show that ChangeMenu itself sets it to 1 after recognising the picture as a
    // still.
    int still = 0;
    ChosenMenu chosen;
    ASSERT_TRUE(ChangeMenu(m, still, ctx, chosen));
    EXPECT_EQ(still, 1);
    MenuAddContext add;
    add.menuPicture = chosen.menuPicture;
    add.disc = DiscType::Svcd;
    add.mplex = "mplex";
    // The multiplexer runs through this callback, so the real mplex is started with the command
    // that AddMenuToProject puts together.
    add.runMux = [](const ToolCommand& command) { return RunTool(command); };
    TreeNode* menu = AddMenuToProject(m, still, chosen.fileName, add);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->data()->HasAudio, 1);
    // The node names the multiplexed result and not the chosen song: song.MP2 became song.mpg in
    // the same folder.
    EXPECT_EQ(menu->data()->AudioFile, appDir.path() + "/song.mpg");
    // failures() tells what went wrong with questions that came up; this also catches expected
    // questions that were never asked, such as a skipped audio step.
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();

    ASSERT_TRUE(BuildImage(f, appDir.path()));
    QString info;
    pelm::testing::RunTool("vcd-info", {"--no-banner", "--show-info-all", "--cue-file", "x.cue"},
                           appDir.path(), &info);
    EXPECT_TRUE(info.contains("number of segments: 2")) << info.toStdString();
}
