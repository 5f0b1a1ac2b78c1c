// Unpacking an update cabinet with cabextract, through the program's tool runner.
#include "frame/ConsoleApp.h"
#include "platform/StrUtils.h"
#include "services/UpdateCheck.h"

#include <QDir>

namespace pelm {

StagedFiles UnpackCabinet(const QString& cabinet, const QString& staging) {
    StagedFiles out;
    QDir folder(staging);
    if ((folder.exists() && !folder.removeRecursively()) || !QDir().mkpath(staging)) {
        out.refusal = QStringLiteral("%1 cannot be made").arg(staging);
        return out;
    }
    QStringList lines;
    int code = -1;
    try {
        code = RunConsoleApp(QStringLiteral("cabextract"),
                             QStringLiteral("-q -d ") + QuoteArgument(staging) + QLatin1Char(' ') +
                                 QuoteArgument(cabinet),
                             &lines);
    } catch (const std::exception& e) {
        out.refusal =
            QStringLiteral("cabextract cannot be run: %1").arg(QString::fromUtf8(e.what()));
        return out;
    }
    if (code != 0) {
        out.refusal = QStringLiteral("cabextract failed on %1 (exit code %2): %3")
                          .arg(cabinet)
                          .arg(code)
                          .arg(lines.join(QLatin1Char(' ')));
        return out;
    }
    return CheckStagedFiles(staging);
}

} // namespace pelm
