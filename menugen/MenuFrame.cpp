/*
 * Composes the frames of a menu and writes their picture files. An item's picture is cut from the
 * editor panel, then drawn over the page background together with the text items and the heading.
 * When a frame has several items, the calls for the lower ones only store their pictures as layer
 * files; the last call reads these back, draws the layers in order, writes the delivery files and
 * removes the layer files. The lower calls must therefore have finished, with the same output
 * name, before the delivering one starts. The picture cache is shared between frames and is
 * reached under one lock.
 */
#include "menugen/MenuFrame.h"

#include "menugen/ColourEffects.h"
#include "menugen/FrameFiles.h"
#include "menugen/PageRenderer.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/PictureScale.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMutex>
#include <QPainter>
#include <algorithm>

namespace pelm {

namespace {

// Only the last extension is replaced: "out/menu.01.bmp" with ".jpg" becomes "out/menu.01.jpg".
QString WithSuffix(const QString& file, const QString& ext) {
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + ext;
}

QString Prefixed(const QString& file, const QString& prefix) {
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + prefix + info.completeBaseName() +
           QStringLiteral(".jpg");
}

// The layers of several frames may be composed at the same time and share the
// cache.
QMutex& CacheLock() {
    // One lock for the whole process, whichever cache is passed in; a function-local static is
    // initialised once even when several threads arrive together.
    static QMutex lock;
    return lock;
}

// A picture through the cache; one that cannot be read stops the frame.
QImage Picture(PictureCache& pictures, const QString& file) {
    // Held during the load as well, so frames that need the same picture do not touch the cache
    // together. The lock is not recursive: a caller that already holds it would block here
    // forever. The locker also releases it when the error below is thrown.
    const QMutexLocker locked(&CacheLock());
    QString error;
    QImage image = pictures.load(file, &error);
    if (!error.isEmpty()) {
        throw EInOutError(error);
    }
    return image;
}

class Composer {
public:
    Composer(const MenuGenState& s, const MenuFrameView& v, const MenuFrameCall& c, PictureCache& p)
        : state(s), view(v), call(c), pictures(p) {}

    ComposedFrame run(const QImage& grab) {
        const pChapter* item = nullptr;
        // An index outside the range means a layer without an item: the grab stays null, and only
        // text items and heading are drawn.
        if (call.itemIndex >= 0 && call.itemIndex < kMenuItems) {
            item = &state.ChapterItems[size_t(call.itemIndex)];
            out.grab = grab;
            out.grabRect = MenuItemPlace(*item);
        }
        if (!call.delivers) {
            // A layer below others keeps its picture for the frame's last layer.
            // The file lives only until that layer has read it back, within
            // the same run, so it is written plainly: syncing it to the disk
            // would cost more than composing the whole frame.
            if (!out.grab.isNull()) {
                WritePlainBitmap(out.grab, LayerFile(call.outFile, call.itemIndex));
            }
            return out;
        }
        // A deep copy, because the page from base() may also sit in the cache and other frames
        // start from it.
        out.page = base().copy();
        QPainter p(&out.page);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // The order of the list is the stacking order: a later entry is drawn over an earlier one.
        for (int index : call.earlier) {
            if (index < 0 || index >= kMenuItems) {
                continue;
            }
            const QString file = LayerFile(call.outFile, index);
            QImage picture;
            // A layer whose grab was null has written no file. Its picture then stays null, but
            // layer() still draws the item's background and name.
            if (QFileInfo::exists(file)) {
                picture = LoadToBitmap(file);
            }
            layer(p, &state.ChapterItems[size_t(index)], picture);
        }
        layer(p, item, out.grab);
        // The painter has to finish before the page is scaled and saved.
        p.end();
        files();
        for (int index : call.earlier) {
            QFile::remove(LayerFile(call.outFile, index));
        }
        return out;
    }

    // One layer as drawn over the ones before: the text items, the item (when
    // there is one) and the heading.
    void layer(QPainter& p, const pChapter* item, const QImage& picture) {
        // Text items are drawn again with each layer, so they cover the items of earlier layers
        // but lie under this layer's own item. The heading comes last and stays on top.
        textItems(p);
        if (item != nullptr) {
            chapter(p, *item, picture);
        }
        if (!view.heading.isEmpty()) {
            const QFont f = view.headingFont.qfont();
            p.setFont(f);
            p.setPen(view.headingFont.qcolor());
            // Centred by its measured width: on a page 720 wide, a heading of 100 pixels starts at
            // 360 - 50 = 310.
            const int tw = QFontMetrics(f).horizontalAdvance(view.heading);
            DrawTextAt(p, out.page.width() / 2 - tw / 2, 40, view.heading);
        }
    }

private:
    // The page colour and the background picture, made once for all the
    // frames that share them.
    QImage base() {
        QImage picture;
        if (!call.background.isEmpty() && QFileInfo::exists(call.background)) {
            // A picture of a background sequence is drawn in its one frame
            // only: kept in the cache, a long menu would hold all of them.
            picture = call.background == state.BackgroundFile ? Picture(pictures, call.background)
                                                              : LoadToBitmap(call.background);
        }
        // The picture's cacheKey stands for its contents, so a page is reused only when picture,
        // page size, colour and placement all agree. Anything new that changes how the base looks
        // must go into this key too.
        const QString key = QStringLiteral("base %1 %2x%3 %4 %5 %6")
                                .arg(picture.cacheKey())
                                .arg(view.pageSize.width())
                                .arg(view.pageSize.height())
                                .arg(view.pageColour.rgba())
                                .arg(view.stretched)
                                .arg(view.centered);
        {
            // Taken only now, since Picture() above takes the same lock itself.
            const QMutexLocker locked(&CacheLock());
            if (QImage made = pictures.made(key); !made.isNull()) {
                return made;
            }
        }
        // Drawn without the lock so that other frames need not wait. Two frames may build the same
        // page at once; the results are equal, so it does not matter which one is kept.
        QImage page(view.pageSize, QImage::Format_RGB32);
        page.fill(view.pageColour);
        if (!picture.isNull()) {
            QPainter p(&page);
            // Stretching wins over centring; with neither, the picture starts at the top left
            // corner and the page edge cuts it off.
            if (view.stretched) {
                p.drawImage(page.rect(), picture);
            } else if (view.centered) {
                p.drawImage(CenteredOffset(page.size(), picture.size()), picture);
            } else {
                p.drawImage(QPoint(0, 0), picture);
            }
        }
        const QMutexLocker locked(&CacheLock());
        pictures.keepMade(key, page);
        return page;
    }

    bool textShown(const pTexte& t) const {
        if (!t.Visible || t.MenuPage != view.page) {
            return false;
        }
        const int f = call.frameIndex;
        // Both ends count: FromFrame 3 and ToFrame 5 show the text at frame indices 3, 4 and 5. A
        // FromFrame above ToFrame shows it at none.
        return t.AllFrames || (t.FromFrame <= f && f <= t.ToFrame);
    }

    void textItems(QPainter& p) {
        // Keeps the index within the items whatever TextCount holds; a negative count draws
        // nothing.
        const int count = std::clamp(state.TextCount, 0, kMenuItems);
        for (int i = 0; i < count; ++i) {
            const pTexte& t = state.TextItems[size_t(i)];
            if (textShown(t)) {
                textItem(p, t, true);
            }
        }
    }

public:
    // One text item: its background picture, then its lines centred, scrolled
    // (when `scrolling`) or one under the other.
    void textItem(QPainter& p, const pTexte& t, bool scrolling) {
        const QRect box(t.XPos, t.YPos, t.CWidth, t.CHeight);
        if (!t.BackGroundImage.isEmpty()) {
            const QImage bg = Picture(pictures, t.BackGroundImage);
            if (!bg.isNull()) {
                p.drawImage(box, bg);
            }
        }
        const QFont font = t.Font.qfont();
        const QFontMetrics fm(font);
        const int lh = fm.height();
        const int lines = int(t.Lines.size());
        p.setFont(font);
        p.setPen(t.Font.qcolor());
        // Centring takes precedence over scrolling. A scrolling text drawn with `scrolling` false
        // falls through to the plain lines at the end.
        if (t.CenterTO) {
            for (int j = 0; j < lines; ++j) {
                const QPoint at = CenteredLinePos(j, fm.horizontalAdvance(t.Lines[j]), lh, lines,
                                                  t.CWidth, t.CHeight);
                DrawTextAt(p, t.XPos + at.x(), t.YPos + at.y(), t.Lines[j]);
            }
        } else if (t.Scroll && scrolling) {
            scrolled(p, t, font, lh);
        } else {
            for (int j = 0; j < lines; ++j) {
                DrawTextAt(p, t.XPos, t.YPos + j * lh, t.Lines[j]);
            }
        }
    }

private:
    // Draws the lines once into a strip as large as the box, then copies the strip in two pieces,
    // so that what leaves on the left comes back on the right. Text beyond the box is cut off by
    // the strip. The strip is opaque and filled with the page colour.
    void scrolled(QPainter& p, const pTexte& t, const QFont& font, int lh) {
        // A box without width or height has nothing to move through.
        if (t.CWidth <= 0 || t.CHeight <= 0) {
            return;
        }
        QImage strip(t.CWidth, t.CHeight, QImage::Format_RGB32);
        strip.fill(view.pageColour);
        {
            QPainter sp(&strip);
            sp.setRenderHint(QPainter::TextAntialiasing, false);
            sp.setFont(font);
            sp.setPen(t.Font.qcolor());
            for (int j = 0; j < int(t.Lines.size()); ++j) {
                DrawTextAt(sp, 0, j * lh, t.Lines[j]);
            }
        }
        // With a box 100 wide and a shift of 30, the columns from 30 on move to the left edge and
        // fill 70 columns.
        const int s = ScrollShift(t.PperF, call.frameIndex, t.CWidth);
        p.drawImage(QRect(t.XPos, t.YPos, t.CWidth - s, t.CHeight), strip,
                    QRect(s, 0, t.CWidth - s, t.CHeight));
        // The second piece is s - 1 columns wide, so there is nothing to copy before s reaches 2.
        if (s > 1) {
            p.drawImage(QRect(t.XPos + t.CWidth - s + 1, t.YPos, s - 1, t.CHeight), strip,
                        QRect(0, 0, s - 1, t.CHeight));
        }
    }

    void chapter(QPainter& p, const pChapter& c, const QImage& grab) {
        if (!c.Background.isEmpty()) {
            const QImage bg = Picture(pictures, c.Background);
            if (!bg.isNull()) {
                // The background reaches past the item on all sides. QRect takes an inclusive
                // corner, hence the QPoint(1, 1): with XPos 100 and PicWidth 174 it covers columns
                // 90 to 282.
                p.drawImage(
                    QRect(QPoint(c.XPos - 10, c.YPos - 10),
                          QPoint(c.XPos + c.PicWidth + 9, c.YPos + c.PicHeight + 9) - QPoint(1, 1)),
                    bg);
            }
        }
        if (!grab.isNull()) {
            const QRect place = MenuItemPlace(c);
            // A menu of a single frame shows the whole picture, since a wipe would leave it partly
            // hidden for good. An empty result draws neither picture nor frame.
            const std::optional<WipeCopy> copy =
                call.frameCount == 1 ? std::optional<WipeCopy>(WipeCopy{grab.rect(), place})
                                     : MenuWipe(c.Style, c.Frames, c.Fade, call.frameCount,
                                                call.frameIndex, grab.size(), place);
            if (copy) {
                p.drawImage(copy->target, grab, copy->source);
                if (c.Framed && c.FrameWidth > 0) {
                    const int w = c.FrameWidth;
                    // The frame lies outside the picture and follows the wiped part, not the final
                    // place: a target of 170x122 with width 2 gives 174x126.
                    const QRect outer = copy->target.adjusted(-w, -w, w, w);
                    const QColor colour = BgrToColor(unsigned(c.FrameColor));
                    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), colour);
                    // QRect::bottom() is the last row inside, hence the + 1: with bottom 135 and
                    // width 2 the bar covers rows 134 and 135.
                    p.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w),
                               colour);
                    p.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), colour);
                    p.fillRect(QRect(outer.right() - w + 1, outer.top(), w, outer.height()),
                               colour);
                }
            }
        }
        if (!c.Name.isEmpty()) {
            const QFont f = c.Font.qfont();
            p.setFont(f);
            p.setPen(c.Font.qcolor());
            // The same size as MenuItemPlace. The name is centred on it and placed 4 pixels below
            // the picture: PicHeight 126 with filters 10 and 6 gives h = 106, so the picture ends
            // at YPos + 116 and the name goes to YPos + 120. A name wider than the picture sticks
            // out on both sides.
            const int w = c.PicWidth - 4;
            const int h = c.PicHeight - 4 - (c.FilterY1 + c.FilterY2);
            const int nw = QFontMetrics(f).horizontalAdvance(c.Name);
            DrawTextAt(p, c.XPos + w / 2 - nw / 2, c.YPos + 4 + h + c.FilterY1, c.Name);
        }
    }

    void files() {
        const int q = view.disc.jpegQuality;
        if (view.saveAlsoBmp) {
            WriteBitmapFile(out.page, call.outFile);
        }
        for (const DeliveryFile& d : DeliveryFiles(call.outFile, call.frameCount == 1, view.disc)) {
            // An empty size asks for the page as composed; an equal one saves a needless scaling.
            if (d.size.isEmpty() || d.size == out.page.size()) {
                SaveJpeg(out.page, d.fileName, q);
            } else {
                SaveJpeg(SmoothScaled(out.page, d.size), d.fileName, q);
            }
        }
    }

    // References only: state, view, call and cache must outlive the composer.
    const MenuGenState& state;
    const MenuFrameView& view;
    const MenuFrameCall& call;
    PictureCache& pictures;
    ComposedFrame out;
};

} // namespace

// The layer's writer and its reader both derive the name here, so calls for one frame need the
// same outFile, and frames composed at the same time need different base names. Item 3 of
// "out/menu05.bmp" gives "out/menu05-3.bmp".
QString LayerFile(const QString& outFile, int item) {
    const QFileInfo info(outFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
           QString::number(item) + QStringLiteral(".bmp");
}

QList<DeliveryFile> DeliveryFiles(const QString& outFile, bool still,
                                  const StillMenuOptions& disc) {
    const QString j = WithSuffix(outFile, QStringLiteral(".jpg"));
    if (disc.disc == DiscType::Svcd) {
        return {{j, MenuFrameSize(disc.disc, disc.tv, still, disc.xsvcd)}};
    }
    // Asked for with `still` false even for a still menu: the "h" file keeps the page size, and
    // the "l" file beside it gets the size of a moving menu.
    const QSize low = MenuFrameSize(disc.disc, disc.tv, false);
    if (still) {
        return {{Prefixed(outFile, QStringLiteral("h")), QSize()},
                {Prefixed(outFile, QStringLiteral("l")), low}};
    }
    return {{j, low}};
}

// Tells which part of the grab goes where in frame f of N, or nothing while the item is hidden.
// With height 120 and 4 frames the step is 120 / 5 = 24: frame 0 shows 24 rows, frame 4 all 120.
// Fading out with N = 25, frames 5 to 19 are whole, frame 20 shows 96 rows and frame 24 none.
std::optional<WipeCopy> MenuWipe(const QString& style, int frames, bool fadeOut, int N, int f,
                                 const QSize& grab, const QRect& place) {
    const int W = grab.width();
    const int H = grab.height();
    const WipeCopy whole{QRect(0, 0, W, H), place};
    if (style == QLatin1String("Normal")) {
        return whole;
    }
    const bool vertical = style == QLatin1String("Fade From Top") ||
                          style == QLatin1String("Fade From Bottom") ||
                          style == QLatin1String("Flip");
    const bool horizontal =
        style == QLatin1String("Fade From Left") || style == QLatin1String("Fade From Right");
    if (!vertical && !horizontal) {
        return std::nullopt;
    }
    // A negative count of appearing frames would divide by zero below.
    const int fr = std::max(0, frames);
    int step = (vertical ? H : W) / (fr + 1);
    if (style == QLatin1String("Flip")) {
        // Flip opens to both sides of the middle line, so each side needs half the step.
        step /= 2;
    }
    int v = 0;
    if (fr < f && f < N - fr - 1) {
        return whole;
    }
    // Tested before the fade-out, so in a menu too short for both the appearing wins.
    if (f <= fr) {
        v = (f + 1) * step;
    } else if (fadeOut) {
        v = (N - f - 1) * step;
    } else {
        return whole;
    }
    // Also reached when the picture has fewer rows or columns than fr + 1, as the step then rounds
    // down to 0.
    if (v <= 0) {
        return std::nullopt;
    }
    const int x = place.x();
    const int y = place.y();
    if (style == QLatin1String("Fade From Top")) {
        // The last v rows go to the top edge, so the picture slides in rather than being
        // uncovered: with H 120 and v 24, rows 96 to 119 are drawn first. The other three
        // directions work alike from their own edge.
        return WipeCopy{QRect(0, H - v, W, v), QRect(x, y, W, v)};
    }
    if (style == QLatin1String("Fade From Bottom")) {
        return WipeCopy{QRect(0, 0, W, v), QRect(x, y + H - v, W, v)};
    }
    if (style == QLatin1String("Fade From Left")) {
        return WipeCopy{QRect(W - v, 0, v, H), QRect(x, y, v, H)};
    }
    if (style == QLatin1String("Fade From Right")) {
        return WipeCopy{QRect(0, 0, v, H), QRect(x + W - v, y, v, H)};
    }
    // Flip: a band opening from the middle line, the whole picture squeezed in.
    const int top = y + H / 2 - v;
    // H - H / 2 is the larger half, so an odd height opens fully: H 121 with v 60 runs from y to y
    // + 121.
    const int bottom = y + H - H / 2 + v;
    return WipeCopy{QRect(0, 0, W, H), QRect(x, top, W, bottom - top)};
}

int ScrollShift(int pperF, int frameIndex, int cWidth) {
    if (cWidth <= 0) {
        return 0;
    }
    // Multiplied in 64 bits, since speed times frame index can exceed an int.
    const qint64 s = qint64(pperF) * frameIndex;
    if (s <= 0) {
        return 0;
    }
    if (s <= cWidth) {
        return int(s);
    }
    // The same as taking CWidth off until the shift is at most CWidth.
    return int((s - 1) % cWidth) + 1;
}

// The visible part of the item on the page, without the strips that FilterY1 and FilterY2 take off
// at top and bottom. GrabMenuItem computes the same size, and the unscaled wipes rely on the two
// agreeing.
QRect MenuItemPlace(const pChapter& c) {
    return QRect(c.XPos, c.YPos + c.FilterY1, c.PicWidth - 4,
                 c.PicHeight - 4 - (c.FilterY1 + c.FilterY2));
}

QImage GrabMenuItem(const pChapter& c, const QImage& panel) {
    const int w = c.PicWidth - 4;
    const int h = c.PicHeight - 4 - (c.FilterY1 + c.FilterY2);
    // Filters that use up the height, such as 60 and 70 of 126, leave no picture; callers take the
    // null image as nothing to draw or store.
    if (w <= 0 || h <= 0) {
        return {};
    }
    // Slightly smaller than the grab, so it is stretched a little: an item of 174x126 without
    // filters reads 168x121 pixels into 170x122.
    const QRect source(QPoint(2, c.FilterY1 + 2),
                       QPoint(c.PicWidth - 4, c.PicHeight - 3 - c.FilterY2) - QPoint(1, 1));
    QImage grab(w, h, QImage::Format_RGB32);
    grab.fill(Qt::black);
    {
        QPainter p(&grab);
        p.drawImage(QRect(0, 0, w, h), panel, source);
    }
    if (c.Inverted) {
        grab = InvertBitmap(grab);
    }
    if (c.Grayscale) {
        GrayscaleBitmap(grab);
    }
    return grab;
}

ComposedFrame ComposeMenuLayer(const MenuGenState& state, const MenuFrameView& view,
                               const QImage& grab, const MenuFrameCall& call,
                               PictureCache& pictures) {
    return Composer(state, view, call, pictures).run(grab);
}

ComposedFrame ComposeMenuFrame(const MenuGenState& state, const MenuFrameView& view,
                               const QImage& panel, const MenuFrameCall& call,
                               PictureCache& pictures) {
    QImage grab;
    if (call.itemIndex >= 0 && call.itemIndex < kMenuItems) {
        grab = GrabMenuItem(state.ChapterItems[size_t(call.itemIndex)], panel);
    }
    return ComposeMenuLayer(state, view, grab, call, pictures);
}

// A page without chapter items and heading. Visible text items of every menu page and frame range
// appear, because only Visible is tested, and the background is centred whatever the view says.
QImage StillMenuPage(const MenuGenState& state, const MenuFrameView& view, PictureCache& pictures) {
    QImage page(view.pageSize, QImage::Format_RGB32);
    page.fill(view.pageColour);
    QPainter p(&page);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (!state.BackgroundFile.isEmpty()) {
        const QImage bg = LoadToBitmap(state.BackgroundFile);
        if (!bg.isNull()) {
            p.drawImage(CenteredOffset(page.size(), bg.size()), bg);
        }
    }
    // The composer keeps a reference to the call, so it needs a named object that lives as long.
    // Its values are not read here, as only scrolling text would use the frame index.
    const MenuFrameCall none;
    Composer composer(state, view, none, pictures);
    const int count = std::clamp(state.TextCount, 0, kMenuItems);
    for (int i = 0; i < count; ++i) {
        const pTexte& t = state.TextItems[size_t(i)];
        if (t.Visible) {
            composer.textItem(p, t, false);
        }
    }
    return page;
}

} // namespace pelm
