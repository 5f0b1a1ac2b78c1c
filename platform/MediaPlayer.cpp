#include "platform/MediaPlayer.h"

#include "platform/PictureScale.h"

#include <QFileInfo>
#include <climits>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace pelm {

namespace {

QString avErrorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// Forward distance up to which a seek decodes on instead of seeking: cheaper
// than a seek to the keyframe before, which may lie as far back.
constexpr int kDecodeOnLimit = 48;

// Threads for decoding or converting a picture of width x height: disc-sized
// pictures (up to 720 x 576) go faster on the calling thread alone, since
// handing so little work to other threads and waiting for them costs more
// than the work itself, the more so on a busy machine; larger ones are shared
// among all cores (0).
int ThreadsFor(int width, int height) {
    return qint64(width) * height <= 720 * 576 ? 1 : 0;
}

} // namespace

// The FFmpeg side: demuxer, decoder and the frame shown now. Frame numbers
// come from presentation timestamps relative to the first frame; a frame
// without a timestamp (MPEG program streams carry none on many P pictures)
// follows the frame before it in display order.
struct MediaPlayer::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* work = nullptr;
    AVFrame* current = nullptr;
    SwsContext* sws = nullptr; // picture conversion for swsSize and swsFormat
    QSize swsSize;
    int swsFormat = -1;
    int stream = -1;
    double ticksPerFrame = 1.0; // stream time-base units per frame
    int64_t startPts = 0;
    bool inputEnded = false;
    int lastIndex = -1;    // frame number of the last frame out of the decoder
    int currentIndex = -1; // frame number of `current`, -1 when none

    ~Decoder() {
        sws_freeContext(sws);
        av_frame_free(&current);
        av_frame_free(&work);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }

    enum Result { Frame, End, Failed };

    // The frame's own timestamp, else the decoder's guess from the packet
    // timestamps (an AVI with B-frames has decode times only).
    static int64_t timestampOf(const AVFrame* f) {
        return f->pts != AV_NOPTS_VALUE ? f->pts : f->best_effort_timestamp;
    }

    // Next frame in display order into `work`; `index` is its number (-1 when
    // it cannot be told), `key` whether it starts a decodable run.
    Result decodeNext(int& index, bool& key) {
        for (;;) {
            int r = avcodec_receive_frame(codec, work);
            if (r == 0) {
                const int64_t ts = timestampOf(work);
                if (ts != AV_NOPTS_VALUE)
                    index = int(std::llround(double(ts - startPts) / ticksPerFrame));
                else
                    index = lastIndex >= 0 ? lastIndex + 1 : -1;
                key = work->key_frame || work->pict_type == AV_PICTURE_TYPE_I;
                lastIndex = index;
                return Frame;
            }
            if (r == AVERROR_EOF)
                return End;
            if (r != AVERROR(EAGAIN))
                return Failed;
            if (inputEnded)
                return End;
            r = av_read_frame(fmt, packet);
            if (r < 0) {
                // End of file, or a damaged tail: drain what the decoder holds.
                inputEnded = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                r = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; the decoder resynchronises.
                if (r < 0 && r != AVERROR_INVALIDDATA && r != AVERROR(EAGAIN)) {
                    av_packet_unref(packet);
                    return Failed;
                }
            }
            av_packet_unref(packet);
        }
    }

    void keepWork(int index) {
        av_frame_unref(current);
        av_frame_move_ref(current, work);
        currentIndex = index;
    }

    void resetDecoder() {
        avcodec_flush_buffers(codec);
        inputEnded = false;
        lastIndex = -1;
    }

    // Ways to position the demuxer, from the cheapest: at or before timestamp
    // `ts` of the video stream; at the first frame by timestamp; at byte 0.
    enum SeekMode { ToTimestamp, ToFirstFrame, ToFileStart };

    bool seekDemuxer(int64_t ts, SeekMode mode) {
        resetDecoder();
        switch (mode) {
        case ToTimestamp:
            return av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD) >= 0;
        case ToFirstFrame:
            return av_seek_frame(fmt, stream, startPts, AVSEEK_FLAG_BACKWARD) >= 0;
        case ToFileStart:
            return !(fmt->iformat->flags & AVFMT_NO_BYTE_SEEK) &&
                   av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
        }
        return false;
    }

    // Decodes on from the current frame up to frame `n` (or the last frame).
    Result decodeOnTo(int n) {
        while (currentIndex < n) {
            int index = -1;
            bool key = false;
            Result r = decodeNext(index, key);
            if (r != Frame)
                return r;
            if (index < 0)
                continue;
            keepWork(index);
        }
        return Frame;
    }

    // Shows frame `n` exactly: from the keyframe before it, decoding forward.
    // Frames before the first keyframe after a seek are dropped (they refer to
    // pictures the decoder never saw); when that keyframe already lies past
    // `n`, the seek goes further back.
    Result seekTo(int n, double fps) {
        if (currentIndex >= 0 && n == currentIndex)
            return Frame;
        if (currentIndex >= 0 && n > currentIndex && n - currentIndex <= kDecodeOnLimit &&
            !inputEnded)
            return decodeOnTo(n) == Failed ? Failed : Frame;
        int back = std::max(1, int(std::lround(fps)));
        SeekMode mode = ToTimestamp;
        for (;;) {
            const int from = n - back;
            if (mode == ToTimestamp && from <= 0)
                mode = ToFirstFrame;
            const int64_t ts = startPts + int64_t(std::llround(from * ticksPerFrame));
            const bool lastResort = mode == ToFileStart;
            if (seekDemuxer(ts, mode) && decodeFromSeek(n, lastResort))
                return currentIndex >= 0 ? Frame : Failed;
            if (lastResort)
                return currentIndex >= 0 ? Frame : Failed;
            if (mode == ToTimestamp)
                back *= 2;
            else
                mode = ToFileStart;
        }
    }

    // After a seek: drops frames up to the first keyframe, then decodes on to
    // frame `n`. False when the keyframe lies past `n` (the seek must go
    // further back), unless `acceptLate`.
    bool decodeFromSeek(int n, bool acceptLate) {
        currentIndex = -1;
        bool synced = false;
        for (;;) {
            int index = -1;
            bool key = false;
            if (decodeNext(index, key) != Frame)
                return synced || acceptLate;
            if (!synced) {
                if (!key || index < 0)
                    continue;
                synced = true;
                if (index > n && !acceptLate)
                    return false;
            }
            if (index < 0)
                continue;
            keepWork(index);
            if (index >= n)
                return true;
        }
    }
};

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MediaPlayer::timerTick);
}

MediaPlayer::~MediaPlayer() {
    if (display_)
        display_->playerDetached();
}

QString MediaPlayer::errorText(int code) {
    switch (code) {
    case NoError:
        return QString();
    case FileNotFound:
        return QStringLiteral("The file cannot be found or read.");
    case UnknownFormat:
        return QStringLiteral("The file is not a movie that can be played.");
    case NoVideo:
        return QStringLiteral("The file holds no video stream that can be played.");
    case NotOpen:
        return QStringLiteral("No movie is open.");
    case DecodeFailed:
        return QStringLiteral("The movie cannot be decoded.");
    case NoFileName:
        return QStringLiteral("No file name was given.");
    }
    return QStringLiteral("Unknown media player error.");
}

bool MediaPlayer::fail(int code, const QString& detail) {
    error_ = code;
    errorText_ = errorText(code);
    if (!detail.isEmpty())
        errorText_ += QLatin1Char(' ') + detail;
    return false;
}

bool MediaPlayer::open(const QString& fileName) {
    fileName_ = fileName;
    return open();
}

bool MediaPlayer::open() {
    close();
    error_ = NoError;
    errorText_.clear();
    if (fileName_.isEmpty())
        return fail(NoFileName);
    QFileInfo info(fileName_);
    if (!info.isFile() || !info.isReadable())
        return fail(FileNotFound, fileName_);

    auto d = std::make_unique<Decoder>();
    const QByteArray path = QFile::encodeName(fileName_);
    int r = avformat_open_input(&d->fmt, path.constData(), nullptr, nullptr);
    if (r < 0)
        return fail(UnknownFormat, fileName_ + QStringLiteral(" (") + avErrorText(r) + ')');
    if (avformat_find_stream_info(d->fmt, nullptr) < 0)
        return fail(UnknownFormat, fileName_);
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec)
        return fail(NoVideo, fileName_);
    AVStream* st = d->fmt->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, st->codecpar) < 0)
        return fail(NoVideo, fileName_);
    // Slice threads add no delay, so frames come out in step with the input.
    d->codec->thread_count = ThreadsFor(d->codec->width, d->codec->height);
    d->codec->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(d->codec, codec, nullptr) < 0)
        return fail(NoVideo, fileName_);
    d->packet = av_packet_alloc();
    d->work = av_frame_alloc();
    d->current = av_frame_alloc();

    AVRational rate = av_guess_frame_rate(d->fmt, st, nullptr);
    double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    d->ticksPerFrame = double(st->time_base.den) / (fps * st->time_base.num);

    // The first frame fixes frame 0's timestamp.
    d->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    int index = -1;
    bool key = false;
    d->lastIndex = -1;
    for (;;) {
        Decoder::Result res = d->decodeNext(index, key);
        if (res != Decoder::Frame)
            return fail(res == Decoder::End ? NoVideo : DecodeFailed, fileName_);
        if (Decoder::timestampOf(d->work) != AV_NOPTS_VALUE) {
            d->startPts = Decoder::timestampOf(d->work);
            break;
        }
        if (key)
            break;
    }

    // Length: the number of the last frame, decoded from shortly before the
    // end the container reports (a program stream has no frame count).
    int64_t endTs = AV_NOPTS_VALUE;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        endTs = d->startPts + st->duration;
    else if (d->fmt->duration != AV_NOPTS_VALUE && d->fmt->duration > 0)
        endTs = d->startPts + av_rescale_q(d->fmt->duration, AV_TIME_BASE_Q, st->time_base);
    int last = -1;
    auto scanToEnd = [&](int64_t from, Decoder::SeekMode mode) {
        if (!d->seekDemuxer(from, mode))
            return;
        bool synced = false;
        while (d->decodeNext(index, key) == Decoder::Frame) {
            if (!synced && (!key || index < 0))
                continue;
            synced = true;
            last = std::max(last, index);
        }
    };
    if (endTs != AV_NOPTS_VALUE)
        scanToEnd(endTs - int64_t(std::llround(3 * fps * d->ticksPerFrame)), Decoder::ToTimestamp);
    if (last < 0)
        scanToEnd(0, Decoder::ToFirstFrame);
    if (last < 0)
        return fail(DecodeFailed, fileName_);

    d_ = std::move(d);
    fps_ = fps;
    length_ = last + 1;
    d_->currentIndex = -1;
    if (d_->seekTo(0, fps_) == Decoder::Failed || d_->currentIndex < 0) {
        d_.reset();
        length_ = 0;
        return fail(DecodeFailed, fileName_);
    }
    showDecoded();
    return true;
}

void MediaPlayer::close() {
    timer_.stop();
    d_.reset();
    length_ = 0;
    position_ = 0;
    frameCache_ = QImage();
    frameCacheValid_ = false;
    displayCache_ = QImage();
    displayCacheValid_ = false;
    if (display_)
        display_->playerChanged(*this);
}

bool MediaPlayer::isOpen() const {
    return d_ != nullptr;
}

QSize MediaPlayer::frameSize() const {
    if (!d_)
        return QSize();
    return QSize(d_->codec->width, d_->codec->height);
}

void MediaPlayer::showDecoded() {
    frameCacheValid_ = false;
    displayCacheValid_ = false;
    // A damaged stream can give a frame a number past the last one its end
    // showed (frame 3 of a movie of 2): the position stays inside the movie,
    // so that no chapter or bar is set after its end.
    position_ = std::clamp(d_->currentIndex, 0, std::max(0, length_ - 1));
    if (display_)
        display_->playerChanged(*this);
    emit positionChanged(position_);
}

bool MediaPlayer::seek(int frame) {
    timer_.stop();
    if (!d_)
        return fail(NotOpen);
    frame = std::clamp(frame, 0, length_ - 1);
    if (d_->seekTo(frame, fps_) == Decoder::Failed || d_->currentIndex < 0)
        return fail(DecodeFailed, fileName_);
    showDecoded();
    return true;
}

bool MediaPlayer::step() {
    return step(stepSize_);
}

bool MediaPlayer::step(int frames) {
    return seek(position_ + frames);
}

bool MediaPlayer::play(int from, int to) {
    timer_.stop();
    if (!d_)
        return fail(NotOpen);
    if (from >= 0 && !seek(from))
        return false;
    playFrom_ = position_;
    playTo_ = to < 0 ? length_ - 1 : std::clamp(to, 0, length_ - 1);
    clock_.start();
    timer_.start(std::max(1, int(500.0 / fps_)));
    return true;
}

void MediaPlayer::stop() {
    timer_.stop();
}

void MediaPlayer::timerTick() {
    if (!d_) {
        timer_.stop();
        return;
    }
    const int due = std::min(playTo_, playFrom_ + int(clock_.elapsed() * fps_ / 1000.0));
    bool ended = false;
    if (due > position_) {
        Decoder::Result r = d_->seekTo(due, fps_);
        ended = r != Decoder::Frame || d_->currentIndex < due;
        showDecoded();
    }
    if (ended || position_ >= playTo_) {
        timer_.stop();
        if (notify_) {
            notify_ = false;
            emit notify();
        }
    }
}

QImage MediaPlayer::currentFrame() const {
    if (frameCacheValid_)
        return frameCache_;
    frameCacheValid_ = true;
    if (!d_ || d_->currentIndex < 0) {
        frameCache_ = QImage();
        return frameCache_;
    }
    const AVFrame* f = d_->current;
    // The picture's buffer is reused while nobody else holds it: stepping
    // then converts in place instead of allocating a picture per frame.
    if (frameCache_.size() != QSize(f->width, f->height))
        frameCache_ = QImage(f->width, f->height, QImage::Format_RGB32);
    if (!d_->sws || d_->swsSize != QSize(f->width, f->height) || d_->swsFormat != f->format) {
        // Conversion threads keep up with the decoder's slice threads.
        sws_freeContext(d_->sws);
        d_->sws = sws_alloc_context();
        av_opt_set_int(d_->sws, "srcw", f->width, 0);
        av_opt_set_int(d_->sws, "srch", f->height, 0);
        av_opt_set_int(d_->sws, "src_format", f->format, 0);
        av_opt_set_int(d_->sws, "dstw", f->width, 0);
        av_opt_set_int(d_->sws, "dsth", f->height, 0);
        av_opt_set_int(d_->sws, "dst_format", AV_PIX_FMT_RGB32, 0);
        av_opt_set_int(d_->sws, "sws_flags", SWS_BILINEAR, 0);
        av_opt_set_int(d_->sws, "threads", ThreadsFor(f->width, f->height), 0);
        if (sws_init_context(d_->sws, nullptr, nullptr) < 0) {
            sws_freeContext(d_->sws);
            d_->sws = nullptr;
        }
        d_->swsSize = QSize(f->width, f->height);
        d_->swsFormat = f->format;
    }
    if (!d_->sws) {
        frameCache_ = QImage();
        return frameCache_;
    }
    uint8_t* dst[4] = {frameCache_.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(frameCache_.bytesPerLine()), 0, 0, 0};
    sws_scale(d_->sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    return frameCache_;
}

QImage MediaPlayer::displayImage() const {
    if (displayCacheValid_)
        return displayCache_;
    displayCacheValid_ = true;
    const QImage frame = currentFrame();
    const QSize size = displayRect().size();
    if (frame.isNull() || size.isEmpty())
        displayCache_ = QImage();
    else if (frame.size() == size)
        displayCache_ = frame;
    else
        displayCache_ = SmoothScaled(frame, size);
    return displayCache_;
}

void MediaPlayer::setDisplay(MediaDisplay* display) {
    if (display == display_)
        return;
    if (display_)
        display_->playerDetached();
    display_ = display;
    if (display_)
        display_->playerChanged(*this);
}

void MediaPlayer::setDisplayRect(const QRect& rect) {
    displayRect_ = rect;
    displayRectSet_ = true;
    displayCacheValid_ = false;
    if (display_)
        display_->playerChanged(*this);
}

QRect MediaPlayer::displayRect() const {
    if (displayRectSet_ || displayRect_.isValid())
        return displayRect_;
    return QRect(QPoint(0, 0), frameSize());
}

} // namespace pelm
