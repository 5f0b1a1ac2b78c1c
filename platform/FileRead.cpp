#include "platform/FileRead.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace pelm {

EReadError::EReadError(const QString& fileName, const QString& reason)
    : EInOutError(QStringLiteral("Cannot read %1: %2").arg(fileName, reason)), reason_(reason) {}

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& why) {
    throw EReadError(fileName, why);
}

[[noreturn]] void FailWithSystemError(const QString& fileName) {
    Fail(fileName, QString::fromLocal8Bit(std::strerror(errno)));
}

[[noreturn]] void FailTooLarge(const QString& fileName, qint64 maxBytes) {
    constexpr qint64 kMB = 1024 * 1024;
    const QString limit = maxBytes % kMB == 0 ? QStringLiteral("%1 MB").arg(maxBytes / kMB)
                                              : QStringLiteral("%1 bytes").arg(maxBytes);
    Fail(fileName,
         QStringLiteral("it is larger than %1, more than any file of its kind holds").arg(limit));
}

// Refuses what is no regular file, and a regular file longer than `maxBytes`.
void CheckKindAndSize(const QString& fileName, const struct stat& st, qint64 maxBytes) {
    if (S_ISDIR(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is a folder, not a file"));
    }
    if (S_ISFIFO(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is a pipe, not a file"));
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is a device, not a file"));
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(fileName, QStringLiteral("it is not a plain file"));
    }
    if (qint64(st.st_size) > maxBytes) {
        FailTooLarge(fileName, maxBytes);
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void RefuseSpecialFile(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        CheckKindAndSize(fileName, st, std::numeric_limits<qint64>::max());
    }
}

QByteArray ReadRegularFile(const QString& fileName, qint64 maxBytes) {
    const QByteArray path = QFile::encodeName(fileName);
    // Looked at before it is opened: opening a pipe would wait for a writer.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        FailWithSystemError(fileName);
    }
    CheckKindAndSize(fileName, st, maxBytes);
    // Without waiting, should a pipe have taken the file's place meanwhile; and
    // looked at again through what was opened.
    Descriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        FailWithSystemError(fileName);
    }
    if (::fstat(fd.get(), &st) != 0) {
        FailWithSystemError(fileName);
    }
    CheckKindAndSize(fileName, st, maxBytes);
    // The size is only a hint: a file that grows while it is read stops at
    // the limit all the same.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            FailWithSystemError(fileName);
        }
        if (n == 0) {
            return bytes;
        }
        if (bytes.size() + n > maxBytes) {
            FailTooLarge(fileName, maxBytes);
        }
        bytes.append(chunk, n);
    }
}

} // namespace pelm
