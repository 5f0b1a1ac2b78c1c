/*
 * Makes the run's folder the first time it is asked for and removes it in removeAll; leftovers of
 * earlier runs are found by the same prefix.
 */
#include "menugen/WorkFiles.h"

#include <QDir>

namespace pelm {

namespace {

const QString kMenuRunPrefix = QStringLiteral("menu-");

} // namespace

QString WorkFiles::folder(const QString& parent) {
    if (folder_.path().isEmpty()) {
        QDir().mkpath(parent);
        folder_ = OwnedFolder::make(parent, kMenuRunPrefix);
    }
    return folder_.path();
}

void WorkFiles::removeAll() {
    folder_.remove();
}

QStringList RemoveEndedMenuRuns(const QString& appDir) {
    return RemoveEndedRunsFolders(appDir + QStringLiteral("/seq"), kMenuRunPrefix);
}

} // namespace pelm
