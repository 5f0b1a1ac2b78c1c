/*
 * Converts a batch file between its bytes and a tree of typed properties. EncodeBatchFile walks
 * the tree with Writer and DecodeBatchFile rebuilds it with Reader; in both, Item and Value call
 * each other to follow nested collections. The two switches on BatchType describe the same layout,
 * so a change to one needs the matching change in the other. Numbers are stored with the low byte
 * first. Content that does not fit the format raises EBatchFileError, while WriteBatchFile reports
 * a failed write as EInOutError.
 */
#include "production/BatchFile.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

namespace pelm {

// Narrows only the type, the number itself stays whole: 127 becomes Int8, 128 Int16 and 32768
// Int32.
BatchValue BatchValue::Int(qint64 v) {
    BatchValue r = Int32(v);
    if (v >= -128 && v <= 127) {
        r.type = BatchType::Int8;
    } else if (v >= -32768 && v <= 32767) {
        r.type = BatchType::Int16;
    }
    return r;
}

// The writer stores the low four bytes, so `v` has to lie in the signed 32-bit range to be read
// back unchanged.
BatchValue BatchValue::Int32(qint64 v) {
    BatchValue r;
    r.type = BatchType::Int32;
    r.integer = v;
    return r;
}

BatchValue BatchValue::Ext(double v) {
    BatchValue r;
    r.type = BatchType::Extended;
    r.real = v;
    return r;
}

// The length is not checked here; a text above kBatchMaxText is refused when the file is encoded.
BatchValue BatchValue::Str(const QByteArray& s) {
    BatchValue r;
    r.type = BatchType::String;
    r.bytes = s;
    return r;
}

// The length limit counts the encoded bytes, so a name with accented letters can reach it with
// fewer characters.
BatchValue BatchValue::FileName(const QString& name) {
    return Str(QFile::encodeName(name));
}

BatchValue BatchValue::Ident(const QByteArray& s) {
    BatchValue r = Str(s);
    r.type = BatchType::Ident;
    return r;
}

// The type itself is the value; no byte follows it in the file.
BatchValue BatchValue::Bool(bool b) {
    BatchValue r;
    r.type = b ? BatchType::True : BatchType::False;
    return r;
}

BatchValue BatchValue::Binary(const QByteArray& b) {
    BatchValue r;
    r.type = BatchType::Binary;
    r.bytes = b;
    return r;
}

BatchValue BatchValue::Collection(std::vector<BatchItem> items) {
    BatchValue r;
    r.type = BatchType::Collection;
    r.items = std::move(items);
    return r;
}

// Passes an explicit empty vector so that the overload taking items is called and not this one
// again.
BatchValue BatchValue::Collection() {
    return Collection(std::vector<BatchItem>());
}

bool BatchValue::isInteger() const {
    return type == BatchType::Int8 || type == BatchType::Int16 || type == BatchType::Int32;
}

// Compares names exactly, letter case included, and returns the first match. The pointer leads
// into `item` and is good only while that table stays unchanged.
const BatchValue* FindBatchProperty(const BatchItem& item, const QByteArray& name) {
    for (const BatchProperty& p : item) {
        if (p.name == name) {
            return &p.value;
        }
    }
    return nullptr;
}

// Sets just the size and the "List" property; the class name, object name and trailing bytes keep
// the defaults of BatchFile.
BatchFile BatchFileWithJobs(quint32 dataSize, std::vector<BatchItem> jobs) {
    BatchFile f;
    f.dataSize = dataSize;
    f.properties.push_back({"List", BatchValue::Collection(std::move(jobs))});
    return f;
}

// An empty list is a valid result; a missing "List" or one of another type throws. The reference
// points into `file`, which must outlive it.
const std::vector<BatchItem>& BatchJobs(const BatchFile& file) {
    const BatchValue* list = FindBatchProperty(file.properties, "List");
    if (list == nullptr || list->type != BatchType::Collection) {
        throw EBatchFileError(QStringLiteral("The batch file holds no job list."));
    }
    return list->items;
}

// Makes the ten-byte extended form: eight mantissa bytes, then 15 exponent bits biased by 16383
// and the sign. For 112, frexp gives 0.875 and 7, so the mantissa is E000000000000000 (hex) and
// the exponent 7 - 1 + 16383 = 16389, or 4005 (hex). The bytes are seven 00, then E0 05 40.
QByteArray ExtendedBytes(double v) {
    QByteArray out(10, '\0');
    quint64 mantissa = 0;
    int exponent = 0;
    // signbit also sees the sign of -0.0, which a comparison with 0 would miss. Zero itself takes
    // none of the branches below and keeps mantissa and exponent 0.
    const bool negative = std::signbit(v);
    if (std::isnan(v)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(v)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (v != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e); // 0.5 <= m < 1
        // A double has 53 significant bits, so the scaled number is whole and the cast loses
        // nothing; the shift by 11 fills the 64 bits.
        mantissa = quint64(std::ldexp(m, 53)) << 11;   // explicit integer bit on top
        // frexp's fraction lies below 1 while the format counts from 1 to below 2, hence one less
        // in the exponent.
        exponent = e - 1 + 16383;
    }
    for (int i = 0; i < 8; ++i) {
        out[i] = char((mantissa >> (8 * i)) & 0xFF);
    }
    const int top = exponent | (negative ? 0x8000 : 0);
    out[8] = char(top & 0xFF);
    out[9] = char((top >> 8) & 0xFF);
    return out;
}

// The inverse of ExtendedBytes. `b` must hold ten bytes, which is not checked here; Reader passes
// exactly ten.
double ExtendedValue(const QByteArray& b) {
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | quint8(b[i]);
    }
    const int top = quint8(b[8]) | (quint8(b[9]) << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;
    double v = 0;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit: nothing left means infinity, anything left
        // means not a number.
        v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa != 0) {
        // The mantissa is taken as a whole number, so its 63 places after the point are
        // subtracted: for 112 the power is 16389 - 16383 - 63 = -57.
        v = std::ldexp(double(mantissa), exponent - 16383 - 63);
    }
    return negative ? -v : v;
}

namespace {

class Writer {
public:
    QByteArray out;

    void Byte(int b) { out.append(char(b)); }
    // Emits the low `size` bytes: 320 in two bytes gives 40 01 (hex). A negative number arrives in
    // two's complement, so -1 gives FF in any size.
    void Le(quint64 v, int size) {
        for (int i = 0; i < size; ++i) {
            Byte(int((v >> (8 * i)) & 0xFF));
        }
    }
    // One length byte, then the text. The limit is checked before either is appended; `what`
    // serves the message only.
    void Short(const QByteArray& s, const QByteArray& what) {
        if (s.size() > kBatchMaxText) {
            throw EBatchFileError(
                QStringLiteral("%1 is %2 bytes long; a TMPGEnc batch job holds at most %3 bytes "
                               "there. Choose a shorter name: %4")
                    .arg(QString::fromUtf8(what))
                    .arg(s.size())
                    .arg(kBatchMaxText)
                    .arg(QString::fromLocal8Bit(s)));
        }
        Byte(int(s.size()));
        out.append(s);
    }
    // The closing zero stands where the next name's length would be, so a property name must not
    // be empty: it would read as the end of the item.
    void Item(const BatchItem& item) {
        for (const BatchProperty& p : item) {
            Short(p.name, "The property name " + p.name);
            Value(p.value, p.name);
        }
        Byte(0);
    }
    void Value(const BatchValue& v, const QByteArray& name) {
        Byte(int(v.type));
        switch (v.type) {
        case BatchType::Int8:
            Le(quint64(v.integer), 1);
            break;
        case BatchType::Int16:
            Le(quint64(v.integer), 2);
            break;
        case BatchType::Int32:
            Le(quint64(v.integer), 4);
            break;
        case BatchType::Extended:
            out.append(ExtendedBytes(v.real));
            break;
        case BatchType::String:
        case BatchType::Ident:
            Short(v.bytes, "The text of " + name);
            break;
        case BatchType::False:
        case BatchType::True:
            break;
        case BatchType::Binary:
            Le(quint64(v.bytes.size()), 4);
            out.append(v.bytes);
            break;
        case BatchType::Collection:
            // Each item is announced by 01 and the list closed by 00, so no count is stored and an
            // empty list is just its type and 00.
            for (const BatchItem& item : v.items) {
                Byte(1);
                Item(item);
            }
            Byte(0);
            break;
        }
    }
};

// Walks forward through the bytes. Each read passes Need before touching them, so `pos_` stays
// within the input.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    // The cast makes the byte FF read as 255; a signed char would give -1 and break lengths.
    int Byte(const char* what) {
        Need(1, what);
        return quint8(in_[pos_++]);
    }
    quint64 Le(int size, const char* what) {
        Need(size, what);
        quint64 v = 0;
        for (int i = size - 1; i >= 0; --i) {
            v = (v << 8) | quint8(in_[pos_ + i]);
        }
        pos_ += size;
        return v;
    }
    QByteArray Bytes(qint64 size, const char* what) {
        Need(size, what);
        QByteArray r = in_.mid(pos_, size);
        pos_ += size;
        return r;
    }
    QByteArray Short(const char* what) { return Bytes(Byte(what), what); }
    // Bytes has already moved past the compared part, so its size is taken off to report where
    // that part began.
    void Expect(const QByteArray& bytes, const char* what) {
        if (Bytes(bytes.size(), what) != bytes) {
            Fail(pos_ - bytes.size(), what);
        }
    }

    // `depth` is the number of collections around this item, 0 for the file's own properties.
    BatchItem Item(int depth) {
        BatchItem item;
        while (true) {
            const int length = Byte("a property name");
            if (length == 0) {
                return item;
            }
            BatchProperty p;
            p.name = Bytes(length, "a property name");
            p.value = Value(depth);
            item.push_back(std::move(p));
        }
    }

    BatchValue Value(int depth) {
        const qsizetype at = pos_;
        const int tag = Byte("a value type");
        BatchValue v;
        v.type = BatchType(tag);
        switch (v.type) {
        case BatchType::Int8:
            // The cast to the signed type restores negative numbers: the byte FF is read as 255
            // and becomes -1.
            v.integer = qint8(Le(1, "an integer"));
            break;
        case BatchType::Int16:
            v.integer = qint16(Le(2, "an integer"));
            break;
        case BatchType::Int32:
            v.integer = qint32(Le(4, "an integer"));
            break;
        case BatchType::Extended:
            v.real = ExtendedValue(Bytes(10, "an extended number"));
            break;
        case BatchType::String:
        case BatchType::Ident:
            v.bytes = Short("a text");
            break;
        case BatchType::False:
        case BatchType::True:
            break;
        case BatchType::Binary:
            v.bytes = Bytes(qint64(Le(4, "a byte block length")), "a byte block");
            break;
        case BatchType::Collection:
            // Checked before going down a level, so a damaged file cannot drive the recursion
            // without limit.
            if (depth >= kBatchMaxDepth) {
                throw EBatchFileError(
                    QStringLiteral("The batch file is damaged at byte %1: collections nested "
                                   "more than %2 deep.")
                        .arg(at)
                        .arg(kBatchMaxDepth));
            }
            while (true) {
                const qsizetype itemAt = pos_;
                const int mark = Byte("a collection item");
                if (mark == 0) {
                    break;
                }
                if (mark != 1) {
                    Fail(itemAt, "a collection item (it must start with 01)");
                }
                v.items.push_back(Item(depth + 1));
            }
            break;
        default:
            throw EBatchFileError(
                QStringLiteral("The batch file is damaged at byte %1: unknown value type %2.")
                    .arg(at)
                    .arg(tag));
        }
        return v;
    }

    qsizetype pos() const { return pos_; }
    QByteArray rest() const { return in_.mid(pos_); }

    [[noreturn]] void Fail(qsizetype at, const char* what) const {
        throw EBatchFileError(
            QStringLiteral("The batch file is damaged at byte %1: %2 is not valid.")
                .arg(at)
                .arg(QLatin1String(what)));
    }

private:
    void Need(qint64 size, const char* what) const {
        // Compares with what is left instead of adding `size` to the position, so a huge stored
        // block length cannot overflow the sum.
        if (size > in_.size() - pos_) {
            throw EBatchFileError(QStringLiteral("The batch file ends at byte %1 inside %2.")
                                      .arg(in_.size())
                                      .arg(QLatin1String(what)));
        }
    }

    // Only a reference, so the bytes must outlive the reader.
    const QByteArray& in_;
    qsizetype pos_ = 0;
};

// The explicit length 9 is needed because the head contains zero bytes, and the text would
// otherwise end after two.
const QByteArray kResourceHead("\xFF\x0A\x00JOB\x00\x30\x10", 9);
const QByteArray kSignature("RUZ0");

} // namespace

// The data size is written as `file` holds it, not computed from the properties.
QByteArray EncodeBatchFile(const BatchFile& file) {
    Writer w;
    w.out = kResourceHead;
    w.Le(file.dataSize, 4);
    w.out.append(kSignature);
    w.Short(file.className, "The class name");
    w.Short(file.objectName, "The object name");
    w.Item(file.properties);
    w.Byte(0); // no child objects
    w.out.append(file.trailing);
    return w.out;
}

// Reads the parts in the order EncodeBatchFile writes them; whatever follows the empty child list
// is kept in `trailing`, so encoding writes it again.
BatchFile DecodeBatchFile(const QByteArray& bytes) {
    Reader r(bytes);
    BatchFile f;
    r.Expect(kResourceHead, "the resource header");
    f.dataSize = quint32(r.Le(4, "the data size"));
    r.Expect(kSignature, "the component signature");
    f.className = r.Short("the class name");
    f.objectName = r.Short("the object name");
    f.properties = r.Item(0);
    if (r.Byte("the list of child objects") != 0) {
        r.Fail(r.pos() - 1, "the list of child objects (it must be empty)");
    }
    f.trailing = r.rest();
    return f;
}

// Takes finished bytes, so an encoding error arises before the file is touched. The two-argument
// arg fills both places in one pass, so a "%2" inside the path stays as it is.
void WriteBatchFile(const QString& path, const QByteArray& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const EWriteError& e) {
        throw EInOutError(
            QStringLiteral("The batch file %1 could not be written: %2. Nothing was started.")
                .arg(path, e.reason()));
    }
}

} // namespace pelm
