#pragma once
// Subtitles added to an MPEG with submux, one run per subtitle: each pass reads
// the MPEG (or the previous pass's result) and one subtitle file and writes the
// next work file; the last pass writes the final file. The work files live in a
// private temporary folder that goes when the chain ends.
#include "production/StillMenu.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

// The most subtitles one MPEG takes.
inline constexpr int kMaxSubtitles = 4;

// The main window's choices of the "Subtitles" group.
struct SubtitleGlobals {
    QString SubtitleMpegFile;
    QString SubtitleFile1, SubtitleFile2, SubtitleFile3, SubtitleFile4;
};

struct SubtitlePass {
    int number = 0; // 1 to 4
    QString input, subtitle, output;
    bool operator==(const SubtitlePass&) const = default;
};

// The passes for `subtitles` (the chosen ones, in order; at least one pass, even
// for no subtitle, as the "Save As..." button runs one): pass k reads `mpeg` or
// the previous work file and writes "pelm.tmp"/"pelm1.tmp" in `workDir` in turn,
// the last pass writes `final`.
QList<SubtitlePass> SubtitlePasses(const QString& mpeg, const QStringList& subtitles,
                                   const QString& final, const QString& workDir);

// submux's command for `pass`: -P, "-C" with `cvd`, -s <k-1> and the three files.
ToolCommand SubtitleRun(const QString& submux, const SubtitlePass& pass, bool cvd);

// Why `final` cannot be written (it is the MPEG or one of the subtitles); empty
// when it can.
QString SubtitleTargetProblem(const QString& mpeg, const QStringList& subtitles,
                              const QString& final);

struct SubtitleChainResult {
    bool ok = false;
    QString message; // why the chain stopped, for the user
};

// Runs the passes in order through `run`, with the log lines of each pass through `log`. A
// pass that fails (exit code not 0, or no output) stops the chain.
SubtitleChainResult RunSubtitlePasses(const QList<SubtitlePass>& passes, const QString& submux,
                                      bool cvd, const ToolRunner& run,
                                      const std::function<void(const QString&)>& log);

} // namespace pelm
