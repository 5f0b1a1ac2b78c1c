#pragma once
// The drive's tray door: opened and closed with the drive's own eject and
// close-tray controls. The call returns when the drive has acted on it.
#include <QString>

namespace pelm {

enum class TrayDoor { Open, Closed };

// Moves the tray of `device` (for example "/dev/sr0"). Returns false with the
// system's text in `error` when the device cannot be opened or refuses.
bool SetTrayDoor(const QString& device, TrayDoor door, QString* error = nullptr);

} // namespace pelm
