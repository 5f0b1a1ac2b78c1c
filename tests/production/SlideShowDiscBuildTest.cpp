// End to end: three pictures become still MPEGs through the real encoders, are
// pasted as a slide show under a still main menu, the real vcdxbuild makes the
// image, and vcdxrip reads back one segment per picture beside the menu's.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "platform/PictureFiles.h"

#include "production/SlideShowEncode.h"
#include "project/ProjectItems.h"
#include "project/SlideShow.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

// The steps hand their files on through appDir, so the results a later step rests on are checked
// with ASSERT: the test stops where the fault arose and not at a puzzling disc description.
TEST(SlideShowDiscBuild, ThreePicturesBecomeSegmentsOfARealImage) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    Fixture f = VcdImageProject(appDir.path(), "SLIDES");
    ProjectModel& m = *f.Model;
    const QString still = TestMedium(Media::VcdStill);
    ASSERT_FALSE(still.isEmpty());
    TreeNode* menu = AddMenuNode(m, nullptr, 1, still);
    ASSERT_NE(menu, nullptr);
    // A disc needs one sequence track at least.
    const QString movie = TestMedium(Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    // Added before the show, so the movie takes the menu's first key and the show its second;
    // keys[1] below counts on this order.
    ASSERT_NE(AddMPEGFile(m, movie, menu), nullptr);

    // Two pictures share a file name in different folders.
    QDir(appDir.path()).mkpath("one");
    QDir(appDir.path()).mkpath("two");
    QStringList pictures;
    const QColor colours[] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};
    const QString names[] = {"one/IMG_0001.jpg", "two/IMG_0001.jpg", "one/last.jpg"};
    for (int i = 0; i < 3; ++i) {
        // The widths are 320, 360 and 400 at one height, so the encoder meets three different
        // picture shapes.
        QImage picture(320 + 40 * i, 240, QImage::Format_RGB888);
        picture.fill(colours[i]);
        // The unnamed painter ends with this statement, so the drawing is finished before the
        // picture is saved.
        QPainter(&picture).fillRect(20 * i, 20, 60, 40, Qt::white);
        pictures << appDir.filePath(names[i]);
        SaveJpeg(picture, pictures.last(), 90);
    }

    StillMenuOptions options;
    options.disc = DiscType::Vcd20;
    const auto failures =
        ConvertSlideShow(pictures, appDir.path(), options, FindStillTools(),
                         [](const ToolCommand& command) { return pelm::RunTool(command); });
    // Reported one by one before the ASSERT ends the test, so the output names each failed picture
    // and its reason.
    for (const SlideFailure& failure : failures)
        ADD_FAILURE() << failure.picture.toStdString() << ": " << failure.reason.toStdString();
    ASSERT_TRUE(failures.empty());
    const QStringList encoded = SlideShowFiles(appDir.path(), pictures);
    ASSERT_EQ(encoded.size(), 3);
    // Both come from an IMG_0001.jpg. Were the output named after the file name alone, the second
    // picture would overwrite the first.
    EXPECT_NE(encoded[0], encoded[1]);
    for (const QString& file : encoded)
        EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();

    // The paste takes no node as an argument; the selection tells it which menu the show belongs
    // to.
    m.Tree.select(menu);
    ASSERT_EQ(PasteSlideShow(m, pictures, appDir.path()), SlidePaste::Added);

    ASSERT_TRUE(BuildImage(f, appDir.path()));
    const QString ripDir = appDir.filePath("rip");
    ASSERT_TRUE(RipImage(appDir.path(), ripDir));
    QFile description(ripDir + "/videocd.xml");
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(description.readAll());
    static const QRegularExpression segment(R"re(<segment-item src="([^"]+)" id="([^"]+)")re");
    QStringList ids;
    for (auto it = segment.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        ids << match.captured(2);
        EXPECT_GT(QFileInfo(QDir(ripDir).filePath(match.captured(1))).size(), 0)
            << match.captured(1).toStdString();
    }
    // One for the menu's still and three for the pictures; the movie is a sequence and does not
    // count here.
    EXPECT_EQ(ids.size(), 4) << xml.toStdString();
    // On the disc the menu's second key starts the show, whose pictures follow
    // one another in slide order and end on the menu.
    static const QRegularExpression selection(
        R"re(<selection id="([^"]+)">.*?<next ref="([^"]+)".*?<play-item ref="([^"]+)"/>(.*?)</selection>)re",
        QRegularExpression::DotMatchesEverythingOption);
    // All three are keyed by selection id: the selection that follows, the item it plays, and the
    // rest of its element, which holds the select lines.
    QMap<QString, QString> next, item, selects;
    for (auto it = selection.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        next[match.captured(1)] = match.captured(2);
        item[match.captured(1)] = match.captured(3);
        selects[match.captured(1)] = match.captured(4);
    }
    // Looks up the id by its value: the menu is the selection that plays the first segment. If
    // none does, the id is empty, no keys are found and the size check below fails.
    const QString menuId = item.key("segment-0000");
    static const QRegularExpression select(R"re(<select ref="([^"]+)")re");
    QStringList keys;
    for (auto it = select.globalMatch(selects[menuId]); it.hasNext();)
        keys << it.next().captured(1);
    ASSERT_EQ(keys.size(), 2) << xml.toStdString();
    QStringList shown;
    // Follows the next links from the show's first slide until they return to the menu. A chain
    // that never returns is cut off at five entries, which cannot equal the three expected.
    for (QString at = keys[1]; at != menuId && shown.size() < 5; at = next[at])
        shown << item[at];
    EXPECT_EQ(shown, QStringList({"segment-0001", "segment-0002", "segment-0003"}))
        << xml.toStdString();
}
