#include "MediaFixtures.h"
#include "platform/MediaDisplayWidget.h"

#include <QFrame>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::frameNumberOf;

namespace {

QImage grabOf(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the display window shows is what the player's display image holds,
// at the display rectangle, in whichever window is the display now.
TEST(MediaDisplay, GrabOfTheDisplayWindowIsThePlayersPicture) {
    const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
    ASSERT_FALSE(file.isEmpty());
    QWidget top;
    auto* panel1 = new QFrame(&top);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setGeometry(0, 0, 249, 185);
    auto* panel2 = new QFrame(&top);
    panel2->setGeometry(0, 200, 325, 245);
    top.resize(400, 500);
    top.show();

    MediaPlayer player;
    MediaDisplayWidget::attach(player, panel1);
    ASSERT_TRUE(player.open(file));
    player.setDisplayRect(QRect(2, 2, 244, 180));
    ASSERT_TRUE(player.seek(131));

    QImage shot = grabOf(*panel1);
    EXPECT_EQ(shot.copy(2, 2, 244, 180),
              player.displayImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(frameNumberOf(shot.copy(2, 2, 244, 180)), 131);

    ASSERT_TRUE(player.step());
    EXPECT_EQ(frameNumberOf(grabOf(*panel1).copy(2, 2, 244, 180)), 132);

    // Another window and size: the picture moves there, the first window no
    // longer shows it.
    MediaDisplayWidget::attach(player, panel2);
    player.setDisplayRect(QRect(2, 2, 320, 240));
    shot = grabOf(*panel2);
    EXPECT_EQ(shot.copy(2, 2, 320, 240),
              player.displayImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(frameNumberOf(shot.copy(2, 2, 320, 240)), 132);
    EXPECT_NE(frameNumberOf(grabOf(*panel1).copy(2, 2, 244, 180)), 132);

    // Back again; a display window that goes away leaves the player without one.
    MediaDisplayWidget::attach(player, panel1);
    player.setDisplayRect(QRect(2, 2, 244, 180));
    EXPECT_EQ(frameNumberOf(grabOf(*panel1).copy(2, 2, 244, 180)), 132);
    delete panel1;
    EXPECT_EQ(player.display(), nullptr);
    EXPECT_TRUE(player.seek(3));
}

} // namespace
