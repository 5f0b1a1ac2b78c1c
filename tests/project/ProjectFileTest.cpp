// The project file: the codec byte for byte, the older layouts, damaged files,
// and a rich project that survives save, load and save unchanged.
#include "project/ProjectFile.h"
#include "HostileNames.h"
#include "MenuProjectFixture.h"
#include "ProjectFixture.h"
#include "project/Chapters.h"
#include "project/FileAssociation.h"
#include "project/IntroExtro.h"
#include "project/NewProject.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// The element forms written independently of the codec.
QByteArray I(qint32 v) {
    // An Int is four bytes, lowest byte first: I(300) gives 2C 01 00 00. The value is made
    // unsigned before the shifts, so a negative number comes out as its two's complement and I(-1)
    // gives four FF bytes. The damaged-file cases rely on this.
    QByteArray b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[k] = char((quint32(v) >> (8 * k)) & 0xff);
    return b;
}
// A text stores its length twice, as an Int and again as one byte, before the characters. S("5")
// is therefore 01 00 00 00 01 35, six bytes, and S("") is five zero bytes. The offsets computed by
// hand in the tests below all count a text as 5 bytes plus its length. The single byte wraps at
// 256, so this helper holds for texts of up to 255 bytes.
QByteArray S(const QByteArray& text) {
    return I(qint32(text.size())) + char(quint8(text.size())) + text;
}

// This must stay in step with SampleHeaderBytes, which spells out the same values as bytes; change
// one and the other has to follow. DiscType 2 and TvSystem 1 differ on purpose of the comparison,
// since a codec that swapped them would then produce other bytes. MultipleIntros keeps its
// default, so the intro is stored as a single text.
ProjectFileHeader SampleHeader() {
    ProjectFileHeader h;
    h.VolumeID = "HOLIDAY";
    h.DiscType = 2;
    h.TvSystem = 1;
    h.NtscRate = "29.97";
    h.EndLoop = 1;
    h.Intro = "/v/intro.mpg";
    h.Extro = "";
    h.ExtroLoop = 2;
    h.ExtroLoopSec = "5";
    h.binfile = "/out/cd.bin";
    h.Options = {true, false, false, true, false, false};
    h.Option7 = "150";
    h.Option8 = "30";
    h.Option9 = "45";
    return h;
}

// The I(0) before the intro path is the MultipleIntros flag: with 0 a single intro text follows,
// with 1 a count and that many texts. The two empty texts after the bin path stand for fields that
// SampleHeader leaves unset. The six Ints after them are Options in order, 1 0 0 1 0 0, and the
// last three texts are Option7 to Option9.
QByteArray SampleHeaderBytes(qint32 marker) {
    return I(marker) + S("HOLIDAY") + I(2) + I(1) + S("29.97") + I(1) + I(0) + S("/v/intro.mpg") +
           S("") + I(2) + S("5") + S("/out/cd.bin") + S("") + S("") + I(1) + I(0) + I(0) + I(1) +
           I(0) + I(0) + S("150") + S("30") + S("45");
}

// A node record in the layout with levels; `extra` is marker 999's Default and
// PictureFile, empty for 998.
QByteArray NodeBytes(int level, int image, const QByteArray& file, const QByteArray& id,
                     const QByteArray& extra, const QList<QByteArray>& select) {
    // The record starts with eight Ints, 32 bytes, then fifteen texts with the time first, the
    // file second and the selection id fifth. A caller that leaves out `extra` for a layout that
    // has it shifts everything after it, so the layouts with Default and PictureFile need S("") +
    // S("") even when both are empty.
    QByteArray b = I(level) + I(image) + I(0) + I(0) + I(0) + I(0) + I(0) + I(0);
    const QByteArray texts[] = {"0.000", file, "", "", id, "", "", "", "", "", "", "", "", "", ""};
    for (const QByteArray& t : texts)
        b += S(t);
    // The selection count comes straight before its entries, so in a record without entries it is
    // the last four bytes. The test with the huge count patches it there.
    b += extra + I(qint32(select.size()));
    for (const QByteArray& s : select)
        b += S(s);
    return b;
}

// The fields set here are the ones NodeBytes takes as arguments, plus the time "0.000" that it
// writes itself. The others keep their defaults, which must encode as the zeros and empty texts of
// NodeBytes for the byte comparisons to hold.
ProjectFileNode Node(int level, int image, const QString& file, const QString& id) {
    ProjectFileNode n;
    n.Level = level;
    n.ImageIndex = image;
    n.TimeText = "0.000";
    n.FileName = file;
    n.SelectionId = id;
    return n;
}

} // namespace

// The root has no record of its own, so a project without items ends with its header. A new
// ProjectFileData carries marker 1000, whose header is followed by the count of disc entries.
// Markers 999 and 998 have no such count, and their files are four bytes shorter.
TEST(ProjectFileCodec, RootOnlyProjectIsTheHeaderAlone) {
    ProjectFileData d;
    d.Header = SampleHeader();
    EXPECT_EQ(EncodeProjectFile(d), SampleHeaderBytes(1000) + I(0)); // no disc entries
    d.Marker = 999;
    EXPECT_EQ(EncodeProjectFile(d), SampleHeaderBytes(999));
    d.Marker = 998;
    EXPECT_EQ(EncodeProjectFile(d), SampleHeaderBytes(998));

    // The bytes come from the helper, not from the encoder, so a mistake made alike in writing and
    // reading can't cancel itself out here.
    const ProjectFileData back = DecodeProjectFile(SampleHeaderBytes(999));
    EXPECT_EQ(back.Marker, 999);
    EXPECT_EQ(back.Header, SampleHeader());
    EXPECT_TRUE(back.Nodes.empty());
}

// With the flag set, the count and the entries take the place of the single intro text. Intro is
// given a value to show that it isn't written in this form: it comes back empty.
TEST(ProjectFileCodec, MultipleIntrosStoreTheirCountAndEntries) {
    ProjectFileData d;
    d.Header.MultipleIntros = true;
    d.Header.MIntro = QStringList{"/v/a.mpg", "/v/b.mpg"};
    d.Header.Intro = "ignored";
    const QByteArray bytes = EncodeProjectFile(d);
    // Apart from the intros this is a default header, so I(3) and I(1) are the default DiscType
    // and TvSystem, followed by an empty rate and the EndLoop default 1. The next I(1) is the
    // MultipleIntros flag and I(2) the number of paths. The last text is the extro.
    const QByteArray expected = I(kProjectMarker) + S("") + I(3) + I(1) + S("") + I(1) + I(1) +
                                I(2) + S("/v/a.mpg") + S("/v/b.mpg") + S("");
    // The comparison covers the bytes up to the extro. The rest of the header doesn't depend on
    // the intros.
    EXPECT_EQ(bytes.left(expected.size()), expected);
    const ProjectFileData back = DecodeProjectFile(bytes);
    EXPECT_TRUE(back.Header.MultipleIntros);
    EXPECT_EQ(back.Header.MIntro, d.Header.MIntro);
    EXPECT_EQ(back.Header.Intro, "");
}

TEST(ProjectFileCodec, StringsEmptyLongestAndTooLong) {
    ProjectFileData d;
    // the empty text is five zero bytes
    EXPECT_EQ(EncodeProjectFile(d).mid(4, 5), QByteArray(5, '\0'));

    // 255 is the largest length the single length byte can hold, so this text begins FF 00 00 00
    // FF. The marker fills bytes 0 to 3, which puts the volume label at byte 4.
    const QString longest(255, QChar('x'));
    d.Header.VolumeID = longest;
    QByteArray bytes = EncodeProjectFile(d);
    EXPECT_EQ(bytes.mid(4, 5), I(255) + char(255));
    EXPECT_EQ(DecodeProjectFile(bytes).Header.VolumeID, longest);

    // 256 bytes (here 128 two-byte characters) are refused, never cut
    d.Header.VolumeID.clear();
    // The limit counts UTF-8 bytes, not characters: 128 times a two-byte character is 256, one too
    // many, although the string is only 128 characters long. The volume label is cleared first so
    // that the file name is the sole long text the message can name.
    d.Nodes.push_back(Node(1, imgMovie, QString(128, QChar(0xe9)), "selection-m1-0"));
    try {
        EncodeProjectFile(d);
        FAIL() << "a 256-byte text was written";
    } catch (const EProjectFileError& e) {
        // The message must say which field is too long and by its real size, so that the user can
        // find the path to shorten.
        EXPECT_TRUE(e.message().contains("file name")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("256 bytes")) << e.message().toStdString();
    }
    // a control character is refused too: the file could not be read again
    d.Nodes = {Node(1, imgMovie, "/v/a.mpg", QString::fromLatin1("sele\0cn-m1-0", 12))};
    // The node now has two bad texts, the id with character 0 and Return with character 3. The
    // checks below expect the id and character 0, so the first bad text in the order of the record
    // is the one reported. The id is built with an explicit length of 12 because it would
    // otherwise end at its zero character.
    d.Nodes[0].Return = "endliQ\x03";
    try {
        EncodeProjectFile(d);
        FAIL() << "a control character was written";
    } catch (const EProjectFileError& e) {
        EXPECT_TRUE(e.message().contains("selection id")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("control character 0")) << e.message().toStdString();
    }
    // a text of the older single-byte code page reads as Latin-1
    bytes = EncodeProjectFile(ProjectFileData{});
    // The five bytes of the empty volume label are swapped for the nine of the new text, and the
    // header after it just moves along. A lone E9 at the end isn't valid UTF-8, which is what
    // makes the reader fall back to Latin-1.
    bytes.replace(4, 5, S("Caf\xe9"));
    EXPECT_EQ(DecodeProjectFile(bytes).Header.VolumeID, QString::fromUtf8("Café"));
}

// An entry's position in Select carries meaning, so empty entries before a filled one are kept and
// those after the last filled one are cut. Here seven entries with the fifth filled are stored as
// a count of 5, and a node without entries is stored with a count of 0.
TEST(ProjectFileCodec, SelectCountIsTheLastNonEmptyEntry) {
    ProjectFileData d;
    ProjectFileNode n = Node(1, imgMenu, "/v/m.mpg", "smenu-0");
    n.Select = QStringList{"", "", "", "", "selection-m1-0", "", ""};
    d.Nodes.push_back(n);
    ProjectFileNode none = Node(2, imgMovie, "/v/a.mpg", "selection-m1-0");
    d.Nodes.push_back(none);
    const QByteArray bytes = EncodeProjectFile(d);
    const QByteArray expected =
        NodeBytes(1, imgMenu, "/v/m.mpg", "smenu-0", S("") + S(""),
                  {"", "", "", "", "selection-m1-0"}) +
        NodeBytes(2, imgMovie, "/v/a.mpg", "selection-m1-0", S("") + S(""), {});
    // Node records are the last thing in the file, so comparing its end checks both of them
    // without repeating the header.
    EXPECT_EQ(bytes.right(expected.size()), expected);

    // count 2 after count 5: the second node has exactly two entries
    d.Nodes[1].Select = QStringList{"a", "b"};
    const ProjectFileData back = DecodeProjectFile(EncodeProjectFile(d));
    ASSERT_EQ(back.Nodes.size(), 2u);
    EXPECT_EQ(back.Nodes[0].Select, (QStringList{"", "", "", "", "selection-m1-0"}));
    EXPECT_EQ(back.Nodes[1].Select, (QStringList{"a", "b"}));
}

// The same two nodes are encoded in both record forms. They differ by the two texts between the
// fixed fields and the selection count, and everything else, the levels included, is the same.
TEST(ProjectFileCodec, MovieUnderTheMainMenuIn999And998) {
    ProjectFileData d;
    ProjectFileNode menu = Node(1, imgMenu, "/v/m.mpg", "smenu-0");
    menu.Default = "selection-m1-0";
    menu.PictureFile = "/p/m.jpg";
    menu.Select = QStringList{"selection-m1-0"};
    d.Nodes = {menu, Node(2, imgMovie, "/v/a.mpg", "selection-m1-0")};
    const QByteArray nodes999 =
        NodeBytes(1, imgMenu, "/v/m.mpg", "smenu-0", S("selection-m1-0") + S("/p/m.jpg"),
                  {"selection-m1-0"}) +
        NodeBytes(2, imgMovie, "/v/a.mpg", "selection-m1-0", S("") + S(""), {});
    // Encoding an empty project gives the default header with its disc entry count of 0, so the
    // nodes must follow exactly there. The marker is still the default here, and its node records
    // carry Default and PictureFile just as those of 999 do.
    EXPECT_EQ(EncodeProjectFile(d), EncodeProjectFile(ProjectFileData{}) + nodes999);

    d.Marker = 998;
    const QByteArray bytes998 = EncodeProjectFile(d);
    const QByteArray nodes998 =
        NodeBytes(1, imgMenu, "/v/m.mpg", "smenu-0", "", {"selection-m1-0"}) +
        NodeBytes(2, imgMovie, "/v/a.mpg", "selection-m1-0", "", {});
    EXPECT_TRUE(bytes998.endsWith(nodes998));
    // marker 998 has no room for Default and PictureFile
    const ProjectFileData back = DecodeProjectFile(bytes998);
    EXPECT_EQ(back.Nodes[0].Default, "");
    EXPECT_EQ(back.Nodes[0].PictureFile, "");
    EXPECT_EQ(back.Nodes[0].Select, QStringList{"selection-m1-0"});
    EXPECT_EQ(back.Nodes[1].Level, 2);
}

TEST(ProjectFileCodec, OlderLayoutTakesTheFirstIntAsEveryLevel) {
    // no Level, HasAudio or AudioFile in the records
    auto old = [](int image, const QByteArray& file, const QByteArray& id) {
        // Six Ints here instead of eight, and fourteen texts instead of fifteen. The last Int is
        // Still, set to 1 so that a reader taking the fields one place off would be noticed.
        QByteArray b = I(image) + I(0) + I(0) + I(0) + I(0) + I(1);
        const QByteArray texts[] = {"0.000", file, "", "", id, "", "", "", "", "", "", "", "", ""};
        for (const QByteArray& t : texts)
            b += S(t);
        return b + I(0);
    };
    // A marker that isn't one of the newer layouts' numbers is itself the level: the 1 written
    // here comes back as Level 1 on each node.
    QByteArray header = SampleHeaderBytes(1);
    const QByteArray bytes = header + old(imgMenu, "/v/m.mpg", "smenu-0") +
                             old(imgMovie, "/v/a.mpg", "selection-m1-0") +
                             old(imgMovie, "/v/b.mpg", "selection-m2-0");
    const ProjectFileData d = DecodeProjectFile(bytes);
    EXPECT_EQ(d.Marker, 1);
    ASSERT_EQ(d.Nodes.size(), 3u);
    // HasAudio and AudioFile aren't in these records and must read as 0 and empty, without taking
    // bytes that belong to the next field.
    for (const auto& n : d.Nodes) {
        EXPECT_EQ(n.Level, 1);
        EXPECT_EQ(n.HasAudio, 0);
        EXPECT_EQ(n.AudioFile, "");
        EXPECT_EQ(n.Still, 1);
    }
    // the climbing rules: both movies below the menu, as siblings
    const ProjectLoadPlan plan = PlanProjectLoad(d);
    // All three nodes have level 1, so the levels can't tell who belongs to whom and the kinds of
    // the items have to. Entry i is the index of node i's parent, and -1 is the root.
    EXPECT_EQ(plan.parent, (std::vector<int>{-1, 0, 0}));
    // the older layout is read only
    EXPECT_THROW(EncodeProjectFile(d), EProjectFileError);
}

TEST(ProjectFilePlan, LevelsGiveTheSavedParentsAndUnknownKindsAreDropped) {
    const int dropped = ProjectLoadPlan::kDropped;
    // parents[i] is the expected parent of nodes[i], given as an index into nodes, with -1 for the
    // root and `dropped` for a node that isn't loaded.
    struct Case {
        const char* what;
        std::vector<ProjectFileNode> nodes;
        std::vector<int> parents;
    };
    // A dropped node keeps its place in the numbering. In the first case node 5 has the unknown
    // kind 3, yet node 6 still finds its parent at index 4, the sub menu, and the two pictures
    // find the slide show at index 8. Were dropped nodes taken out of the list, the later indices
    // would all be one off.
    const Case cases[] = {
        // the sub menu after chapters stays below the main menu (the climbing
        // rule would have put it one level higher)
        {"menus, movies, audio and slide shows",
         {Node(1, imgMenu, "m", "smenu-0"), Node(2, imgMovie, "a", "selection-m1-0"),
          Node(3, imgChapter, "a", "x"), Node(3, imgChapter, "a", "y"),
          Node(2, imgMenu, "s", "smenu-1"), Node(3, 3, "g", "unknown"),
          Node(3, imgMovie, "b", "m2"), Node(2, imgAudio, "c", "saudio-1"),
          Node(2, imgSlideShow, "", "ss"), Node(3, imgSlidePicture, "p0", "ss"),
          Node(3, imgSlidePicture, "p1", "s1")},
         {-1, 0, 1, 1, 0, dropped, 4, 0, 0, 8, 8}},
        // the generator moves the movie below its menu: the chapters stay the movie's
        {"generated select menu holding a movie with chapters",
         {Node(1, imgGeneratedMenu, "", "genmenu-0-"), Node(2, imgMovie, "a", "selection-m1-0"),
          Node(3, imgChapter, "a", "selection-m1-1"), Node(3, imgChapter, "a", "selection-m1-2"),
          Node(1, imgMovie, "b", "selection-m2-0")},
         {-1, 0, 1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectFileData d;
        d.Nodes = c.nodes;
        EXPECT_EQ(PlanProjectLoad(d).parent, c.parents);
    }
}

TEST(ProjectFileCodec, DiscEntriesFollowTheHeaderOfTheCurrentLayout) {
    auto entry = [](int level, int image, const QString& text, const QString& source,
                    const QString& name) {
        return ProjectFileDiscEntry{level, image, text, source, name};
    };
    ProjectFileData d;
    d.Header = SampleHeader();
    // The entries are chosen for the rules by which the plan finds their folders. Entry 2 has
    // level 3 right after a file, so it goes to the folder before it, index 0. Entry 6 is one
    // level below a file in the root and lands in the root too. The codec stores all eight as they
    // are, even the track, and the plan is what drops that one.
    d.Header.DiscEntries = {
        entry(1, isoUserFolder, "Extras", "/h/Extras", "Extras"),
        entry(2, isoUserFile, "/h/Extras/a.txt", "/h/Extras/a.txt", "A.TXT"),
        entry(3, isoUserFile, "/h/b.txt", "/h/b.txt", "B.TXT"), // deeper than its folder
        entry(1, isoUserFolder, "New", "", "New"),
        entry(2, isoUserFolder, "Deep", "", "Deep"),
        entry(1, isoUserFile, "/h/readme", "/h/readme", "README.0"),
        entry(2, isoUserFile, "/h/c.txt", "/h/c.txt", "C.TXT"), // a file holds nothing
        entry(1, isoTrack, "AVSEQ01.MPG", "", ""),              // no user entry
    };
    d.Nodes = {Node(1, imgMovie, "/v/a.mpg", "selection-m1-0")};
    // The count stands before the entries, and each entry is two Ints and three texts.
    QByteArray entries = I(8);
    for (const ProjectFileDiscEntry& e : d.Header.DiscEntries)
        entries += I(e.Level) + I(e.ImageIndex) + S(e.Text.toUtf8()) + S(e.SourcePath.toUtf8()) +
                   S(e.ShortName.toUtf8());
    const QByteArray bytes = EncodeProjectFile(d);
    EXPECT_TRUE(bytes.startsWith(SampleHeaderBytes(1000) + entries));
    const ProjectFileData back = DecodeProjectFile(bytes);
    // The header comparison takes in the disc entries, levels and order included, so this checks
    // them along with the other fields.
    EXPECT_EQ(back.Header, d.Header);
    EXPECT_EQ(back.Nodes, d.Nodes);
    const int dropped = ProjectLoadPlan::kDropped;
    EXPECT_EQ(PlanProjectLoad(back).discParent,
              (std::vector<int>{-1, 0, 0, -1, 3, -1, -1, dropped}));

    // the older layouts have no room for them and still read
    for (int marker : {999, 998}) {
        SCOPED_TRACE(marker);
        // Saving in an older layout leaves the entries out without an error, and the node after
        // the header must still be read from the right byte.
        d.Marker = marker;
        const ProjectFileData older = DecodeProjectFile(EncodeProjectFile(d));
        EXPECT_TRUE(older.Header.DiscEntries.empty());
        EXPECT_EQ(older.Nodes.size(), 1u);
    }
    // a count beyond what the file can hold
    QByteArray cut = SampleHeaderBytes(1000) + I(2) + entries.mid(4, 23);
    // The smallest possible entry takes 23 bytes, two Ints and three empty texts: 8 + 3 * 5.
    // Exactly 23 bytes follow the count, so a count of 2, which needs 46 or more, can be refused
    // from the file size.
    EXPECT_THROW(DecodeProjectFile(cut), EProjectFileError);
}

TEST(ProjectFileCodec, TheWholeFileIsCheckedBeforeRecordsAreKeptInOneAllocation) {
    ProjectFileData d;
    d.Header = SampleHeader();
    // Forty records are enough to tell one exact allocation from a vector that grows as it is
    // filled: growth by doubling would end with room for 64.
    d.Nodes.assign(40, Node(1, imgMovie, "/v/a.mpg", "selection-m1-0"));
    const QByteArray good = EncodeProjectFile(d);
    EXPECT_EQ(ProjectFileRecordCount(good), 40u);
    const ProjectFileData back = DecodeProjectFile(good);
    EXPECT_EQ(back.Nodes.size(), 40u);
    EXPECT_EQ(back.Nodes.capacity(), back.Nodes.size()); // memory for what the file holds

    // This turns the outcome of a read into a text, so that the check on its own and the full
    // decode can be compared. A read that wrongly succeeds gives "accepted", which contains none
    // of the expected messages.
    auto refusal = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const EProjectFileError& e) {
            return e.message();
        }
        return QString("accepted");
    };
    QByteArray huge = good;
    // The last node has no entries, so the file ends with its selection count and the four bytes
    // replaced are just that Int.
    huge.replace(good.size() - 4, 4, I(0x7fffffff)); // the last selection count
    // zeros: the older layout, 103 header bytes and 1019 records of 98 bytes, the
    // last one cut inside its third text
    const QByteArray zeros(100000, '\0');
    // In the file of zeros, 103 + 1019 * 98 makes 99965 bytes of whole records. The next record's
    // six Ints end at 99989 and its first two empty texts at 99999, which leaves one byte for a
    // third text that needs five. That is the byte the message names.
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"huge selection count", huge,
         QString("damaged at byte %1: the selection count 2147483647 is impossible")
             .arg(good.size() - 4)},
        {"zeros", zeros, "damaged at byte 99999: the file ends inside the node text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // the check alone refuses it, with the message of the whole read
        const QString checked = refusal([&] { ProjectFileRecordCount(c.bytes); });
        EXPECT_TRUE(checked.contains(c.message)) << checked.toStdString();
        // Both functions must give the very same message, or the error would depend on which of
        // them met the damage first.
        EXPECT_EQ(refusal([&] { DecodeProjectFile(c.bytes); }), checked);
    }
}

// These nodes are well formed one by one, and it is their order and levels that make no sense.
// PlanProjectLoad is called directly because the codec doesn't check how the nodes relate.
TEST(ProjectFilePlan, DamagedStructuresAreRefused) {
    struct Case {
        const char* what;
        std::vector<ProjectFileNode> nodes;
        const char* message;
    };
    const Case cases[] = {
        {"chapter first", {Node(1, imgChapter, "a", "x")}, "chapter without a movie"},
        {"chapter below a menu",
         {Node(1, imgMenu, "m", "smenu-0"), Node(2, imgChapter, "a", "x")},
         "chapter without a movie"},
        {"item below a chapter",
         {Node(1, imgMovie, "a", "m1"), Node(2, imgChapter, "a", "x"),
          Node(3, imgMovie, "b", "m2")},
         "below a chapter"},
    };
    for (const Case& c : cases) {
        ProjectFileData d;
        d.Nodes = c.nodes;
        try {
            PlanProjectLoad(d);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EProjectFileError& e) {
            EXPECT_TRUE(e.message().contains(c.message))
                << c.what << ": " << e.message().toStdString();
        }
    }
    // the older layout: a chapter before any movie
    ProjectFileData old;
    // Marker 1 selects the climbing rules instead of the levels, and these have to refuse a
    // chapter without a movie as well.
    old.Marker = 1;
    old.Nodes = {Node(1, imgMenu, "m", "smenu-0"), Node(1, imgChapter, "a", "x")};
    EXPECT_THROW(PlanProjectLoad(old), EProjectFileError);
}

TEST(ProjectFileCodec, CorruptBytesGiveAMessageAndNeverReadOutside) {
    ProjectFileData d;
    d.Header = SampleHeader();
    ProjectFileNode n = Node(1, imgMenu, "/v/m.mpg", "smenu-0");
    n.Select = QStringList{"a", "b"};
    d.Nodes = {n};
    const QByteArray good = EncodeProjectFile(d);
    // Encoding the same header without nodes gives the offset at which the node record starts.
    const int header = int(EncodeProjectFile(ProjectFileData{d.Marker, d.Header, {}}).size());
    // The entries "a" and "b" close the file and take six bytes each: an Int, the length byte and
    // one letter. The count is the Int before those twelve bytes.
    const int selectCount = int(good.size()) - 2 * 6 - 4; // the Int before "a" and "b"

    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // As many bytes are overwritten as are given, so the file keeps its length and the offsets of
    // the other fields stay valid.
    auto patched = [&](int at, const QByteArray& with) {
        QByteArray b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    // The volume label's Int is at byte 4, its length byte at 8 and its letters from 9. Setting
    // byte 8 to 3 contradicts the Int, which says 7. A bad character is reported at the start of
    // its text, hence byte 4 for a letter at 12, and size - 6 for the last letter of the file. The
    // intro patch lies at 4 + 5 + 8 + 5 + 4 = 26, where nine bytes, the flag and the empty intro,
    // give way to a flag of 1 and a count of 1000000.
    const Case cases[] = {
        {"empty file", QByteArray(), "empty"},
        {"cut inside the marker", good.left(3), "ends inside the marker"},
        {"cut inside the header", good.left(20), "ends inside"},
        {"cut inside a node", good.left(header + 30), "ends inside"},
        {"cut inside the last text", good.left(good.size() - 1), "ends inside"},
        {"negative text length", patched(4, I(-1)), "impossible length -1"},
        {"text length above 255", patched(4, I(300)), "impossible length 300"},
        {"lengths differ", patched(8, QByteArray(1, char(3))), "lengths"},
        {"negative selection count", patched(selectCount, I(-5)), "selection count -5"},
        {"selection count above 99", patched(selectCount, I(100)), "selection count 100"},
        {"control character in the volume label", patched(9 + 3, "\x03"),
         "damaged at byte 4: the volume label holds the control character 3"},
        {"NUL in a selection target", patched(good.size() - 1, QByteArray(1, '\0')),
         QString("damaged at byte %1: the selection target holds the control character 0")
             .arg(good.size() - 6)},
        {"intro count beyond the file",
         EncodeProjectFile(ProjectFileData{}).replace(4 + 5 + 8 + 5 + 4, 9, I(1) + I(1000000)),
         "intro count"},
    };
    for (const Case& c : cases) {
        try {
            DecodeProjectFile(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EProjectFileError& e) {
            EXPECT_TRUE(e.message().contains(c.message))
                << c.what << ": " << e.message().toStdString();
            // Each of these messages also has to tell the user that the damaged file changed
            // nothing, whatever the kind of damage.
            EXPECT_TRUE(e.message().contains("stays as it was")) << c.what;
        }
    }
}

// A menu button takes a node's selection id as its reference, which names
// the button's menu files and reaches mplex's command line: a project whose
// id could leave the menu folder or split an argument is refused at once.
TEST(ProjectFileCodec, ASelectionIdThatIsNoPlainNameIsRefused) {
    // This is a file with no nodes, so a record appended to it is read as the first node and its
    // offsets start at the header's size.
    const QByteArray header = EncodeProjectFile(ProjectFileData{});
    // The id follows eight Ints and the texts "0.000", "/v/a.mpg", "" and "".
    const int at = int(header.size()) + 8 * 4 + (5 + 5) + (5 + 8) + 5 + 5;
    // The records are put together by NodeBytes, so the test covers the reader without depending
    // on what the encoder would accept. The message must give the id's own offset, 65 bytes into
    // the record.
    for (const char* id : pelm::testing::kHostileReferences) {
        SCOPED_TRACE(id);
        const QByteArray bytes = header + NodeBytes(1, imgMovie, "/v/a.mpg", id, S("") + S(""), {});
        try {
            DecodeProjectFile(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EProjectFileError& e) {
            // A control character is refused as in every text, before the name is read.
            EXPECT_TRUE(
                e.message().contains(QString("damaged at byte %1: the selection id ").arg(at)))
                << e.message().toStdString();
        }
    }
    // These must stay loadable: the empty id, the ids of movies and generated menus, one with a
    // dash at its end, and the end list's name. A stricter rule for names would turn such projects
    // away.
    for (const char* id : {"", "selection-m1-0", "sgselection-m1-12", "genmenu-0-", "endlist"}) {
        SCOPED_TRACE(id);
        const QByteArray bytes = header + NodeBytes(1, imgMovie, "/v/a.mpg", id, S("") + S(""), {});
        EXPECT_EQ(DecodeProjectFile(bytes).Nodes.at(0).SelectionId, QString::fromLatin1(id));
    }
}

// ---- the model ----

namespace {

// A rich project made through the adders as a user would.
struct RichProject : MenuProject {
    IntroFields intros;
    ChapterSettings chapters;
    TreeNode *mainMenu = nullptr, *sub = nullptr, *movieA = nullptr, *movieB = nullptr,
             *movieC = nullptr, *audio = nullptr;

    // The order of the calls decides the ids: movieA becomes selection-m1-0 and movieB
    // selection-m2-0, and the tests below name them by these. The main menu is selected again
    // before the sub menu is made, since adding movies and chapters comes in between.
    RichProject() {
        AddIntro(m, intros, "/v/intro.mpg");
        AddExtro(m, intros, "/v/extro.mpg");
        mainMenu = menu(1, "/v/main.mpg");
        mainMenu->data()->PictureFile = "/p/main.jpg";
        m.Tree.select(mainMenu);
        movieA = AddMPEGFile(m, "/v/a.mpg", mainMenu);
        movieB = AddMPEGFile(m, "/v/b.mpg", mainMenu);
        for (int s : {10, 20})
            AddChapterToMPEG(m, chapters, ChapterAtSeconds(s, 25), movieA);
        AddChapterToMPEG(m, chapters, ChapterAtSeconds(5, 25), movieB);
        m.Tree.select(mainMenu);
        sub = menu(0, "/v/sub.mpg");
        movieC = AddMPEGFile(m, "/v/c.mpg", sub);
        AddChapterToMPEG(m, chapters, ChapterAtSeconds(7, 25), movieC);
        audio = AddMPEGAFile(m, "/v/song.mpg", mainMenu);
        // a hand-set Default that no adder would give
        mainMenu->data()->Default = movieB->data()->SelectionId;
        sub->data()->Default = "endlist";
    }
    // Just the intro, the extro and the nodes are taken from the model. DiscType keeps its default
    // 3, which Load turns into an SVCD.
    ProjectFileData file() const {
        ProjectFileData d;
        d.Header.Intro = intros.Intro;
        d.Header.Extro = intros.Extro;
        d.Nodes = ProjectNodes(m);
        return d;
    }
};

// Loads `d` into a fresh model as the main window does: reset, layout, build.
void Load(ProjectModel& m, const ProjectFileData& d) {
    // The disc layout is made before the build and once more after it. The second call gets the
    // intro and extro from the header, because they aren't among the node records, and gives them
    // their place in the finished layout. Any DiscType other than 3 is loaded as a VideoCD 2.0
    // here.
    ResetProjectForNew(m);
    const DiscType disc = d.Header.DiscType == 3 ? DiscType::Svcd : DiscType::Vcd20;
    BuildDiscLayout(m, disc);
    BuildProjectFromFile(m, d, PlanProjectLoad(d), {});
    RebuildDiscLayout(m, disc, IntroFieldsOf(d.Header));
}

// Each line is indented by one space per level, so comparing two lists checks order, depth and
// text at once. The root stands at level 0 and has no space.
QStringList Texts(const NodeTree& t) {
    QStringList out;
    for (TreeNode* n : t.nodes())
        out << QString(n->level(), ' ') + n->Text;
    return out;
}

} // namespace

TEST(ProjectFileModel, RichProjectSavesLoadsAndSavesByteForByte) {
    RichProject rich;
    const ProjectFileData saved = rich.file();
    const QByteArray first = EncodeProjectFile(saved);

    ProjectModel loaded;
    Load(loaded, DecodeProjectFile(first));
    // The header is taken over from the first save and only the nodes come from the loaded model,
    // so the byte comparison below is a test of the nodes.
    ProjectFileData again = saved;
    again.Nodes = ProjectNodes(loaded);
    EXPECT_EQ(EncodeProjectFile(again), first);
    // every stored field of every node, links and ids included
    ASSERT_EQ(again.Nodes.size(), saved.Nodes.size());
    for (size_t i = 0; i < saved.Nodes.size(); ++i)
        EXPECT_EQ(again.Nodes[i], saved.Nodes[i]) << "node " << i;
    EXPECT_EQ(Texts(loaded.Tree), Texts(rich.m.Tree));
    EXPECT_EQ(loaded.MainMenuNode, loaded.RootNode->firstChild());
    // This is the Default set by hand to movieB. Had the load kept what the adders fill in, it
    // would be movieA's selection-m1-0, as the test for marker 998 shows.
    EXPECT_EQ(loaded.MainMenuNode->data()->Default, "selection-m2-0");
    EXPECT_EQ(loaded.MainMenuNode->data()->PictureFile, "/p/main.jpg");

    // chapter lists are rebuilt behind each movie, entry chapter first
    const aDetail* a = loaded.MainMenuNode->firstChild()->data();
    // Two chapters were added to movieA, at 10 and 20 seconds, and the entry chapter at 0.000
    // makes the third. Next of chapter 1 must name chapter 2, so the links between them are
    // checked too.
    ASSERT_EQ(a->Chapters.size(), 3u);
    EXPECT_EQ(a->Chapters[0]->TimeText, "0.000");
    EXPECT_EQ(a->Chapters[2]->SelectionId, "selection-m1-2");
    EXPECT_EQ(a->Chapters[1]->Next, "selection-m1-2");

    // the targets come from the stored ids
    QStringList targets = loaded.TargetList;
    // The load may collect the targets in another order than the adders did, so both lists are
    // sorted and just their contents, duplicates included, are compared.
    std::sort(targets.begin(), targets.end());
    QStringList expected = rich.m.TargetList;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected);

    // the disc file system (an SVCD) holds every track and segment
    EXPECT_EQ(loaded.MpegFolderNode->Text, "MPEG2");
    EXPECT_EQ(loaded.MpegFolderNode->count(), 6);    // three movies, motion sub menu, intro, extro
    EXPECT_EQ(loaded.SegmentFolderNode->count(), 2); // the still main menu and the audio item
}

TEST(ProjectFileModel, AfterALoadNewItemsGetNewIds) {
    RichProject rich;
    // numbers with gaps, as after deletions: movie 7, menu 4, audio 3, slide show 2
    rich.movieC->data()->Number = 7;
    // Number and SelectionId are changed together, since the saved record holds both and they have
    // to agree on the 7.
    rich.movieC->data()->SelectionId = "selection-m7-0";
    rich.sub->data()->Number = 4;
    rich.sub->data()->SelectionId = "smenu-4";
    rich.audio->data()->Number = 3;
    rich.audio->data()->SelectionId = "saudio-3";
    ProjectFileData d = rich.file();
    // The show's Number is 1 while its id carries a 2. SlideShowCount must come out as 3, one past
    // the number in the id, or the next show would get an id that is already taken.
    ProjectFileNode show = Node(2, imgSlideShow, "", "slideshow-2-0");
    show.Number = 1;
    ProjectFileNode picture = Node(3, imgSlidePicture, "/s/p0.mpg", "slideshow-2-0");
    d.Nodes.push_back(show);
    d.Nodes.push_back(picture);

    ProjectModel m;
    Load(m, DecodeProjectFile(EncodeProjectFile(d)));
    // The list is copied before anything is added, so that the new ids can be checked against
    // those that came from the file.
    const QStringList before = m.TargetList;
    EXPECT_TRUE(before.contains("slideshow-2-0"));
    EXPECT_EQ(before.count("slideshow-2-0"), 1); // the first picture shares the show's id

    m.Tree.select(m.MainMenuNode);
    TreeNode* movie = AddMPEGFile(m, "/v/new.mpg", m.MainMenuNode);
    // The new number is one past the highest in the file, 7 + 1. Counting the three movies would
    // give 4 and could run into a stored id later on. Menus and audio items follow the same rule,
    // 4 + 1 and 3 + 1.
    EXPECT_EQ(movie->data()->SelectionId, "selection-m8-0");
    MenuAddContext quiet;
    quiet.askAudio = false;
    TreeNode* menu = AddMenuToProject(m, 0, "/v/m2.mpg", quiet);
    EXPECT_EQ(menu->data()->SelectionId, "smenu-5");
    EXPECT_EQ(AddMPEGAFile(m, "/v/s2.mpg", m.MainMenuNode)->data()->SelectionId, "saudio-4");
    EXPECT_EQ(m.SlideShowCount, 3); // the next slide show is "slideshow-3-0"
    for (const QString& id : {QString("selection-m8-0"), QString("smenu-5"), QString("saudio-4"),
                              QString("slideshow-3-0")})
        EXPECT_FALSE(before.contains(id)) << id.toStdString();
}

TEST(ProjectFileModel, Marker998KeepsTheAddersDefaults) {
    RichProject rich;
    ProjectFileData d = rich.file();
    // Going through the 998 bytes loses Default and PictureFile, so the loaded model shows what
    // the load fills in for them.
    d.Marker = 998;
    ProjectModel m;
    Load(m, DecodeProjectFile(EncodeProjectFile(d)));
    // the hand-set Default is not in a 998 file: the adders' first child is back
    EXPECT_EQ(m.MainMenuNode->data()->Default, "selection-m1-0");
    EXPECT_EQ(m.MainMenuNode->data()->PictureFile, "");
}

TEST(ProjectFileModel, AnItemMovedBesideTheMainMenuStaysThere) {
    MenuProject p;
    TreeNode* main = p.menu(1, "/v/main.mpg");
    TreeNode* movie = AddMPEGFile(p.m, "/v/a.mpg", main);
    // The movie now comes before the main menu, and both have level 1. The load must keep it there
    // and not pull it back below the menu to which it was first added.
    ASSERT_TRUE(p.m.Tree.move(movie, p.m.RootNode, 0)); // dragged onto the root, first
    ProjectFileData d;
    d.Nodes = ProjectNodes(p.m);
    ProjectModel m;
    Load(m, d);
    EXPECT_EQ(Texts(m.Tree), Texts(p.m.Tree));
    // Equal nodes mean that a second save would store the same records, levels and links included.
    EXPECT_EQ(ProjectNodes(m), d.Nodes);
}

TEST(NewProject, LayoutsOfBothDiscTypes) {
    ProjectModel m;
    ResetProjectForNew(m);
    EXPECT_EQ(m.RootNode->Text, "CD");
    // A new project's root refers to the end list in all three places, and the target list offers
    // the empty target and "endlist" before there are any items.
    EXPECT_EQ(m.RootNode->data()->SelectionId, "endlist");
    EXPECT_EQ(m.RootNode->data()->Previous, "endlist");
    EXPECT_EQ(m.RootNode->data()->Next, "endlist");
    EXPECT_EQ(m.TargetList, (QStringList{"", "endlist"}));

    BuildDiscLayout(m, DiscType::Svcd);
    EXPECT_EQ(Texts(m.Iso),
              (QStringList{"CD", " EXT", "  SCANDATA.DAT", " MPEG2", " SEGMENT", " SVCD",
                           "  ENTRIES.SVD", "  INFO.SVD", "  SEARCH.DAT", "  TRACKS.SVD"}));
    EXPECT_EQ(m.MpegFolderNode->Text, "MPEG2");
    for (DiscType vcd : {DiscType::Vcd20, DiscType::Vcd11}) {
        SCOPED_TRACE(vcd == DiscType::Vcd20 ? "VideoCD 2.0" : "VideoCD 1.1");
        // The same model is laid out again and again without a reset. The full lists prove that
        // nothing of the earlier layout, such as MPEG2 or SVCD, is left behind.
        BuildDiscLayout(m, vcd);
        EXPECT_EQ(Texts(m.Iso),
                  (QStringList{"CD", " CDDA", " CDI", "  CDI_IMAG.RTF", "  CDI_TEXT.FNT",
                               "  CDI_VCD.APP", "  CDI_VCD.CFG", " EXT", " MPEGAV", " SEGMENT",
                               " VCD", "  ENTRIES.VCD", "  INFO.VCD"}));
        EXPECT_EQ(m.MpegFolderNode->Text, "MPEGAV");
        EXPECT_EQ(m.SegmentFolderNode->Text, "SEGMENT");
    }
}

TEST(NewProject, SwitchingTheDiscTypeRefillsTheLayoutAndKeepsTheUsersEntries) {
    MenuProject p;
    ProjectModel& m = p.m;
    BuildDiscLayout(m, DiscType::Svcd);
    IntroFields f;
    AddIntro(m, f, "/v/intro.mpg");
    TreeNode* main = p.menu(1, "/v/main.mpg");
    AddMPEGFile(m, "/v/a.mpg", main);
    AddMPEGFile(m, "/v/b.mpg", main);
    // the user's own folder with a file, and a file in the root
    TreeNode* folder = m.Iso.add(m.CdRootNode, "EXTRAS", isoUserFolder);
    // The entry's text is the path on the user's disk, while IsoData also holds the short name for
    // the disc. Both have to come through the refill, so the short names are checked further down.
    folder->IsoData = aDirs{"/home/u/extras", "EXTRAS"};
    TreeNode* inFolder = m.Iso.add(folder, "/home/u/extras/a.txt", isoUserFile);
    inFolder->IsoData = aFiles{"/home/u/extras/a.txt", "A.TXT"};
    TreeNode* file = m.Iso.add(m.CdRootNode, "/home/u/readme.txt", isoUserFile);
    file->IsoData = aFiles{"/home/u/readme.txt", "README.TXT"};

    RebuildDiscLayout(m, DiscType::Vcd20, f);
    // The three AVSEQ tracks are the intro and the two movies, and the still main menu is the one
    // segment item. The user's entries come after the standard folders, in the order in which they
    // were added.
    EXPECT_EQ(Texts(m.Iso), (QStringList{"CD",
                                         " CDDA",
                                         " CDI",
                                         "  CDI_IMAG.RTF",
                                         "  CDI_TEXT.FNT",
                                         "  CDI_VCD.APP",
                                         "  CDI_VCD.CFG",
                                         " EXT",
                                         " MPEGAV",
                                         "  AVSEQ01.MPG",
                                         "  AVSEQ02.MPG",
                                         "  AVSEQ03.MPG",
                                         " SEGMENT",
                                         "  ITEM0001.MPG",
                                         " VCD",
                                         "  ENTRIES.VCD",
                                         "  INFO.VCD",
                                         " EXTRAS",
                                         "  /home/u/extras/a.txt",
                                         " /home/u/readme.txt"}));
    // The nodes are looked up by position, not through the earlier pointers, so the test doesn't
    // rely on the same node objects outliving the refill. Six standard folders come first on a
    // VideoCD, which puts EXTRAS at 6 and the file at 7.
    EXPECT_EQ(m.CdRootNode->child(6)->dirs()->ShortName, "EXTRAS");
    EXPECT_EQ(m.CdRootNode->child(7)->files()->ShortName, "README.TXT");

    RebuildDiscLayout(m, DiscType::Svcd, f);
    EXPECT_EQ(m.MpegFolderNode->Text, "MPEG2");
    EXPECT_EQ(m.MpegFolderNode->count(), 3);
    EXPECT_EQ(m.CdRootNode->count(), 6); // EXT, MPEG2, SEGMENT, SVCD, EXTRAS, readme
    // An SVCD has four standard folders, so EXTRAS is now child 4. Its file is checked after two
    // switches, which shows that the contents of a user folder are carried over as well.
    EXPECT_EQ(m.CdRootNode->child(4)->firstChild()->files()->ShortName, "A.TXT");
}

TEST(FileAssociation, TheOpenCommandQuotesTheProgramAndTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("config/PELM/registry.ini");
    Registry registry(file);
    RegisterFileType(registry, "ppf", "/opt/my apps/pelm");
    // A second Registry on the same file reads back what was stored there, while the first one
    // still exists. Values kept just in the first object's memory would be missing here.
    Registry back(file);
    EXPECT_EQ(back.value(".ppf"), "ppffile");
    EXPECT_TRUE(back.keyExists("ppffile"));
    EXPECT_EQ(back.value("ppffile\\DefaultIcon"), "/opt/my apps/pelm,0");
    // The program path has a space in it, so it needs its quotes to stay one argument. The file
    // placeholder %1 is quoted for the same reason, as the user's project may lie in a folder with
    // spaces.
    EXPECT_EQ(back.value("ppffile\\shell\\open\\command"), "\"/opt/my apps/pelm\" /l \"%1\"");
    // a second registration keeps one key of each
    RegisterFileType(back, "ppf", "/usr/bin/pelm");
    EXPECT_EQ(Registry(file).value("ppffile\\shell\\open\\command"), "\"/usr/bin/pelm\" /l \"%1\"");
    // Registering ppf must not create the key of another extension.
    EXPECT_FALSE(Registry(file).keyExists("txtfile"));
}
