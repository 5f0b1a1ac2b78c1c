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
    void clear() {
        entries_.clear();
        made_.clear();
    }
    // A picture made from loaded ones (a page with its background drawn),
    // kept under `key` so that the frames of a run share it; null when none is
    // kept. Only the last few are kept.
    QImage made(const QString& key) const { return made_.value(key); }
    void keepMade(const QString& key, const QImage& image);
    // Decodings done since the cache was made (for the benchmark).
    int decodes() const { return decodes_; }
    // The files whose pictures are kept.
    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
        QString error;
    };
    QHash<QString, Entry> entries_;
    QHash<QString, QImage> made_;
    int decodes_ = 0;
};

} // namespace pelm
