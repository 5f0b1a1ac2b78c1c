// Fuzz target of the language files: the code-page decoding and every read
// of the main window on arbitrary bytes. The first byte picks the code page
// and whether the text is exactly "german"; a value never exceeds what the
// file gives (2047 bytes, one character each).
#include "services/CodePage.h"
#include "services/LanguageFile.h"
#include "services/LanguageLoader.h"

#include <QByteArray>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pelm;

namespace {

class Texts : public LanguageTargets {
public:
    bool has(const QString&) const override { return true; }
    QString text(const QString& name, LangProp prop) const override {
        return texts_.value(name + QChar('0' + int(prop)));
    }
    void setText(const QString& name, LangProp prop, const QString& text) override {
        texts_[name + QChar('0' + int(prop))] = text;
    }
    void setCharset(const QString&, int) override {}

private:
    QHash<QString, QString> texts_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const bool hebrew = data[0] & 1;
    const QString decoded = DecodeCodePage(bytes, hebrew ? "CP1255" : "CP1252");
    if (decoded.size() > bytes.size() + 1)
        abort();
    const LanguageFile file(bytes, hebrew ? kHebrewCharset : kAnsiCharset);
    Texts targets;
    ApplyLanguage(file, MainWindowReads(), hebrew ? kHebrewCharset : kAnsiCharset, data[0] & 2,
                  targets);
    for (const LanguageRead& r : MainWindowReads()) {
        if (r.op == LangOp::Set && r.prop == LangProp::Caption &&
            targets.text(r.target, r.prop).size() > 2047 * 3 + 4)
            abort();
    }
    return 0;
}
