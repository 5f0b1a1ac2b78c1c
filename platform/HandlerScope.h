#pragma once
// While a handler runs, the events its waits let through (a question's or a
// dialog's own event loop, a tool run's line reader) reach other handlers:
// code that takes away what the waiting handler works on (the main window's
// close releases the project) waits until it has returned. Every guarded
// handler (platform/HandlerGuard.h) counts as running until it returns; a
// HandlerScope counts for as long as it lives (the start-up is one).
#include <functional>

class QWindow;

namespace pelm {

class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

// True while a handler (or a HandlerScope) runs on this thread.
bool HandlerRunning();

// The window that asks: the one that had the focus when the innermost
// running handler began (a click in the menu generator runs its handler
// there), else that of the handler around it; null when none had.
QWindow* AskingWindow();

// Calls `f` once the outermost running handler has returned (at once when
// none runs), right after it, before the event loop goes on. An exception
// from `f` is shown as a handler's is.
void AfterHandlers(std::function<void()> f);

} // namespace pelm
