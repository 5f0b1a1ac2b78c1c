#include "platform/ToolNames.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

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
};
const char* const kRuntimeFiles[] = {"cygwin1.dll", "cygz.dll"};

QString& toolsPathValue() {
    static QString value;
    return value;
}
} // namespace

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

void setToolsPath(const QString& path) {
    toolsPathValue() = path;
}

QString toolsPath() {
    return toolsPathValue();
}

QString toolsFolder() {
    return ExtractFilePath(toolsPathValue());
}

QString ToolFile(const QString& windowsName) {
    if (IsRuntimeFile(windowsName)) {
        return QString();
    }
    const QString name = DebianToolName(windowsName);
    if (name.startsWith(u'/')) {
        return FileExists(name) ? name : QString();
    }
    const QString folder = toolsFolder();
    if (folder.isEmpty()) {
        return SearchPath(name);
    }
    const QString candidate = IncludeTrailingPathDelimiter(folder) + name;
    return FileExists(candidate) ? candidate : QString();
}

bool ToolPresent(const QString& windowsName) {
    return IsRuntimeFile(windowsName) || !ToolFile(windowsName).isEmpty();
}

} // namespace pelm
