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

// Refuses, with the build's reason, to add a menu, slide show, still or audio
// item to a VCD 1.1 project: says so and returns true when `vcd11`; returns
// false without a word otherwise. Refused at once, nothing is encoded for an
// item the build would throw out.
bool RefuseOnVcd11(bool vcd11);

} // namespace pelm
