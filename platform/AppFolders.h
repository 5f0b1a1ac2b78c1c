#pragma once
// Where the program keeps its own files. The program folder (settings, work
// folders, plug-ins, disc description) is the user's data folder for PELM, so
// that starting the program never writes into the folder it was started from;
// the temporary folder is private to this user, so that the fixed work-file
// names cannot be reached by another user or through a planted link.
#include <QString>
#include <QStringList>

namespace pelm {

// `PELM_HOME` when set, else `$XDG_DATA_HOME/pelm`, else `~/.local/share/pelm`
// (an XDG_DATA_HOME that is not an absolute path is ignored, as the XDG rules
// say). Nothing is created.
QString ProgramDataDir();

// The user's data folder: `$XDG_DATA_HOME`, else `~/.local/share`.
QString UserDataHome();

// ProgramDataDir(), created when missing; raises EInOutError naming the
// folder when it cannot be made.
QString MakeProgramDataDir();

// The private temporary folder "<system temp>/pelm-<uid>/" with a trailing
// "/": made with mode 0700 when missing; an existing one is used only when it
// is a real folder (not a link) owned by this user, and is then set to 0700.
// When it is not usable, a fresh private folder "pelm-<uid>-XXXXXX" is made
// instead. Raises EInOutError when no folder can be made.
QString MakePrivateTempDir();

// The work folder of this run: a new folder "run-XXXXXX" (mode 0700) in
// MakePrivateTempDir(), with a trailing "/", so that two runs of the program
// never share their fixed work-file names and each run can take its own work
// files away. The folder is an OwnedFolder, locked while this process lives.
// Raises EInOutError when it cannot be made.
QString MakeRunTempDir();
// The run folders of MakePrivateTempDir() whose program no longer lives
// (killed, crashed): taken away at the start, as nothing else ever would.
// Folders of runs going on, and whatever the program did not make, stay.
// Returns the folders removed.
QStringList RemoveEndedRunTempDirs();
// Takes the run's work folder away at the end of the run, with everything in
// it, except the file `keep` (a script that runs after the program ended); the
// folder stays while it holds that file. Acts only on a folder of this user
// named "run-...", never through a link.
void RemoveRunTempDir(const QString& runDir, const QString& keep = QString());

// This user's private temporary folder (made when missing) with a trailing "/".
QString GetTempDir();
// Creates a new empty file "uis<hex>.tmp" in GetTempDir() and returns that
// name with its extension replaced by Ext (which does not exist yet).
QString MakeTempFileName(const QString& Ext);

} // namespace pelm
