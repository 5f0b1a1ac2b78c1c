/*
 * Runs the vcdxbuild program installed on the machine, once through RunConsoleApp and then through
 * GetVcdxbuildVersion, and compares the first line it prints.
 */
#include "frame/ConsoleApp.h"
#include "frame/ToolRun.h"
#include "platform/ToolNames.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(RunConsoleApp, RunsTheRealVcdxbuild) {
    setToolsPath("");
    const QString tool = ToolFile("vcdxbuild.exe");
    ASSERT_FALSE(tool.isEmpty()) << "vcdxbuild is not installed";
    QStringList lines;
    const int code = RunConsoleApp(tool, "-V", &lines);
    EXPECT_EQ(code, 0);
    // ASSERT ends the test here, because first() may not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("vcdxbuild (GNU VCDImager) "))
        << lines.first().toStdString();
}

TEST(GetVcdxbuildVersion, FirstLineOfTheRealToolOrNotAvailable) {
    setToolsPath("");
    EXPECT_TRUE(GetVcdxbuildVersion().startsWith("vcdxbuild (GNU VCDImager) "))
        << GetVcdxbuildVersion().toStdString();
    // A tools folder without vcdxbuild: the tool is not looked for on PATH.
    setToolsPath(QStringLiteral(PELM_FIXTURES "/tools/cygwin1.dll"));
    EXPECT_EQ(GetVcdxbuildVersion(), "n/a");
    // Takes the fixture path out again for later tests.
    setToolsPath("");
}
