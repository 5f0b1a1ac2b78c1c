#pragma once
// The shared look of the main window and most dialogs: a plain button-face
// background, or, when a skin colour other than button face is set, the
// background tiled with the program-wide skin bitmap.
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QMargins>
#include <QTabWidget>
#include <QWidget>
#include <functional>

class QPainter;
class QScrollArea;

namespace pelm {

// The button-face colour of the running style.
QColor ButtonFaceColor();
// Fills `rect` of `w` as the skinned backgrounds do: plain `color`, or the
// tiled skin bitmap (from the window origin) when `color` is not button face.
void PaintSkinBackground(QWidget* w, const QColor& color, const QRect& rect);

// Whether the window manager's frame of `window` is known (it has framed
// the shown window).
bool FrameKnown(const QWidget* window);
// The frame around `window`: the window manager's once known; before that
// the room kept free for it (a title bar and borders) on a window that gets
// one.
QMargins ReservedFrame(const QWidget* window);
// The least room kept for a title bar and for each border while the frame
// is not known.
inline constexpr int kReservedTitleBar = 28;
inline constexpr int kReservedBorder = 4;

// Moves and, as far as its smallest size allows, shrinks a window so that it
// lies inside its screen's work area (the screen less panels and docks), its
// frame included.
void KeepInWorkArea(QWidget* window);

// Puts what `page` holds (its layout and child widgets) into a scroll area
// that fills the page: a page that holds more than the window shows scrolls
// instead of making the window larger than the screen. The controls keep
// their names and stay inside the page; the page's own background shows
// through; windows the page owns, such as its popup menus, stay windows.
// Returns the scroll area.
QScrollArea* ScrollPageContents(QWidget* page);

// Base form of the main window and of most dialogs. It opens inside the
// screen's work area.
class TMMForm : public QDialog {
    Q_OBJECT
public:
    explicit TMMForm(QWidget* parent = nullptr);
    QColor Color;
    // Stores a changed colour and repaints later; an equal colour does nothing.
    void SetColor(const QColor& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shown before its frame was known: placed again once it is.
    void placeOnceFramed();
    bool placeWithFrame_ = false;
};

// Tab sheet of the main window's page control.
class TTabsheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabsheet(QWidget* parent = nullptr);
    QColor Color;
    void SetColor(const QColor& value);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Group box that follows the skin.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString& title = QString(), QWidget* parent = nullptr);
    QColor Color;
    void SetColor(const QColor& value);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Page control whose tabs its owner draws: OnDrawTab paints the tab at
// `index` into `rect` of the tab bar (every visible tab on every paint).
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    std::function<void(QPainter& canvas, int index, const QRect& rect, bool active)> OnDrawTab;
};

} // namespace pelm
