#pragma once
// The prompt layer with real Qt dialogs: what the running program installs.
#include "platform/Prompt.h"

class QWidget;

namespace pelm {

class QtPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptRequest& request) override;
    // The window that owns the dialogs when no window of the program is
    // active (the main window).
    static void setOwner(QWidget* owner);
    // The parent of the next dialog: the active window, so that a dialog
    // asked for from the menu generator (or any other window) stays above
    // it; the owner when none is active.
    static QWidget* dialogOwner();
};

} // namespace pelm
