/*
 * Picks a language file by a word in a text and reads translated strings from it. ChooseLanguage()
 * yields the file name, menu item and charset, LanguageFilePath() makes the path, and
 * LanguageFile::open() loads the file. The bytes pass through the INI reader in a reversible form
 * and are decoded only in read(), because the length limit counts bytes of the file.
 */
#include "services/LanguageFile.h"
#include "platform/FileRead.h"
#include "services/CodePage.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {

// An entry's position here is the menuItem number used in kChoices, so the two tables must be
// changed together.
const LanguageMenuEntry kLanguageMenu[10] = {
    {"englishoriginalbyBrank1", "english (original by Brank)", "english (original by Brank)"},
    {"germantranslatedbyBrank1", "german (translated by Brank)", "german (translated by Brank)"},
    {"hebrewtranslatedbyOskel1", "hebrew (translated by Oskel and Royle)",
     "hebrew (translated by Oskel)"},
    {"spanishtranslatedbyDrennet1", "spanish (translated by Drennet)",
     "spanish (translated by Drennet)"},
    {"italiantranslatedbyVantle1", "italian (translated by Vantle)",
     "italian (translated by Vantle)"},
    {"dutchtranslatedbyKestro1", "dutch (translated by Kestro)", "dutch (translated by Kestro)"},
    {"frenchtranslatedbyHarvell1", "french (translated by Harvell)",
     "french (translated by Harvell)"},
    {"portuguesetranslatedbyUlmero1", "portuguese (translated by Ulmero)",
     "portuguese (translated by Ulmero)"},
    {"danishtranslatedbyQuenby1", "danish (translated by Quenby)", "danish (translated by Quenby)"},
    {"swidishtranslatedbyBramsholt1", "swedish (translated by Bramsholt)",
     "swedish (translated by Bramsholt)"},
};

namespace {

constexpr int kMaxValueBytes = 2047;

struct ChoiceRow {
    const char* word;
    const char* file;
    int menuItem;
    int charset;
};

// The order matters: the first row whose word occurs in the text wins. A menuItem of -1 marks a
// file that has no entry in kLanguageMenu.
const ChoiceRow kChoices[] = {
    {"english", "english.lang", 0, kAnsiCharset},
    {"german", "german.lang", 1, kAnsiCharset},
    {"hebrew", "hebrew.lang", 2, kHebrewCharset},
    {"spanish", "spanish.lang", 3, kAnsiCharset},
    {"italian", "italian.lang", 4, kAnsiCharset},
    {"dutch", "dutch.lang", 5, kAnsiCharset},
    {"french", "french.lang", 6, kAnsiCharset},
    {"leerText", "leer.lang", -1, kAnsiCharset},
    {"portuguese", "portuguese.lang", 7, kAnsiCharset},
    {"danish", "danish.lang", 8, kAnsiCharset},
    {"swedish", "swedish.lang", 9, kAnsiCharset},
};

// The file's bytes as characters the INI reader can trim and match without
// touching them: ASCII stays, every other byte goes to a private-use
// character that no trimming or case rule knows.
constexpr char16_t kByteBase = 0xF700;

QString BytesToText(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = uchar(c);
        // Byte 0xE9, for example, becomes U+F7E9, which TextToBytes() turns back into 0xE9.
        text.append(b < 0x80 ? QChar(b) : QChar(char16_t(kByteBase + b)));
    }
    return text;
}

QByteArray TextToBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // This is valid only for text made by BytesToText(); any other character from 0x80 up
        // would come out as an unrelated byte.
        bytes.append(char(u < 0x80 ? u : u - kByteBase));
    }
    return bytes;
}

} // namespace

LanguageChoice ChooseLanguage(const QString& text, const QString& appDir, bool withLeer) {
    LanguageChoice choice;
    for (const ChoiceRow& row : kChoices) {
        const QString word = QString::fromLatin1(row.word);
        if (!withLeer && word == QLatin1String("leerText"))
            continue;
        // The match is case-sensitive and may lie anywhere in the text, so a full menu caption
        // such as "german (translated by ...)" is found by its language word.
        if (!text.contains(word, Qt::CaseSensitive))
            continue;
        choice.chosen = true;
        choice.fileName = QString::fromLatin1(row.file);
        choice.menuItem = row.menuItem;
        choice.charset = row.charset;
        // Only Swedish has a stand-in: the English file.
        if (word == QLatin1String("swedish") &&
            !QFileInfo(LanguageFilePath(appDir, choice.fileName)).isFile())
            choice.fileName = QStringLiteral("english.lang");
        return choice;
    }
    return choice;
}

QString LanguageFilePath(const QString& appDir, const QString& fileName) {
    return appDir + QStringLiteral("/Language/") + fileName;
}

// Every charset other than the Hebrew one is read as CP1252.
LanguageFile::LanguageFile(const QByteArray& bytes, int charset)
    : codePage_(charset == kHebrewCharset ? "CP1255" : "CP1252") {
    ini_.setText(BytesToText(bytes));
}

LanguageFile LanguageFile::open(const QString& path, int charset) {
    // A missing file is no error: the object is empty and read() returns the caller's default for
    // each key. A file that exists but cannot be read raises EInOutError instead.
    if (!QFileInfo::exists(path))
        return LanguageFile(QByteArray(), charset);
    try {
        return LanguageFile(ReadRegularFile(path, kMaxLanguageFileBytes), charset);
    } catch (const EReadError& e) {
        throw EInOutError(QStringLiteral("The language file \"%1\" cannot be read: %2. The texts "
                                         "stay as they are.")
                              .arg(QDir::toNativeSeparators(path), e.reason()));
    }
}

QString LanguageFile::read(const QString& section, const QString& key, const QString& def) const {
    // Testing for the key first keeps an entry that is present but empty apart from a missing one;
    // only the missing one yields the default.
    if (!ini_.valueExists(section, key))
        return def;
    QByteArray value = TextToBytes(ini_.readUncut(section, key, QString()));
    // The cut comes before decoding, while one byte is still one character. Both code pages are
    // single-byte, so no letter can be split, and shorter values are left as they are.
    value.truncate(kMaxValueBytes);
    return DecodeCodePage(value, codePage_);
}

} // namespace pelm
