// The menu generator window's two lists: the chapter buttons (or MPEGs) of the
// page with their check marks, and the text items drawn on it.
#include "frame/AppState.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuItemModel.h"
#include "menugen/PageEditor.h"
#include "platform/Prompt.h"

#include <QListWidget>
#include <QRadioButton>

namespace pelm {

// Keeps the two check lists in step with the page's items in MenuGen: row i stands for
// ChapterItems[i] or TextItems[i], and its tick for that item's Visible flag. A tick made by the
// user goes from the row into the item, and AktualisiereForm then redraws the page. Rows and ticks
// set by the code itself are set with quiet_ raised, which marks them as not the user's.
void TForm2::rebuildChapterList(ChapterReset why) {
    const ChapterListMode mode =
        ChapterMode->isChecked() ? ChapterListMode::Chapters : ChapterListMode::Mpegs;
    const QList<ChapterSource> sources =
        ChapterSourcesOf(App.Project, mode, host_->settings().vfapi, workNode());
    const ChapterListResult r = ResetChapterItems(MenuGen, mode, why, sources, FontDialog2);
    // quiet_ is a plain flag that does not nest: calling setListCheck inside this loop would lower
    // it too early.
    quiet_ = true;
    CheckListBox1->clear();
    for (const QString& line : r.lines) {
        auto* item = new QListWidgetItem(line, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so this is needed even for
        // an unticked row.
        item->setCheckState(Qt::Unchecked);
    }
    quiet_ = false;
    if (r.dropped > 0) {
        MessageBox(
            QStringLiteral("A menu holds at most %1 %2; the first %1 are listed, %3 more are "
                           "left out.")
                .arg(kMenuItems)
                .arg(mode == ChapterListMode::Chapters ? QStringLiteral("chapters")
                                                       : QStringLiteral("MPEGs"))
                .arg(r.dropped),
            kPageEditorCaption, pbOk, PromptIcon::Warning);
    }
}

// Changes only the tick; callers set the item's Visible flag themselves. A row outside the list
// gives a null item and is ignored.
void TForm2::setListCheck(QListWidget* list, int row, bool on) {
    QListWidgetItem* item = list->item(row);
    if (!item) {
        return;
    }
    quiet_ = true;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    quiet_ = false;
}

void TForm2::addTextListLine(const QString& text) {
    quiet_ = true;
    auto* item = new QListWidgetItem(text, CheckListBox2);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    CheckListBox2->setCurrentItem(item);
    quiet_ = false;
}

void TForm2::CheckListBox1ClickCheck(int row) {
    if (row < 0 || row >= kMenuItems) {
        return;
    }
    CheckListBox1->setCurrentRow(row);
    MenuGen.ChapterItems[size_t(row)].Visible =
        CheckListBox1->item(row)->checkState() == Qt::Checked;
    AktualisiereForm();
}

void TForm2::CheckListBox1DblClick() {
    const int row = CheckListBox1->currentRow();
    // A double click with no line selected opens nothing.
    if (row < 0 || row >= kMenuItems) {
        return;
    }
    if (OpenChapterDialog) {
        OpenChapterDialog(row);
    }
}

void TForm2::CheckListBox2Click() {
    // With no line selected this stores -1, so users of CurText must test its range first.
    MenuGen.CurText = CheckListBox2->currentRow();
}

void TForm2::CheckListBox2ClickCheck(int row) {
    // Only the first TextCount entries are real items, hence the tighter limit than kMenuItems.
    if (row < 0 || row >= MenuGen.TextCount) {
        return;
    }
    CheckListBox2->setCurrentRow(row);
    MenuGen.CurText = row;
    MenuGen.TextItems[size_t(row)].Visible = CheckListBox2->item(row)->checkState() == Qt::Checked;
    AktualisiereForm();
}

void TForm2::CheckListBox2DblClick() {
    openTextDialog(CheckListBox2->currentRow());
}

} // namespace pelm
