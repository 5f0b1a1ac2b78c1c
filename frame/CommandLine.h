#pragma once
// The command-line switches the program understands at start.
#include <QString>
#include <QStringList>

namespace pelm {

struct StartSwitches {
    bool noCheck = false;      // "/nocheck"
    QString project;           // "/l": project file to load when the window shows
    QString binFile;           // "/b": seeds StandartBIN of a new settings file
    QString tmpgencPath;       // "/t": seeds TMPGEncPath
    QString cygwinPath;        // "/v": seeds cygwinPath
    bool checkRelease = false; // "/o1" "Checked"
    bool alwaysOnTop = false;  // "/o2" "Checked"
    bool lastProject = false;  // "/o3" "Checked"
};

// Examines the arguments (without the program name) in order. A switch is
// compared in lower case; its value is the next argument, unchanged, and is
// examined as a switch too. A switch that needs a value and comes last is
// ignored.
StartSwitches ParseSwitches(const QStringList& args);

} // namespace pelm
