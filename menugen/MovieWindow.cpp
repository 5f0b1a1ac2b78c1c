/*
 * Sizes the movie panel from two scroll bars and takes its picture. A bar's change resizes the
 * panel, stores the new size in chapter item 0 of the shared MenuGen state, and then
 * panelSizeChanged derives the player's display rectangle from that item. GrabPanel later draws
 * the player's picture at that same rectangle.
 */
#include "menugen/MovieWindow.h"
#include "frame/MMImage.h"
#include "menugen/MenuGenState.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pelm {

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("MenuGenerator Movie"));
    // No close button, no resizing: the window stays while the program runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(766, 612);
    // Made before the panel, so that the panel covers them until it is hidden.
    Image2 = new TMMImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 161, 113);
    // Made after Image2, so it lies above it where the two overlap.
    Image1 = new TMMImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 161, 113);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 174, 126);
    PanelCaption = new QLabel(QStringLiteral("174 x 126"), Panel1);
    PanelCaption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelCaption);

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(744, 8, 16, 577);
    ScrollBar1->setRange(0, 576);
    // Set before the signals are connected, so the start values do not write to chapter item 0;
    // they match the panel's 174 x 126.
    ScrollBar1->setValue(126);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setGeometry(8, 592, 737, 16);
    ScrollBar2->setRange(0, 720);
    ScrollBar2->setValue(174);
    ConnectGuarded(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    ConnectGuarded(ScrollBar2, &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });
}

TForm5::~TForm5() {
    // Compared first, so that destroying another TForm5 leaves the pointer alone.
    if (Form5 == this) {
        Form5 = nullptr;
    }
}

void TForm5::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void TForm5::ScrollBar1Change() {
    Panel1->resize(Panel1->width(), ScrollBar1->value());
    // Must be stored before panelSizeChanged, which reads the size from the chapter item and not
    // from the bar.
    MenuGen.ChapterItems[0].PicHeight = ScrollBar1->value();
    panelSizeChanged();
}

void TForm5::ScrollBar2Change() {
    Panel1->resize(ScrollBar2->value(), Panel1->height());
    MenuGen.ChapterItems[0].PicWidth = ScrollBar2->value();
    panelSizeChanged();
}

void TForm5::panelSizeChanged() {
    PanelCaption->setText(
        QStringLiteral("%1 x %2").arg(ScrollBar2->value()).arg(ScrollBar1->value()));
    // The QPointer turns null when the player is destroyed, so this covers a deleted player as
    // well as one not set yet.
    if (!Player) {
        return;
    }
    const pChapter& c = MenuGen.ChapterItems[0];
    // Exclusive edges: a width of 174 gives 169, and as QRect's corners are inclusive the picture
    // covers columns 2 to 168, 167 pixels. The smallest side that still shows a picture is 8.
    const int right = c.PicWidth - 5;
    const int bottom = c.PicHeight - 5;
    // A panel too small for the picture's margins shows no picture at all.
    const QRect rect = right > 2 && bottom > 2 ? QRect(QPoint(2, 2), QPoint(right - 1, bottom - 1))
                                               : QRect(2, 2, 0, 0);
    Player->setDisplayRect(rect);
}

QImage GrabPanel(QWidget* panel, const MediaPlayer& player) {
    if (panel->width() <= 0 || panel->height() <= 0) {
        return QImage();
    }
    // The grab includes child widgets, so a visible PanelCaption stays in the image wherever no
    // picture covers it.
    QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = player.displayImage();
    if (!picture.isNull() && !image.isNull()) {
        QPainter p(&image);
        // Only the rectangle's corner is used: nothing is scaled to its size here.
        p.drawImage(player.displayRect().topLeft(), picture);
    }
    return image;
}

} // namespace pelm
