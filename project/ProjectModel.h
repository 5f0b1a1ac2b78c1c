#pragma once
// The disc project as plain data: item records (aDetail), the node tree that the
// project tree view and the disc file-system view show, and the program-wide
// state of the project gathered in one struct (ProjectModel). No widget here:
// the views read this model and the handlers change it.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace pelm {

// Number of selection keys of a record (Select 1..99).
inline constexpr int kSelectCount = 99;

// Image indices of the project tree; they decide a node's kind.
enum ProjectImage : int {
    imgRoot = 0,
    imgMovie = 1,
    imgMenu = 2,
    imgChapter = 6,
    imgSlideShow = 7,
    imgSlidePicture = 8,
    imgGeneratedMenu = 9,
    imgAudio = 10,
};

// Image indices of the disc file-system tree.
enum IsoImage : int {
    isoRoot = 0,
    isoTrack = 1, // "AVSEQnn.MPG" and still-menu "ITEMnnnn.MPG"
    isoFixedFolder = 3,
    isoUserFolder = 4,
    isoUserFile = 5,
    isoFixedFile = 6,
    isoAudioItem = 10, // audio segment "ITEMnnnn.MPG"
};

// Record codes of aDetail::Kind (coarser than the image index).
enum ItemKind : int {
    kindRoot = 0,
    kindMovie = 1,
    kindMenu = 2,
    kindSlideShow = 3,
    kindGeneratedMenu = 4,
    kindAudio = 10,
};

// One item of the disc and its playback control; also a chapter of a movie.
// Zero-filled on creation: every integer 0, every text empty.
struct aDetail {
    int HasAudio = 0;     // a still menu carries AudioFile
    int Still = 0;        // menus, slide shows: 1 still, 0 motion
    int Kind = 0;         // ItemKind; not set in chapter records
    int Number = 0;       // number from the kind's counter
    int Seconds = 0;      // chapter start, whole seconds
    int Milliseconds = 0; // chapter start, thousandths
    int Frame = 0;        // chapter start as a frame number
    QString AudioFile;    // still menu: the audio MPEG played with it
    QString FileName;     // the item's MPEG; in a chapter the movie's file
    QString VfapiFile;    // movie: the AVI behind a frame-served MPEG
    QString PictureFile;  // menu: the picture it was made from
    QString TimeText;     // chapter start "s.mmm"; items "0.000"
    QString Default;
    QString Timeout;
    QString SelectionId; // the item's own PBC id
    QString PlayItemId;  // id of the stream it plays
    QString Bsn;
    QString Wait;         // "-1" for ever, "0" none
    QString JumpTiming;   // "immediate" or "delayed"
    QString LoopCount;    // play count (grid row "loop wait")
    QString PlayItemLine; // ready disc-description line of the play item
    QString Previous;
    QString Next;
    QString Return;
    // Select[k] is the target of selection key k, k = 1..99; Select[0] is unused.
    // Use select()/setSelect() where k may be out of range.
    std::array<QString, kSelectCount + 1> Select;
    // Movies and audio items: their chapter records, owned here; the first is the
    // entry chapter at "0.000". Empty for other kinds.
    std::vector<std::unique_ptr<aDetail>> Chapters;

    // Target of key k; empty outside 1..99.
    QString select(int k) const;
    // Sets key k; a key outside 1..99 (a 100th child or chapter) is ignored.
    void setSelect(int k, const QString& target);
    // Gives `target` the first empty key from `from` on, so that a new item never
    // replaces a link the user set. Returns the key, 0 when none is free.
    int setFreeSelect(int from, const QString& target);
    // Index of the last non-empty Select entry, 0 when all are empty.
    int lastSelect() const;
    // Index of `chapter` in Chapters, -1 when it is not one of them.
    int chapterIndex(const aDetail* chapter) const;
};

// The thousandths of a chapter time as three digits: 5 gives "005", 50 "050";
// a value of more digits keeps its first three.
inline QString ThousandthsText(int milliseconds) {
    if (milliseconds < 0) {
        return QString::number(milliseconds);
    }
    return QString::number(milliseconds).rightJustified(3, QLatin1Char('0')).left(3);
}
// The text of a chapter's start (aDetail::TimeText): whole seconds, a point and
// the thousandths as given; a chapter point file's fraction keeps its own digits.
inline QString ChapterTimeText(int seconds, const QString& thousandths) {
    return QString::number(seconds) + QLatin1Char('.') + thousandths;
}
// "s.mmm" of a chapter time.
inline QString ChapterTimeText(int seconds, int milliseconds) {
    return ChapterTimeText(seconds, ThousandthsText(milliseconds));
}

// Extra file and extra folder of the disc file system, owned by their node.
struct aFiles {
    QString SourcePath; // full path on disk
    QString ShortName;  // 8.3 name on the disc (at most 12 characters)
    qint64 Bytes = 0;   // counted to the disc total when added; taken off on removal
};
struct aDirs {
    QString SourcePath;
    QString ShortName;
};

class NodeTree;

// A node of a tree view's model: text, image index, record, children.
class TreeNode {
public:
    QString Text;
    int ImageIndex = 0;
    bool Expanded = false;

    // The node's record: item nodes own theirs; a chapter node shows a record that
    // its movie's chapter list owns. nullptr for nodes without a record.
    aDetail* data() const { return data_; }
    void setOwnedData(std::unique_ptr<aDetail> record);
    void setBorrowedData(aDetail* record);
    bool ownsData() const { return owned_ != nullptr; }

    // Record of a disc file-system user entry (aFiles or aDirs), owned here.
    std::variant<std::monostate, aFiles, aDirs> IsoData;
    aFiles* files() { return std::get_if<aFiles>(&IsoData); }
    aDirs* dirs() { return std::get_if<aDirs>(&IsoData); }

    TreeNode* parent() const; // nullptr for a top-level node
    int count() const { return int(children_.size()); }
    TreeNode* child(int i) const; // nullptr out of range
    TreeNode* firstChild() const { return child(0); }
    TreeNode* lastChild() const { return child(count() - 1); }
    int index() const; // position among the parent's (or the tree's top-level) nodes
    int level() const; // 0 for top-level nodes
    bool hasChildren() const { return !children_.empty(); }
    // True when `node` is this node or lies below it.
    bool contains(const TreeNode* node) const;
    // The node before this one in pre-order: the previous sibling's deepest last
    // descendant, else the parent.
    TreeNode* previousInOrder() const;
    // The node after this one in pre-order.
    TreeNode* nextInOrder() const;
    // Deepest last descendant (this node when it has no children).
    TreeNode* deepestLast();
    NodeTree* tree() const { return tree_; }

private:
    friend class NodeTree;
    std::unique_ptr<aDetail> owned_;
    aDetail* data_ = nullptr;
    TreeNode* parent_ = nullptr; // the tree's hidden holder for top-level nodes
    NodeTree* tree_ = nullptr;
    bool holder_ = false;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

// A tree with any number of top-level nodes and one explicit selected node.
// Views observe it through `changed` (structure or texts) and `selectionChanged`.
class NodeTree {
public:
    NodeTree();
    ~NodeTree();
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    // Appends a node as the last child of `parent` (top level when nullptr).
    TreeNode* add(TreeNode* parent, const QString& text, int imageIndex);
    // Inserts a node at `position` among `parent`'s children.
    TreeNode* insert(TreeNode* parent, int position, const QString& text, int imageIndex);
    // Removes `node` with its sub-tree (records released); the selection is cleared
    // when it lay in it.
    void remove(TreeNode* node);
    // Removes every child of `node`.
    void removeChildren(TreeNode* node);
    // Moves `node` with its sub-tree to `position` among `newParent`'s children
    // (clamped; -1 = last). Refused (false) for a move into its own sub-tree.
    bool move(TreeNode* node, TreeNode* newParent, int position);
    void clear();

    int topCount() const;
    TreeNode* top(int i) const;
    TreeNode* first() const { return top(0); }
    bool isEmpty() const { return topCount() == 0; }
    int count() const; // all nodes
    // All nodes in pre-order.
    std::vector<TreeNode*> nodes() const;

    TreeNode* selected() const { return selected_; }
    void select(TreeNode* node);
    // Expands every ancestor of `node`.
    void makeVisible(TreeNode* node);

    // Tells the views that nodes or texts changed; during an update only once,
    // when the outermost update ends.
    void notifyChanged();
    void beginUpdate();
    void endUpdate();
    std::function<void()> changed;
    std::function<void()> selectionChanged;

private:
    TreeNode holder_;
    TreeNode* selected_ = nullptr;
    int updating_ = 0;
    bool changedDuringUpdate_ = false;
};

// The kinds of a project-tree node, decided by image index and identity.
bool IsMovieNode(const TreeNode* node);
bool IsMenuNode(const TreeNode* node);
bool IsChapterNode(const TreeNode* node);
bool IsAudioNode(const TreeNode* node);
// The kinds "Delete Item" removes: menus, movies, audio items, slide shows and
// their pictures, generated select menus (not the root or chapters).
bool IsDeletable(const TreeNode* node);

// The records `nodes` own, each followed by its chapter records.
std::vector<aDetail*> OwnedRecords(const std::vector<TreeNode*>& nodes);

// Lines of the Chapters tab's chapter list: each line's text and the chapter
// record it stands for. The list view shows it; the chapter commands change it.
struct ChapterLine {
    QString text;
    aDetail* record = nullptr;
};
struct ChapterLines {
    std::vector<ChapterLine> lines;
    int itemIndex = -1;  // the selected line, -1 when none
    bool sorted = false; // new lines go to their place by text
    std::function<void()> changed;

    void clear();
    // Adds a line (at the end, or at its sorted place) and returns its index.
    int add(const QString& text, aDetail* record);
    void removeAt(int index);
    int count() const { return int(lines.size()); }
    int indexOf(const aDetail* record) const;
};

// Program-wide state of the project and its disc file system.
struct ProjectModel {
    ProjectModel();

    NodeTree Tree; // the project tree (TreeView2)
    NodeTree Iso;  // the disc file system (ISO)

    TreeNode* RootNode = nullptr;     // the "CD" node of Tree
    TreeNode* MainMenuNode = nullptr; // nullptr while there is no main menu
    aDetail* CurDetail = nullptr;     // chapter or item record being made or visited
    aDetail* ItemDetail = nullptr;    // item record being made; root record after a reset

    // Item counters; they only grow until a reset.
    int IntroCount = 0;
    int MenuCount = 0;
    int MovieCount = 0;
    int AudioCount = 0;
    int SlideShowCount = 0;

    // Ids offered as PBC targets: starts as "" and "endlist"; adders append.
    QStringList TargetList;
    // "immediate", "delayed".
    QStringList JumpTimingList;

    // The chapter list of the movie selected in Tree (Chapters tab).
    ChapterLines ListBox1;

    qint64 ProjectSizeBytes = 0; // bytes of every disc file
    bool ProjectChanged = false;

    // Disc file-system folders of Iso.
    TreeNode* CdRootNode = nullptr;
    TreeNode* MpegFolderNode = nullptr;    // "MPEGAV" (VCD) or "MPEG2" (SVCD)
    TreeNode* SegmentFolderNode = nullptr; // "SEGMENT"

    // Called after ProjectSizeBytes changed, with the whole megabytes shown
    // (the main window updates its label and the disc-fill gauge).
    std::function<void(int megabytes)> sizeChanged;

    // Empties the project tree and the counters and makes the "CD" root with a
    // zero-filled record (RootNode, ItemDetail). TargetList and JumpTimingList
    // get their start entries. The disc file system is left alone.
    void resetProject();
    void resetLists();
    // Releases every record of both trees and the target lists (the closing
    // window); no root is left.
    void release();

    bool isRoot(const TreeNode* node) const { return node && node == RootNode; }
    bool isMainMenu(const TreeNode* node) const { return node && node == MainMenuNode; }
    bool isSubMenu(const TreeNode* node) const { return IsMenuNode(node) && node != MainMenuNode; }

    // Disc entries of a new item. Track: "AVSEQnn.MPG" under MpegFolderNode;
    // segment: "ITEMnnnn.MPG" under SegmentFolderNode. nn/nnnn from the folder's
    // child count + 1. Return the entry (nullptr without the folder).
    TreeNode* addTrackEntry();
    TreeNode* addSegmentEntry(int imageIndex);
    // Removes the last entry of a disc folder (nothing when it is empty).
    void removeLastEntry(TreeNode* folder);

    // Adds (or, negative, subtracts) bytes to the disc total and reports it.
    void addBytes(qint64 bytes);
    // ProjectSizeBytes / 1024 / 1000 rounded to a whole number.
    int megabytes() const;
    // The "Megabytes" label text: the megabytes right-aligned in three places + " MB".
    QString megabytesText() const;
};

// Disc names of entries: "AVSEQ01.MPG", "AVSEQ100.MPG"; "ITEM0001.MPG".
QString TrackEntryName(int n);
QString SegmentEntryName(int n);

// `PlayItemLine` of an item that plays the stream `ref`.
QString PlayItemLineFor(const QString& ref);

} // namespace pelm
