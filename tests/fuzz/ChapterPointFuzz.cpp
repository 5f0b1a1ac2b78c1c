// Fuzz target of the chapter points that plug-ins send: any text, frame, rate
// and import setting gives a record or nothing or one of the program's own
// errors, and a record's time text always starts with its seconds.
#include "platform/HandlerGuard.h"
#include "services/ChapterPoint.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Numbers first, then the texts separated by LF: command, offset, four
    // sizes, disc and unit.
    int64_t frame = 0;
    int32_t param = 0, seconds = 0;
    uint8_t more = 0;
    const size_t head = sizeof frame + sizeof param + sizeof seconds + sizeof more;
    if (size < head)
        return 0;
    std::memcpy(&frame, data, sizeof frame);
    std::memcpy(&param, data + 8, sizeof param);
    std::memcpy(&seconds, data + 12, sizeof seconds);
    more = data[16];
    const QStringList texts =
        QString::fromUtf8(reinterpret_cast<const char*>(data + head), qsizetype(size - head))
            .split(QLatin1Char('\n'));
    auto text = [&](int i, const char* def) {
        return i < texts.size() ? texts[i] : QString::fromLatin1(def);
    };
    ChapterImportSettings s;
    s.offset = text(1, "0");
    s.sizes = {text(2, "0"), text(3, "0"), text(4, "0"), text(5, "0")};
    s.disc = text(6, "1");
    s.style = text(7, "frames");
    s.moreThanOne = more & 1;
    try {
        const auto record = ChapterPointRecord(s, text(0, ""), frame, param, seconds);
        if (record && !record->TimeText.startsWith(QString::number(record->Seconds) + u'.'))
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
