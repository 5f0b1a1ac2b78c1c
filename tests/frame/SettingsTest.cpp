/*
 * Follows the settings along their whole route: command-line switches are parsed into a
 * StartSwitches, SettingsFile::open uses them to seed or migrate the ini file of a folder,
 * readGroup carries keys into named controls, and WriteSettingsFile carries the controls back. A
 * map stands in for the real controls, so a test can set and inspect each value by name. Every
 * SettingsFile test works in its own QTemporaryDir and usually prepares the ini file byte by byte
 * before reading it. Opening is not a mere read: it may create or rewrite the file, so it comes
 * before the groups are read and before the file's text is compared.
 */
#include "frame/Settings.h"
#include "QStringPrint.h"
#include "frame/CommandLine.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Controls as a map of names to texts and check marks; up-downs record their
// position.
struct MapControls : SettingsControls {
    // The getters use value() and add nothing, but a test that looks up a name with [] inserts an
    // empty text, false or 0. Such a lookup cannot tell a control that was never set from one set
    // to that value; contains() can.
    QMap<QString, QString> texts;
    QMap<QString, bool> checks;
    QMap<QString, int> upDowns;
    QString text(const QString& c) const override { return texts.value(c); }
    void setText(const QString& c, const QString& v) override { texts[c] = v; }
    bool checked(const QString& c) const override { return checks.value(c); }
    void setChecked(const QString& c, bool on) override { checks[c] = on; }
    void setUpDown(const QString& u, int p) override { upDowns[u] = p; }
};

// Opened without QIODevice::Text, so line ends stay as stored and the tests can compare \r\n
// exactly. A file that cannot be opened gives an empty text, which then fails the caller's
// comparison.
QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Replaces whatever the file held. ASSERT_TRUE returns from the function it stands in, hence the
// void result; a failure is recorded but ends only this helper, and the calling test goes on. The
// data reaches the disk when f is closed at the end of the scope.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Does what a start does: open first, then groups A, B and C into one set of controls. Because
// open() runs here again, a call on a fresh folder or on an old file without a section changes the
// folder too, not just the returned controls.
MapControls readAllGroups(const QString& dir, const StartSwitches& sw = {}) {
    SettingsFile s(dir);
    s.open(sw, QStringLiteral("084"), QStringLiteral("2"));
    MapControls c;
    c.texts[kProjectFileName] = dir + QStringLiteral("/Noname.ppf");
    s.readGroup('A', c);
    s.readGroup('B', c);
    s.readGroup('C', c);
    return c;
}

} // namespace

// Each row names only the fields that differ from a default StartSwitches, yet the loop compares
// all eight listed fields. A switch that also sets a neighbour's field therefore fails, as does an
// ignored argument that leaves a trace.
TEST(StartSwitches, Table) {
    struct Case {
        QStringList args;
        StartSwitches expect;
    };
    // Starts from a default StartSwitches and lets the row's lambda change it, so a row stays
    // short and unaffected fields keep their defaults.
    auto sw = [](auto fn) {
        StartSwitches s;
        fn(s);
        return s;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/l", "/home/u/My Disc.ppf"}, sw([](auto& s) { s.project = "/home/u/My Disc.ppf"; })},
        {{"/L", "x.ppf"}, sw([](auto& s) { s.project = "x.ppf"; })},
        // the switch is compared in lower case, the value without change
        {{"/O1", "Checked"}, sw([](auto& s) { s.checkRelease = true; })},
        {{"/o1", "checked"}, {}},
        {{"/o2", "Checked", "/o3", "Checked"}, sw([](auto& s) {
             s.alwaysOnTop = true;
             s.lastProject = true;
         })},
        // any order; other arguments are ignored
        {{"junk", "/v", "/opt/tools/cygwin1.dll", "/b", "out.bin", "/t", "T.exe", "/nocheck"},
         sw([](auto& s) {
             s.cygwinPath = "/opt/tools/cygwin1.dll";
             s.binFile = "out.bin";
             s.tmpgencPath = "T.exe";
             s.noCheck = true;
         })},
        // a value is examined as a switch too
        {{"/l", "/nocheck"}, sw([](auto& s) {
             s.project = "/nocheck";
             s.noCheck = true;
         })},
        // a switch that needs a value and comes last has none: ignored
        {{"/l"}, {}},
        {{"/b", "a.bin", "/o1"}, sw([](auto& s) { s.binFile = "a.bin"; })},
        // a project file given alone, as a file manager starts the program
        {{"/home/u/My Disc.ppf"}, sw([](auto& s) { s.project = "/home/u/My Disc.ppf"; })},
        {{"/nocheck", "HOLIDAY.PPF"}, sw([](auto& s) {
             s.project = "HOLIDAY.PPF";
             s.noCheck = true;
         })},
        // a switch's value stays the switch's
        {{"/b", "x.ppf"}, sw([](auto& s) { s.binFile = "x.ppf"; })},
    };
    for (const Case& c : cases) {
        // Rows have no name of their own, so the joined arguments identify the failing one.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const StartSwitches s = ParseSwitches(c.args);
        EXPECT_EQ(s.noCheck, c.expect.noCheck);
        EXPECT_EQ(s.project, c.expect.project);
        EXPECT_EQ(s.binFile, c.expect.binFile);
        EXPECT_EQ(s.tmpgencPath, c.expect.tmpgencPath);
        EXPECT_EQ(s.cygwinPath, c.expect.cygwinPath);
        EXPECT_EQ(s.checkRelease, c.expect.checkRelease);
        EXPECT_EQ(s.alwaysOnTop, c.expect.alwaysOnTop);
        EXPECT_EQ(s.lastProject, c.expect.lastProject);
    }
}

// Compares the whole text, so key order, \r\n and empty values all count. The version "084" is
// stored as the number 84, and only the /o2 given here turns a flag to 1. The later readAllGroups
// opens the folder a second time and finds the file already there.
TEST(SettingsFile, NewFileIsSeededFromTheSwitchesInOrder) {
    QTemporaryDir dir;
    StartSwitches sw = ParseSwitches({"/t", "/x/TMPGEnc.exe", "/o2", "Checked"});
    SettingsFile s(dir.path());
    s.open(sw, QStringLiteral("084"), QStringLiteral("2"));
    EXPECT_EQ(readAll(SettingsFileName(dir.path())),
              "[PELM]\r\nTMPGEncPath=/x/TMPGEnc.exe\r\nStandartBIN=\r\ncygwinPath=\r\n"
              "AllwaysOnTop=1\r\nLastProjectStartUp=0\r\nCheckfornewRelease=0\r\nVersion=84\r\n"
              "Release=2\r\n");
    // the empty path keys exist, so their read defaults do not apply
    MapControls c = readAllGroups(dir.path(), sw);
    EXPECT_EQ(c.texts["binfile"], "");
    EXPECT_EQ(c.texts["cygwinUtils"], "");
    EXPECT_EQ(c.texts["Pathtotmpgenc"], "/x/TMPGEnc.exe");
    EXPECT_TRUE(c.checks["Alwaysontop1"]);
    // missing keys give their read defaults
    EXPECT_EQ(c.texts["sNTSCf"], "29,97");
    // These names are absent from the seeded file, so the values checked from here on are built-in
    // ones. They include one choice out of each radio group: PAL and not NTSC, SVCD 1.01 and not
    // VCD 1.1.
    EXPECT_EQ(c.texts["Language"], "english (original by Brank)");
    EXPECT_TRUE(c.checks["sPAL"] && c.checks["PAL1"] && !c.checks["NTSC1"]);
    EXPECT_TRUE(c.checks["SVCD"] && c.checks["SVideoCD101"] && !c.checks["VideoCD111"]);
    EXPECT_TRUE(c.checks["MenuLoop"] && c.checks["LoopImmediate"] && c.checks["ExtroLoopWait"]);
    EXPECT_TRUE(c.checks["CTrackBar"] && c.checks["CDRDAOSettings"] && c.checks["CDRDAOOverburn"]);
    EXPECT_EQ(c.texts["BlankMode"], "full");
    EXPECT_EQ(c.texts["Speed"], "1x");
    EXPECT_EQ(c.texts["Option7"], "150");
    // One setting reaches two controls: the edit Option7 gets the text and its up-down UpDown12
    // the position. Both must show 150, or the first click on the arrows would jump.
    EXPECT_EQ(c.upDowns["UpDown12"], 150);
    EXPECT_EQ(c.texts["JPEGQ"], "90");
    EXPECT_EQ(c.texts["MPlexVer"], "154");
    // The seeded file holds no Registered key, and a missing one counts as not registered.
    EXPECT_FALSE(s.registered());
}

// An old file has its keys under no section. Opening it puts [PELM] in front, leaves the old lines
// as they were, appends four keys and saves the former text under the old name, unless a file is
// already there.
TEST(SettingsFile, MigrationKeepsTheOldLinesUnderPelmAndKeepsAnExistingBackup) {
    QTemporaryDir dir;
    const QString ini = SettingsFileName(dir.path());
    const QByteArray old = "TMPGEncPath=C:\\t.exe\r\nVCDType=0\r\n";
    for (bool backupExists : {false, true}) {
        SCOPED_TRACE(backupExists);
        // Both rounds share one folder and the first leaves a backup behind. Without this removal
        // the second round would not start from a known state; the ini file is likewise written
        // anew below.
        QFile::remove(OldSettingsFileName(dir.path()));
        if (backupExists)
            writeFile(OldSettingsFileName(dir.path()), "precious");
        writeFile(ini, old);
        SettingsFile s(dir.path());
        s.open({}, QStringLiteral("084"), QStringLiteral("2"));
        EXPECT_EQ(readAll(ini), "[PELM]\r\nTMPGEncPath=C:\\t.exe\r\nVCDType=0\r\n"
                                "NTSCFrameRate=29.97\r\nChapterLoopSecs=1\r\nExtroLoop=I\r\n"
                                "ExtroLoopS=60\r\n");
        // With no backup before, the copy must equal the text from before the migration, without
        // the new header. An existing backup keeps its "precious", since it may be the only copy
        // of something older.
        EXPECT_EQ(readAll(OldSettingsFileName(dir.path())),
                  backupExists ? QString("precious") : QString::fromLatin1(old));
        MapControls c = readAllGroups(dir.path());
        EXPECT_EQ(c.texts["sNTSCf"], "29.97");  // the migrated value, not the default
        EXPECT_TRUE(c.checks["ExtroLoopWait"]); // "I" is no number: the default
        EXPECT_TRUE(c.checks["VCD"]);           // VCDType=0
        EXPECT_TRUE(c.checks["VideoCD201"] && !c.checks["SVideoCD101"]);
    }
}

// The backup goes where a link at its name leads, written whole, and the
// link stays: the user's own arrangement of the program folder.
TEST(SettingsFile, TheMigrationBackupIsWrittenThroughALinkAtItsName) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString ini = SettingsFileName(dir.path());
    const QByteArray old = "TMPGEncPath=C:\\t.exe\r\nVCDType=0\r\n";
    const QString kept = elsewhere.filePath("backups/pelmini.old");
    // The folder must exist before the migration, but the file in it must not: the link made next
    // points to nothing until the backup is written through it.
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("backups"));
    ASSERT_TRUE(QFile::link(kept, OldSettingsFileName(dir.path())));
    writeFile(ini, old);
    SettingsFile s(dir.path());
    s.open({}, QStringLiteral("084"), QStringLiteral("2"));
    // isSymLink() looks at the link itself, not at its target, so this fails if the backup
    // replaced the link by a plain file.
    EXPECT_TRUE(QFileInfo(OldSettingsFileName(dir.path())).isSymLink());
    EXPECT_EQ(readAll(kept), QString::fromLatin1(old));
    // Listing the folder in full, hidden entries included, shows that no temporary file stays
    // behind next to the target. The check below does the same for the program folder.
    EXPECT_EQ(QDir(elsewhere.filePath("backups"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pelmini.old"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"pelm.ini", "pelmini.old"}));
}

TEST(SettingsFile, WriteKeepsForeignSectionsAndTheOrderOfTheTable) {
    QTemporaryDir dir;
    const QString ini = SettingsFileName(dir.path());
    // The foreign section uses the key names Version and Release on purpose, as [PELM] has keys of
    // the same names. A write that looked for keys without regard to the section would change the
    // 3 or the 7.
    writeFile(ini, "[PELM]\r\nRegistered=1\r\nUnknownKey=keep me\r\n[JobControl]\r\nVersion=3\r\n"
                   "Release=7\r\n");
    // Fills the controls with everything a read provides before some are changed, because the
    // write takes its values from them.
    MapControls c = readAllGroups(dir.path());
    c.texts["binfile"] = "/discs/a.bin";
    // The map knows no radio groups, so LoopImmediate stays checked from the read as well. The
    // write must still store ChapterLoop as 1, the value for the delayed loop.
    c.checks["LoopDelayed"] = true;
    // This text changes its control on the way round: it is written from the panel to
    // LastVCDImagerVersion in [Options], and a later read puts it into kLastVCDImagerVersion. That
    // is why the comparison at the end skips both names and checks the result separately.
    c.texts[kVCDImagerPanel] = "No VCDImager detected";
    c.texts["PelmVer"] = "084";
    c.texts["Release"] = "2";
    WriteSettingsFile(dir.path(), c);
    IniFile f(ini);
    EXPECT_EQ(f.readString("PELM", "UnknownKey", ""), "keep me");
    EXPECT_EQ(f.readInteger("JobControl", "Release", 0), 7);
    EXPECT_TRUE(f.readBool("PELM", "Registered", false));
    EXPECT_EQ(f.readString("PELM", "StandartBIN", ""), "/discs/a.bin");
    EXPECT_EQ(f.readString("PELM", "ChapterLoop", ""), "1");
    EXPECT_EQ(f.readString("PELM", "TV system", ""), "PAL");
    EXPECT_EQ(f.readString("PELM", "Version", ""), "84");
    EXPECT_EQ(f.readString("Options", "LastVCDImagerVersion", ""), "No VCDImager detected");
    // keys of one section in the order of the close
    const QStringList pelm = f.readSection("PELM");
    // indexOf() gives -1 for a missing key, so a key missing on the left would satisfy the
    // comparison; only one missing on the right is sure to fail it.
    EXPECT_LT(pelm.indexOf("Language"), pelm.indexOf("TMPGEncPath"));
    EXPECT_LT(pelm.indexOf("plusBurn"), pelm.indexOf("ChapterBar"));
    EXPECT_LT(pelm.indexOf("ChapterBar"), pelm.indexOf("LastProjectStartUp"));
    // Sections already in the file keep their place, here PELM and JobControl, and new ones follow
    // in the order they are written.
    EXPECT_EQ(f.readSections(), QStringList({"PELM", "JobControl", "CDRDAO", "Options", "Internet",
                                             "MPLEX", "mpeg2enc", "Folders"}));
    EXPECT_EQ(f.readSection("CDRDAO").last(), "ForceBurn");
    EXPECT_EQ(f.readSection("mpeg2enc"),
              QStringList({"VCDStillLoRes", "VCDStillHiRes", "SVCDStillLoRes", "SVCDStillHiRes",
                           "VCDMPEG", "SVCDMPEG", "JPEGQ"}));

    // read back: the same values reach the controls
    MapControls back = readAllGroups(dir.path());
    // Only texts are compared in this loop. PelmVer, Release and the project name are left out
    // because the test or its helper put them in by hand.
    for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it)
        if (it.key() != kVCDImagerPanel && it.key() != kLastVCDImagerVersion &&
            it.key() != kProjectFileName && it.key() != "PelmVer" && it.key() != "Release")
            EXPECT_EQ(back.texts.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(back.texts[kLastVCDImagerVersion], "No VCDImager detected");
    EXPECT_TRUE(back.checks["LoopImmediate"]); // the loop group always starts on "immediate"
}

// The write at close replaces the file a link leads to and keeps the link; a
// read-only file is refused with the settings' own message and kept.
TEST(SettingsFile, ALinkedFileStaysALinkAndAReadOnlyOneIsRefused) {
    // linked and readOnly vary independently: the first decides where the real file lies, the
    // second whether the write must fail.
    struct Case {
        const char* name;
        bool linked;
        bool readOnly;
    };
    const Case cases[] = {
        {"linked from another folder", true, false},
        {"read-only", false, true},
        {"linked to a read-only file", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString ini = SettingsFileName(dir.path());
        // From here on, file is where the bytes are and ini is the name the program uses; they
        // differ only in the linked cases.
        const QString file = c.linked ? elsewhere.filePath("shared.ini") : ini;
        const QByteArray old = "[PELM]\r\nStandartBIN=/old.bin\r\nMine=kept\r\n";
        writeFile(file, old);
        if (c.linked) {
            ASSERT_TRUE(QFile::link(file, ini));
        }
        if (c.readOnly) {
            // Must come after the content is written and the link made. QFile::setPermissions
            // follows a link, but here it is given the real file directly.
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                        QFileDevice::ReadGroup |
                                                        QFileDevice::ReadOther));
        }
        // Stands outside the try block, so a read-only file must still open and read without an
        // exception.
        MapControls controls = readAllGroups(dir.path());
        controls.texts["binfile"] = "/new.bin";
        if (c.readOnly) {
            try {
                WriteSettingsFile(dir.path(), controls);
                ADD_FAILURE() << "a read-only file was replaced";
            } catch (const EInOutError& e) {
                // The message names the path in the program folder even when the link leads
                // elsewhere, since that is the name the user knows.
                EXPECT_EQ(e.message(), "Unable to write to " + ini);
            }
            EXPECT_EQ(readAll(file), QString::fromLatin1(old));
            // The refusal must not have lifted the write protection on the way.
            EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteOwner, 0);
        } else {
            WriteSettingsFile(dir.path(), controls);
            EXPECT_EQ(IniFile(file).readString("PELM", "StandartBIN", ""), "/new.bin");
            EXPECT_EQ(IniFile(file).readString("PELM", "Mine", ""), "kept");
        }
        EXPECT_EQ(QFileInfo(ini).isSymLink(), c.linked);
        // QDir::System makes the listing include a link whose target is gone, so neither a broken
        // link nor a leftover temporary file can go unnoticed.
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"pelm.ini"});
    }
}

// A number outside the range goes to the nearer bound: 50 becomes 42 and 5 becomes 20 for
// VCDStillLoRes. Text that is no number, the empty one included, gives the default instead, so an
// empty PreGrap reads as 150 while "0" reads as 1.
TEST(SettingsFile, NumbersAreClampedAndNonNumbersReadAsDefault) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* edit;
        const char* upDown;
        int shown;
    };
    const Case cases[] = {
        {"mpeg2enc", "VCDStillLoRes", "50", "VCDStillLoRes", "UpDown16", 42},
        {"mpeg2enc", "VCDStillLoRes", "5", "VCDStillLoRes", "UpDown16", 20},
        {"mpeg2enc", "JPEGQ", "101", "JPEGQ", "UpDown15", 100},
        {"mpeg2enc", "SVCDMPEG", "abc", "SVCDMPEG", "UpDown21", 200},
        {"Options", "PreGrap", "0", "Option7", "UpDown12", 1},
        {"Options", "PreGrap", "", "Option7", "UpDown12", 150},
        {"Options", "RearMargin", "151", "Option9", "UpDown14", 150},
        {"Options", "FrontMargin", "12", "Option8", "UpDown13", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        QTemporaryDir dir;
        // The file begins with [PELM], unlike the headerless one of the migration test, and then
        // holds just the key under test.
        writeFile(SettingsFileName(dir.path()),
                  QByteArray("[PELM]\r\n[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        MapControls m = readAllGroups(dir.path());
        // The corrected number must appear in the edit as well as in the up-down; the raw text
        // from the file may not remain in either.
        EXPECT_EQ(m.upDowns[c.upDown], c.shown);
        EXPECT_EQ(m.texts[c.edit], QString::number(c.shown));
    }
}

TEST(SettingsFile, BurnerSectionIsReadOnlyWhenItsSettingsAreKept) {
    for (bool keep : {true, false}) {
        QTemporaryDir dir;
        writeFile(SettingsFileName(dir.path()),
                  QByteArray("[PELM]\r\nCDRDAOSave=") + (keep ? "1" : "0") +
                      "\r\n[CDRDAO]\r\nSpeed=8x\r\nCDRDAOOverburn=0\r\n");
        MapControls m = readAllGroups(dir.path());
        // Without CDRDAOSave the text is empty, not the default "1x": the controls of the burner
        // are left alone altogether.
        EXPECT_EQ(m.texts.value("Speed"), keep ? "8x" : "");
        // Asks whether the control was set at all. The file says 0, so the check mark would be
        // false in both rounds and could not tell them apart.
        EXPECT_EQ(m.checks.contains("CDRDAOOverburn"), keep);
    }
}

// Any number other than zero is true, and hexadecimal counts: 0x10 is 16 and so true, 0x0 is
// false. A word such as "yes" is no number and gives false here.
TEST(SettingsFile, BooleansReadAsNumbers) {
    struct Case {
        const char* value;
        bool expect;
    };
    const Case cases[] = {{"1", true},    {"0", false},   {"2", true}, {"0x0", false},
                          {"0x10", true}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeFile(SettingsFileName(dir.path()),
                  QByteArray("[PELM]\r\nplusBurn=") + c.value + "\r\n");
        EXPECT_EQ(readAllGroups(dir.path()).checks["plusBurn"], c.expect) << c.value;
    }
}
