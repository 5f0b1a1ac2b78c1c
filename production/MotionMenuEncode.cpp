#include "production/MotionMenuEncode.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelm {

ToolCommand MotionEncoderRun(const StillTools& tools, const QString& appDir, const QString& tv,
                             const QString& disc, const QString& size, const QString& stream) {
    const QString rate =
        tv == QLatin1String("PAL") ? QStringLiteral("25") : QStringLiteral("29.97");
    const QString format = disc == QLatin1String("SVCD") ? QStringLiteral(" -f 4 -a 2 -s -o ")
                                                         : QStringLiteral(" -f 1 -s -o ");
    // Only a validated number of the size edit reaches the shell script.
    const QString target = QString::number(StillTargetSize(size));
    const QString script = ShellQuote(tools.jpeg2yuv) + " -n -1 -f " + rate + " -I p -j " +
                           ShellQuote(appDir + "/seq/seq-%0.7d.jpg") + " | " +
                           ShellQuote(tools.mpeg2enc) + " -v 1 -M0 -T " + target + format +
                           ShellQuote(stream) + " 2>&1";
    return {tools.shell, " -c " + QuoteArgument(script)};
}

ToolCommand MotionMultiplexerRun(const StillTools& tools, const QString& disc, const QString& menu,
                                 const QString& stream, const QString& audio) {
    QStringList streams{stream};
    if (!audio.isEmpty()) {
        streams << audio;
    }
    return MultiplexerRun(tools, disc == QLatin1String("SVCD") ? "4" : "1", menu, streams);
}

QString MotionStreamFile(const QString& target, const QString& disc, const QString& tempDir) {
    const QFileInfo info(target);
    if (info.suffix().compare(QLatin1String("mpg"), Qt::CaseInsensitive) != 0) {
        return target;
    }
    return tempDir + (disc == QLatin1String("SVCD") ? QStringLiteral("motion.m2v")
                                                    : QStringLiteral("motion.m1v"));
}

MotionMenuJob PlanMotionMenu(const StillTools& tools, const QString& appDir, const QString& tempDir,
                             const QString& target, const QString& tv, const QString& disc,
                             const QString& size, const QString& audio) {
    MotionMenuJob job;
    job.menu = ChangeFileExt(target, QStringLiteral(".mpg"));
    job.stream = MotionStreamFile(target, disc, tempDir);
    job.encode = MotionEncoderRun(tools, appDir, tv, disc, size, job.stream);
    job.mux = MotionMultiplexerRun(tools, disc, job.menu, job.stream, audio);
    return job;
}

QString EncodeMotionMenu(const MotionMenuJob& job,
                         const std::function<bool(const ToolCommand&, bool encoder)>& run) {
    QFile::remove(job.menu);
    QFile::remove(job.stream);
    if (!run(job.encode, true) || QFileInfo(job.stream).size() <= 0) {
        return job.stream;
    }
    if (!run(job.mux, false) || QFileInfo(job.menu).size() <= 0) {
        return job.menu;
    }
    return QString();
}

} // namespace pelm
