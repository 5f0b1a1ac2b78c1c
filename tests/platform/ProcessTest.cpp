/*
 * Checks how a command line is split, which files count as runnable, how Windows tool names lead
 * to program files, and how child processes run and hand over their output. The name tests change
 * state that the whole process shares, the tools path and the PATH variable, and reset it at their
 * end so that later tests find the defaults. The run tests start real shells and compare what
 * these print with the parent's own PATH and current folder, which must not change. The last tests
 * read a child's output through OutputReadAhead, to its end or until stopped.
 */
#include "platform/Process.h"
#include "frame/ToolRun.h"
#include "platform/ToolNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    // Backslashes are special only in front of a double quote: each pair there gives one
    // backslash, and one left over makes the quote literal. So a\\\"b becomes a\"b, while a\\b
    // keeps both. In "C:\Program Files\x\" the last quote is therefore literal, and the end of the
    // text closes the quoted part. Single quotes group nothing, and $HOME and backticks pass
    // unchanged, as no shell reads the line.
    struct Case {
        const char* text;
        QStringList args;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(x"y z"w)", {"xy zw"}},
        {R"("")", {""}},
        {R"(a "" b)", {"a", "", "b"}},
        {R"(\"a\")", {"\"a\""}},
        {R"(a\\b c\d)", {R"(a\\b)", R"(c\d)"}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"("C:\Program Files\x\")", {R"(C:\Program Files\x")"}},
        // A doubled quote inside quotes is a literal quote and ends the quoted part.
        {R"("a""b" c)", {"a\"b c"}},
        {R"("a"""b" c)", {"a\"b", "c"}},
        {R"(-c "/tmp/x y/$HOME `id`.cue" -p --gui)",
         {"-c", "/tmp/x y/$HOME `id`.cue", "-p", "--gui"}},
        {R"('single quoted')", {"'single", "quoted'"}},
    };
    // The doubled quote traced: in "a""b" c the pair gives a quote and ends the quoted part, b
    // follows, and the next quote opens a new part that takes in the space, so one argument
    // results. In "a"""b" c the third quote opens the part and the one after b closes it, so the
    // space separates.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandLine(c.text), c.args);
    }
}

TEST(Process, RunnableFilesAndPathSearch) {
    QTemporaryDir dir;
    // Content and execute permission are set apart from each other, so the cases can show that
    // either alone is not enough.
    auto make = [&](const char* name, const QByteArray& content, bool exec) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        if (exec) {
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        return path;
    };
    struct Case {
        QString path;
        bool runnable;
    } cases[] = {
        {make("script", "#!/bin/sh\n", true), true},
        {make("script-noexec", "#!/bin/sh\n", false), false},
        {make("text", "echo hi\n", true), false},
        {make("empty", "", true), false},
        {make("fake-elf",
              "\x7f"
              "ELF",
              true),
         true},
        {SearchPath("true"), true},
        {dir.path(), false},
        {dir.path() + "/missing", false},
    };
    // A runnable file needs the execute permission and a start that the system can load, "#!" or
    // the ELF mark. Plain text with the permission is refused, while the four bytes of the fake
    // ELF file pass, so no more than the start is judged. A folder is refused although folders
    // normally carry execute permission.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(IsRunnable(c.path), c.runnable);
    }
    EXPECT_TRUE(SearchPath("sh").endsWith("/sh"));
    EXPECT_EQ(SearchPath("no-such-program-anywhere"), "");
    // A name with a folder in it is taken as a path and not looked up in PATH; if nothing is
    // there, the result is empty.
    EXPECT_EQ(SearchPath(dir.path() + "/script"), dir.path() + "/script");
    EXPECT_EQ(SearchPath(dir.path() + "/missing"), "");
}

TEST(ToolNames, MapsWindowsNamesAndFindsTools) {
    struct Case {
        const char* windows;
        const char* debian;
    } names[] = {
        {"vcdxbuild.exe", "vcdxbuild"},
        {"CDRDAO.EXE", "CDRDAO"},
        {"jpeg2yuv1.exe", "jpeg2yuv"},
        {"jpeg2yuv1", "jpeg2yuv"},
        {"mpeg2enc-pth-nosse.exe", "mpeg2enc"},
        {"sh.exe", "/bin/sh"},
        {"sh", "/bin/sh"},
        {"mplex", "mplex"},
        {"bbDMUX.exe", "pelm-bbdmux"},
        {"bbdmux.exe", "pelm-bbdmux"},
    };
    // The ending .exe goes in either case, and the rest keeps its spelling, as CDRDAO shows. Names
    // with an entry of their own, such as bbdmux, are found whatever their case.
    for (const auto& n : names) {
        SCOPED_TRACE(n.windows);
        EXPECT_EQ(DebianToolName(n.windows), n.debian);
    }

    const QString fixtures = QStringLiteral(PELM_FIXTURES "/tools/");
    // The setting names a file in the tools folder, not the folder; toolsFolder() gives the part
    // up to and including the last slash.
    setToolsPath(fixtures + "cygwin1.dll");
    EXPECT_EQ(toolsFolder(), fixtures);
    EXPECT_EQ(ToolFile("print-args.exe"), fixtures + "print-args");
    // A tools folder is used alone: no fall-back to PATH.
    EXPECT_EQ(ToolFile("vcdxbuild.exe"), "");
    EXPECT_FALSE(ToolPresent("vcdxbuild.exe"));
    EXPECT_TRUE(ToolPresent("cygwin1.dll"));
    EXPECT_TRUE(ToolPresent("cygz.dll"));
    // The shell maps to an absolute path, so a tools folder does not change where it is found.
    EXPECT_EQ(ToolFile("sh.exe"), "/bin/sh");

    // An empty setting brings back the search in PATH. print-args, found in the fixtures folder
    // before, is now gone, which shows that the old folder is no longer used.
    setToolsPath("");
    EXPECT_EQ(toolsFolder(), "");
    EXPECT_EQ(ToolFile("vcdxbuild.exe"), SearchPath("vcdxbuild"));
    EXPECT_EQ(ToolFile("jpeg2yuv1.exe"), SearchPath("jpeg2yuv"));
    EXPECT_EQ(ToolFile("print-args.exe"), "");
    // The Cygwin library counts as present even with no tools folder to hold it.
    EXPECT_TRUE(ToolPresent("cygwin1.dll"));
}

// Our own programs come with this one: beside the program file first, then
// PATH; the tools folder of the outside tools never holds them.
TEST(ToolNames, OwnProgramsAreFoundBesideTheProgramThenOnPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.path() + "/program";
    const QString onPath = dir.path() + "/path";
    const QString tools = dir.path() + "/tools";
    // The same file stands in all three folders, so the path returned tells which place was
    // chosen.
    for (const QString& folder : {program, onPath, tools}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + "/pelm-bbdmux");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The test's folder goes in front, so a pelm-bbdmux installed on the machine cannot be found
    // before it.
    qputenv("PATH", (onPath + ":" + QString::fromLocal8Bit(oldPath)).toLocal8Bit());
    // The guard puts PATH back also when a failed ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });

    EXPECT_TRUE(IsOwnTool("pelm-bbdmux"));
    EXPECT_FALSE(IsOwnTool("mplex"));
    EXPECT_EQ(FindOwnTool("pelm-bbdmux", program), program + "/pelm-bbdmux");
    // The parent folder holds no such file itself, so the search moves on to PATH; an empty folder
    // name does the same.
    EXPECT_EQ(FindOwnTool("pelm-bbdmux", dir.path()), onPath + "/pelm-bbdmux");
    EXPECT_EQ(FindOwnTool("pelm-bbdmux", QString()), onPath + "/pelm-bbdmux");
    // A file that cannot run beside the program does not hide the one on PATH.
    QFile::setPermissions(program + "/pelm-bbdmux", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(FindOwnTool("pelm-bbdmux", program), onPath + "/pelm-bbdmux");

    setToolsPath(tools + "/cygwin1.dll");
    // Our own program is looked up by OwnToolFile even while a tools folder is set that has a file
    // of that name.
    EXPECT_EQ(ToolFile("bbDMUX.exe"), OwnToolFile("pelm-bbdmux"));
    EXPECT_NE(ToolFile("bbDMUX.exe"), tools + "/pelm-bbdmux");
    EXPECT_TRUE(ToolPresent("bbdmux.exe"));
    // The guard covers PATH alone, so the tools setting is reset here for the tests that follow.
    setToolsPath("");
}

// The encoder: the file the TMPGEnc setting names (or the "tmpgenc" beside it);
// without a setting our own pelm-tmpgenc, found like our other programs.
TEST(ToolNames, TheEncoderIsTheSettingOrOurOwnProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString onPath = dir.path() + "/path";
    const QString t = dir.path() + "/t";
    for (const QString& file : {onPath + "/pelm-tmpgenc", t + "/tmpgenc", t + "/mine"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });
    // The program is expected even where it is not present: the bare name without a setting, or
    // the setting unchanged, so a message can still name it. A setting of blanks counts as none.
    // In the last case ours is on PATH, yet a setting that leads nowhere does not fall back to it.
    struct Case {
        const char* what;
        QString setting;
        QString path;
        QString program;
        bool present;
    } cases[] = {
        {"no setting, ours on PATH", "", onPath + ":/usr/bin", onPath + "/pelm-tmpgenc", true},
        {"no setting, ours nowhere", "  ", "/usr/bin:/bin", "pelm-tmpgenc", false},
        {"a Windows name, tmpgenc beside it", t + "/TMPGEnc.exe", "/usr/bin", t + "/tmpgenc", true},
        {"a file of another name", t + "/mine", "/usr/bin", t + "/mine", true},
        {"nothing there", dir.path() + "/x/TMPGEnc.exe", onPath, dir.path() + "/x/TMPGEnc.exe",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PATH is replaced as a whole, so a case does not see the folders of the one before it.
        qputenv("PATH", c.path.toLocal8Bit());
        EXPECT_EQ(TmpgencProgram(c.setting), c.program);
        EXPECT_EQ(TmpgencPresent(c.setting), c.present);
    }

    // The encoder's PATH has the tools folder first; without a tools folder it
    // keeps the program's. The program's own PATH never changes.
    qputenv("PATH", "/usr/bin:/bin");
    setToolsPath(t + "/cygwin1.dll");
    // The folder enters PATH without its trailing slash.
    EXPECT_EQ(ToolsFolderFirstSearchPath(), t + ":/usr/bin:/bin");
    EXPECT_EQ(ToolsFolderFirstEnvironment(), QStringList{"PATH=" + t + ":/usr/bin:/bin"});
    setToolsPath("");
    EXPECT_EQ(ToolsFolderFirstSearchPath(), "");
    // An empty list stands for no change: a tool started with it gets this process's PATH, as the
    // "none" case of the next test shows.
    EXPECT_TRUE(ToolsFolderFirstEnvironment().isEmpty());
    EXPECT_EQ(qgetenv("PATH"), "/usr/bin:/bin");
}

// A search path reaches the started tool alone: while the tool runs, and
// after, this process's PATH is what it was.
TEST(ToolNames, ASearchPathIsTheToolsPathOnly) {
    const QByteArray path = qgetenv("PATH");
    // The blank in "/tools first" checks that the value reaches the tool in one piece.
    struct Case {
        const char* what;
        QStringList environment;
        QString childPath;
    } cases[] = {
        {"a search path",
         {"PATH=/tools first:" + QString::fromLocal8Bit(path)},
         "/tools first:" + QString::fromLocal8Bit(path)},
        {"none", {}, QString::fromLocal8Bit(path)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        QList<QByteArray> parentPaths;
        // The escaped quotes reach the shell as echo "$PATH", so it is the child that fills in the
        // value, from its own environment.
        const ToolRunResult r = RunTool(
            "sh", R"(-c "echo \"$PATH\"")",
            [&](qint64, const QString& line, bool&) {
                // The handler runs in this process, so the PATH it reads as a line arrives is the
                // parent's.
                lines << line;
                parentPaths << qgetenv("PATH");
            },
            nullptr, QString(), c.environment);
        ASSERT_TRUE(r.started) << r.error.toStdString();
        EXPECT_EQ(r.exitCode, 0);
        // Ends the test before lines[0] is read from an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], c.childPath) << lines.join('|').toStdString();
        for (const QByteArray& p : parentPaths) {
            EXPECT_EQ(p, path);
        }
        EXPECT_EQ(qgetenv("PATH"), path);
    }
}

// The tool runs in the working folder; this program's current folder stays,
// also for the handlers that run while the tool does.
TEST(ToolRun, OnlyTheToolRunsInTheWorkingFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString here = QDir::currentPath();
    QStringList lines;
    QStringList parentFolders;
    const ToolRunResult r = RunTool(
        "sh", R"(-c "pwd")",
        [&](qint64, const QString& line, bool&) {
            lines << line;
            parentFolders << QDir::currentPath();
        },
        nullptr, folder.path());
    ASSERT_TRUE(r.started) << r.error.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    // The temporary folder may be reached through a link, and pwd may print either path, so both
    // are resolved before they are compared.
    EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(),
              QFileInfo(folder.path()).canonicalFilePath());
    for (const QString& f : parentFolders) {
        EXPECT_EQ(f, here);
    }
    EXPECT_EQ(QDir::currentPath(), here);

    // If the folder cannot be entered, the tool must not run somewhere else instead: nothing is
    // started and the error names the folder. No handlers are needed for this call.
    const ToolRunResult missing =
        RunTool("sh", R"(-c "pwd")", nullptr, nullptr, folder.path() + "/gone");
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, "Cannot change to the folder " + folder.path() + "/gone");
}

namespace {

// Starts `script` under sh with its output for an OutputReadAhead.
void StartShell(ChildProcess& child, const QString& script) {
    // ASSERT can only be used in a function that returns nothing, and it leaves just this
    // function, not the test that called it. The script is passed as an argument of its own, so it
    // needs no quoting for SplitCommandLine.
    QString error;
    ASSERT_TRUE(child.start(SearchPath("sh"), {"-c", script}, &error)) << error.toStdString();
}

} // namespace

TEST(OutputReadAhead, HandsOverTheOutputInOrderWhateverItsSize) {
    QTemporaryDir dir;
    // More than the blocks read ahead hold together, in pieces of odd sizes.
    QByteArray content;
    for (int i = 0; content.size() < 5 * 1024 * 1024 + 17; ++i) {
        content += QByteArray::number(i * 7919) + (i % 13 == 0 ? "\n" : " ");
    }
    const QString file = dir.filePath("content");
    {
        // The inner scope closes the file, so the content is written out before cat reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const struct {
        const char* name;
        QString script;
        QByteArray expected;
    } cases[] = {
        {"no output", "true", {}},
        {"a line", "echo one", "one\n"},
        {"a large file", "cat '" + file + "'", content},
        {"pieces with pauses", "echo a; sleep 0.2; printf b; sleep 0.2; echo c", "a\nbc\n"},
    };
    for (const auto& c : cases) {
        ChildProcess child;
        StartShell(child, c.script);
        OutputReadAhead output(child);
        QByteArray got;
        const char* data = nullptr;
        // Each call gives the number of bytes and points data at them; a negative number ends the
        // loop, while 0 would not. The bytes are copied before the next call sets data again. How
        // the output is cut into blocks does not matter, since the pieces are joined before the
        // comparison.
        for (qint64 n; (n = output.next(&data)) >= 0;) {
            got.append(data, n);
        }
        // The end is lasting: asking again gives -1 once more and does not block.
        EXPECT_EQ(output.next(&data), -1) << c.name;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not five megabytes of
        // content.
        EXPECT_TRUE(got == c.expected) << c.name << ": " << got.size() << " bytes";
        EXPECT_TRUE(child.waitForExit(5000)) << c.name;
    }
}

TEST(OutputReadAhead, StopLeavesAQuietProgramAtOnceAndRunning) {
    // With exec the sleep takes the shell's place, so the child ended below is the very process
    // that keeps the output open.
    ChildProcess child;
    // Writes a line, then nothing for a long time without ending.
    StartShell(child, "echo ready; exec sleep 30");
    OutputReadAhead output(child);
    const char* data = nullptr;
    // The six bytes of "ready\n" come at once; the reader does not hold them back until a block is
    // full.
    ASSERT_EQ(output.next(&data), 6);
    EXPECT_EQ(QByteArray(data, 6), "ready\n");
    output.stop();
    // After a stop, next() answers as it does at the end of the output, so a reading loop ends the
    // same way.
    EXPECT_EQ(output.next(&data), -1);
    // The stop did not wait for the output's end, which comes with the program's:
    // the program still runs. Ending it still works.
    EXPECT_FALSE(child.waitForExit(0));
    child.end(500);
    // The sleep would last 30 seconds, so an exit within five comes from end().
    EXPECT_TRUE(child.waitForExit(5000));
}
