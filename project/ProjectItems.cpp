/*
 * Turns MPEG files into nodes of the project tree and keeps what depends on a new node in step:
 * byte total, disc entry, record, target list and playback links. Both add functions run through
 * AddItem, which builds the record, hands it to its node and then has ChainNewChild link it to its
 * parent and predecessor. The menu command first passes the chosen file through AcceptMovieFile.
 * The other functions read the selection and the image indices to list media problems, set command
 * states and decide or carry out drops.
 */
#include "project/ProjectItems.h"

#include "platform/MpegProbe.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/Chapters.h"
#include "project/StreamKind.h"

#include <QFileInfo>

namespace pelm {

namespace {

// Holds what differs between movies and audio items. Ids are built as prefix, number, suffix:
// movie 3 gets "selection-m3-0" and "sequence-3", audio item 3 gets "saudio-3" and "audio-3".
struct ItemStyle {
    int image;
    int kind;
    const char* selectionPrefix;
    const char* selectionSuffix;
    const char* playPrefix;
};

const ItemStyle kMovie{imgMovie, kindMovie, "selection-m", "-0", "sequence-"};
const ItemStyle kAudio{imgAudio, kindAudio, "saudio-", "", "audio-"};

// A null `parent` makes a top-level node with empty return links, and ChainNewChild then links
// nothing.
TreeNode* AddItem(ProjectModel& m, const QString& fileName, TreeNode* parent,
                  const ItemStyle& style) {
    const qint64 size = FileSize64(fileName);
    // A negative size counts as zero, so it cannot lower the project total.
    m.addBytes(size > 0 ? size : 0);

    // Bound by reference so that the increment lands in the model. Movies and audio items count
    // separately, each from 1.
    int& counter = style.kind == kindMovie ? m.MovieCount : m.AudioCount;
    const int n = ++counter;

    auto entry = MakeEntryChapter(fileName);
    // The raw pointer stays valid when `entry` moves into Chapters below: ownership moves, the
    // record keeps its address.
    m.CurDetail = entry.get();

    // The disc entry is numbered from its folder's child count, not from `n`, so the two numbers
    // can differ.
    if (style.kind == kindMovie)
        m.addTrackEntry();
    else
        m.addSegmentEntry(isoAudioItem);

    auto record = std::make_unique<aDetail>();
    aDetail& d = *record;
    d.Chapters.push_back(std::move(entry));
    d.FileName = fileName;
    d.Kind = style.kind;
    d.Number = n;
    d.SelectionId = QString::fromLatin1(style.selectionPrefix) + QString::number(n) +
                    QString::fromLatin1(style.selectionSuffix);
    m.TargetList.append(d.SelectionId);
    d.TimeText = QStringLiteral("0.000");
    d.PlayItemId = QString::fromLatin1(style.playPrefix) + QString::number(n);
    d.PlayItemLine = PlayItemLineFor(d.PlayItemId);
    // The root's record starts with an empty SelectionId, so an item placed directly under it
    // starts with empty links. ChainNewChild may still replace Previous.
    const QString parentId = parent && parent->data() ? parent->data()->SelectionId : QString();
    d.Previous = d.Next = d.Return = d.Timeout = parentId;
    d.Bsn = QStringLiteral("1");
    d.Wait = QStringLiteral("1");
    d.JumpTiming = QStringLiteral("immediate");
    d.LoopCount = QStringLiteral("1");
    d.setSelect(1, d.SelectionId);

    m.ListBox1.clear();
    m.ListBox1.add(QStringLiteral("0.000"), m.CurDetail);

    const QString text = fileName + QStringLiteral(" (") + d.SelectionId + QStringLiteral(")");
    TreeNode* node = m.Tree.add(parent, text, style.image);
    // The record must be on the node before ChainNewChild runs, which reads node->data() and links
    // nothing when it is null. `d` still refers to the same object after the move.
    node->setOwnedData(std::move(record));
    m.ItemDetail = node->data();
    ChainNewChild(m, node);
    return node;
}

} // namespace

TreeNode* AddMPEGFile(ProjectModel& m, const QString& fileName, TreeNode* parent) {
    return AddItem(m, fileName, parent, kMovie);
}

TreeNode* AddMPEGAFile(ProjectModel& m, const QString& fileName, TreeNode* parent) {
    return AddItem(m, fileName, parent, kAudio);
}

bool AcceptMovieFile(const QString& file, DiscType disc) {
    // Refused where it enters: vcdxbuild would fail on it only at the build.
    const QString problem = MpegProgramStreamProblem(file);
    if (!problem.isEmpty()) {
        // Both placeholders are filled by one arg call, so a "%2" inside the file name is not
        // replaced in turn.
        MessageBox(QStringLiteral("%1 cannot be added as a movie: %2. A Video CD takes MPEG-1 "
                                  "or MPEG-2 program streams (.mpg).")
                       .arg(file, problem),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return false;
    }
    // Unlike a stream problem, a warning does not stop the file: the function still returns true.
    const QString warning = MovieKindWarning(file, MpegVideoKindOf(file), disc);
    if (!warning.isEmpty()) {
        MessageBox(warning, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
    }
    return true;
}

TreeNode* AddMovieCommand(ProjectModel& m, bool vfapi, DiscType disc) {
    m.ProjectChanged = true;
    const QString file = PromptOpenFile(FileKind::Movies, QStringLiteral("Add Movie"),
                                        QStringLiteral("MPEG (S)VCD Files|*.mpg;*.mpeg"));
    if (file.isEmpty())
        return nullptr;
    if (!AcceptMovieFile(file, disc))
        return nullptr;
    // AddItem has given the node its own record, so node->data() can be used below without a
    // check.
    TreeNode* node = AddMPEGFile(m, file, ParentForNewMovie(m));
    if (vfapi)
        node->data()->VfapiFile =
            PromptOpenFile(FileKind::Movies, QStringLiteral("VFAPI-AVI"),
                           QStringLiteral("VFAPI-AVI|*.avi"), QStringLiteral("*.avi"));
    return node;
}

QStringList ProjectMediaProblems(const ProjectModel& m) {
    QStringList out;
    for (const TreeNode* n : m.Tree.nodes()) {
        const aDetail* d = n->data();
        if (!d || d->FileName.isEmpty())
            continue;
        QString problem;
        // The image index picks the check. Chapter nodes fall to the default, so a movie's file is
        // not reported again for each of its chapters.
        switch (n->ImageIndex) {
        case imgMovie:
        case imgMenu:
            problem = MpegProgramStreamProblem(d->FileName);
            break;
        case imgAudio:
            if (!QFileInfo::exists(d->FileName))
                problem = QStringLiteral("the file does not exist");
            break;
        default:
            break;
        }
        if (!problem.isEmpty())
            out << d->FileName + QStringLiteral(": ") + problem;
    }
    return out;
}

// Expects `node` to be the last child already, because the child count serves as its position.
// Without a parent, or without a record on either side, only the visibility step runs.
void ChainNewChild(ProjectModel& m, TreeNode* node) {
    TreeNode* parent = node->parent();
    aDetail* d = node->data();
    if (parent && d && parent->data()) {
        aDetail* p = parent->data();
        const int c = parent->count();
        // For a first child the node before it is the parent itself, so the parent's Next and
        // Default lead to it and its Previous stays as AddItem set it.
        if (c == 1) {
            p->Next = d->SelectionId;
            p->Default = d->SelectionId;
        } else {
            // Always chained, also behind the selected node: an item that no
            // Next leads to may be reachable from nothing (a disc without menu).
            TreeNode* before = node->previousInOrder();
            // `before` is the previous sibling's deepest last descendant, so it may be a node
            // below that sibling rather than the sibling itself.
            if (before && before->data()) {
                before->data()->Next = d->SelectionId;
                d->Previous = before->data()->SelectionId;
            }
        }
        // The third child tries key 3 first, then 4 and up if 3 is taken. A result of 0, no free
        // key, is ignored and the child stays linked through Next alone.
        p->setFreeSelect(c, d->SelectionId);
    }
    m.Tree.makeVisible(node);
}

// The kind of the selected node is not checked here; UpdateCommandStates turns AddMovie off where
// a movie does not belong.
TreeNode* ParentForNewMovie(const ProjectModel& m) {
    if (!m.MainMenuNode)
        return m.RootNode;
    TreeNode* selected = m.Tree.selected();
    return selected ? selected : m.MainMenuNode;
}

// Branches that do not assign a state leave the caller's earlier value: a sub menu keeps
// ChangeMenu, an empty selection keeps Preview. `s` must therefore persist between calls.
void UpdateCommandStates(const ProjectModel& m, DiscType disc, CommandStates& s) {
    TreeNode* selected = m.Tree.selected();
    s.ChapterImport = IsMovieNode(selected);
    if (!m.Tree.isEmpty()) {
        if (!selected) {
            // Nothing to add to or delete (a deleted node, a new project) until
            // a node is chosen.
            s.AddMenu = s.MenuGenerator = s.AddMovie = s.AddAudio = s.ChangeMenu = false;
            s.DeleteItem = false;
        } else if (m.isSubMenu(selected)) {
            s.AddMenu = s.MenuGenerator = s.AddMovie = s.AddAudio = s.DeleteItem = true;
            s.Preview = false;
        } else if (m.isRoot(selected) || m.isMainMenu(selected)) {
            // Starts with everything on and narrows it for the root: without a main menu only the
            // three add commands remain, with one only Preview does.
            s.AddMenu = s.Preview = s.MenuGenerator = s.ChangeMenu = s.AddMovie = s.AddAudio = true;
            if (m.isRoot(selected)) {
                if (!m.MainMenuNode) {
                    s.Preview = s.MenuGenerator = s.ChangeMenu = false;
                } else {
                    s.AddMenu = s.AddMovie = s.AddAudio = s.MenuGenerator = s.ChangeMenu = false;
                }
                s.DeleteItem = false;
            } else {
                s.DeleteItem = true;
            }
        } else {
            s.AddMenu = s.MenuGenerator = s.AddMovie = s.AddAudio = s.ChangeMenu = false;
            // A chapter is deleted from the chapter list: the command is
            // offered only where it acts.
            s.DeleteItem = IsDeletable(selected);
        }
    }
    // Comes after the branches on purpose of order: a track on the disc turns Preview on even
    // where a sub menu has just turned it off.
    if (m.MpegFolderNode && m.MpegFolderNode->hasChildren())
        s.Preview = true;
    s.AddAudioButton = disc == DiscType::Svcd && selected;
}

bool CanDragNode(const ProjectModel& m, const TreeNode* node) {
    return node && !m.isRoot(node) && node->ImageIndex != imgRoot && !IsChapterNode(node);
}

bool CanDropNode(const ProjectModel& m, const TreeNode* node, const TreeNode* target) {
    // CanDragNode comes first because it rules out a null `node`. A node contains itself, so a
    // drop onto itself is refused as well.
    if (!CanDragNode(m, node) || !target || node->contains(target))
        return false;
    switch (target->ImageIndex) {
    case imgMovie:
    case imgChapter:
    case imgSlidePicture:
        return false;
    case imgMenu:
        return !IsMovieNode(node);
    default:
        return true;
    }
}

bool DropNode(ProjectModel& m, TreeNode* node, TreeNode* target, bool menuLoop) {
    if (!CanDropNode(m, node, target))
        return false;
    // Remembered before the move, so that a movie merely reordered under the same parent keeps its
    // Return and Timeout.
    TreeNode* from = node->parent();
    if (!m.Tree.move(node, target, 0))
        return false;
    // A movie that leaves its menu would otherwise still return to it, and
    // its chapters with it; it answers to its new place as if added there.
    if (IsMovieNode(node) && node->parent() != from && node->data()) {
        aDetail& d = *node->data();
        // A target with an empty SelectionId, as the root has after a reset, clears both links.
        // They are set before the record is passed on for its chapters.
        d.Return = d.Timeout = target->data() ? target->data()->SelectionId : QString();
        ChaptersFollowMovie(d, menuLoop);
    }
    m.ProjectChanged = true;
    return true;
}

} // namespace pelm
