/*
 * Carries texts between a language file and a window's controls in both directions, driven by one
 * table of reads. A load walks the table once, in order: a read passes the flag test, finds its
 * control, takes a value from the file or from another control, and stores it before the next read
 * starts, so later reads see earlier results. The way back walks the same tables, picks the line
 * of text that each key would supply and collects INI sections. Both directions share the CR LF
 * that joins and splits multi-line texts.
 */
#include "services/LanguageLoader.h"
#include "services/LanguageFile.h"

#include <QHash>
#include <map>

namespace pelm {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString Str(const char* s) {
    return s ? QString::fromLatin1(s) : QString();
}

// Menu items and window titles carry no character set; neither do the
// targets that a read says so for.
bool TakesCharset(const LanguageRead& r) {
    // The set is given even when the key was missing and the default went in, and to copied hints
    // as well.
    return (r.prop == LangProp::Caption || r.prop == LangProp::Hint) && !(r.flags & kLangNoCharset);
}

bool Applies(const LanguageRead& r, int charset, bool exactGerman) {
    if ((r.flags & kLangGermanOnly) && !exactGerman)
        return false;
    // A skipped read leaves its control alone, so under set 177 a menu item with this flag keeps
    // the caption it had before the load.
    if ((r.flags & kLangNotHebrew) && charset == kHebrewCharset)
        return false;
    return true;
}

LangProp SourceProp(const LanguageRead& r) {
    // A copy has no default; for it this field only says whether the source gives its hint or its
    // caption.
    return r.def == LangDefault::HintOf ? LangProp::Hint : LangProp::Caption;
}

QString DefaultOf(const LanguageRead& r, const QString& target, const LanguageTargets& targets) {
    switch (r.def) {
    case LangDefault::Empty:
        return QString();
    case LangDefault::Fixed:
        return Str(r.source);
    case LangDefault::CaptionOf:
    case LangDefault::HintOf: {
        const QString source = Str(r.source);
        // A source that the window lacks is no error: the read then keeps the target's own text,
        // as Current does.
        if (targets.has(source))
            return targets.text(source, SourceProp(r));
        break;
    }
    case LangDefault::Current:
        break;
    }
    return targets.text(target, r.prop);
}

} // namespace

void ApplyLanguage(const LanguageFile& file, std::span<const LanguageRead> reads, int charset,
                   bool exactGerman, LanguageTargets& targets) {
    for (const LanguageRead& r : reads) {
        if (!Applies(r, charset, exactGerman))
            continue;
        const QString target = Str(r.target);
        if (!targets.has(target))
            continue;
        QString value;
        if (r.op == LangOp::Copy) {
            const QString source = Str(r.source);
            if (!targets.has(source))
                continue;
            value = targets.text(source, SourceProp(r));
        } else {
            // An appended line's default is the line alone, never the text
            // so far: the text starts again from its first key each load.
            value = file.read(Str(r.section), Str(r.key), DefaultOf(r, target, targets));
            if (r.op == LangOp::Append)
                value = targets.text(target, r.prop) + kLineBreak + value;
        }
        targets.setText(target, r.prop, value);
        if (TakesCharset(r))
            targets.setCharset(target, charset);
    }
}

namespace {

QString Quoted(const QString& value) {
    // The reader trims a value and takes off one pair of quotes around it.
    const bool quotedAlready =
        value.size() >= 2 && ((value.startsWith('"') && value.endsWith('"')) ||
                              (value.startsWith('\'') && value.endsWith('\'')));
    // The added pair is the one the reader takes off: 'Start' with its single quotes is written as
    // "'Start'" and comes back with them.
    if (value != value.trimmed() || quotedAlready)
        return '"' + value + '"';
    return value;
}

bool IsAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7E || (c.unicode() < 0x20))
            return false;
    return true;
}

} // namespace

GeneratedLanguageFile GenerateLanguageFile(const std::vector<LanguageSource>& sources) {
    GeneratedLanguageFile out;
    QStringList sectionOrder;
    QHash<QString, QString> sectionNames;                // lower case -> as first read
    QHash<QString, QStringList> keyOrder;                // section -> keys
    QHash<QString, QHash<QString, QString>> values;      // section -> key -> value
    QHash<QString, QHash<QString, QString>> firstReader; // section -> key -> target
    for (const LanguageSource& source : sources) {
        // The line of its text that each read of a multi-line target gives.
        std::map<std::pair<QString, int>, int> line;
        // How many lines the keys cover. Both maps start afresh for each window, since different
        // windows use the same control names, such as Label1.
        std::map<std::pair<QString, int>, int> lineCount;
        for (const LanguageRead& r : source.reads) {
            // A copy has no key to write. The German-only reads would start the cygwinUtils hint
            // again and count a third line that other loads never fill.
            if (r.op == LangOp::Copy || (r.flags & kLangGermanOnly))
                continue;
            const QString target = Str(r.target);
            if (!source.targets->has(target))
                continue;
            const auto id = std::make_pair(target, int(r.prop));
            const int at = r.op == LangOp::Append ? line[id] + 1 : 0;
            line[id] = at;
            lineCount[id] = at + 1;
            const QStringList lines = source.targets->text(target, r.prop).split(kLineBreak);
            // A key beyond the last line of the text gets an empty value.
            const QString value = lines.value(at);
            const QString section = Str(r.section);
            const QString key = Str(r.key);
            const QString where = section + '/' + key;
            if (!IsAscii(value))
                out.problems << where + QStringLiteral(": not plain ASCII: ") + value;
            const QString sectionId = section.toLower();
            if (!sectionNames.contains(sectionId)) {
                sectionNames.insert(sectionId, section);
                sectionOrder << sectionId;
            }
            QHash<QString, QString>& keys = values[sectionId];
            const QString keyId = key.toLower();
            // Controls and windows share keys, but the file holds one value for each: the first
            // reader's text stays and a different one is only reported.
            if (keys.contains(keyId)) {
                if (keys.value(keyId) != value)
                    out.problems << where + QStringLiteral(": \"%1\" (%2) and \"%3\" (%4)")
                                                .arg(keys.value(keyId),
                                                     firstReader[sectionId].value(keyId), value,
                                                     target);
                continue;
            }
            keys.insert(keyId, value);
            firstReader[sectionId].insert(keyId, target);
            keyOrder[sectionId] << key;
        }
        for (const auto& [id, count] : lineCount) {
            // Counted after all reads, when the number of keys is final: a two-line caption behind
            // a single key is reported here.
            const int lines =
                int(source.targets->text(id.first, LangProp(id.second)).split(kLineBreak).size());
            if (lines > count)
                out.problems << id.first +
                                    QStringLiteral(": %1 lines for %2 keys").arg(lines).arg(count);
        }
    }
    QString text;
    for (int i = 0; i < sectionOrder.size(); ++i) {
        const QString& id = sectionOrder[i];
        if (i > 0)
            text += kLineBreak;
        text += '[' + sectionNames.value(id) + ']' + kLineBreak;
        for (const QString& key : keyOrder.value(id))
            text += key + '=' + Quoted(values[id].value(key.toLower())) + kLineBreak;
    }
    // Values named in the problems are written too, so the file gives every text back only when
    // that list is empty.
    out.bytes = text.toLatin1();
    return out;
}

} // namespace pelm
