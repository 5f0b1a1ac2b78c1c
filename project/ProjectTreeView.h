#pragma once
// A tree view that shows a NodeTree: items are rebuilt from the model when it
// changes, the current item and the model's selected node are kept in step, and
// a drop inside the view is handed to the model's move rules.
#include "project/ProjectModel.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>

namespace pelm {

class NodeTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit NodeTreeView(QWidget* parent = nullptr);
    ~NodeTreeView() override;

    // Shows `tree` (not owned) and observes it; nullptr detaches.
    void setNodeTree(NodeTree* tree);
    NodeTree* nodeTree() const { return tree_; }

    QTreeWidgetItem* itemOf(const TreeNode* node) const { return items_.value(node); }
    TreeNode* nodeOf(const QTreeWidgetItem* item) const;

    // Icon shown for an image index.
    static QIcon iconFor(int imageIndex, bool discTree);
    void setDiscTree(bool on) { discTree_ = on; }

    // Decides a drop of `node` onto `target`; true when the model moved it.
    // Without a handler nothing is dropped.
    std::function<bool(TreeNode* node, TreeNode* target)> dropHandler;
    // Whether a drop on empty space reaches the handler (with a null target).
    bool dropOnEmpty = false;
    // Whether a node may be dragged at all; without it every node may.
    std::function<bool(TreeNode* node)> canDrag;

    // Files dragged in from a file manager: the local regular files, in order.
    // Without a handler the view takes no such drop.
    std::function<void(const QStringList& files)> filesDropped;

    // Rebuilds every item from the model.
    void rebuild();

signals:
    // The user clicked or moved the current item (after the model's selection followed).
    void nodeClicked(pelm::TreeNode* node);
    // The view shows a change the model made to its nodes or its selection
    // (a delete, a new or loaded project...), not one the user made here.
    void modelShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent* event) override;

private:
    void addItems(QTreeWidgetItem* parentItem, TreeNode* node);
    bool takesFiles(const QDropEvent* event) const;
    void showModelSelection();
    // The icon of an image index, made once per kind while the style stays.
    const QIcon& shownIcon(int imageIndex);

    NodeTree* tree_ = nullptr;
    QHash<const TreeNode*, QTreeWidgetItem*> items_;
    bool syncing_ = false;
    bool discTree_ = false;
    QHash<int, QIcon> icons_;
};

} // namespace pelm
