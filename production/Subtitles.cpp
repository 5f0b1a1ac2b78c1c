/*
 * Plans a chain of submux runs and carries it out. SubtitlePasses fixes all inputs and outputs
 * beforehand, SubtitleRun makes the command of one pass, and RunSubtitlePasses runs them until one
 * fails. Ask SubtitleTargetProblem before running: each pass deletes its output first, so a target
 * that is also a source would be lost.
 */
#include "production/Subtitles.h"

#include "platform/StrUtils.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {

QList<SubtitlePass> SubtitlePasses(const QString& mpeg, const QStringList& subtitles,
                                   const QString& final, const QString& workDir) {
    const QString work[] = {QDir(workDir).filePath(QStringLiteral("pelm.tmp")),
                            QDir(workDir).filePath(QStringLiteral("pelm1.tmp"))};
    const int count = std::clamp(int(subtitles.size()), 1, kMaxSubtitles);
    QList<SubtitlePass> passes;
    QString input = mpeg;
    for (int k = 1; k <= count; ++k) {
        SubtitlePass p;
        p.number = k;
        p.input = input;
        p.subtitle = k <= subtitles.size() ? subtitles[k - 1] : QString();
        // Two work files are enough, as a pass reads only the result just before it. Three
        // subtitles go from the MPEG to pelm.tmp, from there to pelm1.tmp and from there to
        // `final`, so no pass reads the file it writes.
        p.output = k == count ? final : work[(k - 1) % 2];
        input = p.output;
        passes << p;
    }
    return passes;
}

ToolCommand SubtitleRun(const QString& submux, const SubtitlePass& p, bool cvd) {
    return {submux, QStringLiteral(" -P ") + (cvd ? QStringLiteral("-C") : QString()) +
                        QStringLiteral(" -s ") + QString::number(p.number - 1) + " " +
                        QuoteArgument(ToolFileOperand(p.input)) + " " +
                        QuoteArgument(ToolFileOperand(p.subtitle)) + " " +
                        QuoteArgument(ToolFileOperand(p.output))};
}

QString SubtitleTargetProblem(const QString& mpeg, const QStringList& subtitles,
                              const QString& final) {
    // Absolute paths are compared, so a relative name still matches the full name of the same
    // file. Empty names stand for no file and are skipped.
    const QString target = QFileInfo(final).absoluteFilePath();
    for (const QString& source : QStringList{mpeg} + subtitles) {
        if (!source.isEmpty() && QFileInfo(source).absoluteFilePath() == target) {
            return QStringLiteral("%1 is one of the files the subtitles are added from; choose "
                                  "another name for the new MPEG file.")
                .arg(final);
        }
    }
    return {};
}

SubtitleChainResult RunSubtitlePasses(const QList<SubtitlePass>& passes, const QString& submux,
                                      bool cvd, const ToolRunner& run,
                                      const std::function<void(const QString&)>& log) {
    for (const SubtitlePass& p : passes) {
        log(QStringLiteral("Starting to add Subtitle %1 to MPEG File...").arg(p.number));
        log(QString());
        // A file of an earlier run must not pass for this pass's result.
        QFile::remove(p.output);
        const ToolRunResult r = run(SubtitleRun(submux, p, cvd));
        // -1 stands for a run that never started and is told apart from a real exit code below.
        const int exitCode = r.started ? r.exitCode : -1;
        log(QString());
        log(QStringLiteral("Finished"));
        QString why;
        if (exitCode != 0) {
            why = exitCode < 0 ? QStringLiteral("submux could not be started")
                               : QStringLiteral("submux ended with exit code %1").arg(exitCode);
        } else if (FileSize64(p.output) <= 0) {
            // An exit code of 0 is not enough: an absent or empty output would only make the next
            // pass fail, with a misleading message.
            why = QStringLiteral("submux wrote no %1").arg(p.output);
        }
        if (!why.isEmpty()) {
            return {false, QStringLiteral("Adding subtitle %1 (%2) failed: %3. The Log tab shows "
                                          "submux's output; the subtitles after it were not added.")
                               .arg(p.number)
                               .arg(p.subtitle, why)};
        }
    }
    return {true, {}};
}

} // namespace pelm
