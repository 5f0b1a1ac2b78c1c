#pragma once
// The cover being composed in the cover designer: the cover image, the text
// items made from the project's MPEG tracks, the movable picture of each side
// and the two spine images of the rear. Plain state and pixels on QImage; the
// designer window places widgets as this model says and calls it from its
// handlers. Nothing of a composition is saved.
#include "cover/CoverText.h"

#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace pelm {

class NodeTree;
class TreeNode;

// Geometry of the designer window (window coordinates).
inline constexpr int kCoverLeft = 8; // the cover image's top-left corner
inline constexpr int kCoverTop = 8;
inline constexpr int kCoverHeight = 585;
inline constexpr int kFrontCoverWidth = 577;
inline constexpr int kRearCoverWidth = 625;
inline constexpr int kDesignerWidth = 870;
inline constexpr int kDesignerHeight = 640;
inline constexpr int kSpineWidth = 17; // Image2 and Image3
inline constexpr int kSpineHeight = 569;
inline constexpr QPoint kLeftSpinePos{12, 16};
inline constexpr QPoint kRightSpinePos{612, 16};

// The side captions: every front/rear decision compares the side text with them.
QString FrontCoverCaption(); // "Front Cover"
QString RearCoverCaption();  // "Rear Cover"

// The font of new text items: "Arial", bold, height -16, white.
TMMFont DefaultCoverTextFont();
// The spine labels' font: "Arial", 14 points, no style. It draws unsmoothed,
// so that drawing a text again in black erases it exactly.
QFont SpineLabelFont();

// The name a movie track gets on the cover: the file part of its record's file
// name; for a node without one, the text before " (" (the whole text when there
// is none).
QString CoverName(const TreeNode& node);
// "01. " .. "09. ", then "10. " and up, followed by the name.
QString CoverItemText(int number, const QString& name);

// Where a control `controlWidth` wide starts on a cover `coverWidth` wide when
// it is centred: Round(coverWidth / 2 - controlWidth / 2), halves to even.
int CentredControlLeft(int coverWidth, int controlWidth);

// Draws `text` with its top-left corner at (x, y), turned by a Windows
// escapement in tenths of degrees (900 reads upwards, 2700 downwards), on a
// transparent background.
void DrawTurnedText(QPainter& painter, int x, int y, int escapement, const QString& text);
// Where a spine label goes: y = H / 2 + w / 2 for escapement 900, H / 2 - w / 2
// for 2700 (H the designer window's height, w the text's advance), rounded with
// halves to even.
int SpineLabelY(int escapement, const QString& text);

// Loads a picture for the cover by its extension; a file that cannot be read
// raises EInOutError "Datei <name> kann nicht geöffnet werden". Other load
// errors are those of LoadToBitmap; an unsupported extension gives a null image.
QImage LoadCoverPicture(const QString& fileName);

class CoverDesign {
public:
    CoverDesign();

    // ---- state ---------------------------------------------------------------
    QString Side;                      // the side caption (Label1)
    int CoverWidth = kFrontCoverWidth; // Image1's width
    QImage Cover;                      // Image1's picture (CoverWidth x kCoverHeight)
    QColor Background = Qt::black;     // ColorBox1
    QString CoverPictureFile;          // the background picture
    bool PrintMode = false;            // false: design mode
    TMMFont TextFont;                  // FontDialog1: the font of new items
    std::vector<pCoverText> CoverTexts;
    int CurrentCoverText = -1; // the control last pressed; -1 a side picture
    std::optional<CoverControl> FrontPicture;
    std::optional<CoverControl> RearPicture;
    QImage LeftSpine; // Image2 (17 x 569, black)
    QImage RightSpine;
    bool SpinesVisible = false;
    QString SideLabel; // the spine text ("Side-Label") drawn in print mode

    bool isFront() const { return Side == FrontCoverCaption(); }
    bool isRear() const { return Side == RearCoverCaption(); }
    int CoverTextCount() const { return int(CoverTexts.size()); }
    QRect coverRect() const { return {kCoverLeft, kCoverTop, CoverWidth, kCoverHeight}; }
    // The movable picture of the side shown (nullptr when it was not made yet).
    CoverControl* currentPicture();
    // The item at `index`; nullptr outside 0 .. CoverTextCount() - 1.
    pCoverText* item(int index);

    // ---- operations ------------------------------------------------------------
    // Opening the window: no text items, the side's picture shown and the other
    // hidden, the background picture stretched over a new cover image. An
    // unreadable background raises after the items and pictures are set; the
    // cover is then left blank (black).
    void show(const QString& backgroundFile);
    // Closing the window: every text item goes.
    void close();
    // Redraws the composition (design or print mode). An unreadable background
    // raises after the colour fill; what was drawn before stays.
    void redraw();
    // Appends one text item for every MPEG track of `tree` (pre-order), numbered
    // from 01 at top 10, 30 pixels apart; on the rear each is centred. Redraws.
    // Returns the number of items added.
    int addMpegNames(const NodeTree& tree);
    // The picture of the current side from `fileName`: larger than the cover in
    // either direction it is stretched to the cover's size, else kept; placed at
    // the cover's top-left corner and shown. No redraw.
    void loadSidePicture(const QString& fileName);
    // A drag step of the control of item `index` (-1: the current side's
    // picture) with the pointer at `pointer` inside the control: the control's
    // corner moves by that amount. A side picture keeps each axis inside the
    // cover; a text item moves freely and its picture is redrawn at once.
    // Returns whether the control moved.
    bool drag(int index, QPoint pointer);
    // Deletes the current text item; later items move down one place. Nothing
    // happens when CurrentCoverText names no item. Returns the deleted index or -1.
    int deleteCurrent();
    // The spine images while the user types into "Side-Label": `current` is the
    // edit's text before the key; backspace shows it without its last character,
    // a printable key with the character appended. Other keys change nothing.
    void typeSideLabel(const QString& current, QChar key);
    // Fills the cover with `color` and redraws.
    void setBackground(const QColor& color);
    // Replaces the text and font of the current item; its control keeps its size.
    // Returns false when CurrentCoverText names no item.
    bool setDetails(const QString& text, const TMMFont& font);
    // Paints the print-mode composition onto `painter` in cover-image
    // coordinates (the caller scales them onto the page): the same layout as
    // the cover image, but with texts as text and the pictures drawn from
    // their files, so that a printer gets them at its own resolution.
    void paintForPrinter(QPainter& painter) const;

private:
    // The print-mode composition; `fromFiles` draws the pictures from their
    // files and sizes the fonts in pixels of the cover image.
    void paintComposition(QPainter& painter, bool fromFiles) const;
    void drawItemControl(pCoverText& item);
    void drawSpineLabel(QImage& spine, int x, int escapement, const QString& text,
                        const QColor& color);
};

} // namespace pelm
