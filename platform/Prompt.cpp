#include "platform/Prompt.h"

namespace pelm {
namespace {

class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptRequest& request) override {
        PromptAnswer a;
        a.accepted = false;
        if (request.kind == PromptKind::Message)
            a.button = (request.buttons & pbCancel) ? pbCancel
                       : (request.buttons & pbNo)   ? pbNo
                                                    : pbOk;
        else
            a.button = pbCancel;
        return a;
    }
};

SilentPrompt& silent() {
    static SilentPrompt s;
    return s;
}

Prompt* current = nullptr;

} // namespace

Prompt& prompts() {
    return current ? *current : silent();
}

Prompt* setPrompts(Prompt* p) {
    Prompt* old = current;
    current = p;
    return old;
}

int MessageBox(const QString& text, const QString& caption, int buttons, PromptIcon icon) {
    PromptRequest r;
    r.kind = PromptKind::Message;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    r.icon = icon;
    return prompts().ask(r).button;
}

void ShowMessage(const QString& text) {
    MessageBox(text, QStringLiteral("PELM"));
}

void ShowError(const QString& text) {
    MessageBox(text, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
}

QString PromptOpenFile(const QString& title, const QString& filter, const QString& initialDir,
                       const QString& fileName) {
    PromptRequest r;
    r.kind = PromptKind::OpenFile;
    r.text = title;
    r.filter = filter;
    r.initialDir = initialDir;
    r.fileName = fileName;
    PromptAnswer a = prompts().ask(r);
    if (!a.accepted)
        return QString();
    if (!a.files.isEmpty())
        return a.files.first();
    return a.text;
}

QStringList PromptOpenFiles(const QString& title, const QString& filter,
                            const QString& initialDir) {
    PromptRequest r;
    r.kind = PromptKind::OpenFile;
    r.text = title;
    r.filter = filter;
    r.initialDir = initialDir;
    r.multiSelect = true;
    PromptAnswer a = prompts().ask(r);
    if (!a.accepted)
        return {};
    if (a.files.isEmpty() && !a.text.isEmpty())
        return {a.text};
    return a.files;
}

QString PromptSaveFile(const QString& title, const QString& filter, const QString& fileName,
                       const QString& defaultExt, const QString& initialDir) {
    PromptRequest r;
    r.kind = PromptKind::SaveFile;
    r.text = title;
    r.filter = filter;
    r.fileName = fileName;
    r.defaultExt = defaultExt;
    r.initialDir = initialDir;
    PromptAnswer a = prompts().ask(r);
    if (!a.accepted)
        return QString();
    return a.text.isEmpty() && !a.files.isEmpty() ? a.files.first() : a.text;
}

QString PromptFolder(const QString& title, const QString& initialDir) {
    PromptRequest r;
    r.kind = PromptKind::Folder;
    r.text = title;
    r.initialDir = initialDir;
    PromptAnswer a = prompts().ask(r);
    return a.accepted ? a.text : QString();
}

FontChoice PromptFont(const QString& title, const QFont& current, unsigned colour) {
    PromptRequest r;
    r.kind = PromptKind::Font;
    r.text = title;
    r.fileName = current.toString();
    r.value = colour;
    const PromptAnswer a = prompts().ask(r);
    FontChoice c;
    c.font = current;
    c.colour = colour;
    if (!a.accepted) {
        return c;
    }
    c.accepted = true;
    if (!a.text.isEmpty()) {
        QFont chosen;
        if (chosen.fromString(a.text)) {
            c.font = chosen;
        }
    }
    c.colour = a.value & 0x00FFFFFFu;
    return c;
}

int ShowModalForm(QObject* form, const QString& caption) {
    PromptRequest r;
    r.kind = PromptKind::Modal;
    r.form = form;
    r.caption = caption;
    return prompts().ask(r).button;
}

} // namespace pelm
