// Fuzz target of the project-file reader: any bytes either read as a project
// or raise the reader's error; a file that reads writes back to bytes that
// read to the same structure.
#include "project/ProjectFile.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ProjectFileData file;
    try {
        file = DecodeProjectFile(bytes);
        PlanProjectLoad(file);
    } catch (const EProjectFileError&) {
        return 0;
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
