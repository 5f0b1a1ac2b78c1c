#pragma once
// The association of project files with the program, kept in the registry
// stand-in and made known to the desktop (a MIME type and a desktop entry):
// opening a ".ppf" file starts the program with "/l" and the file.
#include "platform/Registry.h"

#include <QImage>

namespace pelm {

// The open command: the program and the file both quoted, so that paths with
// blanks reach the program as one argument each.
QString OpenCommandFor(const QString& programFile);

// Registers `ext` (without the dot) for `programFile` in `registry` and saves it:
// ".ext" -> "extfile", "extfile\DefaultIcon" -> program + ",0",
// "extfile\shell\open\command" -> the open command. Raises EInOutError when the
// store cannot be written.
void RegisterFileType(Registry& registry, const QString& ext, const QString& programFile);

// The program's file as the first word of a desktop entry's Exec key: quoted,
// with the characters the desktop entry rules reserve inside quotes escaped
// and "%" doubled, so that any path stays one argument.
QString DesktopExecProgram(const QString& programFile);

// The files that make project files known to the desktop.
struct DesktopFileType {
    QString mimePackage;  // <dataHome>/mime/packages/pelm.xml
    QString desktopEntry; // <dataHome>/applications/pelm.desktop
    QString icon;         // <dataHome>/icons/hicolor/32x32/apps/pelm.png
};

// Writes, under the user's data folder `dataHome`, a shared-mime-info package
// for "*.ppf" (type application/x-pelm-project, comment "PELM Project"), the
// desktop entry "pelm.desktop" that opens such a file with
// `"<programFile>" /l %f`, and `icon` as the program's icon. Each file is
// written through a temporary file; raises EInOutError naming the file that
// cannot be written.
DesktopFileType WriteDesktopFileType(const QString& dataHome, const QString& programFile,
                                     const QImage& icon);

} // namespace pelm
