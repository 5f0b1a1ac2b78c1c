#pragma once
// What the program shows about the machine: memory, processors, the
// processor's name and clock, the operating system's name and the drives.
// The real source reads /proc, sysconf and os-release; a test installs a
// fixed one.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelm {

struct MemoryStatus {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual MemoryStatus memory();
    // Processors online (at least 1).
    virtual int processorCount();
    // The processor's model name; empty when the system does not say.
    virtual QString processorName();
    // The system's pretty name, else the kernel's name and release.
    virtual QString systemName();
    // One processor's clock in MHz, measured over half a second (0 when
    // unknown). Every processor runs at it: it is not the machine's sum.
    virtual double cpuSpeedMHz();
};

// A machine for tests: it reports what it is given and measures nothing.
class FixedSystemInfo : public SystemInfo {
public:
    MemoryStatus Memory;
    int Processors = 1;
    QString ProcessorName;
    QString SystemName;
    double SpeedMHz = 0;

    MemoryStatus memory() override { return Memory; }
    int processorCount() override { return Processors; }
    QString processorName() override { return ProcessorName; }
    QString systemName() override { return SystemName; }
    double cpuSpeedMHz() override { return SpeedMHz; }
};

// The source in use; installing nullptr restores the real one. Returns the
// previous one (not owned).
SystemInfo& systemInfo();
SystemInfo* setSystemInfo(SystemInfo* info);

// Readers of the system's files. Damaged or missing entries give zero or an
// empty text, never an error.
// /proc/meminfo: MemTotal and MemAvailable (MemFree on kernels without it), in bytes.
MemoryStatus ParseMemInfo(const QByteArray& text);
// /proc/cpuinfo: the first "model name".
QString ParseCpuModelName(const QByteArray& text);
// /proc/cpuinfo: the first processor's "cpu MHz" (every processor has its
// own line); 0 when there is none or it is not a number.
double ParseCpuMHz(const QByteArray& text);
// os-release: PRETTY_NAME with its quoting and escapes undone.
QString ParseOsReleasePrettyName(const QByteArray& text);

// A mounted file system as the drive list sees it.
struct MountEntry {
    QString rootPath;
    QString device;
    QString fsType;
    qint64 freeBytes = 0;
};
// The items of the drive list: local disks and network shares, each as its
// mount point, ": ", the free space in MB (bytes / 1024 / 1024) and " MB",
// ordered by mount point.
QStringList FillDriveList();
QStringList DriveListItems(const QList<MountEntry>& mounts);

// The processor clock in MHz, measured over half a second (0 when unknown).
double GetCpuSpeedMHz();

} // namespace pelm
