/*
 * Turns the Windows tool names the program uses into files that can be run here. A name is first
 * translated, then looked up according to its kind: an absolute path, one of our own tools, or an
 * outside tool from the tools folder or the search path. The tools path is state shared by the
 * whole process, so it has to be set before lookups that should honour it. The TMPGEnc setting has
 * its own rules, and its presence test mirrors the choice of program.
 */
#include "platform/ToolNames.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

#include <QFileInfo>

namespace pelm {

namespace {
struct NameMapping {
    const char* windows;
    const char* debian;
};
// Names given without ".exe"; the lookup strips it first.
const NameMapping kToolNames[] = {
    {"jpeg2yuv1", "jpeg2yuv"},
    {"mpeg2enc-pth-nosse", "mpeg2enc"},
    {"sh", "/bin/sh"},
    {"bbdmux", "pelm-bbdmux"},
};
// Our own programs, built beside the program file.
const char* const kOwnTools[] = {"pelm-bbdmux", "pelm-tmpgenc"};
const char* const kRuntimeFiles[] = {"cygwin1.dll", "cygz.dll"};

// One static value behind both the setter and the getters; it is empty until setToolsPath is
// called, which makes ToolFile use the search path.
QString& toolsPathValue() {
    static QString value;
    return value;
}
} // namespace

// A name without a mapping comes back merely without its ".exe", so "mplex.exe" gives "mplex".
// Case is ignored in both the ending and the table.
QString DebianToolName(const QString& windowsName) {
    QString name = windowsName;
    if (UpperCase(ExtractFileExt(name)) == ".EXE") {
        name.chop(4);
    }
    for (const auto& m : kToolNames) {
        if (name.compare(QLatin1String(m.windows), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(m.debian);
        }
    }
    return name;
}

bool IsRuntimeFile(const QString& windowsName) {
    for (const char* f : kRuntimeFiles) {
        if (windowsName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool IsOwnTool(const QString& debianName) {
    for (const char* own : kOwnTools) {
        if (debianName == QLatin1String(own)) {
            return true;
        }
    }
    return false;
}

// The copy beside the program goes before the search path, so a build uses the tools that belong
// to it.
QString FindOwnTool(const QString& debianName, const QString& programFolder) {
    if (!programFolder.isEmpty()) {
        const QString beside = IncludeTrailingPathDelimiter(programFolder) + debianName;
        if (IsRunnable(beside)) {
            return beside;
        }
    }
    return SearchPath(debianName);
}

QString OwnToolFile(const QString& debianName) {
    // The running program file, whatever the current folder or argv[0] say.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // If the link cannot be resolved the folder is empty, and only the search path is tried.
    return FindOwnTool(debianName, self.isEmpty() ? QString() : QFileInfo(self).path());
}

namespace {
// The encoder's own file name beside the file a TMPGEnc setting names.
QString TmpgencBeside(const QString& path) {
    return ExtractFilePath(path) + DebianToolName(QStringLiteral("tmpgenc.exe"));
}
} // namespace

QString TmpgencProgram(const QString& tmpgencPath) {
    const QString path = tmpgencPath.trimmed();
    if (path.isEmpty()) {
        const QString own = OwnToolFile(QStringLiteral("pelm-tmpgenc"));
        return own.isEmpty() ? QStringLiteral("pelm-tmpgenc") : own;
    }
    // A setting naming "TMPGEnc.exe" runs the "tmpgenc" found beside it; one
    // that names nothing stays as it is, so that the run reports it missing.
    return !QFileInfo(path).isFile() && QFileInfo(TmpgencBeside(path)).isFile()
               ? TmpgencBeside(path)
               : path;
}

bool TmpgencPresent(const QString& tmpgencPath) {
    const QString path = tmpgencPath.trimmed();
    if (path.isEmpty()) {
        return !OwnToolFile(QStringLiteral("pelm-tmpgenc")).isEmpty();
    }
    return QFileInfo(path).isFile() || QFileInfo(TmpgencBeside(path)).isFile();
}

QStringList ToolsFolderFirstEnvironment() {
    const QString path = ToolsFolderFirstSearchPath();
    if (path.isEmpty()) {
        return {};
    }
    return {QStringLiteral("PATH=") + path};
}

QString ToolsFolderFirstSearchPath() {
    // With the tools path "/opt/tools/mplex" and PATH "/usr/bin" the result is
    // "/opt/tools:/usr/bin". The inherited PATH stays behind it, so other programs are still
    // found.
    const QString folder = ExcludeTrailingPathDelimiter(toolsFolder());
    if (folder.isEmpty()) {
        return QString();
    }
    return folder + u':' + QString::fromLocal8Bit(qgetenv("PATH"));
}

void setToolsPath(const QString& path) {
    toolsPathValue() = path;
}

QString toolsPath() {
    return toolsPathValue();
}

QString toolsFolder() {
    // Everything after the last separator is cut off, so a path meant as a folder must end in one:
    // "/opt/tools" gives "/opt/".
    return ExtractFilePath(toolsPathValue());
}

// The order of the tests matters. Mapped absolute paths such as "/bin/sh" must not be joined to a
// folder, and our own tools are found without regard to the tools folder. For the rest, a set
// tools folder is the only place looked in: a tool missing there gives an empty text even if PATH
// has it.
QString ToolFile(const QString& windowsName) {
    if (IsRuntimeFile(windowsName)) {
        return QString();
    }
    const QString name = DebianToolName(windowsName);
    if (name.startsWith(u'/')) {
        return FileExists(name) ? name : QString();
    }
    if (IsOwnTool(name)) {
        return OwnToolFile(name);
    }
    const QString folder = toolsFolder();
    if (folder.isEmpty()) {
        return SearchPath(name);
    }
    const QString candidate = IncludeTrailingPathDelimiter(folder) + name;
    return FileExists(candidate) ? candidate : QString();
}

bool ToolPresent(const QString& windowsName) {
    // Runtime files count as present because ToolFile has no file to give for them; its empty
    // answer would otherwise report them missing.
    return IsRuntimeFile(windowsName) || !ToolFile(windowsName).isEmpty();
}

} // namespace pelm
