#pragma once
// The bytes a fuzz program is given, read as a project file and planned as the
// main window loads it; nothing when the reader refuses them.
#include "project/ProjectFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace pelm::fuzz {

inline std::optional<std::pair<ProjectFileData, ProjectLoadPlan>>
LoadableProject(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        ProjectFileData file = DecodeProjectFile(bytes);
        ProjectLoadPlan plan = PlanProjectLoad(file);
        return std::make_pair(std::move(file), std::move(plan));
    } catch (const EProjectFileError&) {
        return std::nullopt;
    }
}

} // namespace pelm::fuzz
