#include "production/Multiplex.h"

#include "platform/Process.h"
#include "production/DiscTools.h"

#include <QDateTime>
#include <QFileInfo>

namespace pelm {

namespace {

constexpr qint64 kMiB = 1048576;

// Index of the first character of the file name.
qsizetype fileNameStart(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

} // namespace

QString DelExt(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= fileNameStart(fileName) ? fileName.left(dot) : fileName;
}

QString FileNameExt(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= fileNameStart(fileName) ? fileName.mid(dot) : QString();
}

bool SplitsOutput(const MplexSettings& s) {
    bool ok = false;
    const int mb = s.split.trimmed().toInt(&ok);
    return ok && mb > 0;
}

QString MplexOutputName(const MplexSettings& s) {
    if (!SplitsOutput(s)) {
        return s.output;
    }
    return DelExt(s.output) + s.separator + QStringLiteral("%d") + FileNameExt(s.output);
}

QString MplexFirstOutput(const MplexSettings& s) {
    if (!SplitsOutput(s)) {
        return s.output;
    }
    return DelExt(s.output) + s.separator + u'1' + FileNameExt(s.output);
}

QString MplexParams(const MplexSettings& s) {
    QString p;
    if (s.vcd) {
        p = s.userRate ? QStringLiteral(" -f 2") : QStringLiteral(" -f 1");
    } else {
        p = s.userRate ? QStringLiteral(" -f 5") : QStringLiteral(" -f 4");
    }
    if (s.userRate) {
        p += QStringLiteral(" -p ") + s.packetsPack + QStringLiteral(" -b ") + s.videoBuffer +
             QStringLiteral(" -s ") + s.sectors + QStringLiteral(" -r ") + s.dataRate +
             QStringLiteral(" -O ") + s.timestamps;
        if (s.vbr) {
            p += QStringLiteral(" -V");
        }
        if (s.sheader) {
            p += QStringLiteral(" -h");
        }
    }
    if (SplitsOutput(s)) {
        p += QStringLiteral(" -S ") + s.split.trimmed();
        if (s.multiFile) {
            p += QStringLiteral(" -M");
        }
    }
    p += QStringLiteral(" -o ") + QuoteArgument(MplexOutputName(s)) + u' ' + QuoteArgument(s.mpv) +
         u' ' + QuoteArgument(s.mpa);
    return p;
}

QString MplexRefusal(const MplexSettings& s) {
    if (s.output.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the output file first.");
    }
    if (s.mpv.trimmed().isEmpty() && s.mpa.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the video or the audio stream first.");
    }
    return OutputNamesInput(MplexFirstOutput(s), {s.mpv, s.mpa});
}

QString NeededSpaceText(qint64 chosenBytes, std::optional<qint64> otherBytes) {
    // Sum the bytes first: cutting each stream to whole MiB lost up to a MiB
    // a stream, and a started MiB still needs its room.
    const qint64 bytes = chosenBytes + otherBytes.value_or(0);
    return QString::number((bytes + kMiB - 1) / kMiB) + QStringLiteral(" MB");
}

QString BbdmuxParams(const QString& stream, const QString& streamId, const QString& output) {
    return QuoteArgument(stream) + u' ' + streamId + u' ' + QuoteArgument(output);
}

qint64 OutputStamp(const QString& output) {
    const QFileInfo f(output);
    return f.exists() ? f.lastModified().toMSecsSinceEpoch() : -1;
}

bool OutputWritten(const QString& output, qint64 before) {
    const QFileInfo f(output);
    if (!f.exists() || f.size() <= 0) {
        return false;
    }
    return before < 0 || f.lastModified().toMSecsSinceEpoch() != before;
}

QString NoOutputFailure(const QString& what, const QString& tool, int exitCode,
                        const QString& output) {
    return QStringLiteral("%1 failed: %2 (exit code %3) wrote no %4. Its messages are in the log.")
        .arg(what, tool)
        .arg(exitCode)
        .arg(output);
}

} // namespace pelm
