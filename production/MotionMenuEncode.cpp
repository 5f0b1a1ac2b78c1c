/*
 * Builds the command lines that make a motion menu and runs them through runners supplied by the
 * caller. PlanMotionMenu settles the file names and both commands without running anything.
 * EncodeMotionMenu then runs the encoder and the multiplexer in that order, since the second reads
 * the file the first writes.
 */
#include "production/MotionMenuEncode.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelm {

ToolCommand MotionEncoderRun(const StillTools& tools, const QString& frameDir, TvSystem tv,
                             DiscType disc, const QString& size, const QString& stream) {
    const QString rate = tv == TvSystem::Pal ? QStringLiteral("25") : QStringLiteral("29.97");
    const QString format = disc == DiscType::Svcd ? QStringLiteral(" -f 4 -a 2 -s -o ")
                                                  : QStringLiteral(" -f 1 -s -o ");
    // Only a validated number of the size edit reaches the shell script.
    const QString target = QString::number(StillTargetSize(size));
    // Paths are quoted twice: each one for the shell inside the script, then the whole script as
    // one argument after -c. The 2>&1 belongs to mpeg2enc alone and merges its messages into
    // standard output.
    const QString script = ShellQuote(tools.jpeg2yuv) + " -n -1 -f " + rate + " -I p -j " +
                           ShellQuote(Jpeg2yuvFrames(frameDir + "seq-%0.7d.jpg")) + " | " +
                           ShellQuote(tools.mpeg2enc) + " -v 1 -M0 -T " + target + format +
                           ShellQuote(stream) + " 2>&1";
    return {tools.shell, " -c " + QuoteArgument(script)};
}

ToolCommand MotionMultiplexerRun(const StillTools& tools, DiscType disc, const QString& menu,
                                 const QString& stream, const QString& audio) {
    // The video stream comes first, the optional audio after it.
    QStringList streams{stream};
    if (!audio.isEmpty()) {
        streams << audio;
    }
    return MultiplexerRun(tools, disc == DiscType::Svcd ? "4" : "1", menu, streams);
}

QString MotionStreamFile(const QString& target, DiscType disc, const QString& tempDir) {
    const QFileInfo info(target);
    // The case is ignored, so "menu.MPG" also goes to the work file, while "menu.m2v" is used as
    // the stream itself.
    if (info.suffix().compare(QLatin1String("mpg"), Qt::CaseInsensitive) != 0) {
        return target;
    }
    // No separator is added, so tempDir must end with one.
    return tempDir +
           (disc == DiscType::Svcd ? QStringLiteral("motion.m2v") : QStringLiteral("motion.m1v"));
}

MotionMenuJob PlanMotionMenu(const StillTools& tools, const QString& frameDir,
                             const QString& tempDir, const QString& target, TvSystem tv,
                             DiscType disc, const QString& size, const QString& audio) {
    MotionMenuJob job;
    job.menu = ChangeFileExt(target, QStringLiteral(".mpg"));
    // Must be set before the two commands below, which both contain this name.
    job.stream = MotionStreamFile(target, disc, tempDir);
    job.encode = MotionEncoderRun(tools, frameDir, tv, disc, size, job.stream);
    job.mux = MotionMultiplexerRun(tools, disc, job.menu, job.stream, audio);
    return job;
}

MotionMenuResult EncodeMotionMenu(const MotionMenuJob& job, const ToolRunner& runEncoder,
                                  const ToolRunner& runMux, const std::function<bool()>& stopped) {
    // An old file left here would pass the size test below even if its tool wrote nothing.
    QFile::remove(job.menu);
    QFile::remove(job.stream);
    MotionMenuResult r;
    const auto wasStopped = [&] {
        if (!stopped || !stopped()) {
            return false;
        }
        QFile::remove(job.menu);
        QFile::remove(job.stream);
        r.stopped = true;
        return true;
    };
    // The stream first, then the menu made from it.
    struct Step {
        // References only; the job and both runners outlive the loop.
        const ToolCommand& command;
        const ToolRunner& run;
        const QString& file;
    };
    for (const Step& step :
         {Step{job.encode, runEncoder, job.stream}, Step{job.mux, runMux, job.menu}}) {
        const bool started = step.run(step.command).started;
        // Asked before the size test, so that a stopped run is not reported as a missing file.
        if (wasStopped()) {
            return r;
        }
        // QFileInfo gives size 0 for a file that does not exist, so one test covers missing and
        // empty. On this path nothing is removed: if the multiplexer fails, the stream stays.
        if (!started || QFileInfo(step.file).size() <= 0) {
            r.missing = step.file;
            return r;
        }
    }
    return r;
}

} // namespace pelm
