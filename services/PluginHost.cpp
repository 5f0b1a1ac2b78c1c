/*
 * Loads plug-in libraries, calls their entries and takes their calls back. LoadPlugin checks a
 * file, opens it and appends a TPlugIn, whose tag or handle then finds it for Click, Send and
 * Unload. Every call into a plug-in or out of one is counted in depth_ by a CallScope; work that
 * would pull code from under a running call, such as closing a library, waits in pending_ until
 * the count is back to zero and a timer runs it. Calls from other threads are refused and only
 * logged.
 */
#include "services/PluginHost.h"

#include "frame/AppState.h"
#include "frame/Settings.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <dlfcn.h>

namespace pelm {

namespace {

intptr_t ProgramHandle() {
    // Opened once and kept for the life of the program, so each plug-in's Init gets the same
    // handle.
    static void* const program = dlopen(nullptr, RTLD_NOW);
    return reinterpret_cast<intptr_t>(program);
}

// Gives null when the library lacks the name; the caller must test before calling. The cast checks
// nothing, so Proc has to match the signature in PelmPlugin.h.
template <class Proc> Proc Entry(void* library, const char* name) {
    return reinterpret_cast<Proc>(dlsym(library, name));
}

QString FromUtf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

void ReportRefused(const QString& fileName, const QString& reason) {
    MessageBox(QStringLiteral("The plug-in %1 was not loaded: %2").arg(fileName, reason),
               QStringLiteral("PELM"), pbOk, PromptIcon::Error);
}

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool IsPluginFileName(const QString& fileName) {
    for (const char* ext : {".so", ".dll", ".ppi"}) {
        // Only the end of the name counts: "Cover.DLL" passes, "cover.so.1" does not.
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString PluginFileRefusal(const QString& fileName) {
    if (!IsPluginFileName(fileName)) {
        return QStringLiteral("its name does not end in .so, .dll or .ppi");
    }
    // Loading runs the library's code: a link may name another file of its
    // own folder, never one elsewhere.
    const QFileInfo file(fileName);
    if (file.isSymLink()) {
        // The folder is resolved too, because it may itself be reached through a link; comparing a
        // resolved target with an unresolved folder would refuse valid files. A link a.so to b.so
        // beside it passes. A broken link has an empty canonical path and is refused.
        const QString home = QFileInfo(file.absolutePath()).canonicalFilePath();
        const QString target = file.canonicalFilePath();
        if (home.isEmpty() || target.isEmpty() || QFileInfo(target).absolutePath() != home) {
            return QStringLiteral("it is a link to %1, a file outside its folder")
                .arg(QDir::toNativeSeparators(file.symLinkTarget()));
        }
    }
    // The loader opens what it is given and waits: a pipe would hold the
    // program until something writes to it.
    try {
        RefuseSpecialFile(fileName);
    } catch (const EReadError& e) {
        return e.reason();
    }
    return {};
}

QStringList PluginFilesIn(const QString& folder) {
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    // Names that differ only in case are ordered by their exact text, so the load order, and with
    // it the tags, does not depend on the file system.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
    QStringList files;
    for (const QFileInfo& entry : entries) {
        if (PluginFileRefusal(entry.absoluteFilePath()).isEmpty()) {
            files << entry.absoluteFilePath();
        }
    }
    return files;
}

PluginHost::CallScope::CallScope(PluginHost& host) : host_(host) {
    ++host_.depth_;
}

// Only the outermost call's end triggers the waiting actions. They are posted rather than run
// here, since the plug-in may still have frames below this one.
PluginHost::CallScope::~CallScope() {
    if (--host_.depth_ == 0 && !host_.pending_.empty())
        host_.schedulePending();
}

// Posted callbacks hold a weak reference to this shared pointer, which lets them find out whether
// the host still exists when they run.
PluginHost::PluginHost() : self_(std::make_shared<PluginHost*>(this)) {}

PluginHost::~PluginHost() {
    *self_ = nullptr;
}

// The next plug-in loaded gets tag 1 again, so tags and TPlugIn pointers from before must no
// longer be used.
void PluginHost::reset() {
    list_.clear();
}

TPlugIn* PluginHost::LoadPlugin(const QString& fileName, const QString& appDir) {
    if (const QString refusal = PluginFileRefusal(fileName); !refusal.isEmpty()) {
        ReportRefused(fileName, refusal);
        return nullptr;
    }
    const QByteArray path = QFile::encodeName(fileName);
    // Clears an older error text, so that the one read after a failed dlopen belongs to this file.
    dlerror();
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
    // RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards, which matters as all
    // plug-ins export the same names.
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ReportRefused(fileName, FromUtf8(dlerror()));
        return nullptr;
    }
    const auto init = Entry<PelmInitProc>(library, "Init");
    const auto getName = Entry<PelmGetNameProc>(library, "GetName");
    if (!init || !getName) {
        dlclose(library);
        ReportRefused(fileName, QStringLiteral("it has no entry \"%1\"")
                                    .arg(QLatin1String(!init ? "Init" : "GetName")));
        return nullptr;
    }

    auto p = std::make_unique<TPlugIn>();
    p->Handle = reinterpret_cast<intptr_t>(library);
    p->FileName = fileName;
    {
        CallScope scope(*this);
        // The plug-in is not in list_ yet, so a "SendPicture" or "GetXML" it gives from inside
        // Init finds no caller and goes unanswered.
        init(ProgramHandle(), fileName.toUtf8().constData());
        // Returned texts are copied at once; the plug-in's pointer is not kept.
        p->Name = FromUtf8(getName());
        if (const auto f = Entry<PelmGetVersionProc>(library, "GetVersion"))
            p->Version = f();
        if (const auto f = Entry<PelmGetReleaseProc>(library, "GetRelease"))
            p->Release = f();
        if (const auto f = Entry<PelmGetCompNameProc>(library, "GetCompName"))
            p->CompName = FromUtf8(f());
    }
    p->StartPlugIn = Entry<PelmStartPlugInProc>(library, "StartPlugIn");
    p->FromPelm = Entry<PelmFromPelmProc>(library, "FromPelm");
    // Entries are never removed, so tag - 1 always indexes the item's own entry.
    p->Tag = int(list_.size()) + 1;
    list_.push_back(std::move(p));
    // The entry is owned through a unique_ptr, so this address stays valid when list_ grows.
    TPlugIn* added = list_.back().get();

    if (!added->CompName.isEmpty()) {
        IniFile ini(SettingsFileName(appDir));
        ini.writeInteger(added->CompName, QStringLiteral("Version"), added->Version);
        ini.writeInteger(added->CompName, QStringLiteral("Release"), added->Release);
        // The plug-in is loaded all the same; only its version record is missing.
        QString error;
        if (!ini.save(&error))
            MessageBox(QStringLiteral("The version of the plug-in %1 was not recorded: %2")
                           .arg(added->Name, error),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    }
    return added;
}

TPlugIn* PluginHost::entry(int tag) const {
    if (tag < 1 || tag > int(list_.size()))
        return nullptr;
    return list_[size_t(tag - 1)].get();
}

TPlugIn* PluginHost::byHandle(intptr_t handle) const {
    if (handle == 0)
        return nullptr;
    // Opening the same library twice gives the same handle, and the first entry still loaded wins.
    // Unloaded entries are passed over because the system may reuse their handle for another
    // library.
    for (const auto& p : list_)
        if (!p->Unloaded && p->Handle == handle)
            return p.get();
    return nullptr;
}

void PluginHost::Click(int tag, const QString& appDir) {
    TPlugIn* p = entry(tag);
    if (!p || p->Unloaded)
        return;
    if (p->Started) {
        Send(*p, "BringToFront", 0);
        return;
    }
    if (!p->StartPlugIn)
        return;
    // Set before the call, because StartPlugIn may run an event loop: a second click then sends
    // "BringToFront" instead of starting again. A "PluginClosed" given during the call also keeps
    // its effect this way.
    p->Started = true;
    CallScope scope(*this);
    p->StartPlugIn(appDir.toUtf8().constData(), p->Handle);
}

// True means only that the plug-in was called, not that it knew the command. Callers that hand
// over a block rely on this to decide who frees it.
bool PluginHost::Send(TPlugIn& plugin, const char* command, intptr_t data) {
    if (plugin.Unloaded || !plugin.FromPelm)
        return false;
    CallScope scope(*this);
    plugin.FromPelm(command, data);
    return true;
}

void PluginHost::SendEdges(TPlugIn& plugin, const QRect& frame) {
    Send(plugin, "SetX", frame.x());
    Send(plugin, "SetY", frame.y());
    // The far edges are exclusive: a frame at x 100 with width 800 sends 900, whereas
    // QRect::right() would give 899.
    Send(plugin, "SetX1", frame.x() + frame.width());
    Send(plugin, "SetY1", frame.y() + frame.height());
}

void PluginHost::Moved(const QRect& frame) {
    // Counting by index stays valid if a plug-in's answer leads to another one being loaded, which
    // could move the vector's storage and break an iterator.
    for (size_t i = 0; i < list_.size(); ++i) {
        TPlugIn& p = *list_[i];
        if (!p.Unloaded && p.Started)
            SendEdges(p, frame);
    }
}

void PluginHost::Unload(int tag) {
    TPlugIn* p = entry(tag);
    if (!p || p->Unloaded)
        return;
    // Marked before the library is released, so Send and byHandle skip the entry even while the
    // release is still waiting. A second Unload returns above, which keeps it to one dlclose per
    // entry.
    p->Unloaded = true;
    p->StartPlugIn = nullptr;
    freeLibrary(p->Handle);
}

void PluginHost::CloseAllPlugins() {
    for (size_t i = 0; i < list_.size(); ++i) {
        TPlugIn& p = *list_[i];
        if (p.Unloaded)
            continue;
        if (p.Started)
            Send(p, "ClosePlugIn", 0);
        // Tested after "ClosePlugIn" on purpose: a plug-in that answers with "PluginClosed" sets
        // FormOpen during that call, and so gets its "FreeForm" in the same pass.
        if (p.FormOpen)
            Send(p, "FreeForm", 0);
        p.Started = false;
        // A library without "StartPlugIn" stays loaded, as it always did.
        if (p.StartPlugIn) {
            p.StartPlugIn = nullptr;
            p.Unloaded = true;
            freeLibrary(p.Handle);
        }
    }
}

void PluginHost::freeLibrary(intptr_t handle) {
    runOutsidePlugins([handle] { dlclose(reinterpret_cast<void*>(handle)); });
}

// Runs the action at once when no plug-in call is active, otherwise queues it; callers must not
// assume it has happened when this returns.
void PluginHost::runOutsidePlugins(std::function<void()> action) {
    if (depth_ == 0) {
        action();
        return;
    }
    pending_.push_back(std::move(action));
}

void PluginHost::schedulePending() {
    // One posted flush serves all waiting actions. Without an application object there is no event
    // loop to post to, and they stay queued.
    if (flushPosted_ || !QCoreApplication::instance())
        return;
    flushPosted_ = true;
    std::weak_ptr<PluginHost*> self = self_;
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (auto alive = self.lock(); alive && *alive) {
            (*alive)->flushPosted_ = false;
            (*alive)->runPending();
        }
    });
}

void PluginHost::runPending() {
    // Inside a nested event loop of a plug-in call: wait for that call's end.
    if (depth_ > 0)
        return;
    std::vector<std::function<void()>> actions;
    // The queue is emptied first, so an action that adds new ones or starts a plug-in call does
    // not change the vector being walked.
    actions.swap(pending_);
    for (auto& action : actions)
        Guarded(action);
}

void PluginHost::FromPlugin(const char* command, intptr_t value, int32_t param, int32_t seconds) {
    // Copied before anything else, since the plug-in's text need not outlive this call while the
    // log line below may be used later.
    const QString text = FromUtf8(command);
    if (!OnMainThread()) {
        const QString line =
            QStringLiteral("A plug-in called \"%1\" from another thread; the call was refused.")
                .arg(text);
        qWarning("%s", qPrintable(line));
        std::weak_ptr<PluginHost*> self = self_;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // The target belongs to the main thread, so the line is queued there. Whether host and
            // target still exist is tested only when the line is delivered.
            QMetaObject::invokeMethod(
                app,
                [self, line] {
                    if (auto alive = self.lock(); alive && *alive && (*alive)->target_)
                        (*alive)->target_->log(line);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // A plug-in may also call from its own timer or button, when no call of the host is running.
    // The scope then keeps its library loaded until this call has returned.
    CallScope scope(*this);
    // An exception must not unwind through the plug-in's C frames, so the command runs under
    // Guarded.
    Guarded([&] {
        if (target_)
            target_->fromPlugin(*this, text, value, param, seconds);
    });
}

} // namespace pelm

// The program's export. It stands beside LoadPlugin so that the linker keeps
// it in every program that can load plug-ins.
extern "C" __attribute__((visibility("default"))) void
FromPlugin(const char* command, intptr_t value, int32_t param, int32_t seconds) {
    pelm::App.ProgramPlugins.FromPlugin(command, value, param, seconds);
}
