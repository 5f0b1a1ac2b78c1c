// The encoder batch file: the two audio jobs byte for byte at their known
// offsets, and the reader on writer output, joined job lists and damaged files.
#include "production/BatchFile.h"
#include "production/AudioBatchJobs.h"
#include "production/TmpgencJobs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The bytes a name is written as: its length, then the name.
QByteArray Counted(const QByteArray& name) {
    // The count is a single byte, so this form holds at most 255 bytes: "List" becomes 04 followed
    // by its four letters.
    return char(name.size()) + name;
}

// Gives the message of the Exception that f throws, or an empty string when it returns normally.
// Any other type of exception passes through and fails the test.
QString Reason(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(BatchFileWriter, WavJobHasTheTemplatesLayoutWithTheNamesSpliced) {
    const QByteArray b = EncodeBatchFile(WaveBatchJob("/m/clip.mpg", "/m/clip.wav"));
    ASSERT_EQ(b.size(), 6997);
    // The literal is split in the middle of a byte: 17 digits and 9 digits join to the 26 that
    // make 13 bytes.
    EXPECT_EQ(b.left(13), Hex("ff0a004a4f4200301"
                              "04b1b0000"));
    EXPECT_EQ(b.mid(13, 4), "RUZ0");
    // One count byte, 23 letters and a zero make 25 bytes, so the next piece starts at 17 + 25 =
    // 42.
    EXPECT_EQ(b.mid(17, 25), Counted("TTMPGEncBatchEncodeList") + char(0));
    // The byte 0x0E after the property name marks a collection, whose first item starts at 42 + 6
    // = 48.
    EXPECT_EQ(b.mid(42, 6), Counted("List") + char(0x0E));
    EXPECT_EQ(b[48], char(1)); // the one job opens
    struct Splice {
        int at;
        // The offset is that of the name's count byte, and the property stands in front of it. For
        // the first entry, one count byte, 20 letters and the type byte 6 take 22 bytes, from 3937
        // to 3958. The later offsets hold only while the names before them keep their length of 11
        // bytes.
        QByteArray property;
        QByteArray name;
    };
    for (const Splice& s : {Splice{3959, "Video.SourceFileName", "/m/clip.mpg"},
                            Splice{5796, "Audio.SourceFileName", "/m/clip.mpg"},
                            Splice{6713, "Job.OutputConfig_Wave.OutputFileName", "/m/clip.wav"}}) {
        SCOPED_TRACE(s.property.constData());
        EXPECT_EQ(b.mid(s.at - s.property.size() - 2, s.property.size() + 2),
                  Counted(s.property) + char(6));
        // 12 bytes are the count and the 11 characters of each name used here.
        EXPECT_EQ(b.mid(s.at, 12), Counted(s.name));
    }
    // The last three of these bytes come after the item; they are the ones that every job but the
    // last gives up when lists are joined.
    EXPECT_EQ(b.right(6), Hex("060000000000"));
    // The WAV job keeps its template's MPEG name, which it never writes.
    EXPECT_TRUE(b.contains(Counted("Job.OutputFileName") + char(6) + Counted("D:\\voya7.mpg")));
}

TEST(BatchFileWriter, ConversionJobCarriesTheChosenBitRateInFourBytes) {
    struct Case {
        QString entry;
        const char* bytes;
    };
    // The entry times 1000, low byte first: 128 gives 128000 = 0x01F400, written 00 f4 01 00. The
    // table leaves out the fourth byte, which is 00 for each rate here because even 384000 fits in
    // three. An empty entry gives rate 0.
    const Case cases[] = {{"64", "00fa00"},  {"96", "007701"},  {"112", "80b501"},
                          {"128", "00f401"}, {"160", "007102"}, {"192", "00ee02"},
                          {"224", "006b03"}, {"256", "00e803"}, {"320", "00e204"},
                          {"384", "00dc05"}, {"", "000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const QByteArray b =
            EncodeBatchFile(ConvertBatchJob("/m/clip.mpg", "/m/clip.mpa", MpaBitRate(c.entry)));
        ASSERT_EQ(b.size(), 6952);
        EXPECT_EQ(b.mid(9, 4), Hex("1e1b0000"));
        EXPECT_EQ(b.mid(3375, 5), Hex("04") + Hex(c.bytes) + Hex("00"));
        // The count byte and 22 letters take 23 bytes, so the type byte 4 falls exactly on offset
        // 3375, where the check above begins.
        EXPECT_EQ(b.mid(3375 - 23, 24), Counted("Job.MPEG.Audio.BitRate") + char(4));
        EXPECT_EQ(b.mid(3951, 12), Counted("/m/clip.mpg"));
        EXPECT_EQ(b.mid(5776, 12), Counted("/m/clip.mpg"));
        EXPECT_EQ(b.mid(6103, 12), Counted("/m/clip.mpa"));
        EXPECT_EQ(b.right(6), Hex("060000000000"));
    }
    // These are the ten rates of the table; its eleventh case is the empty entry.
    EXPECT_EQ(MpaBitRateEntries().size(), 10);
}

TEST(BatchFileWriter, NamesUpTo255BytesAreWrittenLongerOnesRefused) {
    const QString name255 = "/" + QString(254, 'a');
    const QByteArray b = EncodeBatchFile(WaveBatchJob(name255, "/m/clip.wav"));
    // A plain char may be signed and would read this byte as -1; the cast makes it 255, the
    // largest count one byte can hold.
    EXPECT_EQ(quint8(b[3959]), 0xFF);
    EXPECT_EQ(b.mid(3960, 255), name255.toUtf8());

    const QString name256 = "/" + QString(255, 'a');
    EXPECT_TRUE(Reason([&] {
                    EncodeBatchFile(WaveBatchJob(name256, "/m/clip.wav"));
                }).contains("256 bytes"));
    // The message names the property as well, so the user can tell which of the two file names is
    // too long.
    EXPECT_TRUE(Reason([&] {
                    EncodeBatchFile(ConvertBatchJob("/m/a.mpg", name256, 128000));
                }).contains("Job.OutputFileName"));
    // A character outside ASCII counts with its bytes on the file system.
    const QString wide = "/" + QString(127, QChar(0x00E9)) + "a";
    // The name has only 129 characters, but 127 of them take two bytes in UTF-8: 1 + 254 + 1 =
    // 256, one too many.
    EXPECT_FALSE(Reason([&] { EncodeBatchFile(WaveBatchJob(wide, "/x.wav")); }).isEmpty());
}

TEST(BatchFileWriter, ExtendedNumbersTakeTheTenByteForm) {
    struct Case {
        double v;
        const char* bytes;
    };
    // Eight mantissa bytes come first, low byte first, then two with sign and exponent. 1 has the
    // exponent 0x3FFF, and -1 adds the top bit to make 0xBFFF. 20 is 1.25 * 2^4, hence the
    // mantissa byte a0 and the exponent 0x4003.
    for (const Case& c : {Case{0, "00000000000000000000"}, Case{1, "0000000000000080ff3f"},
                          Case{-1, "0000000000000080ffbf"}, Case{20, "00000000000000a00340"},
                          Case{112, "00000000000000e00540"}, Case{0.1, ""}}) {
        SCOPED_TRACE(c.v);
        // For 0.1 only the round trip is checked. It must be exact, since the 64-bit mantissa has
        // room for the 53 bits of a double.
        if (*c.bytes != 0) {
            EXPECT_EQ(ExtendedBytes(c.v), Hex(c.bytes));
        }
        EXPECT_EQ(ExtendedValue(ExtendedBytes(c.v)), c.v);
    }
}

TEST(BatchFileWriter, WritingReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    QTemporaryDir tmp;
    const QString path = BatchFileName(tmp.path() + "/");
    const QString victim = tmp.filePath("victim");
    {
        // The block closes this handle, so "keep" is on disk before the writer replaces it.
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QFile::link(victim, path));
    const QByteArray bytes = EncodeBatchFile(WaveBatchJob("/m/a.mpg", "/m/a.wav"));
    WriteBatchFile(path, bytes);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), bytes);

    // A folder that cannot take the file: an error that names it, nothing half written.
    const QString missing = tmp.filePath("no/such/folder/pelm.tbe");
    EXPECT_TRUE(Reason([&] { WriteBatchFile(missing, bytes); }).contains(missing));
    // The quotes keep a folder name with blanks together as one argument.
    EXPECT_EQ(BatchRunParameters("/tmp/pelm-0/"), "/batch \"/tmp/pelm-0/pelm.tbe\"");
}

TEST(BatchFileReader, ReadsBackWhatTheWriterWrote) {
    for (const BatchFile& f : {WaveBatchJob("/m/clip.mpg", "/m/clip.wav"),
                               ConvertBatchJob("/m/é clip.mpg", "/m/clip.mpa", 224000)}) {
        const QByteArray bytes = EncodeBatchFile(f);
        const BatchFile back = DecodeBatchFile(bytes);
        EXPECT_TRUE(back == f);
        // Equal structures alone could hide a detail that the reader drops, so the bytes are
        // compared after a second encoding too.
        EXPECT_EQ(EncodeBatchFile(back), bytes);
    }
}

TEST(BatchFileReader, ReadsJobsJoinedIntoOneListAndATrailingByte) {
    // Joined as the menu generator joins its jobs: the first job keeps its head,
    // later jobs drop the 48 bytes before their item, every job but the last drops
    // the three end bytes after its item.
    const BatchFile a = WaveBatchJob("/m/a.mpg", "/m/a.wav");
    const BatchFile b = ConvertBatchJob("/m/b.mpg", "/m/b.mpa", 96000);
    const BatchFile c = ConvertBatchJob("/m/c.mpg", "/m/c.mp2", 384000);
    const QByteArray ea = EncodeBatchFile(a), eb = EncodeBatchFile(b), ec = EncodeBatchFile(c);
    // The added 0x12 belongs to no job; the reader has to keep it apart so that encoding the
    // result gives the same bytes again.
    const QByteArray joined =
        ea.left(ea.size() - 3) + eb.mid(48, eb.size() - 48 - 3) + ec.mid(48) + char(0x12);
    const BatchFile back = DecodeBatchFile(joined);
    const std::vector<BatchItem>& jobs = BatchJobs(back);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_TRUE(jobs[0] == BatchJobs(a)[0]);
    EXPECT_TRUE(jobs[1] == BatchJobs(b)[0]);
    EXPECT_TRUE(jobs[2] == BatchJobs(c)[0]);
    // The size in the head is still the first job's own, although three jobs follow: it is carried
    // over, not worked out from the list.
    EXPECT_EQ(back.dataSize, kWaveJobDataSize);
    EXPECT_EQ(back.trailing, QByteArray(1, char(0x12)));
    EXPECT_EQ(EncodeBatchFile(back), joined);
}

TEST(BatchFileReader, DamagedFilesGiveAnErrorThatSaysWhere) {
    const QByteArray good = EncodeBatchFile(WaveBatchJob("/m/clip.mpg", "/m/clip.wav"));
    // Cut at every piece boundary of the job, and inside the header.
    for (int cut :
         {0, 1, 9, 13, 17, 41, 42, 48, 49, 3958, 3959, 3960, 5796, 5808, 6713, 6725, 6991, 6996}) {
        SCOPED_TRACE(cut);
        // The message gives the position where the data ran out, which equals the length that was
        // kept.
        EXPECT_TRUE(Reason([&] {
                        DecodeBatchFile(good.left(cut));
                    }).startsWith(QStringLiteral("The batch file ends at byte %1").arg(cut)));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    QByteArray badSignature = good;
    // Byte 16 is the last of the four signature bytes, but the error points to byte 13, where the
    // signature starts.
    badSignature[16] = '1';
    QByteArray unknownTag = good;
    unknownTag[3958] = char(0x0C); // the type byte of Video.SourceFileName
    QByteArray pastEnd = good;
    // One count byte and 24 letters make 25, so this is the offset of the block's type byte, with
    // the four length bytes right after it. They become 0x7fffffff, a length that would overflow
    // an int if added to the position.
    const int block = int(good.indexOf(Counted("Video.DeinterlaceEx.List")) + 25);
    pastEnd.replace(block + 1, 4, Hex("ffffff7f"));
    QByteArray badItem = good;
    badItem[48] = char(7);
    QByteArray children = good;
    children[children.size() - 1] = char(1);
    // Collections nested far deeper than any job.
    QByteArray deep = good.left(48);
    // Each round opens an item and, inside it, a property "x" that is again a collection. After 40
    // rounds the data simply ends, so the depth limit has to stop the reader before it gets there.
    for (int i = 0; i < 40; ++i) {
        deep += char(1) + Counted("x") + char(0x0E);
    }
    const Case cases[] = {
        {"bad signature", badSignature, "damaged at byte 13: the component signature"},
        {"unknown tag", unknownTag, "damaged at byte 3958: unknown value type 12"},
        {"length past end", pastEnd, "ends at byte 6997 inside a byte block"},
        {"item without 01", badItem, "damaged at byte 48: a collection item"},
        {"child object", children, "damaged at byte 6996: the list of child objects"},
        {"deep nesting", deep, "nested more than 16 deep"},
        {"not a batch file", QByteArray("RIFF....WAVEfmt "), "damaged at byte 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Reason([&] { DecodeBatchFile(c.bytes); }).contains(c.message))
            << Reason([&] { DecodeBatchFile(c.bytes); }).toStdString();
    }
    // A file without properties still encodes and decodes; the error comes from BatchJobs(), which
    // looks for the list.
    BatchFile noList = WaveBatchJob("/a", "/b");
    noList.properties.clear();
    EXPECT_TRUE(Reason([&] {
                    BatchJobs(DecodeBatchFile(EncodeBatchFile(noList)));
                }).contains("no job list"));
}
