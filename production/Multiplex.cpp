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

// The value of a typed number when it is digits only (blanks around them
// allowed) and in its range.
std::optional<int> NumberIn(const QString& text, const MplexNumber& n) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : t) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    const int v = t.toInt();
    if (v < n.min || v > n.max) {
        return std::nullopt;
    }
    return v;
}

// The option value of a user parameter: the number itself; a text that is no
// number (a caller that skipped MplexRefusal) stays one quoted argument, so
// it can never become options of its own.
QString OptionValue(const MplexSettings& s, const char* control) {
    const MplexNumber& n = MplexNumberOf(control);
    const QString& text = s.*(n.field);
    if (const std::optional<int> v = NumberIn(text, n)) {
        return QString::number(*v);
    }
    return QuoteArgument(text);
}

} // namespace

const std::vector<MplexNumber>& MplexNumbers() {
    // mplex's own limits: a video buffer of 20 to 1000 kB, sectors of 256 to
    // 16384 bytes, at most 100 packets per pack; a data rate of 0 lets it
    // compute the rate from the streams.
    static const std::vector<MplexNumber> numbers = {
        {"VideoBuffer", &MplexSettings::videoBuffer, "Video buffer (kB)", 20, 1000},
        {"Sectors", &MplexSettings::sectors, "Sector size (bytes)", 256, 16384},
        {"PacketsPack", &MplexSettings::packetsPack, "Packets per pack", 0, 100},
        {"DataRate", &MplexSettings::dataRate, "Data rate (kbit/s)", 0, 30000},
        {"Timestamps", &MplexSettings::timestamps, "Video delay (ms)", 0, 100},
        {"Split", &MplexSettings::split, "Split after (MB)", 0, 1000000},
    };
    return numbers;
}

const MplexNumber& MplexNumberOf(const char* control) {
    for (const MplexNumber& n : MplexNumbers()) {
        if (qstrcmp(n.control, control) == 0) {
            return n;
        }
    }
    qFatal("no mplex number %s", control);
}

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
    // mplex reads -o as a printf format: only the part number is one.
    if (!SplitsOutput(s)) {
        return PrintfLiteral(s.output);
    }
    return PrintfLiteral(DelExt(s.output) + s.separator) + QStringLiteral("%d") +
           PrintfLiteral(FileNameExt(s.output));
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
        p += QStringLiteral(" -p ") + OptionValue(s, "PacketsPack") + QStringLiteral(" -b ") +
             OptionValue(s, "VideoBuffer") + QStringLiteral(" -s ") + OptionValue(s, "Sectors") +
             QStringLiteral(" -r ") + OptionValue(s, "DataRate") + QStringLiteral(" -O ") +
             OptionValue(s, "Timestamps");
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
    p += QStringLiteral(" -o ") + QuoteArgument(MplexOutputName(s));
    // One stream alone is a multiplex too: the stream not chosen is no
    // argument at all (mplex would try to open an empty name).
    for (const QString& stream : {s.mpv, s.mpa}) {
        if (!stream.trimmed().isEmpty()) {
            p += u' ' + QuoteArgument(ToolFileOperand(stream));
        }
    }
    return p;
}

QString MplexRefusal(const MplexSettings& s) {
    if (s.output.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the output file first.");
    }
    if (s.mpv.trimmed().isEmpty() && s.mpa.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the video or the audio stream first.");
    }
    for (const MplexNumber& n : MplexNumbers()) {
        const bool split = qstrcmp(n.control, "Split") == 0;
        // An empty split size means no splitting, as "0" does.
        const bool used = split ? !s.split.trimmed().isEmpty() : s.userRate;
        if (used && !NumberIn(s.*(n.field), n)) {
            return QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\".")
                .arg(QString::fromLatin1(n.caption))
                .arg(n.min)
                .arg(n.max)
                .arg(s.*(n.field));
        }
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
    return QuoteArgument(ToolFileOperand(stream)) + u' ' + streamId + u' ' +
           QuoteArgument(ToolFileOperand(output));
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
