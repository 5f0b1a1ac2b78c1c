// Fuzz target of the online service's two list files: any bytes give lists
// whose tree parents point only at earlier questions, and file names that are
// saved only when they are plain picture or matrix names.
#include "platform/IniFile.h"
#include "services/OnlineLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini;
    ini.setText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const std::vector<WebMatrix> matrices = ReadMatrixList(ini);
    for (const WebMatrix& m : matrices) {
        if (FindWebMatrix(matrices, WebMatrixLine(m)) == nullptr && !m.Name.isEmpty())
            std::abort();
        // A name accepted for the matrix folder never leaves it and never
        // takes a name of the program's own files.
        for (const auto& [name, kind] : {std::pair{m.Picture, ServiceFileKind::Picture},
                                         std::pair{m.Matrix, ServiceFileKind::Matrix}}) {
            if (!IsServiceFileName(name, kind)) {
                continue;
            }
            const QString lower = name.toLower();
            if (!IsPlainFileName(name) || lower.startsWith(QLatin1String("pelm.")) ||
                lower.endsWith(QLatin1String(".ini")) || lower.endsWith(QLatin1String(".xml")))
                std::abort();
        }
    }
    const std::vector<DEZOPosts> posts = ReadDEZOList(ini);
    const std::vector<int> parents = DEZOParents(posts);
    if (parents.size() != posts.size())
        std::abort();
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i] >= int(i) || (parents[i] >= 0 && posts[std::size_t(parents[i])].Q != 0))
            std::abort();
    }
    return 0;
}
