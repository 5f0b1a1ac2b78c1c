#include "platform/HandlerGuard.h"
#include "platform/HandlerScope.h"
#include "platform/Prompt.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <utility>
#include <vector>

namespace pelm {

namespace {

thread_local int t_depth = 0;

// The focus window as each running handler began, innermost last.
std::vector<QPointer<QWindow>>& askers() {
    thread_local std::vector<QPointer<QWindow>> windows;
    return windows;
}

// The guard itself; whether it counts as a running handler is the caller's.
bool runGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        MessageBox(ExceptionText(e), QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    } catch (...) {
        MessageBox(QStringLiteral("Unknown error"), QStringLiteral("PELM"), pbOk,
                   PromptIcon::Error);
    }
    return false;
}

std::vector<std::function<void()>>& waiting() {
    thread_local std::vector<std::function<void()>> calls;
    return calls;
}

} // namespace

HandlerScope::HandlerScope() {
    ++t_depth;
    askers().emplace_back(qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::focusWindow()
                              : nullptr);
}

HandlerScope::~HandlerScope() {
    askers().pop_back();
    if (--t_depth > 0) {
        return;
    }
    // They run outside every handler: a call that waits again (behind a
    // question of its own) is called once that question has been answered.
    std::vector<std::function<void()>> calls;
    calls.swap(waiting());
    for (const auto& f : calls) {
        runGuarded(f);
    }
}

bool HandlerRunning() {
    return t_depth > 0;
}

QWindow* AskingWindow() {
    const auto& windows = askers();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (*w) {
            return *w;
        }
    }
    return nullptr;
}

void AfterHandlers(std::function<void()> f) {
    if (HandlerRunning()) {
        waiting().push_back(std::move(f));
    } else {
        f();
    }
}

QString ExceptionText(const std::exception& e) {
    if (auto* pe = dynamic_cast<const Exception*>(&e))
        return pe->message();
    return QString::fromLocal8Bit(e.what());
}

// A guarded handler counts as running until it returns, its error box
// answered (platform/HandlerScope.h).
bool Guarded(const std::function<void()>& handler) {
    const HandlerScope running;
    return runGuarded(handler);
}

} // namespace pelm
