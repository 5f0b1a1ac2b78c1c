#include "production/BurnCueSheet.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace pelm {

namespace {

// A cue sheet or toc holds a few lines per track.
constexpr qint64 kMaxSheetBytes = qint64(1) << 20;

// Runs `change` over every line of `sheet` without its line end; a line for
// which it returns nothing is dropped, line ends stay as they were.
QByteArray EachLine(const QByteArray& sheet,
                    const std::function<std::optional<QByteArray>(const QByteArray&)>& change) {
    QByteArray out;
    out.reserve(sheet.size());
    qsizetype from = 0;
    while (from < sheet.size()) {
        qsizetype end = sheet.indexOf('\n', from);
        end = end < 0 ? sheet.size() : end + 1;
        QByteArray body = sheet.mid(from, end - from);
        QByteArray ending;
        while (!body.isEmpty() && (body.endsWith('\n') || body.endsWith('\r'))) {
            ending.prepend(body.back());
            body.chop(1);
        }
        if (const auto line = change(body))
            out += *line + ending;
        from = end;
    }
    return out;
}

} // namespace

QByteArray CueWithoutChapterIndexes(const QByteArray& sheet) {
    static const QRegularExpression index(
        QStringLiteral(R"(^\s*INDEX\s+(\d{1,2})\s+\d+:\d+:\d+\s*$)"));
    return EachLine(sheet, [](const QByteArray& line) -> std::optional<QByteArray> {
        const auto m = index.match(QString::fromLatin1(line));
        if (m.hasMatch() && m.captured(1).toInt() >= 2)
            return std::nullopt;
        return line;
    });
}

QByteArray CueWithAbsoluteDataFiles(const QByteArray& sheet, const QString& folder) {
    // FILE "name" TYPE or FILE name TYPE; a toc's FILE lines carry times
    // instead of a type and are left alone.
    static const QRegularExpression file(QStringLiteral(
        R"re(^(\s*FILE\s+)(?:"([^"]*)"|([^\s"]+))(\s+(?:BINARY|MOTOROLA|AIFF|WAVE|MP3)\s*)$)re"));
    const QByteArray base = folder.toLocal8Bit() + '/';
    return EachLine(sheet, [&](const QByteArray& line) -> std::optional<QByteArray> {
        const auto m = file.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            return line;
        const QByteArray name = (m.hasCaptured(2) ? m.captured(2) : m.captured(3)).toLatin1();
        if (name.startsWith('/'))
            return line;
        return m.captured(1).toLatin1() + '"' + base + name + '"' + m.captured(4).toLatin1();
    });
}

QString CueForCdrdao(const QString& cueFile, const QString& workFile) {
    // A pipe would hold the window here, and cdrdao after it: refused unopened.
    RefuseSpecialFile(cueFile);
    QByteArray sheet;
    try {
        sheet = ReadRegularFile(cueFile, kMaxSheetBytes);
    } catch (const EReadError&) {
        return cueFile;
    }
    const QByteArray handed = CueWithAbsoluteDataFiles(CueWithoutChapterIndexes(sheet),
                                                       QFileInfo(cueFile).absolutePath());
    if (handed == sheet)
        return cueFile;
    try {
        WriteFileAtomically(workFile, handed);
    } catch (const EWriteError&) {
        throw EInOutError(QStringLiteral("Could not write %1").arg(workFile));
    }
    return workFile;
}

} // namespace pelm
