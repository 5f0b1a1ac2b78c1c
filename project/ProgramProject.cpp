#include "frame/AppState.h"
#include "project/ProjectModel.h"

namespace pelm {

namespace {

// Made on first use, so that it exists before App whatever order the globals
// of the program are made in, and is destroyed after App.
ProjectModel& programProject() {
    static ProjectModel project;
    return project;
}

} // namespace

AppState App(programProject());

} // namespace pelm
