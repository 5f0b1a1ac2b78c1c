/*
 * Turns disk names into 8.3 disc names and renames them when they clash. The short-name functions
 * cut a path to base and extension, replace refused characters and fill in an empty part; they
 * know nothing of other entries. The caller passes the result with a `taken` test to ChangeFile or
 * UniqueFolderName, and both count through Counted and Candidate until a free name turns up.
 * Nothing is remembered here: the caller records the name it got before asking for the next.
 */
#include "project/DiscFileNames.h"

#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

namespace pelm {

namespace {

bool IsNameChar(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// Every character vcdxbuild would refuse becomes "_".
QString Sanitized(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (!IsNameChar(c))
            c = QLatin1Char('_');
    return out;
}

// The extension with its point, cut to a point and three characters; ".0" for
// a name without one (a lone trailing point counts as none).
QString ShortExtension(const QString& fileName) {
    QString ext = ExtractFileExt(fileName);
    if (ext.size() <= 1)
        return QStringLiteral(".0");
    return QLatin1Char('.') + Sanitized(ext.mid(1, 3)).toUpper();
}

QString ShortBase(QString base) {
    // Replacing before upper-casing leaves toUpper only ASCII letters, so the base cannot grow
    // past eight; a German sharp s would otherwise turn into two letters.
    base = Sanitized(base.left(8)).toUpper();
    return base.isEmpty() ? QStringLiteral("_") : base;
}

QString BaseOf(const QString& fileName) {
    const QString name = ExtractFileName(fileName);
    const QString ext = ExtractFileExt(name);
    return name.left(name.size() - ext.size());
}

const QString kDigits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Candidate `k` (counted from 0 over all widths) of `stem`'s last characters.
QString Candidate(const QString& stem, qint64 k, int& width) {
    width = 1;
    qint64 span = 36;
    // Takes off the 36 one-digit candidates, then the 1296 two-digit ones, and so on; the rest of
    // `k` is the number within its width. For "MY_FILE_", k = 10 gives "MY_FILEA" and k = 36 gives
    // "MY_FILE" cut by one more character plus "00".
    while (k >= span) {
        k -= span;
        ++width;
        span *= 36;
    }
    QString digits(width, QLatin1Char('0'));
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = kDigits[int(k % 36)];
        k /= 36;
    }
    return stem.left(std::max<qsizetype>(0, stem.size() - width)) + digits;
}

QString Counted(const QString& stem, const QString& rest, const NameTaken& taken,
                qint64* knownTaken = nullptr) {
    if (!taken(stem + rest))
        return stem + rest;
    int width = 1;
    for (qint64 k = knownTaken ? *knownTaken : 0;; ++k) {
        const QString c = Candidate(stem, k, width) + rest;
        // Eight digits fill the whole base, so a ninth would break the 8.3 form.
        if (width > 8)
            break;
        if (!taken(c))
            return c;
        // Only refused candidates are counted. The one returned is tested again next time, as the
        // caller may not have used it.
        if (knownTaken) {
            *knownTaken = k + 1;
        }
    }
    throw Exception(QStringLiteral("No free name is left for %1.").arg(stem + rest));
}

} // namespace

QString AddedFileShortName(const QString& filePath) {
    QString base = BaseOf(filePath);
    // Points go before the cut to eight; left in, they would use up places and come out as "_".
    base.remove(QLatin1Char('.'));
    return (ShortBase(base) + ShortExtension(ExtractFileName(filePath))).left(12);
}

QString ListedFileShortName(const QString& entryName) {
    QString base = BaseOf(entryName);
    const int point = int(base.indexOf(QLatin1Char('.')));
    if (point >= 0)
        base = base.left(point);
    return (ShortBase(base) + ShortExtension(entryName)).left(12);
}

QString FolderShortName(const QString& folderName) {
    QString n = ExtractFileName(ExcludeTrailingPathDelimiter(folderName));
    n.remove(QLatin1Char('.'));
    n = Sanitized(n.left(8));
    return n.isEmpty() ? QStringLiteral("_") : n;
}

QString ChangeFile(const QString& name, const NameTaken& taken, qint64* knownTaken) {
    const int point = int(name.indexOf(QLatin1Char('.')));
    if (point < 0) {
        return Counted(name, QString(), taken, knownTaken);
    }
    return Counted(name.left(point), name.mid(point), taken, knownTaken);
}

QString ChangeFile(const QString& name, const NameTaken& taken) {
    return ChangeFile(name, taken, nullptr);
}

QString UniqueFolderName(const QString& name, const NameTaken& taken) {
    return Counted(name, QString(), taken);
}

bool IsValidDiscFileName(const QString& name) {
    const int point = int(name.indexOf(QLatin1Char('.')));
    if (point < 1 || point > 8 || name.size() - point - 1 < 1 || name.size() - point - 1 > 3)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (i == point)
            continue;
        // A second point fails here too, since only the first one is skipped.
        if (!IsNameChar(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    }
    return true;
}

} // namespace pelm
