// The stream copy of pelm-bbdmux on bytes in memory: stream id arguments, and
// failures that must never look like success.
#include "tools/bbdmux/StreamDemux.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pelm::bbdmux;

namespace {

// A program stream of `packets` pack headers and PES packets of stream `id`,
// each carrying `payload` bytes of `fill`.
std::vector<std::uint8_t> programStream(int id, int packets, int payload, std::uint8_t fill) {
    // Each round adds 12 pack bytes, 7 PES bytes and the payload, so three packets of 100 bytes
    // make 357 bytes before the end code.
    std::vector<std::uint8_t> out;
    for (int p = 0; p < packets; ++p) {
        // MPEG-1 pack header with SCR 0 and mux rate 1.
        const std::uint8_t pack[] = {0x00, 0x00, 0x01, 0xba, 0x21, 0x00,
                                     0x01, 0x00, 0x01, 0x80, 0x00, 0x03};
        out.insert(out.end(), std::begin(pack), std::end(pack));
        // The PES length counts what follows it, so the header byte 0x0f is included. A payload of
        // 2000 gives 2001, stored high byte first as 0x07 0xd1; the 16-bit field limits `payload`
        // to 65534.
        const int length = payload + 1; // one byte of MPEG-1 "no timestamps" header
        const std::uint8_t pes[] = {0x00,
                                    0x00,
                                    0x01,
                                    std::uint8_t(id),
                                    std::uint8_t(length >> 8),
                                    std::uint8_t(length & 0xff),
                                    0x0f};
        out.insert(out.end(), std::begin(pes), std::end(pes));
        out.insert(out.end(), std::size_t(payload), fill);
    }
    const std::uint8_t end[] = {0x00, 0x00, 0x01, 0xb9};
    out.insert(out.end(), std::begin(end), std::end(end));
    return out;
}

// Serves a byte vector through the ReadFn contract. The reader captures `this` and advances `at`,
// so the Source must outlive it, and a second reader goes on where the first stopped.
struct Source {
    explicit Source(std::vector<std::uint8_t> b) : bytes(std::move(b)) {}
    ReadFn reader(int failAfter = -1) {
        return [this, failAfter](std::uint8_t* buffer, int size) {
            // The check comes before a read and does not shorten it: a read that starts below
            // `failAfter` may run past it. 0 fails the very first call, -1 never fails.
            if (failAfter >= 0 && at >= std::size_t(failAfter)) {
                return -1;
            }
            // `at` never passes the end, so the subtraction cannot wrap; once everything is
            // delivered `n` is 0, which means end of input.
            const std::size_t n = std::min<std::size_t>(std::size_t(size), bytes.size() - at);
            std::copy_n(bytes.begin() + std::ptrdiff_t(at), n, buffer);
            at += n;
            return int(n);
        };
    }
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

} // namespace

// The refusals fail at different steps: "256" has an allowed length but too large a value, "0x100"
// has too many digits, and "0x" is too short to count as hexadecimal, so its 'x' is refused as a
// decimal digit.
TEST(StreamDemux, ReadsStreamIdArguments) {
    struct Case {
        const char* text;
        bool ok;
        int id;
    } cases[] = {
        {"0xe0", true, 0xe0}, {"0XC0", true, 0xc0}, {"0x1", true, 0x01}, {"224", true, 224},
        {"0", true, 0},       {"255", true, 255},   {"256", false, 0},   {"0x100", false, 0},
        {"0x", false, 0},     {"", false, 0},       {"e0", false, 0},    {"0xg0", false, 0},
        {"-1", false, 0},     {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int id = -1;
        EXPECT_EQ(ParseStreamId(c.text, id), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.id);
        }
    }
    EXPECT_EQ(StreamIdText(0xe0), "0xe0");
    EXPECT_EQ(StreamIdText(0x05), "0x05");
}

TEST(StreamDemux, CopiesThePayloadsOfTheChosenIdOnly) {
    std::vector<std::uint8_t> bytes = programStream(0xc0, 3, 100, 0x11);
    const std::vector<std::uint8_t> other = programStream(0xe0, 2, 50, 0x22);
    // The four bytes left off are the end code, so the joined bytes carry just one, at their very
    // end.
    bytes.insert(bytes.begin(), other.begin(), other.end() - 4); // without its end code
    Source source(bytes);
    std::string written;
    const DemuxResult r =
        DemuxStream(source.reader(), 0xc0, [&](const std::uint8_t* d, std::size_t n) {
            written.append(reinterpret_cast<const char*>(d), n);
            return true;
        });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.packets, 3u);
    // Three payloads of 100 bytes: the 0x0f header byte of each packet must not be counted or
    // copied.
    EXPECT_EQ(r.written, 300u);
    EXPECT_EQ(written, std::string(300, '\x11'));
}

// An empty `reason` is found in any text, so those cases only require some error message. The id
// 0x1c0 has the low byte 0xc0, which the input does hold, so it must be refused and not cut down
// to a match.
TEST(StreamDemux, FailuresAreReportedWithAReason) {
    const auto bytes = programStream(0xc0, 4, 2000, 0x33);
    const auto discard = [](const std::uint8_t*, std::size_t) { return true; };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int id;
        int failAfter;
        bool writerRefuses;
        const char* reason;
    } cases[] = {
        {"absent id", bytes, 0xe0, -1, false, "no stream 0xe0"},
        {"no program stream", std::vector<std::uint8_t>(5000, 0x47), 0xe0, -1, false, ""},
        {"empty input", {}, 0xc0, -1, false, ""},
        {"read error", bytes, 0xc0, 0, false, "could not be read"},
        {"writer refuses", bytes, 0xc0, -1, true, "could not be written"},
        {"id out of range", bytes, 0x1c0, -1, false, "between 0x00 and 0xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Source source(c.bytes);
        const DemuxResult r = DemuxStream(
            source.reader(c.failAfter), c.id,
            c.writerRefuses ? WriteFn([](const std::uint8_t*, std::size_t) { return false; })
                            : WriteFn(discard));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}
