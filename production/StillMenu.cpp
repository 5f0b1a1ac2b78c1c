#include "production/StillMenu.h"

#include "frame/ConsoleApp.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/ToolRun.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace pelm {

QSize StillFrameSize(int mode, bool xsvcd) {
    const int full = xsvcd ? 720 : 704;
    switch (mode) {
    case 1:
        return {full, 576};
    case 2:
        return {full, 480};
    case 3:
        return {352, 288};
    case 4:
        return {352, 240};
    default:
        return {};
    }
}

int StillTargetSize(const QString& text) {
    const int size = StrToInt(text.trimmed());
    if (size < 1 || size > kMaxStillTargetSize)
        throw EConvertError(QStringLiteral("The still size %1 is out of range: give a number of "
                                           "kilobytes from 1 to %2.")
                                .arg(text.trimmed())
                                .arg(kMaxStillTargetSize));
    return size;
}

ToolCommand EncoderRun(const StillTools& tools, const QString& rate, const QString& frame,
                       const QString& size, const QString& format, const QString& stream) {
    // SVCD formats refuse jpeg2yuv's square pixels unless told the display aspect.
    const QString aspect = (format == "4" || format == "7") ? " -a 2" : "";
    // Only a validated number of the size edit reaches the shell script.
    const QString target = QString::number(StillTargetSize(size));
    const QString script = ShellQuote(tools.jpeg2yuv) + " -n 1 -f " + rate + " -I p -j " +
                           ShellQuote(frame) + " | " + ShellQuote(tools.mpeg2enc) + " -v 1 -T " +
                           target + " -f " + format + aspect + " -o " + ShellQuote(stream) +
                           " 2>&1";
    return {tools.shell, " -c " + QuoteArgument(script)};
}

ToolCommand MultiplexerRun(const StillTools& tools, const QString& format, const QString& target,
                           const QStringList& streams) {
    QString params = " -f " + format + " -o " + QuoteArgument(target);
    for (const QString& s : streams)
        params += " " + QuoteArgument(s);
    return {tools.mplex, params};
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->text);
    longjmp(err->jump, 1);
}

// Pictures larger than this on a side are refused before anything is allocated.
constexpr int kMaxPictureSide = 16384;

QString AbsurdPictureText(const QString& fileName, int width, int height) {
    return QStringLiteral("The picture %1 declares %2 x %3 pixels; more than %4 a side is refused.")
        .arg(fileName)
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide);
}

QImage ReadJpeg(const QString& fileName) {
    FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "rb");
    if (!f)
        throw EInOutError("Cannot open " + fileName);
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        throw EInOutError(fileName + ": " + QString::fromLocal8Bit(err.text));
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        throw EInOutError(
            AbsurdPictureText(fileName, int(info.image_width), int(info.image_height)));
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        // The memory for the picture could not be had: an error, never a crash
        // on a missing scan line.
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        throw EInOutError(QStringLiteral("Not enough memory for the picture %1 (%2 x %3 pixels).")
                              .arg(fileName)
                              .arg(info.output_width)
                              .arg(info.output_height));
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return image;
}

QString Ext(const QString& fileName) {
    return ExtractFileExt(fileName).toLower();
}

} // namespace

bool IsMenuPicture(const QString& fileName) {
    const QString ext = Ext(fileName);
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".wmf";
}

QImage LoadToBitmap(const QString& fileName) {
    const QString ext = Ext(fileName);
    if (ext == ".jpg" || ext == ".jpeg")
        return ReadJpeg(fileName);
    if (ext == ".bmp") {
        QImageReader reader(fileName, "BMP");
        // A top-down bitmap declares a negative height: its size is the magnitude.
        const QSize declared = reader.size();
        const int w = std::abs(declared.width());
        const int h = std::abs(declared.height());
        if (w > kMaxPictureSide || h > kMaxPictureSide) {
            throw EInOutError(AbsurdPictureText(fileName, w, h));
        }
        QImage image;
        if (!reader.read(&image))
            throw EInOutError("Cannot read the picture " + fileName);
        if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) {
            throw EInOutError(AbsurdPictureText(fileName, image.width(), image.height()));
        }
        return image;
    }
    if (ext == ".wmf")
        throw EInOutError("Windows metafiles cannot be drawn on this system: " + fileName);
    return {};
}

QImage LoadToJPEG(const QString& fileName, int mode, bool xsvcd) {
    QImage frame(StillFrameSize(mode, xsvcd), QImage::Format_RGB888);
    frame.fill(Qt::black);
    const QImage picture = LoadToBitmap(fileName);
    if (!picture.isNull()) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame.rect(), picture);
    }
    return frame;
}

// Written in place: the frames and pictures of a run are work files that the
// encoder reads at once and the next run writes again; a file the user keeps
// goes through WriteFileAtomically around this call.
void SaveJpeg(const QImage& image, const QString& fileName, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!f)
        throw EInOutError("Cannot write " + fileName);
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(f);
        throw EInOutError(fileName + ": " + QString::fromLocal8Bit(err.text));
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // jpeg2yuv reads 4:2:0 frames only.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool closed = std::fclose(f) == 0;
    if (!closed)
        throw EInOutError("Cannot write " + fileName);
}

namespace {

QString Rate(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? "25" : "29.97";
}
int FullMode(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? 1 : 2;
}
int LowMode(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? 3 : 4;
}
// XSVCD is an SVCD option: a VCD still is always 704 wide.
bool Wide(const StillMenuOptions& o) {
    return o.disc == DiscType::Svcd && o.xsvcd;
}
QString HiFrame(const StillJob& j) {
    return j.workDir + "/1a.jpeg";
}
QString LoFrame(const StillJob& j) {
    return j.workDir + "/1l.jpeg";
}

bool NonEmptyFile(const QString& path) {
    return FileSize64(path) > 0;
}

} // namespace

QList<ToolCommand> StillCommands(const StillTools& tools, const StillMenuOptions& o,
                                 const StillJob& job) {
    if (o.disc == DiscType::Svcd)
        return {EncoderRun(tools, Rate(o), HiFrame(job), o.svcdHiRes, "7", job.hiStream),
                MultiplexerRun(tools, "7", job.target, {job.hiStream})};
    return {EncoderRun(tools, Rate(o), HiFrame(job), o.vcdHiRes, "6", job.hiStream),
            EncoderRun(tools, Rate(o), LoFrame(job), o.vcdLoRes, "6", job.loStream),
            MultiplexerRun(tools, "6", job.target, {job.hiStream, job.loStream})};
}

StillResult EncodeStill(const QString& picture, const StillMenuOptions& o, const StillTools& tools,
                        const StillJob& job, const StillToolRunner& run,
                        const std::function<void(int, int)>& progress) {
    if (Wide(o))
        return {false, "A 720-wide XSVCD still cannot be encoded by the installed mpeg2enc "
                       "(it accepts 704-wide stills only). Switch \"X\" off to make the still."};
    SaveJpeg(LoadToJPEG(picture, FullMode(o), Wide(o)), HiFrame(job), o.jpegQuality);
    if (o.disc != DiscType::Svcd)
        SaveJpeg(LoadToJPEG(picture, LowMode(o), false), LoFrame(job), o.jpegQuality);

    const QList<ToolCommand> commands = StillCommands(tools, o, job);
    QStringList streams = {job.hiStream};
    if (o.disc != DiscType::Svcd)
        streams << job.loStream;
    // A stale file of an earlier run must not pass for this run's result.
    for (const QString& f : streams + QStringList{job.target})
        QFile::remove(f);
    for (int i = 0; i < commands.size(); ++i) {
        run(commands[i]);
        const bool mux = i == commands.size() - 1;
        const QString produced = mux ? job.target : streams[i];
        if (progress)
            progress(i + 1, int(commands.size()));
        if (!NonEmptyFile(produced))
            return {false,
                    (mux ? "mplex" : "mpeg2enc") + QString(" produced no file: ") + produced};
    }
    return {true, {}};
}

StillTools FindStillTools() {
    auto find = [](const QString& name) {
        const QString file = ToolFile(name);
        return file.isEmpty() ? DebianToolName(name) : file;
    };
    return {find("sh"), find("jpeg2yuv1"), find("mpeg2enc-pth-nosse"), find("mplex.exe")};
}

int RunTool(const ToolCommand& command, const std::function<void(const QString&)>& onLine) {
    // Through the one runner: refused while another tool runs, stopped by Break.
    const ToolRunResult r =
        RunTool(command.program, command.parameters, [&](qint64, const QString& line, bool&) {
            if (onLine)
                onLine(line);
        });
    if (!r.started)
        throw EInOutError(r.error);
    return r.exitCode;
}

} // namespace pelm
