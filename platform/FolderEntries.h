#pragma once
// Reading a disk folder's entries with what a scan asks of each, in one pass,
// and searching a folder tree for files by name.
#include <QString>
#include <QStringList>
#include <vector>

namespace pelm {

// One entry of a folder, links followed as QFileInfo follows them: `exists`
// is false for a link whose target is missing, `isDir` and `isFile` tell the
// target's kind, `readable` whether this process may open the file for
// reading (asked of files only), `size` the file's bytes.
struct FolderEntry {
    QString name;
    bool exists = false;
    bool isDir = false;
    bool isFile = false;
    bool readable = false;
    qint64 size = 0;
};

// The entries of the folder `path` but "." and "..", hidden ones included, in
// the order the file system gives them; empty when the folder cannot be read.
// Each entry is looked up relative to the open folder, not by its whole path
// again: a folder of thousands of files deep down a tree reads in a fraction
// of the time.
std::vector<FolderEntry> ReadFolderEntries(const QString& path);

// Appends the path of every file under Folder whose name contains Pattern or
// ".ppi" (without regard to case). Names starting with "." are skipped; a
// folder's own files come first, then its subfolders depth first; entries are
// sorted without regard to case; symbolic links to folders are not followed.
void FindFilesRecursive(const QString& Folder, const QString& Pattern, QStringList& List);

} // namespace pelm
