/*
 * Turns a mode number into disc type and TV system, empties a project, and builds the tree of the
 * disc's standard folders and files. Both layout builders share one helper, which also stores the
 * CD, MPEG and segment folder nodes in the model. A reset leaves the disc tree without a layout,
 * so a build has to follow it.
 */
#include "project/NewProject.h"

namespace pelm {

NewCdMode ModeOf(int mode) {
    if (mode < 1 || mode > 4)
        return {};
    // Modes 3 and 4 are SVCD and the even ones NTSC, so 2 gives VCD 2.0 with NTSC and 3 gives SVCD
    // with PAL.
    return {true, mode >= 3 ? DiscType::Svcd : DiscType::Vcd20,
            mode == 2 || mode == 4 ? TvSystem::Ntsc : TvSystem::Pal};
}

void MakeRootRecord(aDetail& root) {
    root.Kind = kindRoot;
    root.Number = 0;
    root.SelectionId = QStringLiteral("endlist");
    root.Previous = QStringLiteral("endlist");
    root.Next = QStringLiteral("endlist");
}

void ResetProjectForNew(ProjectModel& m) {
    m.resetProject();
    m.ProjectSizeBytes = 0;
    if (m.sizeChanged)
        m.sizeChanged(0);
    MakeRootRecord(*m.RootNode->data());
    // The current record has to be the new root's, since the reset discards the records of the old
    // items.
    m.ItemDetail = m.RootNode->data();
    m.Tree.notifyChanged();
}

namespace {

// Adds a "CD" with the standard layout as the last top-level node.
TreeNode* LayOut(ProjectModel& m, DiscType disc) {
    // This comes first because the folder helper hangs everything below CdRootNode.
    m.CdRootNode = m.Iso.add(nullptr, QStringLiteral("CD"), isoRoot);
    auto folder = [&](const char* name) {
        return m.Iso.add(m.CdRootNode, QString::fromLatin1(name), isoFixedFolder);
    };
    auto files = [&](TreeNode* parent, std::initializer_list<const char*> names) {
        for (const char* n : names)
            m.Iso.add(parent, QString::fromLatin1(n), isoFixedFile);
    };
    TreeNode* shown = nullptr;
    if (disc == DiscType::Svcd) {
        files(folder("EXT"), {"SCANDATA.DAT"});
        m.MpegFolderNode = folder("MPEG2");
        m.SegmentFolderNode = folder("SEGMENT");
        shown = folder("SVCD");
        files(shown, {"ENTRIES.SVD", "INFO.SVD", "SEARCH.DAT", "TRACKS.SVD"});
    } else {
        folder("CDDA");
        files(folder("CDI"), {"CDI_IMAG.RTF", "CDI_TEXT.FNT", "CDI_VCD.APP", "CDI_VCD.CFG"});
        folder("EXT");
        m.MpegFolderNode = folder("MPEGAV");
        m.SegmentFolderNode = folder("SEGMENT");
        shown = folder("VCD");
        files(shown, {"ENTRIES.VCD", "INFO.VCD"});
    }
    m.Iso.makeVisible(shown->lastChild());
    m.Iso.notifyChanged();
    return shown->lastChild();
}

} // namespace

TreeNode* BuildDiscLayout(ProjectModel& m, DiscType disc) {
    m.Iso.clear();
    return LayOut(m, disc);
}

void RebuildDiscLayout(ProjectModel& m, DiscType disc, const IntroFields& intros) {
    // The user's entries sit directly below "CD" (files go only into the root and
    // user folders); they wait at the top level while the layout is rebuilt.
    std::vector<TreeNode*> kept;
    for (int i = 0; m.CdRootNode && i < m.CdRootNode->count(); ++i) {
        TreeNode* n = m.CdRootNode->child(i);
        if (n->ImageIndex == isoUserFolder || n->ImageIndex == isoUserFile)
            kept.push_back(n);
    }
    // Moving waits until the collecting loop is done, as taking children out during it would shift
    // the indexes and skip entries.
    for (TreeNode* n : kept)
        m.Iso.move(n, nullptr, -1);
    if (m.CdRootNode)
        m.Iso.remove(m.CdRootNode);
    m.CdRootNode = nullptr;

    // BuildDiscLayout would not do here: it clears the whole tree, including the kept entries
    // waiting at the top level.
    LayOut(m, disc);
    for (TreeNode* n : kept)
        m.Iso.move(n, m.CdRootNode, -1);

    for (TreeNode* n = m.Tree.first(); n; n = n->nextInOrder()) {
        const aDetail* d = n->data();
        // A still menu fails this test and falls through to the segment branch; an audio item on a
        // VCD gets no entry at all.
        if (IsMovieNode(n) || (IsMenuNode(n) && d && d->Still == 0))
            m.addTrackEntry();
        else if (IsMenuNode(n) || (disc == DiscType::Svcd && IsAudioNode(n)))
            m.addSegmentEntry(IsAudioNode(n) ? isoAudioItem : isoTrack);
    }
    // With MultipleIntros set, the single Intro field is ignored: a list of three gives three
    // entries, an empty list none.
    const int introCount =
        intros.MultipleIntros ? int(intros.MIntroItems.size()) : (intros.Intro.isEmpty() ? 0 : 1);
    for (int i = 0; i < introCount; ++i)
        m.addTrackEntry();
    if (!intros.Extro.isEmpty())
        m.addTrackEntry();
}

} // namespace pelm
