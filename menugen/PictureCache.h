#pragma once
// Pictures of the menu page, decoded once per change of their file: a redraw
// looks at each file's size and time and decodes only what changed. A file
// that cannot be loaded is remembered with its error until it changes.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

namespace pelm {

class PictureCache {
public:
    // The picture of `file` (.bmp, .jpg, .jpeg in any letter case). A null
    // picture with `error` set when it cannot be loaded; a null picture and no
    // error for a file type that draws nothing.
    QImage load(const QString& file, QString* error = nullptr);
    void clear() { entries_.clear(); }
    // Decodings done since the cache was made (for the benchmark).
    int decodes() const { return decodes_; }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
        QString error;
    };
    QHash<QString, Entry> entries_;
    int decodes_ = 0;
};

} // namespace pelm
