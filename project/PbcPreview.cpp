/*
 * Decides where a remote key leads in the preview. RemoteKeyTarget turns a key into a target name,
 * ChooseSelection finds the node bearing that name and gives its file and start frame, and the
 * other functions tell how long and in what way a node is shown. The model changes only when
 * ChooseSelection finds a node with a record.
 */
#include "project/PbcPreview.h"

#include "platform/StrUtils.h"
#include "project/ChapterPlayer.h"

namespace pelm {

QString RemoteKeyTarget(const aDetail& current, RemoteKey key, int number) {
    switch (key) {
    case RemoteKey::Play:
    case RemoteKey::Default:
        return current.Default;
    case RemoteKey::Stop:
        return QStringLiteral("endlist");
    case RemoteKey::Next:
        return current.Next;
    case RemoteKey::Previous:
        return current.Previous;
    case RemoteKey::Return:
        return current.Return;
    case RemoteKey::Number:
        return current.select(number);
    }
    // Reached only by a value outside the enumerators; ChooseSelection treats the empty target as
    // leading nowhere.
    return {};
}

std::optional<int> PreviewTimeoutWaitMs(const TreeNode* node) {
    const aDetail* d = node ? node->data() : nullptr;
    if (!d) {
        return std::nullopt;
    }
    const QString wait = d->Wait.trimmed();
    if (wait.isEmpty()) {
        // The disc description gives menus a wait of 1 second when none is set.
        return IsMenuNode(node) ? 1000 : 0;
    }
    bool ok = false;
    const int seconds = wait.toInt(&ok);
    // "5" gives 5000 ms, while "-1" and text that is no number give no timeout at all.
    if (!ok || seconds < 0) {
        return std::nullopt;
    }
    return seconds * 1000;
}

TreeNode* FirstPreviewNode(const ProjectModel& m) {
    const std::vector<TreeNode*> nodes = m.Tree.nodes();
    for (TreeNode* node : nodes)
        if (!m.isRoot(node))
            return node;
    return nullptr;
}

QString PreviewFileOf(const TreeNode* node, bool vfapi) {
    if (!node)
        return {};
    // Falls through to the chapter's own record when the parent has none.
    if (IsChapterNode(node) && node->parent() && node->parent()->data())
        return PlayerFileOf(*node->parent()->data(), vfapi);
    return node->data() ? PlayerFileOf(*node->data(), vfapi) : QString();
}

bool PreviewPlays(const TreeNode* node) {
    if (!node)
        return false;
    if (IsMovieNode(node) || IsChapterNode(node))
        return true;
    return IsMenuNode(node) && node->data() && node->data()->Still == 0;
}

// With Seconds 10, Milliseconds 60 and 25 fps this is 250 + Round(1.5) = 252.
int PreviewStartFrame(const aDetail& d, double fps) {
    // Thousandths times the rate first: 60 ms at 25 fps is exactly 1.5 frames.
    return int(Round(d.Seconds * fps) + Round(d.Milliseconds * fps / 1000.0));
}

std::optional<PreviewMove> ChooseSelection(ProjectModel& m, const QString& target,
                                           const TreeNode* node, int key, const QString& heldFile,
                                           bool vfapi, double fps) {
    QString wanted = target;
    const TreeNode* movie = nullptr;
    if (IsChapterNode(node))
        movie = node->parent();
    else if (IsMovieNode(node))
        movie = node;
    // On a movie or chapter a number key overrides `target`. Key 3 reads Chapters[2], so with only
    // two entries it becomes "endlist".
    if (movie && movie->data() && key > 0) {
        const aDetail& d = *movie->data();
        if (key == 1)
            wanted = d.SelectionId;
        else if (key - 1 < int(d.Chapters.size()))
            wanted = d.Chapters[size_t(key - 1)]->SelectionId;
        else
            wanted = QStringLiteral("endlist");
    }
    if (wanted.isEmpty() || wanted == QLatin1String("endlist"))
        return std::nullopt;

    // The brackets keep a short name from matching a longer one: "(a-1)" is not found in "(a-10)".
    // The first match in tree order wins.
    const QString needle = QLatin1Char('(') + wanted + QLatin1Char(')');
    for (TreeNode* candidate : m.Tree.nodes()) {
        if (!candidate->Text.contains(needle))
            continue;
        PreviewMove move;
        move.node = candidate;
        move.file = PreviewFileOf(candidate, vfapi);
        // Moves within one movie keep the held file, so the player need not open it again.
        move.reopen = move.file != heldFile;
        if (aDetail* d = candidate->data()) {
            m.CurDetail = d;
            move.startFrame = PreviewStartFrame(*d, fps);
        }
        return move;
    }
    return std::nullopt;
}

} // namespace pelm
