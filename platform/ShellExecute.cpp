/*
 * Sorts a name into URL, program or document and starts it accordingly, calling a hook before and
 * after. Text that looks like a URL goes straight to the desktop; other names are looked up with
 * SearchPath, then run as a process if runnable and opened by the desktop if not. Failures come
 * back as text, with an empty string for success, and are shown before the hook is called again.
 */
#include "platform/ShellExecute.h"

#include "platform/Process.h"
#include "platform/Prompt.h"
#include "platform/ToolNames.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cerrno>

namespace pelm {

namespace {

std::function<void(bool)>& topmostHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// "C:" is a drive, not a scheme; "mailto:" and "http://" are.
bool looksLikeUrl(const QString& s) {
    const int colon = s.indexOf(u':');
    // "C:/x" has its colon at 1 and is refused, "mailto:a" has it at 6 and goes on; a missing
    // colon gives -1 and is refused too.
    if (colon < 2 || s.startsWith(u'/')) {
        return false;
    }
    for (int i = 0; i < colon; ++i) {
        const QChar c = s[i];
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) {
            return false;
        }
    }
    // Refuses text such as "12:30", which passes the checks above but starts with a digit.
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
    const QString path = SearchPath(FileName.contains(u'/') ? FileName : DebianToolName(FileName));
    if (path.isEmpty()) {
        return qt_error_string(ENOENT);
    }
    if (!IsRunnable(path)) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))
                   ? QString()
                   : QString("No application is associated with the specified file for "
                             "this operation.");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProgram(path);
    process.setArguments(SplitCommandLine(Params));
    process.start();
    // The -1 turns off the time limit.
    if (!process.waitForStarted(-1)) {
        return process.errorString();
    }
    // Blocks without handling events, as the callers expect.
    process.waitForFinished(-1);
    return QString();
}

} // namespace

void SetShellExecuteTopmostHook(std::function<void(bool topmost)> hook) {
    topmostHook() = std::move(hook);
}

void ShellExecuteAndWait(const QString& FileName, const QString& Params) {
    if (topmostHook()) {
        topmostHook()(false);
    }
    const QString error = shellExecute(FileName, Params);
    if (!error.isEmpty()) {
        ShowMessage(error);
    }
    // Reached after a failed start too, so the false given above is paired with a true.
    if (topmostHook()) {
        topmostHook()(true);
    }
}

} // namespace pelm
