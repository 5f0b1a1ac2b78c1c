/*
 * Tests an image control's callbacks and the prompt for a font with its colour. The control's
 * handlers note what they receive in a list, which shows their order as well as their values. The
 * prompt tests queue an answer in a ScriptedPrompt before PromptFont asks for it, and one test
 * builds the dialog directly.
 */
#include "frame/MMImage.h"
#include "MouseEvents.h"
#include "platform/FontColourDialog.h"
#include "platform/ScriptedPrompt.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace pelm;

TEST(MMImage, ReleaseInsideDeliversClickBeforeReleaseAndKeepsItsIndex) {
    QWidget window;
    auto* image = new TMMImage(&window);
    image->Index = 7;
    // The control is set off by 10,10 inside the window, yet the handlers are expected to report
    // 5,6: positions count from the control's own corner.
    image->setGeometry(10, 10, 50, 40);
    window.show();
    QStringList events;
    image->OnMouseDown = [&](TMMImage* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        events << QStringLiteral("down %1 %2,%3").arg(s->Index).arg(x).arg(y);
    };
    image->OnClick = [&](TMMImage* s) { events << QStringLiteral("click %1").arg(s->Index); };
    image->OnMouseUp = [&](TMMImage* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        events << QStringLiteral("up %1 %2,%3").arg(s->Index).arg(x).arg(y);
    };
    pelm::testing::click(image, QPoint(5, 6));
    EXPECT_EQ(events, (QStringList{"down 7 5,6", "click 7", "up 7 5,6"}));
    events.clear();
    pelm::testing::click(image, QPoint(5, 6), Qt::RightButton);
    EXPECT_EQ(events, (QStringList{"down 7 5,6", "up 7 5,6"})) << "a right click is no click";
}

TEST(MMImage, CanvasIsTheControlsSizeAndIsWhatAGrabShows) {
    QWidget window;
    auto* image = new TMMImage(&window);
    image->setGeometry(0, 0, 30, 20);
    image->Canvas().fill(Qt::red);
    bool overlay = false;
    image->OnPaintOverlay = [&](QPainter&) { overlay = true; };
    EXPECT_EQ(image->Picture().size(), QSize(30, 20));
    // Grabbing renders the control, which runs the overlay handler; only after this line can the
    // overlay flag be true.
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 10), QColor(Qt::red));
    EXPECT_TRUE(overlay);
    EXPECT_EQ(image->Picture().pixelColor(15, 10), QColor(Qt::red))
        << "the overlay is not drawn into";
}

TEST(FontPrompt, GivesTheFontWithItsColourAndKeepsBothWhenCancelled) {
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPixelSize(11);
    {
        // The script lives for this block only, so the cancelled prompt below begins with a script
        // of its own.
        ScriptedPrompt script;
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setPixelSize(19);
        serif.setBold(true);
        script.expectFont(serif, 0x0000FF);
        const FontChoice c = PromptFont(QStringLiteral("Font"), start, 0xFFFFFF);
        EXPECT_TRUE(c.accepted);
        EXPECT_EQ(c.font.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(c.font.pixelSize(), 19);
        EXPECT_TRUE(c.font.bold());
        EXPECT_EQ(c.colour, 0x0000FFu);
        EXPECT_EQ(script.seen().at(0).value, 0xFFFFFFu) << "the dialog starts from the colour";
        EXPECT_TRUE(script.failures().isEmpty());
    }
    {
        ScriptedPrompt script;
        script.expectCancel(PromptKind::Font);
        const FontChoice c = PromptFont(QStringLiteral("Font"), start, 0x123456);
        EXPECT_FALSE(c.accepted);
        // A cancelled prompt hands back the font and colour it was given, so the result holds
        // usable values even when accepted is false.
        EXPECT_EQ(c.font, start);
        EXPECT_EQ(c.colour, 0x123456u);
    }
}

TEST(FontPrompt, DialogOffersTheColourBesideTheFont) {
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPointSize(14);
    FontColourDialog dlg(start, QColor(10, 20, 30));
    EXPECT_EQ(dlg.selectedColour(), QColor(10, 20, 30));
    EXPECT_EQ(dlg.selectedFont().family(), QStringLiteral("DejaVu Sans"));
    // Looks the colour control up by its object name, so renaming that object breaks this test.
    EXPECT_NE(dlg.findChild<QWidget*>(QStringLiteral("FontColour")), nullptr);
    dlg.setColour(Qt::yellow);
    EXPECT_EQ(dlg.selectedColour(), QColor(Qt::yellow));
}
