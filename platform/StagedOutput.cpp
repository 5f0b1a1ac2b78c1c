/*
 * Collects several output files and puts them in place together, undoing the whole set when one
 * fails. add names a work file in a temporary folder beside the target, place takes a file made
 * elsewhere, and commit checks and flushes them all before renaming them one by one. The first
 * error is kept in error_ and makes commit refuse, so a failed add still stops the set. The
 * temporary folders belong to folders_ and are removed with the object or by discard, along with
 * the backups and work files left in them.
 */
#include "platform/StagedOutput.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelm {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Reads errno, so it must be called right after the failing system call, before another call such
// as close can change it.
QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link in the work file's place is not accepted as
    // output.
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Counts a dangling link as existing, because its name is taken.
bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0;
}

// Gives the work file the permissions its target keeps and writes it through
// to the disk, so that a crash right after the rename cannot leave an empty
// file in place of the previous one.
QString Settle(const QString& work, const QString& replaced) {
    // A read-only descriptor is enough for fchmod and fsync, and O_NOFOLLOW makes the open fail on
    // a symbolic link.
    const int fd = ::open(Native(work).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return SystemError();
    }
    QString why;
    if (::fchmod(fd, mode_t(ReplacementMode(replaced))) != 0 || ::fsync(fd) != 0) {
        why = SystemError();
    }
    ::close(fd);
    return why;
}

} // namespace

StagedOutputs::StagedOutputs(const QString& workPrefix) : prefix_(workPrefix) {}

StagedOutputs::~StagedOutputs() = default;

// Keeps the first error and returns an empty string, so that callers can report and fail in one
// return statement; an empty path means failure throughout this class.
QString StagedOutputs::setError(const QString& why) {
    if (error_.isEmpty()) {
        error_ = why;
    }
    return {};
}

QString StagedOutputs::workFolder(const QString& targetFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath());
    if (const auto it = folders_.find(folder); it != folders_.end()) {
        return it->second->path();
    }
    // The work folder lies inside the target's folder because rename cannot cross file systems,
    // and commit depends on rename.
    auto dir = std::make_unique<QTemporaryDir>(folder + u'/' + prefix_ + QStringLiteral("XXXXXX"));
    if (!dir->isValid()) {
        return setError(
            QStringLiteral("Cannot write in the folder %1 (%2).").arg(folder, dir->errorString()));
    }
    const QString path = dir->path();
    folders_.emplace(folder, std::move(dir));
    return path;
}

QString StagedOutputs::takeTarget(const QString& target) {
    QString replaced;
    try {
        replaced = ReplacedFile(QFileInfo(target).absoluteFilePath());
    } catch (const EWriteError& e) {
        return setError(QString::fromUtf8(e.what()));
    }
    replaced = QDir::cleanPath(QFileInfo(replaced).absoluteFilePath());
    for (const Output& o : outputs_) {
        // Compares the files that would be replaced, not the names given, so two names leading to
        // one file are refused before one output could overwrite the other.
        if (o.replaced == replaced) {
            return setError(QStringLiteral("%1 and %2 would be one file.").arg(o.target, target));
        }
    }
    return replaced;
}

QString StagedOutputs::add(const QString& target) {
    const QString replaced = takeTarget(target);
    if (replaced.isEmpty()) {
        return {};
    }
    const QString folder = workFolder(QFileInfo(replaced).absolutePath());
    if (folder.isEmpty()) {
        return {};
    }
    // One work folder holds the outputs of a target folder; a number keeps two
    // of the same name (reached through links from elsewhere) apart.
    QString work = folder + u'/' + QFileInfo(replaced).fileName();
    for (int n = 1; Exists(work); ++n) {
        work = folder + QStringLiteral("/%1-").arg(n) + QFileInfo(replaced).fileName();
    }
    outputs_.push_back({target, replaced, work});
    return work;
}

// The work file is renamed by commit, so it must lie on the target's file system and stay where it
// is until then.
bool StagedOutputs::place(const QString& workFile, const QString& target) {
    const QString replaced = takeTarget(target);
    if (replaced.isEmpty()) {
        return false;
    }
    outputs_.push_back({target, replaced, QFileInfo(workFile).absoluteFilePath()});
    return true;
}

QStringList StagedOutputs::targets() const {
    QStringList list;
    for (const Output& o : outputs_) {
        list << o.target;
    }
    return list;
}

QStringList StagedOutputs::existingTargets() const {
    QStringList list;
    for (const Output& o : outputs_) {
        if (Exists(o.replaced)) {
            list << o.target;
        }
    }
    return list;
}

void StagedOutputs::discard() {
    outputs_.clear();
    folders_.clear();
}

QString StagedOutputs::commit() {
    if (!error_.isEmpty()) {
        return error_;
    }
    // Everything that can fail without touching a target is done first.
    std::vector<QString> backups(outputs_.size());
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        Output& o = outputs_[i];
        if (!IsRegularFile(o.work)) {
            return error_ =
                       QStringLiteral("%1 was not made: no file was written for it.").arg(o.target);
        }
        // The target may have changed while the tool ran.
        try {
            o.replaced = ReplacedFile(o.replaced);
        } catch (const EWriteError& e) {
            return error_ = QString::fromUtf8(e.what());
        }
        if (const QString why = Settle(o.work, o.replaced); !why.isEmpty()) {
            return error_ = QStringLiteral("Cannot write %1: %2").arg(o.target, why);
        }
        // A backup name that stays empty records that nothing was there before, and the undo below
        // then deletes the new file instead of restoring one.
        if (Exists(o.replaced)) {
            const QString folder = workFolder(QFileInfo(o.replaced).absolutePath());
            if (folder.isEmpty()) {
                return error_;
            }
            // The index keeps backups apart in a shared work folder. The name is chosen here, but
            // the backup itself is made in the next loop.
            backups[i] = folder + QStringLiteral("/.previous-%1").arg(i);
        }
    }
    // A link to the previous file keeps it while the new one takes its name,
    // so the target is never missing; a file system without links has it
    // moved aside instead.
    std::vector<bool> movedAside(outputs_.size(), false);
    std::size_t done = 0;
    QString why;
    for (; done < outputs_.size(); ++done) {
        const Output& o = outputs_[done];
        const QByteArray replaced = Native(o.replaced);
        if (!backups[done].isEmpty() &&
            ::link(replaced.constData(), Native(backups[done]).constData()) != 0) {
            if (std::rename(replaced.constData(), Native(backups[done]).constData()) != 0) {
                why = SystemError();
                break;
            }
            movedAside[done] = true;
        }
        if (std::rename(Native(o.work).constData(), replaced.constData()) != 0) {
            why = SystemError();
            // After a successful link the previous file still has its own name, so it needs
            // putting back just when it was moved aside.
            if (movedAside[done]) {
                std::rename(Native(backups[done]).constData(), replaced.constData());
            }
            break;
        }
    }
    // The previous files stay as backups until their work folders are removed.
    if (done == outputs_.size()) {
        return {};
    }
    const QString failed = outputs_[done].target;
    // Undoes the finished outputs, last one first. If the third of three fails, done is 2 and
    // outputs 1 and 0 are undone; output 2 was already dealt with in the loop above.
    for (std::size_t i = done; i-- > 0;) {
        const QByteArray replaced = Native(outputs_[i].replaced);
        if (backups[i].isEmpty()) {
            ::unlink(replaced.constData());
        } else {
            std::rename(Native(backups[i]).constData(), replaced.constData());
        }
    }
    return error_ = QStringLiteral("Cannot put %1 in place: %2").arg(failed, why);
}

} // namespace pelm
