#pragma once
// Handing a tool run to the job-control plug-in instead of running it: the job
// texts, the plug-in item that marks a loaded job-control plug-in, and the
// seam through which the message reaches the plug-in. The plug-in host
// implements JobControlHost; tests put a recording one in its place.
#include <QList>
#include <QString>
#include <cstdint>

class QAction;

namespace pelm {

// The caption of the job-control plug-in's menu item.
inline constexpr char kJobControlCaption[] = "&Job Control";

// The host's side of the hand-off: delivers a message to the message entry
// of the plug-in at `pluginIndex` of the plug-in list. `data` carries the
// address of a zero-terminated text for "AddJob"; it is valid during the call.
class JobControlHost {
public:
    virtual ~JobControlHost() = default;
    virtual void FromPelm(int pluginIndex, const char* command, std::intptr_t data) = 0;
};

// The index in the plug-in list of the job-control plug-in: the first of
// `items` captioned "&Job Control" (hotkey marks and letter case ignored)
// with a Tag (the plug-in menu item's data) above 0, minus 1; -1 when there
// is none.
int JobControlPluginIndex(const QList<QAction*>& items);

// The program's own host, which the plug-in host puts here when the main
// window is made; the hand-off uses it unless the window names another.
JobControlHost*& ProgramJobHost();

// "[mplex]" TAB program TAB arguments TAB.
QString MplexJobText(const QString& program, const QString& arguments);
// "[dplex]" + the program in double quotes + a blank + the arguments: the
// text after "[dplex]" splits by SplitCommandLine into the program and the
// arguments.
QString DplexJobText(const QString& program, const QString& arguments);

} // namespace pelm
