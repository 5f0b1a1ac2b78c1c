#pragma once
// A menu file that the menu generator made joins the project. A make over the
// file of a menu that the project holds is that menu made again: it takes the
// earlier menu's node, so that the project never holds two menus of one file,
// one of which nothing leads to.
#include "project/Menus.h"

#include <QString>

namespace pelm {

// The first menu node, in tree order, that plays `fileName` (the same path, or
// a link to the same file); nullptr when no menu does.
TreeNode* MenuPlaying(const ProjectModel& m, const QString& fileName);

// Adds the menu that the generator wrote to `fileName` (still = 1 still, 0
// motion) and returns its node. When a menu of the project plays that file
// already, its node is the new menu: it keeps its place, its id and every
// link to it, takes the new kind with its disc entry and timing
// (ChangeMenuFile), keeps its audio and asks nothing; the caller then gives
// it the new make's selections. Otherwise the menu is added as AddMenuToProject
// adds one (nullptr when the user cancelled its audio question).
TreeNode* AddGeneratedMenuFile(ProjectModel& m, int still, const QString& fileName,
                               const MenuAddContext& context);

} // namespace pelm
