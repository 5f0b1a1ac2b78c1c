#pragma once
// Reading and writing the pictures the program works with: BMP and JPEG in,
// JPEG out for the still encoder.
#include <QImage>
#include <QString>

namespace pelm {

// Loads a picture (.bmp, .jpg, .jpeg) at its own size; raises EInOutError when the
// file cannot be read. Any other extension gives a null image.
QImage LoadToBitmap(const QString& fileName);
// Writes `image` as a baseline JPEG with 4:2:0 sampling at `quality` through
// libjpeg; raises EInOutError when the file cannot be written.
void SaveJpeg(const QImage& image, const QString& fileName, int quality);
// Writes `image` as a 32-bit bitmap, plainly and in place: for work files
// read back within the same run (LoadToBitmap reads them without the
// decoder). Raises EInOutError naming the file.
void WritePlainBitmap(const QImage& image, const QString& fileName);

// True for the picture types that become still menus (.bmp, .jpg, .jpeg, .wmf),
// whatever the case of the extension.
bool IsMenuPicture(const QString& fileName);

} // namespace pelm
