#pragma once
// Zoom chapter movies of a select menu: the chapter's video starts as its
// thumbnail on the finished page and grows, one frame per step, until it
// fills the page, then stands still for a moment. Each step grabs the movie
// panel, which has been enlarged first so that the grab has the resolution
// of the grown picture, and writes one numbered page picture into the
// sequence folder.
#include "menugen/MenuGenState.h"
#include "menugen/SelectPage.h"
#include "project/DiscFormat.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace pelm {

class MoviePanel;

// Frames a second of the menu (DiscFrameRate). A text that is no rate above 0
// would leave a zoom without steps: raises EConvertError saying what to enter.
double MenuFrameRate(TvSystem tv, const QString& ntscRate);

struct ZoomPlan {
    double fps = 25;
    int n = 0; // steps 0 .. n
    int k = 0; // copies of the last step that hold it
    // Growth distances of the thumbnail to the page's edges.
    double xl = 0;
    double yt = 0;
    double xr = 0;
    double yb = 0;
    int x = 0;
    int y = 0;
    int width = 0; // PicWidth, PicHeight
    int height = 0;

    // Growth of the picture after step s.
    int dx(int s) const;
    int dy(int s) const;
    // Where the grab of step s is stretched to: the thumbnail's own place at
    // s = 0, the whole page at s = n.
    QRect target(int s) const;
    // Files of one zoom movie: n + 1 steps and k hold copies.
    int frames() const { return n + 1 + k; }
};

// The zoom of `item` at `fps` on a page of `page` size. The picture grows to
// the page's own height, so an NTSC page keeps the bottom of the picture.
ZoomPlan PlanZoom(const pChapter& item, double fps, const QSize& page);

// Composes the frame of step `s`: the page colour, `base` centred, the item's
// background picture `background` (null = none), and the grab of `panel` (the
// movie panel at the size the previous step left) stretched into the step's
// target; the frame is cut at the page's edges.
QImage RenderZoomFrame(const pChapter& item, const MenuPageLook& look, const ZoomPlan& plan, int s,
                       const QImage& panel, const QImage& base, const QImage& background,
                       PagePreview* preview = nullptr);

struct ZoomJob {
    int chapterIndex = 0;
    QString movieFile;   // what the player opens
    int startFrame = -1; // the chapter's frame; -1: the movie's start, no seek
    QString baseFile;    // the finished page without a mark
    QString seqDir;      // the sequence folder, with its trailing "/"
    double fps = 25;
    int chapterLines = 0; // lines of the chapter list, for the caption
};

// The numbered frame file `number` of the sequence folder.
QString ZoomFrameFile(const QString& seqDir, int number);

// Writes the frames of the zoom movie of `job` from seq-0000000.bmp on (an
// earlier zoom's frames past its last are the caller's to remove, so that
// they never become part of this movie). Steps before the
// item's frame range show the base page, steps after it repeat the last
// rendered step, so every number up to the last hold copy exists. Returns the
// number of files written; raises the player's or the picture layer's error.
int MakeZoom(const MenuGenState& state, const MenuPageLook& look, const ZoomJob& job,
             MoviePanel& panel, const std::function<void(const PagePreview&)>& preview = {});

} // namespace pelm
