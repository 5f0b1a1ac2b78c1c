#include "platform/PictureFiles.h"

#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <cstring>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace pelm {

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

// The one form of bitmap WritePlainBitmap writes: a 40-byte header, 32 bits a
// pixel without compression, rows from the bottom as most readers expect, the
// pixels right after the header.
constexpr int kPlainHeader = 54;

struct PlainHeader {
    uchar bytes[kPlainHeader] = {};
};

PlainHeader PlainBitmapHeader(int width, int height) {
    PlainHeader h;
    const quint32 pixels = quint32(width) * quint32(height) * 4;
    h.bytes[0] = 'B';
    h.bytes[1] = 'M';
    qToLittleEndian<quint32>(kPlainHeader + pixels, h.bytes + 2);
    qToLittleEndian<quint32>(kPlainHeader, h.bytes + 10);
    qToLittleEndian<quint32>(40, h.bytes + 14);
    qToLittleEndian<qint32>(width, h.bytes + 18);
    qToLittleEndian<qint32>(height, h.bytes + 22);
    qToLittleEndian<quint16>(1, h.bytes + 26);
    qToLittleEndian<quint16>(32, h.bytes + 28);
    qToLittleEndian<quint32>(pixels, h.bytes + 34);
    return h;
}

// The picture of a bitmap in the plain form, as the bitmap reader would give it
// (every pixel opaque); a null picture for a file in any other form, which the
// reader then reads.
QImage ReadPlainBitmap(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    uchar header[kPlainHeader];
    if (f.read(reinterpret_cast<char*>(header), kPlainHeader) != kPlainHeader) {
        return {};
    }
    const qint32 width = qFromLittleEndian<qint32>(header + 18);
    const qint32 height = qFromLittleEndian<qint32>(header + 22);
    if (width <= 0 || width > kMaxPictureSide || height <= 0 || height > kMaxPictureSide) {
        return {};
    }
    const PlainHeader expected = PlainBitmapHeader(width, height);
    if (std::memcmp(header, expected.bytes, kPlainHeader) != 0 ||
        f.size() != kPlainHeader + qint64(width) * height * 4) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const qint64 row = qint64(width) * 4;
    for (int y = height - 1; y >= 0; --y) {
        if (f.read(reinterpret_cast<char*>(image.scanLine(y)), row) != row) {
            return {};
        }
        auto* p = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            p[x] |= 0xff000000u;
        }
    }
    return image;
}

} // namespace

bool IsMenuPicture(const QString& fileName) {
    const QString ext = Ext(fileName);
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".wmf";
}

QImage LoadToBitmap(const QString& fileName) {
    const QString ext = Ext(fileName);
    if (IsMenuPicture(fileName)) {
        RefuseSpecialFile(fileName); // a pipe would hold the decoder forever
    }
    if (ext == ".jpg" || ext == ".jpeg")
        return ReadJpeg(fileName);
    if (ext == ".bmp") {
        // The work files written plainly are read back without the decoder.
        if (QImage plain = ReadPlainBitmap(fileName); !plain.isNull()) {
            return plain;
        }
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

void WritePlainBitmap(const QImage& image, const QString& fileName) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const PlainHeader header = PlainBitmapHeader(rgb.width(), rgb.height());
    QFile out(fileName);
    bool written =
        out.open(QIODevice::WriteOnly) &&
        out.write(reinterpret_cast<const char*>(header.bytes), kPlainHeader) == kPlainHeader;
    const qint64 row = qint64(rgb.width()) * 4;
    for (int y = rgb.height() - 1; written && y >= 0; --y) {
        written = out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), row) == row;
    }
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        throw EInOutError(
            QStringLiteral("Cannot write the picture %1: %2").arg(fileName, out.errorString()));
    }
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

} // namespace pelm
