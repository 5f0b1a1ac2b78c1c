/*
 * Keeps an INI file in memory as its raw lines, each sorted by parse into section header, key or
 * anything else, so that lines nobody touches are written back with their text unchanged. A lookup
 * goes from findSection to findKey and then cuts the value out of the raw line; the typed readers
 * and writers are thin layers over readString and writeString. Changes stay in memory until save
 * or saveAs is called. The profile functions at the end build a fresh IniFile from disk on every
 * call.
 */
#include "platform/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QFileInfo>

namespace pelm {

namespace {
constexpr int kMaxValueBytes = 2047;

// Takes off one pair of matching quotes at most, and trims only outside them: spaces within the
// quotes survive. A lone quote character is left as it is.
QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 &&
        ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

// The quotes come off first, so they do not count towards the limit, which is measured in UTF-8
// bytes and not in characters.
QString cutValue(QString v) {
    v = unquote(v);
    QByteArray b = v.toUtf8();
    if (b.size() > kMaxValueBytes) {
        b.truncate(kMaxValueBytes);
        // never leave half a UTF-8 sequence
        while (!b.isEmpty() && (uchar(b.back()) & 0xC0) == 0x80)
            b.chop(1);
        if (!b.isEmpty() && (uchar(b.back()) & 0x80))
            b.chop(1);
        v = QString::fromUtf8(b);
    }
    return v;
}
// A value the reader would change (outer spaces, or a pair of quotes around
// it) is written inside one more pair of quotes, which the reader removes, so
// that it reads back as written.
// A line break cannot stay inside one line of the file (it would end the
// value and start a line of its own): it is stored as a space.
QString protect(QString value) {
    // Line breaks go first, since one at the end becomes an outer space that needs the quotes: a
    // value of x and a line break is stored as "x ".
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return unquote(value) == value ? value : QLatin1Char('"') + value + QLatin1Char('"');
}
} // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    // An exception from the read leaves the constructor, so no half-filled object exists that
    // could be saved over the file.
    if (QFileInfo::exists(path))
        setText(QString::fromUtf8(ReadRegularFile(path, kMaxIniFileBytes)));
}

// Text after the closing bracket of a header is ignored, and a header without one takes the rest
// of the line as its name. The first equals sign ends the key, so a value may contain more of
// them: a=b=c is key a with value b=c.
IniFile::Line IniFile::parse(const QString& raw) {
    Line l;
    l.raw = raw;
    QString t = raw.trimmed();
    if (t.startsWith('[')) {
        int close = t.indexOf(']');
        l.kind = Line::Section;
        l.section = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return l;
    }
    if (t.isEmpty() || t.startsWith(';'))
        return l;
    int eq = t.indexOf('=');
    if (eq < 0)
        return l;
    l.kind = Line::Key;
    l.key = t.left(eq).trimmed();
    return l;
}

void IniFile::setText(const QString& text) {
    lines_.clear();
    QString t = text;
    // CRLF has to be replaced before the single CR, or each CRLF would turn into two line breaks.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    QStringList rows = t.split('\n');
    // A final line break leaves an empty last row; without this, reading and writing a file would
    // add a blank line each time.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    for (const QString& r : rows)
        lines_.push_back(parse(r));
}

QString IniFile::text() const {
    QString out;
    for (const auto& l : lines_)
        out += l.raw + '\n';
    return out;
}

// The first match wins: when a section name is repeated, reads and writes do not reach the keys of
// the later ones.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].kind == Line::Section &&
            lines_[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < int(lines_.size()) && lines_[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    // Lets callers pass the result of findSection straight in, found or not.
    if (sectionLine < 0)
        return -1;
    int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key && lines_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The value is taken from the raw line each time and stored nowhere else, so a write has only that
// line to change.
QString IniFile::valueOf(const Line& l) const {
    int eq = l.raw.indexOf('=');
    return cutValue(l.raw.mid(eq + 1));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    int k = findKey(findSection(section), key);
    if (k < 0)
        return def;
    return valueOf(lines_[k]);
}

QString IniFile::readUncut(const QString& section, const QString& key, const QString& def) const {
    int k = findKey(findSection(section), key);
    if (k < 0)
        return def;
    const Line& l = lines_[k];
    return unquote(l.raw.mid(l.raw.indexOf('=') + 1));
}

// An empty value gives the default too, just as a missing key does.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    QString v = readString(section, key, QString());
    if (v.isEmpty())
        return def;
    return StrToIntDef(v, def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
    QString v = readString(section, key, QString());
    double d;
    if (v.isEmpty() || !TryStrToFloat(v, d))
        return def;
    return d;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& text) {
    const QString value = protect(text);
    QString raw = key + '=' + value;
    int s = findSection(section);
    if (s < 0) {
        if (!lines_.empty() && !lines_.back().raw.trimmed().isEmpty())
            lines_.push_back(parse(QString()));
        lines_.push_back(parse('[' + section + ']'));
        lines_.push_back(parse(raw));
        return;
    }
    int k = findKey(s, key);
    if (k >= 0) {
        // keep the key's spelling as it stands in the file
        lines_[k].raw = lines_[k].key + '=' + value;
        return;
    }
    // after the section's last non-blank line
    int end = sectionEnd(s);
    // Steps back over the blank lines that separate this section from the next. With the header at
    // 4, a key at 5, a blank line at 6 and the next header at 7, the new key goes in at 6 and the
    // blank line moves down. The search stops at the header, so an empty section gets its key
    // right below it.
    int at = end;
    while (at - 1 > s && lines_[at - 1].raw.trimmed().isEmpty())
        --at;
    lines_.insert(lines_.begin() + at, parse(raw));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return findKey(findSection(section), key) >= 0;
}

// Names come in file order, and a repeated section is listed as often as it occurs.
QStringList IniFile::readSections() const {
    QStringList out;
    for (const auto& l : lines_)
        if (l.kind == Line::Section)
            out << l.section;
    return out;
}

QStringList IniFile::readSection(const QString& section) const {
    QStringList out;
    int s = findSection(section);
    if (s < 0)
        return out;
    int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key)
            out << lines_[i].key;
    return out;
}

// Repeats until no section of that name is left, since a later one would otherwise become visible
// to reads. Comments and blank lines up to the next header go with it.
void IniFile::eraseSection(const QString& section) {
    int s;
    while ((s = findSection(section)) >= 0)
        lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    int k = findKey(findSection(section), key);
    if (k >= 0)
        lines_.erase(lines_.begin() + k);
}

bool IniFile::save(QString* error) const {
    return saveAs(path_, error);
}

// Line ends are written as CRLF whatever the file had before. Only EInOutError becomes a false
// result; other exceptions pass through.
bool IniFile::saveAs(const QString& path, QString* error) const {
    QByteArray data;
    for (const auto& l : lines_) {
        data += l.raw.toUtf8();
        data += "\r\n";
    }
    try {
        WriteFileAtomically(path, data);
    } catch (const EInOutError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

// As the system's calls of the same names: a file that cannot be read gives
// the default, like a missing one. Whoever owns the file says so when it
// reads it itself.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file) {
    try {
        return IniFile(file).readString(section, key, def);
    } catch (const EInOutError&) {
        return def;
    }
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file) {
    try {
        return IniFile(file).readInteger(section, key, def);
    } catch (const EInOutError&) {
        return def;
    }
}

// Unlike the two readers above, this does not catch a failed read: the exception leaves before
// anything is written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file) {
    IniFile ini(file);
    ini.writeString(section, key, value);
    return ini.save();
}

} // namespace pelm
