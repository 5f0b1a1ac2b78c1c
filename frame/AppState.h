#pragma once
// Program-wide state of the main window's unit, in one place so that logic
// can use it without a window. The project tree, its records, the target
// lists and the item counters are the project model's (Project); the
// plug-ins and the online lists belong to the services (ProgramPlugins,
// Downloaded). The parts of a higher folder are made there
// (services/ProgramState.cpp), which knows their types.
#include "frame/ProductionState.h"

#include <QImage>
#include <QString>

namespace pelm {

class PluginHost;
struct DownloadedLists;
struct ProjectModel;

struct AppState {
    // The parts are made where their types are known, and outlive this state.
    AppState(ProjectModel& project, PluginHost& plugins, DownloadedLists& downloaded)
        : Project(project), ProgramPlugins(plugins), Downloaded(downloaded) {}

    // The folder every relative path starts from: the current folder at start,
    // without a trailing separator.
    QString AppDir;
    // The system's temporary folder, with a trailing separator.
    QString TempDir;
    // Help files, beside the program file (not in AppDir).
    QString HelpFile;
    QString ChmHelpFile;
    // The project being edited; AppDir + "/Noname.ppf" until one is named.
    QString ProjectFileName;
    // "/nocheck" given: the drive filter and the VCDImager query are skipped.
    bool NoCheckSwitch = false;
    // Folder whose files are added to the disc file system at start.
    QString AutoAddDir;
    // The VCDImager version text the last run found (kept for the start-up test).
    QString LastVCDImagerVersion;
    // The online help's post mode.
    QString DEZOPostMode;
    // A newer program the update check found (kept for later checks), its sum.
    QString NewReleaseURL;
    QString NewReleaseSHA256;
    qint64 NewReleaseSize = 0; // stated by the version file; 0: not stated
    bool UpdateCheckDone = false;
    // The folder of the running program, which the self-update replaces;
    // empty: the executable's own folder (tests name another).
    QString ProgramDir;
    // The certificate bundle the update downloads trust instead of the
    // system's; empty: the system's (tests name their own authority).
    QString UpdateCAFile;
    // The replacement script to start once the window has closed.
    QString PendingUpdateScript;
    // The project tree, its records, target lists, counters and disc file system.
    ProjectModel& Project;
    // The skin picture tiled behind skinned forms, tab sheets and group boxes.
    QImage SkinBitmap;
    // What the build, the burn and the Log tab share while tools run.
    ProductionState Production;
    // The loaded plug-ins (PluginList) and the receiver of their FromPlugin calls.
    PluginHost& ProgramPlugins;
    // The online lists as last downloaded (services/OnlineServices.cpp).
    DownloadedLists& Downloaded;

    // How the menu generator was opened: 0 a motion menu from a movie's
    // chapters or from the MPEG tracks, 1 a still menu.
    int StillMenuMode = 0;
    // The movie node chosen for a motion menu (its text); empty when none.
    QString MenuMpegSelection;
    // "All MPEGs" chosen for a motion menu.
    bool MenuAllMpegs = false;
    // The audio file the menu type dialog multiplexes into a new menu.
    QString MenuAudioFile;
    bool MenuWithAudio = false;

    // AppDir + "/Noname.ppf".
    QString defaultProjectFileName() const;
    // TempDir; before the start has set it (logic run without the window) the
    // same private folder, made now, so that work folders never land in the
    // shared system folder or the current one.
    QString privateTempDir() const;
};

extern AppState App;

} // namespace pelm
