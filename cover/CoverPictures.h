#pragma once
// The plain background pictures the cover designer starts from and the paint
// buttons open: "cdfront.jpg" (577 x 585) and "cdback.jpg" (625 x 585) in the
// program folder. They are our own, drawn here, and written only when missing,
// so a picture the user painted is never replaced.
#include <QImage>
#include <QString>

namespace pelm {

QString FrontCoverFile(const QString& appDir); // appDir + "/cdfront.jpg"
QString RearCoverFile(const QString& appDir);  // appDir + "/cdback.jpg"

// The plain picture of a cover `width` wide (585 high).
QImage PlainCoverPicture(int width);

// Writes the missing pictures into `appDir`. Returns false when one could not
// be written (the designer then reports the missing file when it loads it).
bool PlaceCoverPictures(const QString& appDir);

} // namespace pelm
