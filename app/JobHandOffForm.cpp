// The job hand-off of the main window: multiplexing, demultiplexing and the
// encoder's audio jobs ask here whether the job-control plug-in takes them.
#include "frame/PelmMain.h"
#include "platform/Prompt.h"
#include "production/JobHandOff.h"

#include <QMenu>

namespace pelm {

bool TForm1::HandOverJob(const QString& jobText) {
    const int index = JobControlPluginIndex(PlugIns1->actions());
    if (index < 0) {
        return false;
    }
    if (MessageBox(QStringLiteral("Add to JobControl?"), QStringLiteral("Confirm"), pbYesNo,
                   PromptIcon::Question) != pbYes) {
        return false;
    }
    const QByteArray text = jobText.toLocal8Bit(); // zero-terminated
    JobControlHost* host = JobHost ? JobHost : ProgramJobHost();
    if (!host) {
        return false;
    }
    host->FromPelm(index, "AddJob", reinterpret_cast<std::intptr_t>(text.constData()));
    return true;
}

} // namespace pelm
