#pragma once
// A VCD still menu carries its picture under the video stream id E1, where the
// encoders write E0. The change is made on the whole stream: every start code
// 00 00 01 E0 becomes 00 00 01 E1, however long the file is.
#include <QByteArray>
#include <QString>

namespace pelm {

// Changes every 00 00 01 E0 lying wholly inside `bytes` into 00 00 01 E1 (the
// scan goes on after each changed byte); gives the number of changes.
int MarkStillStreamId(QByteArray& bytes);

// Reads the whole of `source`, changes its start codes as above and writes the
// result to `target` (through a temporary file renamed over it, so that a
// failure leaves no half file). Raises EInOutError naming the file when the
// source cannot be read, is empty, or the target cannot be written.
void CopyStillWithStreamId(const QString& source, const QString& target);

} // namespace pelm
