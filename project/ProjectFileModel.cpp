/*
 * Converts between the live project model and the flat records of a project file, and moves the
 * file's bytes to and from disk. For saving, the project tree and the user's disc entries are
 * flattened in pre-order, with a level number standing in for the parent pointer. For loading, the
 * caller passes in decoded data together with a plan of parent indexes. The nodes are then made,
 * moved into place and filled, and only after that are texts, targets and counters derived from
 * the stored ids. Throughout a load, an array parallel to the records links each index to its
 * node, so a parent's record has to come before its children's.
 */
#include "project/ProjectFileModel.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace pelm {

// Relies on the tree handing out its nodes in pre-order, since a record keeps only its depth and
// not its parent. A node without an aDetail still yields a record with level and image index, the
// other fields staying at their defaults; skipping it would shift its children to another parent.
std::vector<ProjectFileNode> ProjectNodes(const ProjectModel& m) {
    std::vector<ProjectFileNode> out;
    for (TreeNode* node : m.Tree.nodes()) {
        if (m.isRoot(node))
            continue;
        ProjectFileNode n;
        n.Level = node->level();
        n.ImageIndex = node->ImageIndex;
        if (const aDetail* d = node->data()) {
            n.Number = d->Number;
            n.Seconds = d->Seconds;
            n.Milliseconds = d->Milliseconds;
            n.Frame = d->Frame;
            n.Still = d->Still;
            n.HasAudio = d->HasAudio;
            n.TimeText = d->TimeText;
            n.FileName = d->FileName;
            n.VfapiFile = d->VfapiFile;
            n.Timeout = d->Timeout;
            n.SelectionId = d->SelectionId;
            n.PlayItemId = d->PlayItemId;
            n.Bsn = d->Bsn;
            n.Wait = d->Wait;
            n.JumpTiming = d->JumpTiming;
            n.LoopCount = d->LoopCount;
            n.PlayItemLine = d->PlayItemLine;
            n.Previous = d->Previous;
            n.Next = d->Next;
            n.Return = d->Return;
            n.AudioFile = d->AudioFile;
            n.Default = d->Default;
            n.PictureFile = d->PictureFile;
            // Select counts from 1 and gaps are kept as empty strings: with only Select[1] and
            // Select[3] set, three entries are written, the second empty, so each link keeps its
            // position.
            for (int k = 1; k <= d->lastSelect(); ++k)
                n.Select << d->select(k);
        }
        out.push_back(std::move(n));
    }
    return out;
}

namespace {

// The user entries below `folder`, `level` deep below "CD"; the fixed folders
// and files of the layout are left out with everything below them.
void CollectDiscEntries(const TreeNode* folder, int level, std::vector<ProjectFileDiscEntry>& out) {
    // An entry is appended before its own children are visited, which gives the pre-order that the
    // levels depend on. A file directly in a user folder below "CD" gets level 2, right behind its
    // folder at level 1.
    for (int i = 0; i < folder->count(); ++i) {
        const TreeNode* node = folder->child(i);
        if (node->ImageIndex != isoUserFolder && node->ImageIndex != isoUserFile)
            continue;
        ProjectFileDiscEntry e;
        e.Level = level;
        e.ImageIndex = node->ImageIndex;
        e.Text = node->Text;
        if (const auto* f = std::get_if<aFiles>(&node->IsoData)) {
            e.SourcePath = f->SourcePath;
            e.ShortName = f->ShortName;
        } else if (const auto* d = std::get_if<aDirs>(&node->IsoData)) {
            e.SourcePath = d->SourcePath;
            e.ShortName = d->ShortName;
        }
        out.push_back(std::move(e));
        CollectDiscEntries(node, level + 1, out);
    }
}

} // namespace

std::vector<ProjectFileDiscEntry> ProjectDiscEntries(const ProjectModel& m) {
    std::vector<ProjectFileDiscEntry> out;
    if (m.CdRootNode)
        CollectDiscEntries(m.CdRootNode, 1, out);
    return out;
}

QByteArray ReadProjectBytes(const QString& path) {
    try {
        return ReadRegularFile(path, kMaxProjectFileBytes);
    } catch (const EReadError& e) {
        // Read errors are turned into EInOutError so that callers meet one exception type carrying
        // both the path and the reason.
        throw EInOutError(
            QStringLiteral("The project file %1 could not be read: %2").arg(path, e.reason()));
    }
}

void WriteProjectBytes(const QString& path, const QByteArray& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const EWriteError& e) {
        // The promise in this message holds only because the write replaces the target in a single
        // step; writing straight into the file would make it untrue.
        throw EInOutError(QStringLiteral("The project could not be saved to %1: %2. The file "
                                         "on disk is unchanged.")
                              .arg(path, e.reason()));
    }
}

// The flag decides which of the stored intro fields counts, and the other is ignored. With several
// intros the first of the list also serves as the single Intro, which is what the load hands to
// the menu adder; an empty list leaves it empty.
IntroFields IntroFieldsOf(const ProjectFileHeader& h) {
    IntroFields f;
    f.MultipleIntros = h.MultipleIntros;
    f.Extro = h.Extro;
    if (h.MultipleIntros) {
        f.MIntroItems = h.MIntro;
        f.MIntroText = h.MIntro.isEmpty() ? QString() : h.MIntro.first();
        f.Intro = f.MIntroText;
    } else {
        f.Intro = h.Intro;
    }
    return f;
}

// Only computes the text; the caller assigns it. A movie with file "a.mpg" and id "selection-m1-1"
// becomes "a.mpg (selection-m1-1)". Nodes without a record and kinds not listed in the switch,
// such as a generated menu, keep the text they have.
QString NodeTextFor(const ProjectModel& m, const TreeNode* node) {
    const aDetail* d = node->data();
    if (!d)
        return node->Text;
    const QString id = QStringLiteral(" (") + d->SelectionId + QLatin1Char(')');
    switch (node->ImageIndex) {
    case imgMenu:
        return (m.isMainMenu(node) ? QStringLiteral("MAINMENU: ") : QStringLiteral("Menu: ")) +
               d->FileName + id;
    case imgChapter:
        return QStringLiteral("Chapter") + id;
    case imgSlideShow:
        return QStringLiteral("Slideshow") + id;
    case imgMovie:
    case imgAudio:
    case imgSlidePicture:
        return d->FileName + id;
    default:
        return node->Text;
    }
}

namespace {

// Overwrites what the adders put into the record. Kind is not among the stored fields and stays as
// it was set when the node was made.
void ApplyStoredFields(aDetail& d, const ProjectFileNode& n, int marker) {
    d.Seconds = n.Seconds;
    d.Milliseconds = n.Milliseconds;
    d.Frame = n.Frame;
    d.FileName = n.FileName;
    d.Still = n.Still;
    d.Number = n.Number;
    d.HasAudio = n.HasAudio;
    d.AudioFile = n.AudioFile;
    d.TimeText = n.TimeText;
    d.VfapiFile = n.VfapiFile;
    d.Timeout = n.Timeout;
    d.SelectionId = n.SelectionId;
    d.PlayItemId = n.PlayItemId;
    d.Bsn = n.Bsn;
    d.Wait = n.Wait;
    d.JumpTiming = n.JumpTiming;
    d.LoopCount = n.LoopCount;
    d.PlayItemLine = n.PlayItemLine;
    d.Previous = n.Previous;
    d.Next = n.Next;
    d.Return = n.Return;
    // Runs over all positions, not just the stored ones, so that links set while later nodes were
    // added are wiped. With two stored entries, positions 1 and 2 are filled and the rest up to
    // kSelectCount become empty.
    for (int k = 1; k <= kSelectCount; ++k)
        d.setSelect(k, k <= n.Select.size() ? n.Select[k - 1] : QString());
    // Older layouts do not store these two, so copying them would replace the record's present
    // values with blanks.
    if (ProjectMarkerHasDefaults(marker)) {
        d.Default = n.Default;
        d.PictureFile = n.PictureFile;
    }
}

// The first number captured by `pattern` in `id`, -1 when it does not match.
int IdNumber(const QString& id, const QString& pattern) {
    // The patterns used here are anchored at the start, so an id of another form gives -1 and
    // cannot win the maximum against a real number.
    const auto match = QRegularExpression(pattern).match(id);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Each counter continues after the highest number any stored item carries.
void ContinueCounters(ProjectModel& m) {
    for (TreeNode* node : m.Tree.nodes()) {
        const aDetail* d = node->data();
        if (!d || m.isRoot(node))
            continue;
        switch (node->ImageIndex) {
        case imgMovie:
            // Movie and audio counters hold the highest number in use: an id starting
            // "selection-m3-" lifts MovieCount to at least 3. Both the Number field and the id are
            // consulted, and std::max keeps a counter from ever going down.
            m.MovieCount = std::max(
                {m.MovieCount, d->Number, IdNumber(d->SelectionId, "^selection-m(\\d+)-")});
            break;
        case imgAudio:
            m.AudioCount =
                std::max({m.AudioCount, d->Number, IdNumber(d->SelectionId, "^saudio-(\\d+)$")});
            break;
        case imgMenu:
            // Menu and slide show counters hold the next free number instead, hence the + 1:
            // "smenu-4" lifts MenuCount to at least 5. An id that does not match gives -1 + 1 = 0.
            m.MenuCount = std::max(
                {m.MenuCount, d->Number + 1, IdNumber(d->SelectionId, "^smenu-(\\d+)$") + 1});
            break;
        case imgSlideShow:
            m.SlideShowCount =
                std::max(m.SlideShowCount, IdNumber(d->SelectionId, "^slideshow-(\\d+)-") + 1);
            break;
        default:
            break;
        }
    }
}

// The user's entries below "CD" as they were saved.
void RestoreDiscEntries(ProjectModel& m, const std::vector<ProjectFileDiscEntry>& entries,
                        const std::vector<int>& parents) {
    if (!m.CdRootNode)
        return;
    std::vector<TreeNode*> made(entries.size(), nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        // A missing plan entry is treated like a dropped one. The dropped value is itself
        // negative, so it must be sorted out before the p < 0 test below, which would otherwise
        // hang the entry directly under "CD".
        const int p = i < parents.size() ? parents[i] : ProjectLoadPlan::kDropped;
        if (p == ProjectLoadPlan::kDropped)
            continue;
        const ProjectFileDiscEntry& e = entries[i];
        TreeNode* node = m.Iso.add(p < 0 ? m.CdRootNode : made[size_t(p)], e.Text, e.ImageIndex);
        if (e.ImageIndex == isoUserFile) {
            const QFileInfo info(e.SourcePath);
            // The size is looked up now because the file does not store it. A source that has
            // vanished counts 0 bytes, yet its entry is still restored.
            const qint64 bytes = info.isFile() ? info.size() : 0;
            m.addBytes(bytes);
            node->IsoData = aFiles{e.SourcePath, e.ShortName, bytes};
        } else {
            node->IsoData = aDirs{e.SourcePath, e.ShortName};
        }
        made[i] = node;
    }
}

// Refills TargetList in a fixed order: intros, extro, then the tree's ids in node order. Three
// intros give "sintro-0" to "sintro-2". It reads SelectionId, so the stored fields must already be
// in place.
void RebuildTargets(ProjectModel& m, const IntroFields& intros) {
    m.resetLists();
    if (intros.MultipleIntros) {
        for (int i = 0; i < intros.MIntroItems.size(); ++i)
            m.TargetList << QStringLiteral("sintro-") + QString::number(i);
    } else if (!intros.Intro.isEmpty()) {
        m.TargetList << QStringLiteral("sintro-0");
    }
    if (!intros.Extro.isEmpty())
        m.TargetList << QStringLiteral("extro-0");
    for (TreeNode* node : m.Tree.nodes()) {
        const aDetail* d = node->data();
        // a slide show's first picture shares the show's id
        if (!d || m.isRoot(node) || node->ImageIndex == imgSlidePicture || d->SelectionId.isEmpty())
            continue;
        m.TargetList << d->SelectionId;
    }
}

} // namespace

// The plan must have been made from this same data: plan.parent is indexed by record number and
// needs an entry for each record.
void BuildProjectFromFile(ProjectModel& m, const ProjectFileData& data, const ProjectLoadPlan& plan,
                          const ProjectLoadContext& context) {
    const auto& nodes = data.Nodes;
    const IntroFields intros = IntroFieldsOf(data.Header);
    std::vector<TreeNode*> made(nodes.size(), nullptr);
    auto parentNode = [&](size_t i) {
        const int p = plan.parent[i];
        return p < 0 ? m.RootNode : made[size_t(p)];
    };

    // 1. Every node, through the adders.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (plan.parent[i] == ProjectLoadPlan::kDropped)
            continue;
        const ProjectFileNode& n = nodes[i];
        TreeNode* parent = parentNode(i);
        TreeNode* node = nullptr;
        switch (n.ImageIndex) {
        case imgMenu: {
            MenuAddContext c;
            c.askAudio = false;
            c.disc = context.disc;
            c.intro = intros.Intro;
            // AddMenuToProject takes no parent argument, so the parent is passed to it through the
            // tree's selection.
            m.Tree.select(parent);
            node = AddMenuToProject(m, n.Still, n.FileName, c);
            break;
        }
        case imgChapter: {
            auto record = std::make_unique<aDetail>();
            record->Seconds = n.Seconds;
            record->Milliseconds = n.Milliseconds;
            record->Frame = n.Frame;
            record->TimeText = n.TimeText;
            aDetail* c = AddChapterToMPEG(m, context.chapters, std::move(record), parent);
            // The adder returns the record and not the node. The parent's last child is therefore
            // taken, and accepted only if it holds that very record; otherwise this entry stays
            // null and the second pass skips it.
            node = parent->lastChild();
            if (!c || node->data() != c)
                node = nullptr;
            break;
        }
        case imgMovie:
            node = AddMPEGFile(m, n.FileName, parent);
            break;
        case imgAudio:
            node = AddMPEGAFile(m, n.FileName, parent);
            break;
        case imgSlideShow:
        case imgSlidePicture:
        case imgGeneratedMenu: {
            const bool generated = n.ImageIndex == imgGeneratedMenu;
            node = m.Tree.add(parent, generated ? QStringLiteral("GeneratedMenu") : QString(),
                              n.ImageIndex);
            // These kinds are made without an adder, so their record is created here; without it
            // the second pass would have nowhere to put the stored fields.
            auto record = std::make_unique<aDetail>();
            record->Kind = generated ? kindGeneratedMenu : kindSlideShow;
            node->setOwnedData(std::move(record));
            break;
        }
        default:
            break;
        }
        made[i] = node;
    }

    // 2. The stored fields win over whatever the chaining of later nodes set, and
    //    every node sits where it was saved (the first menu adopts the root's
    //    earlier items; a node moved beside the main menu goes back there).
    std::vector<int> childCount(nodes.size() + 1, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        TreeNode* node = made[i];
        if (!node)
            continue;
        const int p = plan.parent[i];
        // The extra slot at the end counts the root's children. For a menu, a movie below it and a
        // second menu, the positions come out as 0, 0 and 1. Records without a node were skipped
        // above and use up no position.
        const int slot = p < 0 ? int(nodes.size()) : p;
        const int at = childCount[size_t(slot)]++;
        TreeNode* parent = parentNode(i);
        // Going through the records in order settles parents before children and earlier siblings
        // before later ones, so each target position exists by the time it is needed.
        if (node->parent() != parent || node->index() != at)
            m.Tree.move(node, parent, at);
        if (aDetail* d = node->data())
            ApplyStoredFields(*d, nodes[i], data.Marker);
    }

    RestoreDiscEntries(m, data.Header.DiscEntries, plan.discParent);

    // 3. What follows from the stored ids.
    for (TreeNode* node : m.Tree.nodes())
        if (!m.isRoot(node))
            node->Text = NodeTextFor(m, node);
    RebuildTargets(m, intros);
    m.IntroCount = intros.MultipleIntros ? int(intros.MIntroItems.size()) : 0;
    // Must follow the second pass, because it reads the stored numbers and ids rather than those
    // the adders handed out.
    ContinueCounters(m);
    m.ListBox1.clear();
    // Adding menus moved the selection about, so it is put back on the root before the change is
    // announced.
    m.Tree.select(m.RootNode);
    m.Tree.notifyChanged();
}

} // namespace pelm
