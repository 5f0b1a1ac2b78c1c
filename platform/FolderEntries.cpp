#include "platform/FolderEntries.h"

#include <QFile>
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

} // namespace pelm
