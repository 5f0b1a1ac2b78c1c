#pragma once
// The menu generator's unit state: the chapter and text items of the menu
// being made, the page, the background and its picture sequence, the menu
// type choice and the page editor's drag state. One instance, MenuGen, that
// the window, its dialogs and the generators share and a test resets.
#include "menugen/ChapterItem.h"
#include "menugen/TextItem.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

namespace pelm {

// Entries of each item array.
inline constexpr int kMenuItems = 101;

// The matrix name of a layout that no file was chosen for.
inline const QString kUnnamedMatrix = QStringLiteral("noname.mx");

struct MenuGenState {
    std::array<pChapter, kMenuItems> ChapterItems;
    std::array<pTexte, kMenuItems> TextItems;
    int TextCount = 0; // text items in use: 0 .. TextCount - 1
    int CurText = 0;   // the text item last pressed, clicked in the list or opened

    // Work bitmap of the page size that the frame composers draw on.
    QImage PageBitmap;
    // The first picture of the background sequence (or a downloaded matrix's).
    QImage BackBitmap;
    QString BackgroundFile; // empty = none
    int PageWidth = 704;
    int PageHeight = 576;

    // 1 motion, 2 still, 3 select still, 4 select still with zoom; else cancelled.
    int MenuTypeChoice = 0;
    QColor SelectColor;
    bool SelectFramed = false;
    bool AddAsMenu = false;

    // The background sequence: SeqDir + SeqPrefix + number of SeqDigits + SeqExt.
    QString SeqDir; // with its trailing "/"
    QString SeqPrefix = QStringLiteral("seq-");
    QString SeqFirstName = QStringLiteral("seq-0000000");
    int SeqDigits = 7;
    QString SeqExt = QStringLiteral(".*");

    // The matrix file of the layout: a bare name (the default) until Load
    // Matrix or Save Matrix as names a file, and again once the layout
    // starts anew (New, the window opened again).
    QString MatrixFileName = kUnnamedMatrix;

    // The page editor's rubber band (page pixels) and drag.
    int BandLeft = 0;
    int BandTop = 0;
    int BandRight = 0;
    int BandBottom = 0;
    QPoint DragStart;
    bool Dragging = false;
    bool BandDrawn = false;

    // Everything back to the state at program start.
    void reset() { *this = MenuGenState(); }
};

extern MenuGenState MenuGen;

// The items that take part in `page`: visible, placed and on that page, in
// list order (indices from 0) among the first `lines`. Every generator and the
// page preview draw exactly these.
std::vector<int> TakingPartItems(const MenuGenState& state, int lines, int page);

// Applies a downloaded matrix to the generator: `picture` becomes the page
// background (BackBitmap) and the first `count` chapter items take the
// placement keys of `matrix` (ReadDownloadedMatrix). A missing picture raises
// EInOutError "Datei ... kann nicht geöffnet werden", a file that is no picture
// "... is no picture"; the state is left as it was then.
void ApplyDownloadedMatrix(MenuGenState& state, const QString& picture, const QString& matrix,
                           int count);

} // namespace pelm
