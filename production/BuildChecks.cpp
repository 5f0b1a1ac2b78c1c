#include "production/BuildChecks.h"

#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "production/DescriptionCheck.h"

#include <QFile>

namespace pelm {

bool ConfirmBuildChecks(const QString& descriptionPath, const QString& baseDir) {
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot read %1: %2").arg(descriptionPath, file.errorString()));
    }
    const BuildCheckMessages check = CheckBeforeBuild(QString::fromUtf8(file.readAll()), baseDir);
    if (!check.Stop.isEmpty()) {
        MessageBox(check.Stop, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return false;
    }
    return check.Warning.isEmpty() ||
           MessageBox(check.Warning, QStringLiteral("PELM"), pbYesNo, PromptIcon::Warning) == pbYes;
}

} // namespace pelm
