/*
 * Mirrors a NodeTree in a tree widget and carries the user's actions back to it. A model change
 * rebuilds the items or moves the current one, and ends in modelShown; the user's move of the
 * current item goes into the model's selection and ends in nodeClicked. The syncing_ flag keeps
 * the two directions from setting each other off. Items hold bare node pointers, so a rebuild has
 * to follow when nodes go away.
 */
#include "project/ProjectTreeView.h"

#include "project/DiscFiles.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>

namespace pelm {

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
}

NodeTreeView::NodeTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                if (syncing_ || !tree_)
                    return;
                TreeNode* node = nodeOf(current);
                // select may call back into showModelSelection, which returns at once while
                // syncing_ is set. The flag is lowered before the signal, so changes a listener
                // makes to the model are shown as usual.
                syncing_ = true;
                tree_->select(node);
                syncing_ = false;
                emit nodeClicked(node);
            });
    // A click on the item that is already current causes no currentItemChanged, so it is reported
    // here. A click that also moves the current item emits nodeClicked twice, and listeners must
    // bear that.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!syncing_ && tree_)
            emit nodeClicked(nodeOf(item));
    });
    // The open or closed state is kept in the node, since rebuild throws the items away and
    // addItems restores it from there.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* n = nodeOf(item))
            n->Expanded = true;
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* n = nodeOf(item))
            n->Expanded = false;
    });
}

NodeTreeView::~NodeTreeView() {
    // Nobody is told about the view letting go of its tree: the window that
    // listens may be half gone.
    blockSignals(true);
    // Takes the callbacks out of the tree, which would otherwise call into a destroyed view. The
    // tree must still exist at this point.
    setNodeTree(nullptr);
}

void NodeTreeView::setNodeTree(NodeTree* tree) {
    if (tree_) {
        tree_->changed = nullptr;
        tree_->selectionChanged = nullptr;
    }
    tree_ = tree;
    if (tree_) {
        tree_->changed = [this] { rebuild(); };
        tree_->selectionChanged = [this] { showModelSelection(); };
    }
    rebuild();
}

TreeNode* NodeTreeView::nodeOf(const QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    return static_cast<TreeNode*>(item->data(0, kNodeRole).value<void*>());
}

namespace {

QStyle::StandardPixmap PixmapFor(int imageIndex, bool discTree) {
    if (discTree) {
        switch (imageIndex) {
        case isoRoot:
            return QStyle::SP_DriveCDIcon;
        case isoFixedFolder:
        case isoUserFolder:
            return QStyle::SP_DirIcon;
        case isoTrack:
            return QStyle::SP_MediaPlay;
        case isoAudioItem:
            return QStyle::SP_MediaVolume;
        default:
            return QStyle::SP_FileIcon;
        }
    }
    switch (imageIndex) {
    case imgRoot:
        return QStyle::SP_DriveCDIcon;
    case imgMovie:
        return QStyle::SP_MediaPlay;
    case imgMenu:
    case imgGeneratedMenu:
        return QStyle::SP_FileDialogListView;
    case imgChapter:
        return QStyle::SP_MediaSeekForward;
    case imgSlideShow:
        return QStyle::SP_DirIcon;
    case imgAudio:
        return QStyle::SP_MediaVolume;
    default:
        return QStyle::SP_FileIcon;
    }
}

} // namespace

QIcon NodeTreeView::iconFor(int imageIndex, bool discTree) {
    return QApplication::style()->standardIcon(PixmapFor(imageIndex, discTree));
}

const QIcon& NodeTreeView::shownIcon(int imageIndex) {
    // The style makes a new icon (decoding its picture) on every call, and a
    // folder of thousands of files would hold thousands of copies: every item
    // shares one icon of each kind until the style changes.
    const QStyle::StandardPixmap kind = PixmapFor(imageIndex, discTree_);
    // Keyed by picture kind, not image index, so imgMenu and imgGeneratedMenu share one entry. The
    // returned reference holds only until icons_ next changes.
    auto it = icons_.find(kind);
    if (it == icons_.end()) {
        it = icons_.insert(kind, QApplication::style()->standardIcon(kind));
    }
    return it.value();
}

void NodeTreeView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        icons_.clear();
    }
    QTreeWidget::changeEvent(event);
}

void NodeTreeView::addItems(QTreeWidgetItem* parentItem, TreeNode* node) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, node->Text);
    item->setIcon(0, shownIcon(node->ImageIndex));
    item->setData(0, kNodeRole, QVariant::fromValue<void*>(node));
    items_.insert(node, item);
    for (int i = 0; i < node->count(); ++i)
        addItems(item, node->child(i));
    item->setExpanded(node->Expanded);
}

void NodeTreeView::rebuild() {
    // clear moves the current item; without the flag that would pass for a user's move and select
    // null in the model. The map is emptied too, because its pointers die with the items.
    syncing_ = true;
    items_.clear();
    clear();
    if (tree_)
        for (int i = 0; i < tree_->topCount(); ++i)
            addItems(nullptr, tree_->top(i));
    syncing_ = false;
    showModelSelection();
}

// Puts the current item on the model's selected node, or on none if that node has no item. During
// the user's own move it returns early, so modelShown is not emitted for that.
void NodeTreeView::showModelSelection() {
    if (syncing_)
        return;
    syncing_ = true;
    QTreeWidgetItem* item = tree_ ? items_.value(tree_->selected()) : nullptr;
    setCurrentItem(item);
    if (item)
        scrollToItem(item);
    syncing_ = false;
    if (tree_)
        emit modelShown();
}

bool NodeTreeView::takesFiles(const QDropEvent* event) const {
    return filesDropped && !event->source() && event->mimeData()->hasUrls();
}

void NodeTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (qobject_cast<QTreeView*>(event->source()) || takesFiles(event))
        event->acceptProposedAction();
    else
        QTreeWidget::dragEnterEvent(event);
}

void NodeTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (qobject_cast<QTreeView*>(event->source()) || takesFiles(event))
        event->acceptProposedAction();
    else
        QTreeWidget::dragMoveEvent(event);
}

void NodeTreeView::startDrag(Qt::DropActions supportedActions) {
    if (canDrag && !canDrag(nodeOf(currentItem())))
        return;
    QTreeWidget::startDrag(supportedActions);
}

void NodeTreeView::dropEvent(QDropEvent* event) {
    // The model moves the node (or refuses); the view never moves items itself.
    if (takesFiles(event)) {
        // Reported as a copy, so that the file manager does not take it for a move and delete the
        // originals.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        filesDropped(DroppedFiles(event->mimeData()->urls()));
        return;
    }
    // After a MoveAction, Qt's startDrag would remove the dragged item itself; IgnoreAction leaves
    // the items to the model.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() != this || !tree_ || !dropHandler)
        return;
    TreeNode* target = nodeOf(itemAt(event->position().toPoint()));
    // Pressing an item makes it current and the selection follows, so the selected node is the
    // dragged one. Over empty space target is null, and the handler runs only with dropOnEmpty.
    TreeNode* node = tree_->selected();
    if (node && (target || dropOnEmpty))
        dropHandler(node, target);
}

} // namespace pelm
