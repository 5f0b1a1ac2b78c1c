#pragma once
// The shared look of the main window and most dialogs: a plain button-face
// background, or, when a skin colour other than button face is set, the
// background tiled with the program-wide skin bitmap.
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QTabWidget>
#include <QWidget>
#include <functional>

class QPainter;

namespace pelm {

// The button-face colour of the running style.
QColor ButtonFaceColor();
// Fills `rect` of `w` as the skinned backgrounds do: plain `color`, or the
// tiled skin bitmap (from the window origin) when `color` is not button face.
void PaintSkinBackground(QWidget* w, const QColor& color, const QRect& rect);

// Base form of the main window and of most dialogs.
class TMMForm : public QDialog {
    Q_OBJECT
public:
    explicit TMMForm(QWidget* parent = nullptr);
    QColor Color;
    // Stores a changed colour and repaints later; an equal colour does nothing.
    void SetColor(const QColor& value);

protected:
    void paintEvent(QPaintEvent* event) override;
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
