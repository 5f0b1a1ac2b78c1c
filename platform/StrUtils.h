#pragma once
// Text and number helpers with the semantics the program was written against:
// 1-based positions that never throw, conversions that raise the program's own
// messages, rounding of halves to even, file-name parts of the last component.
#include <QString>
#include <array>
#include <cstdint>

namespace pelm {

// 1-based position of `sub` in `s`, 0 when absent (and for an empty `sub`).
int Pos(const QString& sub, const QString& s);
// `count` characters from 1-based `index`; out-of-range parts give what exists.
QString Copy(const QString& s, int index, int count);
// Removes `count` characters at 1-based `index` (out of range: nothing).
void Delete(QString& s, int index, int count);
// Inserts `sub` before 1-based `index` (clamped to the text).
void Insert(const QString& sub, QString& s, int index);

// Whole number: optional blanks, sign, decimal digits or "$"/"0x" hex.
// Raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const QString& s);
qint64 StrToInt64(const QString& s);
int StrToIntDef(const QString& s, int def);
// A decimal whole number with an optional sign and nothing else (no blanks, no
// hexadecimal); raises the conversion error otherwise.
int StrToIntDecimal(const QString& s);
// Decimal number with "." (never the locale). Raises EConvertError
// "'%s' is not a valid floating point value".
double StrToFloat(const QString& s);
bool TryStrToFloat(const QString& s, double& out);
QString IntToStr(qint64 v);
// Shortest text that reads back as `v`, with "." and no exponent for usual values.
QString FloatToStr(double v);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 Round(double v);
// Truncates toward zero.
qint64 Trunc(double v);
// Multiplies and divides with rounding to nearest (halves away from zero).
int MulDiv(int a, int b, int c);

QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
QString Trim(const QString& s);

// File-name parts; they look at the last path component only, so a dot in a
// folder name is never taken for an extension. Both "/" and "\" separate.
QString ExtractFileName(const QString& path);
QString ExtractFilePath(const QString& path); // with its trailing separator
QString ExtractFileDir(const QString& path);  // without the trailing separator
QString ExtractFileExt(const QString& path);  // with the dot, "" when none
QString ChangeFileExt(const QString& path, const QString& ext);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
// Size of a file in bytes (64-bit), -1 when it cannot be read.
qint64 FileSize64(const QString& path);

// `text` as one argument of a parameter text that SplitCommandLine (platform/Process.h) gives back
// unchanged: always in double quotes, an embedded quote and the backslashes
// before it (or before the closing quote) escaped. The one quoting routine of
// every command line the program builds.
QString QuoteArgument(const QString& text);

// `text` as a printf format that prints `text` itself: every "%" doubled.
// mjpegtools read some file names as formats, to number what they read or
// write (jpeg2yuv's -j, mplex's -o): a "%" of a folder name would otherwise
// be taken for a conversion ("a%sb" opened as "a(null)b", or a crash).
QString PrintfLiteral(const QString& text);

// A file name as a tool gets it as an operand: the absolute, cleaned path
// (relative names count from `baseDir`, else from the current folder), so
// that a name that starts with "-" is never taken for an option. Empty for an
// empty name.
QString ToolFileOperand(const QString& path, const QString& baseDir = QString());

// `text` as one word of a /bin/sh script, whatever it holds (single quotes).
QString ShellQuote(const QString& text);

// Replaces every occurrence of Old in S by New, left to right. When New is
// shorter than Old, occurrences that the replacements close up are replaced
// too, until none is left; otherwise one pass is made, so this always ends
// (also when New contains Old). Case-sensitive; an empty Old leaves S as it is.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// 1-based position of the N-th occurrence of Substr in S, overlapping
// occurrences counted; 0 when there are fewer.
int PosN(const QString& Substr, const QString& S, int N);
// S without its dots ("0.7.23" -> "0723").
QString RemoveDots(const QString& S);

// A length-prefixed string of at most 255 bytes (UTF-8): byte 0 the length.
using ShortString = std::array<std::uint8_t, 256>;
// Stores S; a longer text keeps its first 255 bytes, never cutting a character.
void StrToShortStr(const QString& S, ShortString& Dest);
QString ShortStrToStr(const ShortString& Src);

} // namespace pelm
