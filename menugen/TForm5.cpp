/*
 * Builds a movie window of fixed size and composes an image of its panel in memory, by painting
 * the player's current picture over the panel's rendered widgets.
 */
#include "menugen/TForm5.h"
#include "platform/MediaPlayer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pelm {

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("MenuGenerator Movie"));
    // No close button, no resizing: the window stays while the program runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(766, 612);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 174, 126);
    PanelCaption = new QLabel(QStringLiteral("174 x 126"), Panel1);
    PanelCaption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelCaption);
}

TForm5::~TForm5() {
    // Another window may have taken over the global pointer, so it is cleared only while it still
    // names this one.
    if (Form5 == this) {
        Form5 = nullptr;
    }
}

void TForm5::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open, so Alt+F4 or close() has no effect and hide()
    // is needed.
    event->ignore();
}

QImage GrabPanel(QWidget* panel, const MediaPlayer& player) {
    QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = player.displayImage();
    if (!picture.isNull()) {
        QPainter p(&image);
        // Only the rectangle's corner is used: the picture is drawn unscaled, and whatever passes
        // the image's edge is clipped.
        p.drawImage(player.displayRect().topLeft(), picture);
    }
    return image;
}

} // namespace pelm
