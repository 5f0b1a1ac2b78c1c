/*
 * Turns each question, message or file choice into a PromptRequest, passes it to the one installed
 * prompt and reduces the PromptAnswer to a plain button, path or font. With none installed, a
 * built-in prompt declines at once without opening a window. The variants that take a FileKind
 * wrap the plain ones: they choose the start folder before asking and store the chosen file's
 * folder afterwards, in a table held in memory and shared by all dialogs of that kind. The
 * installed prompt and that table are the only state kept between calls.
 */
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {
namespace {

// Picks the least committing button the box offers: pbYesNoCancel gives pbCancel, pbYesNo gives
// pbNo, and pbOk alone gives pbOk. `accepted` stays false even then, so callers of a message must
// go by the button.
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

// Built on first use, so a prompt raised while other statics are still being constructed also
// finds it ready.
SilentPrompt& silent() {
    static SilentPrompt s;
    return s;
}

Prompt* current = nullptr;

} // namespace

Prompt& prompts() {
    return current ? *current : silent();
}

// Returns nullptr, not the silent prompt, when none was installed. Passing the result back
// therefore restores the earlier state in either case, and nested replacements can be undone in
// reverse order. `p` must outlive its installation.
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
    // The list takes precedence; `text` serves a prompt that fills in only a single path.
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
    // A path given only in `text` becomes a list of one, so callers need to look at the list
    // alone.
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
    // The reverse preference of opening: `text` is the path, and the first list entry is used only
    // when it is empty.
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

namespace {

// Indexed by the enum's value, so the array needs one slot for each FileKind; a sixth kind must
// enlarge it. The slots start empty and are returned by reference, so SetLastFolder writes through
// this.
QString& folderOf(FileKind kind) {
    static QString folders[5];
    return folders[int(kind)];
}

// The start folder of a dialog for `kind`.
QString startFolder(FileKind kind, const QString& firstFolder = QString()) {
    // The folder last used wins over the caller's proposal. One that has since been deleted or
    // unmounted fails isDir() and the next is tried.
    for (const QString& folder : {LastFolder(kind), firstFolder}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QDir::homePath();
}

// An empty name means the dialog was cancelled, and the stored folder then stays. The path is made
// absolute, so a later change of the current folder does not alter its meaning.
void remember(FileKind kind, const QString& file) {
    if (!file.isEmpty()) {
        SetLastFolder(kind, QFileInfo(file).absolutePath());
    }
}

// "*.mpg" as "*.[mM][pP][gG]": the dialog's name filters follow the file
// system's letter case, the tools do not.
QString AnyCase(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        // Only characters with two cases get a bracket pair; digits, dots and wildcards pass
        // unchanged, so "*.mp3" becomes "*.[mM][pP]3".
        if (c.toLower() != c.toUpper()) {
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString FileKindKey(FileKind kind) {
    switch (kind) {
    case FileKind::Movies:
        return QStringLiteral("Movies");
    case FileKind::Pictures:
        return QStringLiteral("Pictures");
    case FileKind::Projects:
        return QStringLiteral("Projects");
    case FileKind::Images:
        return QStringLiteral("Images");
    case FileKind::Matrices:
        return QStringLiteral("Matrices");
    }
    // Reached only by a value outside the enum. Without a default label, the compiler can warn
    // when a new kind has no key.
    return {};
}

QString LastFolder(FileKind kind) {
    return folderOf(kind);
}

// The folder is stored unchecked; startFolder tests that it exists each time a dialog opens.
void SetLastFolder(FileKind kind, const QString& folder) {
    folderOf(kind) = folder;
}

QString PromptOpenFile(FileKind kind, const QString& title, const QString& filter,
                       const QString& fileName, const QString& firstFolder) {
    const QString file = PromptOpenFile(title, filter, startFolder(kind, firstFolder), fileName);
    remember(kind, file);
    return file;
}

QStringList PromptOpenFiles(FileKind kind, const QString& title, const QString& filter) {
    const QStringList files = PromptOpenFiles(title, filter, startFolder(kind));
    if (!files.isEmpty()) {
        remember(kind, files.first());
    }
    return files;
}

QString PromptSaveFile(FileKind kind, const QString& title, const QString& filter,
                       const QString& fileName, const QString& defaultExt,
                       const QString& firstFolder) {
    const QString file =
        PromptSaveFile(title, filter, fileName, defaultExt, startFolder(kind, firstFolder));
    remember(kind, file);
    return file;
}

// Takes descriptions and pattern lists in turn: "Text (*.txt)|*.txt;*.log" gives "Text
// (*.[tT][xX][tT] *.[lL][oO][gG])". Several pairs are joined with ";;", the separator Qt expects.
QString QtFilterFromPipes(const QString& filter) {
    if (filter.isEmpty()) {
        return QString();
    }
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Empty parts were kept by the split, so descriptions stay at even positions. A last part
    // without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            patterns << AnyCase(p.trimmed());
        }
        // Qt reads the patterns from the parentheses, so the description's own are cut, with
        // whatever follows them, before the expanded ones are appended.
        if (desc.contains(u'(')) {
            desc = desc.left(desc.indexOf(u'(')).trimmed();
        }
        out << desc + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    // A text without any "|" is passed on unchanged, its patterns not widened to both cases.
    if (parts.size() % 2 == 1 && out.isEmpty()) {
        out << parts[0];
    }
    return out.join(QStringLiteral(";;"));
}

// The font travels as text in `fileName` and comes back in `text`. The parameter `current` hides
// the installed-prompt pointer of the same name here, so that one is reached through prompts().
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
        // Text that does not parse leaves the caller's font in place, while the choice still
        // counts as accepted and the new colour applies.
        if (chosen.fromString(a.text)) {
            c.font = chosen;
        }
    }
    // Drops the top byte to keep the 0x00BBGGRR form: 0xFF102030 becomes 0x00102030.
    c.colour = a.value & 0x00FFFFFFu;
    return c;
}

// Only the button is passed on, not `accepted`. With no prompt installed the form is not shown and
// the result is pbCancel.
int ShowModalForm(QObject* form, const QString& caption) {
    PromptRequest r;
    r.kind = PromptKind::Modal;
    r.form = form;
    r.caption = caption;
    return prompts().ask(r).button;
}

} // namespace pelm
