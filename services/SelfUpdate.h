#pragma once
// The update check of the main window: the version file from the update
// server, the program's own cabinet or the chosen plug-ins' cabinets, each
// checked against its SHA-256 and unpacked into a staging folder, and the
// script that moves the files in once PELM has ended and starts it again.
#include "frame/ToolRun.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

class TMMForm;

// What the update check asks of the main window.
struct SelfUpdateHost {
    // The window's version fields (PelmVer and Release) as they read.
    std::function<QString()> programVersion;
    std::function<QString()> programRelease;
    // "Backup of old Pelm-EXE": the replaced program is kept under its version.
    std::function<bool()> keepOldProgram;
    // The update's progress over the status bar: begun, shown, ended.
    std::function<void()> beginProgress;
    std::function<void(const QString& text, int position)> showProgress;
    std::function<void()> endProgress;
    std::function<void(const QString& line)> addLogLine;
    // The window's tool-run frame (the unpacking shows on the Log tab).
    std::function<ToolRunResult(const ToolRunSpec&)> runTool;
};

class SelfUpdate {
public:
    // `window` is the dialogs' owner and closes for an update.
    SelfUpdate(TMMForm& window, const SelfUpdateHost& host);

    // Mode 1 the program, 2 the plug-ins.
    void CheckForNewVersion(int Mode);
    // Writes the program's replacement script for the files staged in the
    // program folder and closes the window.
    void UpdateVersion(const QStringList& files);

private:
    TMMForm& window_;
    const SelfUpdateHost& host_;
};

// Starts the update script that an update left for after the close.
void StartPendingUpdateScript();
// What starts it: /bin/sh detached by default (tests record it instead).
std::function<void(const QString& script)>& UpdateScriptStarter();

} // namespace pelm
