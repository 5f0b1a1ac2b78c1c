/*
 * Implements the project's data: records with their selection keys, the node tree, the chapter
 * list and the project-wide state. Each NodeTree hangs its top-level nodes under a hidden holder
 * node, so that inserting, moving and walking need no special case for them, while parent() keeps
 * the holder out of sight. Nodes own their children and, except for borrowed ones, their records;
 * other pointers to them are plain and must be dropped before the owner goes. Changes reach the
 * views through callbacks, which beginUpdate and endUpdate can gather into one.
 */
#include "project/ProjectModel.h"

#include "platform/StrUtils.h"

#include <algorithm>

namespace pelm {

// ---- aDetail ----

QString aDetail::select(int k) const {
    if (k < 1 || k > kSelectCount)
        return QString();
    return Select[size_t(k)];
}

void aDetail::setSelect(int k, const QString& target) {
    if (k < 1 || k > kSelectCount)
        return;
    Select[size_t(k)] = target;
}

// A `from` below 1 starts at key 1, since entry 0 is unused; one above 99 finds nothing and gives
// 0. With keys 1 to 3 taken, from = 2 fills key 4.
int aDetail::setFreeSelect(int from, const QString& target) {
    for (int k = std::max(from, 1); k <= kSelectCount; ++k) {
        if (Select[size_t(k)].isEmpty()) {
            Select[size_t(k)] = target;
            return k;
        }
    }
    return 0;
}

// Searches from the top, so gaps do not matter: with only keys 1 and 7 set the result is 7.
int aDetail::lastSelect() const {
    for (int k = kSelectCount; k >= 1; --k)
        if (!Select[size_t(k)].isEmpty())
            return k;
    return 0;
}

// Compares addresses, not contents, so an equal copy of a chapter is not found.
int aDetail::chapterIndex(const aDetail* chapter) const {
    for (size_t i = 0; i < Chapters.size(); ++i)
        if (Chapters[i].get() == chapter)
            return int(i);
    return -1;
}

// ---- TreeNode ----

void TreeNode::setOwnedData(std::unique_ptr<aDetail> record) {
    owned_ = std::move(record);
    data_ = owned_.get();
}

// The node does not keep `record` alive: its owner must outlive this use. ownsData() is false
// afterwards, which is how OwnedRecords tells the two cases apart.
void TreeNode::setBorrowedData(aDetail* record) {
    owned_.reset();
    data_ = record;
}

// Hides the holder, so callers see a top-level node as having no parent. Code that needs siblings
// uses parent_ instead.
TreeNode* TreeNode::parent() const {
    return (parent_ && !parent_->holder_) ? parent_ : nullptr;
}

TreeNode* TreeNode::child(int i) const {
    if (i < 0 || i >= count())
        return nullptr;
    return children_[size_t(i)].get();
}

int TreeNode::index() const {
    if (!parent_)
        return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

int TreeNode::level() const {
    int n = 0;
    for (const TreeNode* p = parent(); p; p = p->parent())
        ++n;
    return n;
}

// Climbs from `node` towards the top instead of searching the sub-tree, so the cost is the depth.
// A null `node` gives false.
bool TreeNode::contains(const TreeNode* node) const {
    for (const TreeNode* p = node; p; p = p->parent_)
        if (p == this)
            return true;
    return false;
}

TreeNode* TreeNode::deepestLast() {
    TreeNode* n = this;
    while (n->hasChildren())
        n = n->lastChild();
    return n;
}

// With siblings A and B, where A has children A1 and A2, the node before B is A2, the node before
// A2 is A1 and the node before A1 is A.
TreeNode* TreeNode::previousInOrder() const {
    if (!parent_)
        return nullptr;
    const int i = index();
    if (i > 0)
        return parent_->child(i - 1)->deepestLast();
    return parent();
}

TreeNode* TreeNode::nextInOrder() const {
    if (hasChildren())
        return firstChild();
    // Climbs until an ancestor has a next sibling. The holder has no parent_, so the loop ends
    // there after the last top-level node.
    for (const TreeNode* n = this; n && n->parent_; n = n->parent_) {
        TreeNode* sibling = n->parent_->child(n->index() + 1);
        if (sibling)
            return sibling;
    }
    return nullptr;
}

// ---- NodeTree ----

NodeTree::NodeTree() {
    holder_.holder_ = true;
    holder_.tree_ = this;
}

NodeTree::~NodeTree() {
    selected_ = nullptr;
}

TreeNode* NodeTree::add(TreeNode* parent, const QString& text, int imageIndex) {
    TreeNode* p = parent ? parent : &holder_;
    return insert(parent, p->count(), text, imageIndex);
}

// The position is clamped, so -1 means first here, whereas move takes it as last. The tree owns
// the new node; the returned pointer holds until the node is removed.
TreeNode* NodeTree::insert(TreeNode* parent, int position, const QString& text, int imageIndex) {
    TreeNode* p = parent ? parent : &holder_;
    auto node = std::make_unique<TreeNode>();
    node->Text = text;
    node->ImageIndex = imageIndex;
    node->parent_ = p;
    node->tree_ = this;
    TreeNode* raw = node.get();
    position = std::clamp(position, 0, p->count());
    p->children_.insert(p->children_.begin() + position, std::move(node));
    notifyChanged();
    return raw;
}

void NodeTree::remove(TreeNode* node) {
    if (!node || node == &holder_ || !node->parent_)
        return;
    // The selection is dropped while the sub-tree still exists, so the callback runs before any
    // node is destroyed.
    if (selected_ && node->contains(selected_)) {
        selected_ = nullptr;
        if (selectionChanged)
            selectionChanged();
    }
    auto& siblings = node->parent_->children_;
    const int i = node->index();
    // Destroys the node with its children and owned records; `node` must not be used from here on.
    siblings.erase(siblings.begin() + i);
    notifyChanged();
}

void NodeTree::removeChildren(TreeNode* node) {
    if (!node)
        return;
    while (node->hasChildren())
        remove(node->lastChild());
}

bool NodeTree::move(TreeNode* node, TreeNode* newParent, int position) {
    if (!node || node == &holder_ || !node->parent_)
        return false;
    TreeNode* p = newParent ? newParent : &holder_;
    // Checked before anything is detached, since a node hung below itself would be cut off from
    // the tree.
    if (node->contains(p))
        return false;
    auto& from = node->parent_->children_;
    const int i = node->index();
    std::unique_ptr<TreeNode> owned = std::move(from[size_t(i)]);
    from.erase(from.begin() + i);
    // Checked after the node has been taken out, so within the same parent `position` counts the
    // remaining siblings: moving the first of A, B, C to position 1 gives B, A, C.
    if (position < 0 || position > p->count())
        position = p->count();
    owned->parent_ = p;
    p->children_.insert(p->children_.begin() + position, std::move(owned));
    notifyChanged();
    return true;
}

// The selection is reset before the nodes are destroyed, but selectionChanged fires only after the
// tree is empty and `changed` has been reported.
void NodeTree::clear() {
    const bool hadSelection = selected_ != nullptr;
    selected_ = nullptr;
    holder_.children_.clear();
    notifyChanged();
    if (hadSelection && selectionChanged)
        selectionChanged();
}

int NodeTree::topCount() const {
    return holder_.count();
}

TreeNode* NodeTree::top(int i) const {
    return holder_.child(i);
}

int NodeTree::count() const {
    return int(nodes().size());
}

// The list is a snapshot: nodes added later are missing from it, and pointers to nodes removed
// later are invalid.
std::vector<TreeNode*> NodeTree::nodes() const {
    std::vector<TreeNode*> out;
    for (TreeNode* n = first(); n; n = n->nextInOrder())
        out.push_back(n);
    return out;
}

void NodeTree::select(TreeNode* node) {
    if (node == selected_)
        return;
    selected_ = node;
    if (selectionChanged)
        selectionChanged();
}

// Opens the ancestors but not `node` itself, and notifies even when nothing was closed.
void NodeTree::makeVisible(TreeNode* node) {
    for (TreeNode* p = node ? node->parent() : nullptr; p; p = p->parent())
        p->Expanded = true;
    notifyChanged();
}

void NodeTree::beginUpdate() {
    ++updating_;
}

void NodeTree::endUpdate() {
    // Updates may nest, and only the outermost end reports. An end without a matching begin is
    // ignored, so the depth cannot go negative.
    if (updating_ > 0 && --updating_ == 0 && changedDuringUpdate_) {
        changedDuringUpdate_ = false;
        notifyChanged();
    }
}

void NodeTree::notifyChanged() {
    if (updating_ > 0) {
        changedDuringUpdate_ = true;
        return;
    }
    if (changed)
        changed();
}

// ---- kinds ----

bool IsMovieNode(const TreeNode* node) {
    return node && node->ImageIndex == imgMovie;
}
bool IsMenuNode(const TreeNode* node) {
    return node && node->ImageIndex == imgMenu;
}
bool IsChapterNode(const TreeNode* node) {
    return node && node->ImageIndex == imgChapter;
}
bool IsAudioNode(const TreeNode* node) {
    return node && node->ImageIndex == imgAudio;
}
bool IsDeletable(const TreeNode* node) {
    return IsMenuNode(node) || IsMovieNode(node) || IsAudioNode(node) ||
           (node && (node->ImageIndex == imgSlideShow || node->ImageIndex == imgSlidePicture ||
                     node->ImageIndex == imgGeneratedMenu));
}

// Chapter nodes borrow their records and are skipped; the chapters come in through their movie's
// Chapters instead, so they are not listed twice.
std::vector<aDetail*> OwnedRecords(const std::vector<TreeNode*>& nodes) {
    std::vector<aDetail*> out;
    for (TreeNode* n : nodes) {
        aDetail* d = n->data();
        if (!d || !n->ownsData()) {
            continue;
        }
        out.push_back(d);
        for (const auto& chapter : d->Chapters) {
            out.push_back(chapter.get());
        }
    }
    return out;
}

// ---- ChapterLines ----

void ChapterLines::clear() {
    lines.clear();
    itemIndex = -1;
    if (changed)
        changed();
}

int ChapterLines::add(const QString& text, aDetail* record) {
    int at = count();
    // Equal texts go behind the existing ones. The order is that of text, not of time: "10.000"
    // comes before "2.000".
    if (sorted) {
        at = 0;
        while (at < count() && lines[size_t(at)].text.compare(text, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    lines.insert(lines.begin() + at, ChapterLine{text, record});
    if (itemIndex >= at)
        ++itemIndex;
    if (changed)
        changed();
    return at;
}

void ChapterLines::removeAt(int index) {
    if (index < 0 || index >= count())
        return;
    lines.erase(lines.begin() + index);
    // Removing the selected line leaves none selected; removing one above it shifts the index up
    // with its line.
    if (itemIndex == index)
        itemIndex = -1;
    else if (itemIndex > index)
        --itemIndex;
    if (changed)
        changed();
}

int ChapterLines::indexOf(const aDetail* record) const {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].record == record)
            return int(i);
    return -1;
}

// ---- ProjectModel ----

ProjectModel::ProjectModel() {
    resetLists();
}

void ProjectModel::resetLists() {
    TargetList = QStringList{QString(), QStringLiteral("endlist")};
    JumpTimingList = QStringList{QStringLiteral("immediate"), QStringLiteral("delayed")};
}

// The chapter list is emptied before the tree because its lines point to records that tree nodes
// own. ProjectSizeBytes is not changed here.
void ProjectModel::resetProject() {
    CurDetail = nullptr;
    MainMenuNode = nullptr;
    ListBox1.clear();
    Tree.clear();
    IntroCount = MenuCount = MovieCount = AudioCount = SlideShowCount = 0;
    resetLists();
    RootNode = Tree.add(nullptr, QStringLiteral("CD"), imgRoot);
    RootNode->setOwnedData(std::make_unique<aDetail>());
    ItemDetail = RootNode->data();
}

// The plain pointers are cleared first, so callbacks fired by the clearing below find null instead
// of destroyed nodes.
void ProjectModel::release() {
    CurDetail = ItemDetail = nullptr;
    RootNode = MainMenuNode = nullptr;
    CdRootNode = MpegFolderNode = SegmentFolderNode = nullptr;
    ListBox1.clear();
    Tree.clear();
    Iso.clear();
    TargetList.clear();
    JumpTimingList.clear();
}

// Two digits is a minimum width, so numbers from 100 on are written in full.
QString TrackEntryName(int n) {
    return QStringLiteral("AVSEQ%1.MPG").arg(n, 2, 10, QLatin1Char('0'));
}

QString SegmentEntryName(int n) {
    return QStringLiteral("ITEM%1.MPG").arg(n, 4, 10, QLatin1Char('0'));
}

QString PlayItemLineFor(const QString& ref) {
    return QStringLiteral("      <play-item ref=\"%1\"/>").arg(ref);
}

// The number follows the folder, not MovieCount: with three entries present the new one is
// "AVSEQ04.MPG". Taking entries off the end, as removeLastEntry does, keeps the numbers without
// gaps.
TreeNode* ProjectModel::addTrackEntry() {
    if (!MpegFolderNode)
        return nullptr;
    return Iso.add(MpegFolderNode, TrackEntryName(MpegFolderNode->count() + 1), isoTrack);
}

TreeNode* ProjectModel::addSegmentEntry(int imageIndex) {
    if (!SegmentFolderNode)
        return nullptr;
    return Iso.add(SegmentFolderNode, SegmentEntryName(SegmentFolderNode->count() + 1), imageIndex);
}

void ProjectModel::removeLastEntry(TreeNode* folder) {
    if (folder && folder->hasChildren())
        Iso.remove(folder->lastChild());
}

void ProjectModel::addBytes(qint64 bytes) {
    ProjectSizeBytes += bytes;
    if (sizeChanged)
        sizeChanged(megabytes());
}

// One unit is 1,024,000 bytes, so 7,000,000 bytes come to about 6.84 and show as 7.
int ProjectModel::megabytes() const {
    return int(Round(double(ProjectSizeBytes) / 1024.0 / 1000.0));
}

QString ProjectModel::megabytesText() const {
    return QStringLiteral("%1 MB").arg(megabytes(), 3);
}

} // namespace pelm
