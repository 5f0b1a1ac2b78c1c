#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelm {

EWriteError::EWriteError(const QString& fileName, const QString& reason)
    : EInOutError(QStringLiteral("Cannot write %1: %2").arg(fileName, reason)), reason_(reason) {}

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& why) {
    throw EWriteError(fileName, why);
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// A file that stands there keeps its permissions; a new one (or one in place
// of a link) gets those of a plainly created file.
unsigned ReplacementMode(const QString& fileName) {
    struct stat st {};
    if (::lstat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Links are followed as QSaveFile follows them.
QString ReplacedFile(const QString& fileName) {
    QString target = fileName;
    for (int depth = 0; QFileInfo(target).isSymLink(); ++depth) {
        if (depth == 40) {
            errno = ELOOP;
            Fail(fileName, SystemError());
        }
        target = QFileInfo(target).symLinkTarget();
    }
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) != 0) {
        return target; // a new file
    }
    if (S_ISDIR(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is a folder"));
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is not a plain file"));
    }
    // By its permissions, also for a user whom the system would let write.
    if ((st.st_mode & 0222) == 0 || ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        Fail(fileName, QStringLiteral("the file is read-only"));
    }
    return target;
}

namespace {

// The temporary file: created new (never an existing name or a link) in the
// target's folder, so that the rename stays on one file system.
class Part {
public:
    explicit Part(const QString& fileName) {
        const QFileInfo target(fileName);
        QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                            target.fileName() + QStringLiteral(".XXXXXX"));
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0) {
            Fail(fileName, SystemError());
        }
        path_ = name;
    }
    ~Part() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.isEmpty()) {
            ::unlink(path_.constData());
        }
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    int fd() const { return fd_; }
    QString name() const { return QFile::decodeName(path_); }
    // Flushes the contents to the disk (as `flush` says) and renames the file
    // over `fileName`.
    void commit(const QString& fileName, FileFlush flush) {
        if (::fchmod(fd_, mode_t(ReplacementMode(fileName))) != 0 ||
            (flush == FileFlush::ToDisk && ::fsync(fd_) != 0)) {
            Fail(fileName, SystemError());
        }
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0 ||
            std::rename(path_.constData(), QFile::encodeName(fileName).constData()) != 0) {
            Fail(fileName, SystemError());
        }
        path_.clear();
    }

private:
    int fd_ = -1;
    QByteArray path_;
};

} // namespace

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes, FileFlush flush) {
    const QString target = ReplacedFile(fileName);
    Part part(target);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(part.fd(), data, size_t(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(fileName, n < 0 ? SystemError() : QStringLiteral("nothing could be written"));
        }
        data += n;
        left -= n;
    }
    part.commit(target, flush);
}

void WriteFileAtomically(const QString& fileName,
                         const std::function<bool(const QString& part)>& write, FileFlush flush) {
    const QString target = ReplacedFile(fileName);
    Part part(target);
    if (!write(part.name())) {
        Fail(fileName, QStringLiteral("the contents could not be made"));
    }
    part.commit(target, flush);
}

} // namespace pelm
