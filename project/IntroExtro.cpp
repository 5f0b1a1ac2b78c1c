#include "project/IntroExtro.h"

#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/Menus.h"

#include <QHash>
#include <QSet>

namespace pelm {

void AddIntro(ProjectModel& m, IntroFields& f, const QString& file) {
    m.ProjectChanged = true;
    f.Intro = file;
    if (f.MultipleIntros) {
        f.MIntroItems << file;
        if (m.IntroCount == 0)
            f.MIntroText = file;
        m.TargetList << "sintro-" + QString::number(m.IntroCount);
        ++m.IntroCount;
    } else if (!f.Intro.isEmpty()) {
        m.TargetList << "sintro-0";
    }
    m.addTrackEntry();
}

void ClearIntro(ProjectModel& m, IntroFields& f) {
    if (f.MultipleIntros) {
        f.MIntroItems.clear();
        f.MIntroText.clear();
        f.Intro.clear();
        for (int i = 0; i < m.IntroCount; ++i)
            m.removeLastEntry(m.MpegFolderNode);
        m.IntroCount = 0;
    } else if (!f.Intro.isEmpty()) {
        f.Intro.clear();
        m.removeLastEntry(m.MpegFolderNode);
    }
}

void SetMultipleIntros(IntroFields& f, bool ticked) {
    f.MultipleIntros = ticked;
    if (ticked) {
        f.MIntroItems.clear();
        f.MIntroText.clear();
        if (!f.Intro.isEmpty()) {
            f.MIntroItems << f.Intro;
            f.MIntroText = f.Intro;
        }
    } else {
        f.Intro = f.MIntroText;
    }
}

void AddExtro(ProjectModel& m, IntroFields& f, const QString& file) {
    m.ProjectChanged = true;
    f.Extro = file;
    m.addTrackEntry();
    m.TargetList << "extro-0";
}

void ClearExtro(ProjectModel& m, IntroFields& f) {
    if (!f.Extro.isEmpty()) {
        f.Extro.clear();
        m.removeLastEntry(m.MpegFolderNode);
    }
}

qint64 GetFileSize(const QString& fileName) {
    return FileSize64(fileName);
}

namespace {

// `node` and every node below it, in pre-order.
std::vector<TreeNode*> SubTree(TreeNode* node) {
    std::vector<TreeNode*> all{node};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (int c = 0; c < all[i]->count(); ++c)
            all.push_back(all[i]->child(c));
    return all;
}

// The records under `node` are about to be released: the program-wide pointers
// and the chapter list must not keep them.
void ForgetRecordsUnder(ProjectModel& m, TreeNode* node) {
    for (TreeNode* n : SubTree(node)) {
        aDetail* d = n->data();
        if (!d || !n->ownsData())
            continue;
        auto forget = [&](const aDetail* r) {
            if (m.CurDetail == r)
                m.CurDetail = nullptr;
            if (m.ItemDetail == r)
                m.ItemDetail = nullptr;
            if (m.ListBox1.indexOf(r) >= 0)
                m.ListBox1.clear();
        };
        forget(d);
        for (const auto& chapter : d->Chapters)
            forget(chapter.get());
    }
}

// Removes `node` and its sub-tree after letting go of every pointer into it.
void RemoveNode(ProjectModel& m, TreeNode* node) {
    ForgetRecordsUnder(m, node);
    m.Tree.remove(node);
}

// The disc folder that holds the entry of a menu or other segment item.
TreeNode* EntryFolder(const ProjectModel& m, const TreeNode* node) {
    if (IsMenuNode(node) && node->data() && node->data()->Still != 1)
        return m.MpegFolderNode;
    return m.SegmentFolderNode;
}

// The links of the records a deletion takes away, kept to bridge over them.
struct RemovedLinks {
    QHash<QString, std::pair<QString, QString>> chain; // id -> (Previous, Next)
};

RemovedLinks LinksUnder(TreeNode* node) {
    RemovedLinks links;
    for (const aDetail* d : OwnedRecords(SubTree(node)))
        if (!d->SelectionId.isEmpty())
            links.chain.insert(d->SelectionId, {d->Previous, d->Next});
    return links;
}

// After a deletion no record may lead to an id that is gone: vcdxbuild refuses
// the description, and the grid would offer it. A Previous or Next that led to
// a removed item leads on to where that item led (so what came after it stays
// reachable); every other reference is dropped.
void DropReferences(ProjectModel& m, const RemovedLinks& removed) {
    const std::vector<aDetail*> alive = OwnedRecords(m.Tree.nodes());
    QSet<QString> gone;
    for (auto it = removed.chain.begin(); it != removed.chain.end(); ++it)
        gone.insert(it.key());
    for (const aDetail* d : alive)
        gone.remove(d->SelectionId);
    if (gone.isEmpty())
        return;
    auto bridge = [&](QString target, bool forward) {
        QSet<QString> seen;
        while (gone.contains(target) && !seen.contains(target)) {
            seen.insert(target);
            const auto& links = removed.chain[target];
            target = forward ? links.second : links.first;
        }
        return gone.contains(target) ? QString() : target;
    };
    for (aDetail* d : alive) {
        d->Previous = bridge(d->Previous, false);
        d->Next = bridge(d->Next, true);
        for (QString* field : {&d->Return, &d->Default, &d->Timeout})
            if (gone.contains(*field))
                field->clear();
        for (int k = 1; k <= kSelectCount; ++k)
            if (gone.contains(d->select(k)))
                d->setSelect(k, QString());
    }
    QStringList kept;
    for (const QString& id : m.TargetList)
        if (!gone.contains(id))
            kept << id;
    m.TargetList = kept;
}

// The parent's selection keys close the gap of a child that goes: the k-th
// child keeps answering key k.
void CloseSelectGap(TreeNode* node) {
    TreeNode* parent = node->parent();
    const aDetail* d = node->data();
    if (!parent || !parent->data() || !d)
        return;
    aDetail* p = parent->data();
    int found = 0;
    for (int k = 1; k <= kMenuItemLimit; ++k)
        if (p->select(k) == d->SelectionId)
            found = k;
    if (found > 0) {
        for (int k = found; k < kMenuItemLimit; ++k)
            p->setSelect(k, p->select(k + 1));
        p->setSelect(kMenuItemLimit, QString());
    }
}

bool IsPlayItem(const TreeNode* node) {
    return IsMovieNode(node) || IsAudioNode(node);
}

// Removes the last child of `node`, whatever it is.
void RemoveLastChild(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks) {
    TreeNode* child = node->lastChild();
    if (IsPlayItem(child)) {
        DeleteMPEG(m, child, hooks);
        return;
    }
    DeleteSubItems(m, child, hooks);
    TreeNode* folder = EntryFolder(m, child);
    RemoveNode(m, child);
    m.removeLastEntry(folder);
}

} // namespace

DeleteOutcome DeleteMPEG(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks) {
    if (hooks.closePlayer)
        hooks.closePlayer();
    aDetail* d = node->data();
    const bool audio = IsAudioNode(node);
    ForgetRecordsUnder(m, node);
    m.ListBox1.clear();
    m.Tree.removeChildren(node);
    if (d) {
        d->Chapters.clear();
        const qint64 size = GetFileSize(d->FileName);
        if (size > 0)
            m.addBytes(-size);
    }

    TreeNode* parent = node->parent();
    if (parent && !m.isRoot(parent) && parent->data() && d) {
        aDetail* p = parent->data();
        if (parent->count() == 1) {
            const TreeNode* grand = parent->parent();
            const QString back = grand && grand->data() ? grand->data()->SelectionId : QString();
            p->Next = p->Default = back;
            p->setSelect(1, QString());
        } else {
            CloseSelectGap(node);
        }
    }
    m.Tree.remove(node);
    m.removeLastEntry(audio ? m.SegmentFolderNode : m.MpegFolderNode);
    m.Tree.notifyChanged();
    return {m.Tree.isEmpty()};
}

void DeleteSubItems(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks) {
    while (node->hasChildren())
        RemoveLastChild(m, node, hooks);
}

DeleteOutcome DeleteItem(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks) {
    DeleteOutcome outcome;
    if (!node || !IsDeletable(node))
        return outcome;
    // Only a movie's parent closes the gap of its keys (DeleteMPEG); the keys
    // that lead to anything else stay as they are, and those that led to what
    // goes are dropped with every other link to it.
    const RemovedLinks removed = LinksUnder(node);
    switch (node->ImageIndex) {
    case imgMenu: {
        DeleteSubItems(m, node, hooks);
        const bool main = m.isMainMenu(node);
        TreeNode* folder = EntryFolder(m, node);
        RemoveNode(m, node);
        m.removeLastEntry(folder);
        if (main) {
            m.MainMenuNode = nullptr;
            outcome.disableAdders = true;
        }
        break;
    }
    case imgMovie:
    case imgAudio:
        outcome = DeleteMPEG(m, node, hooks);
        break;
    case imgSlideShow:
    case imgSlidePicture:
        RemoveNode(m, node);
        break;
    case imgGeneratedMenu:
        // The generator moved the items under its pages: they stay.
        RemoveGeneratedSelectMenu(m, node);
        break;
    default:
        return outcome; // the root and chapters stay
    }
    DropReferences(m, removed);
    m.ProjectChanged = true;
    m.Tree.notifyChanged();
    return outcome;
}

} // namespace pelm

namespace pelm {

QString DeleteQuestion(const TreeNode* node) {
    if (!IsDeletable(node))
        return QString();
    const int under = int(SubTree(const_cast<TreeNode*>(node)).size()) - 1;
    if (node->ImageIndex == imgGeneratedMenu && under == 1)
        return QStringLiteral("Delete \"%1\" from the project? The item under it stays in the "
                              "project.")
            .arg(node->Text);
    if (node->ImageIndex == imgGeneratedMenu && under > 1)
        return QStringLiteral("Delete \"%1\" from the project? The %2 items under it stay in "
                              "the project.")
            .arg(node->Text)
            .arg(under);
    if (under == 0)
        return QStringLiteral("Delete \"%1\" from the project?").arg(node->Text);
    return QStringLiteral("Delete \"%1\" and the %2 %3 under it from the project?")
        .arg(node->Text)
        .arg(under)
        .arg(under == 1 ? QStringLiteral("item") : QStringLiteral("items"));
}

bool ConfirmDeleteItem(const TreeNode* node) {
    const QString question = DeleteQuestion(node);
    return !question.isEmpty() && MessageBox(question, QStringLiteral("Delete Item"), pbYesNo,
                                             PromptIcon::Question) == pbYes;
}

} // namespace pelm
