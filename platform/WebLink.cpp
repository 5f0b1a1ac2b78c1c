#include "platform/WebLink.h"

#include "platform/Process.h"

#include <QDesktopServices>
#include <QProcess>

namespace pelm {

QUrl WebLinkUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // fromUserInput would turn a path into a file link: only a name with a
    // scheme of its own, or a bare host, is taken.
    const QUrl url = text.contains(u':') ? QUrl(text, QUrl::TolerantMode)
                                         : QUrl(QStringLiteral("http://") + text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http") &&
                           scheme != QLatin1String("mailto"))) {
        return {};
    }
    if (scheme != QLatin1String("mailto") && url.host().isEmpty()) {
        return {};
    }
    return url;
}

bool OpenWebLink(const QString& address, const std::function<void()>& failed) {
    const QUrl url = WebLinkUrl(address);
    if (url.isEmpty()) {
        return false;
    }
    // The desktop's own service says it opened the link once its opener has
    // started, also when the opener then finds no program for it ("no method
    // available"): the opener's exit code tells.
    const QString opener = SearchPath(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !failed) {
        return QDesktopServices::openUrl(url);
    }
    // Without a parent: a mail program the opener runs in the foreground is
    // the user's, and stays when this program ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (exitCode != 0 || status != QProcess::NormalExit) {
                             failed();
                         }
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace pelm
