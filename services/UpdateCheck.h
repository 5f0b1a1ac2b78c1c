#pragma once
// The update check: the update server's version file ("pelmver.ini"), what it
// offers against the installed versions, the check of a downloaded cabinet,
// and the shell scripts that put the new files in place once PELM has ended.
#include "frame/ToolRun.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pelm {

class IniFile;

// A version and release; newer when the version is greater, or equal with a
// greater release.
struct VersionNumber {
    int Version = 0;
    int Release = 0;
};
bool IsNewer(const VersionNumber& offered, const VersionNumber& installed);

// One plug-in the version file lists ([Plugins] "Plugin" + n and its keys).
struct OfferedPlugin {
    QString Name;
    VersionNumber Offered;
    int Ava = 0;
    QString URL;
    QString SHA256;
    qint64 Size = 0; // the cabinet's size in bytes; 0: not stated
};

// The most a cabinet may bring when the version file states no size.
inline constexpr qint64 kUnstatedCabinetLimit = 64 * 1024 * 1024;
// How much of a cabinet is fetched: its stated size, else the general limit.
qint64 CabinetDownloadLimit(qint64 statedSize);

struct VersionFile {
    // [Pelm]
    VersionNumber Pelm;
    int Av = 0;
    QString URL;
    QString SHA256;
    qint64 Size = 0; // [Pelm] "Size": the cabinet's size in bytes; 0: not stated
    // [Plugins], up to the first "Plugin" + n that reads "NIL".
    std::vector<OfferedPlugin> Plugins;
};

// Reads the version file; `running` gives the defaults of [Pelm] "Ver"/"Rel".
VersionFile ReadVersionFile(const IniFile& ini, const VersionNumber& running);

// The installed version of the component `name`: its section of the settings
// file, "Version"/"Release", 0 each when missing.
VersionNumber InstalledPluginVersion(const IniFile& settings, const QString& name);

// One row of the plug-in selection dialog.
struct aDownload {
    QString URL;
    int32_t State = 0; // the row's text colour: 255 red (newer), 32768 green
    QString SHA256;
    qint64 Size = 0;
    QString Name;
    QString Text; // name TAB "Version v.r" TAB "Version v.r" TAB
    bool Checked = false;
};
inline constexpr int32_t kNewerRowColour = 255;
inline constexpr int32_t kCurrentRowColour = 32768;

// The rows for the plug-ins whose "Ava" is 1.
std::vector<aDownload> PluginDownloadRows(const VersionFile& file, const IniFile& settings);

// Only https addresses are fetched for updates.
bool IsHttpsUrl(const QString& url);

// The SHA-256 of the file, lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& path);
// Empty when `path` has the expected sum (hex, any case); else why not.
QString Sha256Mismatch(const QString& path, const QString& expected);

// The entries of a folder into which a cabinet was unpacked, when every one is
// a regular file with a plain name; else the reason it is refused.
struct StagedFiles {
    QStringList names;
    QString refusal;
};
StagedFiles CheckStagedFiles(const QString& folder);

// Unpacks `cabinet` with cabextract, run by `run`, into `staging` (made
// afresh) and checks what came out; a refusal when cabextract is missing,
// refused or fails.
StagedFiles UnpackCabinet(const QString& cabinet, const QString& staging, const ToolRunner& run);

// What a replacement script does once PELM (process `pid`) has ended (it
// gives up after `waitSeconds`): in `folder` (the program folder, or the
// plug-in folder) it optionally copies `pelm` to `backupName`, moves each
// staging folder's files in and removes the staging folder, makes `pelm`
// executable when `programUpdate`, deletes `cabinets`, then starts `program`
// with `appDir` as the current folder and deletes itself (`script`). Any
// failed step before the start ends the script.
struct UpdateScriptSpec {
    struct Staged {
        QString folder; // relative to `folder`
        QStringList files;
    };
    qint64 pid = 0;
    QString folder;
    std::vector<Staged> staged;
    QStringList cabinets;
    QString backupName; // empty: no backup
    bool programUpdate = true;
    QString program;
    QString appDir;
    QString script;
    int waitSeconds = 60;
};
QString UpdateScript(const UpdateScriptSpec& spec);

} // namespace pelm
