#pragma once
// Shared routines of the main window, the menu generator, the plug-in host and
// the online services: text replacement and search, temporary names, the
// program's version texts, downloads, file search, starting documents and
// programs, the VCDImager version, drives, processor clock, gradients and
// length-prefixed short strings.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace pelm {

// Replaces every occurrence of Old in S by New, left to right. When New is
// shorter than Old, occurrences that the replacements close up are replaced
// too, until none is left; otherwise one pass is made, so this always ends
// (also when New contains Old). Case-sensitive; an empty Old leaves S as it is.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// 1-based position of the N-th occurrence of Substr in S, overlapping
// occurrences counted; 0 when there are fewer.
int PosN(const QString& Substr, const QString& S, int N);
// S without its dots ("0.7.23" -> "0723").
QString RemoveDots(const QString& S);

// This user's private temporary folder (made when missing) with a trailing "/".
QString GetTempDir();
// Creates a new empty file "uis<hex>.tmp" in GetTempDir() and returns that
// name with its extension replaced by Ext (which does not exist yet).
QString MakeTempFileName(const QString& Ext);

// The program's version texts (from the build's version 0.84.2.4783).
void GetVersionInfo(QString& ProductName, QString& FileDescription, QString& Version,
                    QString& Release, QString& Build, QString& InternalName);
// Splits a file version "a.b.c.d" into Version "a.b", Release "c", Build "d".
void SplitFileVersion(const QString& FileVersion, QString& Version, QString& Release,
                      QString& Build);

// The most a list, a matrix or a picture of the online service may bring.
inline constexpr qint64 kServiceDownloadLimit = 4 * 1024 * 1024;

// Downloads an https URL into FileName, following redirects over https only.
// The data goes to a temporary file that replaces FileName only when the whole
// transfer succeeded; an HTTP status of 400 or more, a timeout, a refused
// connection, any other scheme (http included) or an answer of more than
// `maxBytes` gives false and leaves FileName as it was. With an empty FileName
// the request is sent and the answer dropped. The certificate bundle
// App.UpdateCAFile, when set, is trusted in place of the system's. Never
// raises.
bool DownloadFile(const QString& URL, const QString& FileName,
                  qint64 maxBytes = kServiceDownloadLimit);
// The same with the certificate bundle `caFile` (empty: the system's), for
// files that will be unpacked or run.
bool DownloadFileHttps(const QString& URL, const QString& FileName, const QString& caFile,
                       qint64 maxBytes);

// Appends the path of every file under Folder whose name contains Pattern or
// ".ppi" (without regard to case). Names starting with "." are skipped; a
// folder's own files come first, then its subfolders depth first; entries are
// sorted without regard to case; symbolic links to folders are not followed.
void FindFilesRecursive(const QString& Folder, const QString& Pattern, QStringList& List);

// Opens FileName with the parameter text Params and waits until the started
// program ends. A program runs with the parameters split into arguments (no
// shell); a document or URL goes to the desktop's opener, which hands back
// no process, so the call returns at once. A failure is shown in a message
// box. While it waits no events are handled.
void ShellExecuteAndWait(const QString& FileName, const QString& Params);
// Called with false before ShellExecuteAndWait starts something and with true
// after it; the main window uses it to leave and rejoin the topmost band
// when its "Always on top" item is checked.
void SetShellExecuteTopmostHook(std::function<void(bool topmost)> hook);

// The first line of "vcdxbuild -V" run from the tools folder (or PATH), "n/a"
// when the tool is not there or said nothing. The runner's errors propagate.
QString GetVcdxbuildVersion();

// A mounted file system as the drive list sees it.
struct MountEntry {
    QString rootPath;
    QString device;
    QString fsType;
    qint64 freeBytes = 0;
};
// The items of the drive list: local disks and network shares, each as its
// mount point, ": ", the free space in MB (bytes / 1024 / 1024) and " MB",
// ordered by mount point.
QStringList FillDriveList();
QStringList DriveListItems(const QList<MountEntry>& mounts);

// The processor clock in MHz, measured over half a second (0 when unknown).
double GetCpuSpeedMHz();

// Paints Bands vertical strips into Rect: FromColor at the right edge,
// ToColor towards the left.
void FillGradient(QPainter& Canvas, const QRect& Rect, const QColor& FromColor,
                  const QColor& ToColor, int Bands);

// A length-prefixed string of at most 255 bytes (UTF-8): byte 0 the length.
using ShortString = std::array<std::uint8_t, 256>;
// Stores S; a longer text keeps its first 255 bytes, never cutting a character.
void StrToShortStr(const QString& S, ShortString& Dest);
QString ShortStrToStr(const ShortString& Src);

// There is no HTML help system here: HtmlHelpLoaded() is false and HtmlHelp
// does nothing and returns 0.
bool HtmlHelpLoaded();
intptr_t HtmlHelp(intptr_t Window, const QString& FileName, int Command, intptr_t Data);

} // namespace pelm
