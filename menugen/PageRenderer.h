#pragma once
// The one redraw of the menu page: background colour, background picture or
// sequence picture, the design guides, the heading, the chapter item boxes of
// the page and the pictures of its text items. A pure function of the model
// and the window's choices; pictures come through a cache, and a picture that
// cannot be loaded is skipped and named in the result.
#include "menugen/MenuGenState.h"
#include "menugen/PictureCache.h"
#include "project/DiscFormat.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace pelm {

// What the window's controls say at the time of the redraw.
struct PageView {
    QColor background = Qt::black; // ColorBox1
    QString pageText = QStringLiteral("1");
    int page = 1;                // the page edit's number
    bool centered = true;        // "Centered"
    bool stretched = false;      // "Stretched"
    bool sequence = false;       // "Sequence Background Files"
    bool design = true;          // design view, else preview
    TvSystem tv = TvSystem::Pal; // the main window's TV system
    QString heading;
    TMMFont headingFont{QStringLiteral("MS Sans Serif"), -19, 0xFFFFFF};
    TMMFont guideFont{QStringLiteral("MS Sans Serif"), -11, 0xFFFFFF};
    bool chapterMode = true;
    int stillMenuMode = 0;
    int chapterLines = 0; // lines of the chapter list
};

struct TextItemPicture {
    bool shown = false;
    QRect rect; // on the page
    QImage picture;
};

struct RenderedPage {
    QImage page;
    QString status;                     // status bar panel 0
    std::vector<TextItemPicture> texts; // one per text item in use
    // The sequence's first picture when one was drawn (the window keeps it).
    QImage sequencePicture;
    // "file: reason" of every picture that could not be loaded.
    QStringList failed;
};

RenderedPage RenderPage(const MenuGenState& state, const PageView& view, PictureCache& pictures);

// Where a background picture of `picture` size sits on `page` when centred;
// integer division truncates toward zero.
QPoint CenteredOffset(const QSize& page, const QSize& picture);
// Top-left corner of line `line` (of `lines`, `width` wide) centred in a box.
QPoint CenteredLinePos(int line, int width, int lineHeight, int lines, int boxWidth, int boxHeight);
// The outline of a rectangle whose right and bottom edges are exclusive.
void OutlineRect(QPainter& p, const QRect& r, const QColor& colour);
// `text` with its cell's top-left corner at (x, y).
void DrawTextAt(QPainter& p, int x, int y, const QString& text);
// The lines of `item` on its own picture: centred and rotated as the item
// says, or (plain) one under the other from the top-left corner.
void DrawTextItemLines(QPainter& p, const pTexte& item, bool plain);

// The item's name in its font, centred under its box. The page and the
// preview of a Create Menu run both write it here, so that the run's
// preview covers the page's name instead of writing a second one beside it.
void DrawChapterName(QPainter& p, const pChapter& c);

// The "Visible TV" frame and the "Menu Heading" band with their labels in
// white, labels in `font`.
void DrawGuides(QPainter& p, TvSystem tv, const TMMFont& font);

// The design guides' geometry.
inline constexpr QRect kVisibleTvPal{28, 35, 690 - 28, 555 - 35};
inline constexpr QRect kVisibleTvNtsc{28, 35, 690 - 28, 459 - 35};
inline constexpr QRect kHeadingBand{30, 37, 688 - 30, 57 - 37};

} // namespace pelm
