// Fuzz target of the project-file reader: any bytes either read as a project
// or raise the reader's error; a file that reads writes back to bytes that
// read to the same structure, and every node and disc entry it keeps hangs
// below an earlier one that may hold it.
#include "LoadableProject.h"
#include "project/ProjectFile.h"
#include "project/ProjectModel.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto loaded = fuzz::LoadableProject(data, size);
    if (!loaded) {
        return 0;
    }
    auto& [file, plan] = *loaded;
    const auto& entries = file.Header.DiscEntries;
    if (plan.parent.size() != file.Nodes.size() || plan.discParent.size() != entries.size())
        __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i) {
        const int p = plan.discParent[i];
        if (p == ProjectLoadPlan::kDropped || p == -1)
            continue;
        if (p < 0 || size_t(p) >= i || entries[size_t(p)].ImageIndex != isoUserFolder)
            __builtin_trap();
    }
    for (size_t i = 0; i < file.Nodes.size(); ++i) {
        const int p = plan.parent[i];
        if (p != ProjectLoadPlan::kDropped && p != -1 &&
            (p < 0 || size_t(p) >= i || plan.parent[size_t(p)] == ProjectLoadPlan::kDropped))
            __builtin_trap();
    }
    if (!ProjectMarkerHasLevels(file.Marker))
        file.Marker = kProjectMarker;
    QByteArray once;
    try {
        once = EncodeProjectFile(file);
    } catch (const EProjectFileError&) {
        return 0; // a single-byte text that grows beyond 255 bytes as UTF-8
    }
    const QByteArray twice = EncodeProjectFile(DecodeProjectFile(once));
    if (once != twice)
        __builtin_trap();
    return 0;
}
