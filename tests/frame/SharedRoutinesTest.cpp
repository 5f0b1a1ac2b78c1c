/*
 * Exercises the small routines that the rest of the program shares: text and version handling,
 * temporary names, file search, length-prefixed strings, gradients, drive lists and starting other
 * programs. Most tests feed fixed input and compare exact results; the drive list and the
 * processor clock are also asked of the real machine, where only loose bounds can hold. Two tests
 * replace something global, the clock and the topmost hook, by objects living on their own stack.
 * They must undo this before returning, or later tests would use dangling references.
 */
#include "frame/Gradient.h"
#include "frame/HelpMail.h"
#include "frame/VersionInfo.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/FolderEntries.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ShellExecute.h"
#include "platform/StrUtils.h"
#include "platform/SystemInfo.h"
#include "platform/ToolNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

// Comparison is case-sensitive and an empty search text changes nothing. Whether the result is
// searched again depends on the lengths: "aab" with "ab" to "ba" stops at "aba" although that
// contains "ab", while a shorter replacement repeats, so "aabb" goes to "ab" and then to "".
TEST(SharedText, ReplaceAllPosNAndRemoveDots) {
    struct Replace {
        const char *s, *oldText, *newText, *result;
    } replaces[] = {
        {R"(C:\a\b)", "\\", "/", "C:/a/b"},
        {"0.7.23", ".", "", "0723"},
        {"abc", "", "x", "abc"},
        {"aAa", "a", "b", "bAb"},
        // The replacement holds the searched text: must still end.
        {"a.b", ".", "..", "a..b"},
        {"xax", "a", "aa", "xaax"},
        // A replacement that forms a new occurrence around it.
        {"aab", "ab", "ba", "aba"},
        // A shorter one closes up new occurrences: none is left in the end.
        {"aabb", "ab", "", ""},
        {"x...y", "..", ".", "x.y"},
        {"", "a", "b", ""},
    };
    for (const auto& r : replaces) {
        SCOPED_TRACE(r.s);
        EXPECT_EQ(ReplaceAll(r.s, r.oldText, r.newText), r.result);
    }
    // Positions count from 1, and 0 means there is no n-th occurrence. Occurrences may overlap:
    // "aa" is found in "aaaa" at 1, 2 and 3, so the fourth gives 0.
    struct PosCase {
        const char *sub, *s;
        int n, pos;
    } positions[] = {
        {",", "1,2,3", 1, 2},       {",", "1,2,3", 2, 4}, {",", "1,2,3", 3, 0},
        {".", "0.84.2.4783", 3, 7}, {"aa", "aaaa", 2, 2}, {"aa", "aaaa", 3, 3},
        {"aa", "aaaa", 4, 0},       {"", "abc", 1, 0},
    };
    for (const auto& p : positions) {
        SCOPED_TRACE(std::string(p.s) + " " + std::to_string(p.n));
        EXPECT_EQ(PosN(p.sub, p.s, p.n), p.pos);
    }
    for (const char* s : {"", "...", "."}) {
        EXPECT_EQ(RemoveDots(s), "");
    }
    EXPECT_EQ(RemoveDots("vcdxbuild (GNU VCDImager) 2.0.1"), "vcdxbuild (GNU VCDImager) 201");
}

TEST(SharedVersion, SplitsTheFileVersion) {
    QString version, release, build;
    // The first two numbers stay together as the version, so the cuts fall at the second and third
    // dot.
    SplitFileVersion("0.84.2.4783", version, release, build);
    EXPECT_EQ(version, "0.84");
    EXPECT_EQ(release, "2");
    EXPECT_EQ(build, "4783");
    QString product, description, internal;
    GetVersionInfo(product, description, version, release, build, internal);
    EXPECT_EQ(product, "PELM");
    EXPECT_EQ(description, "Freeware (S)VCD Authoring Software");
    EXPECT_EQ(version + "|" + release + "|" + build, "0.84|2|4783");
    EXPECT_FALSE(internal.isEmpty());
}

TEST(SharedTemp, MakesAUniqueTemporaryName) {
    ManualClock clock;
    // Fixing the random numbers forces the collision that would otherwise almost never occur.
    clock.queueRandom(0xABC);
    clock.queueRandom(0xABC); // the same draw again: the name is taken, the next one is used
    Clock* previous = setClock(&clock);
    const QString first = MakeTempFileName(".bat");
    const QString second = MakeTempFileName(".bat");
    // Put back before the checks, as clock is a local object and the global pointer must not
    // outlive it.
    setClock(previous);
    const QString dir = GetTempDir();
    EXPECT_TRUE(dir.endsWith("/"));
    for (const QString& name : {first, second}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(dir + "uis"));
        EXPECT_TRUE(name.endsWith(".bat"));
        EXPECT_FALSE(QFile::exists(name));
        // The returned name itself is not created. What reserves it is an empty-handed partner
        // with the ending .tmp, which stays on disk and makes the second draw of 0xABC collide;
        // the test has to remove it.
        const QString tmp = name.chopped(4) + ".tmp";
        EXPECT_TRUE(QFile::exists(tmp));
        QFile::remove(tmp);
    }
    EXPECT_NE(first, second);
}

TEST(SharedFiles, FindFilesRecursiveOrderAndLinks) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/plugins/";
    // Creates missing parent folders first, so the names below may contain subfolders in any
    // order.
    auto touch = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(root + rel).path());
        QFile f(root + rel);
        f.open(QIODevice::WriteOnly);
    };
    for (const char* f : {"b.ppi", "A.DLL", "c.txt", "x/d.dll", "X2/e.dll", "x/y/f.PPI",
                          ".hidden.dll", ".dot/g.dll", "readme.dll.txt"}) {
        touch(f);
    }
    QDir().mkpath(tmp.path() + "/outside");
    touch("../outside/h.dll");
    // A link back to the top would loop; a link to another folder is not followed either.
    QFile::link(root, root + "loop");
    QFile::link(tmp.path() + "/outside", root + "elsewhere");
    QFile::link(root + "A.DLL", root + "linked.dll");

    QStringList found;
    FindFilesRecursive(root, ".dll", found);
    // Names are sorted without regard to case, and a folder's files come before its subfolders.
    // The ending may stand anywhere in the name, hence readme.dll.txt, and .ppi files are found
    // although only .dll is asked for. Hidden entries are left out; a link to a file is listed
    // under its own name.
    EXPECT_EQ(found, QStringList({root + "A.DLL", root + "b.ppi", root + "linked.dll",
                                  root + "readme.dll.txt", root + "x/d.dll", root + "x/y/f.PPI",
                                  root + "X2/e.dll"}));
    QStringList empty;
    FindFilesRecursive(tmp.path() + "/missing/", ".dll", empty);
    EXPECT_TRUE(empty.isEmpty());
}

// Byte 0 holds the length, which counts UTF-8 bytes and not letters: "Müller" has six letters but
// length 7. At most 255 bytes fit, and the cut never splits a letter.
TEST(SharedShortString, RoundTripsAndCuts) {
    struct Case {
        QString text;
        int length;
        QString back;
    } cases[] = {
        {"", 0, ""},
        {"Noname.ppf", 10, "Noname.ppf"},
        {QString(300, u'x'), 255, QString(255, u'x')},
        // 254 ASCII + a two-byte letter would need 256 bytes: the letter goes whole.
        {QString(254, u'a') + QString::fromUtf8("ä"), 254, QString(254, u'a')},
        {QString::fromUtf8("Müller"), 7, QString::fromUtf8("Müller")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        ShortString s;
        // Fills the buffer with junk so that reading past the stored length would show up in the
        // text.
        s.fill(0xEE);
        StrToShortStr(c.text, s);
        EXPECT_EQ(s[0], c.length);
        EXPECT_EQ(ShortStrToStr(s), c.back);
    }
}

TEST(SharedGradient, RunsFromRightToLeft) {
    QImage image(255, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FillGradient(painter, QRect(0, 0, 255, 4), QColor(0, 0, 255), QColor(0, 0, 0), 255);
    painter.end();
    // 255 bands over 255 pixels: one pixel per band, blue falls by one per pixel.
    EXPECT_EQ(image.pixelColor(254, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(253, 3), QColor(0, 0, 254));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 1));
    // The first colour is at the right edge: pixel 127 lies 127 bands left of pixel 254, so blue
    // is 255 - 127 = 128.
    EXPECT_EQ(image.pixelColor(127, 2), QColor(0, 0, 128));

    QImage few(10, 1, QImage::Format_RGB32);
    QPainter p2(&few);
    // With 0 bands there is no step to compute, and the whole area takes the first colour.
    FillGradient(p2, QRect(0, 0, 10, 1), QColor(200, 0, 0), QColor(0, 0, 0), 0);
    p2.end();
    EXPECT_EQ(few.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(few.pixelColor(9, 0), QColor(200, 0, 0));
}

TEST(SharedDrives, ListsLocalDisksAndNetworkShares) {
    // Disks and network shares stay; proc, tmpfs, the CD and the squashfs image drop out. Sizes
    // are cut to whole megabytes, so the 5 extra bytes vanish, and the second entry for "/" is not
    // listed again.
    const QList<MountEntry> mounts = {
        {"/", "/dev/vda", "ext4", 2048LL * 1024 * 1024 + 5},
        {"/proc", "proc", "proc", 0},
        {"/media/cdrom", "/dev/sr0", "iso9660", 700LL * 1024 * 1024},
        {"/run", "tmpfs", "tmpfs", 100LL * 1024 * 1024},
        {"/home", "/dev/sda2", "ext4", 1024LL * 1024 * 1023},
        {"/mnt/share", "server:/export", "nfs4", 10LL * 1024 * 1024},
        {"/snap/core/1", "/dev/loop3", "squashfs", 0},
        {"/", "/dev/vda", "ext4", 2048LL * 1024 * 1024},
    };
    EXPECT_EQ(DriveListItems(mounts),
              QStringList({"/: 2048 MB", "/home: 1023 MB", "/mnt/share: 10 MB"}));
    EXPECT_TRUE(DriveListItems({}).isEmpty());
    // This machine has at least its root file system.
    EXPECT_FALSE(FillDriveList().isEmpty());
}

TEST(SharedShell, StartsAProgramAndWaitsForIt) {
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/my out $x.txt";
    QStringList topmost;
    SetShellExecuteTopmostHook([&](bool on) { topmost << (on ? "on" : "off"); });
    ScriptedPrompt prompts;
    // The space and the $ in the path test the quoting: it must reach the script as one argument,
    // $1, without being expanded. The file appears only after the sleep, so opening it right after
    // the call proves the wait.
    ShellExecuteAndWait("/bin/sh", R"(-c "sleep 0.2; echo waited > \"$1\"" sh ")" + out + "\"");
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "did not wait for the program";
    EXPECT_EQ(f.readAll(), "waited\n");

    // The expected message has to be queued before the call that shows it.
    prompts.expectMessage(pbOk, "No such file");
    ShellExecuteAndWait(tmp.path() + "/no-such-program", "");
    EXPECT_TRUE(prompts.failures().isEmpty()) << prompts.failures().join("; ").toStdString();
    EXPECT_TRUE(prompts.allAnswered());
    // Each call switches topmost off and on again, also the one whose program could not start.
    EXPECT_EQ(topmost, QStringList({"off", "on", "off", "on"}));
    SetShellExecuteTopmostHook(nullptr);
}

TEST(SharedHelp, NoHtmlHelpHere) {
    EXPECT_FALSE(HtmlHelpLoaded());
    EXPECT_EQ(HtmlHelp(1, "pelm.chm", 0, 0), 0);
}

TEST(SharedCpu, MeasuresAClock) {
    // The bounds are wide enough for real machines but catch a wrong unit: 3 GHz given as 3 or as
    // 3000000000 would fail.
    const double mhz = GetCpuSpeedMHz();
    EXPECT_GT(mhz, 50.0);
    EXPECT_LT(mhz, 100000.0);
}
