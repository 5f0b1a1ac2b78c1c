// Subtitle passes: which files each submux run reads and writes, its exact
// parameters, and a chain that stops at the first failing pass, run through a
// stand-in submux.
#include "production/Subtitles.h"

#include "SubmuxStandIn.h"

#include "frame/ConsoleApp.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

TEST(Subtitles, PassesChainThroughTwoWorkFilesToTheFinalFile) {
    struct Case {
        int subtitles;
        QStringList outputs; // of the passes, work files by name
    };
    // The work files alternate so that no pass writes the file it is reading. With four subtitles,
    // pass 1 writes pelm.tmp, pass 2 reads it and writes pelm1.tmp, pass 3 reads that and writes
    // pelm.tmp again, and pass 4 writes the final file. One subtitle needs no work file, and none
    // at all still gives one pass.
    const Case cases[] = {{0, {"final"}},
                          {1, {"final"}},
                          {3, {"pelm.tmp", "pelm1.tmp", "final"}},
                          {4, {"pelm.tmp", "pelm1.tmp", "pelm.tmp", "final"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitles);
        QStringList subs;
        for (int k = 1; k <= c.subtitles; ++k) {
            subs << QString("/s/sub %1.sub").arg(k);
        }
        const QList<SubtitlePass> passes = SubtitlePasses("/m/in.mpg", subs, "/o/final", "/w");
        ASSERT_EQ(passes.size(), c.outputs.size());
        // Carries the output of one pass over as the expected input of the next, which is what
        // makes the list a chain.
        QString input = "/m/in.mpg";
        for (int i = 0; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i].number, i + 1);
            EXPECT_EQ(passes[i].input, input);
            // Only the case without subtitles gets past the end of subs; its single pass has an
            // empty subtitle name.
            EXPECT_EQ(passes[i].subtitle, i < subs.size() ? subs[i] : QString());
            EXPECT_EQ(ExtractFileName(passes[i].output), c.outputs[i]);
            input = passes[i].output;
        }
    }
    const SubtitlePass first{1, "/m/in.mpg", "/s/a.sub", "/o/out.mpg"};
    // The number after -s counts from 0 while passes count from 1, so pass 1 gives 0 and pass 3
    // below gives 2. The names are quoted because all parameters travel in one string.
    EXPECT_EQ(SubtitleRun("submux", first, true).parameters,
              " -P -C -s 0 \"/m/in.mpg\" \"/s/a.sub\" \"/o/out.mpg\"");
    // Without the CVD option two blanks stand between -P and -s.
    EXPECT_EQ(
        SubtitleRun("submux", {3, "/w/pelm1.tmp", "/s/c.sub", "/w/pelm.tmp"}, false).parameters,
        " -P  -s 2 \"/w/pelm1.tmp\" \"/s/c.sub\" \"/w/pelm.tmp\"");
}

TEST(Subtitles, FinalFileMustNotBeASourceFile) {
    const QStringList subs{"/s/a.sub", "/s/b.sub"};
    // The third target is spelled differently but leads to the movie once the dots are resolved,
    // so comparing the plain strings would not be enough.
    for (const char* target : {"/m/in.mpg", "/s/b.sub", "/m/../m/in.mpg"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(SubtitleTargetProblem("/m/in.mpg", subs, target).isEmpty());
    }
    EXPECT_TRUE(SubtitleTargetProblem("/m/in.mpg", subs, "/m/out.mpg").isEmpty());
}

TEST(Subtitles, StandInRunsEveryPassAndAFailedPassStopsTheChain) {
    QTemporaryDir tmp;
    const QString log = tmp.filePath("argv.log");
    const QString submux = SubmuxStandIn(tmp.path(), log);
    const QString mpeg = tmp.filePath("movie.mpg");
    WriteTestFile(mpeg, "MPEG");
    QStringList subs;
    for (const char* name : {"s1.sub", "s2.sub", "s3.sub", "s4.sub", "bad.sub"}) {
        subs << tmp.filePath(name);
        WriteTestFile(subs.back(), QByteArray(name).left(2));
    }
    const auto run = [](const ToolCommand& c) { return RunTool(c); };
    struct Case {
        int count;
        bool cvd;
        QByteArray final; // expected bytes of the final file; empty: none
    };
    for (const Case& c :
         {Case{1, true, "MPEGs1"}, Case{3, false, "MPEGs1s2s3"}, Case{4, true, "MPEGs1s2s3s4"}}) {
        SCOPED_TRACE(c.count);
        QFile::remove(log);
        // A new work folder for each case keeps a pelm.tmp left by an earlier chain from being
        // read in this one.
        QTemporaryDir work;
        const QString final = tmp.filePath("final.mpg");
        QStringList lines;
        const QList<SubtitlePass> passes =
            SubtitlePasses(mpeg, subs.mid(0, c.count), final, work.path());
        const SubtitleChainResult r =
            RunSubtitlePasses(passes, submux, c.cvd, run, [&](const QString& l) { lines << l; });
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(ReadTestFile(final), c.final);
        QStringList expected;
        for (const SubtitlePass& p : passes) {
            // The log shows each argument in brackets, so pass 1 with the CVD option starts
            // "[-P][-C][-s][0]". Without the option there must be no "[]" between -P and -s: the
            // two blanks in the parameters may not turn into an empty argument.
            expected << QString("[-P]%1[-s][%2][%3][%4][%5]")
                            .arg(c.cvd ? "[-C]" : "")
                            .arg(p.number - 1)
                            .arg(p.input, p.subtitle, p.output);
        }
        // The log ends in a newline; without trimmed() the split would give one empty entry too
        // many.
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(log)).trimmed().split('\n'), expected);
        EXPECT_EQ(lines.first(), "Starting to add Subtitle 1 to MPEG File...");
        EXPECT_EQ(lines.count("Finished"), c.count);
    }

    // The second pass fails: the third never runs, the message names the pass.
    QFile::remove(log);
    QTemporaryDir work;
    const QString final = tmp.filePath("never.mpg");
    const QStringList chain{subs[0], subs[4], subs[1]};
    const SubtitleChainResult r = RunSubtitlePasses(SubtitlePasses(mpeg, chain, final, work.path()),
                                                    submux, true, run, [](const QString&) {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("Adding subtitle 2")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("exit code 3"));
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(log)).trimmed().split('\n').size(), 2);
    EXPECT_FALSE(QFile::exists(final));
}
