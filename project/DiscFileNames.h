#pragma once
// The 8.3 names that extra files and folders get on the disc, and the renaming
// that makes a name unique within its disc folder. vcdxbuild accepts only the
// characters A-Z, 0-9 and "_" in a name (a base of one to eight, an extension
// of up to three), so every rule here ends in such a name.
#include <QString>
#include <functional>

namespace pelm {

// Answers whether a disc name is already used in the folder being filled.
using NameTaken = std::function<bool(const QString& name)>;

// Name of a file added on its own ("Add File", a file dropped on the disc tree):
// "my file-1.mpeg" gives "MY_FILE_.MPE", "readme" gives "README.0". All points
// of the base are removed.
QString AddedFileShortName(const QString& filePath);

// Name of a file found by a folder scan: as above, but a base holding a point
// keeps only its part before the first point ("a.b.txt" gives "A.TXT").
QString ListedFileShortName(const QString& entryName);

// Name of a folder: points removed, cut to eight, other characters than letters,
// digits and "_" become "_"; the letter case is kept ("My.Videos 2" gives
// "MyVideos"). An empty result becomes "_".
QString FolderShortName(const QString& folderName);

// The file name made unique: while `taken` holds it, the character before its
// first point (the last character without a point) is replaced in turn by
// "0" to "9" and "A" to "Z"; after "Z" the last two characters count on in the
// same 36 digits ("00" to "ZZ"), then the last three, and so on. A name not
// taken comes back unchanged. Throws when every candidate is taken.
QString ChangeFile(const QString& name, const NameTaken& taken);
// The same, for a caller that renames many files alike in a folder that only
// gains names: `knownTaken` holds how many of the name's first candidates were
// found taken before; counting starts after them and the count grows with
// every candidate found taken, so a folder of clashes is not counted through
// again for every file.
QString ChangeFile(const QString& name, const NameTaken& taken, qint64* knownTaken);

// The same counting over the last characters of a folder name.
QString UniqueFolderName(const QString& name, const NameTaken& taken);

// Whether `name` is a file name vcdxbuild takes: a base of one to eight and an
// extension of one to three characters out of A-Z, 0-9 and "_".
bool IsValidDiscFileName(const QString& name);

} // namespace pelm
