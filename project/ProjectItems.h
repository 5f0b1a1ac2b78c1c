#pragma once
// Adding movies and audio items to the project tree, chaining a new item to its
// neighbours, the commands' enabled states that follow the tree selection, and
// the rules for moving nodes by drag and drop.
#include "project/DiscFormat.h"
#include "project/ProjectModel.h"

namespace pelm {

// Adds a movie (sequence track) for `fileName` as the last child of `parent` and
// returns its node. Adds the file's bytes, makes the entry chapter (CurDetail),
// the disc entry "AVSEQnn.MPG", the record with its PBC defaults, and chains it.
TreeNode* AddMPEGFile(ProjectModel& m, const QString& fileName, TreeNode* parent);
// The same for an audio item (segment item "ITEMnnnn.MPG", ids "saudio-"/"audio-").
TreeNode* AddMPEGAFile(ProjectModel& m, const QString& fileName, TreeNode* parent);

// Every movie and menu file of the project that is missing or no MPEG-1/2
// program stream, and every missing audio item, as "<file>: <why>".
QStringList ProjectMediaProblems(const ProjectModel& m);

// "Add Movie": marks the project changed, asks for the MPEG file and adds it
// where ParentForNewMovie says; with `vfapi` asks for the AVI behind it too (a
// cancelled second dialog leaves VfapiFile empty). A file that is no MPEG-1/2
// program stream is refused with a message naming it and why; nullptr then
// and when cancelled. A movie whose kind does not fit `disc` is added after a
// warning (AcceptMovieFile).
TreeNode* AddMovieCommand(ProjectModel& m, bool vfapi, DiscType disc);
// True when `file` may come in as a movie (an MPEG-1/2 program stream); else
// tells the user which file was refused and why, and returns false. A movie
// of the wrong kind for `disc` (MPEG-2 on a VCD, MPEG-1 on an SVCD) is taken
// after the user is told so at once, not first at the build.
bool AcceptMovieFile(const QString& file, DiscType disc);

// Links a node just appended as the last child of its parent: the parent's Next
// and Default on its first child, the node before it in tree order and the new
// record's Previous, the parent's first free Select entry from its position on
// (none beyond 99). Makes the node visible.
void ChainNewChild(ProjectModel& m, TreeNode* node);

// Where "Add Movie" puts a new movie: the root while there is no main menu, else
// the selected node, or the main menu when nothing is selected.
TreeNode* ParentForNewMovie(const ProjectModel& m);

// Enabled states of the commands that follow the project-tree selection.
struct CommandStates {
    bool AddMenu = false;        // AddMenu, AddMenu1
    bool Preview = false;        // PreviewMode, PreviewSVCD1
    bool MenuGenerator = false;  // MenuGeneratorforStillMenu1
    bool ChangeMenu = false;     // ChangeMenu1
    bool AddMovie = false;       // AddMPEG, AddMPEG1
    bool AddAudio = false;       // AddAudio1 (menu item)
    bool AddAudioButton = false; // AddAudio (button): SVCD, once a node is selected
    bool DeleteItem = false;     // DeleteItem1, DeleteItem
    bool ChapterImport = false;  // the plug-ins' chapter-import menu items
};

// Updates `states` for the selected node of the project tree. States the rules
// leave alone keep their values. The kind of the node decides: root, main menu,
// sub menu, anything else; never the node's text. With no node selected nothing
// can be added or deleted.
void UpdateCommandStates(const ProjectModel& m, DiscType disc, CommandStates& states);

// Whether `node` may be dragged at all (not the root, not a chapter).
bool CanDragNode(const ProjectModel& m, const TreeNode* node);
// Whether `node` may be dropped onto `target`: never into its own sub-tree, never
// onto a movie, chapter or slide-show picture, and a movie never onto a menu.
bool CanDropNode(const ProjectModel& m, const TreeNode* node, const TreeNode* target);
// Moves `node` with its sub-tree to be the first child of `target` when allowed.
// Links are left as they were, except that a movie moved to another parent
// takes Return and Timeout as a movie added there gets them, and its chapters
// follow (`menuLoop`: the menu-loop setting). Marks the project changed.
bool DropNode(ProjectModel& m, TreeNode* node, TreeNode* target, bool menuLoop);

} // namespace pelm
