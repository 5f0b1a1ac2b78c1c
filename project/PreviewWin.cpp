/*
 * Draws a remote control in code and lets its keys walk the records of a project while a player
 * shows each item. FormShow opens the first node; from then on a clicked key and an elapsed wait
 * both end in ChooseSelection, which asks the free function of the same name for the move and then
 * changes PreviewNode, the player and the display together. heldFile_ names the file the player
 * has open and is empty after a failed open. timeoutAt_ and timeoutCheck_ are set when an item
 * with a wait ends and cleared when a move is made.
 */
#include "project/PreviewWin.h"

#include "frame/Gradient.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace pelm {

namespace {

constexpr QSize kClient{785, 493};
constexpr QSize kKey{50, 28};
constexpr QPoint kRemoteAt{18, 44};
constexpr QSize kRemote{225, 433};
constexpr QRect kPanel{252, 50, 521, 422};
constexpr QRect kDisplay{32, 22, 161, 33}; // on the remote
// Keys and kDisplay are placed from the remote's corner, so kRemoteAt is added later: the key at
// column 87, row 90 lands at (105, 134) in the window.
constexpr int kColumns[3] = {22, 87, 152};
constexpr int kLinkRows[2] = {90, 150}; // Prev Play Next, Return Stop Default
constexpr int kNumberRows[4] = {215, 260, 305, 350};
constexpr int kCorner = 40; // the window's corner ellipses

// addRoundedRect takes radii, while `corner` is the full width of the corner ellipse, hence the
// halving: kCorner 40 gives a radius of 20.
QPainterPath RoundedPath(const QRectF& r, double corner) {
    QPainterPath path;
    path.addRoundedRect(r, corner / 2, corner / 2);
    return path;
}

// A pressed key's gradient is darker at both ends than a released one's. The half-pixel inset puts
// the 1-pixel outline on whole pixels, so it stays sharp and inside the 50 by 28 picture.
void DrawKeyBody(QPainter& p, bool pressed, const QColor& tint) {
    QLinearGradient g(0, 0, 0, kKey.height());
    const QColor light = pressed ? tint.darker(150) : tint.lighter(130);
    const QColor dark = pressed ? tint.darker(220) : tint.darker(130);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(g);
    p.drawPath(RoundedPath(QRectF(0.5, 0.5, kKey.width() - 1, kKey.height() - 1), 12));
}

void DrawRemoteBody(QPainter& p) {
    QLinearGradient g(0, 0, kRemote.width(), 0);
    g.setColorAt(0, QColor(70, 70, 78));
    g.setColorAt(0.5, QColor(110, 110, 120));
    g.setColorAt(1, QColor(60, 60, 66));
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(g);
    p.drawPath(RoundedPath(QRectF(1, 1, kRemote.width() - 2, kRemote.height() - 2), 50));
    p.setPen(QColor(220, 220, 230));
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    const char* const captions[2][3] = {{"PREV", "PLAY", "NEXT"}, {"RETURN", "STOP", "DEFAULT"}};
    // Each caption box starts 10 pixels left of its key and is 20 wider, so both share a middle:
    // 12 + 70 / 2 = 47 for the key from 22 to 72. It ends one pixel above the key, at 90 - 15 + 14
    // = 89.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawText(QRect(kColumns[col] - 10, kLinkRows[row] - 15, kKey.width() + 20, 14),
                       Qt::AlignHCenter | Qt::AlignBottom, QString::fromLatin1(captions[row][col]));
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRect(0, 395, kRemote.width(), 24), Qt::AlignCenter, QStringLiteral("PELM"));
}

} // namespace

QPixmap RemotePicture(const QString& name) {
    if (name == QLatin1String("REMOTE")) {
        QPixmap body(kRemote);
        body.fill(Qt::transparent);
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        DrawRemoteBody(p);
        return body;
    }
    if (name == QLatin1String("CLOSE")) {
        QPixmap close(28, 28);
        close.fill(Qt::transparent);
        QPainter p(&close);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 0, 0), 1));
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QRectF(1, 1, 26, 26));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(9, 9), QPointF(19, 19));
        p.drawLine(QPointF(19, 9), QPointF(9, 19));
        return close;
    }
    // A key name is its kind plus one digit: "MENU3" splits into "MENU" and 3, which is odd, so
    // pressed, and above 2, so green. "STOP" has no branch below and gets the grey tint without a
    // symbol, which is why the number keys can use it as a blank.
    const QString kind = name.left(name.size() - 1);
    const int number = name.right(1).toInt();
    const bool pressed = number % 2 == 1;
    QColor tint(170, 170, 176);
    if (kind == QLatin1String("MENU"))
        tint = number <= 2 ? QColor(90, 130, 200) : QColor(90, 170, 110);
    else if (kind == QLatin1String("PLAY"))
        tint = QColor(200, 170, 80);
    QPixmap key(kKey);
    key.fill(Qt::transparent);
    QPainter p(&key);
    p.setRenderHint(QPainter::Antialiasing);
    DrawKeyBody(p, pressed, tint);
    // A pressed key's symbol sits one pixel lower and to the right.
    p.translate(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    const double cx = kKey.width() / 2.0;
    const double cy = kKey.height() / 2.0;
    // The flat side stands at x and the tip points 7 pixels right or left. For "NEXT" cx is 25, so
    // the two triangles span 16 to 23 and 23 to 30, with the bar from 31 to 33.
    auto triangle = [&](double x, bool right) {
        const double d = right ? 7 : -7;
        p.drawPolygon(QPolygonF({QPointF(x, cy - 6), QPointF(x, cy + 6), QPointF(x + d, cy)}));
    };
    if (kind == QLatin1String("PLAY")) {
        triangle(cx - 4, true);
    } else if (kind == QLatin1String("NEXT")) {
        triangle(cx - 9, true);
        triangle(cx - 2, true);
        p.drawRect(QRectF(cx + 6, cy - 6, 2, 12));
    } else if (kind == QLatin1String("PREV")) {
        p.drawRect(QRectF(cx - 8, cy - 6, 2, 12));
        triangle(cx + 2, false);
        triangle(cx + 9, false);
    }
    return key;
}

TRemoteKey::TRemoteKey(const QString& released, const QString& pressed, QWidget* parent)
    : QAbstractButton(parent), released_(RemotePicture(released)),
      pressed_(RemotePicture(pressed)) {
    setFixedSize(released_.size());
    setCursor(Qt::PointingHandCursor);
}

void TRemoteKey::setDigit(const QString& digit) {
    digit_ = digit;
    update();
}

// grab() is not const in QWidget, hence the cast. It renders through paintEvent, so the image
// follows isDown() and the digit.
QImage TRemoteKey::shownImage() const {
    return const_cast<TRemoteKey*>(this)->grab().toImage();
}

void TRemoteKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown()) {
        p.drawPixmap(0, 0, pressed_);
        return;
    }
    p.drawPixmap(0, 0, released_);
    if (!digit_.isEmpty()) {
        QFont f = font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawText(QRect(24, 6, width() - 24, height() - 6), Qt::AlignLeft | Qt::AlignTop, digit_);
    }
}

TPreviewWin::TPreviewWin(ProjectModel& model, const PreviewSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_(model), s_(settings) {
    setObjectName(QStringLiteral("PreviewWin"));
    setWindowTitle(QStringLiteral("PELM (S)VCD Preview Mode"));
    setFixedSize(kClient);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Rounded corners: nothing outside the rounded rectangle is drawn or hit.
    setMask(
        QRegion(RoundedPath(QRectF(QPointF(0, 0), kClient), kCorner).toFillPolygon().toPolygon()));

    Label1 = new QLabel(QStringLiteral("PELM (S)VCD Preview Mode"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(27);
    Label1->setFont(title);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setStyleSheet(QStringLiteral("color: rgb(166, 202, 240); background: transparent;"));
    Label1->setGeometry(24, 6, 520, 36);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(kRemoteAt, kRemote));
    Image1->setPixmap(RemotePicture(QStringLiteral("REMOTE")));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kPanel);
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    // The player's notification is re-armed each time it reports.
    ConnectGuarded(MediaPlayer1, &MediaPlayer::notify, this, [this] {
        MediaPlayer1->setNotify(true);
        itemEnded();
    });
    // The wait is measured on the program clock, so that it can be stepped.
    timeoutCheck_.setInterval(50);
    ConnectGuarded(&timeoutCheck_, &QTimer::timeout, this, &TPreviewWin::checkTimeout);

    Image6 = new QLabel(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(kDisplay.translated(kRemoteAt));
    showId(QString());

    auto at = [](int column, int y) { return kRemoteAt + QPoint(kColumns[column], y); };
    Image5 = key("Image5", "PREV2", "PREV1", at(0, kLinkRows[0]));
    Image2 = key("Image2", "PLAY2", "PLAY1", at(1, kLinkRows[0]));
    Image4 = key("Image4", "NEXT2", "NEXT1", at(2, kLinkRows[0]));
    Image18 = key("Image18", "MENU2", "MENU1", at(0, kLinkRows[1]));
    Image3 = key("Image3", "STOP2", "STOP1", at(1, kLinkRows[1]));
    Image19 = key("Image19", "MENU4", "MENU3", at(2, kLinkRows[1]));
    for (int i = 0; i < 11; ++i) {
        // The names run from Image7 to Image17. For example, i = 4 gives Image11 in column 1, row
        // 260, with digit 5; i = 9 gets (9 + 1) % 10 = 0, and i = 10 gets no digit.
        const QByteArray name = "Image" + QByteArray::number(7 + i);
        // 1 .. 9 in three rows, then 0 in the middle and the last key on the right.
        const QPoint place = i < 9 ? at(i % 3, kNumberRows[i / 3]) : at(i - 8, kNumberRows[3]);
        numberKeys[i] = key(name.constData(), "STOP2", "STOP1", place);
        if (i < 10)
            numberKeys[i]->setDigit(QString::number((i + 1) % 10));
    }
    Image20 = key("Image20", "CLOSE", "CLOSE", QPoint(kClient.width() - 40, 10));

    auto link = [this](TRemoteKey* k, RemoteKey what, int number) {
        ConnectGuarded(k, &QAbstractButton::clicked, this,
                       [this, what, number] { keyClicked(what, number); });
    };
    link(Image2, RemoteKey::Play, 0);
    link(Image3, RemoteKey::Stop, 0);
    link(Image4, RemoteKey::Next, 0);
    link(Image5, RemoteKey::Previous, 0);
    link(Image18, RemoteKey::Return, 0);
    link(Image19, RemoteKey::Default, 0);
    for (int k = 1; k <= 9; ++k)
        link(numberKeys[k - 1], RemoteKey::Number, k);
    connect(Image20, &QAbstractButton::clicked, this, &QDialog::reject);
}

// The player and Panel1 are child objects, deleted by the base class after this body. Closing and
// detaching here happens while both still exist.
TPreviewWin::~TPreviewWin() {
    MediaPlayer1->close();
    MediaPlayer1->setDisplay(nullptr);
}

TRemoteKey* TPreviewWin::key(const char* name, const QString& released, const QString& pressed,
                             QPoint at) {
    auto* k = new TRemoteKey(released, pressed, this);
    k->setObjectName(QString::fromLatin1(name));
    k->move(at);
    return k;
}

QImage TPreviewWin::displayLine(const QString& id) const {
    QImage line(kDisplay.size(), QImage::Format_RGB32);
    line.fill(Qt::black);
    QPainter p(&line);
    p.setFont(font());
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawText(QRect(QPoint(0, 0), kDisplay.size()), Qt::AlignLeft | Qt::AlignTop, id);
    return line;
}

void TPreviewWin::showId(const QString& id) {
    displayText_ = id;
    Image6->setPixmap(QPixmap::fromImage(displayLine(id)));
}

// heldFile_ is emptied first and set only after a successful open, so after a false return
// ChooseSelection finds no held file to play on.
bool TPreviewWin::openFile(const QString& file) {
    heldFile_.clear();
    MediaPlayer1->stop();
    MediaDisplayWidget::attach(*MediaPlayer1, Panel1);
    // An item without a picture (an audio item) shows black with its id.
    if (file.isEmpty()) {
        MediaPlayer1->close();
        return false;
    }
    if (!MediaPlayer1->open(file)) {
        // Code and text are taken before close(), so that closing cannot change what is reported.
        // NoVideo brings no message box; the panel just stays black.
        const int code = MediaPlayer1->errorCode();
        const QString text = MediaPlayer1->errorMessage();
        MediaPlayer1->close();
        if (code != MediaPlayer::NoVideo)
            MessageBox(QStringLiteral("ErrorCode: ") + QString::number(code) +
                           QStringLiteral("\r\n") + text,
                       QStringLiteral("Fehler"), pbOk, PromptIcon::Error);
        return false;
    }
    heldFile_ = file;
    MediaPlayer1->setDisplayRect(Panel1->contentsRect());
    MediaPlayer1->seek(1);
    return true;
}

// showEvent calls this each time the window is shown, and a caller may have called it before;
// started_ keeps a later call from jumping back to the first item.
void TPreviewWin::FormShow() {
    if (started_)
        return;
    started_ = true;
    showId(QString());
    PreviewNode = FirstPreviewNode(m_);
    // Without an item the window stays black and the keys do nothing.
    if (!PreviewNode)
        return;
    const bool opened = openFile(PreviewFileOf(PreviewNode, s_.vfapi));
    MediaPlayer1->setNotify(true);
    showId(PreviewNode->data() ? PreviewNode->data()->SelectionId : QString());
    if (!opened)
        return;
    // A still is not played, so no end of playback can be waited for: its wait starts by hand
    // right after its picture is shown.
    if (PreviewPlays(PreviewNode)) {
        MediaPlayer1->play(0);
    } else {
        MediaPlayer1->step(); // a still shows its picture
        itemEnded();
    }
}

// Turns the wait into a deadline on the program clock: at tick 10000 a wait of 5000 ms gives
// 15000, which the 50 ms timer then polls. The direct check at the end follows a wait of 0 at once
// instead of one timer period later. Without a wait value the item simply stays.
void TPreviewWin::itemEnded() {
    const std::optional<int> wait = PreviewTimeoutWaitMs(PreviewNode);
    if (!wait) {
        return;
    }
    timeoutAt_ = clocks().tickMs() + *wait;
    timeoutCheck_.start();
    checkTimeout();
}

void TPreviewWin::checkTimeout() {
    if (timeoutAt_ < 0 || clocks().tickMs() < timeoutAt_) {
        return;
    }
    // Disarmed before the target is followed: ChooseSelection returns early when there is no move,
    // and a deadline still set would then be followed again at each timer tick.
    timeoutAt_ = -1;
    timeoutCheck_.stop();
    if (PreviewNode && PreviewNode->data()) {
        ChooseSelection(PreviewNode->data()->Timeout, PreviewNode, 0);
    }
}

// Both early returns come before any state is touched, so a key that leads nowhere leaves the
// item, its playback and a running wait as they are.
void TPreviewWin::ChooseSelection(const QString& target, TreeNode* node, int key) {
    if (!node)
        return;
    // The pelm:: prefix is needed: inside the class the bare name means this method, which hides
    // the free function.
    const std::optional<PreviewMove> move =
        pelm::ChooseSelection(m_, target, node, key, heldFile_, s_.vfapi, s_.fps);
    if (!move)
        return;
    // The new item ends in its own time.
    timeoutAt_ = -1;
    timeoutCheck_.stop();
    PreviewNode = move->node;
    // Without reopen the player keeps its file and only the start frame is new; that needs a file
    // that did open, which a non-empty heldFile_ shows.
    const bool ready = move->reopen ? openFile(move->file) : !heldFile_.isEmpty();
    MediaPlayer1->setNotify(true);
    if (ready)
        MediaPlayer1->play(move->startFrame);
    showId(PreviewNode->data() ? PreviewNode->data()->SelectionId : QString());
}

void TPreviewWin::keyClicked(RemoteKey key, int number) {
    if (!PreviewNode || !PreviewNode->data())
        return;
    ChooseSelection(RemoteKeyTarget(*PreviewNode->data(), key, number), PreviewNode,
                    key == RemoteKey::Number ? number : 0);
}

void TPreviewWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TPreviewWin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FillGradient(p, rect(), QColor(0, 0, 255), QColor(0, 0, 0), 255);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The 6-pixel pen runs along the same rounded path as the mask, so its outer half falls
    // outside and about 3 pixels of frame remain visible.
    p.setPen(QPen(QColor(128, 128, 128), 6));
    p.drawPath(RoundedPath(QRectF(rect()), kCorner));
}

} // namespace pelm
