#include "platform/AppFolders.h"

#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString UserDataHome() {
    const QString xdg = envPath("XDG_DATA_HOME");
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
    const QString base = MakePrivateTempDir();
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("run-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw EInOutError(QStringLiteral("Cannot create the work folder in \"%1\": %2")
                              .arg(base, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

void RemoveRunTempDir(const QString& runDir, const QString& keep) {
    const QString dir = QDir::cleanPath(runDir);
    struct stat st {};
    if (!QFileInfo(dir).fileName().startsWith(QLatin1String("run-")) ||
        ::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid()) {
        return;
    }
    const QString kept = keep.isEmpty() ? QString() : QDir::cleanPath(keep);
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
