// Every command line the program builds keeps each path one argument, whatever
// it holds ("", ', $, ;, blanks, backslashes), and only validated numbers reach
// the still encoder's shell script: the script runs for real under /bin/sh.
#include "QStringPrint.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "production/AudioBatchJobs.h"
#include "production/BurnCommandLine.h"
#include "production/ChangeMenu.h"
#include "production/ImageBuild.h"
#include "production/StillMenu.h"
#include "project/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// PELM_FIXTURES has to be a string literal, since it is joined to the path at compile time. The
// program prints each argument in brackets on a line of its own, which is the output the script
// test expects.
const QString kPrintArgs = QStringLiteral(PELM_FIXTURES "/tools/print-args");

// Folders and names that a shell or a careless split would break apart.
const QStringList kNames = {
    "/t/plain.bin",
    "/t/my disc.bin",
    "/t/a \"quoted\" name.bin",
    "/t/it's.bin",
    "/t/$HOME and `id`.bin",
    "/t/x; touch pwned; #.bin",
    "/t/ends in backslash\\",
    "/t/back\\\"slash.bin",
    "/t/two  blanks .bin",
};

} // namespace

// Each builder's line is split again and compared with the list of arguments that went in, so a
// lost quote shows up as an extra, cut or changed argument.
TEST(CommandLines, EveryBuilderKeepsAPathOneArgument) {
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = name.left(name.lastIndexOf('/'));
        // The other checks rest on this one: splitting must undo quoting exactly.
        EXPECT_EQ(SplitCommandLine(QuoteArgument(name)), QStringList{name});
        EXPECT_EQ(
            SplitCommandLine(VcdxbuildParams(name, folder, false)),
            QStringList({"-c", CueFileOf(name), "-b", name, folder + "/PELM.xml", "-p", "--gui"}));
        // Now the name serves as the folder, so its odd characters stand in the middle of a path.
        // With no image path the -c and -b pairs drop out.
        EXPECT_EQ(SplitCommandLine(VcdxbuildParams(QString(), name, true)),
                  QStringList({name + "/PELM.xml", "-p", "--gui", "--sector-2336"}));
        CdrdaoSettings s;
        s.device = name;
        s.speedText = "12x";
        EXPECT_EQ(SplitCommandLine(CdrdaoWriteParams(s, name)).last(), name);
        const QStringList write = SplitCommandLine(CdrdaoWriteParams(s, name));
        // The option is looked up and compared with the argument after it, which leaves the order
        // of the other cdrdao options free.
        EXPECT_EQ(write.mid(write.indexOf("--device"), 2), QStringList({"--device", name}));
        CdrdaoCopySource source;
        source.device = "/dev/sr1";
        source.dataFile = name;
        const QStringList copy = SplitCommandLine(CdrdaoCopyParams(s, source));
        EXPECT_EQ(copy.mid(copy.indexOf("--datafile"), 2), QStringList({"--datafile", name}));
        // The same name is the output and the first input, so it must survive in both places.
        const ToolCommand mux = MultiplexerRun(StillTools{}, "6", name, {name, "/t/lo.m1v"});
        EXPECT_EQ(SplitCommandLine(mux.parameters),
                  QStringList({"-f", "6", "-o", name, name, "/t/lo.m1v"}));
        EXPECT_EQ(SplitCommandLine(StreamInfoRun("vcdxminfo", name).parameters),
                  QStringList({name, "-i", "-p", "--gui"}));
        EXPECT_EQ(SplitCommandLine(OpenCommandFor(name)), QStringList({name, "/l", "%1"}));
        EXPECT_EQ(SplitCommandLine(BatchRunParameters(name + "/")),
                  QStringList({"/batch", name + "/pelm.tbe"}));
    }
}

// The encoder pipeline is one /bin/sh script: run it with argument printers in
// place of jpeg2yuv and mpeg2enc, and see each name arrive whole.
TEST(CommandLines, StillEncoderScriptKeepsNamesWholeUnderTheShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StillTools tools;
    // Both ends of the pipe are printers. What the first one prints goes into the pipe, so the
    // output read below holds the second one's arguments only.
    tools.jpeg2yuv = kPrintArgs;
    tools.mpeg2enc = kPrintArgs;
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString stream = dir.path() + name;
        // The size is given with blanks around it and must reach the encoder as a bare 120.
        const ToolCommand run =
            EncoderRun(tools, "25", dir.path() + "/1a.jpeg", " 120 ", "6", stream);
        const QStringList args = SplitCommandLine(run.parameters);
        // The whole script has to be one argument after -c, or the shell would take its rest as
        // positional parameters.
        ASSERT_EQ(args.size(), 2);
        EXPECT_EQ(args[0], "-c");
        QProcess sh;
        // A name that broke out of its quotes would run in this folder: the file from "touch
        // pwned" would land here and be found by the last check.
        sh.setWorkingDirectory(dir.path());
        sh.start("/bin/sh", args);
        ASSERT_TRUE(sh.waitForFinished(10000));
        const QString out = QString::fromUtf8(sh.readAll());
        EXPECT_EQ(out, "[-v]\n[1]\n[-T]\n[120]\n[-f]\n[6]\n[-o]\n[" + stream + "]\n");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST(CommandLines, StillSizesAreNumbersOrRefused) {
    struct Case {
        const char* text;
        int size; // 0: refused
    };
    // Sizes run from 1 to 10000, both ends included. Blanks around the number are dropped, but a
    // blank inside it or an exponent is refused.
    const Case cases[] = {
        {"120", 120}, {" 30 ", 30}, {"1", 1}, {"10000", 10000}, {"120; touch x; #", 0},
        {"$(id)", 0}, {"", 0},      {"0", 0}, {"-5", 0},        {"10001", 0},
        {"12 0", 0},  {"1e3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.size) {
            EXPECT_EQ(StillTargetSize(c.text), c.size);
            continue;
        }
        EXPECT_THROW(StillTargetSize(c.text), EConvertError);
        // The builder itself must throw, so that no script is ever returned with such a text in
        // it.
        EXPECT_THROW(EncoderRun(StillTools{}, "25", "/t/1a.jpeg", c.text, "6", "/t/s.m1v"),
                     EConvertError);
    }
}

TEST(CommandLines, DesktopEntryProgramIsQuotedByTheDesktopRules) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // Two layers of escaping add up. Inside the double quotes a quote, dollar, backtick or
    // backslash gets a backslash, and then every backslash is doubled: one backslash in the path
    // ends as four. A percent sign is doubled because it starts a field code, while an apostrophe
    // or semicolon stays as it is.
    const Case cases[] = {
        {"/usr/bin/pelm", R"("/usr/bin/pelm")"},
        {"/opt/my apps/pelm", R"("/opt/my apps/pelm")"},
        {"/opt/a\"b/pelm", R"("/opt/a\\"b/pelm")"},
        {"/opt/$x`y`/pelm", R"("/opt/\\$x\\`y\\`/pelm")"},
        {"/opt/back\\slash/pelm", R"("/opt/back\\\\slash/pelm")"},
        {"/opt/100%/pelm", R"("/opt/100%%/pelm")"},
        {"/opt/it's;/pelm", R"("/opt/it's;/pelm")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecProgram(c.path), c.exec) << c.path;
}
