#pragma once
// Starting a program, a document or a URL and waiting for the program's end.
#include <QString>
#include <functional>

namespace pelm {

// Opens FileName with the parameter text Params and waits until the started
// program ends. A program runs with the parameters split into arguments (no
// shell); a document or URL goes to the desktop's opener, which hands back
// no process, so the call returns at once. A failure is shown in a message
// box. While it waits no events are handled.
void ShellExecuteAndWait(const QString& FileName, const QString& Params);
// Called with false before ShellExecuteAndWait starts something and with true
// after it; the main window uses it to leave and rejoin the topmost band
// when its "Always on top" item is checked.
void SetShellExecuteTopmostHook(std::function<void(bool topmost)> hook);

} // namespace pelm
