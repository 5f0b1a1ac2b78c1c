// Fuzz target of the encoder batch-file reader and of the job planning of
// pelm-tmpgenc: any bytes either read as a batch file or raise the reader's
// error; a file that reads writes back to bytes that read to the same file
// (extended numbers pass through a double), and every job of it gets a plan or
// a refusal.
#include "production/BatchFile.h"
#include "production/TmpgencJobs.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    BatchFile file;
    try {
        file = DecodeBatchFile(bytes);
    } catch (const EBatchFileError&) {
        return 0;
    }
    const QByteArray once = EncodeBatchFile(file);
    if (EncodeBatchFile(DecodeBatchFile(once)) != once) {
        __builtin_trap();
    }
    try {
        for (const BatchItem& job : BatchJobs(file)) {
            PlanTmpgencJob(job).describe();
        }
    } catch (const EBatchFileError&) {
    }
    return 0;
}
