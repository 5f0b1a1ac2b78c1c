#pragma once
// The menu generator's movie window: its panel is the display of the
// generator's own player, and the chapter pictures are taken from that panel.
// It cannot be closed; the generator shows and hides it.
#include "frame/MMForm.h"

#include <QImage>

class QFrame;
class QLabel;

namespace pelm {

class MediaPlayer;

class TForm5 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    QFrame* Panel1 = nullptr; // the player's display, at (8, 8)
    QLabel* PanelCaption = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TForm5* Form5;

// What `panel` shows: its own look with `player`'s picture at the player's
// display rectangle. Taken from the widgets and the player, never the screen.
QImage GrabPanel(QWidget* panel, const MediaPlayer& player);

} // namespace pelm
