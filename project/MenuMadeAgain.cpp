/*
 * Decides whether a freshly generated menu file is a new menu or a remake of one in the tree.
 * AddGeneratedMenuFile looks for the file with MenuPlaying, which compares paths through OneFile,
 * then either changes the node it found or leaves the work to AddMenuToProject.
 */
#include "project/MenuMadeAgain.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {

namespace {

// True when `a` and `b` name one file: one path, or links that reach the same
// file.
bool OneFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(b).absoluteFilePath())) {
        return true;
    }
    // The canonical path is empty for a file that does not exist, so without the empty check two
    // different missing files would count as one.
    const QString reached = QFileInfo(a).canonicalFilePath();
    return !reached.isEmpty() && reached == QFileInfo(b).canonicalFilePath();
}

} // namespace

TreeNode* MenuPlaying(const ProjectModel& m, const QString& fileName) {
    for (TreeNode* node : m.Tree.nodes()) {
        const aDetail* d = node->data();
        if (IsMenuNode(node) && d && d->Kind == kindMenu && OneFile(d->FileName, fileName)) {
            return node;
        }
    }
    return nullptr;
}

TreeNode* AddGeneratedMenuFile(ProjectModel& m, int still, const QString& fileName,
                               const MenuAddContext& context) {
    TreeNode* earlier = MenuPlaying(m, fileName);
    if (!earlier) {
        return AddMenuToProject(m, still, fileName, context);
    }
    ChangeMenuFile(m, earlier, fileName, still);
    m.Tree.makeVisible(earlier);
    return earlier;
}

} // namespace pelm
