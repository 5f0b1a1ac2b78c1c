#pragma once
// The reads of the language loaders: for each window, in the order they run,
// which section and key set which text of which control, and what a missing
// key leaves there.
#include <span>

namespace pelm {

// What a read sets: a control's caption, its hint (tool tip), a menu item's
// caption, or the window title.
enum class LangProp : unsigned char { Caption, Hint, MenuCaption, Title };

// Set replaces the text; Append adds CR LF and the value; Copy reads no key
// and takes the text of `source` (its caption or hint, as `def` says).
enum class LangOp : unsigned char { Set, Append, Copy };

// The default of a read: the target's current text, empty, the fixed text in
// `source`, or the caption or hint of the control `source` (a box-only check
// box or radio button gives the caption it keeps).
enum class LangDefault : unsigned char { Current, Empty, Fixed, CaptionOf, HintOf };

enum LangFlag : unsigned {
    kLangNoCharset = 1,  // the target's character set stays as it is
    kLangNotHebrew = 2,  // left out under the Hebrew character set
    kLangGermanOnly = 4, // only for the text exactly "german"
};

struct LanguageRead {
    const char* section;
    const char* key;
    const char* target;
    LangProp prop;
    LangOp op;
    LangDefault def;
    const char* source;
    unsigned flags;
};

// The main window's 194 reads (and their copies).
std::span<const LanguageRead> MainWindowReads();
// The menu generator window and its dialogs. The window titles are read into
// the target named by the dialog's object name.
std::span<const LanguageRead> MenuGeneratorReads(); // TForm2
std::span<const LanguageRead> ChapterItemReads();   // TForm3, "Form3"
std::span<const LanguageRead> TextItemReads();      // TForm4, "Form4"
std::span<const LanguageRead> MenuTypeReads();      // TForm13

// The number of key reads of a table (copies are no reads).
int CountKeyReads(std::span<const LanguageRead> reads);

} // namespace pelm
