/*
 * Turns a project into the bytes of a project file and back, and works out the tree that the flat
 * list of records stands for. Writer and Reader handle the single elements: 32-bit little-endian
 * numbers, and texts with their length stored twice. WriteNode and ReadNode, like
 * EncodeProjectFile and ReadFile, must keep the same order of elements. DecodeProjectFile goes
 * through the bytes twice, first only to check and count, then to build. PlanProjectLoad takes the
 * decoded data and answers a parent index for each record, without touching a model. Refusals are
 * thrown as EProjectFileError.
 */
#include "project/ProjectFile.h"
#include "project/PlainId.h"

#include "project/ProjectModel.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace pelm {

bool ProjectMarkerHasLevels(int marker) {
    return marker == kProjectMarker || marker == kProjectMarker999 || marker == kProjectMarker998;
}

// kProjectMarker998 is absent here: its nodes have levels, but no default target and no menu
// picture.
bool ProjectMarkerHasDefaults(int marker) {
    return marker == kProjectMarker || marker == kProjectMarker999;
}

namespace {

// The first control character of `bytes` (U+0000-U+001F in UTF-8 as in the
// single-byte code page), -1 when there is none.
qsizetype ControlCharacterAt(const QByteArray& bytes) {
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there and count
    // as below 0x20. The bytes of a multi-byte UTF-8 character are all 0x80 or more, so scanning
    // bytes finds no false control character.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (quint8(bytes[i]) < 0x20)
            return i;
    return -1;
}

// ---- writing ----

class Writer {
public:
    void Int(int v) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        out_.append(b, 4);
    }
    void Bool(bool v) { Int(v ? 1 : 0); }
    // A text goes out as an Int length, one length byte and the UTF-8 bytes: "AB" becomes 2, 0, 0,
    // 0, 2, 65, 66. The limit counts bytes, not characters, so an accented letter uses up two or
    // more.
    void Str(const QString& s, const char* what) {
        const QByteArray bytes = s.toUtf8();
        if (bytes.size() > kProjectMaxText)
            throw EProjectFileError(
                QStringLiteral("The project cannot be saved: the %1 \"%2\" is %3 bytes long, "
                               "a project file holds at most %4. Please shorten it.")
                    .arg(QString::fromLatin1(what), s)
                    .arg(bytes.size())
                    .arg(kProjectMaxText));
        if (const qsizetype at = ControlCharacterAt(bytes); at >= 0)
            throw EProjectFileError(
                QStringLiteral("The project cannot be saved: the %1 \"%2\" holds the control "
                               "character %3, which a project file cannot keep. Please rename it.")
                    .arg(QString::fromLatin1(what), QString(s).replace(QChar(0), QChar(0xfffd)))
                    .arg(int(quint8(bytes[at]))));
        Int(int(bytes.size()));
        out_.append(char(quint8(bytes.size())));
        out_.append(bytes);
    }
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

void WriteNode(Writer& w, const ProjectFileNode& n, int marker) {
    w.Int(n.Level);
    w.Int(n.ImageIndex);
    for (int v : {n.Number, n.Seconds, n.Milliseconds, n.Frame, n.Still, n.HasAudio})
        w.Int(v);
    const std::pair<const QString*, const char*> texts[] = {{&n.TimeText, "chapter time"},
                                                            {&n.FileName, "file name"},
                                                            {&n.VfapiFile, "VFAPI file name"},
                                                            {&n.Timeout, "timeout target"},
                                                            {&n.SelectionId, "selection id"},
                                                            {&n.PlayItemId, "play item id"},
                                                            {&n.Bsn, "BSN"},
                                                            {&n.Wait, "wait"},
                                                            {&n.JumpTiming, "jump timing"},
                                                            {&n.LoopCount, "loop count"},
                                                            {&n.PlayItemLine, "play item line"},
                                                            {&n.Previous, "previous target"},
                                                            {&n.Next, "next target"},
                                                            {&n.Return, "return target"},
                                                            {&n.AudioFile, "audio file name"}};
    for (const auto& [text, what] : texts)
        w.Str(*text, what);
    if (ProjectMarkerHasDefaults(marker)) {
        w.Str(n.Default, "default target");
        w.Str(n.PictureFile, "menu picture file name");
    }
    // Empty targets at the end are dropped, but those in between stay, because a target is known
    // by its position in the list: "a", "", "b", "" is written with count 3.
    int count = int(n.Select.size());
    while (count > 0 && n.Select[count - 1].isEmpty())
        --count;
    w.Int(count);
    for (int k = 0; k < count; ++k)
        w.Str(n.Select[k], "selection target");
}

// ---- reading ----

// Reads the elements in order. A reader that keeps nothing checks every element
// as the other does and answers empty texts, so that a whole file can be checked
// without building anything.
class Reader {
public:
    // Only a reference to the bytes is held, so the caller's array must outlive the reader.
    Reader(const QByteArray& bytes, bool keep) : in_(bytes), keep_(keep) {}

    bool keeps() const { return keep_; }

    bool atEnd() const { return pos_ >= in_.size(); }
    qsizetype left() const { return in_.size() - pos_; }

    int Int(const char* what) {
        need(4, what);
        const int v = qFromLittleEndian<qint32>(in_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    bool Bool(const char* what) { return Int(what) == 1; }
    QString Str(const char* what) { return text(what, keep_); }
    // A node's selection id: a menu button takes it as its reference, which
    // names files and reaches the tools' command lines.
    QString Id(const char* what) {
        // The characters are made even in the checking pass, since the plain-name test needs them;
        // a bad id is thus found before anything is built. An empty id passes.
        const qsizetype at = pos_;
        const QString id = text(what, true);
        if (!IsPlainId(id))
            fail(at, QStringLiteral("the %1 \"%2\" is no plain name (letters, digits, \"-\", "
                                    "\"_\" and \".\")")
                         .arg(QString::fromLatin1(what), id));
        return keep_ ? id : QString();
    }
    // A count of elements that must follow, each `each` bytes at least: never
    // negative, never more than the bytes left can hold, never above `limit`.
    int Count(const char* what, int limit, int each = 5) {
        // The bytes left bound the count before a caller reserves or loops on it. With 100 bytes
        // left and 23 per element, 4 passes (92 bytes) and 5 is refused (115). The product is
        // taken in 64 bits because a large n would overflow an int.
        const qsizetype at = pos_;
        const int n = Int(what);
        if (n < 0 || n > limit || qint64(n) * each > left())
            fail(at,
                 QStringLiteral("the %1 %2 is impossible").arg(QString::fromLatin1(what)).arg(n));
        return n;
    }

    [[noreturn]] void fail(qsizetype at, const QString& why) const {
        throw EProjectFileError(QStringLiteral("The project file is damaged at byte %1: %2. "
                                               "The open project stays as it was.")
                                    .arg(at)
                                    .arg(why));
    }

private:
    // A text read and checked; its characters are made only when `keep`.
    QString text(const char* what, bool keep) {
        const qsizetype at = pos_;
        const int length = Int(what);
        if (length < 0 || length > kProjectMaxText)
            fail(at, QStringLiteral("the %1 has the impossible length %2")
                         .arg(QString::fromLatin1(what))
                         .arg(length));
        // The length is already within 0 .. kProjectMaxText here, so one call can cover both the
        // short length and the characters that follow it.
        need(1 + length, what);
        const int shortLength = quint8(in_[pos_]);
        if (shortLength != length)
            fail(at, QStringLiteral("the two lengths of the %1 differ (%2 and %3)")
                         .arg(QString::fromLatin1(what))
                         .arg(length)
                         .arg(shortLength));
        // fromRawData copies nothing: `bytes` only points into in_, and Text() makes a string of
        // its own from it.
        const QByteArray bytes =
            QByteArray::fromRawData(in_.constData() + pos_ + 1, qsizetype(length));
        if (const qsizetype bad = ControlCharacterAt(bytes); bad >= 0)
            fail(at, QStringLiteral("the %1 holds the control character %2")
                         .arg(QString::fromLatin1(what))
                         .arg(int(quint8(bytes[bad]))));
        pos_ += 1 + length;
        return keep ? Text(bytes) : QString();
    }
    void need(qsizetype n, const char* what) const {
        if (left() < n)
            fail(pos_,
                 QStringLiteral("the file ends inside the %1").arg(QString::fromLatin1(what)));
    }
    // Our own files are UTF-8; a text written in the older single-byte code page is
    // taken as Latin-1 instead of being garbled.
    static QString Text(const QByteArray& bytes) {
        // Validity decides for the whole text: 0xE4 followed by a plain letter is not valid UTF-8,
        // so all of it is read again as Latin-1. Bytes that are valid UTF-8 are taken as such,
        // whoever wrote them.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(bytes);
        if (utf8.hasError())
            return QString::fromLatin1(bytes);
        return s;
    }

    const QByteArray& in_;
    const bool keep_;
    qsizetype pos_ = 0;
};

ProjectFileNode ReadNode(Reader& r, int marker) {
    ProjectFileNode n;
    const bool levels = ProjectMarkerHasLevels(marker);
    // The older layout stores no level, so the marker stands in as the Level of each node.
    n.Level = levels ? r.Int("node level") : marker;
    n.ImageIndex = r.Int("node kind");
    n.Number = r.Int("item number");
    n.Seconds = r.Int("chapter seconds");
    n.Milliseconds = r.Int("chapter thousandths");
    n.Frame = r.Int("chapter frame");
    n.Still = r.Int("still flag");
    if (levels)
        n.HasAudio = r.Int("audio flag");
    QString* texts[] = {&n.TimeText,     &n.FileName, &n.VfapiFile, &n.Timeout,    &n.SelectionId,
                        &n.PlayItemId,   &n.Bsn,      &n.Wait,      &n.JumpTiming, &n.LoopCount,
                        &n.PlayItemLine, &n.Previous, &n.Next,      &n.Return};
    // The list gives the order of the texts in the file and must match WriteNode. The selection id
    // is picked out by its address, because it goes through Id() with its plain-name test.
    for (QString* t : texts)
        *t = t == &n.SelectionId ? r.Id("selection id") : r.Str("node text");
    if (levels)
        n.AudioFile = r.Str("audio file name");
    if (ProjectMarkerHasDefaults(marker)) {
        n.Default = r.Str("default target");
        n.PictureFile = r.Str("menu picture file name");
    }
    const int count = r.Count("selection count", 99);
    if (r.keeps())
        n.Select.reserve(count);
    for (int k = 0; k < count; ++k) {
        QString target = r.Str("selection target");
        if (r.keeps())
            n.Select << target;
    }
    return n;
}

// The smallest disc entry: two Ints and three empty Strs.
constexpr int kSmallestDiscEntry = 2 * 4 + 3 * 5;

// Reads the header into `d`, then every node record: kept in `d` when the reader
// keeps, else only counted. Answers the number of records.
size_t ReadFile(Reader& r, ProjectFileData& d, size_t records) {
    if (r.atEnd())
        r.fail(0, QStringLiteral("the file is empty"));
    // The marker comes first because it decides which parts follow. A value outside the known
    // three is not refused here; it selects the older layout.
    d.Marker = r.Int("marker");
    ProjectFileHeader& h = d.Header;
    h.VolumeID = r.Str("volume label");
    h.DiscType = r.Int("disc type");
    h.TvSystem = r.Int("TV system");
    h.NtscRate = r.Str("NTSC frame rate");
    h.EndLoop = r.Int("loop choice");
    h.MultipleIntros = r.Int("intro choice") == 1;
    if (h.MultipleIntros) {
        const int n = r.Count("intro count", 0x7fffffff);
        for (int i = 0; i < n; ++i) {
            QString intro = r.Str("intro file name");
            if (r.keeps())
                h.MIntro << intro;
        }
    } else {
        h.Intro = r.Str("intro file name");
    }
    h.Extro = r.Str("extro file name");
    h.ExtroLoop = r.Int("extro loop choice");
    h.ExtroLoopSec = r.Str("extro wait");
    h.binfile = r.Str("image file name");
    h.Pathtotmpgenc = r.Str("TMPGEnc path");
    h.cygwinUtils = r.Str("tools path");
    for (bool& b : h.Options)
        b = r.Bool("disc option");
    h.Option7 = r.Str("track pregap");
    h.Option8 = r.Str("front margin");
    h.Option9 = r.Str("rear margin");
    // With other markers no disc entries are stored, and the node records follow the margins
    // directly.
    if (d.Marker == kProjectMarker) {
        const int n = r.Count("disc entry count", 0x7fffffff, kSmallestDiscEntry);
        if (r.keeps())
            h.DiscEntries.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            ProjectFileDiscEntry e;
            e.Level = r.Int("disc entry level");
            e.ImageIndex = r.Int("disc entry kind");
            e.Text = r.Str("disc entry text");
            e.SourcePath = r.Str("disc entry source");
            e.ShortName = r.Str("disc entry name");
            if (r.keeps())
                h.DiscEntries.push_back(std::move(e));
        }
    }
    d.Nodes.reserve(records);
    size_t count = 0;
    // The file holds no record count: records follow one another up to the last byte, and one that
    // is cut short fails in need(). Each ReadNode moves forward or throws, so the loop ends.
    for (; !r.atEnd(); ++count) {
        ProjectFileNode n = ReadNode(r, d.Marker);
        if (r.keeps())
            d.Nodes.push_back(std::move(n));
    }
    return count;
}

} // namespace

// A text that cannot be stored throws before take(), so the caller never receives half a file. The
// older layout without levels can be read but not written.
QByteArray EncodeProjectFile(const ProjectFileData& data) {
    if (!ProjectMarkerHasLevels(data.Marker))
        throw EProjectFileError(
            QStringLiteral("Project files are written with marker 1000, 999 or 998, not %1.")
                .arg(data.Marker));
    const ProjectFileHeader& h = data.Header;
    Writer w;
    w.Int(data.Marker);
    w.Str(h.VolumeID, "volume label");
    w.Int(h.DiscType);
    w.Int(h.TvSystem);
    w.Str(h.NtscRate, "NTSC frame rate");
    w.Int(h.EndLoop);
    w.Int(h.MultipleIntros ? 1 : 0);
    if (h.MultipleIntros) {
        w.Int(int(h.MIntro.size()));
        for (const QString& s : h.MIntro)
            w.Str(s, "intro file name");
    } else {
        w.Str(h.Intro, "intro file name");
    }
    w.Str(h.Extro, "extro file name");
    w.Int(h.ExtroLoop);
    w.Str(h.ExtroLoopSec, "extro wait");
    w.Str(h.binfile, "image file name");
    w.Str(h.Pathtotmpgenc, "TMPGEnc path");
    w.Str(h.cygwinUtils, "tools path");
    for (bool b : h.Options)
        w.Bool(b);
    w.Str(h.Option7, "track pregap");
    w.Str(h.Option8, "front margin");
    w.Str(h.Option9, "rear margin");
    if (data.Marker == kProjectMarker) {
        w.Int(int(h.DiscEntries.size()));
        for (const ProjectFileDiscEntry& e : h.DiscEntries) {
            w.Int(e.Level);
            w.Int(e.ImageIndex);
            w.Str(e.Text, "disc entry");
            w.Str(e.SourcePath, "disc entry's source");
            w.Str(e.ShortName, "disc entry's name");
        }
    }
    for (const ProjectFileNode& n : data.Nodes)
        WriteNode(w, n, data.Marker);
    return w.take();
}

size_t ProjectFileRecordCount(const QByteArray& bytes) {
    Reader r(bytes, false);
    ProjectFileData unkept;
    return ReadFile(r, unkept, 0);
}

ProjectFileData DecodeProjectFile(const QByteArray& bytes) {
    // The first pass throws on damage before a text or record is kept, and its count lets the
    // second pass reserve room for the nodes once.
    const size_t records = ProjectFileRecordCount(bytes);
    Reader r(bytes, true);
    ProjectFileData d;
    ReadFile(r, d, records);
    return d;
}

namespace {

// `record` counts from 0 and the message from 1: index 4 is reported as record 5.
[[noreturn]] void Refuse(size_t record, const QString& why) {
    throw EProjectFileError(
        QStringLiteral("The project file is damaged: record %1 %2. The open project stays as "
                       "it was.")
            .arg(record + 1)
            .arg(why));
}

bool KnownKind(int image) {
    switch (image) {
    case imgMenu:
    case imgMovie:
    case imgChapter:
    case imgAudio:
    case imgSlideShow:
    case imgSlidePicture:
    case imgGeneratedMenu:
        return true;
    default:
        return false;
    }
}

// stack[k] is the last folder entry at level k (-1, "CD", at 0).
std::vector<int> PlanDiscEntries(const std::vector<ProjectFileDiscEntry>& entries) {
    std::vector<int> parent(entries.size(), ProjectLoadPlan::kDropped);
    std::vector<int> stack{-1};
    for (size_t i = 0; i < entries.size(); ++i) {
        const ProjectFileDiscEntry& e = entries[i];
        if (e.ImageIndex != isoUserFolder && e.ImageIndex != isoUserFile)
            continue;
        // The clamp keeps the CD entry on the stack and lets an entry lie at most one level below
        // the last folder: with the stack {-1, 0} a level of 7 becomes 2, so the parent is entry
        // 0. Only folders are pushed, so a file never becomes a parent.
        stack.resize(size_t(std::clamp(e.Level, 1, int(stack.size()))));
        parent[i] = stack.back();
        if (e.ImageIndex == isoUserFolder)
            stack.push_back(int(i));
    }
    return parent;
}

} // namespace

ProjectLoadPlan PlanProjectLoad(const ProjectFileData& data) {
    const auto& nodes = data.Nodes;
    ProjectLoadPlan plan;
    plan.parent.assign(nodes.size(), ProjectLoadPlan::kDropped);
    plan.discParent = PlanDiscEntries(data.Header.DiscEntries);
    // -1 stands for the root, which has no record, so it must be caught before indexing.
    auto image = [&](int i) { return i < 0 ? int(imgRoot) : nodes[size_t(i)].ImageIndex; };

    if (ProjectMarkerHasLevels(data.Marker)) {
        // stack[k] is the last kept record at level k (the root at 0).
        std::vector<int> stack{-1};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const ProjectFileNode& n = nodes[i];
            // Cutting the stack to the record's level leaves its parent on top: after records 0, 1
            // and 2 at levels 1, 2 and 3 the stack is {-1, 0, 1, 2}; a record of level 2 cuts it
            // to {-1, 0} and so lies below record 0.
            const int level = std::clamp(n.Level, 1, int(stack.size()));
            stack.resize(size_t(level));
            // The stack is already cut when an unknown kind is dropped, so deeper records that
            // follow it attach to the parent the dropped one would have had.
            if (!KnownKind(n.ImageIndex))
                continue;
            plan.parent[i] = stack.back();
            stack.push_back(int(i));
        }
    } else {
        // The older layout has no levels: each kind climbs by its own rule.
        std::vector<int> parentOf(nodes.size(), -1);
        auto up = [&](int c) { return c < 0 ? -1 : parentOf[size_t(c)]; };
        // c is the last kept record that is not a chapter, or -1 for the root; p is the level of
        // the record just before, whether kept or dropped.
        int c = -1;
        int p = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const ProjectFileNode& n = nodes[i];
            int parent = c;
            switch (n.ImageIndex) {
            case imgMenu:
                if (n.Level == p)
                    parent = up(c);
                else if (n.Level < p) {
                    // Climbs p - Level + 1 steps from c: going from level 3 to level 1 takes
                    // three. It stops at the root, and the 64-bit arithmetic keeps the difference
                    // of extreme levels from overflowing.
                    parent = c;
                    for (qint64 k = 0; k < qint64(p) - n.Level + 1 && parent >= 0; ++k)
                        parent = up(parent);
                }
                break;
            case imgMovie:
            case imgSlideShow:
                // A movie right after a movie becomes its sibling; after a menu it becomes the
                // menu's child.
                if (image(c) == imgMovie)
                    parent = up(c);
                break;
            case imgAudio:
            case imgSlidePicture:
                if (image(c) == n.ImageIndex)
                    parent = up(c);
                break;
            case imgChapter:
                break;
            default:
                p = n.Level;
                continue;
            }
            plan.parent[i] = parent;
            parentOf[i] = parent;
            // A chapter never becomes c, so several chapters in a row all get the same parent.
            if (n.ImageIndex != imgChapter)
                c = int(i);
            p = n.Level;
        }
    }

    // Both layouts are held to the same rules here. The parent of a kept record is the root or an
    // earlier kept record, so a tree can be built in record order.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int parent = plan.parent[i];
        if (parent == ProjectLoadPlan::kDropped)
            continue;
        if (image(parent) == imgChapter)
            Refuse(i, QStringLiteral("lies below a chapter"));
        if (nodes[i].ImageIndex == imgChapter && image(parent) != imgMovie)
            Refuse(i, QStringLiteral("is a chapter without a movie"));
    }
    return plan;
}

} // namespace pelm
