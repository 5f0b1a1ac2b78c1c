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
    // The parent of the next dialog: the window whose handler asks
    // (AskingWindow), so that a dialog asked for from the menu generator (or
    // any other window) comes over it; without one the active window, else
    // the owner.
    static QWidget* dialogOwner();
};

} // namespace pelm
