/*
 * Converts, cuts, quotes and splits text for the rest of the program, mapping 1-based positions
 * onto Qt's 0-based ones. The functions keep no state between calls. The integer conversions all
 * rest on one 64-bit parser and differ in how they narrow and report: some throw EConvertError,
 * one returns a default. The file-name functions share one search for the last separator, so they
 * agree on where the last component begins.
 */
#include "platform/StrUtils.h"
#include "platform/HandlerGuard.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pelm {

// indexOf answers -1 when nothing is found, which the added 1 turns into 0. The empty text needs
// its own check because Qt finds it at 0, which would come out as position 1.
int Pos(const QString& sub, const QString& s) {
    if (sub.isEmpty())
        return 0;
    return s.indexOf(sub) + 1;
}

QString Copy(const QString& s, int index, int count) {
    if (count <= 0)
        return QString();
    // A start before the text uses up part of the count: index -1 with count 4 becomes index 1
    // with count 2, the two characters that really exist.
    if (index < 1) {
        count += index - 1;
        index = 1;
        if (count <= 0)
            return QString();
    }
    if (index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

void Delete(QString& s, int index, int count) {
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, count);
}

void Insert(const QString& sub, QString& s, int index) {
    if (index < 1)
        index = 1;
    if (index > s.size() + 1)
        index = s.size() + 1;
    s.insert(index - 1, sub);
}

// The sign comes before the base prefix, so "-$1F" reads as -31. At least one digit must follow,
// and anything after the digits, even a blank, makes the whole text fail. `out` is written only on
// success.
static bool parseInt64(const QString& text, qint64& out) {
    QString s = text;
    int i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        int d = -1;
        QChar c = s[i];
        if (c >= '0' && c <= '9')
            d = c.unicode() - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c.unicode() - 'A' + 10;
        if (d < 0)
            return false;
        v = v * base + d;
        if (v > (unsigned long long)std::numeric_limits<qint64>::max() + (neg ? 1 : 0))
            return false;
    }
    out = neg ? -(qint64)v : (qint64)v;
    return true;
}

static EConvertError intError(const QString& s) {
    return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

int StrToInt(const QString& s) {
    qint64 v;
    // The parser works in 64 bits, so the int range is checked here: "$FFFFFFFF" is 4294967295 and
    // raises the error instead of turning into -1.
    if (!parseInt64(s, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        throw intError(s);
    return int(v);
}

qint64 StrToInt64(const QString& s) {
    qint64 v;
    if (!parseInt64(s, v))
        throw intError(s);
    return v;
}

// Checks the form first and leaves the value and the int range to StrToInt. Without this check
// StrToInt would also take " 5" and "$10".
int StrToIntDecimal(const QString& s) {
    int i = (s.startsWith('+') || s.startsWith('-')) ? 1 : 0;
    if (i >= s.size())
        throw intError(s);
    for (int k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            throw intError(s);
    return StrToInt(s);
}

// The default also stands in for a number that parses but does not fit an int.
int StrToIntDef(const QString& s, int def) {
    qint64 v;
    if (!parseInt64(s, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return def;
    return int(v);
}

// Blanks around the number are dropped, but one inside it fails. `out` keeps its old value on
// every failure, including a number too large for a double such as "1e999".
bool TryStrToFloat(const QString& text, double& out) {
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // Only plain decimal notation with an optional exponent; no locale, no "inf"/"nan".
    for (QChar c : s)
        if (!(c.isDigit() || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    bool ok = false;
    double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloat(const QString& s) {
    double v;
    if (!TryStrToFloat(s, v)) {
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    }
    return v;
}

QString IntToStr(qint64 v) {
    return QString::number(v);
}

QString FloatToStr(double v) {
    // The bound keeps the cast to qint64 in range and sends infinities to the general format.
    // Negative zero takes this branch and prints as "0".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

qint64 Round(double v) {
    // nearbyint follows the current rounding mode; halves go to the even neighbour because that is
    // the default mode, so code that changes the mode changes this result.
    return qint64(std::nearbyint(v));
}

qint64 Trunc(double v) {
    return qint64(v);
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    long long p = (long long)a * b;
    long long q = p / c;
    long long r = p % c;
    // Division truncates toward zero, so a remainder of at least half the divisor moves the
    // quotient one step outward: 7 * 1 / 2 gives 3 remainder 1, then 4. The direction comes from
    // the signs of p and c because q may already be 0, as in -1 * 1 / 2, which must give -1.
    if (2 * std::llabs(r) >= std::llabs((long long)c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    // As the Windows call: an overflow answers -1 rather than a wrapped number.
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}

QString UpperCase(const QString& s) {
    return s.toUpper();
}
QString LowerCase(const QString& s) {
    return s.toLower();
}
QString Trim(const QString& s) {
    return s.trimmed();
}

// Gives -1 when there is no separator. Callers add 1 to it, so a bare name then has an empty path
// part and is itself the whole file name.
static int lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}

QString ExtractFileName(const QString& path) {
    return path.mid(lastSeparator(path) + 1);
}

QString ExtractFilePath(const QString& path) {
    return path.left(lastSeparator(path) + 1);
}

QString ExtractFileDir(const QString& path) {
    int p = lastSeparator(path);
    if (p < 0)
        return QString();
    // The separator is kept here because it is the root itself: "/a" gives "/", not an empty text.
    if (p == 0)
        return path.left(1);
    return path.left(p);
}

QString ExtractFileExt(const QString& path) {
    QString name = ExtractFileName(path);
    // A leading dot counts too, so ".profile" is all extension.
    int dot = name.lastIndexOf('.');
    if (dot < 0)
        return QString();
    return name.mid(dot);
}

QString ChangeFileExt(const QString& path, const QString& ext) {
    int sep = lastSeparator(path);
    int dot = path.lastIndexOf('.');
    // A dot at or before the last separator belongs to a folder: "a.b/c" with ".x" becomes
    // "a.b/c.x". With neither dot nor separator both are -1, and the extension is appended.
    if (dot <= sep)
        return path + ext;
    return path.left(dot) + ext;
}

QString IncludeTrailingPathDelimiter(const QString& path) {
    if (path.endsWith('/') || path.endsWith('\\'))
        return path;
    return path + '/';
}

QString ExcludeTrailingPathDelimiter(const QString& path) {
    QString p = path;
    // Stops at one character so that "/" stays the root instead of becoming empty.
    while (p.size() > 1 && (p.endsWith('/') || p.endsWith('\\')))
        p.chop(1);
    return p;
}

bool FileExists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool DirectoryExists(const QString& path) {
    return QFileInfo(path).isDir();
}

qint64 FileSize64(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        return -1;
    return fi.size();
}

// Nothing can be escaped inside single quotes, so an embedded one closes the quoting, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
QString ShellQuote(const QString& text) {
    QString out = "'";
    for (const QChar c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

QString ToolFileOperand(const QString& path, const QString& baseDir) {
    if (path.isEmpty()) {
        return QString();
    }
    if (QDir::isAbsolutePath(path) || baseDir.isEmpty()) {
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    }
    return QDir::cleanPath(QDir(baseDir).absoluteFilePath(path));
}

// Backslashes are held back until the next character shows what they mean. Before a quote they are
// doubled and one more escapes the quote, so one backslash and a quote become three backslashes
// and a quote. Before other characters they go out unchanged. At the end they are doubled, or the
// last would escape the closing quote.
QString QuoteArgument(const QString& text) {
    QString out = "\"";
    int backslashes = 0;
    for (const QChar c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out += QString(backslashes * 2 + 1, '\\');
            out += c;
        } else {
            out += QString(backslashes, '\\');
            out += c;
        }
        backslashes = 0;
    }
    out += QString(backslashes * 2, '\\');
    return out + "\"";
}

QString ReplaceAll(const QString& S, const QString& Old, const QString& New) {
    if (Old.isEmpty()) {
        return S;
    }
    QString result = S;
    result.replace(Old, New, Qt::CaseSensitive);
    // A shorter replacement can close up a new occurrence ("aabb", "ab" -> ""):
    // go on until none is left. Each pass shortens the text, so this ends.
    // A replacement that is not shorter is applied in one pass only, which
    // also ends when it contains the searched text itself.
    if (New.size() < Old.size()) {
        while (result.contains(Old, Qt::CaseSensitive)) {
            result.replace(Old, New, Qt::CaseSensitive);
        }
    }
    return result;
}

int PosN(const QString& Substr, const QString& S, int N) {
    if (Substr.isEmpty() || N < 1) {
        return 0;
    }
    int from = 0;
    for (int found = 0;;) {
        const int at = S.indexOf(Substr, from, Qt::CaseSensitive);
        if (at < 0) {
            return 0;
        }
        if (++found == N) {
            return at + 1;
        }
        // Moving on by one character, not by the length of Substr, is what counts overlaps: the
        // second "aa" in "aaa" is at position 2.
        from = at + 1;
    }
}

QString RemoveDots(const QString& S) {
    return ReplaceAll(S, ".", "");
}

void StrToShortStr(const QString& S, ShortString& Dest) {
    const QByteArray bytes = S.toUtf8();
    int n = int(std::min<qsizetype>(bytes.size(), 255));
    // Never keep half of a multi-byte character.
    while (n < bytes.size() && n > 0 && (quint8(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    Dest.fill(0);
    Dest[0] = std::uint8_t(n);
    std::copy(bytes.constData(), bytes.constData() + n, Dest.begin() + 1);
}

QString ShortStrToStr(const ShortString& Src) {
    return QString::fromUtf8(reinterpret_cast<const char*>(Src.data() + 1), Src[0]);
}

QString PrintfLiteral(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

} // namespace pelm
