/*
 * Finds and makes the folders the program works in: its data folder, a private folder per user
 * under the system's temporary folder, and inside that one folder for each run. MakeRunTempDir
 * keeps the OwnedFolder of each run in runFolders(), and RemoveRunTempDir takes it out again, so
 * the list has to match what is still in use. The temporary paths are handed out with a trailing
 * "/", the data folder without one.
 */
#include "platform/AppFolders.h"

#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/OwnedFolder.h"
#include "platform/StrUtils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelm {

namespace {

QString envPath(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

QString homeDir() {
    const QString home = envPath("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

// Whether `path` is a folder of this user that nobody else can enter.
bool usablePrivateDir(const QByteArray& path) {
    // lstat looks at the entry itself and does not follow links, so a symbolic link to a folder
    // fails the S_ISDIR test below.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Any right for group or others is taken away: mode 0755 leaves 055 under the mask, so the
    // folder is set to 0700. If that fails the folder is not used.
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// The run folders this process made: locked for as long as it lives, so that
// no later start takes one away while its run goes on.
std::vector<OwnedFolder>& runFolders() {
    static std::vector<OwnedFolder> folders;
    return folders;
}

const QString kRunPrefix = QStringLiteral("run-");

} // namespace

QString UserDataHome() {
    const QString xdg = envPath("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since it would depend on the directory the program was
    // started in.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(homeDir() + QStringLiteral("/.local/share"));
}

QString ProgramDataDir() {
    const QString home = envPath("PELM_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    return UserDataHome() + QStringLiteral("/pelm");
}

QString MakeProgramDataDir() {
    const QString dir = ProgramDataDir();
    if (!QDir().mkpath(dir))
        throw EInOutError(QStringLiteral("Cannot create the program folder \"%1\".").arg(dir));
    return dir;
}

QString MakePrivateTempDir() {
    const QString base = QDir::cleanPath(QDir::tempPath());
    const QString name = base + QStringLiteral("/pelm-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(name);
    // mkdir either makes the folder with mode 0700 or fails, with no gap between test and
    // creation. errno must be read straight after it, and only EEXIST leads to the check of the
    // folder already there.
    if (::mkdir(path.constData(), 0700) == 0 || (errno == EEXIST && usablePrivateDir(path)))
        return name + QLatin1Char('/');
    // Taken by someone else or not a folder: a fresh folder of our own instead.
    QByteArray pattern = path + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr)
        return QFile::decodeName(pattern) + QLatin1Char('/');
    throw EInOutError(QStringLiteral("Cannot create the temporary folder \"%1\": %2")
                          .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
}

QString MakeRunTempDir() {
    runFolders().push_back(OwnedFolder::make(MakePrivateTempDir(), kRunPrefix));
    return runFolders().back().path();
}

QStringList RemoveEndedRunTempDirs() {
    return RemoveEndedRunsFolders(MakePrivateTempDir(), kRunPrefix);
}

void RemoveRunTempDir(const QString& runDir, const QString& keep) {
    const QString dir = QDir::cleanPath(runDir);
    struct stat st {};
    // Removes nothing unless the name starts with "run-" and the entry is a real folder of this
    // user; a wrong argument ends here.
    if (!QFileInfo(dir).fileName().startsWith(QLatin1String("run-")) ||
        ::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid()) {
        return;
    }
    // The lock goes with the folder; a folder kept for a file stays as it is.
    const auto unlock = qScopeGuard([&dir] {
        std::vector<OwnedFolder>& folders = runFolders();
        for (auto f = folders.begin(); f != folders.end(); ++f) {
            if (QDir::cleanPath(f->path()) == dir) {
                // erase makes the iterator invalid, so the search has to stop at once.
                folders.erase(f);
                return;
            }
        }
    });
    const QString kept = keep.isEmpty() ? QString() : QDir::cleanPath(keep);
    // A file counts as kept only when it lies directly in the folder: for run-1, run-1/a.avi is
    // kept, while run-1/sub/a.avi does not match and the whole folder goes.
    if (kept.isEmpty() || QFileInfo(kept).path() != dir) {
        QDir(dir).removeRecursively();
        return;
    }
    // Links are removed as links: nothing outside the folder is reached.
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.absoluteFilePath() == kept) {
            continue;
        }
        if (e.isDir() && !e.isSymLink()) {
            QDir(e.absoluteFilePath()).removeRecursively();
        } else {
            QFile::remove(e.absoluteFilePath());
        }
    }
}

QString GetTempDir() {
    return MakePrivateTempDir();
}

QString MakeTempFileName(const QString& Ext) {
    const QString dir = GetTempDir();
    const int start = clocks().random(0x10000);
    // Tries each number once from a random start, wrapping at 0xFFFF and leaving out 0: from
    // 0xFFFE come FFFE, FFFF, then 1. NewOnly makes open fail on an existing file, so the empty
    // .tmp file, such as uis001A.tmp for 26, claims the number and stays there; the caller gets
    // that name with Ext.
    for (int i = 0; i < 0x10000; ++i) {
        const int unique = (start + i) & 0xFFFF;
        if (unique == 0) {
            continue;
        }
        const QString name =
            dir + "uis" + QString("%1").arg(unique, 4, 16, QChar(u'0')).toUpper() + ".tmp";
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return ChangeFileExt(name, Ext);
        }
    }
    throw EInOutError("The file exists.");
}

} // namespace pelm
