/*
 * Answers two questions about a media file, each by opening it afresh through OpenedMedia, which
 * owns the FFmpeg context for the length of one call. The first goes from file attributes to the
 * container's name and then to the streams, and returns a reason, so an empty string means the
 * file passes. The second looks at the streams alone and accepts MPEG video in whatever container
 * FFmpeg opens.
 */
#include "platform/MpegProbe.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pelm {

namespace {

// An opened media file, closed when it goes.
struct OpenedMedia {
    // Null after a failed open, so test it before use.
    AVFormatContext* fmt = nullptr;
    explicit OpenedMedia(const QString& file) {
        // "file:" keeps a name such as "concat:..." from being read as a protocol.
        const QByteArray name = "file:" + QFile::encodeName(QFileInfo(file).absoluteFilePath());
        if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0)
            fmt = nullptr;
    }
    ~OpenedMedia() {
        if (fmt)
            avformat_close_input(&fmt);
    }
    // A copy would close the same context a second time.
    OpenedMedia(const OpenedMedia&) = delete;
    OpenedMedia& operator=(const OpenedMedia&) = delete;
};

} // namespace

QString MpegProgramStreamProblem(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("the file cannot be read");
    OpenedMedia media(file);
    AVFormatContext* fmt = media.fmt;
    if (!fmt)
        return QStringLiteral("it is no media file FFmpeg can read");
    const QString format = QString::fromLatin1(fmt->iformat->name);
    // "mpeg" is FFmpeg's demuxer of MPEG program streams (".mpg" on a VCD).
    if (format != QLatin1String("mpeg"))
        return QStringLiteral("it is a %1 file, not an MPEG program stream")
            .arg(QString::fromLatin1(fmt->iformat->long_name ? fmt->iformat->long_name
                                                             : fmt->iformat->name));
    // A program stream has no header that lists its streams, so packets must be read before the
    // loop below can rely on them.
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return QStringLiteral("its streams cannot be read");
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecID codec = fmt->streams[i]->codecpar->codec_id;
        if (codec == AV_CODEC_ID_MPEG1VIDEO || codec == AV_CODEC_ID_MPEG2VIDEO)
            return QString();
    }
    return QStringLiteral("it holds no MPEG-1 or MPEG-2 video");
}

MpegVideoKind MpegVideoKindOf(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        return MpegVideoKind::Unknown;
    }
    OpenedMedia media(file);
    if (!media.fmt || avformat_find_stream_info(media.fmt, nullptr) < 0) {
        return MpegVideoKind::Unknown;
    }
    // The first MPEG video stream decides: with audio, MPEG-2 and MPEG-1 in that order, the result
    // is Mpeg2.
    for (unsigned i = 0; i < media.fmt->nb_streams; ++i) {
        switch (media.fmt->streams[i]->codecpar->codec_id) {
        case AV_CODEC_ID_MPEG1VIDEO:
            return MpegVideoKind::Mpeg1;
        case AV_CODEC_ID_MPEG2VIDEO:
            return MpegVideoKind::Mpeg2;
        default:
            break;
        }
    }
    return MpegVideoKind::Unknown;
}

} // namespace pelm
