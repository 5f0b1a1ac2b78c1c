#pragma once
// Every modal question, message and dialog of the program goes through one
// prompt interface, so that a test can answer it and the program never blocks
// on a window nobody sees.
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pelm {

enum class PromptKind {
    Message,  // a message box: text, caption, buttons; answer: the button
    OpenFile, // open-file dialog; answer: accepted + files
    SaveFile, // save-file dialog; answer: accepted + text (the path)
    Folder,   // folder selection; answer: accepted + text
    Colour,   // colour dialog; answer: accepted + value (0x00BBGGRR)
    Font,  // font dialog with a colour; answer: accepted + text (QFont::toString) + value (colour)
    Print, // print dialog; answer: accepted
    Modal, // a modal form; answer: button (modal result) after `fill` ran on the form
    Input, // a one-line input box; answer: accepted + text
};

// Message box buttons and results, numbered as the program's callers expect.
enum PromptButtons : int {
    pbOk = 1,
    pbCancel = 2,
    pbYes = 4,
    pbNo = 8,
    pbOkCancel = pbOk | pbCancel,
    pbYesNo = pbYes | pbNo,
    pbYesNoCancel = pbYes | pbNo | pbCancel,
};

enum class PromptIcon { None, Information, Warning, Error, Question };

struct PromptRequest {
    PromptKind kind = PromptKind::Message;
    QString caption;
    QString text;       // message text, or the dialog title
    QString filter;     // file dialogs: "Text (*.txt)|*.txt" pairs as the program writes them
    QString initialDir; // file and folder dialogs
    QString fileName;   // file dialogs: proposed name; colour/font: current value
    unsigned value = 0; // font: the current colour, 0x00BBGGRR
    QString defaultExt;
    int buttons = pbOk;
    PromptIcon icon = PromptIcon::None;
    bool multiSelect = false;
    QObject* form = nullptr; // Modal: the form to show
};

struct PromptAnswer {
    // Message: pressed button; Escape or closing a question's box gives
    // pbCancel (not accepted), also when the box offers only Yes and No.
    // Modal: modal result.
    int button = pbOk;
    bool accepted = false;
    QString text;
    QStringList files;
    unsigned value = 0;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer ask(const PromptRequest& request) = 0;
};

// The prompt in use. Without an installed one, every prompt is answered as if
// cancelled (button Cancel, or Ok for a single-button message), so a caller
// never waits.
Prompt& prompts();
// Installs `p` (not owned) and returns the previous one; nullptr restores the default.
Prompt* setPrompts(Prompt* p);

// Convenience wrappers for the common cases.
int MessageBox(const QString& text, const QString& caption, int buttons = pbOk,
               PromptIcon icon = PromptIcon::None);
void ShowMessage(const QString& text);
void ShowError(const QString& text);
// Returns the chosen path or an empty text when cancelled.
QString PromptOpenFile(const QString& title, const QString& filter,
                       const QString& initialDir = QString(), const QString& fileName = QString());
QStringList PromptOpenFiles(const QString& title, const QString& filter,
                            const QString& initialDir = QString());
QString PromptSaveFile(const QString& title, const QString& filter,
                       const QString& fileName = QString(), const QString& defaultExt = QString(),
                       const QString& initialDir = QString());
QString PromptFolder(const QString& title, const QString& initialDir = QString());
// What the font dialog gives back: a font always comes with its colour.
struct FontChoice {
    bool accepted = false;
    QFont font;
    unsigned colour = 0; // 0x00BBGGRR
};
// Asks for a font and its colour, starting from `current` and `colour`. When
// cancelled, `font` and `colour` are the ones passed in.
FontChoice PromptFont(const QString& title, const QFont& current, unsigned colour);

// The kinds of file whose dialogs open in the folder last used for that kind.
enum class FileKind { Movies, Pictures, Projects, Images, Matrices };
// The settings key of a kind ("Movies", "Pictures", ...).
QString FileKindKey(FileKind kind);
// The folder a dialog for `kind` last took a file from (empty: none yet). The
// settings file keeps these between runs.
QString LastFolder(FileKind kind);
void SetLastFolder(FileKind kind, const QString& folder);
// The dialogs above for one kind of file: they open in the kind's last folder
// (before the first use `firstFolder`, else the home folder) and remember the
// folder of the file the user chose.
QString PromptOpenFile(FileKind kind, const QString& title, const QString& filter,
                       const QString& fileName = QString(), const QString& firstFolder = QString());
QStringList PromptOpenFiles(FileKind kind, const QString& title, const QString& filter);
QString PromptSaveFile(FileKind kind, const QString& title, const QString& filter,
                       const QString& fileName = QString(), const QString& defaultExt = QString(),
                       const QString& firstFolder = QString());

// A "Description|*.a;*.b|..." filter as the Qt file dialog takes it; each
// pattern matches its files in any letter case ("*.mpg" also "X.MPG").
QString QtFilterFromPipes(const QString& filter);

// Shows `form` modally and returns its modal result.
int ShowModalForm(QObject* form, const QString& caption = QString());

} // namespace pelm
