/*
 * Lists folders in two ways. One makes a flat pass with the system's directory calls, gathering
 * kind, size and readability while the folder is open. The other walks a tree through QDir and
 * adds matching paths to the caller's list. They share no state, and in both a folder that cannot
 * be read yields nothing rather than an error.
 */
#include "platform/FolderEntries.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelm {

std::vector<FolderEntry> ReadFolderEntries(const QString& path) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (dir == nullptr) {
        return entries;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const char* name = d->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        FolderEntry e;
        e.name = QFile::decodeName(name);
        struct stat st {};
        // Flag 0 follows links, so a link with a missing target fails here and is still listed,
        // with the defaults: exists false, size 0.
        if (::fstatat(fd, name, &st, 0) == 0) {
            e.exists = true;
            e.isDir = S_ISDIR(st.st_mode);
            e.isFile = S_ISREG(st.st_mode);
            if (e.isFile) {
                e.size = qint64(st.st_size);
                // As access() asks it: for the real user, whatever the
                // permission bits say for root.
                e.readable = ::faccessat(fd, name, R_OK, 0) == 0;
            }
        }
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    return entries;
}

void FindFilesRecursive(const QString& Folder, const QString& Pattern, QStringList& List) {
    const QString folder = IncludeTrailingPathDelimiter(Folder);
    QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        // Names that differ only in case tie in the first comparison; the case-sensitive one then
        // gives them a fixed order, "A.txt" before "a.txt".
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
    const QString pattern = UpperCase(Pattern);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.')) {
            continue;
        }
        if (entry.isDir()) {
            // A linked folder could lead back to one of its own parents and make the recursion
            // endless.
            if (!entry.isSymLink()) {
                subfolders << folder + name + "/";
            }
            continue;
        }
        const QString upper = UpperCase(name);
        if (Pos(pattern, upper) > 0 || Pos(".PPI", upper) > 0) {
            List << folder + name;
        }
    }
    for (const QString& sub : subfolders) {
        FindFilesRecursive(sub, Pattern, List);
    }
}

} // namespace pelm
