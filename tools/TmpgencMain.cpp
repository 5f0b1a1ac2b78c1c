// pelm-tmpgenc /batch "<file>": carries out every job of an encoder batch file
// with ffmpeg (sound) and jpeg2yuv, mpeg2enc and mplex (pictures), one line per
// job. Exit code 0 only when every job wrote a non-empty output file; 1 when a
// job was refused or failed; 2 when the batch file cannot be read. Stopped by
// SIGTERM (the program stops a run that way), SIGINT or SIGHUP, it ends the
// programs it started, takes its temporary folder away and then ends by that
// signal.
#include "platform/FileRead.h"
#include "platform/PictureFiles.h"
#include "platform/StagedOutput.h"
#include "platform/StopSignals.h"
#include "production/BatchFile.h"
#include "production/DiscTools.h"
#include "production/Multiplex.h"
#include "production/TmpgencJobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelm;

namespace {

// The most a batch file is read to: one job is about 7 KB with its names of at
// most 255 bytes each; a list of a thousand jobs stays below 8 MB.
constexpr qint64 kMaxBatchFileBytes = qint64(32) << 20;

void Say(const QString& line) {
    std::fputs(qPrintable(line + "\n"), stdout);
    std::fflush(stdout);
}

QString Stopped() {
    return QStringLiteral("stopped");
}

// Waits for `p` to end; a stop signal ends it at once (a stop sent to the
// whole process group has reached it already).
void WaitForEnd(QProcess& p) {
    // How often the wait looks for a stop signal, which does not end it.
    constexpr int kStopCheckMs = 100;
    while (!p.waitForFinished(kStopCheckMs)) {
        if (p.state() == QProcess::NotRunning) {
            return;
        }
        if (StopSignal() != 0) {
            p.kill();
            p.waitForFinished(-1);
            return;
        }
    }
}

// Why `p` did not run to a clean end; empty when it did.
QString RunProblem(QProcess& p, const QString& program) {
    if (!p.waitForStarted(-1)) {
        return QStringLiteral("%1 could not be started (%2)").arg(program, p.errorString());
    }
    WaitForEnd(p);
    if (StopSignal() != 0) {
        return Stopped();
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        return QStringLiteral("%1 crashed").arg(program);
    }
    if (p.exitCode() != 0) {
        return QStringLiteral("%1 ended with exit code %2").arg(program).arg(p.exitCode());
    }
    return {};
}

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    return RunProblem(p, program);
}

QString RunAudio(const TmpgencJobPlan& plan) {
    return Run("ffmpeg", plan.ffmpegArguments);
}

QString RunVideo(const TmpgencJobPlan& plan) {
    QTemporaryDir work(QDir::tempPath() + "/pelm-tmpgenc-XXXXXX");
    if (!work.isValid()) {
        return QStringLiteral("no temporary folder for the pictures (%1)").arg(work.errorString());
    }
    const QStringList pictures =
        plan.still ? QStringList{plan.source} : NumberedPictures(plan.source);
    for (int k = 0; k < pictures.size(); ++k) {
        if (StopSignal() != 0) {
            return Stopped();
        }
        const QImage picture = LoadToBitmap(pictures[k]);
        if (picture.isNull()) {
            return QStringLiteral("the picture %1 cannot be read").arg(pictures[k]);
        }
        // jpeg2yuv takes 4:2:0 JPEGs numbered from 0.
        SaveJpeg(picture.scaled(plan.width, plan.height, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation),
                 work.filePath(QStringLiteral("%1.jpg").arg(k, 7, 10, QLatin1Char('0'))), 90);
    }
    const QString stream =
        plan.multiplex ? work.filePath(plan.mpeg2 ? "stream.m2v" : "stream.m1v") : plan.output;

    QProcess reader;
    QProcess encoder;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardOutputProcess(&encoder);
    encoder.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start("jpeg2yuv",
                 Jpeg2yuvArguments(plan, work.filePath("%07d.jpg"), int(pictures.size())));
    encoder.start("mpeg2enc", Mpeg2encArguments(plan, stream));
    if (!reader.waitForStarted(-1)) {
        // Nothing would ever close the encoder's input.
        encoder.kill();
        encoder.waitForFinished(-1);
    }
    const QString readProblem = RunProblem(reader, "jpeg2yuv");
    const QString encodeProblem = RunProblem(encoder, "mpeg2enc");
    if (!readProblem.isEmpty()) {
        return readProblem;
    }
    if (!encodeProblem.isEmpty()) {
        return encodeProblem;
    }
    if (plan.multiplex && StopSignal() == 0) {
        // mplex can end a VCD still with exit code 1 on an under-run warning and
        // still write a usable stream: the output file decides.
        Run("mplex", MplexArguments(plan, stream));
    }
    return {};
}

QString BatchFileArgument(const QStringList& args) {
    if (args.size() == 2 && args[0].compare("/batch", Qt::CaseInsensitive) == 0) {
        return args[1];
    }
    // The whole parameter text in one argument: /batch "<file>".
    if (args.size() == 1 && args[0].startsWith("/batch ", Qt::CaseInsensitive)) {
        QString name = args[0].mid(7).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
            name = name.mid(1, name.size() - 2);
        }
        return name;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Caught before anything is written, so that no stop leaves work files.
    CatchStopSignals();
    QCoreApplication app(argc, argv);
    const QString fileName = BatchFileArgument(app.arguments().mid(1));
    if (fileName.isEmpty()) {
        Say("Usage: pelm-tmpgenc /batch \"<batch file>\"");
        return 2;
    }
    std::vector<BatchItem> jobs;
    try {
        QByteArray bytes;
        try {
            bytes = ReadRegularFile(fileName, kMaxBatchFileBytes);
        } catch (const EReadError& e) {
            throw EInOutError(
                QStringLiteral("The batch file %1 cannot be read: %2").arg(fileName, e.reason()));
        }
        jobs = BatchJobs(DecodeBatchFile(bytes));
    } catch (const Exception& e) {
        Say(e.message());
        return 2;
    }
    if (jobs.empty()) {
        Say(QStringLiteral("The batch file %1 holds no jobs.").arg(fileName));
        return 1;
    }
    int failed = 0;
    const int count = int(jobs.size());
    for (int i = 0; i < count; ++i) {
        const QString head = QStringLiteral("Job %1 of %2: ").arg(i + 1).arg(count);
        const TmpgencJobPlan plan = PlanTmpgencJob(jobs[size_t(i)]);
        if (plan.kind == TmpgencJobKind::Refused) {
            Say(head + plan.describe());
            ++failed;
            continue;
        }
        Say(head + plan.describe());
        // The job writes under a work name beside its output, which keeps the
        // file it names (the user's, or an earlier run's) until a whole new
        // one replaces it; a job never writes over what it reads.
        QString problem = OutputNamesInput(plan.output, PlanInputs(plan));
        StagedOutputs staged(QStringLiteral(".pelm-tmpgenc-"));
        const QString work = problem.isEmpty() ? staged.add(plan.output) : QString();
        if (problem.isEmpty() && work.isEmpty()) {
            problem = staged.error();
        }
        if (problem.isEmpty()) {
            const TmpgencJobPlan run = PlanWritingTo(plan, work);
            try {
                problem = run.kind == TmpgencJobKind::Video ? RunVideo(run) : RunAudio(run);
            } catch (const Exception& e) {
                problem = e.message();
            }
        }
        if (StopSignal() != 0) {
            // The temporary folder went with RunVideo; the work folder beside
            // the output goes here, so the output stays as it was.
            staged.discard();
            Say(head + QStringLiteral("stopped"));
            EndByStopSignal();
        }
        if (problem.isEmpty() && !OutputWritten(work, -1)) {
            problem = QStringLiteral("no output was written to %1").arg(plan.output);
        }
        if (problem.isEmpty()) {
            problem = staged.commit();
        }
        if (problem.isEmpty()) {
            Say(head + QStringLiteral("finished: ") + plan.output);
        } else {
            Say(head + QStringLiteral("failed: ") + problem);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
