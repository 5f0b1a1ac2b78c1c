// Fuzz target of the update server's version file: any bytes give offers and
// rows whose texts hold the three tabs of their columns.
#include "platform/IniFile.h"
#include "services/UpdateCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini;
    ini.setText(text);
    const VersionFile f = ReadVersionFile(ini, {2, 5});
    IsNewer(f.Pelm, {2, 5});
    IsHttpsUrl(f.URL);
    // A stated size is a positive number of bytes, and so is every limit.
    if (f.Size < 0 || CabinetDownloadLimit(f.Size) <= 0)
        std::abort();
    // The same text as the settings file gives the installed versions.
    for (const aDownload& row : PluginDownloadRows(f, ini)) {
        if (row.Text.count(QChar(9)) < 3 || (row.State != 255 && row.State != 32768))
            std::abort();
        IsHttpsUrl(row.URL);
        if (row.Size < 0)
            std::abort();
    }
    return 0;
}
