#pragma once
// The program's built-in pictures: the four skin tiles, the fader pictures of
// the main window and the splash window's pictures. They are drawn in code
// at the sizes and colour depths the forms expect.
#include <QColor>
#include <QImage>
#include <QString>

namespace pelm {

enum class SkinPictureId {
    BMP1,      // 128 x 128, 24 bits
    BMP2,      // 86 x 80, 256 colours
    BMP3,      // 100 x 101, 256 colours
    BMP4,      // 39 x 37, 24 bits
    Fade1From, // main window, first tab
    Fade1To,
    Fade2From, // main window, Filesystem tab
    Fade2To,
    SplashLogo, // the splash fader's design-time target picture
    SplashFrom, // the splash fader's design-time start picture
    SplashImage1,
    SplashImage2,
    SplashImage3,
};

QImage SkinPicture(SkinPictureId id);

// One entry of the Skins menu.
struct SkinDef {
    const char* item;    // menu item name
    const char* caption; // menu caption
    bool hasBitmap;      // false: the skin bitmap keeps its content
    SkinPictureId bitmap;
    QColor color; // invalid: the button-face colour
};
const SkinDef* Skins(int& count);

} // namespace pelm
