#include "frame/AppState.h"
#include "project/ProjectModel.h"
#include "services/OnlineLists.h"
#include "services/PluginHost.h"

namespace pelm {

namespace {

// Each part is made on first use, so that it exists before App whatever order
// the globals of the program are made in, and is destroyed after App.
ProjectModel& programProject() {
    static ProjectModel project;
    return project;
}

PluginHost& programPlugins() {
    static PluginHost plugins;
    return plugins;
}

DownloadedLists& downloadedLists() {
    static DownloadedLists lists;
    return lists;
}

} // namespace

// Made in the highest folder of the logic: it alone sees the types of every
// part the program's state holds.
AppState App(programProject(), programPlugins(), downloadedLists());

} // namespace pelm
