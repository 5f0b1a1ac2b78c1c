// Controls and main-window routines of the project subsystem.
#include "frame/AppState.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "project/PbcGridView.h"
#include "project/ProjectTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace pelm {

namespace {
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
QPushButton* button(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}
} // namespace

void TForm1::buildProjectControls() {
    // Pelm tab: project tree with its buttons, and the PBC grid.
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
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
    proj->addLayout(buttons);
    grid->addWidget(GroupBox18, 1, 0);

    // Menu tab: the PBC grid.
    auto* menuTab = new QHBoxLayout(TabSheet3);
    GroupBox19->setTitle(QStringLiteral("PBC"));
    auto* pbc = new QVBoxLayout(GroupBox19);
    StringGrid1 = new PbcGridView(App.Project, GroupBox19);
    pbc->addWidget(StringGrid1, 1);
    ComboBox1 = StringGrid1->ComboBox1;
    Wait = StringGrid1->Wait;
    menuTab->addWidget(GroupBox19);
    menuTab->addStretch(1);

    // Chapters tab.
    auto* chap = new QVBoxLayout(TabSheet4);
    GroupBox17->setTitle(QStringLiteral("Chapters"));
    auto* cl = new QVBoxLayout(GroupBox17);
    TrackBar1 = named(new QSlider(Qt::Horizontal), "TrackBar1");
    ScrollBar1 = named(new QScrollBar(Qt::Horizontal), "ScrollBar1");
    cl->addWidget(TrackBar1);
    cl->addWidget(ScrollBar1);
    auto* cb = new QHBoxLayout;
    AddChapter = button("AddChapter", QStringLiteral("Add Chapter"));
    Button3 = button("Button3", QStringLiteral("Delete Chapter"));
    cb->addWidget(AddChapter);
    cb->addWidget(Button3);
    cb->addStretch();
    cl->addLayout(cb);
    chap->addWidget(GroupBox17);
    GroupBox16->setTitle(QStringLiteral("Chapter import"));
    auto* imp = new QFormLayout(GroupBox16);
    ImportStyle = named(new QComboBox, "ImportStyle");
    ImportStyle->addItems({QStringLiteral("frames"), QStringLiteral("seconds")});
    imp->addRow(QStringLiteral("Import style"), ImportStyle);
    morethanone =
        named(new QCheckBox(QStringLiteral("Movie spans more than one CD")), "morethanone");
    imp->addRow(morethanone);
    CD1Size = named(new QLineEdit(QStringLiteral("0")), "CD1Size");
    CD2Size = named(new QLineEdit(QStringLiteral("0")), "CD2Size");
    CD3Size = named(new QLineEdit(QStringLiteral("0")), "CD3Size");
    CD4Size = named(new QLineEdit(QStringLiteral("0")), "CD4Size");
    imp->addRow(QStringLiteral("CD 1 size"), CD1Size);
    imp->addRow(QStringLiteral("CD 2 size"), CD2Size);
    imp->addRow(QStringLiteral("CD 3 size"), CD3Size);
    imp->addRow(QStringLiteral("CD 4 size"), CD4Size);
    auto* cdRow = new QWidget;
    auto* cdh = new QHBoxLayout(cdRow);
    cdh->setContentsMargins(0, 0, 0, 0);
    ThisIsCD = named(new QLineEdit(QStringLiteral("1"), cdRow), "ThisIsCD");
    ThisIsCD->setMaximumWidth(40);
    cdh->addWidget(ThisIsCD);
    UpDown7 = named(new TUpDown(ThisIsCD, 1, 4, cdRow), "UpDown7");
    UpDown7->setPosition(1);
    cdh->addWidget(UpDown7);
    cdh->addStretch();
    imp->addRow(QStringLiteral("This is CD"), cdRow);
    chap->addWidget(GroupBox16);
    chap->addStretch();

    // Filesystem tab: the disc file-system tree.
    ISO = named(new NodeTreeView, "ISO");
    ISO->setHeaderHidden(true);
    ISO->setDiscTree(true);
    ISO->setNodeTree(&App.Project.Iso);
    if (auto* lay = qobject_cast<QBoxLayout*>(TabSheet7->layout()))
        lay->insertWidget(0, ISO, 3);
}

// Registers the project file type with the desktop; nothing to register yet.
void TForm1::RegisterFileType(const QString&, const QString&) {}

// Adds every file under `folder` to the disc file system; nothing is added yet.
void TForm1::listfiles(const QString&, const QString&, bool) {}

// Loads the project named in ProjectFileName; no project reader yet.
void TForm1::LoadProjectStill() {}

} // namespace pelm
