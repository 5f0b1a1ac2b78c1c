#pragma once
// Matrix files: the stored layout of a menu's chapter buttons, an INI file
// whose extension carries the number of buttons ("pelm.mx12"). Section
// "Matrix" holds the heading and the page background; "Matrix1".."MatrixN"
// hold one button each. Text items are not stored.
#include "menugen/ChapterItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace pelm {

class IniFile;

// The default font string of a button without a "Font" key.
inline constexpr char kDefaultMatrixFont[] = "14;1;16777215;-19;MS Sans Serif;1;96;14;4";

struct MatrixLayout {
    QString CDName;
    QString Backpicture;
    std::vector<pChapter> items;
};

// The matrix folder of the program folder, and the file name and dialog
// filters offered for a layout of `count` buttons.
QString MatrixFolder(const QString& appDir);
QString MatrixFileNameFor(int count);
QString MatrixLoadFilter(int count);
QString MatrixSaveFilter(int count);
// Where a matrix name without a folder (the first "noname.mx") lives.
QString ResolveMatrixFile(const QString& name, const QString& appDir);
// True when `name` is a file that a matrix dialog gave (a path), false for
// the bare name of a layout that no file was chosen for: Save Matrix then
// asks for a name instead of writing over a file of another layout.
bool MatrixFileChosen(const QString& name);

// Reads the whole layout of `count` buttons before anything is applied: each
// button starts from `current[i]` (which keeps what a matrix does not store,
// and its frame number when `keepFrameNo`), takes every key of its section
// (the default where a key is missing) and has its numbers held to the ranges
// the chapter dialog allows. A number that is no whole number, or a font
// string that is no font, raises EConvertError naming the section, the key
// and the value ("[Matrix1] XPos: 'abc' is not a valid integer value"), and
// nothing is returned; a missing or empty key gives the default.
MatrixLayout ReadMatrix(const IniFile& ini, int count, const std::vector<pChapter>& current,
                        bool keepFrameNo);

// A matrix file as the editor loads it: `bytes` read from `file` (empty
// bytes of a file that does not exist give every default, as a new name
// does). Bytes that are no matrix (no text, a line that is neither a section,
// a key nor a comment, no matrix section, a last line cut short, a number or
// a font string that is none) raise EConvertError naming the file and the
// first bad line, and nothing is returned.
MatrixLayout ReadMatrixBytes(const QByteArray& bytes, const QString& file, int count,
                             const std::vector<pChapter>& current, bool keepFrameNo);
// The most a matrix file is read to: 101 items of 26 keys, each value at its
// longest of 2047 bytes, stay below 6 MB.
inline constexpr qint64 kMaxMatrixFileBytes = qint64(16) << 20;
// The file read with ReadMatrixBytes; a name that does not exist gives every
// default. A file that is no regular file (a pipe, a device, a folder), is
// larger than kMaxMatrixFileBytes or cannot be read raises EInOutError naming
// it.
MatrixLayout ReadMatrixFile(const QString& file, int count, const std::vector<pChapter>& current,
                            bool keepFrameNo);

// A downloaded matrix: only the keys "XPos" to "MenuPage" of the button
// sections, no "Matrix" section, frame numbers kept; its numbers and fonts
// are checked as ReadMatrix checks them.
std::vector<pChapter> ReadDownloadedMatrix(const IniFile& ini, int count,
                                           const std::vector<pChapter>& current);

// Writes the layout into `ini` (what it does not write stays as it was).
void WriteMatrix(IniFile& ini, const QString& cdName, const QString& backpicture,
                 const std::vector<pChapter>& items);

} // namespace pelm
