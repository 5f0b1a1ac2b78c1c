#pragma once
// The "Menu" page of the main window (TabSheet3): the project tree with its
// buttons, and beside it the playback-control grid of the selected item. The
// page fills the tab sheet; the window adds the disc's volume label, intros
// and extro as a column of its own. The buttons start the window's commands,
// which its menus share; the page keeps them following the selection and asks
// the window for the rest through its host.
#include "project/DiscFormat.h"

#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace pelm {

class NodeTreeView;
class PbcGridView;
class TGroupBox;
struct CommandStates;
struct ProjectModel;

// What the page asks of the main window.
struct ProjectTreePageHost {
    // The disc type the Settings page has chosen: the commands follow it.
    std::function<DiscType()> discType;
    // The window's commands that follow the selection too (its menu items):
    // `readCommands` puts their present states into the states, and
    // `applyCommands` sets them from the states worked out for the selection.
    std::function<void(CommandStates&)> readCommands;
    std::function<void(const CommandStates&)> applyCommands;
    // Whether the selection drives the commands yet: the window's start-up
    // sets them itself.
    std::function<bool()> followsTree;
    // Settings the grid and the drops read ("CNumbers", "MenuLoop").
    std::function<bool()> chapterNumbers;
    std::function<bool()> menuLoop;
    // A double click on an item: the movie opened on the Chapters tab.
    std::function<void()> openMovie;
    // A movie file dropped on the tree.
    std::function<void(const QString&)> movieDropped;
};

class TProjectTreePage : public QObject {
    Q_OBJECT
public:
    // Fills `sheet` (TabSheet3); `box` is the window's numbered group box
    // (coloured by the skins) that holds the tree and its buttons.
    TProjectTreePage(ProjectModel& model, QWidget* sheet, TGroupBox* box, QObject* parent);

    ProjectTreePageHost host;

    NodeTreeView* TreeView2 = nullptr; // the project tree
    PbcGridView* StringGrid1 = nullptr;
    QCheckBox* MPEGRefEditing = nullptr; // select rows editable for movies too
    QPushButton* AddMenu = nullptr;
    QPushButton* AddMPEG = nullptr;
    QPushButton* AddAudio = nullptr;
    QPushButton* DeleteItem1 = nullptr;
    QPushButton* PreviewMode = nullptr;

    // Adds a column at the right of the page.
    void addColumn(QWidget* column);
    // Fills the grid for the selected node and sets the commands that follow
    // the selection: the page's buttons and, through the host, the window's.
    void TreeView2Changing();
    // The grid's geometry; its row labels come with the grid, and its
    // in-place editors start hidden.
    void setupPbcGrid();

private:
    void build(QWidget* sheet, TGroupBox* box);
    void connectHandlers();

    ProjectModel& m_;
    QHBoxLayout* columns_ = nullptr;
};

} // namespace pelm
