/*
 * Compares the argument texts built for cdrdao with complete expected strings, so the order of
 * options, the blanks between them and the quoting all count. Writer() supplies plain settings,
 * and the cases alter copies of them to switch single options on. The tests only build text and
 * start no program. The last one changes the tools path, which is shared by the whole process, and
 * puts it back at the end.
 */
#include "production/BurnCommandLine.h"

#include "platform/ToolNames.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Overburn is set here explicitly, while pause keeps its default, which must be on: the plain case
// expects no -n, and that option appears only where a case turns pause off.
CdrdaoSettings Writer(const char* speed = "12x", const char* driver = "") {
    CdrdaoSettings s;
    s.device = QStringLiteral("/dev/sr0");
    s.speedText = QString::fromUtf8(speed);
    s.driver = QString::fromUtf8(driver);
    s.overburn = false;
    return s;
}

} // namespace

TEST(BurnCommandLine, WriteOptionsInOrder) {
    struct Case {
        const char* name;
        CdrdaoSettings s;
        const char* file;
        const char* params;
    };
    // The settings come in by value, so the change touches a copy, and a table row can be written
    // as a single expression.
    auto with = [](CdrdaoSettings s, auto change) {
        change(s);
        return s;
    };
    // The speed loses its x, so "12x" gives 12 and a lone "x" gives an empty piece. Empty values
    // are written as "" because the option before them would otherwise take the next word as its
    // value. The sheet's path is quoted in every case, the device only when it is empty or holds a
    // blank. In a path, a quote gets a backslash and a trailing backslash is doubled, or it would
    // escape the closing quote.
    const Case cases[] = {
        {"plain", Writer(), "/tmp/x.cue",
         R"( write -v 2 --speed 12 --device /dev/sr0 "/tmp/x.cue")"},
        {"speed 1x, driver", Writer("1x", "generic-mmc"), "a.cue",
         R"( write -v 2 --driver generic-mmc --speed 1 --device /dev/sr0 "a.cue")"},
        {"simulate wins over eject", with(Writer(), [](auto& s) { s.simulate = s.eject = true; }),
         "a.cue", R"( write -v 2 --simulate --speed 12 --device /dev/sr0 "a.cue")"},
        {"eject", with(Writer(), [](auto& s) { s.eject = true; }), "a.cue",
         R"( write -v 2 --eject --speed 12 --device /dev/sr0 "a.cue")"},
        {"overburn, force, no pause",
         with(Writer(), [](auto& s) { s.overburn = s.force = true, s.pause = false; }), "a.cue",
         R"( write -v 2 --overburn --force -n --speed 12 --device /dev/sr0 "a.cue")"},
        {"no pause after overburn",
         with(Writer(), [](auto& s) { s.overburn = true, s.pause = false; }), "a.cue",
         R"( write -v 2 --overburn -n --speed 12 --device /dev/sr0 "a.cue")"},
        {"path with blanks is one quoted piece", Writer(), "/home/u/my disc/pelm.cue",
         R"( write -v 2 --speed 12 --device /dev/sr0 "/home/u/my disc/pelm.cue")"},
        {"quote and trailing backslash inside a path survive the split", Writer(), R"(/tmp/a"b\)",
         R"( write -v 2 --speed 12 --device /dev/sr0 "/tmp/a\"b\\")"},
        {"one-character speed and empty device stay separate pieces",
         with(Writer("x"), [](auto& s) { s.device.clear(); }), "",
         R"( write -v 2 --speed "" --device "" "")"},
        {"device with a blank", with(Writer(), [](auto& s) { s.device = "ATA 0,0,0"; }), "a.cue",
         R"( write -v 2 --speed 12 --device "ATA 0,0,0" "a.cue")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CdrdaoWriteParams(c.s, QString::fromUtf8(c.file)), QString::fromUtf8(c.params));
    }
}

TEST(BurnCommandLine, UtilitiesInOrder) {
    CdrdaoSettings plextor = Writer("4x", "plextor");
    CdrdaoSettings all = Writer("24x", "generic-mmc");
    // Simulate and eject are both on, and the copy case below shows only --simulate, the same
    // precedence as when writing.
    all.simulate = all.eject = all.overburn = all.force = true;
    all.pause = false;
    // The braces given to CdrdaoCopyParams hold the source device, its driver, the on-the-fly
    // choice and the data file. An empty driver leaves its option out, and copying on the fly
    // names no data file. Blanking adds --reload.
    struct Case {
        const char* name;
        QString params;
        const char* expected;
    } cases[] = {
        {"blank minimal", CdrdaoBlankParams(plextor, "minimal"),
         " blank -v 2 --driver plextor --speed 4 --reload --device /dev/sr0 --blank-mode minimal"},
        {"blank full, no driver", CdrdaoBlankParams(Writer(), "full"),
         " blank -v 2 --speed 12 --reload --device /dev/sr0 --blank-mode full"},
        {"disk-info carries no speed", CdrdaoDiskInfoParams(plextor),
         " disk-info -v 2 --driver plextor --device /dev/sr0"},
        {"unlock carries no speed", CdrdaoUnlockParams(Writer()), " unlock -v 2 --device /dev/sr0"},
        {"copy on the fly, no source driver",
         CdrdaoCopyParams(Writer(), {"/dev/sr1", "", true, ""}),
         " copy -v 2 --speed 12 --device /dev/sr0 --source-device /dev/sr1 --on-the-fly"},
        {"copy through a quoted data file",
         CdrdaoCopyParams(plextor, {"/dev/sr1", "generic-mmc", false, "/tmp/my tmp/cdcopy.tmp"}),
         " copy -v 2 --driver plextor --speed 4 --device /dev/sr0 --source-device /dev/sr1"
         " --source-driver generic-mmc --datafile \"/tmp/my tmp/cdcopy.tmp\""},
        {"copy with every write option", CdrdaoCopyParams(all, {"/dev/sr1", "", false, "/t/c"}),
         " copy -v 2 --driver generic-mmc --simulate --overburn --force -n --speed 24"
         " --device /dev/sr0 --source-device /dev/sr1 --datafile \"/t/c\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.params, QString::fromUtf8(c.expected));
    }
}

TEST(BurnCommandLine, ProgramFromTheToolsFolder) {
    // Read before the first change; the checks are EXPECTs, which do not end the test, so the
    // restoring call is reached even when one fails.
    const QString old = toolsPath();
    // The setting is the path of a file in the tools folder, not the folder itself: its last
    // component is replaced by the program's name.
    setToolsPath("/opt/tools/cygwin1.dll");
    EXPECT_EQ(CdrdaoProgram(), "/opt/tools/cdrdao.exe");
    setToolsPath("");
    EXPECT_EQ(CdrdaoProgram(), "cdrdao.exe"); // looked up on PATH by the runner
    setToolsPath(old);
}
