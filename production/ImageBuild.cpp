#include "production/ImageBuild.h"

#include "platform/Process.h"
#include "platform/StrUtils.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace pelm {

QString CueFileOf(const QString& binFile) {
    return ChangeFileExt(binFile, QStringLiteral(".cue"));
}

QString VcdxbuildParams(const QString& binFile, const QString& appDir, bool sector2336) {
    const QString description = QuoteArgument(appDir + QStringLiteral("/PELM.xml"));
    QString params;
    if (!binFile.isEmpty()) {
        params = QStringLiteral(" -c ") + QuoteArgument(CueFileOf(binFile)) +
                 QStringLiteral(" -b ") + QuoteArgument(binFile) + QLatin1Char(' ') + description +
                 QStringLiteral(" -p --gui");
    } else {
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
        if (end) {
            *end = from;
        }
        return QString();
    }
    const int start = at + name.size() + 1; // skip the opening quote
    int stop = line.indexOf(u'"', start);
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
    return int(std::min<qlonglong>(v, INT_MAX));
}

} // namespace

TBuildDisplay::TBuildDisplay(int scanItems) {
    ALProgressBar5.Max = scanItems;
    ALProgressBar5.PosTextSuffix = QStringLiteral("% of scanning done");
}

bool IsParseFailureLine(const QString& line) {
    return (line.contains(QLatin1String("parsing file")) &&
            line.contains(QLatin1String("failed"))) ||
           line.contains(QLatin1String("error while parsing file"));
}

BuildLineResult TBuildDisplay::RunningUpdate(const QString& line) {
    BuildLineResult r;
    if (!BuildParseFailed && IsParseFailureLine(line)) {
        BuildParseFailed = true;
    }
    if (line.contains(QLatin1String("progress"))) {
        QString id;
        bool scan = false;
        if (line.contains(QLatin1String("scan"))) {
            id = attribute(line, QStringLiteral("id="), 0);
            scan = true;
        }
        if (line.contains(QLatin1String("write"))) {
            scan = false;
            id.clear();
            ALProgressBar5Visible = false;
        }
        int afterPosition = 0;
        const QString positionText =
            attribute(line, QStringLiteral("position="), 0, &afterPosition);
        const QString sizeText = attribute(line, QStringLiteral("size="), afterPosition);
        const std::optional<int> position = digits(positionText);
        const std::optional<int> size = digits(sizeText);
        if (position && size) {
            if (scan && *position == 0) {
                const bool segment =
                    id.contains(QLatin1String("menu")) && id.contains(QLatin1String("gmselection"));
                r.log =
                    QStringLiteral("scanning mpeg %1 item \"%2\" for scanpoints...")
                        .arg(segment ? QStringLiteral("segment") : QStringLiteral("sequence"), id);
            }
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
        r.log = line;
        r.pump = true;
    }
    return r;
}

void TBuildDisplay::Finish() {
    ALProgressBar2.PosTextPrefix = QStringLiteral("done ");
    ALProgressBar2.PosTextSuffix = QStringLiteral("%");
}

void TBuildDisplay::Fail(bool stopped) {
    ALProgressBar5Visible = false;
    ALProgressBar2.PosTextPrefix =
        stopped ? QStringLiteral("stopped at ") : QStringLiteral("failed at ");
    ALProgressBar2.PosTextSuffix = QStringLiteral("%");
}

bool BuildAbortStep(bool escapeDown, bool& toolAbortRequested) {
    if (escapeDown || toolAbortRequested) {
        toolAbortRequested = false;
        return true;
    }
    return false;
}

QString BuildFailedMessage() {
    return QStringLiteral(
        "Possible Error: Please check your XML or send it to pelm-support@users.sourceforge.net");
}

} // namespace pelm

namespace pelm {

QStringList BuiltImageLines(const QString& binFile, const QString& appDir) {
    const QString bin = binFile.isEmpty() ? appDir + QStringLiteral("/videocd.bin") : binFile;
    const QString cue = QFileInfo(BuiltCueFile(binFile, appDir)).absoluteFilePath();
    return {QStringLiteral("Cue sheet written: ") + cue,
            QStringLiteral("Image written: ") + QFileInfo(bin).absoluteFilePath()};
}

} // namespace pelm
