#pragma once
// Menus in the project: the first menu becomes the main menu and takes over the
// items under the root; later menus are sub menus of the selected node. An SVCD
// still menu may get an audio stream, multiplexed from MPEG audio with mplex.
#include "frame/ToolRun.h"
#include "project/DiscFormat.h"
#include "project/ProjectModel.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace pelm {

// A menu has at most this many items under it.
inline constexpr int kMenuItemLimit = 9;

// False (after telling the user) when `node` already holds nine items.
bool MenuHasRoom(const TreeNode* node);

// Timeout, Wait and JumpTiming of a menu: a motion menu times out to itself at
// once, a still menu waits for ever.
void ApplyMenuTiming(aDetail& menu, int still);

// The mplex run that turns MPEG audio `audio` (".mpa"/".mp2") into the MPEG
// `output`, in mplex's `format` ("4" SVCD; "1" VCD, whose discs must not hold
// MPEG-2 streams).
ToolCommand AudioMuxRun(const QString& mplex, const QString& audio, const QString& format,
                        const QString& output);

// Multiplexes MPEG audio `audio` alone into the MPEG beside it (".mpg") and
// returns that MPEG. mplex writes under a work name; an MPEG of that name is
// replaced only after a Yes that names it, and stays as it was when the
// multiplex fails. Empty when none was made, after a warning that says why and
// then `otherwise` (what becomes of the add).
QString MultiplexAudio(const QString& mplex, const QString& audio, const QString& format,
                       const ToolRunner& runMux, const QString& otherwise);
// True for MPEG audio that needs multiplexing first (".mpa", ".mp2", any case).
bool IsMpegAudio(const QString& fileName);

// What AddMenuToProject needs from its surroundings.
struct MenuAddContext {
    QString menuPicture; // the picture the menu was made from (empty for an MPEG)
    QString intro;       // the single-intro field
    DiscType disc = DiscType::Vcd20;
    bool askAudio = true;    // false: no audio question (project load)
    bool menuLoop = true;    // MenuLoop: chapters time out like their movie
    QString mplex = "mplex"; // program file of mplex
    // Runs the audio multiplex (the caller frames it on the Log tab).
    ToolRunner runMux;
};

// Adds a menu for `fileName` (still = 1 still, 0 motion) and returns its node, or
// nullptr when the user cancelled the audio file dialog (nothing is added then).
// A multiplex that produced no file adds the menu without audio and says why.
TreeNode* AddMenuToProject(ProjectModel& m, int still, const QString& fileName,
                           const MenuAddContext& context);

// The generated menu `node` leads to `targets` in order: Select 1 is
// targets[0], Select 2 targets[1], and so on.
void SelectMenuTargets(TreeNode& node, const QStringList& targets);

// A menu the generator made has joined the project as `node`: its selections
// lead to `targets` (SelectMenuTargets), then the user hears "The menu has been
// generated!". Nothing when `node` is null, i.e. nothing was added.
void AnnounceGeneratedMenu(TreeNode* node, const QStringList& targets);

// What "Add Audio" needs from its surroundings.
struct AudioAddContext {
    // The audio of a VCD is multiplexed as VCD, of an SVCD as SVCD.
    DiscType disc = DiscType::Svcd;
    QString mplex = "mplex"; // program file of mplex
    // Runs the multiplex (the caller frames it on the Log tab).
    ToolRunner runMux;
};

// "Add Audio" for the chosen `fileName`: MPEG audio (".mpa", ".mp2", any case) is
// first multiplexed alone into an MPEG beside it; the MPEG becomes an audio item
// where ParentForNewMovie says. A multiplex that wrote no file adds nothing and
// says so (nullptr then).
TreeNode* AddAudioToProject(ProjectModel& m, const QString& fileName,
                            const AudioAddContext& context);

// Gives the menu `node` the new file `fileName`; the main menu's text follows it.
void ChangeMenuFile(ProjectModel& m, TreeNode* node, const QString& fileName, int still);

// One button of a select page the menu generator made: the reference of its
// item (the SelectionId the item was placed for) and, when the buttons lead to
// chapters, its index in the movie's chapter list (0: the movie's start).
struct SelectPageButton {
    int chapter = 0;
    QString reference;
};

// A select page to add to the project.
struct SelectPageAdd {
    TreeNode* movie = nullptr; // the node the page was made for
    // The buttons lead to the movie's chapters; otherwise to the movie tracks
    // beside it.
    bool chapterMode = true;
    std::vector<SelectPageButton> buttons; // in page order
    // The Select entry of a button with `reference` that leads to `target` (a SelectionId).
    std::function<QString(const QString& reference, const QString& target)> entry;
};

// What AddGeneratedSelectMenu did.
struct GeneratedMenuAdded {
    TreeNode* node = nullptr; // the new "GeneratedMenu" node
};

// Adds the page as a "GeneratedMenu" node with the id "genmenu-<n>-" (the
// smallest n no generated menu has). Chapter mode puts it where the movie was,
// with the movie under it; otherwise it goes first beside the movie and every
// movie track there that a button leads to moves under it, tracks without a
// button too. What a button leads to ends and returns to the page, and a menu
// above the page gets a key to it; Return on the page leads back to that menu
// (or to the selected menu that got a key to the page).
//
// A generated menu whose pages lead to one of the same items, or that holds
// nothing but the movie of a chapter menu, is an earlier make of this one:
// the new menu replaces it, with its id and in its place, and every link to
// it or to one of its pages leads to the new menu. The earlier make's page
// files stay where they are: a project saved apart from this one ("Save
// Project as") may still name them, and no project knows the others.
GeneratedMenuAdded AddGeneratedSelectMenu(ProjectModel& m, const SelectPageAdd& page);

// Takes the generated select menu `node` out of the project: the items under
// it go back to its place, every link to it or to one of its pages leads where
// its Return led, and a key that led to it leads nowhere. The page files stay.
void RemoveGeneratedSelectMenu(ProjectModel& m, TreeNode* node);

} // namespace pelm
