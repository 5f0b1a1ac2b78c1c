#include "production/BuildChecks.h"

#include "platform/FileRead.h"
#include "platform/Prompt.h"
#include "production/DescriptionCheck.h"

namespace pelm {

bool ConfirmBuildChecks(const QString& descriptionPath, const QString& baseDir) {
    // A pipe named as the description would hold the window until something
    // writes to it: it is refused unopened, as is anything but a file.
    const BuildCheckMessages check = CheckBeforeBuild(
        QString::fromUtf8(ReadRegularFile(descriptionPath, kMaxDiscDescriptionBytes)), baseDir);
    if (!check.Stop.isEmpty()) {
        MessageBox(check.Stop, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return false;
    }
    return check.Warning.isEmpty() ||
           MessageBox(check.Warning, QStringLiteral("PELM"), pbYesNo, PromptIcon::Warning) == pbYes;
}

} // namespace pelm
