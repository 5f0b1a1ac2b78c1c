// Unpacking an update cabinet with cabextract, through the tool runner it is given.
#include "frame/ToolRun.h"
#include "platform/StrUtils.h"
#include "services/UpdateCheck.h"

#include <QDir>

namespace pelm {

StagedFiles UnpackCabinet(const QString& cabinet, const QString& staging, const ToolRunner& run) {
    StagedFiles out;
    QDir folder(staging);
    if ((folder.exists() && !folder.removeRecursively()) || !QDir().mkpath(staging)) {
        out.refusal = QStringLiteral("%1 cannot be made").arg(staging);
        return out;
    }
    // The runner goes through the one-run guard: refused while another tool
    // runs, stopped by Break (the window's runner logs the lines on the Log tab).
    const ToolRunResult result =
        run({QStringLiteral("cabextract"), QStringLiteral("-q -d ") + QuoteArgument(staging) +
                                               QLatin1Char(' ') + QuoteArgument(cabinet)});
    if (!result.started) {
        out.refusal = QStringLiteral("cabextract cannot be run: %1").arg(result.error);
        return out;
    }
    if (result.exitCode != 0) {
        out.refusal = QStringLiteral("cabextract failed on %1 (exit code %2)")
                          .arg(cabinet)
                          .arg(result.exitCode);
        // A runner that logs them keeps no lines: they are on the Log tab.
        if (!result.lines.isEmpty()) {
            out.refusal += QStringLiteral(": ") + result.lines.join(QLatin1Char(' '));
        }
        return out;
    }
    return CheckStagedFiles(staging);
}

} // namespace pelm
