/*
 * Fills and empties the disc tree. Every added entry takes the same path: a short name is formed,
 * made unique against the names of its folder, recorded with take, and only then is the node made
 * with its aFiles or aDirs data. A DiscFiles object stands for one operation: it holds back the
 * tree's updates and caches each folder's names, so the tree should not be changed by other means
 * while it lives. File sizes go into the project's byte total on adding, and RemoveDiscEntry takes
 * the same recorded sizes off again.
 */
#include "project/DiscFiles.h"

#include "platform/FolderEntries.h"
#include "platform/StrUtils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace pelm {

namespace {

// Fixed folders that hold the disc's own streams and never take extra entries.
QString ReservedFolderText(const TreeNode* node) {
    static const QStringList reserved = {QStringLiteral("EXT"), QStringLiteral("MPEG2"),
                                         QStringLiteral("SVCD"), QStringLiteral("SEGMENT")};
    return node && reserved.contains(node->Text) ? node->Text : QString();
}

bool IsFolderNode(const TreeNode* node) {
    return node && (node->ImageIndex == isoRoot || node->ImageIndex == isoUserFolder);
}

bool NameBeginsWithPoint(const FolderEntry& e) {
    return e.name.startsWith(QLatin1Char('.'));
}

// Entries in name order without regard to case; equal names in their exact order.
void SortByName(std::vector<FolderEntry>& list) {
    std::sort(list.begin(), list.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // The exact comparison settles names that differ only in case, so the order is fixed. It
        // matters because the first of two clashing files keeps its name and the later one is
        // renamed.
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

bool MatchesMask(const QString& name, const QString& mask) {
    // "*.*" has to be caught here: as a real wildcard it demands a point and would leave out a
    // file such as "readme".
    if (mask.isEmpty() || mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool IsReadableFile(const QFileInfo& info) {
    return info.exists() && info.isFile() && info.isReadable();
}

} // namespace

namespace {

QString PositionMessage(const TreeNode* selected, const char* reserved, const char* notFolder) {
    if (!selected)
        return QStringLiteral("Please select a position to add the folder.");
    // Asked before the folder test, so that a reserved folder is refused by its name and not with
    // the general message.
    if (const QString r = ReservedFolderText(selected); !r.isEmpty())
        return QString::fromLatin1(reserved).arg(r);
    if (!IsFolderNode(selected))
        return QString::fromLatin1(notFolder);
    return QString();
}

} // namespace

QString AddPositionMessage(const TreeNode* selected) {
    return PositionMessage(selected, "No files can be added to the %1 folder.",
                           "Files can only be added to folders.");
}

QString NewFolderMessage(const TreeNode* selected) {
    return PositionMessage(selected, "No folder can be created in the %1 folder.",
                           "Folders can only be created in folders.");
}

QString DiscNameOf(const TreeNode* node) {
    // User entries show a disk path or a typed text, which can differ from the name they have on
    // the disc; clashes must be looked for among the disc names.
    if (const auto* f = std::get_if<aFiles>(&node->IsoData))
        return f->ShortName;
    if (const auto* d = std::get_if<aDirs>(&node->IsoData))
        return d->ShortName;
    return node->Text;
}

// ---- DiscFiles ----

DiscFiles::DiscFiles(ProjectModel& m) : m_(m) {
    m_.Iso.beginUpdate();
}

DiscFiles::~DiscFiles() {
    m_.Iso.endUpdate();
}

bool DiscFiles::taken(const TreeNode* folder, const QString& name) {
    auto it = names_.find(folder);
    // The set is built from the folder's children on first use and afterwards grows only through
    // take. Upper-casing on both sides makes "Videos" and "VIDEOS" one name.
    if (it == names_.end()) {
        QSet<QString> names;
        for (int i = 0; folder && i < folder->count(); ++i)
            names.insert(DiscNameOf(folder->child(i)).toUpper());
        it = names_.insert(folder, names);
    }
    return it->contains(name.toUpper());
}

void DiscFiles::take(const TreeNode* folder, const QString& name) {
    // Without this call the next line could create an empty set for the folder, and taken would
    // then find that set and miss the children already there.
    taken(folder, name); // makes the folder's set
    names_[folder].insert(name.toUpper());
}

TreeNode* DiscFiles::addFile(TreeNode* folder, const QString& path) {
    const QFileInfo info(path);
    if (!folder || !IsReadableFile(info))
        return nullptr;
    const QString name =
        ChangeFile(AddedFileShortName(path), [&](const QString& n) { return taken(folder, n); });
    take(folder, name);
    const qint64 bytes = info.size();
    m_.addBytes(bytes);
    TreeNode* node = m_.Iso.add(folder, path, isoUserFile);
    // The size is stored with the node, so removal subtracts what was added even when the disk
    // file has changed since.
    node->IsoData = aFiles{path, name, bytes};
    return node;
}

TreeNode* DiscFiles::addFolderNode(TreeNode* parent, const QString& text, const QString& source,
                                   const QString& shortName) {
    // With "Videos" in the folder, a second "videos" gets the disc name "video0"; the text shown
    // in the tree stays as it was.
    const QString name =
        UniqueFolderName(shortName, [&](const QString& n) { return taken(parent, n); });
    take(parent, name);
    TreeNode* node = m_.Iso.add(parent, text, isoUserFolder);
    node->IsoData = aDirs{source, name};
    return node;
}

TreeNode* DiscFiles::addNewFolder(TreeNode* parent, const QString& typed) {
    if (!parent || typed.isEmpty())
        return nullptr;
    return addFolderNode(parent, typed, QString(), FolderShortName(typed));
}

TreeNode* DiscFiles::addFolder(TreeNode* parent, const QString& path, const ClashQuestion& ask) {
    const QString folder = ExcludeTrailingPathDelimiter(path);
    if (!parent || folder.isEmpty() || !QFileInfo(folder).isDir())
        return nullptr;
    // A path without a last part is shown whole, and FolderShortName gives it the disc name "_".
    const QString text = ExtractFileName(folder).isEmpty() ? folder : ExtractFileName(folder);
    TreeNode* node = addFolderNode(parent, text, folder, FolderShortName(folder));
    listfiles(node, folder, QStringLiteral("*.*"), false, ask);
    return node;
}

void DiscFiles::listfiles(TreeNode* parent, const QString& path, const QString& mask,
                          bool autoRename, const ClashQuestion& ask) {
    scan(parent, path, mask, autoRename, ask);
}

void DiscFiles::scan(TreeNode* parent, QString path, const QString& mask, bool autoRename,
                     const ClashQuestion& ask) {
    if (!parent || path.isEmpty())
        return;
    path = IncludeTrailingPathDelimiter(path);
    // A link back to a folder being scanned would never end.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || scanning_.contains(canonical))
        return;
    // Holds only the folders on the way down to this one, as each is taken out again when its scan
    // ends. A link to a parent therefore ends as an empty folder, while two links side by side to
    // one folder are both scanned.
    scanning_.insert(canonical);

    std::vector<FolderEntry> entries = ReadFolderEntries(path);
    SortByName(entries);

    for (const FolderEntry& e : entries) {
        if (!e.isDir || NameBeginsWithPoint(e))
            continue;
        const QString source = path + e.name;
        TreeNode* sub = addFolderNode(parent, e.name, source, FolderShortName(e.name));
        // Sub-folders run before the files, with the `autoRename` this call was given, so a
        // "change all" answered for the files below cannot reach them.
        scan(sub, source, mask, autoRename, ask);
    }

    const NameTaken isTaken = [&](const QString& n) { return taken(parent, n); };
    for (const FolderEntry& e : entries) {
        if (e.isDir || NameBeginsWithPoint(e) || !MatchesMask(e.name, mask))
            continue;
        if (pump)
            pump();
        if (!e.exists || !e.isFile || !e.readable)
            continue;
        const QString source = path + e.name;
        QString name = ListedFileShortName(e.name);
        if (isTaken(name)) {
            if (!autoRename && ask) {
                const ClashAnswer a = ask(name, path, isTaken);
                autoRename = a.changeAll;
                name = a.name;
            }
            // Whatever the answer, the disc gets a valid name no other entry has.
            if (!IsValidDiscFileName(name))
                name = ListedFileShortName(e.name);
            // The count is kept per folder and name. Three files that all shorten to
            // "HOLIDAY_.JPG" become that name, "HOLIDAY0.JPG" and "HOLIDAY1.JPG"; the third tests
            // "0" once more, and a fourth starts at "1". This holds because a folder only gains
            // names during the operation. A free name from the answer comes back unchanged.
            name = ChangeFile(name, isTaken, &knownTaken_[{parent, name}]);
        }
        take(parent, name);
        const qint64 bytes = e.size;
        m_.addBytes(bytes);
        TreeNode* node = m_.Iso.add(parent, source, isoUserFile);
        node->IsoData = aFiles{source, name.left(12), bytes};
    }
    scanning_.remove(canonical);
}

// ---- removal ----

bool RemoveDiscEntry(ProjectModel& m, TreeNode* node) {
    if (!node || (node->ImageIndex != isoUserFolder && node->ImageIndex != isoUserFile))
        return false;
    qint64 bytes = 0;
    // nextInOrder runs on past the end of the branch, so contains stops the walk at the first node
    // outside. The sum must be complete before the removal, which takes the nodes away.
    for (const TreeNode* n = node; n && node->contains(n); n = n->nextInOrder())
        if (const auto* f = std::get_if<aFiles>(&n->IsoData))
            bytes += f->Bytes;
    m.Iso.remove(node);
    if (bytes != 0)
        m.addBytes(-bytes);
    return true;
}

qint64 ExtraFileBytes(const NodeTree& iso) {
    qint64 bytes = 0;
    for (const TreeNode* n = iso.first(); n; n = n->nextInOrder())
        if (const auto* f = std::get_if<aFiles>(&n->IsoData))
            bytes += f->Bytes;
    return bytes;
}

// ---- drops on the project tree ----

TreeNode* DropTargetForMovie(const ProjectModel& m, TreeNode* selected) {
    // Without a selection the root stands in, so such a drop is accepted; a selected movie or
    // chapter is refused and does not fall back to the root.
    TreeNode* target = selected ? selected : m.RootNode;
    if (m.isRoot(target) || IsMenuNode(target))
        return target;
    return nullptr;
}

QStringList DroppedFiles(const QList<QUrl>& urls) {
    QStringList out;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile())
            out << path;
    }
    return out;
}

} // namespace pelm
