// The start-up's tool look-ups as a table, the VCDImager version test and the
// drive lines of "cdrdao scanbus" in both of cdrdao's forms.
#include "production/ToolLookup.h"
#include "QStringPrint.h"
#include "production/DriveScan.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pelm;

// A row's missing set takes the place of the disk: the callback reports a tool as present unless
// its file is named there. One missing file can touch several results at once. Without cdrdao.exe,
// for example, the name cdrdao leaves the installed list, BURNCD is disabled and cdrdaoFound turns
// false.
TEST(ToolLookup, ControlsListEntriesAndMessagesFollowWhatIsThere) {
    const struct {
        const char* name;
        // File names as the look-up rows spell them; the match is exact and case-sensitive. They
        // are not the names used in installed: taking bbdmux.exe away is what removes bbDPlex.
        QSet<QString> missing;
        // Compared as a list, so the order in which the tools are reported counts too.
        QStringList installed;
        // Not every missing file brings a message: bbdmux.exe, submux.exe, cdrdao.exe and
        // vcdxbuild.exe go without one and show only in the other columns.
        QStringList messages;
        QStringList disabled;
        bool cdrdao;
    } cases[] = {
        {"everything",
         {},
         {"cdrdao", "TMPGEnc", "sh", "jpeg2yuv", "mpeg2enc-pth-nosse", "MPlex", "bbDPlex",
          "vcdxrip", "vcdxminfo", "vcdxbuild", "vcdimager", "submux"},
         {},
         {},
         true},
        {"the Debian machine: no TMPGEnc, bbDMUX, submux",
         {"tmpgenc.exe", "bbdmux.exe", "submux.exe"},
         {"cdrdao", "sh", "jpeg2yuv", "mpeg2enc-pth-nosse", "MPlex", "vcdxrip", "vcdxminfo",
          "vcdxbuild", "vcdimager"},
         {"No TMPGEnc Version found. Please install TMPGEnc20 or higher!"},
         {"SaveWAV", "CovertTo", "mpaBit", "SaveMPV", "SaveMPA", "OpenStream", "Button2"},
         true},
        // One missing encoder tool is enough to disable the still-menu encoding,
        // whatever its place among the three.
        {"sh missing",
         {"sh.exe"},
         {"cdrdao", "TMPGEnc", "jpeg2yuv", "mpeg2enc-pth-nosse", "MPlex", "bbDPlex", "vcdxrip",
          "vcdxminfo", "vcdxbuild", "vcdimager", "submux"},
         {"No sh.exe found. Its needed for mpeg2enc.exe!"},
         {"CallTMPGEnc"},
         true},
        {"last encoder tool missing, no cdrdao, no vcdxbuild",
         {"mpeg2enc-pth-nosse.exe", "cdrdao.exe", "vcdxbuild.exe"},
         {"TMPGEnc", "sh", "jpeg2yuv", "MPlex", "bbDPlex", "vcdxrip", "vcdxminfo", "submux"},
         {"No mpeg2enc-pth-nosse.exe found. Its needed for encoding!"},
         {"BURNCD", "CallTMPGEnc", "Button9", "CreateCUEBIN"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolLookupResult r =
            LookUpTools([&](const ToolLookupRow& row) { return !c.missing.contains(row.file); });
        EXPECT_EQ(r.installed, c.installed);
        EXPECT_EQ(r.messages, c.messages);
        // Comparing as sets ignores order and duplicates, so a control that two missing tools
        // disable may be listed once or twice.
        EXPECT_EQ(QSet<QString>(r.disabled.begin(), r.disabled.end()),
                  QSet<QString>(c.disabled.begin(), c.disabled.end()));
        // A name in both lists would leave the control's state to whichever list the caller
        // applies last.
        for (const QString& name : r.enabled)
            EXPECT_FALSE(r.disabled.contains(name)) << name.toStdString();
        EXPECT_EQ(r.cdrdaoFound, c.cdrdao);
    }
}

// The rows turn on the name "GNU VCDImager" in exactly this spelling. The number plays no part:
// 0.7.23 and a bare 9 pass, while "vcdxbuild 0.6.2" fails for want of the name, as does the same
// name in small letters.
TEST(ToolLookup, VCDImagerVersionTest) {
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"vcdxbuild (GNU VCDImager) 2.0.1", true},
        {"vcdxbuild (GNU VCDImager) 0.7.23", true},
        {"vcdxbuild (GNU VCDImager) 9", true},
        {"GNU VCDImager 0.7.12", true},
        {"vcdxbuild 0.6.2", false},
        {"n/a", false},
        {"vcdxbuild (gnu vcdimager) 2.0.1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VCDImagerVersionAccepted(c.line), c.ok) << c.line;
}

// Leading lines are dropped until the first drive line, but ten at most, so of eleven banner lines
// the eleventh stays. From the first drive line on nothing is examined any more, which is why "a
// note" survives. When a short output holds no drive line, the result is empty.
TEST(DriveScan, DriveListsFromScanbusOutput) {
    const QString banner = "Cdrdao version 1.2.4 - (C) Andreas Mueller <andreas@daneb.de>";
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QString("banner line %1").arg(i);
    const struct {
        const char* name;
        QStringList output;
        bool noCheck;
        QStringList drives;
    } cases[] = {
        {"bus-address lines after two banner lines and an empty line",
         {banner, "  SCSI interface library - (C) Joerg Schilling", "",
          "0,0,0 : ATAPI   , CD-ROM 52X      , 1.00", "0,1,0 : PLEXTOR , CD-R PX-W1210S , 1.02"},
         false,
         {"0,0,0 : ATAPI   , CD-ROM 52X      , 1.00", "0,1,0 : PLEXTOR , CD-R PX-W1210S , 1.02"}},
        {"Linux device lines",
         {banner, "/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00",
          "/dev/sr1 : ASUS, DRW-24D5MT, 1.00"},
         false,
         {"/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00", "/dev/sr1 : ASUS, DRW-24D5MT, 1.00"}},
        {"the banner and cdrdao's error when there is no drive",
         {banner, "ERROR: Unable to access sysfs filesystem at /sys/bus/scsi/devices"},
         false,
         {}},
        {"no output at all", {}, false, {}},
        {"eleven banner lines: the eleventh stays",
         eleven + QStringList{"0,0,0 : A , B , C"},
         false,
         {"banner line 11", "0,0,0 : A , B , C"}},
        {"a bus of 10 or more is taken for a banner line",
         {banner, "10,0,0 : A , B , C", "0,1,0 : D , E , F"},
         false,
         {"0,1,0 : D , E , F"}},
        {"everything after the first drive stays",
         {banner, "/dev/sr0 : A, B, C", "a note"},
         false,
         {"/dev/sr0 : A, B, C", "a note"}},
        {"an empty second line: no filtering",
         {banner, "", "/dev/sr0 : A, B, C"},
         false,
         {banner, "", "/dev/sr0 : A, B, C"}},
        {"/nocheck: no filtering",
         {banner, "/dev/sr0 : A, B, C"},
         true,
         {banner, "/dev/sr0 : A, B, C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unfiltered result still starts with the banner, so a caller cannot take its first
        // line for a drive without checking it.
        EXPECT_EQ(FilterDriveLines(c.output, c.noCheck), c.drives);
    }
}

// The device is the text before " : " with the outer blanks removed, or the whole text when there
// is no such separator. A device therefore comes back for almost any input, even for cdrdao's
// banner, and only IsDriveLine tells whether the text was a line of the scan.
TEST(DriveScan, DeviceOfBothForms) {
    const struct {
        const char* text;
        const char* device;
        bool driveLine;
    } cases[] = {
        {"0,1,0 : PLEXTOR , CD-R PX-W1210S , 1.02", "0,1,0", true},
        {"/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00", "/dev/sr0", true},
        {"/dev/sr0", "/dev/sr0", false}, // typed in by hand
        {"  /dev/sr1  ", "/dev/sr1", false},
        {"", "", false},
        {"Cdrdao version 1.2.4 - (C) Andreas Mueller <andreas@daneb.de>",
         "Cdrdao version 1.2.4 - "
         "(C) Andreas Mueller "
         "<andreas@daneb.de>",
         false},
        {"/some path : x", "/some path", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceOf(c.text), c.device) << c.text;
        // "/some path : x" has the separator and yields a device, yet it is no drive line: the
        // separator alone does not decide.
        EXPECT_EQ(IsDriveLine(c.text), c.driveLine) << c.text;
    }
}
