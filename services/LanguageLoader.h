#pragma once
// Runs a window's language reads against its controls, and writes the
// language file that gives a window its own texts back.
#include "services/LanguageReads.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace pelm {

class LanguageFile;

// The controls of one window, found by name. A name the window does not
// have is skipped by every read.
class LanguageTargets {
public:
    virtual ~LanguageTargets() = default;
    virtual bool has(const QString& name) const = 0;
    // A control's caption is the one it keeps: a box-only check box or radio
    // button answers its own caption, not the text beside it.
    virtual QString text(const QString& name, LangProp prop) const = 0;
    virtual void setText(const QString& name, LangProp prop, const QString& text) = 0;
    virtual void setCharset(const QString& name, int charset) = 0;
};

// Applies `reads` in order. `charset` is the character set of the chosen
// file; `exactGerman` whether the language text is exactly "german".
void ApplyLanguage(const LanguageFile& file, std::span<const LanguageRead> reads, int charset,
                   bool exactGerman, LanguageTargets& targets);

// One window's reads and its freshly built controls.
struct LanguageSource {
    std::span<const LanguageRead> reads;
    const LanguageTargets* targets;
};

struct GeneratedLanguageFile {
    QByteArray bytes;     // ASCII, CR LF line ends
    QStringList problems; // texts that one file cannot give back; empty when none
};

// The file whose loads give every control of `sources` the text it has now:
// sections and keys in the order of their first read, multi-line texts split
// over their keys. A key read by controls with different texts, a text that
// is not ASCII, or a text with more lines than keys is a problem.
GeneratedLanguageFile GenerateLanguageFile(const std::vector<LanguageSource>& sources);

} // namespace pelm
