/*
 * Gathers facts about the machine by reading small system files as bytes and handing them to
 * parsers that touch nothing else, so the parsers can be run on any text. Callers reach the data
 * through systemInfo(), which answers with an installed replacement or else one shared real
 * source. The clock speed is measured once and kept, while the other figures are read anew at each
 * call. The drive list goes its own way: mounted volumes are collected first, then filtered and
 * formatted in a separate step.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <chrono>
#include <limits>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <QStorageInfo>
#include <x86intrin.h>
#endif

namespace pelm {

namespace {

// Returns a reference to the pointer, so the same function serves to read the installed source and
// to change it. Null means that the real one is in use.
SystemInfo*& installed() {
    static SystemInfo* info = nullptr;
    return info;
}

QByteArray readFile(const char* name) {
    QFile f(QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file looks like an empty one, which the parsers turn into zero or an empty
        // text.
        return {};
    }
    // These files are small; a cap keeps a strange one from filling memory.
    return f.read(1 << 20);
}

// "MemTotal:  16318412 kB" -> bytes; -1 when the line is not a kB figure.
qint64 meminfoBytes(const QByteArray& value) {
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.isEmpty()) {
        return -1;
    }
    bool ok = false;
    const qint64 kb = parts.first().toLongLong(&ok);
    // The upper bound is tested before the multiplication so that kb * 1024 cannot overflow.
    if (!ok || kb < 0 || kb > std::numeric_limits<qint64>::max() / 1024) {
        return -1;
    }
    // A figure without a unit is taken as kB; one with another unit is refused.
    if (parts.size() > 1 && parts[1] != "kB") {
        return -1;
    }
    return kb * 1024;
}

// The value of an os-release line: quotes removed, backslash escapes undone.
QString osReleaseValue(const QByteArray& raw) {
    const QByteArray v = raw.trimmed();
    if (v.isEmpty() || (v[0] != '"' && v[0] != '\'')) {
        return QString::fromUtf8(v);
    }
    const char quote = v[0];
    QByteArray out;
    for (qsizetype i = 1; i < v.size(); ++i) {
        const char c = v[i];
        if (c == quote) {
            break;
        }
        // Only double quotes give the backslash a meaning; within single quotes it is an ordinary
        // character. The escaped character is added here without the quote test, so \" does not
        // end the value. A value whose closing quote is missing runs to the end of the line.
        if (c == '\\' && quote == '"' && i + 1 < v.size()) {
            out += v[++i];
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

double measureCpuSpeedMHz() {
#if defined(__x86_64__) || defined(__i386__)
    // Counts time-stamp ticks against the real elapsed time, so neither a
    // longer sleep nor a busy machine skews the figure (no priority change).
    using namespace std::chrono;
    const auto t0 = steady_clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(milliseconds(500));
    const unsigned long long c1 = __rdtsc();
    const auto t1 = steady_clock::now();
    const double us = double(duration_cast<microseconds>(t1 - t0).count());
    // Ticks per microsecond are MHz: 1,500,000,000 ticks in 500,000 microseconds give 3000. The
    // elapsed time is tested first to avoid dividing by zero.
    return us > 0 ? double(c1 - c0) / us : 0.0;
#else
    return ParseCpuMHz(readFile("/proc/cpuinfo"));
#endif
}

} // namespace

MemoryStatus SystemInfo::memory() {
    return ParseMemInfo(readFile("/proc/meminfo"));
}

int SystemInfo::processorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure, which also becomes one processor.
    return n < 1 ? 1 : int(n);
}

QString SystemInfo::processorName() {
    return ParseCpuModelName(readFile("/proc/cpuinfo"));
}

QString SystemInfo::systemName() {
    // The first file that yields a name wins; a file that is absent or has no PRETTY_NAME just
    // leads to the next, and then to uname.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QString name = ParseOsReleasePrettyName(readFile(file));
        if (!name.isEmpty()) {
            return name;
        }
    }
    utsname u{};
    if (uname(&u) != 0) {
        return {};
    }
    return QString::fromLocal8Bit(u.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(u.release);
}

// The time-stamp counter runs at a fixed rate: one measurement serves the
// whole run, so showing the first tab again does not stall the window.
double SystemInfo::cpuSpeedMHz() {
    static const double measured = [] {
        // Runs only at the first call, which therefore blocks for the half second where the
        // counter is used. When the measurement gives nothing, the figure in /proc/cpuinfo is kept
        // instead.
        const double tsc = measureCpuSpeedMHz();
        return tsc > 0 ? tsc : ParseCpuMHz(readFile("/proc/cpuinfo"));
    }();
    return measured;
}

SystemInfo& systemInfo() {
    static SystemInfo real;
    // The installed source is only pointed to, so it must stay alive until another one or nullptr
    // is installed.
    return installed() ? *installed() : real;
}

SystemInfo* setSystemInfo(SystemInfo* info) {
    SystemInfo* previous = installed();
    installed() = info;
    return previous;
}

MemoryStatus ParseMemInfo(const QByteArray& text) {
    MemoryStatus s;
    qint64 total = -1, available = -1, free = -1;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) {
            continue;
        }
        const QByteArray key = line.left(colon).trimmed();
        qint64* target = key == "MemTotal"       ? &total
                         : key == "MemAvailable" ? &available
                         : key == "MemFree"      ? &free
                                                 : nullptr;
        // A field is filled only while it is still negative, so the first good line counts. A
        // damaged one leaves -1 and a later line with the same key can still supply the figure.
        if (target && *target < 0) {
            *target = meminfoBytes(line.mid(colon + 1));
        }
    }
    s.totalBytes = std::max<qint64>(total, 0);
    // MemFree steps in when MemAvailable is absent or damaged, but not when it is a genuine 0. The
    // max turns a figure that was never found into 0.
    s.availableBytes = std::max<qint64>(available >= 0 ? available : free, 0);
    return s;
}

QString ParseCpuModelName(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0 && line.left(colon).trimmed() == "model name") {
            return QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
    }
    return {};
}

double ParseCpuMHz(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "cpu MHz") {
            continue;
        }
        bool ok = false;
        const double mhz = line.mid(colon + 1).trimmed().toDouble(&ok);
        // The first "cpu MHz" line decides. If its number is damaged or out of range the answer is
        // 0, and later lines are not tried.
        return ok && mhz > 0 && mhz < 1e6 ? mhz : 0.0;
    }
    return 0.0;
}

QString ParseOsReleasePrettyName(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith("PRETTY_NAME=")) {
            // sizeof counts the closing zero byte, hence the minus 1: 13 - 1 skips the 12
            // characters of the key and its equals sign.
            return osReleaseValue(t.mid(int(sizeof("PRETTY_NAME=")) - 1));
        }
    }
    return {};
}

QStringList DriveListItems(const QList<MountEntry>& mounts) {
    static const QStringList network = {"nfs",        "nfs4", "cifs", "smb3",     "smbfs",
                                        "fuse.sshfs", "9p",   "ceph", "glusterfs"};
    static const QStringList removableMedia = {"iso9660", "udf", "squashfs"};
    static const QStringList localWithoutDevice = {"overlay", "zfs", "btrfs"};
    QList<MountEntry> listed;
    for (const MountEntry& m : mounts) {
        // A /dev/ device marks a local disk, and the listed types count as local without one. The
        // media types are taken out again, so a squashfs image on /dev/loop0 is not shown. A
        // tmpfs, with neither a /dev/ device nor a listed type, drops out as well.
        const bool local =
            (m.device.startsWith("/dev/") || localWithoutDevice.contains(m.fsType)) &&
            !removableMedia.contains(m.fsType);
        if (!local && !network.contains(m.fsType)) {
            continue;
        }
        // When a mount point occurs more than once, the entry that came first is kept, together
        // with its free space. This must run before the sort, while the list is still in mount
        // order.
        const bool seen = std::any_of(listed.begin(), listed.end(), [&](const MountEntry& l) {
            return l.rootPath == m.rootPath;
        });
        if (!seen) {
            listed << m;
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const MountEntry& a, const MountEntry& b) { return a.rootPath < b.rootPath; });
    QStringList items;
    for (const MountEntry& m : listed) {
        items << QString("%1: %2 MB").arg(m.rootPath).arg(m.freeBytes / 1024 / 1024);
    }
    return items;
}

QStringList FillDriveList() {
    QList<MountEntry> mounts;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // A volume that is not ready is passed over before its details are asked for.
        if (s.isValid() && s.isReady()) {
            mounts << MountEntry{s.rootPath(), QString::fromLocal8Bit(s.device()),
                                 QString::fromLatin1(s.fileSystemType()), s.bytesAvailable()};
        }
    }
    return DriveListItems(mounts);
}

double GetCpuSpeedMHz() {
    // Goes through the source in use, so an installed one answers without any measurement.
    return systemInfo().cpuSpeedMHz();
}

} // namespace pelm
