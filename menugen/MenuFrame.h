#pragma once
// One frame of a still or motion menu: the chapter picture taken from the movie
// panel, laid over the page background, the page's text items, the item's own
// background, its wipe and outline, its name and the heading, written as the
// numbered frame files the encoders read. A frame is built up over several
// calls, one per chapter item shown in it, in chapter-list order. A layer
// below others keeps only its item's picture (a small bitmap beside the frame
// file); the last layer draws the whole frame once: the page background, then
// for every layer in order the text items, the item and the heading, exactly as
// if each layer had been drawn over the one before, and writes it in the size of
// the target disc format. So a frame is encoded once and loses nothing between
// its layers.
#include "menugen/MenuGenState.h"
#include "menugen/PictureCache.h"
#include "production/StillMenu.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace pelm {

// What the menu generator window and the main window say while a menu is made.
struct MenuFrameView {
    QSize pageSize{704, 576};      // PageImage
    QColor pageColour = Qt::black; // ColorBox1
    int page = 1;                  // the MenuPage edit
    bool stretched = false;        // "Stretched"
    bool centered = true;          // "Centered"
    QString heading;               // CDName
    TMMFont headingFont;           // FontDialog1
    bool saveAlsoBmp = false;      // "Save also as BMP for better Quality (only TMPGEnc)"
    StillMenuOptions disc;         // TV system, disc type (VCD 1.1 as VCD), "X", JPEGQ
};

// One call of the compositor.
struct MenuFrameCall {
    QString outFile; // the frame's bitmap name: <work folder>/seq-NNNNNNN.bmp
    // What the frame starts from: a picture file (the page background or this
    // frame's background sequence picture), or the page colour when empty or
    // missing.
    QString background;
    // The items whose layers lie below this one in this frame, in list order;
    // their pictures are in their layer files.
    std::vector<int> earlier;
    bool firstFrame = false; // the item's first frame: the editor's preview is updated
    int frameIndex = 0;      // counted from 0
    int frameCount = 1;      // N; 1 is a still menu
    int itemIndex = -1;      // the chapter item; -1 for a frame no item shows
    bool delivers = false;   // the frame's last layer: write the target-size files
};

struct ComposedFrame {
    QImage grab;    // the item's picture as grabbed (inverted, grey); null without item
    QRect grabRect; // where the whole picture lies on the page
    QImage page;    // the frame as composed (page size); null below the last layer
};

// The file in which a layer below others keeps item `item`'s picture of the
// frame `outFile` ("seq-0000012.bmp" -> "seq-0000012-3.bmp").
QString LayerFile(const QString& outFile, int item);

// A file the last layer of a frame writes: `size` empty means the page as it is.
struct DeliveryFile {
    QString fileName;
    QSize size;
    bool operator==(const DeliveryFile&) const = default;
};

// The target-size files of a frame whose bitmap name is `outFile`: SVCD the
// J-name at 704 (still) or 480 (motion) wide, 720 with "X"; VCD motion the
// J-name at 352 wide; VCD still the page to the H-name and 352 wide to the
// L-name. Heights: 576 PAL, 480 NTSC (VCD: 288, 240).
QList<DeliveryFile> DeliveryFiles(const QString& outFile, bool still, const StillMenuOptions& disc);

// The picture's place and source during a wipe. `style` is the item's Style,
// `frames` its Frames (taken as 0 when negative), N the frame count, f the
// frame, W x H the grab and `place` the whole picture's place on the page.
// Empty when nothing of the picture is drawn in this frame.
struct WipeCopy {
    QRect source; // in the grab
    QRect target; // on the page
    bool operator==(const WipeCopy&) const = default;
};
std::optional<WipeCopy> MenuWipe(const QString& style, int frames, bool fadeOut, int N, int f,
                                 const QSize& grab, const QRect& place);

// The shift of a scrolling text item in frame `frameIndex`: PperF pixels per
// frame, wrapped into 1 .. CWidth once it passes the box's width; 0 for a box
// without width.
int ScrollShift(int pperF, int frameIndex, int cWidth);

// Where item `item`'s whole picture lies on the page.
QRect MenuItemPlace(const pChapter& item);

// The item's picture in a frame: the panel's video (PicWidth x PicHeight,
// video at (2, 2)) between the item's filter lines, stretched to the grab's
// size, inverted and made grey when the item says so. Null for an item too
// small to show a picture.
QImage GrabMenuItem(const pChapter& item, const QImage& panel);

// Composes and writes one frame layer whose item picture `grab` was taken
// already (GrabMenuItem). Layers of different frames may be composed at the
// same time on other threads, sharing `pictures`, once the lower layers of
// each frame are written.
ComposedFrame ComposeMenuLayer(const MenuGenState& state, const MenuFrameView& view,
                               const QImage& grab, const MenuFrameCall& call,
                               PictureCache& pictures);

// Composes and writes one frame layer. `panel` is the movie panel's picture
// (PicWidth x PicHeight, video at (2, 2)). Pictures that cannot be read and
// files that cannot be written raise EInOutError naming the file.
ComposedFrame ComposeMenuFrame(const MenuGenState& state, const MenuFrameView& view,
                               const QImage& panel, const MenuFrameCall& call,
                               PictureCache& pictures);

// The page of a still menu made from a still menu item: the background picture
// centred at its own size on the page colour, and every visible text item
// (whatever its page and frames), none scrolled.
QImage StillMenuPage(const MenuGenState& state, const MenuFrameView& view, PictureCache& pictures);

} // namespace pelm
