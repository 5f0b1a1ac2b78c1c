/*
 * Moves a drive's tray with one ioctl on its device node and passes the system's error text back
 * when a step fails.
 */
#include "production/DiscUtilities.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pelm {

bool SetTrayDoor(const QString& device, TrayDoor door, QString* error) {
    auto fail = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    if (device.isEmpty())
        return fail(ENOENT);
    // Non-blocking: a drive without a disc still opens.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    const int rc = ::ioctl(fd, door == TrayDoor::Open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    // Saved before close, which may overwrite errno and so the reason the ioctl failed.
    const int code = errno;
    ::close(fd);
    return rc < 0 ? fail(code) : true;
}

} // namespace pelm
