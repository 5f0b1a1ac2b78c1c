#pragma once
// Language files: one INI file per language in AppDir/Language, written in
// the language's Windows code page, read one value at a time. The language is
// chosen by words in the text of the main window's Language box.
#include "platform/IniFile.h"

#include <QByteArray>
#include <QString>

namespace pelm {

// The character set of the texts a load sets: Hebrew, or the ANSI set.
constexpr int kHebrewCharset = 177;
constexpr int kAnsiCharset = 0;

// The ten items of the Language menu, in menu order: name, caption, and the
// text that the item puts into the Language box.
struct LanguageMenuEntry {
    const char* item;
    const char* caption;
    const char* text;
};
extern const LanguageMenuEntry kLanguageMenu[10];

// What a text of the Language box chooses.
struct LanguageChoice {
    bool chosen = false; // false: no word matched, nothing is read
    QString fileName;    // e.g. "german.lang"; only ever a name from the table
    int menuItem = -1;   // index into kLanguageMenu of the item to check, -1 none
    int charset = kAnsiCharset;
};

// The first of the words english, german, hebrew, spanish, italian, dutch,
// french, leerText, portuguese, danish, swedish found in `text` (case
// significant) decides. swedish falls back to english.lang when `appDir` has
// no swedish.lang. `withLeer` false leaves "leerText" out.
LanguageChoice ChooseLanguage(const QString& text, const QString& appDir, bool withLeer = true);

// The path of a chosen file below `appDir`.
QString LanguageFilePath(const QString& appDir, const QString& fileName);

// The most a language file is read to: every window's texts together, each
// value at its longest of 2047 bytes, stay below 2 MB.
inline constexpr qint64 kMaxLanguageFileBytes = qint64(4) << 20;

class LanguageFile {
public:
    // An empty file: every read gives its default.
    LanguageFile() = default;
    // The file's bytes; `charset` picks the code page (CP1255 for Hebrew,
    // else CP1252).
    LanguageFile(const QByteArray& bytes, int charset);
    // Reads `path`; a missing file reads as empty. One that is no regular
    // file (a pipe, a device, a folder), is larger than kMaxLanguageFileBytes
    // or cannot be read raises EInOutError naming it.
    static LanguageFile open(const QString& path, int charset);

    // The value of `key` in `section` (names without case), cut at 2047
    // bytes of the file and then decoded; `def` when either is missing.
    QString read(const QString& section, const QString& key, const QString& def) const;

private:
    IniFile ini_;
    const char* codePage_ = "CP1252";
};

} // namespace pelm
