#pragma once
// Names of the numbered frame files the menu generators write and the encoders
// read: a prefix, a seven-digit frame number from 0 and an extension.
#include <QImage>
#include <QString>

namespace pelm {

// The largest frame number seven digits can hold.
inline constexpr int kMaxFrameNo = 9999999;

// `n` in seven decimal digits with leading zeros ("0000000", "0000123").
// Raises EConvertError for a number outside 0 .. 9 999 999, which would
// break the numbering the encoders follow.
QString PadFrameNo(int n);

// Writes `image` as a bitmap; raises EInOutError naming the file when it
// cannot. A frame is a work file the encoder reads back: it is not flushed to
// the disk before it replaces what stood there.
void WriteBitmapFile(const QImage& image, const QString& fileName);

// Copies the frame file `from` to `to` through a temporary name, so that an
// encoder never reads half a frame; a link standing at `to` is replaced, not
// written through, and the copy is not flushed to the disk (a work file).
// Raises EInOutError naming `to` when it cannot; a frame standing at `to` then
// stays as it was.
void CopyFrameFile(const QString& from, const QString& to);

} // namespace pelm
