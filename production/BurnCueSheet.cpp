#include "production/BurnCueSheet.h"

#include "platform/HandlerGuard.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace pelm {

QByteArray CueWithoutChapterIndexes(const QByteArray& sheet) {
    static const QRegularExpression index(
        QStringLiteral(R"(^\s*INDEX\s+(\d{1,2})\s+\d+:\d+:\d+\s*$)"));
    QByteArray out;
    out.reserve(sheet.size());
    qsizetype from = 0;
    while (from < sheet.size()) {
        qsizetype end = sheet.indexOf('\n', from);
        end = end < 0 ? sheet.size() : end + 1;
        const QByteArray line = sheet.mid(from, end - from);
        const auto m = index.match(QString::fromLatin1(line).trimmed());
        if (!m.hasMatch() || m.captured(1).toInt() < 2)
            out += line;
        from = end;
    }
    return out;
}

QString CueForCdrdao(const QString& cueFile, const QString& workFile) {
    QFile in(cueFile);
    if (!in.open(QIODevice::ReadOnly))
        return cueFile;
    const QByteArray sheet = in.readAll();
    const QByteArray reduced = CueWithoutChapterIndexes(sheet);
    if (reduced == sheet)
        return cueFile;
    QSaveFile out(workFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(reduced) != reduced.size() || !out.commit())
        throw EInOutError(QStringLiteral("Could not write %1").arg(workFile));
    return workFile;
}

} // namespace pelm
