/*
 * Checks how menu button layouts and their fonts travel between memory and matrix text in INI
 * form. A font becomes one string of semicolon-separated fields, and each button's section holds
 * such a string beside its numbers. The tests start with the font string alone, then write a
 * layout and compare its text, then read layouts back with defaults, clamps and refusals. Readers
 * take the number of buttons and the current buttons from the caller, because the text does not
 * carry everything a button holds. Bad input must surface as an exception that names the place,
 * and the downloaded variant must leave the generator state alone when its picture fails.
 */
#include "menugen/MatrixFile.h"
#include "TestFiles.h"
#include "menugen/MMFont.h"
#include "menugen/MenuGenState.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/PictureFiles.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

// Parses into a freshly constructed font, so a field the string cannot set shows the constructor's
// value. A conversion error passes through to the calling test.
TMMFont FromString(const QString& s) {
    TMMFont f;
    f.INIStringToFont(s);
    return f;
}

// The height follows from size and resolution: 14 points at 96 per inch is 14 * 96 / 72 = 18.67,
// rounded to 19 and stored negative. Size() goes back the other way, 19 * 72 / 96 = 14.25, which
// gives 14. Writing must restore the exact string, or files would change on every save.
TEST(FontString, TheDefaultStringBothWays) {
    const TMMFont f = FromString(kDefaultMatrixFont);
    EXPECT_EQ(f.Size(), 14);
    EXPECT_EQ(f.Height, -19);
    EXPECT_EQ(f.Charset, 1);
    EXPECT_EQ(f.Color, 16777215);
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.pitch, TMMFont::Pitch::Default);
    EXPECT_EQ(f.PixelsPerInch, 96);
    EXPECT_EQ(f.Style, TMMFont::Bold);
    EXPECT_EQ(f.FontToINIString(), kDefaultMatrixFont);
}

TEST(FontString, WritingTable) {
    // The written size is derived from the height: 16 * 72 / 96 = 12. The last character is a code
    // for the style combination and not a sum of bits: 4 alone is bold, while bold with italic is
    // A.
    TMMFont arial(QStringLiteral("Arial"), -16, 0, TMMFont::Bold | TMMFont::Italic);
    arial.Charset = 0;
    EXPECT_EQ(arial.FontToINIString(), "12;0;0;-16;Arial;1;96;12;A");

    // With no style the string still ends in the separator, so the last field is present but
    // empty. Reading it into a bold font shows that empty means "no style"; a character that is
    // not understood, by contrast, leaves the old style in place.
    TMMFont plain = FromString(kDefaultMatrixFont);
    plain.Style = 0;
    const QString noStyle = plain.FontToINIString();
    EXPECT_TRUE(noStyle.endsWith(';'));
    TMMFont bold = FromString(kDefaultMatrixFont);
    bold.INIStringToFont(noStyle);
    EXPECT_EQ(bold.Style, 0); // an empty style clears bold

    TMMFont system = FromString(kDefaultMatrixFont);
    // A system colour has its top bit set, so as a signed 32-bit number it is written with a minus
    // sign. The reader has to accept that negative number and return the same value.
    system.Color = TMMFont::WindowTextColor;
    const QString s = system.FontToINIString();
    EXPECT_TRUE(s.contains(";-2147483640;"));
    EXPECT_EQ(FromString(s).Color, -2147483640);

    // Each of the fifteen codes must give some style and be written back as the same character.
    // Two codes read as the same style would fail here, since only one of them could come back.
    const char* chars = "123456789ABCDEF";
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(chars[i]);
        const TMMFont f =
            FromString(QStringLiteral("14;1;0;-19;Arial;1;96;14;") + QLatin1Char(chars[i]));
        EXPECT_NE(f.Style, 0);
        EXPECT_TRUE(f.FontToINIString().endsWith(QLatin1Char(chars[i])));
    }
}

// Reading changes an existing font field by field, and a field without a usable value leaves what
// was there. The starting font therefore differs from the strings in name, pitch and style, so
// that a kept value can be told from a read one.
TEST(FontString, ReadingKeepsWhatItCannotTake) {
    TMMFont start(QStringLiteral("Tahoma"), -11, 255, TMMFont::Italic);
    start.pitch = TMMFont::Pitch::Fixed;
    struct Case {
        const char* text;
        int style;
        TMMFont::Pitch pitch;
        const char* name;
    };
    // A lower-case "a" is no style code, and a tenth field spoils the style as well, so both keep
    // italic. In the third case the empty name keeps Tahoma and pitch 0 keeps Fixed, while the
    // valid 4 still replaces italic with bold.
    const Case cases[] = {
        {"14;1;0;-19;Arial;1;96;14;a", TMMFont::Italic, TMMFont::Pitch::Default, "Arial"},
        {"14;1;0;-19;Arial;1;96;14;4;x", TMMFont::Italic, TMMFont::Pitch::Default, "Arial"},
        {"14;1;0;-19;;0;96;14;4", TMMFont::Bold, TMMFont::Pitch::Fixed, "Tahoma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMMFont f = start;
        f.INIStringToFont(c.text);
        EXPECT_EQ(f.Style, c.style);
        EXPECT_EQ(f.pitch, c.pitch);
        EXPECT_EQ(f.Name(), c.name);
    }
    // The resolution is stored as it stands; the second size decides the height.
    EXPECT_EQ(FromString("14;1;0;-19;Arial;1;72;10;4").Height, -10);
    // A 40-character face keeps 31.
    EXPECT_EQ(
        FromString(QStringLiteral("14;1;0;-19;%1;1;96;14;4").arg(QString(40, 'x'))).Name().size(),
        31);
    // Resolution 0 gives no division by zero.
    const TMMFont zero = FromString("14;1;0;-19;Arial;1;0;14;4");
    // The resolution is kept as 0, so Size() must cope with it too. Only its returning is tested;
    // the value is left open.
    EXPECT_EQ(zero.PixelsPerInch, 0);
    (void)zero.Size();
}

// Fields take effect as they are read, so an error leaves the font half changed. Size 14 and
// charset 1 come before the bad colour and are set; colour, name and style keep their old values.
// A caller that needs all or nothing must parse into a copy.
TEST(FontString, ABadIntegerStopsAtItsField) {
    TMMFont f(QStringLiteral("Tahoma"), -11, 255, TMMFont::Italic);
    try {
        f.INIStringToFont("14;1;abc;-19;MS Sans Serif;1;96;14;4");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("'abc' is not a valid integer value"));
    }
    EXPECT_EQ(f.Size(), 14);
    EXPECT_EQ(f.Charset, 1);
    EXPECT_EQ(f.Color, 255);
    EXPECT_EQ(f.Name(), "Tahoma");
    EXPECT_EQ(f.Style, TMMFont::Italic);
    // Font integers are read more strictly than matrix numbers: "0x10" and a leading blank are
    // errors here, although a matrix key accepts hexadecimal. A string that ends after its first
    // field, or has none, throws too.
    for (const char* bad : {"0x10;1;0;-19;A;1;96;14;4", " 14;1;0;-19;A;1;96;14;4", "14", ""}) {
        SCOPED_TRACE(bad);
        TMMFont g;
        EXPECT_THROW(g.INIStringToFont(bad), EConvertError);
    }
}

// Builds n buttons whose position, name and frame number depend on the index, so values swapped
// between sections would show. Button 0 gets XPos 100 and FrameNo 1000, button 1 gets 101 and
// 2000; even indexes are visible. Members not set here keep the constructor's values.
std::vector<pChapter> Items(int n) {
    std::vector<pChapter> items(n);
    for (int i = 0; i < n; ++i) {
        pChapter& c = items[i];
        c.XPos = 100 + i;
        c.YPos = 50 + i;
        c.Visible = i % 2 == 0;
        c.Style = QStringLiteral("Fade From Top");
        c.Frames = 4;
        c.Name = QStringLiteral("Chapter %1").arg(i + 1);
        c.PicWidth = 174;
        c.PicHeight = 126;
        c.FromFrame = 1;
        c.ToFrame = 30;
        c.AllFrames = true;
        c.Font.INIStringToFont(kDefaultMatrixFont);
        c.MenuPage = 1;
        c.FrameColor = 255;
        c.FrameWidth = 3;
        c.FrameNo = 1000 * (i + 1);
    }
    return items;
}

// A two-item matrix `text` is refused as a file, naming its line 7 with `says`.
void ExpectRefusedAtLine7(const QString& text, const QString& says, bool keepFrameNo) {
    try {
        ReadMatrixBytes(text.toUtf8(), "/m/bad.mx2", 2, Items(2), keepFrameNo);
        ADD_FAILURE() << "the file was read";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.message().contains("(line 7: " + says + ")")) << e.message().toStdString();
    }
}

TEST(MatrixFile, TwoItemsGiveThisText) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("pelm.mx2"));
    // WriteMatrix only fills the INI object; save() puts it on disk, so the file can be opened
    // only after that.
    WriteMatrix(ini, "My Movie", "/pics/back.jpg", Items(2));
    ASSERT_TRUE(ini.save());
    QFile f(dir.filePath("pelm.mx2"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString expected = "[Matrix]\nCDName=My Movie\nBackpicture=/pics/back.jpg\n";
    for (int i = 1; i <= 2; ++i) {
        // Sections count from 1 while Items counts from 0, hence 99 + i and 49 + i. For i = 2 this
        // gives XPos=101, YPos=51, Visible=0 and FrameNo=2000. The button's name is expected under
        // both Name and ChapterName, and the key order is part of the comparison.
        expected +=
            QStringLiteral(
                "\n[Matrix%1]\nXPos=%2\nYPos=%3\nVisible=%4\nStyle=Fade From "
                "Top\nFrames=4\nFade=0\n"
                "Name=Chapter "
                "%1\nBackground=\nPicWidth=174\nPicHeight=126\nFromFrame=1\nToFrame=30\n"
                "AllFrames=1\nFont=14;1;16777215;-19;MS Sans "
                "Serif;1;96;14;4\nMenuPage=1\nFramed=0\n"
                "ChapterName=Chapter %1\nFilterY1=0\nFilterY2=0\nFrameColor=255\nFrameWidth=3\n"
                "Inverted=0\nGrayscale=0\nflipH=0\nflipV=0\nFrameNo=%5\n")
                .arg(i)
                .arg(99 + i)
                .arg(49 + i)
                .arg(i == 1 ? 1 : 0)
                .arg(1000 * i);
    }
    // Carriage returns are dropped so that the comparison holds whichever line ends the platform
    // writes.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).remove('\r'), expected);
}

TEST(MatrixFile, ReadingAppliesDefaultsClampsAndTheFrameNumberAnswer) {
    IniFile ini;
    // Section 1 mixes good values with ones beyond their limits, section 2 has an empty number and
    // no ChapterName, and section 3 is absent. Section 9 lies beyond the three buttons asked for
    // and must have no effect.
    ini.setText("[Matrix]\nCDName=Head\nBackpicture=/x.jpg\n"
                "[Matrix1]\nXPos=10\nName=Old\nChapterName=\nFrameWidth=0x1F\nFrameNo=77\n"
                "PicWidth=5000\nPicHeight=-3\nFrames=0\nFilterY1=200\nMenuPage=7\n"
                "[Matrix2]\nName=Only name\nFrameWidth=\n"
                "[Matrix9]\nXPos=5\n");
    std::vector<pChapter> current = Items(3);
    current[0].CSBackground = "keep.bmp";
    {
        const MatrixLayout l = ReadMatrix(ini, 3, current, false);
        EXPECT_EQ(l.CDName, "Head");
        EXPECT_EQ(l.Backpicture, "/x.jpg");
        ASSERT_EQ(l.items.size(), 3u);
        const pChapter& a = l.items[0];
        EXPECT_EQ(a.XPos, 10);
        // YPos is missing from the section and becomes the default 1, not the current button's 50.
        // The current buttons supply only what a matrix does not store.
        EXPECT_EQ(a.YPos, 1);
        // The name comes from ChapterName even when that is empty; "Old" under Name is not used as
        // a fallback.
        EXPECT_EQ(a.Name, "");
        EXPECT_EQ(a.FrameWidth, 31);
        EXPECT_EQ(a.FrameNo, 77);
        // Sizes, frame count, filter and page are pulled to the nearest limit instead of being
        // refused: 5000 becomes 720, -3 becomes 0, Frames 0 becomes 1, 200 becomes 100 and page 7
        // becomes 3.
        EXPECT_EQ(a.PicWidth, 720);
        EXPECT_EQ(a.PicHeight, 0);
        EXPECT_EQ(a.Frames, 1);
        EXPECT_EQ(a.FilterY1, 100);
        EXPECT_EQ(a.MenuPage, 3);
        EXPECT_EQ(a.CSBackground, "keep.bmp"); // not stored in a matrix
        EXPECT_EQ(l.items[1].Name, "");        // ChapterName missing: empty
        EXPECT_EQ(l.items[1].FrameWidth, 2);
        EXPECT_EQ(l.items[1].FrameNo, 0);
        // Item 3 has no section: every default.
        const pChapter& c = l.items[2];
        EXPECT_EQ(c.XPos, 1);
        EXPECT_EQ(c.YPos, 1);
        EXPECT_TRUE(c.Visible);
        EXPECT_EQ(c.Style, "Normal");
        EXPECT_EQ(c.PicWidth, 174);
        EXPECT_EQ(c.PicHeight, 126);
        EXPECT_EQ(c.MenuPage, 1);
        EXPECT_EQ(c.FrameColor, 16777215);
        EXPECT_EQ(c.FrameWidth, 2);
        EXPECT_EQ(c.Font.FontToINIString(), kDefaultMatrixFont);
    }
    // With the last argument true the current frame numbers win: the first button keeps 1000
    // although the file says 77, and the third keeps 3000 although it has no section.
    const MatrixLayout kept = ReadMatrix(ini, 3, current, true);
    EXPECT_EQ(kept.items[0].FrameNo, 1000);
    EXPECT_EQ(kept.items[2].FrameNo, 3000);
}

TEST(MatrixFile, ABadFontNamesItsSectionAndGivesNothing) {
    IniFile ini;
    ini.setText("[Matrix1]\nXPos=10\n[Matrix2]\nFont=14;1;abc;-19;A;1;96;14;4\n");
    try {
        ReadMatrix(ini, 2, Items(2), false);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The font parser itself would name only 'abc'. The matrix reader replaces that with the
        // section, the key and the whole string, so the user can find the entry. No path or line
        // appears, since ReadMatrix is given an INI object; ReadMatrixBytes adds them.
        EXPECT_EQ(e.message(),
                  "[Matrix2] Font: '14;1;abc;-19;A;1;96;14;4' is not a valid font string");
    }
}

// Every number of a matrix is read alike: a value that is no whole number
// refuses the matrix, naming its section, its key and the value itself (a
// silent default would put the button at the page's left edge); a missing or
// empty value gives the default, and "0x" numbers read.
TEST(MatrixFile, EveryNumberThatIsNoneIsRefusedWithItsValue) {
    struct Key {
        const char* name;
        bool placement; // read from a downloaded matrix too
    };
    const Key keys[] = {
        {"XPos", true},      {"YPos", true},       {"Visible", true},     {"Frames", true},
        {"Fade", true},      {"PicWidth", true},   {"PicHeight", true},   {"FromFrame", true},
        {"ToFrame", true},   {"AllFrames", true},  {"MenuPage", true},    {"Framed", false},
        {"FilterY1", false}, {"FilterY2", false},  {"FrameColor", false}, {"FrameWidth", false},
        {"Inverted", false}, {"Grayscale", false}, {"flipH", false},      {"flipV", false},
        {"FrameNo", false},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        // The bad entry is the seventh line: two for the head, two for the first section, then the
        // second section's header and name.
        const QString text = QStringLiteral("[Matrix]\nCDName=x\n[Matrix1]\nXPos=5\n"
                                            "[Matrix2]\nName=B\n%1=abc\n")
                                 .arg(k.name);
        const QString says =
            QStringLiteral("[Matrix2] %1: 'abc' is not a valid integer value").arg(k.name);
        ExpectRefusedAtLine7(text, says, false);
        IniFile ini;
        ini.setText(text);
        // Both answers are tried because a bad FrameNo must be refused even when the file's frame
        // numbers would be dropped in favour of the current ones.
        for (bool keepFrameNo : {false, true}) {
            try {
                ReadMatrix(ini, 2, Items(2), keepFrameNo);
                ADD_FAILURE() << "the matrix was read";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.message(), says);
            }
        }
        // The downloaded reader looks only at placement keys, so "abc" under any other key goes
        // unnoticed and both buttons are returned.
        if (k.placement) {
            EXPECT_THROW(ReadDownloadedMatrix(ini, 2, Items(2)), EConvertError);
        } else {
            EXPECT_EQ(ReadDownloadedMatrix(ini, 2, Items(2)).size(), 2u);
        }
        // Empty, the default; hexadecimal, the number.
        IniFile fine;
        // 0x2 is within the limits of every key in the table, so one value serves for all. The
        // second section stands first in the text, so the order of sections must not matter
        // either.
        fine.setText(QStringLiteral("[Matrix2]\n%1=\n[Matrix1]\n%1=0x2\n").arg(k.name));
        EXPECT_NO_THROW(ReadMatrix(fine, 2, Items(2), false));
    }
    // A font string without any field is quoted whole, not as its empty first field.
    try {
        ReadMatrixBytes("[Matrix1]\nFont=garbage\n", "/m/font.mx1", 1, Items(1), false);
        ADD_FAILURE() << "the file was read";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(
            e.message().contains("(line 2: [Matrix1] Font: 'garbage' is not a valid font string)"))
            << e.message().toStdString();
    }
}

// Positions, frame numbers and the frame colour are sums' terms for the
// renderer and the generators: beyond what a page, a movie or a colour holds
// the matrix is refused naming the key, as a value that is no number is; the
// ends of each range still read.
TEST(MatrixFile, PositionsFrameNumbersAndTheFrameColourOutsideTheirRangeAreRefused) {
    struct Key {
        const char* name;
        // The member pointer lets one loop read back whichever field belongs to the key.
        qint32 pChapter::*field;
        qint32 low;
        qint32 high;
        bool placement; // read from a downloaded matrix too
    };
    // These keys are not clamped as the picture sizes are; one step outside the range refuses the
    // matrix. FrameColor starts at 0, so the negative system colours a font string accepts are out
    // of range here.
    const Key keys[] = {
        {"XPos", &pChapter::XPos, -9999, 9999, true},
        {"YPos", &pChapter::YPos, -9999, 9999, true},
        {"FromFrame", &pChapter::FromFrame, -9999999, 9999999, true},
        {"ToFrame", &pChapter::ToFrame, -9999999, 9999999, true},
        {"FrameNo", &pChapter::FrameNo, -9999999, 9999999, false},
        {"FrameColor", &pChapter::FrameColor, 0, 0xFFFFFF, false},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        // Besides the 32-bit extremes, the values one step past each end are tried: for XPos these
        // are -10000 and 10000. They pin the limits exactly.
        for (const qint64 value :
             {qint64(2147483647), qint64(-2147483648), qint64(k.low) - 1, qint64(k.high) + 1}) {
            SCOPED_TRACE(value);
            const QString text = QStringLiteral("[Matrix]\nCDName=x\n[Matrix1]\nName=A\n"
                                                "[Matrix2]\nName=B\n%1=%2\n")
                                     .arg(k.name)
                                     .arg(value);
            const QString says = QStringLiteral("[Matrix2] %1: '%2' is not between %3 and %4")
                                     .arg(k.name)
                                     .arg(value)
                                     .arg(k.low)
                                     .arg(k.high);
            // The range of FrameNo is checked even when the current frame numbers are to be kept.
            for (bool keepFrameNo : {false, true}) {
                ExpectRefusedAtLine7(text, says, keepFrameNo);
            }
            IniFile ini;
            ini.setText(text);
            if (k.placement) {
                EXPECT_THROW(ReadDownloadedMatrix(ini, 2, Items(2)), EConvertError);
            }
        }
        // Both ends belong to the range and must arrive unchanged, so -9999 and 9999 are still
        // valid positions.
        for (const qint32 end : {k.low, k.high}) {
            IniFile ini;
            ini.setText(QStringLiteral("[Matrix1]\n%1=%2\n").arg(k.name).arg(end));
            EXPECT_EQ(ReadMatrix(ini, 1, Items(1), false).items[0].*k.field, end);
        }
    }
}

TEST(MatrixFile, ADownloadedMatrixTakesOnlyThePlacementKeys) {
    IniFile ini;
    ini.setText(
        "[Matrix]\nCDName=Ignored\n[Matrix1]\nXPos=10\nName=Web\nMenuPage=2\nFramed=1\nFrameNo=5\n"
        "ChapterName=Other\n");
    // Name is the source of the button's name here, whereas ReadMatrix takes ChapterName. Framed
    // and FrameNo are passed over, so the button keeps its own false and 1000 although the text
    // says 1 and 5.
    const std::vector<pChapter> items = ReadDownloadedMatrix(ini, 1, Items(1));
    EXPECT_EQ(items[0].XPos, 10);
    EXPECT_EQ(items[0].Name, "Web");
    EXPECT_EQ(items[0].MenuPage, 2);
    EXPECT_FALSE(items[0].Framed);
    EXPECT_EQ(items[0].FrameNo, 1000);
}

// A matrix from the online service: its picture becomes the page background
// and the listed buttons take its placement; a picture that cannot be used
// leaves the generator as it was.
TEST(MatrixFile, ADownloadedMatrixIsAppliedOnlyWithAUsablePicture) {
    QTemporaryDir dir;
    const QString matrix = dir.path() + "/web.mx2";
    // Three sections are written but only two buttons will be listed, which shows that the count
    // argument and not the file sets the limit.
    WriteTestFile(
        matrix, "[Matrix1]\nXPos=10\nYPos=20\nName=Web\n[Matrix2]\nXPos=30\n[Matrix3]\nXPos=99\n");
    QImage blue(16, 8, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    const QString picture = dir.path() + "/web.jpg";
    SaveJpeg(blue, picture, 90);

    MenuGenState state;
    // The marks make untouched members visible: 5 differs from every XPos in the matrix, and
    // Reference has no key there.
    for (pChapter& c : state.ChapterItems) {
        c.XPos = 5;
        c.Reference = "kept";
    }
    ApplyDownloadedMatrix(state, picture, matrix, 2);
    EXPECT_EQ(state.BackBitmap.size(), QSize(16, 8));
    EXPECT_EQ(state.ChapterItems[0].XPos, 10);
    EXPECT_EQ(state.ChapterItems[0].YPos, 20);
    EXPECT_EQ(state.ChapterItems[0].Name, "Web");
    EXPECT_EQ(state.ChapterItems[0].Reference, "kept") << "a matrix does not carry the target";
    EXPECT_EQ(state.ChapterItems[1].XPos, 30);
    EXPECT_EQ(state.ChapterItems[2].XPos, 5) << "a button beyond the list is not touched";

    // The copy holds a good JPEG under a .gif name, so its refusal shows that the file name's
    // ending decides the picture type, not the content.
    const QString gif = dir.path() + "/web.gif";
    QFile::copy(picture, gif);
    const QString broken = dir.path() + "/broken.jpg";
    WriteTestFile(broken, "no picture");
    struct Case {
        const char* name;
        QString picture;
        QString says;
    };
    const Case cases[] = {
        {"not downloaded", dir.path() + "/missing.jpg", "kann nicht ge"},
        {"no picture type", gif, "is no picture"},
        {"a damaged picture", broken, "broken.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGenState untouched;
        // The valid matrix would move this button to 10, so a 5 afterwards proves that the
        // placement was not applied. The untouched copy serves for comparing all the buttons at
        // once.
        untouched.ChapterItems[0].XPos = 5;
        MenuGenState s = untouched;
        try {
            ApplyDownloadedMatrix(s, c.picture, matrix, 2);
            ADD_FAILURE() << "applied";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
        }
        // Neither half may be applied alone: when the picture fails, the background stays empty
        // and the buttons stay as they were, even though the matrix itself is good.
        EXPECT_TRUE(s.BackBitmap.isNull());
        EXPECT_TRUE(s.ChapterItems == untouched.ChapterItems);
    }
}

// Opening the INI object on an existing file loads its sections, and WriteMatrix replaces only
// those it writes. Saving eight buttons over nine therefore leaves section 9 behind, so the number
// of sections does not tell how many buttons the layout has.
TEST(MatrixFile, SavingKeepsWhatItDoesNotWrite) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pelm.mx9");
    {
        IniFile nine(file);
        WriteMatrix(nine, "Nine", "", Items(9));
        ASSERT_TRUE(nine.save());
    }
    IniFile eight(file);
    WriteMatrix(eight, "Eight", "", Items(8));
    ASSERT_TRUE(eight.save());
    const IniFile back(file);
    EXPECT_TRUE(back.sectionExists("Matrix9"));
    EXPECT_EQ(back.readString("Matrix", "CDName", ""), "Eight");
}

TEST(MatrixFile, BytesThatAreNoMatrixAreRefusedWithTheFileAndTheirFirstBadLine) {
    const QByteArray good = "[Matrix]\r\nCDName=Head\r\n[Matrix1]\r\nXPos=7\r\n";
    QByteArray noise(64, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = char((i * 97 + 200) & 0xff);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        int line;
        const char* says;
    } cases[] = {
        {"random bytes", noise, 1, "no text"},
        {"cut inside a value", good + "FrameCo", 5, "cut short"},
        {"cut inside a number", "[Matrix1]\nXPos=7\nYPos=1", 3, "cut short"},
        {"a line of text", "[Matrix]\nthis is a letter\n", 2, "neither a section"},
        {"an unclosed section", "[Matrix]\n[Matrix1\nXPos=1\n", 2, "closing bracket"},
        {"another INI file", "[Settings]\nPath=/x\n", 1, "no matrix section"},
        {"an empty file", "", 1, "empty"},
        {"invalid UTF-8", "[Matrix]\nCDName=\xff\xfe\n", 2, "no text"},
        {"a bad font", "[Matrix1]\nXPos=1\n[Matrix2]\nFont=garbage;1;0;-19;A;1;96;14;4\n", 4,
         "[Matrix2] Font: 'garbage;1;0;-19;A;1;96;14;4' is not a valid font string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadMatrixBytes(c.bytes, "/m/corrupt1.mx2", 2, Items(2), false);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // Every refusal has the same frame: the path first, then the line, then the reason,
            // whether the fault lies in the bytes, the structure or a value.
            EXPECT_TRUE(e.message().startsWith("/m/corrupt1.mx2 is not a menu generator matrix"))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("(line %1: ").arg(c.line)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << e.message().toStdString();
        }
    }
    // A whole file, with Windows line ends, comments and blank lines, reads.
    const MatrixLayout l =
        ReadMatrixBytes("; layout\r\n\r\n" + good, "/m/good.mx2", 2, Items(2), false);
    // Two buttons are asked for although the text has only the first section; a missing section
    // means defaults and is no fault.
    EXPECT_EQ(l.CDName, "Head");
    EXPECT_EQ(l.items[0].XPos, 7);
}

// The number of buttons is part of the file extension. Loading also offers matrices of other sizes
// through *.mx*, while saving offers only the exact size. A bare file name is looked up in the
// matrix folder below the application's, and an absolute path is returned unchanged.
TEST(MatrixFile, NamesAndFilters) {
    EXPECT_EQ(MatrixFileNameFor(12), "pelm.mx12");
    EXPECT_EQ(MatrixLoadFilter(12),
              "Pelm MenuGenerator Matrix|*.mx12|All MenuGenerator Matrix|*.mx*");
    EXPECT_EQ(MatrixSaveFilter(12), "Pelm MenuGenerator Matrix|*.mx12");
    EXPECT_EQ(ResolveMatrixFile("noname.mx", "/app"), "/app/matrix/noname.mx");
    EXPECT_EQ(ResolveMatrixFile("/m/a.mx2", "/app"), "/m/a.mx2");
}

} // namespace
} // namespace pelm::testing
