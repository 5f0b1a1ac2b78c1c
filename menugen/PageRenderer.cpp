#include "menugen/PageRenderer.h"
#include "platform/StrUtils.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace pelm {

QPoint CenteredOffset(const QSize& page, const QSize& picture) {
    // C++ division truncates toward zero, as the page layout expects.
    return QPoint((page.width() - picture.width()) / 2, (page.height() - picture.height()) / 2);
}

QPoint CenteredLinePos(int line, int width, int lineHeight, int lines, int boxWidth,
                       int boxHeight) {
    const int total = lineHeight * lines;
    const int x = int(Round(boxWidth / 2.0 - width / 2.0));
    const int y = line * lineHeight + int(Round(boxHeight / 2.0 - total / 2.0));
    return QPoint(x, y);
}

void OutlineRect(QPainter& p, const QRect& r, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    // An opaque outline of at least 2 x 2 pixels wholly on an untransformed
    // canvas is four one-pixel bands, the very pixels the rectangle's pen
    // draws, without the pen's set-up. (The pen's clipping at the canvas's
    // edges and its one-pixel case differ.)
    const QPaintDevice* canvas = p.device();
    if (colour.alpha() == 255 && r.width() >= 2 && r.height() >= 2 && canvas != nullptr &&
        canvas->devType() == QInternal::Image && canvas->devicePixelRatio() == 1.0 &&
        QRect(0, 0, canvas->width(), canvas->height()).contains(r) && !p.hasClipping() &&
        p.transform().isIdentity() && p.compositionMode() == QPainter::CompositionMode_SourceOver &&
        p.opacity() == 1.0) {
        p.fillRect(QRect(r.x(), r.y(), r.width(), 1), colour);
        p.fillRect(QRect(r.x(), r.bottom(), r.width(), 1), colour);
        p.fillRect(QRect(r.x(), r.y(), 1, r.height()), colour);
        p.fillRect(QRect(r.right(), r.y(), 1, r.height()), colour);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    p.restore();
}

void DrawTextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}

void DrawTextItemLines(QPainter& p, const pTexte& item, bool plain) {
    const QFont font = item.Font.qfont();
    p.save();
    p.setFont(font);
    p.setPen(item.Font.qcolor());
    const QFontMetrics fm(font);
    const int lh = fm.height(); // the height of "Text": the font's cell height
    const int lines = int(item.Lines.size());
    for (int j = 0; j < lines; ++j) {
        const QString& line = item.Lines[j];
        QPoint at(0, j * lh);
        if (!plain && item.CenterTO) {
            at = CenteredLinePos(j, fm.horizontalAdvance(line), lh, lines, item.CWidth,
                                 item.CHeight);
        }
        if (!plain && item.RotateBy != 0) {
            p.save();
            p.translate(at);
            p.rotate(-item.RotateBy); // counter-clockwise about the line's start
            DrawTextAt(p, 0, 0, line);
            p.restore();
        } else {
            DrawTextAt(p, at.x(), at.y(), line);
        }
    }
    p.restore();
}

void DrawChapterName(QPainter& p, const pChapter& c) {
    if (c.Name.isEmpty()) {
        return;
    }
    const QFont nf = c.Font.qfont();
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(nf);
    p.setPen(c.Font.qcolor());
    const int nw = QFontMetrics(nf).horizontalAdvance(c.Name);
    DrawTextAt(p, c.XPos + (c.PicWidth - 5) / 2 - nw / 2, c.YPos + c.PicHeight - 1, c.Name);
    p.restore();
}

void DrawGuides(QPainter& p, TvSystem tv, const TMMFont& font) {
    const bool pal = tv == TvSystem::Pal;
    p.save();
    p.setFont(font.qfont());
    p.setPen(Qt::white);
    OutlineRect(p, pal ? kVisibleTvPal : kVisibleTvNtsc, Qt::white);
    DrawTextAt(p, 34, pal ? 535 : 439, QStringLiteral("Visible TV"));
    OutlineRect(p, kHeadingBand, Qt::white);
    DrawTextAt(p, 34, 40, QStringLiteral("Menu Heading"));
    p.restore();
}

namespace {

// The pixel of a picture `source` pixels long that each of `count` pixels from
// `first` on, of a span `target` long, shows when the picture is stretched
// over the span as the raster engine does without smoothing: the picture's
// pixel under the pixel's centre, taken a hair before the centre (so a centre
// on a pixel border takes the pixel before it). The engine reaches the centre
// in fixed point, a little short of it: where a centre lies so near a border
// that the engine's figure could fall on either side of it (within `slack`
// pixels of the page), there is no sure answer and the list stays unmade.
bool StretchedSamples(int source, int target, int first, int count, int slackPixels,
                      std::vector<int>& samples) {
    samples.resize(size_t(count));
    // The centre of pixel i is (2i + 1) * source / (2 * target) in the
    // picture; below `slack` (in those units) past a border, unsure.
    const qint64 den = 2LL * target;
    const qint64 slack = (qint64(slackPixels) + 2) * den / 65536 + 2LL * source / 65536 + 2;
    for (int i = 0; i < count; ++i) {
        const qint64 num = (2LL * (first + i) + 1) * source;
        qint64 pixel = num / den;
        const qint64 past = num % den;
        if (past == 0) {
            --pixel;
        } else if (past <= slack) {
            return false;
        }
        samples[size_t(i)] = int(std::clamp<qint64>(pixel, 0, source - 1));
    }
    return true;
}

// Draws the 24-bit `picture` stretched over `target` on the 32-bit page that
// `p` paints untransformed and unclipped, the same pixels as p.drawImage
// draws, which samples a 24-bit picture pixel by pixel through its general
// path. False, with nothing drawn, where that is not sure: then the caller
// draws it with the painter.
bool StretchOpaquePicture(QPainter& p, QImage& page, const QRect& target, const QImage& picture) {
    if (picture.format() != QImage::Format_RGB888 || page.format() != QImage::Format_RGB32 ||
        !page.isDetached() || !p.transform().isIdentity() || p.hasClipping() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0 ||
        picture.width() * picture.height() <= 1) {
        return false;
    }
    const QRect area = target & page.rect();
    if (area.isEmpty()) {
        return true;
    }
    const int slack = std::max(page.width(), page.height());
    std::vector<int> columns;
    std::vector<int> rows;
    if (!StretchedSamples(picture.width(), target.width(), area.left() - target.left(),
                          area.width(), slack, columns) ||
        !StretchedSamples(picture.height(), target.height(), area.top() - target.top(),
                          area.height(), slack, rows)) {
        return false;
    }
    for (int& column : columns) {
        column *= 3; // the byte of the pixel in its row
    }
    const size_t width = columns.size();
    for (int j = 0; j < area.height(); ++j) {
        const uchar* from = picture.constScanLine(rows[size_t(j)]);
        QRgb* to = reinterpret_cast<QRgb*>(page.scanLine(area.top() + j)) + area.left();
        for (size_t i = 0; i < width; ++i) {
            const uchar* rgb = from + columns[i];
            to[i] = 0xff000000u | (uint(rgb[0]) << 16) | (uint(rgb[1]) << 8) | uint(rgb[2]);
        }
    }
    return true;
}

class Renderer {
public:
    Renderer(const MenuGenState& s, const PageView& v, PictureCache& c)
        : state(s), view(v), cache(c) {}

    RenderedPage run() {
        out.page = QImage(state.PageWidth, state.PageHeight, QImage::Format_RGB32);
        out.page.fill(view.background);
        out.status = QStringLiteral("Page ") + view.pageText;
        backgroundPicture();
        sequencePicture();
        {
            QPainter p(&out.page);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            if (view.design) {
                DrawGuides(p, view.tv, view.guideFont);
            }
            heading(p);
            if (view.stillMenuMode != 1) {
                chapterItems(p);
            }
        }
        textItems();
        return out;
    }

private:
    QImage picture(const QString& file) {
        QString error;
        QImage image = cache.load(file, &error);
        if (!error.isEmpty() && !out.failed.contains(error)) {
            out.failed << error;
        }
        return image;
    }

    void backgroundPicture() {
        if (state.BackgroundFile.isEmpty()) {
            return;
        }
        const QImage bg = picture(state.BackgroundFile);
        if (bg.isNull()) {
            return;
        }
        QPainter p(&out.page);
        const QPoint at = view.centered ? CenteredOffset(out.page.size(), bg.size()) : QPoint();
        p.drawImage(at, bg);
        if (view.stretched) {
            p.drawImage(out.page.rect(), bg);
        }
    }

    void sequencePicture() {
        if (!view.sequence) {
            return;
        }
        const QString file = state.SeqDir + state.SeqFirstName + state.SeqExt;
        if (!QFileInfo::exists(file)) {
            return;
        }
        const QImage seq = picture(file);
        if (seq.isNull()) {
            return;
        }
        out.sequencePicture = seq;
        out.page = seq.convertToFormat(QImage::Format_RGB32);
    }

    void heading(QPainter& p) {
        const QFont f = view.headingFont.qfont();
        p.setFont(f);
        p.setPen(view.headingFont.qcolor());
        const int tw = QFontMetrics(f).horizontalAdvance(view.heading);
        DrawTextAt(p, out.page.width() / 2 - tw / 2, 40, view.heading);
    }

    void chapterItems(QPainter& p) {
        // The chapter labels take the face the canvas had: the heading's for
        // the first item drawn, the previous item's font after that.
        QString labelFace = view.headingFont.Name();
        for (const int i : TakingPartItems(state, view.chapterLines, view.page)) {
            const pChapter& c = state.ChapterItems[size_t(i)];
            if (!c.Background.isEmpty()) {
                const QImage bg = picture(c.Background);
                const QRect box(c.XPos - 10, c.YPos - 10, c.PicWidth + 15, c.PicHeight + 15);
                if (!bg.isNull() && !StretchOpaquePicture(p, out.page, box, bg)) {
                    p.drawImage(box, bg);
                }
            }
            OutlineRect(
                p,
                QRect(QPoint(c.XPos, c.YPos + c.FilterY1),
                      QPoint(c.XPos + c.PicWidth - 5, c.YPos + c.PicHeight - 5 - c.FilterY2) -
                          QPoint(1, 1)),
                Qt::white);
            if (view.design) {
                TMMFont labelFont(labelFace, -MulDiv(8, 96, 72), 0xFFFFFF);
                const QFont lf = labelFont.qfont();
                p.setFont(lf);
                const QString label =
                    (view.chapterMode ? QStringLiteral("Chapter ") : QStringLiteral("MPEG ")) +
                    QString::number(i + 1);
                const QFontMetrics fm(lf);
                p.fillRect(QRect(c.XPos + 3, c.YPos + 3, fm.horizontalAdvance(label), fm.height()),
                           Qt::black);
                p.setPen(Qt::white);
                DrawTextAt(p, c.XPos + 3, c.YPos + 3, label);
            }
            DrawChapterName(p, c);
            labelFace = c.Font.Name();
        }
    }

    void textItems() {
        const int count = std::clamp(state.TextCount, 0, kMenuItems);
        out.texts.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const pTexte& t = state.TextItems[size_t(i)];
            TextItemPicture& r = out.texts[size_t(i)];
            r.rect = QRect(t.XPos, t.YPos, t.CWidth, t.CHeight);
            if (!t.Visible || t.MenuPage != view.page) {
                continue;
            }
            r.shown = true;
            if (t.CWidth <= 0 || t.CHeight <= 0) {
                continue;
            }
            r.picture = QImage(t.CWidth, t.CHeight, QImage::Format_RGB32);
            r.picture.fill(Qt::black);
            QPainter p(&r.picture);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            bool drawn = false;
            if (!t.BackGroundImage.isEmpty()) {
                const QImage bg = picture(t.BackGroundImage);
                if (!bg.isNull()) {
                    p.drawImage(r.picture.rect(), bg);
                    drawn = true;
                }
            }
            if (!drawn) {
                p.drawImage(QPoint(0, 0), out.page, r.rect);
            }
            DrawTextItemLines(p, t, false);
            if (view.design) {
                OutlineRect(p, r.picture.rect(), Qt::white);
            }
        }
    }

    const MenuGenState& state;
    const PageView& view;
    PictureCache& cache;
    RenderedPage out;
};

} // namespace

RenderedPage RenderPage(const MenuGenState& state, const PageView& view, PictureCache& pictures) {
    return Renderer(state, view, pictures).run();
}

} // namespace pelm
