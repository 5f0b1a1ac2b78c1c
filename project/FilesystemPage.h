#pragma once
// The "Filesystem" page of the main window: the disc file-system tree (ISO),
// extra files and folders of the disc and their removal, the automatic
// adding, the autostart batch and files dropped from a file manager on the
// tree. The page fills the tab sheet TabSheet7, as the Chapters page fills
// its own; the rules live in project/DiscFiles.
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pelm {

class NodeTreeView;
struct ProjectModel;
class TGroupBox;
class TMMFade;
class TMMForm;

// What the page asks of the main window. Unset callbacks do nothing.
struct FilesystemPageHost {
    // The folder the automatic adding last took, and a new one chosen.
    std::function<QString()> autoAddDir;
    std::function<void(const QString&)> setAutoAddDir;
    std::function<void(TMMForm&)> colourForm; // a dialog takes the main window's colour
};

class TFilesystemPage : public QWidget {
    Q_OBJECT
public:
    // Builds the page; `box` is the window's numbered group box (coloured by
    // the skins) that holds the automatic adding.
    TFilesystemPage(ProjectModel& model, TGroupBox* box, QWidget* parent = nullptr);

    FilesystemPageHost host;

    NodeTreeView* ISO = nullptr; // the disc file-system tree
    QLineEdit* FolderName = nullptr;
    QPushButton* Button11 = nullptr; // "Add New Folder"
    QPushButton* Button12 = nullptr; // "Add File"
    QPushButton* Button38 = nullptr; // "Add Folder"
    QPushButton* RemFile = nullptr;  // "Remove File / Folder"
    TGroupBox* GroupBox11 = nullptr; // "Automatic adding"
    QCheckBox* AutoAddFiles = nullptr;
    QPushButton* AutoAddFilesButton = nullptr;
    QCheckBox* AutostartOnCD = nullptr;
    TMMFade* MMFade2 = nullptr;

    // Handlers.
    void Button11Click();
    void Button12Click();
    void Button38Click();
    void RemFileClick();
    void AutoAddFilesButtonClick();
    void AutoAddFilesClick();
    // A file for the disc tree (Add File without its dialog); false when the
    // selected place takes no files.
    bool AddFileSystem(const QString& FileName);
    // The files of `folder` matching `mask` into the selected folder of the
    // disc tree (the disc's root when none is selected): the start-up's
    // automatic adding.
    void listfiles(const QString& folder, const QString& mask, bool autoRename);

private:
    void build(TGroupBox* box);

    ProjectModel& m_;
};

} // namespace pelm
