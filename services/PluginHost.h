#pragma once
// The plug-in host: loads plug-in libraries, keeps one entry per load in load
// order, starts them, sends them their messages and unloads them. It also
// receives the program's exported FromPlugin calls and hands them to its
// receiver (the window's command handling, services/PluginCommands.h).
//
// A library is never freed while its code may be on the stack: an unload or a
// close of the window asked for during a call into a plug-in (or during a
// plug-in's call of FromPlugin) runs from the event loop after that call has
// returned.
#include "services/PelmPlugin.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pelm {

class PluginHost;

// Who answers the plug-ins' FromPlugin calls. The host knows only this, so
// that the commands can be built on the host and not the other way round.
class PluginCallReceiver {
public:
    virtual ~PluginCallReceiver() = default;
    // One call, made on the main thread while the plug-in's code is on the stack.
    virtual void fromPlugin(PluginHost& host, const QString& command, intptr_t value, int32_t param,
                            int32_t seconds) = 0;
    // A line for the Log tab.
    virtual void log(const QString& line) = 0;
};

// The plug-in libraries' dialog filter: Linux shared objects, and the names
// plug-ins of the Windows program carried (built for this system all the same).
inline constexpr char kPluginFilter[] = "Pelm Plugin (*.so;*.dll;*.ppi)|*.so;*.dll;*.ppi";
// Whether `fileName` ends in ".so", ".dll" or ".ppi" (without regard to case).
bool IsPluginFileName(const QString& fileName);
// Why `fileName` is not loaded, empty when it may be: a name that is no
// plug-in name, a link that leads out of the folder it stands in, or what is
// no regular file (a pipe, a device, a folder). The one rule of the start-up
// and of "Load Plugin", since loading runs its code.
QString PluginFileRefusal(const QString& fileName);
// The plug-ins that start with the program: the files of `folder` itself (no
// sub-folder, no hidden file) that PluginFileRefusal lets load, sorted
// without regard to case.
QStringList PluginFilesIn(const QString& folder);

// One loaded plug-in.
struct TPlugIn {
    QString Name;    // from "GetName"; the caption of its menu item
    int Version = 0; // from "GetVersion"
    int Release = 1; // from "GetRelease"
    bool FormOpen = false;
    bool Started = false;
    QString CompName; // from "GetCompName": section of its version record
    intptr_t Handle = 0;
    PelmStartPlugInProc StartPlugIn = nullptr; // cleared once the library is freed
    PelmFromPelmProc FromPelm = nullptr;       // nullptr: the plug-in gets no messages
    // The library was freed (or is about to be): nothing reaches it any more.
    bool Unloaded = false;
    int Tag = 0; // the tag of its menu item: its index in the list + 1
    QString FileName;
};

class PluginHost {
public:
    PluginHost();
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // An empty list with the tag counter at 0 (the window's start); libraries
    // of earlier entries are left as they are.
    void reset();
    // The window the commands of FromPlugin act on; nullptr: they do nothing.
    void setTarget(PluginCallReceiver* target) { target_ = target; }
    PluginCallReceiver* target() const { return target_; }

    // Loads `fileName`, calls its "Init" and reads its name, version, release
    // and component name; a component name gets its version record in the
    // settings file of `appDir`. A file that does not load as a library or
    // lacks "Init" or "GetName" is closed again and reported in one message
    // naming the file and the reason; the result is nullptr then.
    TPlugIn* LoadPlugin(const QString& fileName, const QString& appDir);
    const std::vector<std::unique_ptr<TPlugIn>>& PluginList() const { return list_; }
    // The entry of the menu item with `tag`; nullptr for tag 0 or an unknown tag.
    TPlugIn* entry(int tag) const;
    // The entry whose library is `handle` and still loaded; nullptr otherwise.
    TPlugIn* byHandle(intptr_t handle) const;

    // The click on a plug-in's item: starts it ("StartPlugIn" with `appDir`
    // and its handle) or, when started, sends "BringToFront". A plug-in
    // without "StartPlugIn" cannot be started: the click does nothing.
    void Click(int tag, const QString& appDir);
    // Sends `command` through the plug-in's FromPelm. Returns false (nothing
    // sent) when its library was unloaded or has no FromPelm.
    bool Send(TPlugIn& plugin, const char* command, intptr_t data);
    // "SetX", "SetY", "SetX1", "SetY1" of `frame`, in this order.
    void SendEdges(TPlugIn& plugin, const QRect& frame);
    // The window moved to `frame`: every started plug-in still loaded hears it.
    void Moved(const QRect& frame);
    // Frees the library of the entry with `tag`; the entry stays, with its
    // StartPlugIn cleared, and nothing is sent to it any more.
    void Unload(int tag);
    // Closing: "ClosePlugIn" to each started plug-in, "FreeForm" to each with
    // its form open, then the libraries that have "StartPlugIn" are freed.
    void CloseAllPlugins();
    // Releases every entry (after CloseAllPlugins, at the window's close).
    void release() { list_.clear(); }

    // Runs `action` now, or, while plug-in code is on the stack, from the event
    // loop once every call into or from a plug-in has returned.
    void runOutsidePlugins(std::function<void()> action);
    bool insidePlugin() const { return depth_ > 0; }

    // The program's exported entry FromPlugin. Calls from another thread are
    // refused and logged; errors are shown in the error box and never reach
    // the plug-in.
    void FromPlugin(const char* command, intptr_t value, int32_t param, int32_t seconds);

    // While a plug-in's code runs.
    class CallScope {
    public:
        explicit CallScope(PluginHost& host);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        PluginHost& host_;
    };

private:
    void schedulePending();
    void runPending();
    void freeLibrary(intptr_t handle);

    std::vector<std::unique_ptr<TPlugIn>> list_;
    PluginCallReceiver* target_ = nullptr;
    int depth_ = 0;
    bool flushPosted_ = false;
    std::vector<std::function<void()>> pending_;
    // Posted work checks it, so that it does nothing once the host is gone.
    std::shared_ptr<PluginHost*> self_;
};

} // namespace pelm
