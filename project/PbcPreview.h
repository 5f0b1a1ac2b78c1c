#pragma once
// The rules of the playback-control preview: which node a key of the remote
// control leads to, which file the player must hold for it and from which
// frame it plays. The preview window only shows what these rules decide.
#include "project/ProjectModel.h"

#include <optional>

namespace pelm {

// The keys of the remote control that follow a link.
enum class RemoteKey { Play, Stop, Next, Previous, Return, Default, Number };

// The target a key takes from the record now shown (`number` 1..9 for Number).
QString RemoteKeyTarget(const aDetail& current, RemoteKey key, int number = 0);

// The node the preview starts on: the first node after the root in tree order,
// nullptr when the project has no item.
TreeNode* FirstPreviewNode(const ProjectModel& m);

// The file the player holds for `node`: its record's (a chapter plays inside
// its movie's file) frame-served AVI when `vfapi` and there is one, else its
// MPEG. Empty for a node without a record.
QString PreviewFileOf(const TreeNode* node, bool vfapi);

// Whether the node is played (a movie, a chapter, a motion menu) rather than
// shown as a still picture.
bool PreviewPlays(const TreeNode* node);

// The first frame of a record: Round(Seconds x fps) + Round(Milliseconds / 1000
// x fps), each rounded to the nearest whole frame with halves to even.
int PreviewStartFrame(const aDetail& d, double fps);

// How long an item that has ended (a movie played out, a still shown) stays
// before the preview follows its Timeout, as the disc does: its Wait in
// seconds; without one a menu waits 1 second and other items none. Nothing
// (it stays for ever) for "-1" and for a node without a record.
std::optional<int> PreviewTimeoutWaitMs(const TreeNode* node);

// Where a followed link leads.
struct PreviewMove {
    TreeNode* node = nullptr; // the new PreviewNode
    QString file;             // the file the player must hold
    bool reopen = false;      // the file differs from the one the player holds
    int startFrame = 0;
};

// Follows `target` from `node` with key number `key` (0: none). On a movie or a
// chapter, key 1 leads to the movie's start and key k to its chapter k - 1 (or
// nowhere when it has none). "endlist", an empty target and a target no node's
// text holds as "(" + target + ")" lead nowhere: nothing changes then. When the
// link leads somewhere, CurDetail becomes the new node's record.
std::optional<PreviewMove> ChooseSelection(ProjectModel& m, const QString& target,
                                           const TreeNode* node, int key, const QString& heldFile,
                                           bool vfapi, double fps);

} // namespace pelm
