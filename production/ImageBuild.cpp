/*
 * Prepares a vcdxbuild run, follows its output and words its outcome. The parameters, the cue file
 * and the image target are all derived from the same bin file setting and must agree on the names
 * used when it is empty. While the tool runs, each output line goes through RunningUpdate, which
 * moves the two bars, hands back text for the log and keeps the first error. Finish or Fail then
 * sets the closing captions, and the kept error can serve as the reason in the failure message.
 */
#include "production/ImageBuild.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace pelm {

QString VcdxbuildParams(const QString& binFile, const QString& appDir, bool sector2336) {
    const QString description = QuoteArgument(appDir + QStringLiteral("/PELM.xml"));
    QString params;
    if (!binFile.isEmpty()) {
        params = QStringLiteral(" -c ") + QuoteArgument(CueFileOf(binFile)) +
                 QStringLiteral(" -b ") + QuoteArgument(binFile) + QLatin1Char(' ') + description +
                 QStringLiteral(" -p --gui");
    } else {
        // No -c or -b here, so vcdxbuild picks the output names itself; BuiltCueFile and
        // MainImageTarget count on "videocd" in appDir.
        params = QLatin1Char(' ') + description + QStringLiteral(" -p --gui");
    }
    if (sector2336) {
        params += QStringLiteral(" --sector-2336");
    }
    return params;
}

QString BuiltCueFile(const QString& binFile, const QString& appDir) {
    if (binFile.isEmpty()) {
        return appDir + QStringLiteral("/videocd.cue");
    }
    return CueFileOf(binFile);
}

int DiscSizeMB(const QString& megabytesCaption) {
    QString text = megabytesCaption;
    text.remove(QStringLiteral(" MB"));
    bool ok = false;
    const int mb = text.trimmed().toInt(&ok);
    // "700 MB" gives 700; text that is no number gives 0, which NeedsOverburn takes as no
    // overburn.
    return ok ? mb : 0;
}

bool NeedsOverburn(int discSizeMB) {
    return discSizeMB > 815;
}

namespace {

// The text after `name` and its opening quote, up to the next double quote,
// searched from `from`; `end` receives where that text ends. Empty when the
// attribute is not there.
QString attribute(const QString& line, const QString& name, int from, int* end = nullptr) {
    const int at = line.indexOf(name, from);
    if (at < 0) {
        // The caller's start position comes back, so a following search loses no part of the line.
        if (end) {
            *end = from;
        }
        return QString();
    }
    // `name` includes the equals sign: for position="40" found at 10, the name is 9 long and the
    // value starts at 20.
    const int start = at + name.size() + 1; // skip the opening quote
    int stop = line.indexOf(u'"', start);
    // Without a closing quote the value runs to the end of the line.
    if (stop < 0) {
        stop = line.size();
    }
    if (end) {
        *end = stop;
    }
    return line.mid(start, stop - start);
}

// A number written in digits; nothing for any other text.
std::optional<int> digits(const QString& text) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < 0) {
        return std::nullopt;
    }
    // Larger values are capped to fit the bars' int range; a number too big even for 64 bits has
    // already failed the conversion.
    return int(std::min<qlonglong>(v, INT_MAX));
}

} // namespace

TBuildDisplay::TBuildDisplay(int scanItems) {
    // This bar counts scanned items, not bytes: it moves one step when an item's position reaches
    // its size.
    ALProgressBar5.Max = scanItems;
    ALProgressBar5.PosTextSuffix = QStringLiteral("% of scanning done");
}

bool IsParseFailureLine(const QString& line) {
    return (line.contains(QLatin1String("parsing file")) &&
            line.contains(QLatin1String("failed"))) ||
           line.contains(QLatin1String("error while parsing file"));
}

namespace {

// The text of a log element ("<log level=\"error\">text</log>"); other lines
// as they are.
QString LogText(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1String("<log"))) {
        return trimmed;
    }
    const int open = trimmed.indexOf(u'>');
    // A tag without ">" gives an empty text, so FirstError stays empty and a later error line can
    // still fill it.
    QString text = open < 0 ? QString() : trimmed.mid(open + 1);
    if (text.endsWith(QLatin1String("</log>"))) {
        // Six is the length of "</log>".
        text.chop(6);
    }
    return text.trimmed();
}

// The runner hands log elements over as their text, without their level:
// vcdxbuild's errors say "error", "could not ..." or "... aborting".
bool IsErrorLine(const QString& line) {
    return line.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("could not"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("aborting"), Qt::CaseInsensitive);
}

} // namespace

BuildLineResult TBuildDisplay::RunningUpdate(const QString& line) {
    BuildLineResult r;
    const bool parseFailure = IsParseFailureLine(line);
    if (!BuildParseFailed && parseFailure) {
        BuildParseFailed = true;
    }
    // Only the first error is kept, so a later "aborting" line does not replace the cause. This
    // test comes before the sorting into progress and other lines, so it sees both kinds.
    if (FirstError.isEmpty() && (parseFailure || IsErrorLine(line))) {
        FirstError = LogText(line);
    }
    if (line.contains(QLatin1String("progress"))) {
        QString id;
        bool scan = false;
        if (line.contains(QLatin1String("scan"))) {
            id = attribute(line, QStringLiteral("id="), 0);
            scan = true;
        }
        // Tested after "scan" so that writing wins when a line holds both words; the scan bar has
        // no more use from here on.
        if (line.contains(QLatin1String("write"))) {
            scan = false;
            id.clear();
            ALProgressBar5Visible = false;
        }
        int afterPosition = 0;
        const QString positionText =
            attribute(line, QStringLiteral("position="), 0, &afterPosition);
        // The search goes on behind the position's value, so size is expected after position in
        // the line.
        const QString sizeText = attribute(line, QStringLiteral("size="), afterPosition);
        const std::optional<int> position = digits(positionText);
        const std::optional<int> size = digits(sizeText);
        // If either number is missing or unreadable the bars keep their values, and only the
        // captions below change.
        if (position && size) {
            // Position 0 marks the start of an item, which gives one log line per item instead of
            // one per progress step. An id holding both "menu" and "gmselection" is called a
            // segment, all others a sequence.
            if (scan && *position == 0) {
                const bool segment =
                    id.contains(QLatin1String("menu")) && id.contains(QLatin1String("gmselection"));
                r.log =
                    QStringLiteral("scanning mpeg %1 item \"%2\" for scanpoints...")
                        .arg(segment ? QStringLiteral("segment") : QStringLiteral("sequence"), id);
            }
            // The texts are compared, not the capped numbers: 3000000000 and 4000000000 both
            // become INT_MAX and would wrongly look finished.
            if (positionText == sizeText) {
                ALProgressBar5.SetPosition(ALProgressBar5.Position + 1);
            }
            // The last write lines run past the size: the bar shows them full.
            ALProgressBar2.Max = *size;
            ALProgressBar2.SetPosition(std::min(*position, *size));
        }
        if (scan) {
            ALProgressBar2.PosTextPrefix = QStringLiteral("scanning: ");
            ALProgressBar2.PosTextSuffix = QStringLiteral("% of ") + id;
        } else {
            ALProgressBar2.PosTextPrefix = QStringLiteral("writing: ");
            ALProgressBar2.PosTextSuffix = QStringLiteral("% of cue/bin");
        }
        r.pump = true;
    } else if (!line.contains(QLatin1String("scanning mpeg se"))) {
        // The tool's own "scanning mpeg segment" and "scanning mpeg sequence" lines are left out,
        // because the position 0 case above writes that message itself.
        r.log = line;
        r.pump = true;
    }
    return r;
}

void TBuildDisplay::Finish() {
    ALProgressBar2.PosTextPrefix = QStringLiteral("done ");
    ALProgressBar2.PosTextSuffix = QStringLiteral("%");
}

// The position is left where it was, so the bar reads for example "failed at 42%".
void TBuildDisplay::Fail(bool stopped) {
    ALProgressBar5Visible = false;
    ALProgressBar2.PosTextPrefix =
        stopped ? QStringLiteral("stopped at ") : QStringLiteral("failed at ");
    ALProgressBar2.PosTextSuffix = QStringLiteral("%");
}

bool BuildAbortStep(bool escapePressed, bool& toolAbortRequested) {
    if (escapePressed || toolAbortRequested) {
        // The request is used up here, otherwise it would also stop the next run. Escape comes in
        // by value, so resetting it is the caller's task.
        toolAbortRequested = false;
        return true;
    }
    return false;
}

QString NothingToBuildMessage() {
    return QStringLiteral("There is nothing to build: no movie is on the disc yet, and a disc "
                          "needs at least one. Add a movie to the project first.");
}

QString BuildFailedMessage() {
    return QStringLiteral(
        "Possible Error: Please check your XML or send it to pelm-support@users.sourceforge.net");
}

} // namespace pelm

namespace pelm {

ImageTarget MainImageTarget(const QString& binFile, const QString& appDir) {
    ImageTarget t;
    if (binFile.isEmpty()) {
        t.image = ToolFileOperand(appDir + QStringLiteral("/videocd.bin"));
        t.cueFile = ToolFileOperand(appDir + QStringLiteral("/videocd.cue"));
        t.binInCue = QStringLiteral("videocd.bin");
        return t;
    }
    t.image = ToolFileOperand(binFile, appDir);
    t.cueFile = ToolFileOperand(CueFileOf(binFile), appDir);
    // Kept as the setting has it, without resolving against appDir, since the same text is passed
    // to vcdxbuild with -b.
    t.binInCue = binFile;
    return t;
}

QString ImageNotMadeMessage(const QString& firstError, int exitCode, const QString& startError) {
    QString why = firstError;
    // The tool's own error comes first, then the reason it did not start; the exit code is used
    // only when both are empty.
    if (why.isEmpty()) {
        why = startError.isEmpty()
                  ? QStringLiteral("vcdxbuild ended with exit code %1").arg(exitCode)
                  : startError;
    }
    // Both texts go in with one arg call, so a "%2" inside the tool's error is not taken for a
    // placeholder.
    return QStringLiteral("The cue/bin image was not made: %1\r\n%2\r\nThe Log tab shows all "
                          "that vcdxbuild said.")
        .arg(why, PreviousImageUnchanged());
}

} // namespace pelm
