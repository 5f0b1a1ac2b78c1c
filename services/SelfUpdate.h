#pragma once
// The self-update's routines that the window's start and close reach.
#include <QString>
#include <functional>

namespace pelm {

// Starts the update script that an update left for after the close.
void StartPendingUpdateScript();
// What starts it: /bin/sh detached by default (tests record it instead).
std::function<void(const QString& script)>& UpdateScriptStarter();

} // namespace pelm
