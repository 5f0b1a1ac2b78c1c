/*
 * Shows a PbcGrid in a two-column table and lays a choice box or a line edit over the value cell
 * being edited. Selecting a cell asks the grid which editor fits, fills it from the cell and
 * places it; leaving the editor writes its text to the cell, hides it and has the grid store its
 * rows in the model. SelectedRow follows each selection, while editRow_ changes only when an
 * editor is placed.
 */
#include "project/PbcGridView.h"

#include "platform/HandlerGuard.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace pelm {

PbcGridView::PbcGridView(ProjectModel& model, QWidget* parent)
    : QTableWidget(kGridRows, 2, parent), model_(model) {
    setObjectName("StringGrid1");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(18);
    setColumnWidth(0, 79);
    setColumnWidth(1, 100);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);

    ComboBox1 = new QComboBox(viewport());
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->hide();
    Wait = new QLineEdit(viewport());
    Wait->setObjectName("Wait");
    Wait->hide();

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    AddtoallotherChapterinthisMPEG1 =
        PopupMenu3->addAction(QStringLiteral("Add to all other Chapter in this MPEG"));
    AddtoallotherChapterinthisMPEG1->setObjectName("AddtoallotherChapterinthisMPEG1");
    EndofCD1 = PopupMenu3->addAction(QStringLiteral("End of CD"));
    EndofCD1->setObjectName("EndofCD1");
    Clear1 = PopupMenu3->addAction(QStringLiteral("Clear"));
    Clear1->setObjectName("Clear1");
    ConnectGuarded(AddtoallotherChapterinthisMPEG1, &QAction::triggered, this,
                   &PbcGridView::AddtoallotherChapterinthisMPEG1Click);
    ConnectGuarded(EndofCD1, &QAction::triggered, this, &PbcGridView::EndofCD1Click);
    ConnectGuarded(Clear1, &QAction::triggered, this, &PbcGridView::Clear1Click);
    for (QWidget* editor : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Wait)}) {
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        editor->installEventFilter(this);
        // The menu opens even when preparing it failed (the error was shown).
        ConnectGuarded(editor, &QWidget::customContextMenuRequested, this,
                       &PbcGridView::PopupMenu3Popup);
        // Slots run in the order they were connected, so PopupMenu3Popup has set the enabled
        // states before exec opens the menu.
        connect(editor, &QWidget::customContextMenuRequested, this,
                [this, editor](QPoint p) { PopupMenu3->exec(editor->mapToGlobal(p)); });
    }
    // activated fires only for a pick by the user, so the setCurrentIndex calls in this class do
    // not run ComboBox1Change.
    ConnectGuarded(ComboBox1, &QComboBox::activated, this, &PbcGridView::ComboBox1Change);
    // A click on the cell that is already current emits no currentCellChanged, so this signal is
    // needed to bring its editor back. Qt passes the row first, the handler takes the column
    // first.
    ConnectGuarded(this, &QTableWidget::cellClicked, this,
                   [this](int row, int col) { StringGrid1SelectCell(col, row); });
    ConnectGuarded(this, &QTableWidget::currentCellChanged, this,
                   [this](int row, int col, int, int) {
                       // Qt reports -1 when the table has no current cell.
                       if (row >= 0 && col >= 0) {
                           StringGrid1SelectCell(col, row);
                       }
                   });
    grid_.changed = [this] { showCells(); };
    showCells();
}

void PbcGridView::showCells() {
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < 2; ++col) {
            QTableWidgetItem* it = item(row, col);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(row, col, it);
            }
            if (it->text() != grid_.cell(col, row))
                it->setText(grid_.cell(col, row));
        }
}

void PbcGridView::fillFromSelection() {
    // The exit handlers return at once for a hidden editor, so text still open here is dropped and
    // cannot end up in the newly filled node.
    hideEditor(ComboBox1);
    hideEditor(Wait);
    // An unset cnumbers counts as off; calling an empty std::function would throw.
    grid_.fill(model_, cnumbers && cnumbers());
}

void PbcGridView::placeEditor(QWidget* editor, int row) {
    editRow_ = row;
    // visualRect gives viewport coordinates, which fit because both editors are children of the
    // viewport.
    const QRect r = visualRect(model()->index(row, 1)).adjusted(1, 1, -1, -1);
    editor->setGeometry(r);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void PbcGridView::hideEditor(QWidget* editor) {
    editor->hide();
}

void PbcGridView::StringGrid1SelectCell(int col, int row) {
    grid_.SelectedRow = row;
    const GridEditor kind = grid_.editorFor(model_, col, row, mpegRefEditing && mpegRefEditing());
    if (kind == GridEditor::Edit) {
        Wait->setText(grid_.cell(1, row));
        placeEditor(Wait, row);
    } else if (kind == GridEditor::Choice) {
        ComboBox1->clear();
        ComboBox1->addItems(grid_.choicesFor(model_, row));
        // findText gives -1 for a cell text that is not among the choices. The box then shows
        // nothing, and ComboBox1Exit leaves that text in the cell.
        ComboBox1->setCurrentIndex(ComboBox1->findText(grid_.cell(1, row)));
        placeEditor(ComboBox1, row);
    }
}

void PbcGridView::ComboBox1Change() {
    grid_.setCell(1, editRow_,
                  ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString());
    ComboBox1Exit();
}

void PbcGridView::ComboBox1Exit() {
    // Hiding the box or moving the focus sends a FocusOut that leads back here; this test ends the
    // nested call before it stores again.
    if (ComboBox1->isHidden())
        return;
    if (ComboBox1->currentIndex() >= 0)
        grid_.setCell(1, editRow_, ComboBox1->currentText());
    hideEditor(ComboBox1);
    grid_.storeChoiceRows(model_);
    setFocus(Qt::OtherFocusReason);
}

void PbcGridView::WaitExit() {
    if (Wait->isHidden())
        return;
    // The cell has to be set first, since storeEditRows gets its values from the grid and not from
    // the edit.
    grid_.setCell(1, editRow_, Wait->text());
    hideEditor(Wait);
    grid_.storeEditRows(model_);
    setFocus(Qt::OtherFocusReason);
}

void PbcGridView::PopupMenu3Popup() {
    AddtoallotherChapterinthisMPEG1->setEnabled(grid_.addToAllEnabled(model_));
    EndofCD1->setEnabled(grid_.endOfCdEnabled());
}

void PbcGridView::AddtoallotherChapterinthisMPEG1Click() {
    const int row = grid_.SelectedRow;
    // The editor is still open and its text may not be in the cell yet, so it is read from the
    // widget: rows up to 5 use the choice box, later ones the edit.
    const QString text = row <= rowJumpTiming ? ComboBox1->currentText() : Wait->text();
    grid_.addToAllChapters(model_, row, text);
}

void PbcGridView::EndofCD1Click() {
    grid_.setCell(1, editRow_, QStringLiteral("endlist"));
    // The choice box shows "endlist" too, so leaving it keeps that value.
    ComboBox1->setCurrentIndex(ComboBox1->findText(QStringLiteral("endlist")));
    ComboBox1Exit();
}

void PbcGridView::Clear1Click() {
    // An emptied box has index -1, so ComboBox1Exit does not write an old choice over the cleared
    // cell. The list is filled again at the next selection.
    ComboBox1->clear();
    ComboBox1->setCurrentIndex(-1);
    grid_.setCell(1, editRow_, QString());
    if (!Wait->isHidden()) {
        // WaitExit copies the edit's text into the cell, so the edit must be emptied before it
        // runs.
        Wait->clear();
        WaitExit();
    } else {
        ComboBox1Exit();
    }
}

// Stores an edit when its editor loses the focus. Arrow keys carry no text and still move through
// the choices, while Enter, Escape and Space do carry text and are swallowed.
bool PbcGridView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A popup (the choice list, the context menu) takes the focus only for a while.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            if (watched == ComboBox1)
                Guarded([this] { ComboBox1Exit(); });
            else if (watched == Wait)
                Guarded([this] { WaitExit(); });
        }
    } else if (event->type() == QEvent::KeyPress && watched == ComboBox1) {
        // Values are only picked from the list: typed characters are dropped.
        if (!static_cast<QKeyEvent*>(event)->text().isEmpty())
            return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

} // namespace pelm
