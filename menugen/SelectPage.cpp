/*
 * Builds a menu page by layering one chapter item per call onto a base picture. A call cuts the
 * thumbnail from the panel, applies the item's colour options, paints everything in memory, writes
 * the page and returns what an editor needs to repeat the thumbnail and name. No state is kept
 * between calls: items gather on a page only when the caller passes the file written before as the
 * next base.
 */
#include "menugen/SelectPage.h"
#include "menugen/ColourEffects.h"
#include "menugen/PageRenderer.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace pelm {

namespace {

void DrawName(QPainter& p, const QString& name, const TMMFont& font, const QPoint& at) {
    if (name.isEmpty()) {
        return;
    }
    p.setFont(font.qfont());
    p.setPen(font.qcolor());
    DrawTextAt(p, at.x(), at.y(), name);
}

// Text items of the page at frame 0. Nothing scrolls on a still page: a
// centred item is centred in its box, every other one is written line by
// line from the box's top-left corner.
void DrawTextItems(QPainter& p, const MenuGenState& state, int page) {
    const int count = std::clamp(state.TextCount, 0, kMenuItems);
    for (int i = 0; i < count; ++i) {
        const pTexte& t = state.TextItems[size_t(i)];
        // Frame 0 must lie within the item's range: 0 to 24 is drawn, 1 to 24 is skipped unless
        // AllFrames is set.
        const bool inRange = (t.FromFrame <= 0 && 0 <= t.ToFrame) || t.AllFrames;
        if (!t.Visible || t.MenuPage != page || !inRange) {
            continue;
        }
        const QRect box(t.XPos, t.YPos, t.CWidth, t.CHeight);
        if (!t.BackGroundImage.isEmpty()) {
            const QImage bg = LoadToBitmap(t.BackGroundImage);
            if (!bg.isNull() && !box.isEmpty()) {
                p.drawImage(box, bg);
            }
        }
        // The state is const, so the rotation is cleared on a copy.
        pTexte unrotated = t;
        unrotated.RotateBy = 0;
        p.save();
        p.translate(t.XPos, t.YPos);
        DrawTextItemLines(p, unrotated, false);
        p.restore();
    }
}

} // namespace

void ApplyColourOptions(QImage& grab, const pChapter& item) {
    if (item.Inverted) {
        grab = InvertBitmap(grab);
    }
    if (item.Grayscale) {
        GrayscaleBitmap(grab);
    }
}

QPoint NamePosition(const pChapter& item, int width, int height) {
    // Fonts are measured only for a name: a page without texts needs no
    // font system.
    const int nameWidth =
        item.Name.isEmpty() ? 0 : QFontMetrics(item.Font.qfont()).horizontalAdvance(item.Name);
    // At XPos 100 with a picture 95 wide and a name 40 wide, x is 100 + 47 - 20 = 127.
    return QPoint(item.XPos + width / 2 - nameWidth / 2, item.YPos + 4 + height);
}

void DrawPagePreview(QImage& page, const PagePreview& preview) {
    QPainter p(&page);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.drawImage(preview.at, preview.picture);
    DrawName(p, preview.name, preview.font, preview.nameAt);
}

QImage LoadPageBase(const QString& baseFile) {
    if (baseFile.isEmpty() || !QFileInfo::exists(baseFile)) {
        return {};
    }
    return LoadToBitmap(baseFile);
}

QImage PageOnBase(const MenuPageLook& look, const QImage& base) {
    QImage frame(look.size, QImage::Format_RGB32);
    frame.fill(look.background);
    if (!base.isNull()) {
        QPainter p(&frame);
        p.drawImage(CenteredOffset(look.size, base.size()), base);
    }
    return frame;
}

PagePreview RenderSelectMenuPage(const MenuGenState& state, const MenuPageLook& look,
                                 const QImage& panel, const QString& outFile,
                                 const QString& baseFile, int itemIndex) {
    const pChapter& c = state.ChapterItems.at(size_t(itemIndex));
    // At least one pixel each way, since a QImage of size zero is null and cannot be painted on.
    const int w = std::max(1, c.PicWidth - 5);
    const int h = std::max(1, c.PicHeight - 5);
    // The panel's (2, 2)-(W, H) stretched over the whole thumbnail.
    QImage grab(w, h, QImage::Format_RGB32);
    grab.fill(Qt::black);
    {
        // The painter must end before the colour options replace or change the image it paints on.
        QPainter g(&grab);
        // QRect's corners are inclusive: PicWidth 100 gives w = 95, so columns 2 to 94, 93 pixels,
        // are stretched to 95.
        g.drawImage(grab.rect(), panel, QRect(QPoint(2, 2), QPoint(w, h) - QPoint(1, 1)));
    }
    ApplyColourOptions(grab, c);

    const QPoint nameAt = NamePosition(c, w, h);
    QImage frame = PageOnBase(look, LoadPageBase(baseFile));
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // Drawn on every call, so these texts also cover thumbnails already in the base, while
        // this item's own picture goes over them.
        DrawTextItems(p, state, look.page);
        if (!c.Background.isEmpty()) {
            const QImage bg = LoadToBitmap(c.Background);
            if (!bg.isNull()) {
                // With PicWidth 100 this is 119 wide and shows 10 pixels left of the 95 wide
                // thumbnail and 14 right of it.
                p.drawImage(QRect(c.XPos - 10, c.YPos - 10, c.PicWidth + 19, c.PicHeight + 19), bg);
            }
        }
        p.drawImage(QPoint(c.XPos, c.YPos), grab);
        DrawName(p, c.Name, c.Font, nameAt);
        if (!look.heading.isEmpty()) {
            const int tw = QFontMetrics(look.headingFont.qfont()).horizontalAdvance(look.heading);
            DrawName(p, look.heading, look.headingFont, QPoint(look.size.width() / 2 - tw / 2, 40));
        }
    }
    WriteBitmapFile(frame, outFile);

    // Background picture, text items and heading are left out of the preview; they are only in the
    // written page.
    PagePreview preview;
    preview.picture = grab;
    preview.at = QPoint(c.XPos, c.YPos);
    preview.name = c.Name;
    preview.font = c.Font;
    preview.nameAt = nameAt;
    return preview;
}

} // namespace pelm
