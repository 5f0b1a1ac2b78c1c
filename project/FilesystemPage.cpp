// The Filesystem page: extra files and folders of the disc, their removal,
// the automatic adding, and files dropped from a file manager on the disc
// tree. The rules live in project/DiscFiles.
#include "project/FilesystemPage.h"
#include "frame/CaptionLabel.h"
#include "frame/MMFade.h"
#include "frame/MMForm.h"
#include "frame/NamedControls.h"
#include "frame/Skins.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "project/DiscFiles.h"
#include "project/DuplicateNameDialog.h"
#include "project/ProjectModel.h"
#include "project/ProjectTreeView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace pelm {

using namespace controls;

namespace {

// Shows a refusing message of the position rules; true when there is none.
bool PositionAllowed(const QString& message) {
    // The rules answer with a text, and an empty one means the place is fine. Callers test this
    // before they ask for a file or change the tree.
    if (message.isEmpty())
        return true;
    MessageBox(message, kFolderCaption, pbOk);
    return false;
}

// Makes the callback that DiscFiles uses to ask about a taken name. It holds `host` by reference,
// so it must not outlive the page; the callers here pass it straight into a scan.
ClashQuestion DialogClashes(QWidget* window, const FilesystemPageHost& host) {
    return [window, &host](const QString& oldName, const QString& dir, const NameTaken& taken) {
        // A new form for each clash, so nothing typed for an earlier file carries over.
        TForm19 dialog(window);
        if (host.colourForm) {
            host.colourForm(dialog);
        }
        dialog.setClash(oldName, dir, taken);
        ShowModalForm(&dialog, dialog.windowTitle());
        // Read while the form still exists; the ticked box reports "Auto Change All" back to the
        // scan.
        return ClashAnswer{dialog.NewFilename->text(), dialog.Autochange->isChecked()};
    };
}

// The window repaints during a long scan; clicks wait until it is over, so
// that nothing removes the folder being filled.
void PaintPending() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

const QString kSelectDirectory = QStringLiteral("Select the directory");

} // namespace

// The page keeps a reference to the model, and its tree view a pointer to the model's Iso tree, so
// the model must outlive the page.
TFilesystemPage::TFilesystemPage(ProjectModel& model, TGroupBox* box, QWidget* parent)
    : QWidget(parent), m_(model) {
    setObjectName(QStringLiteral("FilesystemPage"));
    build(box);
}

// Creates the controls first and connects them last, so setting them up here runs none of the
// handlers. The group box comes from the window; this fills it and places it in the page's layout.
void TFilesystemPage::build(TGroupBox* box) {
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    GroupBox11 = box;
    GroupBox11->setTitle(QStringLiteral("Automatic adding"));
    auto* aa = new QVBoxLayout(GroupBox11);
    aa->setContentsMargins(6, 6, 6, 6);
    AutoAddFiles = check("AutoAddFiles", QStringLiteral("Add files automatically"));
    AutoAddFilesButton = button("AutoAddFilesButton", QStringLiteral("Auto Add Files"));
    AutostartOnCD = check("AutostartOnCD", QStringLiteral("Add autostart batch to CD"));
    aa->addWidget(AutoAddFiles);
    aa->addWidget(AutoAddFilesButton);
    aa->addWidget(AutostartOnCD);
    aa->addStretch();
    top->addWidget(GroupBox11);
    top->addStretch(1);
    MMFade2 = named(new TMMFade(this), "MMFade2");
    MMFade2->setFixedSize(164, 265);
    MMFade2->setBlendRate(150);
    MMFade2->setPicFrom(SkinPicture(SkinPictureId::Fade2From));
    MMFade2->setPicTo(SkinPicture(SkinPictureId::Fade2To));
    // The callbacks use MMFade2 through the page, so they rely on the field staying set while the
    // control lives.
    MMFade2->OnMouseEnter = [this] { MMFade2->FadeForward(); };
    MMFade2->OnMouseLeave = [this] { MMFade2->FadeBack(); };
    top->addWidget(MMFade2, 0, Qt::AlignTop);

    ISO = named(new NodeTreeView, "ISO");
    ISO->setHeaderHidden(true);
    ISO->setDiscTree(true);
    // The view is tied to the model's own tree, and the handlers below read the selection from
    // that same m_.Iso.
    ISO->setNodeTree(&m_.Iso);
    lay->addWidget(ISO, 3);

    auto* row = new QHBoxLayout;
    FolderName = named(new QLineEdit, "FolderName");
    Button11 = button("Button11", QStringLiteral("Add New Folder"));
    Button12 = button("Button12", QStringLiteral("Add File"));
    Button38 = button("Button38", QStringLiteral("Add Folder"));
    RemFile = button("RemFile", QStringLiteral("Remove File / Folder"));
    row->addWidget(FolderName, 1);
    for (QPushButton* b : {Button11, Button12, Button38, RemFile}) {
        row->addWidget(b);
    }
    lay->addLayout(row);
    // Filled first but added last, so the automatic adding and the fading picture stand below the
    // tree and the row of buttons.
    lay->addLayout(top, 1);
    AttachCaptionLabel(AutoAddFiles, {"Label136"}, TCaptionLabel::Toggle);
    AttachCaptionLabel(AutostartOnCD, {"Label78"}, TCaptionLabel::Toggle);

    ConnectGuarded(Button11, &QPushButton::clicked, this, &TFilesystemPage::Button11Click);
    ConnectGuarded(Button12, &QPushButton::clicked, this, &TFilesystemPage::Button12Click);
    ConnectGuarded(Button38, &QPushButton::clicked, this, &TFilesystemPage::Button38Click);
    ConnectGuarded(RemFile, &QPushButton::clicked, this, &TFilesystemPage::RemFileClick);
    ConnectGuarded(AutoAddFilesButton, &QPushButton::clicked, this,
                   &TFilesystemPage::AutoAddFilesButtonClick);
    // Enter in the name field does the same as "Add New Folder".
    ConnectGuarded(FolderName, &QLineEdit::returnPressed, this, &TFilesystemPage::Button11Click);
    // toggled also comes when the program sets the box, so the button follows that as well as a
    // click.
    ConnectGuarded(AutoAddFiles, &QCheckBox::toggled, this, &TFilesystemPage::AutoAddFilesClick);

    // This is a plain callback, not a connected signal, so it needs Guarded itself to handle
    // errors the way the connected handlers do.
    ISO->filesDropped = [this](const QStringList& files) {
        Guarded([&] {
            for (const QString& f : files) {
                if (!AddFileSystem(f)) {
                    break; // the place refused the first file: it refuses the others
                }
            }
        });
    };
}

// New folders have their own position rule, NewFolderMessage, unlike files and added folders,
// which go by AddPositionMessage. When addNewFolder gives back no node, the view is left as it is.
void TFilesystemPage::Button11Click() {
    ProjectModel& m = m_;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(NewFolderMessage(parent)))
        return;
    DiscFiles files(m);
    if (TreeNode* folder = files.addNewFolder(parent, FolderName->text()))
        m.Iso.makeVisible(folder);
}

// The place is tested before the file dialog opens, so the user does not pick a file in vain.
// AddFileSystem tests it again because dropped files reach it without this step.
void TFilesystemPage::Button12Click() {
    if (!PositionAllowed(AddPositionMessage(m_.Iso.selected())))
        return;
    const QString file = PromptOpenFile(QString(), QStringLiteral("All Files|*.*"), QString(),
                                        QStringLiteral("*.*"));
    if (!file.isEmpty())
        AddFileSystem(file);
}

// The result tells whether the place takes files, not whether this one was added: when addFile
// gives back no node it is still true, and a drop of several files goes on with the next.
bool TFilesystemPage::AddFileSystem(const QString& FileName) {
    ProjectModel& m = m_;
    TreeNode* folder = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(folder)))
        return false;
    DiscFiles files(m);
    if (TreeNode* node = files.addFile(folder, FileName))
        m.Iso.makeVisible(node);
    return true;
}

void TFilesystemPage::Button38Click() {
    ProjectModel& m = m_;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(parent)))
        return;
    // An empty answer means no folder was chosen, and the tree stays untouched.
    const QString folder = PromptFolder(kSelectDirectory);
    if (folder.isEmpty())
        return;
    DiscFiles files(m);
    // Set before the scan starts, so that the window can repaint while addFolder runs.
    files.pump = PaintPending;
    if (TreeNode* node = files.addFolder(parent, folder, DialogClashes(window(), host))) {
        // The new folder becomes the selection, so what is added next goes by that place.
        m.Iso.makeVisible(node);
        m.Iso.select(node);
    }
}

// Unlike the button handlers, this shows no position message: with nothing selected it falls back
// on the disc's root. Clashes can still open the dialog, through the callback passed on.
void TFilesystemPage::listfiles(const QString& folder, const QString& mask, bool autoRename) {
    ProjectModel& m = m_;
    TreeNode* parent = m.Iso.selected() ? m.Iso.selected() : m.CdRootNode;
    DiscFiles files(m);
    files.pump = PaintPending;
    files.listfiles(parent, folder, mask, autoRename, DialogClashes(window(), host));
}

void TFilesystemPage::RemFileClick() {
    RemoveDiscEntry(m_, m_.Iso.selected());
}

// Fills the selected place with the files of a chosen folder. The dialog gets the folder used
// last, or an empty path when the host has not set that callback.
void TFilesystemPage::AutoAddFilesButtonClick() {
    ProjectModel& m = m_;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(parent)))
        return;
    const QString folder =
        PromptFolder(kSelectDirectory, host.autoAddDir ? host.autoAddDir() : QString());
    if (folder.isEmpty())
        return;
    // Remembered before the scan, so the choice is kept even if adding the files fails midway.
    if (host.setAutoAddDir) {
        host.setAutoAddDir(folder);
    }
    DiscFiles files(m);
    files.pump = PaintPending;
    // Passes the mask and true for autoRename itself, where listfiles of this page leaves both to
    // its caller. The parent is the place tested above, so no fallback to the root is made here.
    files.listfiles(parent, folder, QStringLiteral("*.*"), true, DialogClashes(window(), host));
}

// The button can be used only while the box is ticked; the box itself adds no files here.
void TFilesystemPage::AutoAddFilesClick() {
    AutoAddFilesButton->setEnabled(AutoAddFiles->isChecked());
}

} // namespace pelm
