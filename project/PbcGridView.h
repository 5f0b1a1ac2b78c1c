#pragma once
// The PBC grid on the Menu tab (StringGrid1) with its in-place editors: the
// choice box ComboBox1 for targets and jump timing, the edit Wait for numbers,
// and their popup menu PopupMenu3. The values live in a PbcGrid; this widget
// shows them and routes every edit through it into the project model.
#include "project/PbcGrid.h"

#include <QTableWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QAction;

namespace pelm {

class PbcGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit PbcGridView(ProjectModel& model, QWidget* parent = nullptr);

    PbcGrid& grid() { return grid_; }
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Wait = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* AddtoallotherChapterinthisMPEG1 = nullptr;
    QAction* EndofCD1 = nullptr;
    QAction* Clear1 = nullptr;

    // States of the check boxes CNumbers and MPEGRefEditing (Settings tab).
    std::function<bool()> cnumbers;
    std::function<bool()> mpegRefEditing;

    // Refills the value column from the selected node of the project tree.
    void fillFromSelection();

    // Handlers.
    void StringGrid1SelectCell(int col, int row);
    void ComboBox1Change();
    void ComboBox1Exit();
    void WaitExit();
    void PopupMenu3Popup();
    void AddtoallotherChapterinthisMPEG1Click();
    void EndofCD1Click();
    void Clear1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCells();
    void placeEditor(QWidget* editor, int row);
    void hideEditor(QWidget* editor);

    ProjectModel& model_;
    PbcGrid grid_;
    int editRow_ = -1; // the row the visible editor covers
};

} // namespace pelm
