/*
 * Pins down the string and number helpers that follow Pascal rules: positions count from 1, and
 * text that is not a number raises EConvertError with the text quoted in its message. Positions
 * out of range are cut to what exists instead of failing. The tests share no state, and the larger
 * ones run a table of cases with the input as the trace, so a failure names the text that caused
 * it.
 */
#include "platform/StrUtils.h"
#include "platform/HandlerGuard.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(StrUtils, PosAndCopyAreOneBasedAndNeverThrow) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    // Start 0 lies one before the first character, so a count of 2 covers positions 0 and 1 and
    // only "a" exists there.
    EXPECT_EQ(Copy("abcdef", 0, 2), "a");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    QString s = "abcdef";
    Delete(s, 2, 2);
    EXPECT_EQ(s, "adef");
    Delete(s, 10, 2);
    EXPECT_EQ(s, "adef");
    // The text goes in before the character at position 2, so "adef" becomes "a" + "XY" + "def".
    Insert("XY", s, 2);
    EXPECT_EQ(s, "aXYdef");
}

TEST(StrUtils, IntegerConversion) {
    // Blanks are allowed before the number but not after it, and both $ and 0x mark hexadecimal,
    // so $1F is 31. Eleven nines do not fit an int and count as no number.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},   {"  -7", true, -7},       {"+3", true, 3},   {"$1F", true, 31},
                 {"0x10", true, 16}, {"", false, 0},           {"12a", false, 0}, {"1.5", false, 0},
                 {"3 ", false, 0},   {"99999999999", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.message(),
                          QString::fromUtf8("'%1' is not a valid integer value").arg(c.text));
            }
        }
        // The fallback -99 is no case's value, so a result of 0 for bad text would be noticed.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99);
    }
}

TEST(StrUtils, FloatConversionIgnoresLocale) {
    EXPECT_DOUBLE_EQ(StrToFloat("29.97"), 29.97);
    EXPECT_DOUBLE_EQ(StrToFloat(" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-3"), -3.0);
    // A comma is refused whatever the locale, and so are "inf" and "nan", which common number
    // parsers accept.
    for (const char* bad : {"29,97", "abc", "", "1.2.3", "inf", "nan"}) {
        SCOPED_TRACE(bad);
        try {
            StrToFloat(bad);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(),
                      QString::fromUtf8("'%1' is not a valid floating point value").arg(bad));
        }
    }
}

TEST(StrUtils, RoundHalvesToEven) {
    // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The last two cases lie just
    // off a half and go to the nearer number.
    struct {
        double in;
        qint64 out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.51, 3}};
    for (auto c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    EXPECT_EQ(MulDiv(1, 3, 2), 2);
    // 25400 / 255 is about 99.6, so this result shows rounding where cutting off would give 99.
    EXPECT_EQ(MulDiv(254, 100, 255), 100);
    EXPECT_EQ(MulDiv(-1, 3, 2), -2);
    // The quotient is about 2455565326, above the int limit of 2147483647. The same -1 answers a
    // zero divisor, so a caller cannot tell either from a true result of -1.
    EXPECT_EQ(MulDiv(1514, 116777215, 72), -1); // overflow
    EXPECT_EQ(MulDiv(-1514, 116777215, 72), -1);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(StrUtils, FileNamePartsLookAtTheLastComponentOnly) {
    // A dot in a folder name starts no extension, and a backslash separates folders as a slash
    // does. With no extension to replace, the new one is appended, even to an empty name: "/x/"
    // gives "/x/.xml".
    struct {
        const char* path;
        const char* name;
        const char* dir;
        const char* ext;
        const char* changed; // ChangeFileExt(path, ".xml")
    } cases[] = {
        {"/home/u/movie.mpg", "movie.mpg", "/home/u/", ".mpg", "/home/u/movie.xml"},
        {"/home/my.videos/movie", "movie", "/home/my.videos/", "", "/home/my.videos/movie.xml"},
        {"C:\\a.b\\c", "c", "C:\\a.b\\", "", "C:\\a.b\\c.xml"},
        {"name.tar.gz", "name.tar.gz", "", ".gz", "name.tar.xml"},
        {"/x/", "", "/x/", "", "/x/.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.dir);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(ChangeFileExt(c.path, ".xml"), c.changed);
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    // Both slashes go, not just the last.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
}
