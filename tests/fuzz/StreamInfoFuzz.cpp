// Fuzz target of the reader of vcdxminfo's lines: no line ends the run or the
// program, an attribute chain never holds more than three records, and the
// tree stays walkable from its top nodes with consistent parents.
#include "production/StreamInfo.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

namespace {

int walk(const StreamNode& node, const StreamNode* parent) {
    if (node.parent != parent)
        __builtin_trap();
    int records = 0;
    for (const tValue* v = node.data.get(); v; v = v->Next.get())
        ++records;
    if (records > 3 || (node.data && node.data->Count > 3))
        __builtin_trap();
    int count = 1;
    for (const auto& child : node.children)
        count += walk(*child, &node);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    StreamTree tree;
    int added = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line);
        qint64 position = -1;
        qint64 total = -1;
        if (ReadProgressLine(text, position, total)) {
            const BarProgress p = ScaledProgress(position, total);
            if (p.position < 0 || p.position > p.maximum)
                __builtin_trap();
        }
        if (StreamInfoMessage(text).size() > text.size())
            __builtin_trap();
        if (size % 2 ? tree.ParseXML(text) != nullptr : (tree.addLine(text), false))
            ++added;
    }
    int nodes = 0;
    for (const auto& root : tree.roots())
        nodes += walk(*root, nullptr);
    if (size % 2 && nodes != added)
        __builtin_trap();
    return 0;
}
