#include "platform/MpegProbe.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pelm {

QString MpegProgramStreamProblem(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("the file cannot be read");
    AVFormatContext* fmt = nullptr;
    const QByteArray name = QFile::encodeName(file);
    if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0)
        return QStringLiteral("it is no media file FFmpeg can read");
    struct Close {
        AVFormatContext*& fmt;
        ~Close() { avformat_close_input(&fmt); }
    } close{fmt};
    const QString format = QString::fromLatin1(fmt->iformat->name);
    // "mpeg" is FFmpeg's demuxer of MPEG program streams (".mpg" on a VCD).
    if (format != QLatin1String("mpeg"))
        return QStringLiteral("it is a %1 file, not an MPEG program stream")
            .arg(QString::fromLatin1(fmt->iformat->long_name ? fmt->iformat->long_name
                                                             : fmt->iformat->name));
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return QStringLiteral("its streams cannot be read");
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecID codec = fmt->streams[i]->codecpar->codec_id;
        if (codec == AV_CODEC_ID_MPEG1VIDEO || codec == AV_CODEC_ID_MPEG2VIDEO)
            return QString();
    }
    return QStringLiteral("it holds no MPEG-1 or MPEG-2 video");
}

} // namespace pelm
