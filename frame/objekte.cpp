/*
 * Free functions for text, temporary names, downloads, file search, program starts, drives and
 * painting. Both public download functions go through Download(), which checks the address and the
 * limit and lets Transfer() fill a part file that takes the target's place on success.
 * ShellExecuteAndWait() calls the registered hook before and after shellExecute(), which picks
 * between the desktop's opener and a child process. FillDriveList() gathers the mounts and leaves
 * choice, order and wording to DriveListItems(). Between calls the topmost hook and curl's
 * one-time initialisation persist.
 */
#include "frame/objekte.h"

#include "frame/AppState.h"
#include "frame/ConsoleApp.h"
#include "frame/ToolRun.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/SystemInfo.h"
#include "platform/ToolNames.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <curl/curl.h>
#include <mutex>

namespace pelm {

// --- text ------------------------------------------------------------------

QString ReplaceAll(const QString& S, const QString& Old, const QString& New) {
    if (Old.isEmpty()) {
        return S;
    }
    QString result = S;
    result.replace(Old, New, Qt::CaseSensitive);
    // A shorter replacement can close up a new occurrence ("aabb", "ab" -> ""):
    // go on until none is left. Each pass shortens the text, so this ends.
    // A replacement that is not shorter is applied in one pass only, which
    // also ends when it contains the searched text itself.
    if (New.size() < Old.size()) {
        while (result.contains(Old, Qt::CaseSensitive)) {
            result.replace(Old, New, Qt::CaseSensitive);
        }
    }
    return result;
}

int PosN(const QString& Substr, const QString& S, int N) {
    if (Substr.isEmpty() || N < 1) {
        return 0;
    }
    int from = 0;
    for (int found = 0;;) {
        const int at = S.indexOf(Substr, from, Qt::CaseSensitive);
        if (at < 0) {
            return 0;
        }
        if (++found == N) {
            return at + 1;
        }
        // The search goes on one character after the last match, not behind it: "aa" in "aaa" is
        // found at 1 and at 2.
        from = at + 1;
    }
}

QString RemoveDots(const QString& S) {
    return ReplaceAll(S, ".", "");
}

// --- temporary names --------------------------------------------------------

QString GetTempDir() {
    return MakePrivateTempDir();
}

QString MakeTempFileName(const QString& Ext) {
    const QString dir = GetTempDir();
    const int start = clocks().random(0x10000);
    for (int i = 0; i < 0x10000; ++i) {
        // The mask wraps the count round after 0xFFFF, so the loop meets each 16-bit value once
        // from any start. 0 is skipped, which leaves 65535 names.
        const int unique = (start + i) & 0xFFFF;
        if (unique == 0) {
            continue;
        }
        // The number is padded to four hex digits: 42 gives "uis002A.tmp".
        const QString name =
            dir + "uis" + QString("%1").arg(unique, 4, 16, QChar(u'0')).toUpper() + ".tmp";
        QFile f(name);
        // NewOnly makes the open fail when the file exists, so testing and creating are one step
        // and two processes cannot both get the same number. Any other failure to open also moves
        // on to the next number.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            // The empty .tmp file stays on disk and keeps its number taken; the caller gets the
            // same name with its own extension.
            return ChangeFileExt(name, Ext);
        }
    }
    throw EInOutError("The file exists.");
}

// --- version ----------------------------------------------------------------

void SplitFileVersion(const QString& FileVersion, QString& Version, QString& Release,
                      QString& Build) {
    const int d2 = PosN(".", FileVersion, 2);
    const int d3 = PosN(".", FileVersion, 3);
    Version = Copy(FileVersion, 1, d2 - 1);
    Release = Copy(FileVersion, d2 + 1, d3 - d2 - 1);
    Build = Copy(FileVersion, d3 + 1, FileVersion.size());
}

void GetVersionInfo(QString& ProductName, QString& FileDescription, QString& Version,
                    QString& Release, QString& Build, QString& InternalName) {
    ProductName = "PELM";
    FileDescription = "Freeware (S)VCD Authoring Software";
    InternalName = "Development Version";
    SplitFileVersion(QStringLiteral(PELM_VERSION_TEXT), Version, Release, Build);
}

// --- download ---------------------------------------------------------------

namespace {

// Where the answer goes, and how much of it may come.
struct DownloadTarget {
    QFile* file = nullptr; // null: the answer is dropped
    // Bytes received so far, counted also when the answer is dropped.
    qint64 written = 0;
    // Exactly this many bytes are still accepted; one more ends the transfer.
    qint64 maxBytes = 0;
};

// Called by curl for each piece of the answer, with the DownloadTarget of Transfer() as its last
// argument. With a limit of 100, pieces of 60 and 40 bytes pass, and one further byte brings the
// count to 101 and returns 0.
size_t writeToFile(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<DownloadTarget*>(target);
    const qint64 n = qint64(size * count);
    t->written += n;
    // Returning less than was given ends the transfer with an error.
    if (t->written > t->maxBytes) {
        return 0;
    }
    if (!t->file) {
        return size * count;
    }
    // A short write must not count as taken, or the file would miss bytes while the transfer still
    // looked successful.
    return t->file->write(data, n) == n ? size * count : 0;
}

} // namespace

namespace {

// One transfer of `url` into `file` (null: the answer is dropped).
bool Transfer(const QUrl& url, QFile* file, const QString& caFile, qint64 maxBytes) {
    // Redirects are followed over https only.
    const char* protocols = "https";
    static std::once_flag curlInit;
    // The global set-up has to come before the first handle and must not run in two threads at
    // once; call_once sees to both.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) {
        return false;
    }
    const QByteArray urlBytes = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    const QByteArray ca = QFile::encodeName(caFile);
    // Without a bundle the option stays unset and curl uses its default certificates.
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // A status of 400 or more becomes an error, so the server's error page is not stored as the
    // file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // No overall limit (large files on slow lines), but a stalled transfer ends.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option: less than 1 byte per second for 60 seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // The two texts are joined as neighbouring literals, so PELM_VERSION_TEXT must be a string
    // literal.
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "PELM/" PELM_VERSION_TEXT);
    // A stated length above the limit ends the transfer before it starts; an
    // unstated one is counted as it comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    // Lives on the stack, which is enough because curl_easy_perform() returns only after the last
    // call of writeToFile().
    DownloadTarget target{file, 0, maxBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // QFile buffers what is written, so a full disk may show up only at the flush; without it such
    // a file would pass as complete.
    return result == CURLE_OK && status < 400 && (!file || file->flush());
}

bool Download(const QString& URL, const QString& FileName, const QString& caFile, qint64 maxBytes) {
    const QUrl url(URL);
    // A limit of 0 is refused because curl's size option would read it as no limit.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || maxBytes <= 0) {
        return false;
    }
    // Here the request itself is all that is wanted, so no file is touched.
    if (FileName.isEmpty()) {
        return Transfer(url, nullptr, caFile, maxBytes);
    }
    // The answer replaces the file only once it arrived whole.
    try {
        WriteFileAtomically(FileName, [&](const QString& part) {
            // The file is local to the lambda and so is closed before WriteFileAtomically() goes
            // on with the part file.
            QFile file(part);
            return file.open(QIODevice::WriteOnly) && Transfer(url, &file, caFile, maxBytes);
        });
    } catch (const Exception&) {
        return false;
    }
    return true;
}

} // namespace

bool DownloadFile(const QString& URL, const QString& FileName, qint64 maxBytes) {
    return Download(URL, FileName, App.UpdateCAFile, maxBytes);
}

bool DownloadFileHttps(const QString& URL, const QString& FileName, const QString& caFile,
                       qint64 maxBytes) {
    return Download(URL, FileName, caFile, maxBytes);
}

// --- file search ------------------------------------------------------------

void FindFilesRecursive(const QString& Folder, const QString& Pattern, QStringList& List) {
    const QString folder = IncludeTrailingPathDelimiter(Folder);
    QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // QDir::NoSort leaves the order to this sort. Names that differ only in case, such as "A.txt"
    // and "a.txt", are compared again with case, so their order is the same on each run.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
    const QString pattern = UpperCase(Pattern);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.')) {
            continue;
        }
        if (entry.isDir()) {
            // A link could lead back to a folder above it and make the recursion endless.
            if (!entry.isSymLink()) {
                subfolders << folder + name + "/";
            }
            continue;
        }
        const QString upper = UpperCase(name);
        // Both sides are in upper case and the pattern is plain text, not a wildcard: ".mpg" finds
        // "Film.MPG".
        if (Pos(pattern, upper) > 0 || Pos(".PPI", upper) > 0) {
            List << folder + name;
        }
    }
    // Subfolders are entered only after this folder's own files are listed. Each call appends to
    // the same List, so the caller's earlier entries stay.
    for (const QString& sub : subfolders) {
        FindFilesRecursive(sub, Pattern, List);
    }
}

// --- starting documents and programs ------------------------------------------

namespace {

// Being local to the function, the hook is constructed on first use, whatever the order in which
// other static objects start. It is empty until one is set.
std::function<void(bool)>& topmostHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// "C:" is a drive, not a scheme; "mailto:" and "http://" are.
bool looksLikeUrl(const QString& s) {
    const int colon = s.indexOf(u':');
    // Below 2 covers three cases: no colon (-1), a leading colon (0) and a drive letter (1, as in
    // "C:/film").
    if (colon < 2 || s.startsWith(u'/')) {
        return false;
    }
    for (int i = 0; i < colon; ++i) {
        const QChar c = s[i];
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) {
            return false;
        }
    }
    return s[0].isLetter();
}

// Starts the program or hands the document to the desktop; an empty result
// when it worked, else the system's text.
QString shellExecute(const QString& FileName, const QString& Params) {
    if (looksLikeUrl(FileName)) {
        return QDesktopServices::openUrl(QUrl(FileName))
                   ? QString()
                   : QString("No application is associated with the specified file for "
                             "this operation.");
    }
    // A bare name is taken as a tool's name and translated before the search; one with a "/" is
    // searched for as given.
    const QString path = SearchPath(FileName.contains(u'/') ? FileName : DebianToolName(FileName));
    if (path.isEmpty()) {
        return qt_error_string(ENOENT);
    }
    // What cannot be run is treated as a document. The absolute path is needed because a file URL
    // has no current folder to start from.
    if (!IsRunnable(path)) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))
                   ? QString()
                   : QString("No application is associated with the specified file for "
                             "this operation.");
    }
    QProcess process;
    // The program writes straight to this process's own output, so no text piles up here during
    // the wait.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProgram(path);
    process.setArguments(SplitCommandLine(Params));
    process.start();
    // Only a failed start is reported; the exit code of a program that ran is not looked at.
    if (!process.waitForStarted(-1)) {
        return process.errorString();
    }
    // Blocks without handling events, as the callers expect.
    process.waitForFinished(-1);
    return QString();
}

} // namespace

void SetShellExecuteTopmostHook(std::function<void(bool topmost)> hook) {
    // There is one hook: a later call replaces the earlier one, and an empty function removes it.
    topmostHook() = std::move(hook);
}

void ShellExecuteAndWait(const QString& FileName, const QString& Params) {
    if (topmostHook()) {
        topmostHook()(false);
    }
    const QString error = shellExecute(FileName, Params);
    if (!error.isEmpty()) {
        // Shown before the hook is called with true, while the main window is still out of the
        // topmost band.
        ShowMessage(error);
    }
    if (topmostHook()) {
        topmostHook()(true);
    }
}

// --- tools ------------------------------------------------------------------

QString GetVcdxbuildVersion() {
    const QString tool = ToolFile("vcdxbuild.exe");
    if (tool.isEmpty()) {
        return "n/a";
    }
    const ToolRunResult run = RunTool(tool, "-V", nullptr);
    const QStringList& lines = run.lines;
    // The list is tested first because first() must not be called on an empty one.
    return lines.isEmpty() || lines.first().isEmpty() ? QString("n/a") : lines.first();
}

// --- drives -----------------------------------------------------------------

QStringList DriveListItems(const QList<MountEntry>& mounts) {
    static const QStringList network = {"nfs",        "nfs4", "cifs", "smb3",     "smbfs",
                                        "fuse.sshfs", "9p",   "ceph", "glusterfs"};
    // Left out even when the device is under /dev/, such as a disc in /dev/sr0.
    static const QStringList removableMedia = {"iso9660", "udf", "squashfs"};
    // Accepted by type, since their device need not be a /dev/ path: zfs names a dataset such as
    // "tank/data".
    static const QStringList localWithoutDevice = {"overlay", "zfs", "btrfs"};
    QList<MountEntry> listed;
    for (const MountEntry& m : mounts) {
        const bool local =
            (m.device.startsWith("/dev/") || localWithoutDevice.contains(m.fsType)) &&
            !removableMedia.contains(m.fsType);
        // Anything neither local nor a known network type is dropped, for example tmpfs or proc.
        if (!local && !network.contains(m.fsType)) {
            continue;
        }
        // When a mount point comes twice, the first entry is kept.
        const bool seen = std::any_of(listed.begin(), listed.end(), [&](const MountEntry& l) {
            return l.rootPath == m.rootPath;
        });
        if (!seen) {
            listed << m;
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const MountEntry& a, const MountEntry& b) { return a.rootPath < b.rootPath; });
    QStringList items;
    for (const MountEntry& m : listed) {
        // The division drops the remainder: 1073741824 free bytes on "/" give "/: 1024 MB", and
        // less than 1 MB shows as 0.
        items << QString("%1: %2 MB").arg(m.rootPath).arg(m.freeBytes / 1024 / 1024);
    }
    return items;
}

QStringList FillDriveList() {
    QList<MountEntry> mounts;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (s.isValid() && s.isReady()) {
            mounts << MountEntry{s.rootPath(), QString::fromLocal8Bit(s.device()),
                                 QString::fromLatin1(s.fileSystemType()), s.bytesAvailable()};
        }
    }
    return DriveListItems(mounts);
}

// --- processor clock ----------------------------------------------------------

double GetCpuSpeedMHz() {
    return systemInfo().cpuSpeedMHz();
}

// --- gradient ---------------------------------------------------------------

void FillGradient(QPainter& Canvas, const QRect& Rect, const QColor& FromColor,
                  const QColor& ToColor, int Bands) {
    const int w = Rect.width(), h = Rect.height();
    // Also keeps the divisions by Bands below from dividing by zero.
    if (Bands < 1) {
        Canvas.fillRect(Rect, FromColor);
        return;
    }
    const int r0 = FromColor.red(), g0 = FromColor.green(), b0 = FromColor.blue();
    const int dr = ToColor.red() - r0, dg = ToColor.green() - g0, db = ToColor.blue() - b0;
    for (int k = 0; k <= Bands; ++k) {
        const int i = Bands - k;
        // Both edges come from the same formula, so neighbouring strips meet without a gap even
        // when the width is no multiple of Bands. With a width of 100 and 4 bands, k = 0 covers 75
        // to 100 in FromColor, and k = 3 covers 0 to 25 at three quarters of the way to ToColor.
        const int x0 = MulDiv(i - 1, w, Bands);
        const int x1 = MulDiv(i, w, Bands);
        const QColor c(r0 + MulDiv(k, dr, Bands), g0 + MulDiv(k, dg, Bands),
                       b0 + MulDiv(k, db, Bands));
        Canvas.fillRect(QRect(Rect.left() + x0, Rect.top(), x1 - x0, h), c);
    }
}

// --- short strings ----------------------------------------------------------

void StrToShortStr(const QString& S, ShortString& Dest) {
    const QByteArray bytes = S.toUtf8();
    // The length has to fit into the one byte at the front.
    int n = int(std::min<qsizetype>(bytes.size(), 255));
    // Never keep half of a multi-byte character.
    while (n < bytes.size() && n > 0 && (quint8(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    // Clears what an earlier, longer text left behind the new one.
    Dest.fill(0);
    Dest[0] = std::uint8_t(n);
    std::copy(bytes.constData(), bytes.constData() + n, Dest.begin() + 1);
}

QString ShortStrToStr(const ShortString& Src) {
    // The length byte sets the end, so no closing zero is needed, and its largest value, 255,
    // still lies within the 256 bytes.
    return QString::fromUtf8(reinterpret_cast<const char*>(Src.data() + 1), Src[0]);
}

// --- help -------------------------------------------------------------------

bool HtmlHelpLoaded() {
    return false;
}

intptr_t HtmlHelp(intptr_t, const QString&, int, intptr_t) {
    return 0;
}

} // namespace pelm
