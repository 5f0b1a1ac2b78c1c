/*
 * Checks the readers of Linux system texts (memory figures, processor entries, the system's
 * display name) and then the live object that serves such facts. The readers take the text as an
 * argument, so the tables can feed them old, damaged and empty input on any machine. What cannot
 * be read comes back as 0 or an empty string, not as an error. The last test swaps the shared
 * object for a double and has to put it back.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>
#include <vector>

using namespace pelm;

TEST(SystemInfoReaders, MemInfo) {
    struct Case {
        const char* text;
        // In bytes, while the text counts in kB: 8388608 kB * 1024 is 8589934592. 0 stands for a
        // figure that could not be read.
        qint64 total, available;
    };
    // A figure needs the unit kB, so "5 MB" is not taken. The largest case fits 64 bits as kB, but
    // times 1024 it would pass the limit of about 9.22e18.
    const std::vector<Case> cases = {
        {"MemTotal:        8388608 kB\nMemFree:          100 kB\nMemAvailable:    2097152 kB\n",
         8589934592LL, 2147483648LL},
        // an older kernel without MemAvailable: the free memory
        {"MemTotal: 1000 kB\nMemFree: 250 kB\n", 1024000, 256000},
        // the first entry counts; damaged figures give nothing
        {"MemTotal: 10 kB\nMemTotal: 20 kB\nMemAvailable: x kB\nMemFree: 5 MB\n", 10240, 0},
        {"MemTotal: 99999999999999999999 kB\nMemAvailable: -5 kB\n", 0, 0},
        {"MemTotal: 9223372036854775 kB\n", 0, 0}, // would overflow as bytes
        {"", 0, 0},
        {"no colon here\n:\nMemTotal:\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MemoryStatus s = ParseMemInfo(c.text);
        EXPECT_EQ(s.totalBytes, c.total);
        EXPECT_EQ(s.availableBytes, c.available);
    }
}

TEST(SystemInfoReaders, ProcessorAndSystemNames) {
    // The first processor's entry wins, and the blanks around the colon are not part of the name.
    EXPECT_EQ(ParseCpuModelName("processor\t: 0\nvendor_id\t: X\nmodel name\t: Fast CPU @ 2.80GHz\n"
                                "processor\t: 1\nmodel name\t: Other\n"),
              "Fast CPU @ 2.80GHz");
    EXPECT_EQ(ParseCpuModelName("processor\t: 0\nHardware\t: board\n"), "");
    struct Case {
        const char* text;
        const char* name;
    };
    // Quotes follow shell rules: inside double quotes a backslash before a quote, a backslash or a
    // dollar sign is dropped, while inside single quotes it stays as written. A carriage return at
    // the line's end is not part of the name, and a missing closing quote still gives the text.
    const std::vector<Case> cases = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single quoted \\n kept'\r\n", "Single quoted \\n kept"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"", "Say \"hi\" \\ $HOME"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME=\"unterminated", "unterminated"},
        {"NAME=Nothing pretty\n", ""},
        {"PRETTY_NAME=\"\\", "\\"}, // a lone backslash at the end stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseOsReleasePrettyName(c.text), QString::fromUtf8(c.name));
    }
}

TEST(SystemInfoReaders, OneProcessorsClockFromCpuInfo) {
    // Every processor has its own "cpu MHz" line: the clock is one of them,
    // never their sum.
    const char* eightCores = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Fast CPU\n"
                             "cpu MHz\t\t: 2096.064\ncache size\t: 16384 KB\n\n"
                             "processor\t: 1\ncpu MHz\t\t: 2096.064\n\nprocessor\t: 2\n"
                             "cpu MHz\t\t: 2096.064\n\nprocessor\t: 3\ncpu MHz\t\t: 2096.064\n\n"
                             "processor\t: 4\ncpu MHz\t\t: 2096.064\n\nprocessor\t: 5\n"
                             "cpu MHz\t\t: 2096.064\n\nprocessor\t: 6\ncpu MHz\t\t: 2096.064\n\n"
                             "processor\t: 7\ncpu MHz\t\t: 2096.064\n";
    struct Case {
        const char* text;
        // 0 means that no usable clock was found, which covers a word, a negative figure and a
        // line without a colon.
        double mhz;
    };
    const std::vector<Case> cases = {
        {eightCores, 2096.064},
        // cores at different clocks: the first one's
        {"processor : 0\ncpu MHz : 800.000\nprocessor : 1\ncpu MHz : 3400.5\n", 800.0},
        {"cpu MHz\t: fast\n", 0},
        {"cpu MHz\t: -5\n", 0},
        {"cpu MHz\n", 0},
        {"processor\t: 0\nBogoMIPS\t: 48.00\n", 0}, // a machine that does not say
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseCpuMHz(c.text), c.mhz);
    }
}

TEST(SystemInfoReaders, TheRealMachineAndATestDouble) {
    // Kept as a reference so that the last check can compare addresses and show that the very same
    // object is back.
    SystemInfo& real = systemInfo();
    EXPECT_GT(real.memory().totalBytes, 0);
    EXPECT_LE(real.memory().availableBytes, real.memory().totalBytes);
    EXPECT_GE(real.processorCount(), 1);
    EXPECT_FALSE(real.systemName().isEmpty());

    FixedSystemInfo fixed;
    fixed.Processors = 4;
    // The call returns the double it replaces, or null when there was none, so this also fails if
    // an earlier test left one installed.
    EXPECT_EQ(setSystemInfo(&fixed), nullptr);
    EXPECT_EQ(systemInfo().processorCount(), 4);
    // The double lives on this test's stack; left installed, it would leave later callers of
    // systemInfo() with a dangling pointer.
    EXPECT_EQ(setSystemInfo(nullptr), &fixed);
    EXPECT_EQ(&systemInfo(), &real);
}
