// The online service's lists and requests, the connection text, and the
// update check's version file, rows, sums and scripts, without a window.
#include "platform/IniFile.h"
#include "services/Connection.h"
#include "services/OnlineLists.h"
#include "services/UpdateCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelm::testing {

namespace {

// Parses the text in memory, so the readers below run on literal settings without a file or a
// server.
IniFile Ini(const QString& text) {
    IniFile ini;
    ini.setText(text);
    return ini;
}

} // namespace

// Sections are looked up by number from 0, so the gap at 3 ends this list and section 4 is never
// reached: three entries. Section 2 has no Name and still counts, because what ends the list is a
// section without keys.
TEST(OnlineLists, SectionsAreReadFromZeroUpToTheFirstMissingOrEmptyOne) {
    const IniFile three = Ini("[0]\nName=Blue\nPicture=b.jpg\nMatrix=b.mx\nMatrixNum=4\n"
                              "Uploader=ann\n[1]\nName=Red\n[2]\nUploader=bob\n[4]\nName=Far\n");
    const std::vector<WebMatrix> list = ReadMatrixList(three);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Picture, "b.jpg");
    EXPECT_EQ(list[0].MatrixNum, 4);
    EXPECT_EQ(WebMatrixLine(list[0]), "Blue uploaded by ann");
    EXPECT_EQ(WebMatrixLine(list[2]), " uploaded by bob");

    // Without a section 0 there is no first entry, so the sections 1 and 2 do not count.
    EXPECT_TRUE(ReadMatrixList(Ini("[1]\nName=Late\n[2]\nName=Later\n")).empty());
    EXPECT_EQ(ReadMatrixList(Ini("[0]\nName=A\n[1]\n[2]\nName=C\n")).size(), 1u)
        << "an empty section ends the list";
    EXPECT_TRUE(ReadDEZOList(Ini("")).empty());
}

// Parents are indexes into the same list, with -1 for the top level. Entry 0 is an answer with no
// question before it and stays on top; entry 2 hangs under question 1. A missing Q makes entry 3 a
// question, and Q=2 makes entry 4 an answer just as Q=1 would, so it gets parent 3.
TEST(OnlineLists, AnAnswerBeforeAnyQuestionIsTopLevelAndLaterOnesHangUnderTheirQuestion) {
    const std::vector<DEZOPosts> list = ReadDEZOList(
        Ini("[0]\nUsername=a\nQ=1\nText=early\n[1]\nUsername=b\nQ=0\nDEZONo=7\nText=why?\n"
            "[2]\nUsername=c\nQ=1\nDEZONo=7\nText=because\n[3]\nUsername=d\nText=how?\n"
            "[4]\nUsername=e\nQ=2\nText=so\n"));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].DEZONo, 7);
    EXPECT_EQ(DEZONodeText(list[1]), "b: why?");
    EXPECT_EQ(DEZOParents(list), (std::vector<int>{-1, -1, 1, -1, 3}));
}

// The result points into the list that was passed in, so it is compared by address and is good
// only while that list lives. "Blue" occurs in "Blue Sky uploaded by bob" and stands earlier, so
// entry 1 wins over the entry whose whole name matches.
TEST(OnlineLists, TheFirstMatrixWhoseNameOccursInTheLineIsChosen) {
    const std::vector<WebMatrix> list = {{"", "e.jpg", "e.mx", 0, "x"},
                                         {"Blue", "b.jpg", "b.mx", 0, "ann"},
                                         {"Blue Sky", "s.jpg", "s.mx", 0, "bob"}};
    EXPECT_EQ(FindWebMatrix(list, "Blue Sky uploaded by bob"), &list[1]);
    EXPECT_EQ(FindWebMatrix(list, "Green uploaded by x"), nullptr) << "an empty name never occurs";
}

TEST(OnlineLists, PostValuesArePercentEncodedWithKeysInOrder) {
    // A raw & or = in the text would start another key or value, so they go out as %26 and %3D,
    // and the line break as %0A. The key n is sent even when its value is empty.
    EXPECT_EQ(DEZOPostPath("Anonymous", 0, "a&b c\nd=e?", ""),
              "/pcovers/addi.php?un=Anonymous&sq=0&t=a%26b%20c%0Ad%3De%3F&n=");
    // The u with umlaut is two bytes in UTF-8 and gives %C3%BC. A plain # would cut the address
    // off there, and a plain + can be read as a space.
    EXPECT_EQ(DEZOPostPath(QString::fromUtf8("J\u00fcrgen"), 1, "#1+1", "12"),
              "/pcovers/addi.php?un=J%C3%BCrgen&sq=1&t=%231%2B1&n=12");
}

TEST(OnlineLists, OnlyPlainNamesBecomeFiles) {
    for (const char* good : {"x.jpg", "blue sky.mx", "a..b"})
        EXPECT_TRUE(IsPlainFileName(QString::fromLatin1(good))) << good;
    // Refused are the empty name, the two dot names, both kinds of slash, a colon, a leading
    // space, a line break and a leading hyphen. Two dots inside a name, as in "a..b" above, do no
    // harm without a slash.
    for (const char* bad : {"", ".", "..", "../x.jpg", "/etc/passwd", "a/b", "a\\b", "c:x", " x",
                            "x\n", "-rf", "--help.jpg"})
        EXPECT_FALSE(IsPlainFileName(QString::fromLatin1(bad))) << bad;
}

// Flags are taken in the order 1, 2, 4, 8 and a later one overrides the earlier: 1|2 gives "LAN",
// but 2|8 gives "Modem" because 8 comes last. A value with none of the four, such as 16, reads
// like 0.
TEST(Connection, TheLastFlagPresentNamesTheConnection) {
    const struct {
        int flags;
        const char* text;
    } cases[] = {{1, "Modem"},       {1 | 2, "LAN"},      {2 | 8, "Modem"},        {2 | 4, "Proxy"},
                 {0, "No Internet"}, {16, "No Internet"}, {1 | 2 | 4 | 8, "Modem"}};
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionText(c.flags), c.text) << c.flags;
}

TEST(Connection, ADefaultRouteGivesModemOrLanAndAProxyAddsItsFlag) {
    // The rows have the layout of Linux's route table: a destination of all zeros is the default
    // route, and the lowest bit of Flags says that the route is up.
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray lan = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const QByteArray local = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const QByteArray modem = "ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    const QByteArray down = "wwan0\t00000000\t00000000\t0000\t0\t0\t0\t00000000\t0\t0\t0\n";
    // A proxy alone is no connection: without a default route the result stays 0 although the
    // second argument is true.
    EXPECT_EQ(ConnectionFlagsFromRoutes(header + local, true), 0);
    EXPECT_EQ(ConnectionFlagsFromRoutes(header + local + lan, false), ConnectionLan);
    EXPECT_EQ(ConnectionFlagsFromRoutes(header + modem, true), ConnectionModem | ConnectionProxy);
    EXPECT_EQ(ConnectionFlagsFromRoutes(header + down, false), 0) << "a route that is not up";
    EXPECT_EQ(ConnectionFlagsFromRoutes(lan, false), 0) << "the first line names the columns";
    EXPECT_EQ(ConnectionFlagsFromRoutes("", true), 0);
}

TEST(UpdateCheck, TheVersionFileOffersWhatIsNewer) {
    const VersionNumber installed{2, 5};
    const struct {
        int ver, rel;
        bool newer;
    } cases[] = {{2, 6, true}, {2, 5, false}, {3, 0, true}, {1, 9, false}, {2, 4, false}};
    // The version decides before the release: 3.0 is newer than 2.5 although 0 is less than 5, and
    // 1.9 is older although 9 is more.
    for (const auto& c : cases)
        EXPECT_EQ(IsNewer({c.ver, c.rel}, installed), c.newer) << c.ver << "." << c.rel;

    // Each plug-in's keys end in its number. Plugin2 is missing here, so reading stops after
    // Plugin1 and Plugin3 is not seen.
    const VersionFile f =
        ReadVersionFile(Ini("[Pelm]\nRel=6\nAv=1\nURL=https://h/p.cab\nSHA256=AB\n"
                            "[Plugins]\nPlugin1=One\nVer1=1\nRel1=3\nAva1=1\nURL1=https://h/1.cab\n"
                            "Plugin3=Three\nAva3=1\n"),
                        installed);
    EXPECT_EQ(f.Pelm.Version, 2) << "a missing Ver is the running program's";
    EXPECT_EQ(f.Pelm.Release, 6);
    EXPECT_EQ(f.Av, 1);
    EXPECT_EQ(f.SHA256, "AB");
    ASSERT_EQ(f.Plugins.size(), 1u) << "the list ends at the first missing plug-in";
    EXPECT_EQ(ReadVersionFile(Ini(""), installed).URL, "NIL");
}

TEST(UpdateCheck, PlugInRowsShowBothVersionsAndCheckTheNewerOnes) {
    const VersionFile f =
        ReadVersionFile(Ini("[Plugins]\nPlugin1=One\nVer1=1\nRel1=3\nAva1=1\nURL1=u1\nSHA2561=s1\n"
                            "Plugin2=Two\nVer2=1\nRel2=2\nAva2=1\n"
                            "Plugin3=Gone\nVer3=9\nAva3=0\n"
                            "Plugin4=New\nVer4=0\nRel4=1\nAva4=1\n"
                            "Plugin5=Zero\nAva5=1\n"),
                        {});
    // The installed version of a plug-in is read from the section that carries its name. "One" is
    // at 1.2 and offered 1.3; "Two" is at 1.2 and offered the same.
    const IniFile settings = Ini("[One]\nVersion=1\nRelease=2\n[Two]\nVersion=1\nRelease=2\n");
    const std::vector<aDownload> rows = PluginDownloadRows(f, settings);
    // Plugin3 is left out and the later ones move up, so rows[2] is Plugin4 and rows[3] is
    // Plugin5.
    ASSERT_EQ(rows.size(), 4u) << "a plug-in whose Ava is not 1 is not listed";
    EXPECT_EQ(rows[0].Text, "One\tVersion 1.2\tVersion 1.3\t");
    EXPECT_EQ(rows[0].URL, "u1");
    EXPECT_EQ(rows[0].SHA256, "s1");
    EXPECT_TRUE(rows[0].Checked);
    // The state goes with the check mark: 255 for a row whose offer is newer, 32768 for one whose
    // offer is not.
    EXPECT_EQ(rows[0].State, 255);
    EXPECT_FALSE(rows[1].Checked);
    EXPECT_EQ(rows[1].State, 32768);
    EXPECT_EQ(rows[2].Text, "New\tVersion 0.0\tVersion 0.1\t") << "not installed reads 0.0";
    EXPECT_TRUE(rows[2].Checked);
    EXPECT_EQ(rows[2].State, 255);
    EXPECT_FALSE(rows[3].Checked) << "0.0 offered to 0.0 is not newer";
}

TEST(UpdateCheck, OnlyHttpsAddressesAndMatchingSumsPass) {
    EXPECT_TRUE(IsHttpsUrl("https://127.0.0.1:4433/Pelm.cab"));
    for (const char* bad : {"http://h/p.cab", "NIL", "", "ftp://h/x", "https:///x", "file:///x"})
        EXPECT_FALSE(IsHttpsUrl(QString::fromLatin1(bad))) << bad;

    QTemporaryDir dir;
    const QString file = dir.filePath("x.cab");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    // Closing writes out what the file object still buffers; the sum is taken through the path and
    // would otherwise miss it.
    f.close();
    const QString sum = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(FileSha256(file), sum);
    // The mismatch is a message, and an empty one means that the sums agree. Upper case and blanks
    // around the expected sum make no difference; a missing sum or an unreadable file counts as a
    // mismatch.
    EXPECT_TRUE(Sha256Mismatch(file, sum.toUpper()).isEmpty());
    EXPECT_TRUE(Sha256Mismatch(file, " " + sum + " ").isEmpty());
    EXPECT_FALSE(Sha256Mismatch(file, QString(64, 'a')).isEmpty());
    EXPECT_TRUE(Sha256Mismatch(file, "").contains("no SHA-256"));
    EXPECT_FALSE(Sha256Mismatch(dir.filePath("none"), sum).isEmpty());
}

TEST(UpdateCheck, OnlyRegularFilesWithPlainNamesPassTheStaging) {
    QTemporaryDir dir;
    const QString staging = dir.filePath("stage");
    QDir().mkpath(staging);
    EXPECT_FALSE(CheckStagedFiles(staging).refusal.isEmpty()) << "nothing unpacked";
    QFile(staging + "/pelm").open(QIODevice::WriteOnly);
    QFile(staging + "/a b.ppi").open(QIODevice::WriteOnly);
    // A blank in a name is allowed, and the names come back sorted.
    StagedFiles ok = CheckStagedFiles(staging);
    EXPECT_TRUE(ok.refusal.isEmpty());
    EXPECT_EQ(ok.names, QStringList({"a b.ppi", "pelm"}));

    // A name that the script's "mv -f" would take for an option.
    QFile(staging + "/-f.ppi").open(QIODevice::WriteOnly);
    EXPECT_TRUE(CheckStagedFiles(staging).refusal.contains("-f.ppi"));
    QFile::remove(staging + "/-f.ppi");

    QFile::link("/etc/passwd", staging + "/link");
    EXPECT_TRUE(CheckStagedFiles(staging).refusal.contains("link"));
    QFile::remove(staging + "/link");
    QDir().mkpath(staging + "/sub");
    // One unsuitable entry empties the whole list of names, although the two regular files are
    // still there.
    const StagedFiles sub = CheckStagedFiles(staging);
    EXPECT_TRUE(sub.refusal.contains("sub"));
    EXPECT_TRUE(sub.names.isEmpty());
}

TEST(UpdateCheck, TheScriptWaitsThenMovesBacksUpAndRestarts) {
    UpdateScriptSpec s;
    s.pid = 4242;
    // A blank, an apostrophe and a dollar sign in one path: inside single quotes the shell leaves
    // the first and last alone, while the apostrophe has to close the quotes, stand escaped and
    // open them again.
    s.folder = "/opt/my pelm's $HOME";
    s.staged = {{".pelm-update", {"pelm", "it's.so"}}};
    s.cabinets = {"Pelm.cab"};
    s.backupName = "pelm2_5";
    s.program = s.folder + "/pelm";
    s.appDir = "/home/u/.local/share/pelm";
    s.script = "/tmp/pelm-1000/pelm-update-1-0.sh";
    const QString withBackup = UpdateScript(s);
    // "kill -0" sends no signal and only asks whether the process still exists. The wait gives up
    // after 60 seconds, before a file is touched. The backup comes before the moves, which would
    // overwrite the program, and a failed copy or move ends the script. The program starts in the
    // background, so that the last line can still remove the script.
    EXPECT_EQ(withBackup, "#!/bin/sh\n"
                          "cd '/opt/my pelm'\\''s $HOME' || exit 1\n"
                          "waited=0\n"
                          "while kill -0 4242 2>/dev/null; do\n"
                          "  waited=$((waited + 1))\n"
                          "  [ \"$waited\" -gt 60 ] && exit 1\n"
                          "  sleep 1\n"
                          "done\n"
                          "cp -p pelm 'pelm2_5' || exit 1\n"
                          "mv -f '.pelm-update/pelm' 'pelm' || exit 1\n"
                          "mv -f '.pelm-update/it'\\''s.so' 'it'\\''s.so' || exit 1\n"
                          "rmdir '.pelm-update'\n"
                          "chmod +x pelm\n"
                          "rm -f 'Pelm.cab'\n"
                          "cd '/home/u/.local/share/pelm' && nohup '/opt/my pelm'\\''s "
                          "$HOME/pelm' >/dev/null 2>&1 &\n"
                          "rm -f '/tmp/pelm-1000/pelm-update-1-0.sh'\n");
    s.backupName.clear();
    s.programUpdate = false;
    const QString plain = UpdateScript(s);
    EXPECT_FALSE(plain.contains("cp -p"));
    EXPECT_FALSE(plain.contains("chmod"));
    // An empty backup name drops the "cp" line and programUpdate = false the "chmod" line, so
    // exactly two lines are gone and the restart remains.
    EXPECT_EQ(plain.count('\n'), withBackup.count('\n') - 2);
}

} // namespace pelm::testing
