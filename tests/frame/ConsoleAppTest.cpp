#include "frame/ConsoleApp.h"
#include "Waits.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <signal.h>

using namespace pelm;

namespace {

const QString kTools = QStringLiteral(PELM_FIXTURES "/tools/");
const QString kStandin = kTools + "console-standin";

struct RunResult {
    int exitCode = -1;
    QStringList calls;
    QStringList list;
    qint64 pid = 0;
};

RunResult run(const QString& file, const QString& params, bool withList,
              const std::function<bool(const QString&)>& abortOn = nullptr) {
    RunResult r;
    r.exitCode = RunConsoleApp(file, params, withList ? &r.list : nullptr,
                               [&](qint64 pid, const QString& line, bool& abort) {
                                   r.pid = pid;
                                   r.calls << line;
                                   if (abortOn && abortOn(line)) {
                                       abort = true;
                                   }
                               });
    return r;
}

QString digits(int from, int count) {
    QString s;
    for (int i = from; i < from + count; ++i) {
        s += QChar(u'0' + i % 10);
    }
    return s;
}

bool processGone(qint64 pid) {
    return !QFile::exists(QString("/proc/%1").arg(pid));
}

} // namespace

TEST(RunConsoleApp, CutsOutputIntoLinesForListAndCallback) {
    const QString p1 = digits(0, 256), p2 = digits(256, 256), p3 = digits(512, 88);
    const QString logLine = R"(<log level="information">writing</log>)";
    const QString unclosed = R"(<log level="warning">no closing tag)";
    const QString marginText =
        "front margin set smaller than recommended (0 < 15 sectors) for disc type used";
    struct Case {
        const char* mode;
        bool withList;
        QStringList calls;
        QStringList list;
        int exitCode;
    } cases[] = {
        {"silent", true, {""}, {""}, 0},
        {"silent", false, {""}, {}, 0},
        {"two-lines", true, {"a", "b", ""}, {"a", "b"}, 3},
        {"long-line", true, {p1, p2, p3, ""}, {p1, p2, p3}, 0},
        // The first line reaches the list because the flag starts set; a line
        // ended by a carriage return alone reaches only the callback after that.
        {"progress", true, {"10%", "20%", "done", ""}, {"10%", "done"}, 0},
        {"log", true, {"writing", ""}, {"writing"}, 0},
        {"log", false, {logLine, ""}, {}, 0},
        {"log-unclosed", true, {unclosed, ""}, {unclosed}, 0},
        // the text runs to the closing tag, a raw "<" inside it included
        {"log-lt", true, {marginText, ""}, {marginText}, 0},
        {"crlf", true, {"x", "", "y", "", ""}, {"x", "", ""}, 0},
        {"nul", true, {"ab", ""}, {"ab"}, 0},
        // Output closed, program still running: the runner stops waiting after 500 ms.
        {"closes-output", true, {""}, {""}, kStillActive},
        // Reading goes on while anything the tool started still writes.
        {"background", true, {"early", "late", ""}, {"early", "late"}, 0},
        {"crash", true, {"partial"}, {"partial"}, 128 + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode).arg(c.withList).toStdString());
        QTemporaryDir dir;
        const RunResult r = run(kStandin, QString("%1 \"%2\"").arg(c.mode, dir.path()), c.withList);
        EXPECT_EQ(r.calls, c.calls);
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_GT(r.pid, 0);
        // A tool still running ends now.
        pelm::testing::WriteTestFile(dir.filePath("go"), "");
    }
}

TEST(RunConsoleApp, HandsLogTextToACallerWithoutAList) {
    QStringList calls;
    RunConsoleApp(
        kStandin, "log-lt", nullptr, [&](qint64, const QString& line, bool&) { calls << line; },
        LogElements::Text);
    EXPECT_EQ(calls, QStringList({"front margin set smaller than recommended (0 < 15 sectors) for "
                                  "disc type used",
                                  ""}));
}

// The lines must not depend on where the pipe happened to split the output:
// each output is fed in two blocks split at every position, and in blocks of
// one byte, and must give the lines of the output fed whole.
TEST(ConsoleLineCutter, GivesTheSameLinesWhereverTheOutputIsSplit) {
    const QByteArray longLine = QByteArray(600, 'x') + "\n";
    const QByteArray outputs[] = {
        "a\nb\n",
        "10%\r20%\rdone\n",
        "x\r\ny\r\n",
        "ab" + QByteArray(1, '\0') + "cd\nlast without end",
        longLine,
        QByteArray(256, 'y') + "\n" + QByteArray(255, 'z') + "\r\n",
        "<log level=\"warning\">front margin (0 < 15 sectors)</log>\nnext\n",
    };
    struct Cut {
        QStringList list;
        QStringList calls;
        bool operator==(const Cut&) const = default;
    };
    const auto cut = [](const QByteArray& out, const QList<qsizetype>& splits) {
        Cut c;
        const TConsoleLineEvent onLine = [&](qint64, const QString& l, bool&) { c.calls << l; };
        ConsoleLineCutter cutter(&c.list, onLine, 1, false);
        qsizetype at = 0;
        for (const qsizetype to : splits) {
            cutter.feed(out.constData() + at, to - at);
            at = to;
        }
        cutter.feed(out.constData() + at, out.size() - at);
        cutter.finish();
        return c;
    };
    for (const QByteArray& out : outputs) {
        SCOPED_TRACE(out.left(40).toStdString());
        const Cut whole = cut(out, {});
        for (qsizetype at = 0; at <= out.size(); ++at) {
            ASSERT_EQ(cut(out, {at}), whole) << "split at " << at;
        }
        QList<qsizetype> bytes;
        for (qsizetype at = 1; at < out.size(); ++at) {
            bytes << at;
        }
        EXPECT_EQ(cut(out, bytes), whole);
    }
    const Cut longCut = cut(longLine, {});
    EXPECT_EQ(longCut.list, QStringList({QString(256, 'x'), QString(256, 'x'), QString(88, 'x')}));
}

// Lines are looked at many bytes at a time: a NUL, a "<" of a log element or a
// byte beyond ASCII must count for the line it is in wherever it sits, just
// before the line's end or just after it at the start of the next line, and
// however long the line is.
TEST(ConsoleLineCutter, FindsEveryByteThatNeedsCareWhereverItSits) {
    const QByteArray umlaut = "\xc3\xb6";
    const QByteArray log = "<log level=\"information\">T</log>";
    struct Mark {
        const char* name;
        QByteArray bytes;
    } marks[] = {{"nul", QByteArray(1, '\0')}, {"umlaut", umlaut}, {"log", log}};
    for (const Mark& mark : marks) {
        for (int length = 0; length <= 40; ++length) {
            for (int at = 0; at <= length; ++at) {
                SCOPED_TRACE(
                    QString("%1 length %2 at %3").arg(mark.name).arg(length).arg(at).toStdString());
                const QByteArray before(at, 'a');
                const QByteArray after(length - at, 'b');
                // The marked line, a plain one, and a line that starts with
                // the mark right after the plain one's end.
                const QByteArray out = before + mark.bytes + after + "\n" +
                                       QByteArray(length, 'c') + "\r" + mark.bytes + "d\n";
                QStringList want;
                if (mark.bytes == log) {
                    want << "T" << QString(length, 'c') << "T";
                } else if (mark.bytes == umlaut) {
                    want << QString::fromUtf8(before + umlaut + after) << QString(length, 'c')
                         << QString::fromUtf8(umlaut + "d");
                } else {
                    want << QString(before) << QString(length, 'c') << "";
                }
                QStringList list;
                QStringList calls;
                const TConsoleLineEvent onLine = [&](qint64, const QString& l, bool&) {
                    calls << l;
                };
                ConsoleLineCutter cutter(&list, onLine, 1, false);
                cutter.feed(out.constData(), out.size());
                cutter.finish();
                ASSERT_EQ(calls, want + QStringList{""});
                ASSERT_EQ(list, QStringList({want[0], want[2]}));
            }
        }
    }
}

// The cutter fills the same string for every line it hands over: the lines a
// reader keeps must stay as they were whatever follows, text beyond ASCII is
// decoded as the system's 8-bit text, and "log level" without a tag is text.
TEST(ConsoleLineCutter, ReadersKeepTheirLinesAndTextIsDecoded) {
    const QByteArray out = "a longer first line\n"
                           "short\n"
                           "Gr\xc3\xb6\xc3\x9f"
                           "e\n"
                           "bad \xff byte\n"
                           "log level: 3 > 2\n"
                           "<log level=\"information\">after</log>\n"
                           "x";
    const QStringList want = {"a longer first line",
                              "short",
                              QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                "e"),
                              QString::fromLocal8Bit("bad \xff byte"),
                              "log level: 3 > 2",
                              "after",
                              "x"};
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList);
        QStringList list;
        QStringList kept;
        const TConsoleLineEvent onLine = [&](qint64, const QString& l, bool&) { kept << l; };
        ConsoleLineCutter cutter(withList ? &list : nullptr, onLine, 1, true);
        cutter.feed(out.constData(), out.size());
        cutter.finish();
        EXPECT_EQ(kept, want);
        // The last line has no line feed: only the callback gets it.
        EXPECT_EQ(list, withList ? want.mid(0, want.size() - 1) : QStringList());
    }
}

// The listed lines share their storage: each still ends in a null as a
// string's text does, changing one leaves its neighbours as they were, and a
// line kept alone after the list is gone grows in place without harm.
TEST(ConsoleLineCutter, ListedLinesChangeOneAtATime) {
    QStringList list;
    QString survivor;
    {
        const TConsoleLineEvent none;
        ConsoleLineCutter cutter(&list, none, 1, false);
        QByteArray out;
        for (int i = 0; i < 2000; ++i) {
            out += "line " + QByteArray::number(i) + "\n";
        }
        cutter.feed(out.constData(), out.size());
        cutter.finish();
        ASSERT_EQ(list.size(), 2000);
        for (const QString& line : list) {
            ASSERT_EQ(line.constData()[line.size()], u'\0') << qPrintable(line);
        }
        list[0] += QString(300, u'x');
        list[1].replace(0, 4, "LINE");
        EXPECT_EQ(list[0], "line 0" + QString(300, u'x'));
        EXPECT_EQ(list[1], "LINE 1");
        EXPECT_EQ(list[2], "line 2");
        survivor = list[1500];
    }
    list.clear();
    survivor += QString(500, u'y');
    survivor.prepend(u'>');
    EXPECT_EQ(survivor, ">line 1500" + QString(500, u'y'));
}

// The blocks of kept lines are written again by later runs once no line holds
// them: a list or a single line still held keeps its text whatever later runs
// keep, a reused block gives lines as exact as a new one (shorter lines over
// longer ones, each ended by its null), the memory of a list that is gone is
// what the next run writes into, and the pool keeps no more than 64 MiB.
TEST(ConsoleLineCutter, LaterRunsReuseOnlyTheMemoryNoLineHolds) {
    const auto keep = [](const QByteArray& out) {
        QStringList list;
        const TConsoleLineEvent none;
        ConsoleLineCutter cutter(&list, none, 1, false);
        cutter.feed(out.constData(), out.size());
        cutter.finish();
        return list;
    };
    const auto output = [](int count, const QByteArray& filler) {
        QByteArray out;
        for (int i = 0; i < count; ++i) {
            out += QByteArray::number(i).rightJustified(6, '0') + filler + "\n";
        }
        return out;
    };
    const auto text = [](int count, const QString& filler) {
        QStringList want;
        for (int i = 0; i < count; ++i) {
            want << QString::number(i).rightJustified(6, u'0') + filler;
        }
        return want;
    };
    const QByteArray longFiller(200, 'L');
    const QByteArray mixed = "Gr\xc3\xb6\xc3\x9f"
                             "e";
    struct Case {
        const char* name;
        QByteArray filler;
        QString want;
    } cases[] = {
        {"long lines", longFiller, QString::fromLatin1(longFiller)},
        {"short lines", "s", "s"},
        {"empty text", "", ""},
        {"text beyond ASCII", mixed, QString::fromLocal8Bit(mixed)},
    };
    const int count = 3000; // some blocks of lines of one length
    QStringList held = keep(output(count, "held"));
    std::set<const QChar*> firstRun;
    {
        const QStringList gone = keep(output(count, "gone"));
        for (const QString& line : gone) {
            firstRun.insert(line.constData());
        }
    }
    const QStringList again = keep(output(count, "gone"));
    int reused = 0;
    for (const QString& line : again) {
        reused += firstRun.count(line.constData()) != 0 ? 1 : 0;
    }
    EXPECT_EQ(reused, count);
    QString survivor = held[1234];
    held.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList list = keep(output(count, c.filler));
        ASSERT_EQ(list, text(count, c.want));
        for (const QString& line : list) {
            ASSERT_EQ(line.constData()[line.size()], u'\0') << qPrintable(line);
        }
    }
    EXPECT_EQ(again, text(count, "gone"));

    // 80 MiB of kept text: the list has it all, the pool keeps 64 MiB.
    {
        const QStringList big = keep(output(600000, QByteArray(64, 'b')));
        EXPECT_EQ(big.size(), 600000);
        EXPECT_EQ(big.last(), "599999" + QString(64, u'b'));
    }
    EXPECT_LE(PooledLineBytes(), 64 * 1024 * 1024);
    EXPECT_GT(PooledLineBytes(), 0);
    EXPECT_EQ(survivor, "001234held");
    survivor += "+";
    EXPECT_EQ(survivor, "001234held+");
}

TEST(RunConsoleApp, FindsWindowsNamesAndBareNames) {
    EXPECT_EQ(run(kStandin + ".exe", "two-lines", true).list, QStringList({"a", "b"}));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(kTools) + ":" + oldPath);
    const RunResult bare = run("console-standin", "two-lines", true);
    const RunResult bareExe = run("console-standin.EXE", "two-lines", true);
    qputenv("PATH", oldPath);
    EXPECT_EQ(bare.list, QStringList({"a", "b"}));
    EXPECT_EQ(bareExe.list, QStringList({"a", "b"}));
}

TEST(RunConsoleApp, ParametersReachTheProgramWithoutAShell) {
    QTemporaryDir dir;
    const QString weird = dir.path() + "/my file $HOME `touch " + dir.path() + "/pwned` \"q\".mpg";
    const QString params = QString(R"(-c "%1" plain "with \"escaped\" quote" "" back\\slash)")
                               .arg(QString(weird).replace("\"", "\\\""));
    const RunResult r = run(kTools + "print-args", params, true);
    EXPECT_EQ(r.list, QStringList({"[-c]", "[" + weird + "]", "[plain]", "[with \"escaped\" quote]",
                                   "[]", "[back\\\\slash]"}));
    EXPECT_FALSE(QFile::exists(dir.path() + "/pwned"));
}

TEST(RunConsoleApp, RefusesWhatItCannotRun) {
    QTemporaryDir dir;
    const QString textFile = dir.path() + "/script";
    QFile f(textFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("echo no interpreter line\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    const QString notExecutable = dir.path() + "/noexec";
    QFile::copy(kStandin, notExecutable);
    QFile(notExecutable).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::copy(kStandin, dir.path() + "/dosprog.com");

    struct Case {
        QString file;
        QString message;
    } cases[] = {
        {"tool.txt", "tool.txt has invalid file extension"},
        {dir.path() + "/job.bat", dir.path() + "/job.bat has invalid file extension"},
        {"run.cmd", "run.cmd has invalid file extension"},
        {"no-such-tool-here", "Could not find file no-such-tool-here"},
        {dir.path() + "/missing.exe", "Could not find file " + dir.path() + "/missing.exe"},
        {textFile, "Executable image is not a supported type"},
        {notExecutable, "Executable image is not a supported type"},
        {dir.path() + "/dosprog.com", "Executable image is not a supported type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        bool called = false;
        try {
            RunConsoleApp(c.file, "silent", nullptr,
                          [&](qint64, const QString&, bool&) { called = true; });
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(called);
    }
}

TEST(RunConsoleApp, AbortMakesOneMoreReadAndLeavesTheToolRunning) {
    QTemporaryDir dir;
    QStringList list;
    QStringList calls;
    qint64 pid = 0;
    const int pendingBefore = ReaperPending();
    const int code = RunConsoleApp(kStandin, "keeps-writing \"" + dir.path() + "\"", &list,
                                   [&](qint64 p, const QString& line, bool& abort) {
                                       pid = p;
                                       calls << line;
                                       abort = line == "first";
                                       if (abort) {
                                           pelm::testing::WriteTestFile(dir.filePath("seen"), "");
                                       }
                                   });
    EXPECT_EQ(code, kStillActive);
    EXPECT_EQ(calls, QStringList({"first", ""}));
    EXPECT_EQ(list, QStringList({"first"}));
    // The runner read once more after the stop, which waited for the next line.
    EXPECT_TRUE(QFile::exists(dir.path() + "/second-written"));
    // Not killed: still running, and it finishes its work later on its own.
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/done"));
    EXPECT_EQ(ReaperPending(), pendingBefore + 1);

    pelm::testing::WriteTestFile(dir.filePath("go"), "");
    pelm::testing::WaitUntil([&] { return ReaperPending() == 0 && processGone(pid); });
    EXPECT_EQ(ReaperPending(), 0);
    EXPECT_TRUE(QFile::exists(dir.path() + "/done"));
    EXPECT_TRUE(processGone(pid)) << "left behind as a zombie";
}

TEST(GetExeType, TellsTheKindsFromTheHeaders) {
    // A DOS header with the new header at 0x80, and the bytes that follow it.
    auto image = [](const QByteArray& newHeader, int size = 0x200) {
        QByteArray b(size, '\0');
        b[0] = 'M';
        b[1] = 'Z';
        b[60] = char(0x80);
        b.replace(0x80, newHeader.size(), newHeader);
        return b.left(size);
    };
    auto pe = [&](quint16 characteristics, quint16 subsystem) {
        QByteArray h(4 + 20 + 224, '\0');
        h.replace(0, 4, QByteArray("PE\0\0", 4));
        h[4 + 18] = char(characteristics & 0xff);
        h[4 + 19] = char(characteristics >> 8);
        h[24 + 68] = char(subsystem & 0xff);
        return h;
    };
    auto ne = [](char targetSystem) {
        QByteArray h(64, '\0');
        h[0] = 'N';
        h[1] = 'E';
        h[54] = targetSystem;
        return h;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int kind;
        int subsystem;
        const char* error;
    } cases[] = {
        {"console image", image(pe(0x0002, 3)), 0, 3, nullptr},
        {"graphical image", image(pe(0x0102, 2)), 0, 2, nullptr},
        {"library", image(pe(0x2002, 3)), 7, 0, nullptr},
        {"object file", image(pe(0x0000, 3)), 0, 0, "File is not executable"},
        {"16-bit Windows", image(ne(2)), 2, 0, nullptr},
        {"OS/2", image(ne(1)), 8, 0, nullptr},
        {"other NE", image(ne(4)), 5, 0, nullptr},
        {"LE", image(QByteArray("LE\0\0", 4)), 6, 0, nullptr},
        {"plain DOS", image(QByteArray("XX\0\0", 4)), 1, 0, nullptr},
        {"new header outside the file", image(QByteArray(), 64), 1, 0, nullptr},
        {"ELF",
         QByteArray("\x7f"
                    "ELF") +
             QByteArray(80, '\0'),
         0, 0, "Dos signature not present"},
        {"short DOS header", QByteArray("MZ"), 0, 0, "Read beyond end of file"},
        {"cut optional header", image(pe(0x0002, 3)).left(0x80 + 60), 0, 0,
         "Read beyond end of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const ExeType t = GetExeType(c.bytes);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(t.kind, c.kind);
            EXPECT_EQ(t.subsystem, c.subsystem);
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), QString(c.error ? c.error : "no error expected"));
        }
    }
}
