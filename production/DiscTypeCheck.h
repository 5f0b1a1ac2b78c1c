#pragma once
// What a disc type cannot hold, found before anything is written or run.
#include <QString>

namespace pelm {

class ProjectModel;

// Why the project cannot become a VCD 1.1: that disc type has no playback
// control, so menus, slide shows, still and audio items cannot be on it
// (vcdxbuild fails on their segment items). The message names the items and
// says which disc types take them; empty when nothing is in the way.
QString Vcd11Obstacles(const ProjectModel& model);

} // namespace pelm
