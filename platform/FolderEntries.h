#pragma once
// Reading a disk folder's entries with what a scan asks of each, in one pass.
#include <QString>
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

} // namespace pelm
