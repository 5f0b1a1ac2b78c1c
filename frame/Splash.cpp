/*
 * Builds and paints the splash window, which also serves as the about box and as the source of a
 * saved picture. The global SplashScreen pointer tells whether such a window exists:
 * SplashProgress() writes to it if it is set, and the two menu handlers set it, delete the window
 * and clear it again. Painting the window also composes the application title from the version
 * record, so ApplicationTitle() is empty until a splash has been painted.
 */
#include "frame/Splash.h"
#include "frame/Gradient.h"
#include "frame/MMFade.h"
#include "frame/PelmMain.h"
#include "frame/Skins.h"
#include "frame/VersionInfo.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace pelm {

// Must be null whenever no splash exists, because SplashProgress() uses any other value as a live
// window.
TSplashScreen* SplashScreen = nullptr;

namespace {

QLabel* label(QWidget* parent, const char* name, QRect geo, const QString& family, int px,
              const QColor& color, Qt::Alignment align, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geo);
    QFont f(family);
    f.setPixelSize(px);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    // Callers choose the horizontal alignment; the text starts at the top of its rectangle, so the
    // y values in the constructor place the first line.
    l->setAlignment(align | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QLabel* picture(QWidget* parent, const char* name, QRect geo, const QImage& img, bool stretch) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geo);
    l->setPixmap(QPixmap::fromImage(img));
    l->setScaledContents(stretch);
    return l;
}

QString& applicationTitle() {
    // A static inside the function is created on first use, so the title does not depend on the
    // order in which global objects are constructed.
    static QString title;
    return title;
}

} // namespace

VersionRecord ReadVersionRecord() {
    VersionRecord v;
    GetVersionInfo(v.ProductName, v.FileDescription, v.Version, v.Release, v.Build, v.InternalName);
    return v;
}

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("PELM"));
    setFixedSize(485, 358);
    // Needs the fixed size set just before, since rect() supplies the half width and height. On a
    // 1920 x 1080 screen at the origin, (959, 539) minus (242, 178) puts the window at (717, 361).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QString notice = ReadVersionRecord().InternalName;
    const QString arial = QStringLiteral("Arial"), sans = QStringLiteral("MS Sans Serif");
    const auto C = Qt::AlignHCenter;
    Image2 =
        picture(this, "Image2", {48, 24, 249, 57}, SkinPicture(SkinPictureId::SplashImage2), false);
    // The long title is wider than its column in the fonts found here: it
    // wraps onto a second line, in the room left above the version.
    Label5 = label(this, "Label5", {8, 72, 297, 40}, sans, 13, QColor(192, 192, 192), C,
                   QStringLiteral("PELM - Program for Easy Layout of (S)VCD Menus"));
    Label5->setWordWrap(true);
    Label2 = label(this, "Label2", {0, 112, 305, 41}, arial, 27, QColor(128, 0, 0), C);
    // Lower than Arial's lines would need: the faces that stand in for Arial
    // draw taller lines (Nimbus Sans 38 pixels at this size), and the release
    // would be drawn over the version.
    Label6 = label(this, "Label6", {5, 150, 300, 41}, arial, 27, QColor(128, 0, 0), C);
    Label3 = label(this, "Label3", {8, 192, 473, 25}, arial, 16, QColor(128, 128, 128), C);
    Label9 = label(this, "Label9", {8, 216, 473, 13}, arial, 11,
                   QApplication::palette().color(QPalette::WindowText), C,
                   QStringLiteral("The advanced freeware (S) VideoCD Creation solution"));
    Label1 = label(this, "Label1", {96, 240, 297, 41}, arial, 21, QColor(166, 202, 240), C, notice);
    Label8 = label(this, "Label8", {13, 240, 468, 41}, arial, 21, face, C, notice);
    // Carries the same notice as Label1 over nearly the same area, so showing both would draw the
    // text twice.
    Label8->hide();
    Label7 = label(this, "Label7", {8, 280, 473, 25}, sans, 16, face, C,
                   QStringLiteral("Initializing ...."));
    build = label(this, "build", {368, 336, 97, 13}, sans, 11,
                  QApplication::palette().color(QPalette::WindowText), Qt::AlignRight,
                  QStringLiteral("(build)"));
    Image3 = picture(this, "Image3", {120, 328, 241, 25}, SkinPicture(SkinPictureId::SplashImage3),
                     true);
    Image1 = picture(this, "Image1", {424, 288, 41, 36}, SkinPicture(SkinPictureId::SplashImage1),
                     false);
    MMFade1 = new TMMFade(this);
    MMFade1->setObjectName(QStringLiteral("MMFade1"));
    // Both fader pictures are drawn at 121 x 121, the size given here; change the three together.
    MMFade1->setGeometry(336, 48, 121, 121);
    MMFade1->setColorFrom(QColor(0, 0, 128));
    MMFade1->setBlendRate(255);
    MMFade1->setPicFrom(SkinPicture(SkinPictureId::SplashFrom));
    MMFade1->setPicTo(SkinPicture(SkinPictureId::SplashLogo));
    // the window's shape: a rounded rectangle with 40 x 40 corner ellipses
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 20, 20);
    // The mask cuts off everything outside the shape, child widgets included. Its radius of 20
    // must match the border drawn in paintEvent.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TSplashScreen::fillTexts(const VersionRecord& v) {
    // With Version "1.0" the label reads "Version 1.0 beta". The progress text in Label7 is left
    // alone, so the about box clears it separately.
    Label2->setText(QStringLiteral("Version ") + v.Version + QStringLiteral(" beta"));
    Label6->setText(QStringLiteral("Release ") + v.Release);
    build->setText(QStringLiteral("build ") + v.Build);
    Label1->setText(v.InternalName);
    Label3->setText(v.FileDescription);
}

void TSplashScreen::setProgress(const QString& text) {
    Label7->setText(text);
    // Paints at once instead of queueing an update: the caller may be busy with long work and not
    // return to the event loop before the next text.
    repaint();
}

void TSplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FillGradient(p, QRect(0, 0, width(), height()), QColor(0, 0, 255), QColor(0, 0, 0), 255);
    // Painted over the first gradient, in rows 20 to 94, so the order of the two fills matters.
    FillGradient(p, QRect(0, 20, width(), 95 - 20), QColor(0, 0, 17), QColor(0, 0, 255), 255);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the window's edge, so about 3 of its 6 pixels fall inside and stay
    // visible.
    p.setPen(QPen(QColor(128, 128, 128), 6));
    p.drawRoundedRect(QRectF(0, 0, width(), height()), 20, 20);
    const VersionRecord v = ReadVersionRecord();
    // ProductName "PELM", Version "1.0" and Release "2" would give "PELM v1.0 beta Rel. 2". It is
    // stored before being applied, so it is kept even if there is no main window yet.
    applicationTitle() = v.ProductName + QStringLiteral(" v") + v.Version +
                         QStringLiteral(" beta Rel. ") + v.Release;
    ApplyApplicationTitle();
}

QString ApplicationTitle() {
    return applicationTitle();
}

void ApplyApplicationTitle() {
    // The splash can be painted before Form1 exists. Nothing happens then, and a later call
    // applies the stored title.
    if (Form1 && !applicationTitle().isEmpty())
        Form1->setWindowIconText(applicationTitle());
}

void SplashProgress(const QString& text) {
    if (SplashScreen)
        SplashScreen->setProgress(text);
}

void SplashSleep(int ms) {
    clocks().sleepMs(ms);
}

// The about box: the splash with its version texts and no progress text, for
// two seconds.
void TForm1::Info1Click() {
    const VersionRecord v = ReadVersionRecord();
    // Expects the pointer to be null, as it is overwritten without deleting an earlier window.
    SplashScreen = new TSplashScreen;
    SplashScreen->fillTexts(v);
    SplashScreen->Label7->clear();
    SplashScreen->show();
    // Forces the drawing now, since the wait that follows would otherwise begin before the
    // window's contents have been painted.
    SplashScreen->repaint();
    SplashSleep(2000);
    SplashScreen->hide();
    delete SplashScreen;
    SplashScreen = nullptr;
}

void TForm1::SaveSplashscreenPicture1Click() {
    const VersionRecord v = ReadVersionRecord();
    SplashScreen = new TSplashScreen;
    SplashScreen->fillTexts(v);
    SplashScreen->Label7->clear();
    SplashScreen->show();
    SplashScreen->repaint();
    // Taken while the window still exists and after its texts are set. The image is independent of
    // the window, which is therefore gone before the file dialog opens.
    const QImage picture = SplashScreen->grab().toImage();
    SplashScreen->hide();
    delete SplashScreen;
    SplashScreen = nullptr;
    QString name = PromptSaveFile(QString(), QStringLiteral("BMP Image (*.bmp)|*.bmp"), QString(),
                                  QStringLiteral(".bmp"));
    if (name.isEmpty())
        return;
    // "about" becomes "about.bmp"; a name with another extension keeps it, though the contents are
    // still BMP.
    if (ExtractFileExt(name).isEmpty())
        name += QStringLiteral(".bmp");
    // The format is named outright because the image is saved to the path that WriteFileAtomically
    // passes in, whose extension need not be ".bmp". The lambda's result reports whether the save
    // worked.
    WriteFileAtomically(name, [&](const QString& part) { return picture.save(part, "BMP"); });
}

} // namespace pelm
