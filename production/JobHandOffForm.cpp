// The job hand-off of the main window: multiplexing, demultiplexing and the
// encoder's audio jobs ask here whether the job-control plug-in takes them.
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "platform/Prompt.h"
#include "production/JobHandOff.h"

#include <QMenu>

namespace pelm {

namespace {

// The message reaches the plug-in through the program's plug-in host.
class PluginListHost : public JobControlHost {
public:
    void FromPelm(int pluginIndex, const char* command, std::intptr_t data) override {
        const auto& list = App.Plugins.PluginList();
        if (pluginIndex >= 0 && std::size_t(pluginIndex) < list.size()) {
            App.Plugins.Send(*list[std::size_t(pluginIndex)], command, data);
        }
    }
};

} // namespace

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
    static PluginListHost pluginList;
    JobControlHost* host = JobHost ? JobHost : &pluginList;
    host->FromPelm(index, "AddJob", reinterpret_cast<std::intptr_t>(text.constData()));
    return true;
}

} // namespace pelm
