#pragma once
// Copying one elementary stream out of an MPEG program stream: the payloads of
// every PES packet with the chosen stream id, in file order, byte for byte.
// The program stream is read through callbacks, so the same code serves a
// file, a test's bytes and a fuzzer's bytes. No Qt: pelm-bbdmux links only
// the FFmpeg libraries.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pelm::bbdmux {

// Fills up to `size` bytes of `buffer`; returns the count, 0 at the end of the
// input and a negative number on a read error.
using ReadFn = std::function<int(std::uint8_t* buffer, int size)>;
// Takes the next `size` bytes of the stream; false stops the copy (a write error).
using WriteFn = std::function<bool(const std::uint8_t* data, std::size_t size)>;
// Told the number of input bytes consumed so far, now and then.
using ProgressFn = std::function<void(std::int64_t consumed)>;

struct DemuxResult {
    bool ok = false;
    std::uint64_t written = 0; // payload bytes handed to the writer
    std::uint64_t packets = 0; // PES packets of the stream id
    std::string error;         // why it failed; empty when ok
};

// Copies the payloads of stream id `streamId` (0x00..0xff, the low byte of the
// PES start code, 0xe0 for the first video stream, 0xc0 for the first audio
// stream). Fails when the input is no program stream, when no packet of the
// id carries a byte, on a read error and when the writer refuses.
DemuxResult DemuxStream(const ReadFn& read, int streamId, const WriteFn& write,
                        const ProgressFn& progress = nullptr);

// Reads a stream id argument: "0xe0", "0XC0" (hexadecimal) or "224"
// (decimal); false for anything that is not a number from 0 to 255.
bool ParseStreamId(const std::string& text, int& streamId);

// "0xe0".
std::string StreamIdText(int streamId);

} // namespace pelm::bbdmux
