#pragma once
// A project with a disc file system (MPEGAV, SEGMENT) and optionally a still main
// menu made by hand (menus have their own adder elsewhere).
#include "QStringPrint.h"
#include "project/ProjectModel.h"

#include <ostream>

namespace pelm::testing {

inline void MakeDiscTree(ProjectModel& m) {
    m.Iso.clear();
    m.CdRootNode = m.Iso.add(nullptr, "CD", isoRoot);
    m.MpegFolderNode = m.Iso.add(m.CdRootNode, "MPEGAV", isoFixedFolder);
    m.SegmentFolderNode = m.Iso.add(m.CdRootNode, "SEGMENT", isoFixedFolder);
}

inline TreeNode* MakeStillMainMenu(ProjectModel& m, const QString& file = "/v/menu.mpg") {
    auto d = std::make_unique<aDetail>();
    d->Kind = kindMenu;
    d->Still = 1;
    d->FileName = file;
    d->Number = m.MenuCount++;
    d->SelectionId = "smenu-0";
    d->PlayItemId = "menu-0";
    d->PlayItemLine = PlayItemLineFor("menu-0");
    d->Previous = d->Next = d->Default = d->Return = "endlist";
    d->Wait = "-1";
    d->JumpTiming = "delayed";
    d->LoopCount = d->Bsn = "1";
    m.TargetList << "smenu-0";
    m.addSegmentEntry(isoTrack);
    TreeNode* n = m.Tree.add(m.RootNode, "MAINMENU: " + file + " (smenu-0)", imgMenu);
    n->setOwnedData(std::move(d));
    m.MainMenuNode = n;
    return n;
}

inline TreeNode* MakeSubMenu(ProjectModel& m, TreeNode* parent) {
    auto d = std::make_unique<aDetail>();
    d->Kind = kindMenu;
    d->Number = m.MenuCount++;
    d->SelectionId = QString("smenu-%1").arg(d->Number);
    m.TargetList << d->SelectionId;
    TreeNode* n = m.Tree.add(parent, "Menu: /v/sub.mpg (" + d->SelectionId + ")", imgMenu);
    n->setOwnedData(std::move(d));
    return n;
}

// A fresh project: "CD" root, disc tree, the root selected.
inline void NewProject(ProjectModel& m) {
    m.resetProject();
    MakeDiscTree(m);
    m.Tree.select(m.RootNode);
}

} // namespace pelm::testing
