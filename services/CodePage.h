#pragma once
// Text in a Windows code page, as language files are written.
#include <QByteArray>
#include <QString>

namespace pelm {

// Decodes `bytes` from the iconv code page `codePage` ("CP1252", "CP1255").
// A byte the code page leaves undefined becomes U+FFFD and decoding goes on
// with the next byte, so one stray byte never loses the rest of the text.
// An unknown code page decodes the bytes as Latin-1.
QString DecodeCodePage(const QByteArray& bytes, const char* codePage);

} // namespace pelm
