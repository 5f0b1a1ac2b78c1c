/*
 * Turns a chapter's movie into a numbered series of page pictures in which the thumbnail grows to
 * the whole page. PlanZoom fixes the step count and the distances to the page's edges, and
 * MakeZoom walks the steps: it grabs the panel, has RenderZoomFrame compose the page, writes the
 * file, then enlarges the panel and steps the movie for the next grab. The grab is therefore
 * always one growth step behind the target it is stretched into.
 */
#include "menugen/ZoomFrames.h"
#include "menugen/FrameFiles.h"
#include "menugen/MoviePanel.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "project/ProjectModel.h"

#include <QPainter>
#include <cmath>

namespace pelm {

double MenuFrameRate(TvSystem tv, const QString& ntscRate) {
    if (const std::optional<double> rate = DiscFrameRate(tv, ntscRate)) {
        return *rate;
    }
    throw EConvertError(QStringLiteral("The NTSC frame rate %1 is not a number above 0: enter the "
                                       "rate of your NTSC movies (29.97) in the settings.")
                            .arg(ntscRate));
}

// With xl 99, xr 495 and n 99 each step adds 1 + 5 pixels, so dx(10) is 60. The sum is rounded
// once here, while target() rounds each edge by itself, so the two can differ by a pixel.
int ZoomPlan::dx(int s) const {
    return n > 0 ? int(Round(xl / n * s + xr / n * s)) : 0;
}

int ZoomPlan::dy(int s) const {
    return n > 0 ? int(Round(yt / n * s + yb / n * s)) : 0;
}

QRect ZoomPlan::target(int s) const {
    if (n <= 0) {
        return QRect(x, y, width, height);
    }
    // QRect built from two points includes the second one, hence the - 1. With x 99, width 126 and
    // xr 495, right is 720 at s = n and the last column is 719.
    const int left = x - int(Round(xl / n * s));
    const int top = y - int(Round(yt / n * s));
    const int right = x + width + int(Round(xr / n * s));
    const int bottom = y + height + int(Round(yb / n * s));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

ZoomPlan PlanZoom(const pChapter& item, double fps, const QSize& page) {
    ZoomPlan plan;
    plan.fps = fps;
    // Growth takes about 3.3 seconds and the hold about one second plus five frames. At 29.97 this
    // gives n = 99 and k = 35, so frames() is 99 + 1 + 35 = 135.
    plan.n = int(Round(3.3 * fps));
    plan.k = int(Round(fps + 5));
    plan.x = item.XPos;
    plan.y = item.YPos;
    plan.width = item.PicWidth;
    plan.height = item.PicHeight;
    plan.xl = item.XPos;
    plan.yt = item.YPos;
    plan.xr = page.width() - (item.XPos + item.PicWidth);
    plan.yb = page.height() - (item.YPos + item.PicHeight);
    return plan;
}

// Sizes the grab by the growth of step s - 1, because MakeZoom enlarges the panel only after a
// step is written; step 0 finds it at thumbnail size. Colour options touch the grab alone, not the
// page. The background goes down before the grab, which covers it as it grows.
QImage RenderZoomFrame(const pChapter& item, const MenuPageLook& look, const ZoomPlan& plan, int s,
                       const QImage& panel, const QImage& base, const QImage& background,
                       PagePreview* preview) {
    // The size the display had when the player showed this frame.
    const int gx = s > 0 ? plan.dx(s - 1) : 0;
    const int gy = s > 0 ? plan.dy(s - 1) : 0;
    QImage grab;
    if (item.Framed) {
        // The panel's own border, two pixels round the video, is the frame.
        grab = panel.copy(0, 0, std::max(1, item.PicWidth - 1 + gx),
                          std::max(1, item.PicHeight - 1 + gy));
    } else {
        const int w = std::max(1, item.PicWidth - 5 + gx);
        const int h = std::max(1, item.PicHeight - 5 + gy);
        grab = QImage(w, h, QImage::Format_RGB32);
        grab.fill(Qt::black);
        QPainter g(&grab);
        g.drawImage(grab.rect(), panel, QRect(QPoint(2, 2), QPoint(w - 1, h - 1)));
    }
    ApplyColourOptions(grab, item);

    QImage frame = PageOnBase(look, base);
    {
        QPainter p(&frame);
        if (!background.isNull()) {
            p.drawImage(
                QRect(item.XPos - 10, item.YPos - 10, item.PicWidth + 19, item.PicHeight + 19),
                background);
        }
        p.drawImage(plan.target(s), grab);
    }
    if (preview) {
        preview->picture = grab;
        preview->at = QPoint(item.XPos, item.YPos);
        preview->name = item.Name;
        preview->font = item.Font;
        preview->nameAt = NamePosition(item, grab.width(), grab.height());
    }
    return frame;
}

QString ZoomFrameFile(const QString& seqDir, int number) {
    return seqDir + QStringLiteral("seq-") + PadFrameNo(number) + QStringLiteral(".bmp");
}

namespace {

// The video's place inside the panel, past the two-pixel border. It takes off the same 5 pixels as
// the unframed grab in RenderZoomFrame, so a PicWidth of 126 gives 121 in both; change them
// together.
QRect DisplayOf(const pChapter& item, int dx, int dy) {
    return QRect(2, 2, std::max(1, item.PicWidth - 5 + dx), std::max(1, item.PicHeight - 5 + dy));
}

} // namespace

int MakeZoom(const MenuGenState& state, const MenuPageLook& look, const ZoomJob& job,
             MoviePanel& panel, const std::function<void(const PagePreview&)>& preview) {
    const pChapter& item = state.ChapterItems.at(size_t(job.chapterIndex));
    const ZoomPlan plan = PlanZoom(item, job.fps, look.size);
    const QImage base = LoadPageBase(job.baseFile);
    const QImage background = item.Background.isEmpty() ? QImage() : LoadToBitmap(item.Background);
    const QSize thumbnail(item.PicWidth, item.PicHeight);

    panel.keepInFront();
    panel.open(job.movieFile);
    panel.setPanel(thumbnail, DisplayOf(item, 0, 0));
    if (job.startFrame >= 0) {
        panel.seek(job.startFrame);
    }
    panel.keepInFront();
    panel.setProgress(0, plan.n);
    panel.step();
    panel.keepInFront();

    // The item counts frames from 1 and the steps from 0: FromFrame 1 is step 0. The preview is
    // tied to this first step, also when AllFrames is set.
    const int first = item.FromFrame - 1;
    const int last = item.ToFrame - 1;
    int rendered = -1; // the step last composed from the movie
    for (int s = 0; s <= plan.n; ++s) {
        const QString file = ZoomFrameFile(job.seqDir, s);
        if ((first <= s && s <= last) || item.AllFrames) {
            PagePreview shown;
            const QImage frame = RenderZoomFrame(item, look, plan, s, panel.grab(), base,
                                                 background, s == first ? &shown : nullptr);
            WriteBitmapFile(frame, file);
            if (s == first && preview) {
                preview(shown);
            }
            rendered = s;
        } else if (rendered < 0) {
            WriteBitmapFile(PageOnBase(look, base), file);
        } else {
            CopyFrameFile(ZoomFrameFile(job.seqDir, rendered), file);
        }
        panel.pump();
        panel.setCaption(QStringLiteral("MenuGenerator Movie - Chapter %1 of %2 - %3 of %4")
                             .arg(job.chapterIndex + 1)
                             .arg(job.chapterLines)
                             .arg(s + 1)
                             .arg(plan.n));
        // Done for steps outside the item's range as well, so the panel has the right size and the
        // movie has moved on when the range begins.
        const int dx = plan.dx(s);
        const int dy = plan.dy(s);
        panel.setPanel(QSize(item.PicWidth + dx, item.PicHeight + dy), DisplayOf(item, dx, dy));
        panel.step();
        panel.setProgress(s + 1, plan.n);
        panel.keepInFront();
    }

    panel.endInFront();
    panel.setProgress(0, 25);
    // The loop has written a file for every step up to n, so this one exists whatever the item's
    // range is.
    const QString held = ZoomFrameFile(job.seqDir, plan.n);
    for (int c = 1; c <= plan.k; ++c) {
        CopyFrameFile(held, ZoomFrameFile(job.seqDir, plan.n + c));
        panel.setProgress(c, 25);
    }
    panel.setProgress(0, 25);
    panel.setPanel(thumbnail, DisplayOf(item, 0, 0));
    return plan.frames();
}

} // namespace pelm
