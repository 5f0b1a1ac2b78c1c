// The Filesystem tab's commands: extra files and folders of the disc, their
// removal, the automatic adding, and files dropped from a file manager on the
// disc tree and the project tree. The rules live in project/DiscFiles.
#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "project/DiscFiles.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreeView.h"
#include "project/TForm19.h"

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
    if (message.isEmpty())
        return true;
    MessageBox(message, kFolderCaption, pbOk);
    return false;
}

// The form is held by reference, so the question must not outlive it; the callers here use it up
// within one handler. Each clash opens a new dialog. Its fields are read however it was closed,
// which is fine because the scan checks the name and renames it again if need be.
ClashQuestion DialogClashes(TForm1& f) {
    return [&f](const QString& oldName, const QString& dir, const NameTaken& taken) {
        TForm19 dialog(&f);
        dialog.SetColor(f.Color);
        dialog.setClash(oldName, dir, taken);
        ShowModalForm(&dialog, dialog.windowTitle());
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

// Adds its controls to a page that already stands: TabSheet7, GroupBox11, AutoAddFiles,
// AutoAddFilesButton and both trees are used here and must have been made before this runs.
void TForm1::buildDiscFileControls() {
    auto* lay = qobject_cast<QBoxLayout*>(TabSheet7->layout());
    auto* row = new QHBoxLayout;
    FolderName = named(new QLineEdit, "FolderName");
    Button11 = button("Button11", QStringLiteral("Add New Folder"));
    Button12 = button("Button12", QStringLiteral("Add File"));
    Button38 = button("Button38", QStringLiteral("Add Folder"));
    RemFile = button("RemFile", QStringLiteral("Remove File / Folder"));
    row->addWidget(FolderName, 1);
    for (QPushButton* b : {Button11, Button12, Button38, RemFile})
        row->addWidget(b);
    if (lay)
        lay->insertLayout(1, row);
    AutoAddFilesButton->setText(QStringLiteral("Auto Add Files"));
    AutostartOnCD = check("AutostartOnCD", QStringLiteral("Add autostart batch to CD"));
    // One before the count puts the box above the layout's last item, which stays at the end.
    if (auto* box = qobject_cast<QBoxLayout*>(GroupBox11->layout()))
        box->insertWidget(box->count() - 1, AutostartOnCD);
    AttachCaptionLabel(AutoAddFiles, {"Label136"}, TCaptionLabel::Toggle);
    AttachCaptionLabel(AutostartOnCD, {"Label78"}, TCaptionLabel::Toggle);

    ConnectGuarded(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    ConnectGuarded(Button12, &QPushButton::clicked, this, &TForm1::Button12Click);
    ConnectGuarded(Button38, &QPushButton::clicked, this, &TForm1::Button38Click);
    ConnectGuarded(RemFile, &QPushButton::clicked, this, &TForm1::RemFileClick);
    ConnectGuarded(AutoAddFilesButton, &QPushButton::clicked, this,
                   &TForm1::AutoAddFilesButtonClick);
    ConnectGuarded(FolderName, &QLineEdit::returnPressed, this, &TForm1::Button11Click);
    ConnectGuarded(AutoAddFiles, &QCheckBox::toggled, this, &TForm1::AutoAddFilesClick);

    // Drops arrive through a plain callback and not through ConnectGuarded, so the handler sets up
    // Guarded itself. One guard spans the whole loop.
    ISO->filesDropped = [this](const QStringList& files) {
        Guarded([&] {
            for (const QString& f : files)
                if (!AddFileSystem(f))
                    break; // the place refused the first file: it refuses the others
        });
    };
    TreeView2->filesDropped = [this](const QStringList& files) {
        Guarded([&] {
            // No early end here, unlike the disc tree: a refusal may concern just this one file,
            // so the next is still tried.
            for (const QString& f : files)
                AddDroppedMPEG(f);
        });
    };
}

void TForm1::Button11Click() {
    ProjectModel& m = App.Project;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(NewFolderMessage(parent)))
        return;
    // Made only after the position check, so a refused click leaves the tree's update state alone.
    // It lives to the end of the handler, and the views are told then.
    DiscFiles files(m);
    if (TreeNode* folder = files.addNewFolder(parent, FolderName->text()))
        m.Iso.makeVisible(folder);
}

void TForm1::Button12Click() {
    // Checked before the prompt, so that nobody picks a file for a place that refuses it.
    // AddFileSystem checks again because drops come in there directly.
    if (!PositionAllowed(AddPositionMessage(App.Project.Iso.selected())))
        return;
    const QString file = PromptOpenFile(QString(), QStringLiteral("All Files|*.*"), QString(),
                                        QStringLiteral("*.*"));
    if (!file.isEmpty())
        AddFileSystem(file);
}

// The result tells whether the place takes files, not whether this one was added. An unreadable
// file still gives true, so a drop of several files goes on with the next.
bool TForm1::AddFileSystem(const QString& FileName) {
    ProjectModel& m = App.Project;
    TreeNode* folder = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(folder)))
        return false;
    DiscFiles files(m);
    if (TreeNode* node = files.addFile(folder, FileName))
        m.Iso.makeVisible(node);
    return true;
}

void TForm1::Button38Click() {
    ProjectModel& m = App.Project;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(parent)))
        return;
    const QString folder = PromptFolder(kSelectDirectory);
    if (folder.isEmpty())
        return;
    DiscFiles files(m);
    files.pump = PaintPending;
    // Clashes are asked about in this command, as addFolder scans without automatic renaming. The
    // new folder ends up selected, so a following command works inside it.
    if (TreeNode* node = files.addFolder(parent, folder, DialogClashes(*this))) {
        m.Iso.makeVisible(node);
        m.Iso.select(node);
    }
}

void TForm1::listfiles(const QString& folder, const QString& mask, bool autoRename) {
    ProjectModel& m = App.Project;
    // Without a selection the content goes to the disc root.
    TreeNode* parent = m.Iso.selected() ? m.Iso.selected() : m.CdRootNode;
    DiscFiles files(m);
    files.pump = PaintPending;
    files.listfiles(parent, folder, mask, autoRename, DialogClashes(*this));
}

void TForm1::RemFileClick() {
    // Needs no check of its own: RemoveDiscEntry ignores a missing selection, the root and the
    // fixed folders.
    RemoveDiscEntry(App.Project, App.Project.Iso.selected());
}

void TForm1::AutoAddFilesButtonClick() {
    ProjectModel& m = App.Project;
    TreeNode* parent = m.Iso.selected();
    if (!PositionAllowed(AddPositionMessage(parent)))
        return;
    const QString folder = PromptFolder(kSelectDirectory, App.AutoAddDir);
    if (folder.isEmpty())
        return;
    App.AutoAddDir = folder;
    DiscFiles files(m);
    files.pump = PaintPending;
    // Puts the content straight into the selected folder, without a node for the chosen folder
    // itself as "Add Folder" makes. With automatic renaming on, the scan never calls the question.
    files.listfiles(parent, folder, QStringLiteral("*.*"), true, DialogClashes(*this));
}

void TForm1::AutoAddFilesClick() {
    // Keeps the button usable only while the box is ticked.
    AutoAddFilesButton->setEnabled(AutoAddFiles->isChecked());
}

void TForm1::AddDroppedMPEG(const QString& FileName) {
    ProjectModel& m = App.Project;
    // The selection is really moved to the root, not just assumed, so the tree shows where the
    // movie goes.
    if (!m.Tree.selected())
        m.Tree.select(m.RootNode);
    TreeNode* target = DropTargetForMovie(m, m.Tree.selected());
    // The same check as "Add Movie": a program stream comes in whatever its
    // extension, anything else is refused with the reason.
    if (!target || !AcceptMovieFile(FileName))
        return;
    // Reached only when both the place and the file were accepted; a refused drop does not mark
    // the project.
    m.ProjectChanged = true;
    TreeNode* movie = AddMPEGFile(m, FileName, target);
    // Asked once for each dropped movie while the VFAPI box is ticked. Cancelling the prompt keeps
    // the movie and leaves its VfapiFile as it was.
    if (movie && VFAPI->isChecked()) {
        const QString avi = PromptOpenFile(QString(), QStringLiteral("VFAPI-AVI|*.avi"), QString(),
                                           QStringLiteral("*.avi"));
        if (!avi.isEmpty() && movie->data())
            movie->data()->VfapiFile = avi;
    }
}

} // namespace pelm
