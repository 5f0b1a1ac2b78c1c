/*
 * Builds the page that shows the project tree and its buttons beside the grid for the selected
 * item, and keeps both in step with the selection. Construction lays out the widgets and then
 * connects them. A click or a model change reaches TreeView2Changing, which refills the grid and
 * works out the command states for the page's buttons and the window. The host callbacks are read
 * at the moment of use, so the window can fill them in after construction.
 */
#include "project/ProjectTreePage.h"
#include "frame/MMForm.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "project/PbcGridView.h"
#include "project/ProjectItems.h"
#include "project/ProjectModel.h"
#include "project/ProjectTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

TProjectTreePage::TProjectTreePage(ProjectModel& model, QWidget* sheet, TGroupBox* box,
                                   QObject* parent)
    : QObject(parent), m_(model) {
    // The order matters: connectHandlers uses TreeView2, StringGrid1 and MPEGRefEditing, which are
    // null until build has made them.
    build(sheet, box);
    connectHandlers();
}

void TProjectTreePage::build(QWidget* sheet, TGroupBox* box) {
    columns_ = new QHBoxLayout(sheet);
    box->setTitle(QStringLiteral("Project"));
    auto* proj = new QVBoxLayout(box);
    auto* menuLabel = named(new QLabel(QStringLiteral("The menu structure of the disc: select an "
                                                      "item to see its playback control")),
                            "MenuLabel");
    menuLabel->setWordWrap(true);
    proj->addWidget(menuLabel);
    TreeView2 = named(new NodeTreeView, "TreeView2");
    TreeView2->setHeaderHidden(true);
    // Attaching the tree rebuilds the view at once; the modelShown this emits finds no page
    // handler, as connectHandlers has not run yet.
    TreeView2->setNodeTree(&m_.Tree);
    proj->addWidget(TreeView2, 1);
    // Two rows of buttons: in one row the Menu tab would not fit a
    // 1280-pixel screen beside the PBC grid, the disc column and the slide show.
    auto* buttons = new QGridLayout;
    AddMPEG = button("AddMPEG", QStringLiteral("Add MPEG"));
    AddMenu = button("AddMenu", QStringLiteral("Add Menu"));
    AddAudio = button("AddAudio", QStringLiteral("Add Audio"));
    DeleteItem1 = button("DeleteItem1", QStringLiteral("Delete Item"));
    PreviewMode = button("PreviewMode", QStringLiteral("Preview"));
    buttons->addWidget(AddMPEG, 0, 0);
    buttons->addWidget(AddMenu, 0, 1);
    buttons->addWidget(AddAudio, 0, 2);
    buttons->addWidget(DeleteItem1, 1, 0);
    buttons->addWidget(PreviewMode, 1, 1, 1, 2);
    proj->addLayout(buttons);
    // Stretch 1 gives the tree's box the spare width; the columns added after it have stretch 0.
    columns_->addWidget(box, 1);

    auto* pbcBox = new QWidget;
    auto* pbc = new QVBoxLayout(pbcBox);
    pbc->setContentsMargins(0, 0, 0, 0);
    pbc->addWidget(named(new QLabel(QStringLiteral("PBC Properties")), "lMenuProp"));
    StringGrid1 = new PbcGridView(m_, pbcBox);
    pbc->addWidget(StringGrid1, 1);
    MPEGRefEditing =
        named(new QCheckBox(QStringLiteral("Edit the select refs of MPEGs")), "MPEGRefEditing");
    pbc->addWidget(MPEGRefEditing);
    columns_->addWidget(pbcBox);
}

void TProjectTreePage::addColumn(QWidget* column) {
    columns_->addWidget(column);
}

void TProjectTreePage::connectHandlers() {
    // A click or a move of the current item refreshes the grid and the
    // commands; a double click opens the movie on the Chapters tab.
    ConnectGuarded(TreeView2, &NodeTreeView::nodeClicked, this,
                   &TProjectTreePage::TreeView2Changing);
    // Every change of the tree moves them too: the grid never keeps showing
    // (or writing to) a record that was deleted or belongs to a closed project.
    ConnectGuarded(TreeView2, &NodeTreeView::modelShown, this, [this] {
        // Until the host says so, model changes leave the grid and commands alone; a click on the
        // tree is not held back by this test.
        if (host.followsTree && host.followsTree()) {
            TreeView2Changing();
        }
    });
    ConnectGuarded(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (host.openMovie) {
            host.openMovie();
        }
    });
    TreeView2->canDrag = [this](TreeNode* node) { return CanDragNode(m_, node); };
    TreeView2->dropHandler = [this](TreeNode* node, TreeNode* target) {
        return DropNode(m_, node, target, host.menuLoop && host.menuLoop());
    };
    // The view calls this as a plain function, not through a guarded connection, so it brings its
    // own Guarded.
    TreeView2->filesDropped = [this](const QStringList& files) {
        Guarded([&] {
            for (const QString& f : files) {
                if (host.movieDropped) {
                    host.movieDropped(f);
                }
            }
        });
    };
    StringGrid1->cnumbers = [this] { return host.chapterNumbers && host.chapterNumbers(); };
    StringGrid1->mpegRefEditing = [this] { return MPEGRefEditing->isChecked(); };
}

// Passes the present enabled states through UpdateCommandStates and writes the result back.
// Seeding s from the buttons, then letting the host add its own, means that a state the update
// leaves untouched keeps its value.
void TProjectTreePage::TreeView2Changing() {
    StringGrid1->fillFromSelection();
    CommandStates s;
    s.AddMenu = AddMenu->isEnabled();
    s.Preview = PreviewMode->isEnabled();
    s.AddMovie = AddMPEG->isEnabled();
    s.AddAudioButton = AddAudio->isEnabled();
    s.DeleteItem = DeleteItem1->isEnabled();
    if (host.readCommands) {
        host.readCommands(s);
    }
    // host.discType is called without a test, so it must be set before the first click or followed
    // model change; calling an empty std::function throws.
    UpdateCommandStates(m_, host.discType(), s);
    AddMenu->setEnabled(s.AddMenu);
    PreviewMode->setEnabled(s.Preview);
    AddMPEG->setEnabled(s.AddMovie);
    AddAudio->setEnabled(s.AddAudioButton);
    DeleteItem1->setEnabled(s.DeleteItem);
    if (host.applyCommands) {
        host.applyCommands(s);
    }
}

void TProjectTreePage::setupPbcGrid() {
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setRowHeight(1, 18);
    // The scroll bar's width is added on top, so the bar does not eat into the 201 pixels, of
    // which the two columns take 79 + 100 = 179.
    StringGrid1->setFixedWidth(201 + StringGrid1->verticalScrollBar()->sizeHint().width());
    StringGrid1->setColumnWidth(0, 79);
    StringGrid1->setColumnWidth(1, 100);
    StringGrid1->setRowCount(109);
    StringGrid1->ComboBox1->hide();
    StringGrid1->Wait->hide();
}

} // namespace pelm
