#pragma once
// A job-control plug-in for main-window tests: an item captioned "&Job Control"
// in the plug-in menu and a host that records what the host would send to the
// plug-in's message entry.
#include "frame/PelmMain.h"
#include "production/JobHandOff.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace pelm::testing {

struct RecordingHost : JobControlHost {
    struct Call {
        int index;
        QString command;
        QString text;
    };
    void FromPelm(int pluginIndex, const char* command, std::intptr_t data) override {
        calls.push_back({pluginIndex, QString::fromLatin1(command),
                         QString::fromLocal8Bit(reinterpret_cast<const char*>(data))});
    }
    // A fake job-control plug-in item: the plug-in list's second entry.
    void install(TForm1& form) {
        QAction* item = form.PlugIns1->addAction(QString::fromLatin1(kJobControlCaption));
        item->setData(2);
        form.JobHost = this;
    }
    std::vector<Call> calls;
};

} // namespace pelm::testing
