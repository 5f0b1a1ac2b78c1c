#pragma once
// The association of project files with the program, kept in the registry
// stand-in: opening a ".ppf" file starts the program with "/l" and the file.
#include "platform/Registry.h"

namespace pelm {

// The open command: the program and the file both quoted, so that paths with
// blanks reach the program as one argument each.
QString OpenCommandFor(const QString& programFile);

// Registers `ext` (without the dot) for `programFile` in `registry` and saves it:
// ".ext" -> "extfile", "extfile\DefaultIcon" -> program + ",0",
// "extfile\shell\open\command" -> the open command. Raises EInOutError when the
// store cannot be written.
void RegisterFileType(Registry& registry, const QString& ext, const QString& programFile);

} // namespace pelm
