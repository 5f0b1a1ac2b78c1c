/*
 * Pulls one stream's payloads out of an MPEG program stream with libavformat, which gets its input
 * from the caller's read callback. DemuxStream hands libavformat a ReadContext through readPacket,
 * then passes the data of matching packets to the write callback. The ReadContext also counts the
 * bytes read and remembers a read failure, which decides the error text later. ParseStreamId and
 * StreamIdText turn ids from and into text.
 */
#include "tools/bbdmux/StreamDemux.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cctype>
#include <cstdio>
#include <memory>

namespace pelm::bbdmux {

namespace {

constexpr int kIoBufferSize = 64 * 1024;

// Holds a pointer to the caller's function, not a copy; it lives on DemuxStream's stack, declared
// before the I/O context that uses it and so destroyed after it.
struct ReadContext {
    const ReadFn* read;
    std::int64_t consumed = 0;
    bool failed = false;
};

int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* ctx = static_cast<ReadContext*>(opaque);
    const int n = (*ctx->read)(buffer, size);
    if (n < 0) {
        ctx->failed = true;
        return AVERROR(EIO);
    }
    // ReadFn signals the end with 0, while libavformat expects AVERROR_EOF from a read callback.
    if (n == 0) {
        return AVERROR_EOF;
    }
    ctx->consumed += n;
    return n;
}

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Frees the buffer through the context, because libavformat may have replaced the one first
// allocated; avio_context_free leaves the buffer alone, so it has to go first.
struct IoDeleter {
    void operator()(AVIOContext* io) const {
        if (io) {
            av_freep(&io->buffer);
        }
        avio_context_free(&io);
    }
};

struct FormatDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

} // namespace

// `ok` is set only at the very end. After a failure the writer may already have taken data, and
// `written` and `packets` keep the counts reached, so the caller must discard partial output.
DemuxResult DemuxStream(const ReadFn& read, int streamId, const WriteFn& write,
                        const ProgressFn& progress) {
    DemuxResult result;
    if (streamId < 0 || streamId > 0xff) {
        result.error = "the stream id must lie between 0x00 and 0xff";
        return result;
    }
    ReadContext ctx{&read};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) {
        result.error = "out of memory";
        return result;
    }
    std::unique_ptr<AVIOContext, IoDeleter> io(
        avio_alloc_context(buffer, kIoBufferSize, 0, &ctx, readPacket, nullptr, nullptr));
    if (!io) {
        // Without a context nothing owns the buffer yet, and the unique_ptr runs no deleter on
        // null.
        av_free(buffer);
        result.error = "out of memory";
        return result;
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        result.error = "out of memory";
        return result;
    }
    raw->pb = io.get();
    // Packets exactly as they stand in the file: no parser that could split or
    // join them, no timestamps made up.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
    const AVInputFormat* mpeg = av_find_input_format("mpeg");
    int rc = avformat_open_input(&raw, nullptr, mpeg, nullptr);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        result.error = ctx.failed ? "the input could not be read"
                                  : "the input is no MPEG program stream (" + avError(rc) + ")";
        return result;
    }
    // Ownership starts only after a successful open, as a failed one has freed the context
    // already. Being declared after `io`, the format is closed before its I/O context goes.
    std::unique_ptr<AVFormatContext, FormatDeleter> format(raw);
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet) {
        result.error = "out of memory";
        return result;
    }
    // libavformat numbers these streams by the whole start code, so 0xe0 is looked for as 0x1e0.
    const int wanted = 0x100 | streamId;
    std::int64_t lastReport = 0;
    for (;;) {
        rc = av_read_frame(format.get(), packet.get());
        if (rc < 0) {
            break;
        }
        const AVStream* st = format->streams[packet->stream_index];
        // Empty packets are not counted, so `packets` is above 0 exactly when `written` is, unless
        // the writer refuses.
        if (st->id == wanted && packet->size > 0) {
            ++result.packets;
            if (!write(packet->data, std::size_t(packet->size))) {
                av_packet_unref(packet.get());
                result.error = "the output could not be written";
                return result;
            }
            result.written += std::uint64_t(packet->size);
        }
        av_packet_unref(packet.get());
        // Reports after at least 1 MiB of further input, which is 16 full reads of 64 KiB; the
        // call after the loop gives the final count.
        if (progress && ctx.consumed - lastReport >= (1 << 20)) {
            lastReport = ctx.consumed;
            progress(ctx.consumed);
        }
    }
    // Asked before `rc`, so a failed read is named as such whatever code the demuxer ended with.
    if (ctx.failed) {
        result.error = "the input could not be read";
        return result;
    }
    if (rc != AVERROR_EOF) {
        result.error = "the input is damaged (" + avError(rc) + ")";
        return result;
    }
    if (progress) {
        progress(ctx.consumed);
    }
    if (result.written == 0) {
        result.error = "the input holds no stream " + StreamIdText(streamId);
        return result;
    }
    result.ok = true;
    return result;
}

// Leaves `streamId` untouched on failure. The digit limit keeps the value at 999 or less, so it
// cannot overflow, but it also refuses padded forms such as "0x0e0". "0xe0" gives 14 * 16 + 0 =
// 224.
bool ParseStreamId(const std::string& text, int& streamId) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > (hex ? 2u : 3u)) {
        return false;
    }
    int value = 0;
    for (const char c : digits) {
        // The ctype functions are undefined for negative values, which a plain char above 0x7f may
        // have.
        const auto u = static_cast<unsigned char>(c);
        int d = 0;
        if (std::isdigit(u)) {
            d = c - '0';
        } else if (hex && std::isxdigit(u)) {
            d = std::tolower(u) - 'a' + 10;
        } else {
            return false;
        }
        value = value * (hex ? 16 : 10) + d;
    }
    if (value > 0xff) {
        return false;
    }
    streamId = value;
    return true;
}

std::string StreamIdText(int streamId) {
    // The mask keeps the number to two digits, so the text takes five of the eight bytes with its
    // terminator.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", unsigned(streamId) & 0xffu);
    return text;
}

} // namespace pelm::bbdmux
