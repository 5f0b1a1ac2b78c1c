#pragma once
// The menu generator's movie window: its panel is the display of the
// generator's own player, and the chapter pictures are taken from that panel.
// Two scroll bars size the panel, which is the size of chapter item 0's
// thumbnail. It cannot be closed; the generator shows and hides it.
#include "frame/MMForm.h"
#include "platform/MediaPlayer.h"

#include <QImage>
#include <QPointer>

class QFrame;
class QLabel;
class QScrollBar;

namespace pelm {

class TMMImage;

class TForm5 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // The panel's height and width from the scroll bars.
    void ScrollBar1Change();
    void ScrollBar2Change();

    // The still copies of the crop tool, under the panel.
    TMMImage* Image1 = nullptr; // at (16, 16)
    TMMImage* Image2 = nullptr; // at (0, 0)
    QFrame* Panel1 = nullptr;   // the player's display, at (8, 8)
    QLabel* PanelCaption = nullptr;
    QScrollBar* ScrollBar1 = nullptr; // height, 0 .. 576
    QScrollBar* ScrollBar2 = nullptr; // width, 0 .. 720
    // The generator's player, whose display is the panel: the scroll bars set
    // its display rectangle. Set by the generator; nullptr: no generator.
    QPointer<MediaPlayer> Player;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void panelSizeChanged();
};

extern TForm5* Form5;

// What `panel` shows: its own look with `player`'s picture at the player's
// display rectangle. Taken from the widgets and the player, never the screen.
// A panel without area gives an empty picture.
QImage GrabPanel(QWidget* panel, const MediaPlayer& player);

} // namespace pelm
