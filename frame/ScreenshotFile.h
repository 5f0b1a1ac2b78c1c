#pragma once
// A picture of the main window saved as a file: the kind follows the name's
// extension exactly as typed (".bmp", ".jpg", ".jpeg", ".wmf"); any other
// extension, an upper-case one included, is refused.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace pelm {

enum class ScreenshotKind { None, Bitmap, Jpeg, Metafile };

ScreenshotKind ScreenshotKindOf(const QString& fileName);

// A placeable Windows metafile of `image` at its own size: the placeable
// header, the metafile header, one StretchDIB record with a 24-bit picture,
// and the end record.
QByteArray PlaceableMetafile(const QImage& image);

// Saves `image` under `fileName` by its kind (JPEG at quality 75). Raises
// Exception for a refused extension and EInOutError when the file cannot be
// written; a file that was there stays as it was then.
void SaveScreenshot(const QImage& image, const QString& fileName);

} // namespace pelm
