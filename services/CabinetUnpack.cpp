// Unpacking an update cabinet with cabextract, through the program's tool runner.
#include "platform/StrUtils.h"
#include "production/ToolRun.h"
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
    // Through the one-run guard: refused while another tool runs, stopped by Break.
    const ToolRunResult run = RunTool(QStringLiteral("cabextract"),
                                      QStringLiteral("-q -d ") + QuoteArgument(staging) +
                                          QLatin1Char(' ') + QuoteArgument(cabinet),
                                      nullptr);
    if (!run.started) {
        out.refusal = QStringLiteral("cabextract cannot be run: %1").arg(run.error);
        return out;
    }
    if (run.exitCode != 0) {
        out.refusal = QStringLiteral("cabextract failed on %1 (exit code %2): %3")
                          .arg(cabinet)
                          .arg(run.exitCode)
                          .arg(run.lines.join(QLatin1Char(' ')));
        return out;
    }
    return CheckStagedFiles(staging);
}

} // namespace pelm
