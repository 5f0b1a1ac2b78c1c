#include "platform/Process.h"

#include "platform/StrUtils.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pelm {

QStringList SplitCommandLine(const QString& params) {
    QStringList args;
    QString current;
    bool inArgument = false;
    int backslashes = 0; // backslashes just before the current character
    int quotes = 0;      // quote state: 1 inside quotes, counts runs of quotes mod 3
    const int n = params.size();
    int i = 0;
    while (i < n) {
        const QChar c = params[i];
        if ((c == u' ' || c == u'\t') && quotes == 0) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
            }
            backslashes = 0;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\') {
            current += c;
            ++backslashes;
            ++i;
        } else if (c == u'"') {
            if (backslashes % 2 == 0) {
                current.chop(backslashes / 2);
                ++quotes;
            } else {
                current.chop(backslashes / 2 + 1);
                current += u'"';
            }
            backslashes = 0;
            ++i;
            // A run of quotes: every third one is a literal quote.
            while (i < n && params[i] == u'"') {
                if (++quotes == 3) {
                    current += u'"';
                    quotes = 0;
                }
                ++i;
            }
            if (quotes == 2) {
                quotes = 0;
            }
        } else {
            current += c;
            backslashes = 0;
            ++i;
        }
    }
    if (inArgument) {
        args << current;
    }
    return args;
}

QString SearchPath(const QString& name) {
    if (name.isEmpty()) {
        return QString();
    }
    if (name.contains(u'/')) {
        return FileExists(name) ? name : QString();
    }
    const QStringList dirs =
        QString::fromLocal8Bit(qgetenv("PATH")).split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        const QString candidate = dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
        if (FileExists(candidate)) {
            return candidate;
        }
    }
    return QString();
}

bool IsRunnable(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isExecutable()) {
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = f.read(4);
    return head == QByteArray("\x7f"
                              "ELF",
                              4) ||
           head.startsWith("#!");
}

namespace {
// The size asked for the output pipe: at most 1 MiB (the usual limit for a
// user), less where the system allows less.
int outputPipeBytes() {
    static const int bytes = [] {
        constexpr int kWanted = 1024 * 1024;
        QFile limit("/proc/sys/fs/pipe-max-size");
        if (!limit.open(QIODevice::ReadOnly)) {
            return kWanted;
        }
        bool ok = false;
        const int max = limit.readAll().trimmed().toInt(&ok);
        return ok && max > 0 ? std::min(max, kWanted) : kWanted;
    }();
    return bytes;
}
} // namespace

// The reaper keeps every program that outlived its runner until the program
// ends. Its QProcess notices the end through the event loop, waits for the
// child and is then deleted. At program exit the remaining ones are left alone
// (deleting a running QProcess would kill its program); init adopts them.
namespace {
std::vector<QProcess*>& reaped() {
    static auto* list = new std::vector<QProcess*>;
    return *list;
}

void adopt(std::unique_ptr<QProcess> owned) {
    QProcess* p = owned.release();
    reaped().push_back(p);
    auto done = [p] {
        auto& list = reaped();
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
        p->deleteLater();
    };
    QObject::connect(p, &QProcess::finished, p, done);
    if (p->state() == QProcess::NotRunning) {
        done();
    }
}
} // namespace

int ReaperPending() {
    return int(reaped().size());
}

ChildProcess::ChildProcess() : process_(std::make_unique<QProcess>()) {
    // QProcess starts and waits for the program; its output goes to one pipe
    // of our own, so that reading ends exactly when every writer (the program
    // and whatever it started) has closed it.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setInputChannelMode(QProcess::ForwardedInputChannel);
}

ChildProcess::~ChildProcess() {
    // Nobody reads any more: a program that goes on writing gets a write
    // error (broken pipe), as it would on any platform once its reader is
    // gone, and decides itself whether to go on.
    closeFd(readFd_);
    closeFd(writeFd_);
    if (process_->state() != QProcess::NotRunning) {
        adopt(std::move(process_));
    }
}

void ChildProcess::closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool ChildProcess::start(const QString& program, const QStringList& args, QString* error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) {
            *error = qt_error_string(errno);
        }
        return false;
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    // A tool that writes fast fills a large pipe in big chunks and waits for
    // the reader far less often than with the usual 64 KiB. Where the system
    // refuses (its limit is lower, or the user's pipes already hold their
    // share), the pipe stays as it is.
    ::fcntl(readFd_, F_SETPIPE_SZ, outputPipeBytes());
    const int writeEnd = writeFd_;
    // Runs in the child between fork and exec: only async-signal-safe calls.
    // A write to the pipe after the runner stopped reading fails with an
    // error instead of ending the program by a signal: the runner stops a
    // tool only when asked to (end()), otherwise it only stops listening.
    // Its own session makes the program the leader of a process group that
    // whatever it starts joins, so that end() reaches all of them.
    process_->setChildProcessModifier([writeEnd] {
        ::setsid();
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
        ::signal(SIGPIPE, SIG_IGN);
    });
    process_->setProgram(program);
    process_->setArguments(args);
    if (!environment_.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment_) {
            const qsizetype equals = entry.indexOf(u'=');
            environment.insert(entry.left(equals), equals < 0 ? QString() : entry.mid(equals + 1));
        }
        process_->setProcessEnvironment(environment);
    }
    if (!workingDir_.isEmpty()) {
        process_->setWorkingDirectory(workingDir_);
    }
    process_->start(QIODevice::ReadOnly);
    const bool started = process_->waitForStarted(-1);
    // Only the program holds the write end now.
    closeFd(writeFd_);
    if (!started) {
        if (error) {
            *error = process_->errorString();
        }
        closeFd(readFd_);
        return false;
    }
    group_ = process_->processId();
    return true;
}

void ChildProcess::setEnvironment(const QStringList& entries) {
    environment_ = entries;
}

void ChildProcess::setWorkingDirectory(const QString& folder) {
    workingDir_ = folder;
}

qint64 ChildProcess::pid() const {
    return process_->processId();
}

qint64 ChildProcess::read(char* data, qint64 maxSize) {
    if (readFd_ < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(readFd_, data, size_t(maxSize));
        if (n > 0) {
            return n;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return -1; // end of output or a broken pipe
    }
}

qint64 ChildProcess::readUnlessWoken(char* data, qint64 maxSize, int wakeFd) {
    if (readFd_ < 0) {
        return -1;
    }
    for (;;) {
        pollfd p[2] = {{readFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(p, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return -1;
        }
        if (p[1].revents != 0) {
            return -2;
        }
        // Output, the end of it (POLLHUP) or an error: read says which.
        return read(data, maxSize);
    }
}

bool ChildProcess::waitForExit(int ms) {
    if (process_->state() == QProcess::NotRunning) {
        return true;
    }
    return process_->waitForFinished(ms);
}

bool ChildProcess::drainFor(int ms) {
    if (readFd_ < 0) {
        return true;
    }
    QDeadlineTimer deadline(ms);
    char sink[4096];
    for (;;) {
        pollfd p{readFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false; // time is up (or poll failed): the output is still open
        }
        const ssize_t n = ::read(readFd_, sink, sizeof sink);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true;
        }
    }
}

void ChildProcess::end(int graceMs) {
    if (group_ <= 0) {
        return;
    }
    // The group outlives its leader: the shell may be gone while the programs
    // of its pipeline still write.
    ::kill(pid_t(-group_), SIGTERM);
    if (!drainFor(graceMs)) {
        ::kill(pid_t(-group_), SIGKILL);
        drainFor(graceMs);
    }
    closeFd(readFd_);
}

void ChildProcess::askToEnd() {
    if (group_ > 0) {
        ::kill(pid_t(-group_), SIGTERM);
    }
}

std::vector<size_t> ChildProcess::WithOutput(const std::vector<ChildProcess*>& children, int ms) {
    std::vector<pollfd> fds;
    for (const ChildProcess* child : children) {
        fds.push_back({child->readFd_, POLLIN, 0});
    }
    QDeadlineTimer deadline(ms);
    int ready = -1;
    while (ready < 0) {
        ready = ::poll(fds.data(), nfds_t(fds.size()), int(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR) {
            break;
        }
    }
    std::vector<size_t> readable;
    for (size_t i = 0; i < fds.size(); ++i) {
        // A closed output (or none at all) reads as its end at once.
        if (fds[i].revents != 0 || fds[i].fd < 0) {
            readable.push_back(i);
        }
    }
    return readable;
}

int ChildProcess::exitCode() const {
    if (process_->exitStatus() == QProcess::CrashExit) {
        return 128 + process_->exitCode();
    }
    return process_->exitCode();
}

OutputReadAhead::OutputReadAhead(ChildProcess& child)
    : child_(child), memory_(new char[size_t(kBlocks * kBlockBytes)]) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        return;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had (the system's limit): the caller reads for
        // itself, as next() does without a thread.
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

OutputReadAhead::~OutputReadAhead() {
    stop();
}

void OutputReadAhead::run() {
    for (;;) {
        qint64 at;
        {
            std::unique_lock lock(mutex_);
            // The blocks filled and not taken are the caller's to come, and
            // the last one taken is the caller's still: the next block to
            // fill must be neither.
            changed_.wait(lock, [this] { return stopping_ || filled_ - taken_ < kBlocks - 1; });
            if (stopping_) {
                break;
            }
            at = filled_;
        }
        const int block = int(at % kBlocks);
        const qint64 n =
            child_.readUnlessWoken(memory_.get() + block * kBlockBytes, kBlockBytes, wakeFd_);
        {
            const std::lock_guard lock(mutex_);
            if (n < 0) {
                break;
            }
            sizes_[block] = n;
            ++filled_;
        }
        changed_.notify_all();
    }
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

qint64 OutputReadAhead::next(const char** data) {
    if (!thread_.joinable()) {
        // Without a thread that can be woken, the caller reads for itself.
        if (stopping_) {
            return -1;
        }
        *data = memory_.get();
        return child_.read(memory_.get(), kBlockBytes);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return filled_ > taken_ || ended_; });
    if (filled_ == taken_) {
        return -1;
    }
    // Taking this block gives back the one taken before: the thread may
    // fill it again if it was waiting for room.
    const bool wasFull = filled_ - taken_ == kBlocks - 1;
    const int block = int(taken_ % kBlocks);
    ++taken_;
    const qint64 size = sizes_[block];
    lock.unlock();
    if (wasFull) {
        changed_.notify_all();
    }
    *data = memory_.get() + block * kBlockBytes;
    return size;
}

void OutputReadAhead::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        const quint64 one = 1;
        // The thread may wait in poll for a program that has gone quiet.
        while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

} // namespace pelm
