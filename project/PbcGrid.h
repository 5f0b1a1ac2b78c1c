#pragma once
// The PBC property grid as data: two columns (labels, values) of 109 rows that
// show one node's record, which editor a cell gets, and writing edited rows back
// into the record the grid was filled from.
#include "project/ProjectModel.h"

namespace pelm {

inline constexpr int kGridRows = 109;

enum GridRow : int {
    rowPrevious = 0,
    rowNext = 1,
    rowReturn = 2,
    rowDefault = 3,
    rowTimeout = 4,
    rowJumpTiming = 5,
    rowLoopCount = 6,
    rowWait = 7,
    rowBsn = 8,
    rowFirstSelect = 9,
    rowLastSelect = 107,
    rowAudio = 108,
};

enum class GridEditor { None, Choice, Edit };

class PbcGrid {
public:
    PbcGrid();

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // Fills the value column from the selected node of the project tree and
    // remembers that node: later write-backs go to its record.
    void fill(const ProjectModel& m, bool cnumbers);
    // The node the values came from, nullptr when none (or when it was removed).
    TreeNode* node(const ProjectModel& m) const;

    // Row of the last cell the user selected (for the popup commands).
    int SelectedRow = -1;

    // The editor of a value cell: choice boxes for the targets and the jump timing,
    // an edit for the three numbers, choices on select rows only for menus or with
    // `mpegRefEditing`; none for the root, the audio row and labels.
    GridEditor editorFor(const ProjectModel& m, int col, int row, bool mpegRefEditing) const;
    // Items of the choice box of `row`.
    QStringList choicesFor(const ProjectModel& m, int row) const;

    // The choice box was left: rows 0-5 go to the record, and for a menu or movie
    // rows 9-107 to Select 1-99. Marks the project changed when a value changed.
    void storeChoiceRows(ProjectModel& m) const;
    // The number edit was left: rows 6-8 go to LoopCount, Wait, Bsn.
    void storeEditRows(ProjectModel& m) const;

    // Popup states.
    bool addToAllEnabled(const ProjectModel& m) const; // not for menus
    bool endOfCdEnabled() const { return SelectedRow >= 0 && SelectedRow < rowLoopCount; }
    // "Add to all other Chapter in this MPEG": the field of `row` (0-8) := `text` in
    // the owning item's record and in each of its chapter records.
    void addToAllChapters(ProjectModel& m, int row, const QString& text);

    std::function<void()> changed;

private:
    static QString* field(aDetail& d, int row);
    void clearValues(int fromRow);
    void fillHead(const aDetail& d);
    void fillSelects(const aDetail& d);
    void fillChapterIds(const TreeNode* movie);

    QString cells_[2][kGridRows];
    TreeNode* node_ = nullptr;
};

} // namespace pelm
