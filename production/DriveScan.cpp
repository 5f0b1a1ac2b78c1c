/*
 * Picks the drive lines out of cdrdao's scan output and cuts the device from them. Recognising and
 * cutting use one separator, so a line accepted as a device path yields that same path.
 */
#include "production/DriveScan.h"

namespace pelm {

namespace {
const QString kSeparator = QStringLiteral(" : ");
}

bool IsDriveLine(const QString& line) {
    // The first comma at position 2 (counted from 1): a one-digit bus.
    if (line.indexOf(u',') == 1) {
        return true;
    }
    const int sep = line.indexOf(kSeparator);
    // A separator at 1 or less leaves no name after the slash.
    if (sep <= 1 || !line.startsWith(u'/')) {
        return false;
    }
    const QString device = line.left(sep);
    return !device.contains(u' ') && !device.contains(u'\t');
}

QStringList FilterDriveLines(const QStringList& lines, bool noCheck) {
    QStringList out = lines;
    if (out.size() >= 2 && !out[1].isEmpty() && !noCheck) {
        // Each pass drops at most one line: after three banner lines the other seven passes leave
        // the first drive line alone.
        for (int pass = 0; pass < 10; ++pass) {
            if (out.isEmpty()) {
                break;
            }
            if (!IsDriveLine(out[0])) {
                out.removeFirst();
            }
        }
    }
    return out;
}

QString DeviceOf(const QString& driveText) {
    const int sep = driveText.indexOf(kSeparator);
    return (sep < 0 ? driveText : driveText.left(sep)).trimmed();
}

QString NoDrivesMessage() {
    return QStringLiteral("No CD-Drives detected! cdrdao found no CD writer it may use.\r\n"
                          "Check that the writer's device (for instance /dev/sr0) is readable and "
                          "writable by you: usually by joining the group \"cdrom\" (then log in "
                          "again).");
}

} // namespace pelm
