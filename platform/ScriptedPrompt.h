#pragma once
// Test responder: answers prompts from a script, in order, and records every
// prompt it saw. A prompt that the script does not expect is recorded as a
// failure (and answered as cancelled) so the test can report it.
#include "platform/Prompt.h"
#include <deque>
#include <vector>

namespace pelm {

struct ScriptedStep {
    PromptKind kind = PromptKind::Message;
    QString expectText; // when not empty, the prompt's text or caption must contain it
    PromptAnswer answer;
    // Modal forms: runs on the form before its result is returned (set controls, press Ok).
    std::function<int(QObject* form)> fill;
};

class ScriptedPrompt : public Prompt {
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    ScriptedPrompt& expectMessage(int button, const QString& textPart = QString());
    ScriptedPrompt& expectOpen(const QString& path, const QString& textPart = QString());
    ScriptedPrompt& expectOpenFiles(const QStringList& paths);
    ScriptedPrompt& expectSave(const QString& path, const QString& textPart = QString());
    ScriptedPrompt& expectFolder(const QString& path);
    ScriptedPrompt& expectCancel(PromptKind kind);
    // A question the user leaves with Escape or the box's close button:
    // answered pbCancel, not accepted (neither Yes nor No).
    ScriptedPrompt& expectEscape(const QString& textPart = QString());
    // The font dialog: answers `font` with `colour` (0x00BBGGRR).
    ScriptedPrompt& expectFont(const QFont& font, unsigned colour);
    ScriptedPrompt& expectModal(std::function<int(QObject*)> fill);
    ScriptedPrompt& expect(const ScriptedStep& step);
    // Messages whose text contains `textPart` are answered Ok wherever they
    // come, unless the script expects them next, and kept apart from seen().
    // The start-up's machine-dependent tool notes are tolerated from the start.
    ScriptedPrompt& tolerate(const QString& textPart);
    // Drops every tolerance: each prompt must be scripted.
    ScriptedPrompt& strict();
    const std::vector<PromptRequest>& tolerated() const { return toleratedSeen_; }

    PromptAnswer ask(const PromptRequest& request) override;

    const std::vector<PromptRequest>& seen() const { return seen_; }
    // Texts of the message prompts seen, in order.
    QStringList messages() const;
    // Problems: unexpected prompts, wrong kinds, text mismatches.
    const QStringList& failures() const { return failures_; }
    bool allAnswered() const { return script_.empty(); }

private:
    std::deque<ScriptedStep> script_;
    std::vector<PromptRequest> seen_;
    QStringList failures_;
    QStringList tolerate_;
    std::vector<PromptRequest> toleratedSeen_;
    Prompt* previous_ = nullptr;
};

} // namespace pelm
