#pragma once
// Small files written by tests, with the folders they need.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace pelm::testing {

inline void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file of `size` bytes.
inline void WriteTestFile(const QString& path, qint64 size) {
    WriteTestFile(path, QByteArray(size, 'x'));
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry of `folder`, hidden ones too, with its bytes (a link as its
// target, a folder as "<folder>", a pipe or device as "<not a file>"), so that a comparison shows a
// file that changed, appeared or went.
inline QMap<QString, QByteArray> FolderContents(const QString& folder) {
    QMap<QString, QByteArray> map;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo fi(dir.filePath(name));
        // A pipe is named, never opened: that would wait for a writer.
        map[name] = fi.isSymLink() ? "-> " + QFile::encodeName(fi.symLinkTarget())
                    : fi.isDir()   ? QByteArray("<folder>")
                    : fi.isFile()  ? ReadTestFile(fi.filePath())
                                   : QByteArray("<not a file>");
    }
    return map;
}

// A shell script running `body`, which its owner may run.
inline void WriteTestScript(const QString& path, const QByteArray& body) {
    WriteTestFile(path, "#!/bin/sh\n" + body);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// True when the process `pid` is gone, or has ended and waits only to be
// collected by its parent.
inline bool ProcessEnded(qint64 pid) {
    const QByteArray stat = ReadTestFile(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// True when every process whose id is a line of the file `pids` has ended.
inline bool ProcessesEnded(const QString& pids) {
    for (const QByteArray& pid : ReadTestFile(pids).split('\n')) {
        if (!pid.isEmpty() && !ProcessEnded(pid.toLongLong())) {
            return false;
        }
    }
    return true;
}

// What a folder holds, hidden entries and subfolders too, one sorted line
// per entry: its relative name and the md5 of its bytes ("folder" for a
// folder, "link to <target>" for a link). Equal lists before and after a run
// show that it left every file as it was.
inline QStringList FolderByteMap(const QString& folder) {
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo f(path);
        QString what;
        if (f.isSymLink()) {
            what = "link to " + f.symLinkTarget();
        } else if (f.isDir()) {
            what = "folder";
        } else if (!f.isFile()) {
            what = "not a file"; // a pipe is never opened: a read would wait for a writer
        } else {
            what = QString::fromLatin1(
                QCryptographicHash::hash(ReadTestFile(path), QCryptographicHash::Md5).toHex());
        }
        lines << QDir(folder).relativeFilePath(path) + " " + what;
    }
    lines.sort();
    return lines;
}

} // namespace pelm::testing
