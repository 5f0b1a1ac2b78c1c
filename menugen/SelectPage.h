#pragma once
// The still page of a select menu: every taking-part chapter item's
// thumbnail, grabbed from the movie panel, added one item per call to the
// page file over the page background, the text items of the page, the item's
// background picture, its name and the heading. The mark of the chosen item
// is not drawn here; the select menu generator adds it to copies of the page.
#include "menugen/FrameFiles.h"
#include "menugen/MMFont.h"
#include "menugen/MenuGenState.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace pelm {

// What the window says at the time of a select page or zoom render.
struct MenuPageLook {
    QColor background = Qt::black; // ColorBox1
    int page = 1;                  // the page edit's number
    QString heading;               // CDName; empty = none
    TMMFont headingFont{QStringLiteral("MS Sans Serif"), -19, 0xFFFFFF};
    QSize size{704, 576}; // the page: 704 x 576 PAL, 704 x 480 NTSC
};

// The thumbnail the editor's page shows once a chapter picture is taken.
struct PagePreview {
    QImage picture; // the grab, drawn 1:1
    QPoint at;      // its top-left corner on the page
    QString name;   // drawn under it when not empty
    TMMFont font;
    QPoint nameAt;
};
void DrawPagePreview(QImage& page, const PagePreview& preview);
// The item's colour options on its grab: inverted first, grey second.
void ApplyColourOptions(QImage& grab, const pChapter& item);
// Where `item`'s name stands under a picture of `width` x `height` at the
// item's place: centred under it, 4 pixels below.
QPoint NamePosition(const pChapter& item, int width, int height);

// Adds chapter item `itemIndex` to the page: `panel` is the movie panel's
// picture (the video at (2, 2), PicWidth - 5 by PicHeight - 5). The base is
// `baseFile` drawn centred at its own size, or a page in the page colour when
// `baseFile` is empty or missing (a missing file is never made: it may be the
// user's own background's name). Writes the page as a bitmap to `outFile`;
// raises EInOutError when a picture cannot be read or the page not written.
PagePreview RenderSelectMenuPage(const MenuGenState& state, const MenuPageLook& look,
                                 const QImage& panel, const QString& outFile,
                                 const QString& baseFile, int itemIndex);

// The base of a page render: `baseFile` loaded (null when it is empty or does
// not exist); a file that exists but cannot be read raises EInOutError.
QImage LoadPageBase(const QString& baseFile);
// A page of `look`'s size in its colour with `base` centred on it.
QImage PageOnBase(const MenuPageLook& look, const QImage& base);

} // namespace pelm
