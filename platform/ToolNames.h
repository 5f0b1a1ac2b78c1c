#pragma once
// The outside tools keep their Windows names throughout the program (in
// messages, lists and settings); this table says which file runs for each.
// The tools folder is the folder part of the program-wide tools path (the
// main window keeps it in step with its edit `cygwinUtils`); when that folder
// is empty the tools are looked up on PATH.
#include <QString>
#include <QStringList>

namespace pelm {

// The file name of a tool on this system: "x.exe" -> "x", "jpeg2yuv1" ->
// "jpeg2yuv", "mpeg2enc-pth-nosse" -> "mpeg2enc", "sh" -> "/bin/sh" (an
// absolute name ignores the tools folder), "bbDMUX" -> "pelm-bbdmux" (our own
// program). Other names stay as they are. Letter case does not matter.
QString DebianToolName(const QString& windowsName);

// Whether `debianName` is one of our own programs ("pelm-bbdmux"...), which
// come with this program instead of living in the tools folder.
bool IsOwnTool(const QString& debianName);

// Where one of our own programs is: `programFolder`/name when that file is
// runnable, else the first on PATH; "" when neither.
QString FindOwnTool(const QString& debianName, const QString& programFolder);
// The same beside the running program file.
QString OwnToolFile(const QString& debianName);

// The encoder program for the TMPGEnc setting `tmpgencPath`: the file it
// names (or, when that is not there, a "tmpgenc" beside it); without a
// setting our own pelm-tmpgenc (beside the program file, then on PATH; its
// bare name when neither has it).
QString TmpgencProgram(const QString& tmpgencPath);
// Whether that encoder is there: with a setting, the named file or a
// "tmpgenc" beside it; without one, our own pelm-tmpgenc.
bool TmpgencPresent(const QString& tmpgencPath);

// PATH with the tools folder first, for a program of ours (pelm-tmpgenc) that
// must run the tools the user chose: handed to that program alone, so the
// program-wide PATH never changes. "" without a tools folder (the program's
// own PATH then).
QString ToolsFolderFirstSearchPath();
// The same as a tool's environment ("PATH=..."): the one way a run gets the
// tools folder first. Empty without a tools folder.
QStringList ToolsFolderFirstEnvironment();

// True for the Windows runtime files that have nothing to run here
// ("cygwin1.dll", "cygz.dll"); they count as present.
bool IsRuntimeFile(const QString& windowsName);

void setToolsPath(const QString& path);
QString toolsPath();
// Folder part of toolsPath() with its trailing "/", "" when there is none.
QString toolsFolder();

// The file of the tool: in the tools folder, or on PATH when that folder is
// empty; our own programs beside the program file, then on PATH. "" when it
// is not there (and for the runtime files).
QString ToolFile(const QString& windowsName);

// Whether the tool is present (the runtime files always are).
bool ToolPresent(const QString& windowsName);

} // namespace pelm
