// The menu generators' batch jobs: the eight sets byte for byte at their block
// boundaries, joined job lists, and the whole-file start code change of VCD stills.
#include "production/MenuBatchJobs.h"
#include "production/BatchFile.h"
#include "production/StillStreamId.h"
#include "production/TmpgencJobs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// A one-byte length, then the bytes themselves: a 20-letter name starts with 0x14, and an empty
// one becomes a single zero byte. The length is cast to one char, so the helper suits short names
// only.
QByteArray Counted(const QByteArray& name) {
    return char(name.size()) + name;
}

// The three fixed blocks around the two names of a one-job file.
struct Blocks {
    // None of the three sizes counts the names or the length byte before each name. A file is
    // therefore head + 1 + source + middle + 1 + output + tail bytes long.
    qsizetype head, middle, tail;
};

// Finds both name properties by their full bytes (counted key, type byte 6, counted value) and
// measures what lies around them. The checks are EXPECT, as gtest's ASSERT needs a function
// returning void; a failed search still returns sizes, which then mean nothing.
Blocks Split(const QByteArray& b, const QByteArray& source, const QByteArray& output) {
    const QByteArray s = Counted("Video.SourceFileName") + char(6) + Counted(source);
    const QByteArray o = Counted("Job.OutputFileName") + char(6) + Counted(output);
    const qsizetype si = b.indexOf(s);
    const qsizetype oi = b.indexOf(o);
    EXPECT_GE(si, 0);
    EXPECT_GT(oi, si);
    // Stepping back over the text and its length byte leaves the key and type byte inside the
    // head, so the head ends just before the one byte that varies with the name. The middle is cut
    // the same way before the output's length byte.
    const qsizetype head = si + s.size() - source.size() - 1;
    const qsizetype midStart = si + s.size();
    const qsizetype middle = oi + o.size() - output.size() - 1 - midStart;
    const qsizetype tail = b.size() - (oi + o.size());
    return {head, middle, tail};
}

struct SetCase {
    MenuBatchSet set;
    Blocks blocks;
    quint32 dataSize;
};

// Sizes leave the names out. MotionPalSvcd with an 18-byte source and an 11-byte output gives 3952
// + 1 + 18 + 2145 + 1 + 11 + 825 = 6953 bytes. StillNtscVcd has the one tail of 826, because its
// file carries an extra last byte.
const SetCase kCases[] = {
    {MenuBatchSet::MotionPalSvcd, {3952, 2145, 825}, 6965},
    {MenuBatchSet::MotionNtscSvcd, {3952, 2145, 825}, 6965},
    {MenuBatchSet::StillPalSvcd, {3960, 2145, 825}, 6973},
    {MenuBatchSet::StillNtscSvcd, {3962, 2145, 825}, 6975},
    {MenuBatchSet::MotionPalVcd, {3965, 2145, 825}, 6986},
    {MenuBatchSet::MotionNtscVcd, {3966, 2145, 825}, 6987},
    {MenuBatchSet::StillPalVcd, {3949, 2148, 825}, 6945},
    {MenuBatchSet::StillNtscVcd, {3949, 2148, 826}, 6947},
};

// A one-pair list through the same two calls the joined files use, so a single job and a joined
// one differ only in the number of names.
QByteArray OneJob(MenuBatchSet set, const QString& in, const QString& out) {
    return EncodeBatchFile(MenuBatchFile(set, {{in, out}}));
}

} // namespace

TEST(MenuBatchJobs, EverySetHasItsBlockSizesAndDataSize) {
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(MenuBatchSetName(c.set).toStdString());
        const QByteArray b = OneJob(c.set, "/a/seq-0000000.bmp", "/a/menu.mpv");
        const Blocks k = Split(b, "/a/seq-0000000.bmp", "/a/menu.mpv");
        EXPECT_EQ(k.head, c.blocks.head);
        EXPECT_EQ(k.middle, c.blocks.middle);
        EXPECT_EQ(k.tail, c.blocks.tail);
        EXPECT_EQ(MenuBatchDataSize(c.set), c.dataSize);
        // The size field is the set's, whatever the names.
        const QByteArray longer = OneJob(c.set, "/a/much/longer/folder/seq-0000000.bmp", "");
        for (const QByteArray& file : {b, longer}) {
            // Compares the four bytes with the number as it lies in memory, which matches the
            // file's low-byte-first order on a little-endian machine. fromRawData copies nothing;
            // it may point into kCases because that table lives as long as the program.
            EXPECT_EQ(file.mid(9, 4),
                      QByteArray::fromRawData(reinterpret_cast<const char*>(&c.dataSize), 4));
        }
    }
}

TEST(MenuBatchJobs, TheFirst48BytesAreHeaderClassAndTheJobList) {
    // The pieces add up to the 48 bytes a later job drops when files are joined: 9 header + 4 size
    // + 4 tag + 24 class name + 1 zero + 6 for the list's name and type.
    const QByteArray b = OneJob(MenuBatchSet::MotionPalSvcd, "/i.bmp", "/o.mpv");
    // The length is given by hand because the literal holds zero bytes, at which a plain C string
    // would end.
    EXPECT_EQ(b.left(9), QByteArray("\xFF\x0A\x00JOB\x00\x30\x10", 9));
    EXPECT_EQ(b.mid(9, 4), QByteArray("\x35\x1B\x00\x00", 4)); // 6965
    EXPECT_EQ(b.mid(13, 4), "RUZ0");
    EXPECT_EQ(b.mid(17, 24), Counted("TTMPGEncBatchEncodeList"));
    EXPECT_EQ(b[41], char(0));
    EXPECT_EQ(b.mid(42, 6), Counted("List") + char(0x0E));
    // The first byte after the shared part opens the list's first item. Joined files depend on
    // this offset: each later job starts here.
    EXPECT_EQ(b[48], char(1));
}

TEST(MenuBatchJobs, ValueFormsFollowTheSmallestType) {
    const QByteArray svcd = OneJob(MenuBatchSet::MotionPalSvcd, "/i.bmp", "/o.mpv");
    // A type byte tells how wide the value is. Here 3 is followed by two bytes, low byte first: E0
    // 01 is 0x01E0, or 480.
    EXPECT_TRUE(svcd.contains(Counted("Job.MPEG.Video.Width") + QByteArray("\x03\xE0\x01", 3)));
    // Type 5 carries a ten-byte real, low byte first: exponent word 0x4003 and top mantissa byte
    // 0xA0 make 1.25 x 16 = 20.
    EXPECT_TRUE(svcd.contains(Counted("Job.MPEG.Video.MVBR_Quality_B") + char(5) +
                              QByteArray("\0\0\0\0\0\0\0\xA0\x03\x40", 10)));
    const QByteArray vcd = OneJob(MenuBatchSet::MotionPalVcd, "/i.bmp", "/o.mpv");
    // Zero fits the narrowest form, type 2 with a single byte.
    EXPECT_TRUE(vcd.contains(Counted("Job.MPEG.Video.VBR_MaxBitRate") + QByteArray("\x02\x00", 2)));
    // 0xA000 is 40960, above the 32767 a signed two-byte value can hold, so it moves up to type 4
    // with four bytes.
    EXPECT_TRUE(vcd.contains(Counted("Job.MPEG.Video.VBVBufferSize") +
                             QByteArray("\x04\x00\xA0\x00\x00", 5)));
    EXPECT_TRUE(vcd.contains(Counted("Job.MPEG.Text") + char(6) + Counted("$$Video_CD_PAL")));
}

TEST(MenuBatchJobs, EndingsAndAnEmptyOutputName) {
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(MenuBatchSetName(c.set).toStdString());
        const QByteArray b = OneJob(c.set, "/i.bmp", "");
        // An empty output name is still written, as type 6 with length zero, and the next property
        // follows at once. Leaving the property out would shift every later one.
        EXPECT_TRUE(b.contains(Counted("Job.OutputFileName") + char(6) + char(0) +
                               Counted("Job.OutputFileType")));
        // The first of the five zeros is the length of the empty text; the other four are end
        // bytes. Joining relies on this, since a job with a successor keeps just the first of
        // those four.
        const QByteArray end = Counted("InformationText") + char(6) + QByteArray(5, '\0');
        if (c.set == MenuBatchSet::StillNtscVcd) {
            EXPECT_TRUE(b.endsWith(end + '\x12'));
        } else {
            EXPECT_TRUE(b.endsWith(end));
        }
    }
}

TEST(MenuBatchJobs, JoinedJobsShareOneHeaderAndOneList) {
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(MenuBatchSetName(c.set).toStdString());
        const std::vector<MenuBatchNames> names = {{"/s/seq-2a.bmp", "/s/seq-2a.mpv"},
                                                   {"/s/seq-5a.bmp", "/s/seq-5a.mpv"},
                                                   {"/s/seq-7a.bmp", "/s/seq-7a.mpv"}};
        // The size field comes from the first job's head alone, so it stays the set's own value
        // however many jobs are joined.
        const QByteArray joined = EncodeBatchFile(MenuBatchFile(c.set, names));
        // Built the other way: whole blocks, later heads without their first 48
        // bytes, earlier tails cut after their item's end byte.
        QByteArray expected;
        for (size_t j = 0; j < names.size(); ++j) {
            const QByteArray one = OneJob(c.set, names[j].source, names[j].output);
            // Split searches bytes, so the names are first turned into the form that file names
            // take on disk.
            const Blocks k =
                Split(one, QFile::encodeName(names[j].source), QFile::encodeName(names[j].output));
            QByteArray part = one;
            if (j > 0) {
                // Drops everything up to and including the list's type byte, so the part begins
                // with its own item-start byte.
                part = part.mid(48);
            }
            if (j + 1 < names.size()) {
                // 822 tail bytes belong to the job itself. From a tail of 825 this cuts 3 end
                // bytes, from StillNtscVcd's 826 it cuts 4, its odd last byte among them. The last
                // job keeps its whole tail and so closes the list and the file.
                part.chop(k.tail - 822);
                EXPECT_EQ(part.right(1), QByteArray(1, '\0'));
            }
            expected += part;
        }
        EXPECT_EQ(joined, expected);
        const BatchFile back = DecodeBatchFile(joined);
        ASSERT_EQ(BatchJobs(back).size(), 3u);
        // The second and third jobs are the ones whose heads were shortened, so reading their
        // names back shows that the decoder finds items past the first.
        EXPECT_EQ(PlanTmpgencJob(BatchJobs(back)[1]).source, "/s/seq-5a.bmp");
        EXPECT_EQ(PlanTmpgencJob(BatchJobs(back)[2]).output, "/s/seq-7a.mpv");
    }
}

TEST(MenuBatchJobs, TheStandInReadsEverySet) {
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(MenuBatchSetName(c.set).toStdString());
        const TmpgencJobPlan p =
            PlanTmpgencJob(MenuBatchJob(c.set, "/s/seq-0000000.bmp", "/o.mpv"));
        EXPECT_EQ(p.kind, TmpgencJobKind::Video) << p.refusal.toStdString();
        const bool still =
            c.set == MenuBatchSet::StillPalSvcd || c.set == MenuBatchSet::StillNtscSvcd ||
            c.set == MenuBatchSet::StillPalVcd || c.set == MenuBatchSet::StillNtscVcd;
        EXPECT_EQ(p.still, still);
    }
}

TEST(MenuBatchJobs, ALongerOldFileIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pelm.tbe");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Far longer than the new file, which is 3949 + 7 + 2148 + 7 + 825 = 6936 bytes. A write
        // that did not cut the old file would leave 13064 bytes of 'x' behind. The inner block
        // closes the file before it is written again.
        f.write(QByteArray(20000, 'x'));
    }
    const QByteArray b = OneJob(MenuBatchSet::StillPalVcd, "/i.bmp", "/o.mpv");
    WriteBatchFile(path, b);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), b);
}

TEST(MenuBatchJobs, SetChoice) {
    // The first argument picks still over motion. The four calls give each argument both of its
    // values used here, so a swapped pair of sets shows up.
    EXPECT_EQ(MenuBatchSetFor(true, TvSystem::Pal, DiscType::Vcd20), MenuBatchSet::StillPalVcd);
    EXPECT_EQ(MenuBatchSetFor(false, TvSystem::Ntsc, DiscType::Svcd), MenuBatchSet::MotionNtscSvcd);
    EXPECT_EQ(MenuBatchSetFor(true, TvSystem::Ntsc, DiscType::Svcd), MenuBatchSet::StillNtscSvcd);
    EXPECT_EQ(MenuBatchSetFor(false, TvSystem::Pal, DiscType::Vcd20), MenuBatchSet::MotionPalVcd);
}

TEST(StillStreamId, EveryStartCodeOfTheWholeFileChanges) {
    QByteArray b(30000, '\x55');
    const QByteArray code("\x00\x00\x01\xE0", 4);
    // The very first bytes, an offset of exactly 16 KiB, and the last four bytes (29996 + 4 =
    // 30000): the places where a copy that works in pieces or stops early would miss a code.
    for (int at : {0, 16384, 29996}) {
        b.replace(at, 4, code);
    }
    QByteArray expected = b;
    for (int at : {0, 16384, 29996}) {
        // Only the fourth byte of a code changes, from E0 to E1. The length and all filler bytes
        // must come through as they were.
        expected[at + 3] = char(0xE1);
    }
    QTemporaryDir dir;
    const QString in = dir.filePath("seq.mpv");
    const QString out = dir.filePath("menu.mpg");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    CopyStillWithStreamId(in, out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
}

TEST(StillStreamId, OnlyWholeCodesChange) {
    // The prefix 00 00 01 is complete but the byte that would tell its kind lies past the end, so
    // nothing counts as found and the search must not read on.
    QByteArray tail("\x11\x00\x00\x01", 4); // a code cut off by the end
    EXPECT_EQ(MarkStillStreamId(tail), 0);
    // Two codes with no byte between them: after the first change the search has to go on at the
    // very next byte. The array is edited in place and the return value is the number of changes.
    QByteArray twice("\x00\x00\x01\xE0\x00\x00\x01\xE0", 8);
    EXPECT_EQ(MarkStillStreamId(twice), 2);
    EXPECT_EQ(twice, QByteArray("\x00\x00\x01\xE1\x00\x00\x01\xE1", 8));
}

TEST(StillStreamId, AMissingOrEmptyStreamIsAnError) {
    QTemporaryDir dir;
    const QString out = dir.filePath("menu.mpg");
    EXPECT_THROW(CopyStillWithStreamId(dir.filePath("none.mpv"), out), EInOutError);
    QFile e(dir.filePath("empty.mpv"));
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    EXPECT_THROW(CopyStillWithStreamId(e.fileName(), out), EInOutError);
    // Checked after both failures: neither the missing nor the empty stream may leave an output
    // file that looks like a result.
    EXPECT_FALSE(QFile::exists(out));
}
