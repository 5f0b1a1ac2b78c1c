#pragma once
// One chapter or MPEG button of a menu page.
#include "menugen/MMFont.h"

#include <QString>

namespace pelm {

struct pChapter {
    QString Name; // caption centred under the thumbnail
    TMMFont Font; // the caption's font
    bool flipH = false;
    bool flipV = false;
    bool Grayscale = false;
    bool Inverted = false;
    bool Visible = false;
    bool Fade = false;
    bool AllFrames = false;
    // (1, 1) means not placed: such an item is never drawn.
    qint32 XPos = 0;
    qint32 YPos = 0;
    QString Style;
    qint32 Frames = 0;
    qint32 FromFrame = 0;
    qint32 ToFrame = 0;
    qint32 FilterY1 = 0; // rows cut off the top of the thumbnail
    qint32 FilterY2 = 0; // rows cut off the bottom
    qint32 PicWidth = 0;
    qint32 PicHeight = 0;
    QString CSBackground;
    QString Background; // picture behind the thumbnail; empty = none
    QString Reference;  // the button's playback target
    qint32 MenuPage = 0;
    bool Framed = false;
    qint32 FrameColor = 0; // 0x00BBGGRR
    qint32 FrameWidth = 0;
    qint32 FrameNo = 0;
    QString MpegFile;

    bool placed() const { return !(XPos == 1 && YPos == 1); }
    bool operator==(const pChapter&) const = default;
};

} // namespace pelm
