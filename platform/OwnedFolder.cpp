#include "platform/OwnedFolder.h"

#include "platform/HandlerGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelm {

namespace {

const QString kLockName = QStringLiteral(".pelm-run-owner");
// mkdtemp's six characters after the prefix.
constexpr int kUniqueLength = 6;

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Whether `path` is a real folder (not a link) of this user.
bool OwnFolder(const QString& path) {
    struct stat st {};
    return ::lstat(Encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid();
}

// The lock of the folder `dir` taken for this process, or -1 when the folder
// holds no lock file of ours or someone holds it.
int TakeLock(const QString& dir) {
    const int fd = ::open(Encoded(dir + u'/' + kLockName).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString OwnedFolderLockName() {
    return kLockName;
}

OwnedFolder::~OwnedFolder() {
    release();
}

OwnedFolder::OwnedFolder(OwnedFolder&& other) noexcept
    : path_(std::exchange(other.path_, QString())), lock_(std::exchange(other.lock_, -1)) {}

OwnedFolder& OwnedFolder::operator=(OwnedFolder&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::exchange(other.path_, QString());
        lock_ = std::exchange(other.lock_, -1);
    }
    return *this;
}

OwnedFolder OwnedFolder::make(const QString& parent, const QString& prefix) {
    const QString base = QDir::cleanPath(parent);
    const auto fail = [&base] {
        return EInOutError(QStringLiteral("Cannot create the work folder in \"%1\": %2")
                               .arg(base, QString::fromLocal8Bit(std::strerror(errno))));
    };
    QByteArray pattern = Encoded(base + u'/' + prefix + QStringLiteral("XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fail();
    }
    OwnedFolder folder;
    folder.path_ = QFile::decodeName(pattern) + u'/';
    // The lock is taken under another name and then renamed into place, so
    // that a start that looks at the folder meanwhile finds no lock file (and
    // leaves the folder) rather than one nobody holds yet.
    const QByteArray taking = pattern + "/.taking";
    const int fd =
        ::open(taking.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(taking.constData(), Encoded(folder.path_ + kLockName).constData()) != 0) {
        const EInOutError error = fail();
        if (fd >= 0) {
            ::close(fd);
        }
        QDir(folder.path_).removeRecursively();
        folder.path_.clear();
        throw error;
    }
    folder.lock_ = fd;
    return folder;
}

void OwnedFolder::remove() {
    if (!path_.isEmpty() && OwnFolder(QDir::cleanPath(path_))) {
        QDir(path_).removeRecursively();
    }
    release();
}

void OwnedFolder::release() {
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    path_.clear();
}

QStringList RemoveEndedRunsFolders(const QString& parent, const QString& prefix) {
    QStringList removed;
    const QDir dir(parent);
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::Files | QDir::System |
                                                          QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.absoluteFilePath(name);
        if (name.size() != prefix.size() + kUniqueLength || !OwnFolder(path)) {
            continue;
        }
        const int lock = TakeLock(path);
        if (lock < 0) {
            continue;
        }
        // Held from here on, so no other start removes it at the same time;
        // looked at again, as a link put in its place meanwhile is not followed.
        if (OwnFolder(path)) {
            QDir(path).removeRecursively();
            removed << path;
        }
        ::close(lock);
    }
    return removed;
}

} // namespace pelm
