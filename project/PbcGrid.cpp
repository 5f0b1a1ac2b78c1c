/*
 * Holds the text of a two-column grid, labels on the left and values on the right, for the
 * playback settings of the selected tree node. Filling copies the node's record into the value
 * column and remembers the node; edits then change only the cells until one of the store methods
 * writes them back. Before storing, the remembered node is looked up in the tree again, because it
 * may be gone. The optional changed callback tells the view to redraw.
 */
#include "project/PbcGrid.h"

#include "project/Chapters.h"

#include <algorithm>

namespace pelm {

namespace {
// The order must match the row constants, because the constructor indexes this array by row up to
// rowBsn.
const char* const kHeadLabels[] = {"Previous",         "Next",      "Return", "Default", "Timeout",
                                   "loop jump-timing", "loop wait", "Wait",   "BSN"};
} // namespace

PbcGrid::PbcGrid() {
    for (int row = 0; row < kGridRows; ++row) {
        if (row <= rowBsn)
            cells_[0][row] = QString::fromLatin1(kHeadLabels[row]);
        else if (row <= rowLastSelect)
            cells_[0][row] = QStringLiteral("select ref %1").arg(row - 8);
        else
            cells_[0][row] = QStringLiteral("Audio");
    }
}

QString PbcGrid::cell(int col, int row) const {
    if (col < 0 || col > 1 || row < 0 || row >= kGridRows)
        return QString();
    return cells_[col][row];
}

void PbcGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || col > 1 || row < 0 || row >= kGridRows)
        return;
    // Only the cell changes here; the record keeps its old value until a store method runs.
    cells_[col][row] = text;
    if (changed)
        changed();
}

// Maps a head row to its member in the record, so that filling and storing share one table. Select
// and audio rows give null, so callers that dereference the result must stay within 0 to rowBsn.
QString* PbcGrid::field(aDetail& d, int row) {
    switch (row) {
    case rowPrevious:
        return &d.Previous;
    case rowNext:
        return &d.Next;
    case rowReturn:
        return &d.Return;
    case rowDefault:
        return &d.Default;
    case rowTimeout:
        return &d.Timeout;
    case rowJumpTiming:
        return &d.JumpTiming;
    case rowLoopCount:
        return &d.LoopCount;
    case rowWait:
        return &d.Wait;
    case rowBsn:
        return &d.Bsn;
    default:
        return nullptr;
    }
}

void PbcGrid::clearValues(int fromRow) {
    for (int row = fromRow; row < kGridRows; ++row)
        cells_[1][row].clear();
}

void PbcGrid::fillHead(const aDetail& d) {
    // The const_cast only serves to reuse field(); the record is read, not written.
    for (int row = 0; row <= rowBsn; ++row)
        cells_[1][row] = *field(const_cast<aDetail&>(d), row);
}

void PbcGrid::fillSelects(const aDetail& d) {
    for (int k = 1; k <= kSelectCount; ++k)
        cells_[1][rowFirstSelect + k - 1] = d.select(k);
}

void PbcGrid::fillChapterIds(const TreeNode* movie) {
    if (!movie || !movie->data())
        return;
    const aDetail& d = *movie->data();
    // The first select row stands for the movie itself, so the loop starts at chapter index 1.
    // With three chapters the rows show the movie's id, then those of Chapters[1] and Chapters[2];
    // rows further down keep what they held.
    cells_[1][rowFirstSelect] = d.SelectionId;
    // More than 99 chapters: the rows end at the last select row, not at the audio row.
    for (size_t i = 1; i < d.Chapters.size() && rowFirstSelect + int(i) <= rowLastSelect; ++i)
        cells_[1][rowFirstSelect + int(i)] = d.Chapters[i]->SelectionId;
}

void PbcGrid::fill(const ProjectModel& m, bool cnumbers) {
    node_ = m.Tree.selected();
    const aDetail* d = node_ ? node_->data() : nullptr;
    // Clearing everything first matters because the cases below fill different rows; otherwise the
    // audio file of a menu would linger when a movie is selected next.
    clearValues(0);
    if (!node_ || !d || m.isRoot(node_)) {
        if (changed)
            changed();
        return;
    }
    fillHead(*d);
    switch (node_->ImageIndex) {
    case imgMovie:
        fillSelects(*d);
        // This must follow fillSelects, since the chapter ids overwrite the select entries in the
        // same rows.
        if (cnumbers)
            fillChapterIds(node_);
        break;
    case imgMenu:
        fillSelects(*d);
        cells_[1][rowAudio] = d->AudioFile;
        break;
    case imgChapter:
        // A chapter shows the id list of its parent movie, and empty select rows when cnumbers is
        // off.
        if (cnumbers)
            fillChapterIds(node_->parent());
        break;
    default: // slide shows, their pictures, generated pages, audio items
        fillSelects(*d);
        break;
    }
    if (changed)
        changed();
}

TreeNode* PbcGrid::node(const ProjectModel& m) const {
    if (!node_)
        return nullptr;
    // The node may have been deleted since the grid was filled.
    const auto all = m.Tree.nodes();
    // Compares pointers only, so a deleted node is never dereferenced.
    return std::find(all.begin(), all.end(), node_) != all.end() ? node_ : nullptr;
}

GridEditor PbcGrid::editorFor(const ProjectModel& m, int col, int row, bool mpegRefEditing) const {
    TreeNode* n = node(m);
    if (col != 1 || !n || m.isRoot(n) || !n->data())
        return GridEditor::None;
    // Loop count, wait and BSN are typed in freely; the head rows above them choose from a list.
    if (row >= rowLoopCount && row <= rowBsn)
        return GridEditor::Edit;
    if (row >= 0 && row <= rowJumpTiming)
        return GridEditor::Choice;
    // Select rows of anything but a menu open only with mpegRefEditing. The audio row matches no
    // test and stays read-only.
    if (row >= rowFirstSelect && row <= rowLastSelect && (IsMenuNode(n) || mpegRefEditing))
        return GridEditor::Choice;
    return GridEditor::None;
}

QStringList PbcGrid::choicesFor(const ProjectModel& m, int row) const {
    return row == rowJumpTiming ? m.JumpTimingList : m.TargetList;
}

namespace {
void Assign(ProjectModel& m, QString& target, const QString& value) {
    // Marks the project changed only on a real difference, so storing an untouched grid does not
    // make it look edited.
    if (target != value) {
        target = value;
        m.ProjectChanged = true;
    }
}
} // namespace

void PbcGrid::storeChoiceRows(ProjectModel& m) const {
    TreeNode* n = node(m);
    if (!n || !n->data() || m.isRoot(n))
        return;
    aDetail& d = *n->data();
    for (int row = 0; row <= rowJumpTiming; ++row)
        Assign(m, *field(d, row), cells_[1][row]);
    // Other nodes, such as chapters, keep their select entries as they are. Select counts from 1,
    // so the first select row goes to Select[1].
    if (IsMenuNode(n) || IsMovieNode(n))
        for (int k = 1; k <= kSelectCount; ++k)
            Assign(m, d.Select[size_t(k)], cells_[1][rowFirstSelect + k - 1]);
}

void PbcGrid::storeEditRows(ProjectModel& m) const {
    TreeNode* n = node(m);
    if (!n || !n->data() || m.isRoot(n))
        return;
    for (int row = rowLoopCount; row <= rowBsn; ++row)
        Assign(m, *field(*n->data(), row), cells_[1][row]);
}

bool PbcGrid::addToAllEnabled(const ProjectModel& m) const {
    return !IsMenuNode(node(m));
}

void PbcGrid::addToAllChapters(ProjectModel& m, int row, const QString& text) {
    TreeNode* owner = OwningItem(node(m));
    // The row check keeps field() from returning null below.
    if (!owner || !owner->data() || row < 0 || row > rowBsn)
        return;
    aDetail& d = *owner->data();
    // The owning item's record gets the text as well as its chapters: with three chapters, four
    // records are written.
    Assign(m, *field(d, row), text);
    for (const auto& c : d.Chapters)
        Assign(m, *field(*c, row), text);
    // Updates the shown cell directly, as the grid is not filled again here.
    cells_[1][row] = text;
    if (changed)
        changed();
}

} // namespace pelm
