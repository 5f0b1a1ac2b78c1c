#include "menugen/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelm {

namespace {

QString Clean(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

bool IsLink(const QString& folder) {
    return QFileInfo(QDir::cleanPath(folder)).isSymLink();
}

// A file a write would replace: a file or a link of that name (a folder of
// that name makes the write fail, with the file's name).
bool Found(const QString& file) {
    const QFileInfo info(file);
    return info.isSymLink() || info.isFile();
}

} // namespace

QString WorkFiles::claim(const QString& folder, const QStringList& files) {
    if (IsLink(folder)) {
        return QStringLiteral("The menu generator's work folder %1 is a link to %2: the menu "
                              "generator writes and removes its work files only in a folder of "
                              "its own. Replace the link by a folder, then create the menu again.")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)),
                 QDir::toNativeSeparators(QFileInfo(QDir::cleanPath(folder)).symLinkTarget()));
    }
    QStringList found;
    QStringList names;
    QSet<QString> seen;
    for (const QString& file : files) {
        const QString clean = Clean(file);
        if (claimed_.contains(clean) || seen.contains(clean)) {
            continue;
        }
        if (Found(clean)) {
            found << QFileInfo(clean).fileName();
        }
        seen.insert(clean);
        names << clean;
    }
    if (!found.isEmpty()) {
        const int shown = 5;
        QString list = QStringList(found.mid(0, shown)).join(QStringLiteral(", "));
        if (found.size() > shown) {
            list += QStringLiteral(" and %1 more").arg(found.size() - shown);
        }
        return QStringLiteral(
                   "The menu generator's work folder %1 holds files that this menu "
                   "would write over or read as its own and did not make: %2. Move them out of the "
                   "folder, then create the menu again.")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), list);
    }
    for (const QString& clean : names) {
        claimed_.insert(clean);
        order_ << clean;
    }
    return QString();
}

void WorkFiles::removeOne(const QString& file) {
    if (!IsLink(QFileInfo(file).path()) && Found(file)) {
        QFile::remove(file);
    }
}

void WorkFiles::removeAll() {
    for (const QString& file : order_) {
        removeOne(file);
    }
    order_.clear();
    claimed_.clear();
}

} // namespace pelm
