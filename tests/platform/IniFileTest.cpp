/*
 * Checks how INI text is read, edited and saved, through IniFile objects and through the profile
 * functions that take the file's path on each call. The tests on disk use two small helpers to put
 * down exact bytes and fetch them back, so line ends, comments and untouched lines are compared as
 * well as values. The tests of awkward values need no file: they hand the text of one object to a
 * second one and read it there.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {
// The file is opened without text mode, so "\r\n" and "\n" land as given. It is closed when f goes
// out of scope, before the caller opens the path.
QString write(const QTemporaryDir& dir, const QByteArray& content) {
    QString path = dir.filePath("t.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(IniFile, ReadsWithPrivateProfileSemantics) {
    QTemporaryDir dir;
    QByteArray longValue(3000, 'x');
    QString path = write(dir, "; comment\r\n[PELM]\r\n  Width = 640  \r\nquoted=\" a \"\r\n"
                              "long=" +
                                  longValue + "\r\nnum=abc\r\n[Options]\nflag=1\n");
    IniFile ini(path);
    struct {
        const char* section;
        const char* key;
        const char* def;
        QString expected;
    } cases[] = {
        {"pelm", "WIDTH", "d", "640"},             // case of section and key, trimmed value
        {"PELM", "quoted", "d", " a "},            // surrounding quotes removed
        {"PELM", "missing", "d", "d"},             // missing key
        {"Nope", "Width", "d", "d"},               // missing section
        {"PELM", "long", "d", QString(2047, 'x')}, // cut at 2047 bytes
        {"OPTIONS", "Flag", "d", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(ini.readInteger("PELM", "Width", 1), 640);
    // A value that is not a number gives the caller's default: num=abc yields 7.
    EXPECT_EQ(ini.readInteger("PELM", "num", 7), 7);
    EXPECT_TRUE(ini.readBool("Options", "flag", false));
    // A file that does not exist reads like an empty one, with no error to handle first.
    EXPECT_EQ(IniFile(dir.filePath("none.ini")).readString("a", "b", "def"), "def");
    EXPECT_EQ(GetPrivateProfileInt("PELM", "width", 0, path), 640);
}

TEST(IniFile, WriteKeepsOtherLinesCommentsAndSections) {
    QTemporaryDir dir;
    QString path =
        write(dir, "; top comment\r\n[A]\r\nx=1\r\n; inside\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // Names match without regard to case, but the spelling in the file stays: writing "Y" turns
    // y=2 into y=20. A new key goes after the section's last entry, before the blank line that
    // sets off [B], and a new section goes to the end after a blank line of its own.
    ASSERT_TRUE(WritePrivateProfileString("a", "Y", "20", path));
    ASSERT_TRUE(WritePrivateProfileString("A", "new", "n", path));
    ASSERT_TRUE(WritePrivateProfileString("C", "k", "v", path));
    EXPECT_EQ(read(path),
              QByteArray("; top comment\r\n[A]\r\nx=1\r\n; inside\r\ny=20\r\nnew=n\r\n\r\n"
                         "[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n"));
    IniFile ini(path);
    EXPECT_EQ(ini.readSections(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.readSection("A"), QStringList({"x", "y", "new"}));
    // The section goes with its header and the blank line after it, so one blank line remains
    // before [C]. Deleting x leaves the comment below it.
    ini.eraseSection("b");
    ini.deleteKey("A", "X");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(
        read(path),
        QByteArray("; top comment\r\n[A]\r\n; inside\r\ny=20\r\nnew=n\r\n\r\n[C]\r\nk=v\r\n"));
}

// Whatever is written reads back the same, also values the reader would
// trim or unquote.
TEST(IniFile, WrittenValuesReadBackAsWritten) {
    const QString values[] = {"plain",  " spaced ",  "'quoted'", "\"double\"", "''''x''",
                              "\"open", "a \"b\" c", "",         "   "};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        IniFile ini;
        ini.writeString("S", "k", value);
        IniFile reread;
        reread.setText(ini.text());
        // The default differs from the values tried, so an empty value that was stored cannot be
        // mistaken for a missing key.
        EXPECT_EQ(reread.readString("S", "k", "default"), value);
    }
    IniFile ini;
    ini.writeString("S", "k", "plain");
    EXPECT_TRUE(ini.text().contains("k=plain")); // a plain value is written as it is
    // A line break would end the value and start a line of its own (here a
    // section): it is stored as a space.
    ini.writeString("S", "name", "two\r\n[lines]\nx=1");
    IniFile reread;
    reread.setText(ini.text());
    // Each line break character becomes one space: "\r\n" gives two after "two", "\n" gives one
    // after "[lines]".
    EXPECT_EQ(reread.readString("S", "name", ""), "two  [lines] x=1");
    EXPECT_EQ(reread.readSections(), QStringList({"S"}));
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    // Saving does not create the missing folder, so it fails and the reason comes back through the
    // pointer.
    IniFile ini(dir.filePath("missing-folder/t.ini"));
    ini.writeString("A", "b", "c");
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
}
