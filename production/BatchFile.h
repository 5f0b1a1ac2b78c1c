#pragma once
// The encoder's batch file as bytes and back: a resource header followed by a
// streamed component of the class "TTMPGEncBatchEncodeList" whose collection
// "List" holds the jobs. A pure codec with no window in sight; the jobs are
// property tables (see AudioBatchJobs.h), never fixed byte blobs, so every job
// layout shares one writer and one reader.
//
// Streamed values: 02/03/04 signed integers of 1, 2, 4 bytes; 05 a ten-byte x87
// extended float; 06 a string; 07 an identifier; 08 false; 09 true; 0A a byte
// block with a 4-byte length; 0E a collection (each item opened by 01 and closed
// by 00, the collection closed by 00). Names and strings carry one length byte,
// so they hold at most 255 bytes.
#include "platform/HandlerGuard.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace pelm {

// The longest name or string a length byte can hold.
inline constexpr int kBatchMaxText = 255;
// Collections nested deeper than this are taken for a damaged file.
inline constexpr int kBatchMaxDepth = 16;

// A batch file that cannot be written or read; the message is for the user.
class EBatchFileError : public Exception {
public:
    using Exception::Exception;
};

enum class BatchType : quint8 {
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Collection = 14,
};

struct BatchProperty;
// The properties of one collection item (a job, a source item) in stream order.
using BatchItem = std::vector<BatchProperty>;

struct BatchValue {
    BatchType type = BatchType::False;
    qint64 integer = 0;           // Int8, Int16, Int32
    double real = 0;              // Extended
    QByteArray bytes;             // String, Ident and Binary, as stored
    std::vector<BatchItem> items; // Collection

    // The smallest signed integer form that holds `v`.
    static BatchValue Int(qint64 v);
    // Always the four-byte form.
    static BatchValue Int32(qint64 v);
    static BatchValue Ext(double v);
    static BatchValue Str(const QByteArray& s);
    // A file name in the bytes the file system uses for it.
    static BatchValue FileName(const QString& name);
    static BatchValue Ident(const QByteArray& s);
    static BatchValue Bool(bool b);
    static BatchValue Binary(const QByteArray& b);
    static BatchValue Collection(std::vector<BatchItem> items);
    static BatchValue Collection(); // no items

    bool isInteger() const;
    bool isText() const { return type == BatchType::String || type == BatchType::Ident; }
    // Defined once BatchProperty is complete.
    bool operator==(const BatchValue& other) const;
};

struct BatchProperty {
    QByteArray name;
    BatchValue value;
    bool operator==(const BatchProperty&) const = default;
};

inline bool BatchValue::operator==(const BatchValue& o) const {
    return type == o.type && integer == o.integer && real == o.real && bytes == o.bytes &&
           items == o.items;
}

// The first property of `item` named `name`, or null.
const BatchValue* FindBatchProperty(const BatchItem& item, const QByteArray& name);

struct BatchFile {
    // The header's data size: copied from the job's template, never recomputed.
    quint32 dataSize = 0;
    QByteArray className = "TTMPGEncBatchEncodeList";
    QByteArray objectName;
    // The object's properties; the jobs are the items of the collection "List".
    BatchItem properties;
    // Bytes after the end of the stream, written and read as they stand (one
    // job layout of the menu generator carries one such byte).
    QByteArray trailing;

    bool operator==(const BatchFile&) const = default;
};

// A file with the one property "List" holding `jobs`.
BatchFile BatchFileWithJobs(quint32 dataSize, std::vector<BatchItem> jobs);
// The items of "List"; raises EBatchFileError when the file has no such collection.
const std::vector<BatchItem>& BatchJobs(const BatchFile& file);

// The file's bytes. Raises EBatchFileError, naming the property, for a name or
// text of more than 255 bytes; nothing is written then.
QByteArray EncodeBatchFile(const BatchFile& file);
// Reads a batch file. Raises EBatchFileError naming the byte offset and what was
// being read when the bytes are damaged, cut short or of an unknown kind.
BatchFile DecodeBatchFile(const QByteArray& bytes);

// Writes `bytes` to `path` through a temporary file renamed over it, so that a
// reader never sees half a file; a symbolic link found at `path` is replaced,
// never followed. Raises EInOutError naming the file when it cannot be written;
// an older file then stays as it was.
void WriteBatchFile(const QString& path, const QByteArray& bytes);

// The ten bytes of the x87 extended-precision form of `v`, and back.
QByteArray ExtendedBytes(double v);
double ExtendedValue(const QByteArray& tenBytes);

} // namespace pelm
