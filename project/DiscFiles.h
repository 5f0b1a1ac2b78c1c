#pragma once
// Extra files and folders of the disc file system (the ISO tree): where they
// may go, adding single files, empty folders and whole disk folders, removing
// them with their bytes, and movies dropped on the project tree. Each name is
// unique within its disc folder, compared without regard to case with every
// entry already there.
#include "project/DiscFileNames.h"
#include "project/ProjectModel.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <functional>

namespace pelm {

// Caption of the position messages.
inline const QString kFolderCaption = QStringLiteral("Folder");

// The message that refuses adding files below `selected`; empty when allowed
// (the disc root "CD" or a user folder).
QString AddPositionMessage(const TreeNode* selected);
// The message that refuses "Add New Folder" below `selected`; empty when allowed.
QString NewFolderMessage(const TreeNode* selected);

// A clash found by a folder scan: the scanned name, the disk folder it comes
// from and the test for a free name. The answer is the name to take and
// whether the remaining clashes of this folder are renamed without asking.
struct ClashAnswer {
    QString name;
    bool changeAll = false;
};
using ClashQuestion =
    std::function<ClashAnswer(const QString& oldName, const QString& dir, const NameTaken& taken)>;

// The disc name of an entry of the ISO tree: a user entry's short name, else its text.
QString DiscNameOf(const TreeNode* node);

// One adding operation on the disc tree. The tree's views are told once, at
// the end of the operation (the object's lifetime).
class DiscFiles {
public:
    explicit DiscFiles(ProjectModel& m);
    ~DiscFiles();
    DiscFiles(const DiscFiles&) = delete;
    DiscFiles& operator=(const DiscFiles&) = delete;

    // Lets pending window events run between the files of a scan.
    std::function<void()> pump;

    // Adds one disk file below `folder` under its 8.3 name, renamed by
    // ChangeFile when that is taken; its bytes count to the total. nullptr
    // when `path` is no readable regular file.
    TreeNode* addFile(TreeNode* folder, const QString& path);
    // Adds an empty folder with the typed text; its disc name follows the
    // folder rule. nullptr for an empty text.
    TreeNode* addNewFolder(TreeNode* parent, const QString& typed);
    // Adds the disk folder `path` below `parent` with all its content (scanned
    // without automatic renaming) and answers its node.
    TreeNode* addFolder(TreeNode* parent, const QString& path, const ClashQuestion& ask);
    // Adds the content of the disk folder `path` below `parent`: first each
    // sub-folder (recursively), then the files matching `mask` ("*.*" is every
    // file), each in name order without regard to case; names beginning with
    // "." are left out. A clash asks `ask` unless `autoRename`; a "change all"
    // answer holds for the rest of this folder only.
    void listfiles(TreeNode* parent, const QString& path, const QString& mask, bool autoRename,
                   const ClashQuestion& ask);

private:
    bool taken(const TreeNode* folder, const QString& name);
    void take(const TreeNode* folder, const QString& name);
    TreeNode* addFolderNode(TreeNode* parent, const QString& text, const QString& source,
                            const QString& shortName);
    void scan(TreeNode* parent, QString path, const QString& mask, bool autoRename,
              const ClashQuestion& ask);

    ProjectModel& m_;
    QHash<const TreeNode*, QSet<QString>> names_; // upper-cased disc names per folder
    // Per folder and clashing name: how many of its renamed candidates are taken.
    QHash<QPair<const TreeNode*, QString>, qint64> knownTaken_;
    QSet<QString> scanning_; // canonical paths of the folders being scanned
};

// Removes the selected user file or user folder of the disc tree with
// everything below it; the bytes recorded for every file below are taken off
// the total. Any other node: nothing; answers whether something was removed.
bool RemoveDiscEntry(ProjectModel& m, TreeNode* node);

// The bytes recorded for the extra files of the disc tree.
qint64 ExtraFileBytes(const NodeTree& iso);

// Where a movie dropped on the project tree goes: `selected` (the root when
// none) when that is the root or a menu, else nowhere (nullptr).
TreeNode* DropTargetForMovie(const ProjectModel& m, TreeNode* selected);
// The dropped names that are handed on, in their order: local files that
// exist and are regular files (folders and vanished files are skipped).
QStringList DroppedFiles(const QList<QUrl>& urls);

} // namespace pelm
