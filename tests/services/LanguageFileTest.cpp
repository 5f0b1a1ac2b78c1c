// Language files: code pages, the choice of the file, the reader's limits,
// and the loader's reads on a set of named texts.
#include "services/LanguageFile.h"
#include "services/CodePage.h"
#include "services/LanguageLoader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

// The five bytes that CP1252 leaves undefined, and 0xFF in CP1255, each become one U+FFFD while
// their neighbours decode as usual.
TEST(CodePage, DecodesEachPageAndReplacesOnlyTheUndefinedByte) {
    struct Case {
        const char* page;
        QByteArray bytes;
        QString text;
    };
    // The undefined CP1255 byte is tried both between letters and as the last byte, so a decoder
    // that drops a bad byte at the end of its input would fail.
    const Case cases[] = {
        {"CP1252", "gr\xfc\xdf", QStringLiteral("grüß")},
        {"CP1252", "\x80 \x85", QStringLiteral("€ …")},
        {"CP1252", "a\x81z\x8d\x8f\x90\x9d!", QStringLiteral("a\uFFFDz\uFFFD\uFFFD\uFFFD\uFFFD!")},
        {"CP1255", "\xf9\xec\xe5\xed", QStringLiteral("שלום")},
        {"CP1255", "\xf9\xff\xec", QStringLiteral("ש\uFFFDל")},
        {"CP1255", "\xec\xff", QStringLiteral("ל\uFFFD")},
        {"CP1252", "", QString()},
    };
    for (const Case& c : cases) {
        // The bytes are traced in hex because many of them are not printable text.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(DecodeCodePage(c.bytes, c.page), c.text);
    }
}

// Gives each test an empty folder of its own, which QTemporaryDir removes with the fixture.
class LanguageFolder : public ::testing::Test {
protected:
    // The Language folder must exist before the file is opened, since QFile does not create
    // folders. The ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(dir.path() + "/Language");
        QFile f(LanguageFilePath(dir.path(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(LanguageFolder, TheFirstWordOfTheTableDecidesWithCaseSignificant) {
    struct Case {
        const char* text;
        bool chosen;
        const char* file;
        int item;
        int charset;
    };
    // The text is searched for a known word, not compared as a whole: "dutch german" gives the
    // German file, and a path in front of "german" never gets into the file name. "English" with a
    // capital is not found, and leerText is chosen without having a menu item.
    const Case cases[] = {
        {"english (original by Brank)", true, "english.lang", 0, 0},
        {"hebrew (translated by Oskel)", true, "hebrew.lang", 2, 177},
        {"hebrew (translated by Oskel and Royle)", true, "hebrew.lang", 2, 177},
        {"dutch german", true, "german.lang", 1, 0},
        {"English (original by Brank)", false, "", -1, 0},
        {"", false, "", -1, 0},
        {"leerText", true, "leer.lang", -1, 0},
        {"portuguese french", true, "french.lang", 6, 0},
        {"danish (translated by Quenby)", true, "danish.lang", 8, 0},
        // No swedish.lang here: the English file, with the Swedish item.
        {"swedish (translated by Bramsholt)", true, "english.lang", 9, 0},
        {"../../etc/passwd german", true, "german.lang", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LanguageChoice choice = ChooseLanguage(c.text, dir.path());
        EXPECT_EQ(choice.chosen, c.chosen);
        EXPECT_EQ(choice.fileName, c.file);
        EXPECT_EQ(choice.menuItem, c.item);
        EXPECT_EQ(choice.charset, c.charset);
    }
    // An empty file is enough: its presence alone switches the choice from the English file to the
    // Swedish one.
    write("swedish.lang", "");
    EXPECT_EQ(ChooseLanguage("swedish", dir.path()).fileName, "swedish.lang");
    // The menu type dialog's table has no "leerText" row.
    EXPECT_FALSE(ChooseLanguage("leerText", dir.path(), false).chosen);
    // With the leerText row left out, the search goes on to the next known word instead of giving
    // up, so french is found.
    EXPECT_EQ(ChooseLanguage("leerText french", dir.path(), false).fileName, "french.lang");
}

TEST_F(LanguageFolder, ValuesAreCutAtTheFilesBytesThenDecoded) {
    // The stray byte's literal is split before the b, because C++ would otherwise read b as a
    // further hex digit of the escape.
    write("french.lang", "[Language]\r\nLong=" + QByteArray(3000, '\xe9') +
                             "\r\nDots=Loading\x85\r\n"
                             "Quoted=\"  spaced  \"\r\n  cLEAR  = \xe9t\xe9 \r\n"
                             "Stray=a\x81"
                             "b\r\n[Other]\r\nKey=x\r\n");
    const LanguageFile file =
        LanguageFile::open(LanguageFilePath(dir.path(), "french.lang"), kAnsiCharset);
    // 3000 bytes are written and 2047 come back. The cut is made without an error, and the keys
    // after the long line are still found.
    EXPECT_EQ(file.read("Language", "Long", "-"), QString(2047, QChar(0xE9)));
    EXPECT_EQ(file.read("language", "dots", "-"), QStringLiteral("Loading…"));
    // Quotes protect the spaces inside them and are removed themselves. In the unquoted line
    // below, the spaces around key and value are dropped.
    EXPECT_EQ(file.read("Language", "Quoted", "-"), "  spaced  ");
    EXPECT_EQ(file.read("LANGUAGE", "Clear", "-"), QStringLiteral("été"));
    EXPECT_EQ(file.read("Language", "Stray", "-"), QStringLiteral("a\uFFFDb"));
    // Key exists in this file, but under [Other], so a search that ran on past the end of its
    // section would return x here.
    EXPECT_EQ(file.read("Language", "Key", "default"), "default");
    EXPECT_EQ(file.read("Missing", "Key", "default"), "default");
    // A file that cannot be found gives an object without keys rather than an error, so each read
    // falls back to its default.
    EXPECT_EQ(LanguageFile::open(dir.path() + "/none.lang", 0).read("Other", "Key", "d"), "d");
}

// Named captions and hints, as a window's controls hold them.
class Texts : public LanguageTargets {
public:
    // A charset of -1 means that no load has set one, which sets it apart from 0, a value the
    // loader does store.
    struct Control {
        QString caption, hint;
        int charset = -1;
    };
    // A name that is not in here stands for a control the window does not have.
    QHash<QString, Control> controls;

    bool has(const QString& name) const override { return controls.contains(name); }
    // On a const QHash the index operator returns an empty Control for an unknown name and inserts
    // nothing, so reading cannot create a control by accident.
    QString text(const QString& name, LangProp prop) const override {
        const Control& c = controls[name];
        return prop == LangProp::Hint ? c.hint : c.caption;
    }
    // Anything but Hint goes to the caption, MenuCaption included. Indexing here does insert
    // unknown names, so a load that wrote to a control without asking has() first would leave a
    // trace that a test can find.
    void setText(const QString& name, LangProp prop, const QString& text) override {
        (prop == LangProp::Hint ? controls[name].hint : controls[name].caption) = text;
    }
    void setCharset(const QString& name, int charset) override { controls[name].charset = charset; }
};

// Loading several times must not lengthen a text made of several keys. Set replaces the old text,
// and Append adds a line break and the next part.
TEST(LanguageLoader, MultiLineTextsStartAfreshOnEveryLoad) {
    // The order of the rows matters: each Append follows the Set of the same control, and the Copy
    // comes last because it takes over the finished hint of cyg. A Copy row has no section or key.
    const LanguageRead reads[] = {
        {"MenuGen", "MotionGen1", "MotionMenu", LangProp::Caption, LangOp::Set, LangDefault::Fixed,
         "one", 0},
        {"MenuGen", "MotionGen2", "MotionMenu", LangProp::Caption, LangOp::Append,
         LangDefault::Fixed, "two", 0},
        {"Settings", "CygWin1", "cyg", LangProp::Hint, LangOp::Set, LangDefault::Empty, nullptr, 0},
        {"Settings", "CygWin2", "cyg", LangProp::Hint, LangOp::Append, LangDefault::Empty, nullptr,
         0},
        {nullptr, nullptr, "Button23", LangProp::Hint, LangOp::Copy, LangDefault::HintOf, "cyg", 0},
    };
    Texts t;
    t.controls["MotionMenu"] = {"one\r\ntwo", ""};
    t.controls["cyg"] = {"", "old"};
    t.controls["Button23"] = {"cygwin Utils", ""};
    // A file without keys, so each read uses the default of its row.
    const LanguageFile none;
    for (int load = 0; load < 3; ++load) {
        ApplyLanguage(none, reads, 0, false, t);
        EXPECT_EQ(t.controls["MotionMenu"].caption, "one\r\ntwo");
        // Two empty defaults joined by Append leave just the line break. The hint "old" is gone
        // because Set starts from an empty text.
        EXPECT_EQ(t.controls["cyg"].hint, "\r\n");
        EXPECT_EQ(t.controls["Button23"].hint, "\r\n");
    }
    // The section is written in lower case and the lines end in a bare line feed; the reads for
    // MenuGen have to find it all the same.
    const LanguageFile file("[menugen]\nMotionGen1=Eins\nMotionGen2=Zwei\n", 0);
    ApplyLanguage(file, reads, 0, false, t);
    ApplyLanguage(file, reads, 0, false, t);
    EXPECT_EQ(t.controls["MotionMenu"].caption, "Eins\r\nZwei");
}

TEST(LanguageLoader, FlagsDefaultsAndMissingTargets) {
    Texts t;
    t.controls["lSprache"] = {"Language", ""};
    t.controls["Language1"] = {"Language", ""};
    t.controls["VFAPI"] = {"", "vfapi hint"};
    t.controls["Label84"] = {"", ""};
    t.controls["Label119"] = {"Warte", ""};
    t.controls["ExtroLoopWait"] = {"Wait for", ""};
    // A default can be the control's own present text (Current) or the text of another control
    // (CaptionOf, HintOf). The flags skip a row under the Hebrew character set or keep a row from
    // setting a character set.
    const LanguageRead reads[] = {
        {"Settings", "lLanguage", "lSprache", LangProp::Caption, LangOp::Set, LangDefault::Current,
         nullptr, 0},
        {"Settings", "lLanguage", "Language1", LangProp::MenuCaption, LangOp::Set,
         LangDefault::CaptionOf, "lSprache", kLangNotHebrew},
        {"Settings", "VFAPI", "VFAPI", LangProp::Hint, LangOp::Set, LangDefault::Current, nullptr,
         kLangNoCharset},
        {"Settings", "VFAPI", "Label84", LangProp::Hint, LangOp::Set, LangDefault::HintOf, "VFAPI",
         0},
        {"Settings", "ExtroLoopWait", "Label119", LangProp::Caption, LangOp::Set,
         LangDefault::CaptionOf, "ExtroLoopWait", 0},
        {"Settings", "Gone", "NotBuilt", LangProp::Caption, LangOp::Set, LangDefault::Current,
         nullptr, 0},
    };
    const LanguageFile hebrew("[Settings]\nlLanguage=\xf9\xf4\xe4\nVFAPI=\xf0\n", kHebrewCharset);
    ApplyLanguage(hebrew, reads, kHebrewCharset, false, t);
    EXPECT_EQ(t.controls["lSprache"].caption, QStringLiteral("שפה"));
    EXPECT_EQ(t.controls["lSprache"].charset, 177);
    EXPECT_EQ(t.controls["Language1"].caption, "Language"); // no second read under 177
    EXPECT_EQ(t.controls["Language1"].charset, -1);
    EXPECT_EQ(t.controls["VFAPI"].charset, -1); // this hint sets no character set
    // The text comes from the key VFAPI, which has its own row for the control of that name.
    // Unlike that row this one has no flag, so the character set is stored too.
    EXPECT_EQ(t.controls["Label84"].hint, QStringLiteral("נ"));
    EXPECT_EQ(t.controls["Label84"].charset, 177);
    // A missing key brings back the box's own caption, not the last load's.
    EXPECT_EQ(t.controls["Label119"].caption, "Wait for");
    // The row for NotBuilt must be skipped, since setText would have added the name.
    EXPECT_FALSE(t.has("NotBuilt"));

    // Loading a plain file after the Hebrew one reads the Language1 row again and puts the
    // character set of lSprache back from 177 to 0.
    ApplyLanguage(LanguageFile("[Settings]\nlLanguage=Sprache\n", 0), reads, 0, false, t);
    EXPECT_EQ(t.controls["Language1"].caption, "Sprache");
    EXPECT_EQ(t.controls["lSprache"].charset, 0);
}

// Goes the other way: GenerateLanguageFile writes the present texts as a file, and loading that
// file has to bring them back.
TEST(LanguageLoader, TheGeneratedFileGivesEveryTextBackAndNamesConflicts) {
    Texts t;
    t.controls["Label21"] = {"seconds", ""};
    t.controls["Label2"] = {"seconds", ""};
    t.controls["MotionMenu"] = {"  Generate\r\nor more", ""};
    t.controls["Button5"] = {"TMPGEnc", ""};
    const LanguageRead reads[] = {
        {"Language", "Seconds", "Label21", LangProp::Caption, LangOp::Set, LangDefault::Current,
         nullptr, 0},
        {"Language", "Seconds", "Label2", LangProp::Caption, LangOp::Set, LangDefault::Current,
         nullptr, 0},
        {"MenuGen", "MotionGen1", "MotionMenu", LangProp::Caption, LangOp::Set, LangDefault::Fixed,
         "x", 0},
        {"MenuGen", "MotionGen2", "MotionMenu", LangProp::Caption, LangOp::Append,
         LangDefault::Fixed, "y", 0},
        {"Settings", "TMPGEncDir1", "Button5", LangProp::Hint, LangOp::Set, LangDefault::Empty,
         nullptr, 0},
        {"Settings", "TMPGEncDir2", "Button5", LangProp::Hint, LangOp::Append, LangDefault::Empty,
         nullptr, 0},
    };
    // Two labels share the key Language/Seconds. That is no problem while both hold the same text,
    // and the key is written once.
    const GeneratedLanguageFile file = GenerateLanguageFile({{reads, &t}});
    EXPECT_TRUE(file.problems.isEmpty()) << file.problems.join("\n").toStdString();
    // The caption is split at its line break into the two keys that Set and Append will join
    // again. The first part is quoted because its leading spaces would be lost on reading.
    EXPECT_EQ(file.bytes, "[Language]\r\nSeconds=seconds\r\n\r\n[MenuGen]\r\n"
                          "MotionGen1=\"  Generate\"\r\nMotionGen2=or more\r\n\r\n"
                          "[Settings]\r\nTMPGEncDir1=\r\nTMPGEncDir2=\r\n");
    // All texts of the copy are overwritten first, so a right text after the load can only come
    // from the generated file.
    Texts changed = t;
    for (auto& c : changed.controls)
        c = {"other", "other"};
    ApplyLanguage(LanguageFile(file.bytes, 0), reads, 0, false, changed);
    for (const QString& name : t.controls.keys()) {
        SCOPED_TRACE(name.toStdString());
        // The rows for Button5 read its hint only, so its caption must still be the overwritten
        // one.
        EXPECT_EQ(changed.controls[name].caption,
                  name == "Button5" ? "other" : t.controls[name].caption);
    }
    EXPECT_EQ(changed.controls["Button5"].hint, "\r\n");

    // These two changes cause one problem each: the é is not ASCII, and the labels that share a
    // key now disagree.
    t.controls["Label2"].caption = "secs";
    t.controls["Label21"].caption = QStringLiteral("sécondes");
    const GeneratedLanguageFile bad = GenerateLanguageFile({{reads, &t}});
    ASSERT_EQ(bad.problems.size(), 2);
    EXPECT_TRUE(bad.problems[0].contains("not plain ASCII"));
    EXPECT_TRUE(bad.problems[1].contains("Language/Seconds"));
}

// Guards the tables of reads against rows lost or added by mistake. Whoever changes a table on
// purpose has to change these numbers with it.
TEST(LanguageReads, EachWindowReadsItsCountOfKeysPerSection) {
    QHash<QString, int> perSection;
    QSet<QString> pairs;
    for (const LanguageRead& r : MainWindowReads()) {
        // A Copy row reads nothing from the file and may have null for section and key, so it must
        // be skipped before they are used.
        if (r.op == LangOp::Copy)
            continue;
        ++perSection[r.section];
        pairs.insert(QString(r.section) + '/' + r.key);
    }
    const QHash<QString, int> expected = {{"Settings", 52}, {"MPlex", 30},     {"MenuGen", 20},
                                          {"Tools", 19},    {"Options", 17},   {"Language", 17},
                                          {"Chapters", 15}, {"Pelm", 7},       {"Menu", 7},
                                          {"DEZO", 4},      {"Filesystem", 4}, {"XML", 2}};
    // The whole hash is compared, so a section that is not listed fails as surely as a wrong
    // count.
    EXPECT_EQ(perSection, expected);
    EXPECT_EQ(CountKeyReads(MainWindowReads()), 194);
    // The section counts add up to the 194 reads above, but only 172 different keys are behind
    // them. The other 22 reads use a key that another row has already read.
    EXPECT_EQ(pairs.size(), 172);
    EXPECT_EQ(CountKeyReads(MenuGeneratorReads()), 18);
    EXPECT_EQ(CountKeyReads(ChapterItemReads()), 24);
    EXPECT_EQ(CountKeyReads(TextItemReads()), 20);
    EXPECT_EQ(CountKeyReads(MenuTypeReads()), 14);
}

} // namespace
} // namespace pelm::testing
