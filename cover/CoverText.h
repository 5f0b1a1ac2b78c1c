#pragma once
// One movable thing of the cover designer: a text item with the control that
// shows it in design mode, or a side picture (a control with index -1). The
// controls are plain state here; the window mirrors them with widgets.
#include "menugen/MMFont.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

namespace pelm {

// A movable control as the designer window shows it.
struct CoverControl {
    int Index = -1;      // the item's position in CoverTexts; -1 for a side picture
    QPoint Pos;          // top-left corner in window coordinates
    QImage Bitmap;       // what the control shows; its size is the control's size
    bool Visible = true; // shown on the window
    QString SourceFile;  // a side picture's file: the printer draws it from there
    QRect geometry() const { return {Pos, Bitmap.size()}; }
};

// One text item of the cover.
struct pCoverText {
    bool Active = true;   // an inactive item is hidden and not drawn
    bool Centred = false; // kept for the record; nothing sets it
    QStringList Lines;
    TMMFont Font;
    int Left = 0; // position in cover-image pixels
    int Top = 0;
    int Width = 0; // size of the control in pixels, fixed when the item is made
    int Height = 0;
    CoverControl Image;
};

} // namespace pelm
