#include "menugen/PageRenderer.h"
#include "platform/StrUtils.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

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
                if (!bg.isNull()) {
                    p.drawImage(QRect(c.XPos - 10, c.YPos - 10, c.PicWidth + 15, c.PicHeight + 15),
                                bg);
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
