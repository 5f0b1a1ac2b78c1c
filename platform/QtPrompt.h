#pragma once
// The prompt layer with real Qt dialogs: what the running program installs.
#include "platform/Prompt.h"

class QWidget;

namespace pelm {

class QtPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptRequest& request) override;
    // The window that owns the dialogs (the active window when not set).
    static void setOwner(QWidget* owner);
};

} // namespace pelm
