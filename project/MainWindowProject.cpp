// Controls and main-window routines of the project subsystem.
#include "frame/AppState.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "project/ChapterTab.h"
#include "project/PbcGridView.h"
#include "project/ProjectTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace pelm {

namespace {
// Sets the object name and hands back the same pointer with its own type, so that a control can be
// created, named and assigned to its field in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
QPushButton* button(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}
} // namespace

// Fills tab sheets and group boxes that must exist before the call: TabSheet2, 3, 4 and 7 and
// GroupBox16 to GroupBox19 are used here, not created. The tree views, the grid and the Chapters
// tab all work on App.Project, so they show one shared model. New controls are kept in the form's
// fields, while the Qt layouts give them their parents.
void TForm1::buildProjectControls() {
    // Menu tab: the project tree with its buttons, and beside it the PBC grid.
    auto* menuTab = new QHBoxLayout(TabSheet3);
    GroupBox18->setTitle(QStringLiteral("Project"));
    auto* proj = new QVBoxLayout(GroupBox18);
    TreeView2 = named(new NodeTreeView, "TreeView2");
    TreeView2->setHeaderHidden(true);
    TreeView2->setNodeTree(&App.Project.Tree);
    proj->addWidget(TreeView2, 1);
    auto* buttons = new QHBoxLayout;
    AddMPEG = button("AddMPEG", QStringLiteral("Add MPEG"));
    AddMenu = button("AddMenu", QStringLiteral("Add Menu"));
    AddAudio = button("AddAudio", QStringLiteral("Add Audio"));
    DeleteItem1 = button("DeleteItem1", QStringLiteral("Delete Item"));
    PreviewMode = button("PreviewMode", QStringLiteral("Preview"));
    for (auto* b : {AddMPEG, AddMenu, AddAudio, DeleteItem1, PreviewMode})
        buttons->addWidget(b);
    // The buttons have no parent until this call: nesting the row in the group box's layout makes
    // them children of GroupBox18, which then owns them.
    proj->addLayout(buttons);
    menuTab->addWidget(GroupBox18, 1);

    GroupBox19->setTitle(QStringLiteral("PBC"));
    auto* pbc = new QVBoxLayout(GroupBox19);
    StringGrid1 = new PbcGridView(App.Project, GroupBox19);
    pbc->addWidget(StringGrid1, 1);
    MPEGRefEditing =
        named(new QCheckBox(QStringLiteral("Edit the select refs of MPEGs")), "MPEGRefEditing");
    pbc->addWidget(MPEGRefEditing);
    // ComboBox1 and Wait are the grid's own controls; the form only keeps second pointers to them,
    // so they live as long as StringGrid1.
    ComboBox1 = StringGrid1->ComboBox1;
    Wait = StringGrid1->Wait;
    menuTab->addWidget(GroupBox19);

    // Chapters tab: the player, the chapter list and the pictures on the left,
    // the typed inputs and the import options on the right.
    auto* chap = new QHBoxLayout(TabSheet4);
    ChapterTab = new TChapterTab(App.Project, TabSheet4);
    chap->addWidget(ChapterTab, 1);
    // These fields too are only pointers to controls that belong to ChapterTab, so ChapterTab has
    // to be created first.
    AddChapter = ChapterTab->AddChapter;
    Button3 = ChapterTab->Button3;
    TrackBar1 = ChapterTab->TrackBar1;
    ScrollBar1 = ChapterTab->ScrollBar1;
    MovieLength = ChapterTab->MovieLength;
    MovieLength->setText(QStringLiteral("0:00")); // no movie open yet
    auto* side = new QVBoxLayout;
    // The column joins the tab's layout while still empty; widgets added to it later get TabSheet4
    // as their parent at once.
    chap->addLayout(side);
    GroupBox17->setTitle(QStringLiteral("Chapters"));
    auto* inputs = new QGridLayout(GroupBox17);
    // Builds one row of the grid: label, edit, optional spinner, unit and "Do" button. The edit
    // and button parameters are references to the form's pointers, so the call itself sets fields
    // such as Seconds and Button27.
    auto inputRow = [&](int row, const QString& before, QLineEdit*& edit, const char* name,
                        const QString& text, const QString& after, QPushButton*& doButton,
                        const char* doName, int upMax) {
        inputs->addWidget(new QLabel(before), row, 0);
        edit = named(new QLineEdit(text), name);
        edit->setMaximumWidth(70);
        inputs->addWidget(edit, row, 1);
        // An upMax of 0 means no spinner. The Minutes row uses this because its text "00:00" is
        // not a plain number. Column 2 then stays empty, and the unit and button keep columns 3
        // and 4, in line with the other rows.
        if (upMax > 0) {
            auto* ud = new TUpDown(edit, 0, upMax);
            ud->setPosition(0);
            inputs->addWidget(ud, row, 2);
        }
        inputs->addWidget(new QLabel(after), row, 3);
        doButton = button(doName, QStringLiteral("Do"));
        inputs->addWidget(doButton, row, 4);
    };
    inputRow(0, QStringLiteral("Chapter after"), Seconds, "Seconds", QStringLiteral("0"),
             QStringLiteral("seconds"), Button27, "Button27", 20000);
    inputRow(1, QStringLiteral("Chapter after"), Minutes, "Minutes", QStringLiteral("00:00"),
             QStringLiteral("minutes"), Button28, "Button28", 0);
    inputRow(2, QStringLiteral("Chapter after"), sFrames, "sFrames", QStringLiteral("0"),
             QStringLiteral("frames"), Button29, "Button29", 999999999);
    inputRow(3, QStringLiteral("Make Chapter every"), ESeconds, "ESeconds", QStringLiteral("0"),
             QStringLiteral("second"), Button30, "Button30", 20000);
    side->addWidget(GroupBox17);

    GroupBox16->setTitle(QStringLiteral("Import Chapters"));
    auto* imp = new QGridLayout(GroupBox16);
    imp->addWidget(new QLabel(QStringLiteral("Offset")), 0, 0);
    ImportOffset = named(new QLineEdit(QStringLiteral("0")), "ImportOffset");
    ImportOffset->setMaximumWidth(60);
    imp->addWidget(ImportOffset, 0, 1);
    // The range reaches below zero, so the offset can shift imported chapters either way.
    UpDown6 = named(new TUpDown(ImportOffset, -10000, 10000), "UpDown6");
    UpDown6->setPosition(0);
    imp->addWidget(UpDown6, 0, 2);
    imp->addWidget(new QLabel(QStringLiteral("in secs")), 0, 3);
    morethanone = named(new QCheckBox(QStringLiteral("more than 1 disc")), "morethanone");
    imp->addWidget(morethanone, 1, 0, 1, 4);
    imp->addWidget(new QLabel(QStringLiteral("CD-Size is in")), 2, 0);
    ImportStyle = named(new QComboBox, "ImportStyle");
    // The first item added to an empty combo box becomes the current one, so the box starts on
    // "frames", the same unit that the size labels below start with.
    ImportStyle->addItems({QStringLiteral("frames"), QStringLiteral("secs")});
    imp->addWidget(ImportStyle, 2, 1, 1, 3);
    // The arrays hold the addresses of the form's pointer fields, so the loop can set the fields
    // themselves. The four arrays run in parallel: index i must mean the same disc in each of
    // them.
    QLineEdit** sizes[] = {&CD1Size, &CD2Size, &CD3Size, &CD4Size};
    QLabel** units[] = {&Label69, &Label56, &Label65, &Label67};
    const char* sizeNames[] = {"CD1Size", "CD2Size", "CD3Size", "CD4Size"};
    const char* unitNames[] = {"Label69", "Label56", "Label65", "Label67"};
    for (int i = 0; i < 4; ++i) {
        // Rows 0 to 2 are taken, so disc i + 1 goes to row 3 + i: CD1 to row 3 and CD4 to row 6.
        // Row 7 is the next free one; another disc would have to move it.
        imp->addWidget(new QLabel(QStringLiteral("CD%1 has").arg(i + 1)), 3 + i, 0);
        *sizes[i] = named(new QLineEdit(QStringLiteral("0")), sizeNames[i]);
        imp->addWidget(*sizes[i], 3 + i, 1, 1, 2);
        *units[i] = named(new QLabel(QStringLiteral("frames")), unitNames[i]);
        imp->addWidget(*units[i], 3 + i, 3);
    }
    imp->addWidget(new QLabel(QStringLiteral("Import disc is No")), 7, 0);
    // The edit and its spinner share one wrapper widget, so that they sit close together across
    // columns 1 to 3 instead of following the column widths of the rows above.
    auto* cdRow = new QWidget;
    auto* cdh = new QHBoxLayout(cdRow);
    cdh->setContentsMargins(0, 0, 0, 0);
    ThisIsCD = named(new QLineEdit(QStringLiteral("1"), cdRow), "ThisIsCD");
    ThisIsCD->setMaximumWidth(40);
    cdh->addWidget(ThisIsCD);
    // The range 1 to 4 matches the four disc sizes above and has to change together with them.
    UpDown7 = named(new TUpDown(ThisIsCD, 1, 4, cdRow), "UpDown7");
    UpDown7->setPosition(1);
    cdh->addWidget(UpDown7);
    cdh->addStretch();
    imp->addWidget(cdRow, 7, 1, 1, 3);
    side->addWidget(GroupBox16);
    side->addStretch();

    // Settings tab: the size of chapter pictures.
    if (auto* settings = qobject_cast<QGridLayout*>(TabSheet2->layout())) {
        auto* box = new TGroupBox(QStringLiteral("Chapter picture in Chapter-Tab"));
        auto* pl = new QGridLayout(box);
        CWidth = named(new QLineEdit(QStringLiteral("244")), "CWidth");
        CHeight = named(new QLineEdit(QStringLiteral("180")), "CHeight");
        for (QLineEdit* e : {CWidth, CHeight}) {
            // Three characters are enough for either maximum named beside the fields, 400 and 310.
            e->setMaxLength(3);
            e->setMaximumWidth(50);
        }
        pl->addWidget(new QLabel(QStringLiteral("Width")), 0, 0);
        pl->addWidget(CWidth, 0, 1);
        pl->addWidget(new QLabel(QStringLiteral("max 400")), 0, 2);
        pl->addWidget(new QLabel(QStringLiteral("Height")), 1, 0);
        pl->addWidget(CHeight, 1, 1);
        pl->addWidget(new QLabel(QStringLiteral("max 310")), 1, 2);
        // rowCount() is the first row after those in use, so the box goes below whatever the tab
        // already holds.
        settings->addWidget(box, settings->rowCount(), 0);
    }

    // Filesystem tab: the disc file-system tree.
    ISO = named(new NodeTreeView, "ISO");
    ISO->setHeaderHidden(true);
    ISO->setDiscTree(true);
    // This view shows the project's Iso tree, not the item tree that TreeView2 shows.
    ISO->setNodeTree(&App.Project.Iso);
    if (auto* lay = qobject_cast<QBoxLayout*>(TabSheet7->layout()))
        lay->insertWidget(0, ISO, 3);

    // Comes last, when the controls above have been created and their fields set.
    connectProjectHandlers();
}

// Registers the project file type with the desktop; nothing to register yet.
void TForm1::RegisterFileType(const QString&, const QString&) {}

// Adds every file under `folder` to the disc file system; nothing is added yet.
void TForm1::listfiles(const QString&, const QString&, bool) {}

// Loads the project named in ProjectFileName; no project reader yet.
void TForm1::LoadProjectStill() {}

} // namespace pelm
