#include "services/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace pelm {

namespace {

class Converter {
public:
    explicit Converter(const char* codePage) : cd_(iconv_open("UTF-8", codePage)) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

QString DecodeCodePage(const QByteArray& bytes, const char* codePage) {
    Converter conv(codePage);
    if (!conv.ok())
        return QString::fromLatin1(bytes);
    QByteArray out;
    char buffer[4096];
    // A code page may hold a letter back until it knows no mark follows it
    // (Hebrew points); flushing writes it out.
    const auto flush = [&] {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        iconv(conv.get(), nullptr, nullptr, &to, &toLeft);
        out.append(buffer, to - buffer);
    };
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t r = iconv(conv.get(), &in, &inLeft, &to, &toLeft);
        out.append(buffer, to - buffer);
        if (r != size_t(-1) || errno == E2BIG)
            continue;
        // A byte the code page does not define: the letter held back comes
        // first, then the replacement, then the rest of the text.
        flush();
        out.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
    }
    flush();
    return QString::fromUtf8(out);
}

} // namespace pelm
