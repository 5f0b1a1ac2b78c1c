// Fuzz target of the picture loader: any bytes in a ".jpg", ".bmp" or ".jpeg"
// file give a picture or an EInOutError, never a crash, and never a picture
// over the size limit.
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    static const char* const kExt[] = {".jpg", ".bmp", ".JPEG"};
    const QString file = dir.path() + "/picture" + kExt[data[0] % 3];
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    f.close();
    try {
        const QImage image = LoadToBitmap(file);
        if (image.width() > 16384 || image.height() > 16384)
            __builtin_trap();
    } catch (const EInOutError&) {
    }
    return 0;
}
