#pragma once
// A project with the "CD" root selected and the disc folders of a VCD.
#include "project/Menus.h"
#include "project/ProjectModel.h"

namespace pelm {

struct MenuProject {
    ProjectModel m;
    MenuProject() {
        m.resetProject();
        m.CdRootNode = m.Iso.add(nullptr, "CD", isoRoot);
        m.MpegFolderNode = m.Iso.add(m.CdRootNode, "MPEGAV", isoFixedFolder);
        m.SegmentFolderNode = m.Iso.add(m.CdRootNode, "SEGMENT", isoFixedFolder);
        m.Tree.select(m.RootNode);
    }
    // Adds a menu without any question (as a project load does).
    TreeNode* menu(int still = 1, const QString& file = "/v/menu.mpg") {
        MenuAddContext c;
        c.askAudio = false;
        return AddMenuToProject(m, still, file, c);
    }
};

} // namespace pelm
