/*
 * Decodes a picture file again only when its time or size differs from its entry's, and keeps
 * pictures made by callers in a second table, which has no such check.
 */
#include "menugen/PictureCache.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"

#include <QFileInfo>

namespace pelm {

QImage PictureCache::load(const QString& file, QString* error) {
    const QFileInfo info(file);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // A missing file gets size -1 and an invalid time, so its stored error is reused until the
    // file appears.
    const qint64 size = info.exists() ? info.size() : -1;
    auto it = entries_.find(file);
    if (it == entries_.end() || it->modified != modified || it->size != size) {
        Entry e;
        e.modified = modified;
        e.size = size;
        ++decodes_;
        if (!info.exists() && IsMenuPicture(file)) {
            e.error = QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(file);
        } else {
            try {
                e.image = LoadToBitmap(file);
            } catch (const std::exception& ex) {
                e.error = ExceptionText(ex);
            }
        }
        it = entries_.insert(file, e);
    }
    if (error) {
        *error = it->error;
    }
    return it->image;
}

void PictureCache::keepMade(const QString& key, const QImage& image) {
    // A background sequence makes a page per frame: the memory stays that of
    // a few pages however long the menu is.
    if (made_.size() >= 4) {
        // Drops all four, not just the oldest: a fifth key ends up alone, and so does a key stored
        // again while four are held.
        made_.clear();
    }
    made_.insert(key, image);
}

} // namespace pelm
