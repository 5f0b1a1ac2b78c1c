/*
 * Stands in for the program's dialogs while an object lives, answering each request from the front
 * of a queue of steps. The expect methods append steps and return the object, so that calls can be
 * chained. Tolerated messages are answered without touching the queue; other requests are recorded
 * in seen_ and use up the next step, if there is one, even when its kind or text differs.
 * Mismatches are collected in failures_ instead of being thrown, so the code under test runs on.
 */
#include "platform/ScriptedPrompt.h"

namespace pelm {

ScriptedPrompt::ScriptedPrompt() {
    // The destructor puts this earlier layer back, so nested objects must end in the reverse order
    // of their construction.
    previous_ = setPrompts(this);
    // The notes of the main window's start-up that depend on the machine
    // (which tools are installed, whether a CD drive is there).
    tolerate_ << QStringLiteral("No CD-Drives detected!")
              << QStringLiteral("No TMPGEnc Version found.") << QStringLiteral("Its needed for")
              << QStringLiteral("There is not path to VCDImager.")
              << QStringLiteral("Wrong version. Please install VCDImager 0.7.7 or higher!");
}

ScriptedPrompt::~ScriptedPrompt() {
    setPrompts(previous_);
}

ScriptedPrompt& ScriptedPrompt::expect(const ScriptedStep& step) {
    script_.push_back(step);
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectMessage(int button, const QString& textPart) {
    ScriptedStep s;
    s.kind = PromptKind::Message;
    s.expectText = textPart;
    s.answer.button = button;
    s.answer.accepted = true;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectOpen(const QString& path, const QString& textPart) {
    ScriptedStep s;
    s.kind = PromptKind::OpenFile;
    s.expectText = textPart;
    s.answer.accepted = true;
    s.answer.text = path;
    // The path goes into both fields, so a caller finds it whether it reads text or files.
    s.answer.files = {path};
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectOpenFiles(const QStringList& paths) {
    ScriptedStep s;
    s.kind = PromptKind::OpenFile;
    s.answer.accepted = true;
    s.answer.files = paths;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectSave(const QString& path, const QString& textPart) {
    ScriptedStep s;
    s.kind = PromptKind::SaveFile;
    s.expectText = textPart;
    s.answer.accepted = true;
    s.answer.text = path;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectFolder(const QString& path) {
    ScriptedStep s;
    s.kind = PromptKind::Folder;
    s.answer.accepted = true;
    s.answer.text = path;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectCancel(PromptKind kind) {
    ScriptedStep s;
    s.kind = kind;
    s.answer.accepted = false;
    s.answer.button = pbCancel;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectEscape(const QString& textPart) {
    expectMessage(pbCancel, textPart);
    // expectMessage has just queued its step, so back() is that step, and clearing accepted sets
    // it apart from a pressed Cancel button.
    script_.back().answer.accepted = false;
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectFont(const QFont& font, unsigned colour) {
    ScriptedStep s;
    s.kind = PromptKind::Font;
    s.answer.accepted = true;
    // The font travels as text in the form that QFont::fromString reads back.
    s.answer.text = font.toString();
    s.answer.value = colour;
    return expect(s);
}

ScriptedPrompt& ScriptedPrompt::expectModal(std::function<int(QObject*)> fill) {
    ScriptedStep s;
    s.kind = PromptKind::Modal;
    s.fill = std::move(fill);
    return expect(s);
}

static QString describe(const PromptRequest& r) {
    return QStringLiteral("kind %1, caption \"%2\", text \"%3\"")
        .arg(int(r.kind))
        .arg(r.caption, r.text);
}

ScriptedPrompt& ScriptedPrompt::tolerate(const QString& textPart) {
    tolerate_ << textPart;
    return *this;
}

ScriptedPrompt& ScriptedPrompt::strict() {
    // This clears the start-up notes as well as earlier tolerate calls; a later tolerate adds to
    // the empty list.
    tolerate_.clear();
    return *this;
}

PromptAnswer ScriptedPrompt::ask(const PromptRequest& request) {
    // A tolerated message the script expects next is the script's.
    const bool scripted = !script_.empty() && script_.front().kind == request.kind &&
                          !script_.front().expectText.isEmpty() &&
                          request.text.contains(script_.front().expectText);
    // A queued step claims a tolerated message by its text, not by its kind alone. With a plain
    // expectMessage(pbOk) queued, a message containing "Its needed for" is answered here and the
    // step stays for the next prompt.
    if (request.kind == PromptKind::Message && !scripted) {
        for (const QString& part : tolerate_) {
            if (request.text.contains(part)) {
                toleratedSeen_.push_back(request);
                PromptAnswer a;
                a.button = pbOk;
                return a;
            }
        }
    }
    seen_.push_back(request);
    if (script_.empty()) {
        failures_ << QStringLiteral("unexpected prompt: ") + describe(request);
        PromptAnswer a;
        // Chooses the most negative answer on offer: a Yes/No box gets pbNo, a box with neither
        // Cancel nor No gets pbOk, and a file dialog gets pbCancel.
        a.button = request.kind == PromptKind::Message && !(request.buttons & pbCancel)
                       ? ((request.buttons & pbNo) ? pbNo : pbOk)
                       : pbCancel;
        return a;
    }
    // Copied because pop_front destroys the element, and removed before fill runs, so that a
    // prompt raised from within fill takes the following step.
    ScriptedStep step = script_.front();
    script_.pop_front();
    if (step.kind != request.kind)
        failures_ << QStringLiteral("prompt of another kind than scripted: ") + describe(request);
    if (!step.expectText.isEmpty() && !request.text.contains(step.expectText) &&
        !request.caption.contains(step.expectText))
        failures_ << QStringLiteral("prompt text lacks \"%1\": ").arg(step.expectText) +
                         describe(request);
    PromptAnswer a = step.answer;
    if (step.fill)
        a.button = step.fill(request.form);
    return a;
}

QStringList ScriptedPrompt::messages() const {
    QStringList out;
    for (const auto& r : seen_)
        if (r.kind == PromptKind::Message)
            out << r.text;
    return out;
}

} // namespace pelm
