#pragma once
// One text, picture or rectangle item of a menu page. Its control on the page
// belongs to the window, which keeps it at the same index.
#include "menugen/MMFont.h"

#include <QString>
#include <QStringList>

namespace pelm {

struct pTexte {
    bool Scroll = false;
    bool Visible = false;
    bool AllFrames = false;
    bool CenterTO = false; // lines and block centred in the box
    QStringList Lines;     // empty for a rectangle item
    TMMFont Font;
    qint32 FromFrame = 0;
    qint32 ToFrame = 0;
    qint32 XPos = 0;
    qint32 YPos = 0;
    qint32 CWidth = 0;
    qint32 CHeight = 0;
    qint32 PperF = 1;        // scroll speed, at least 1
    QString BackGroundImage; // stretched over the box; empty = none
    QString Reference;
    qint32 MenuPage = 0;
    qint32 RotateBy = 0; // degrees, counter-clockwise
};

} // namespace pelm
