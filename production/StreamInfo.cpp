/*
 * Turns the output of vcdxminfo into a tree, one line per call. The current node is the only
 * memory between the calls, so the lines must come in document order. There is no real XML parser
 * behind it: ParseXML counts brackets to tell the kinds of element apart and leaves the attributes
 * to ParseAttributes. The functions for progress and messages look at one line at a time and do
 * not touch the tree.
 */
#include "production/StreamInfo.h"

#include <algorithm>
#include <limits>

namespace pelm {

namespace {

// Occurrences of `sub`; each search restarts one character after the last find.
int CountSubstr(const QString& s, const QString& sub) {
    int count = 0;
    for (qsizetype at = s.indexOf(sub); at >= 0; at = s.indexOf(sub, at + 1)) {
        ++count;
    }
    return count;
}

bool IsToolMessage(const QString& trimmed) {
    return trimmed.startsWith(QLatin1String("<progress")) ||
           trimmed.startsWith(QLatin1String("<log"));
}

// The text between `open` (after its first occurrence) and the next `close`.
QString Between(const QString& line, const QString& open, const QString& close) {
    const qsizetype from = line.indexOf(open);
    if (from < 0) {
        return {};
    }
    const qsizetype start = from + open.size();
    const qsizetype end = line.indexOf(close, start);
    // Without a closing mark the rest of the line is taken, so a comment that goes on in the next
    // line still gives its first part.
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

constexpr int kMaxAttributes = 3;

} // namespace

std::unique_ptr<tValue> ParseAttributes(const QString& line) {
    const qsizetype lt = line.indexOf(u'<');
    if (lt < 0) {
        return nullptr;
    }
    const qsizetype blank = line.indexOf(u' ', lt);
    const qsizetype gt = line.indexOf(u'>', lt);
    // In <title>My film</title> the first blank lies in the text and not in the tag, so what
    // follows it must not be read as attributes.
    if (blank < 0 || (gt >= 0 && gt < blank)) {
        return nullptr;
    }
    QString rest = line.mid(blank + 1);
    std::unique_ptr<tValue> first;
    tValue* last = nullptr;
    int count = 0;
    // For size="10" id="2"> the first round finds =" at 4 and the closing quote at 8, which gives
    // size and 10, and goes on at 10 with id="2">. The second round leaves an empty rest, which
    // ends the loop. A pair without its closing quote also ends it, and the pairs read so far are
    // kept.
    while (count < kMaxAttributes && rest != QLatin1String(">") && rest.contains(u'=')) {
        const qsizetype open = rest.indexOf(QLatin1String("=\""));
        if (open < 0) {
            break;
        }
        const qsizetype close = rest.indexOf(u'"', open + 2);
        if (close < 0) {
            break;
        }
        auto record = std::make_unique<tValue>();
        record->Name = rest.left(open).trimmed();
        record->Value = rest.mid(open + 2, close - open - 2);
        // Past the closing quote and the blank (or "/", ">") after it.
        rest = rest.mid(close + 2);
        // Taken before the move empties `record`. `last` then links the next record without a walk
        // along the chain.
        tValue* raw = record.get();
        if (last) {
            last->Next = std::move(record);
        } else {
            first = std::move(record);
        }
        last = raw;
        ++count;
    }
    if (first) {
        first->Count = quint8(count);
    }
    return first;
}

void StreamTree::clear() {
    roots_.clear();
    current_ = nullptr;
}

void StreamTree::add(std::unique_ptr<StreamNode> node, bool descend) {
    StreamNode* raw = node.get();
    // With no current node the new one becomes a root and is made current, whatever `descend`
    // says.
    if (!current_) {
        roots_.push_back(std::move(node));
        current_ = raw;
        return;
    }
    node->parent = current_;
    current_->children.push_back(std::move(node));
    if (descend) {
        current_ = raw;
    }
}

StreamNode* StreamTree::ParseXML(const QString& line) {
    if (line.isEmpty() || !line.contains(u'<')) {
        return nullptr;
    }
    const qsizetype lt = line.indexOf(u'<');
    // A "<" at the very end of the line gives a null character, which matches none of the special
    // cases below.
    const QChar c = lt + 1 < line.size() ? line[lt + 1] : QChar();
    if (c == u'?') {
        if (!roots_.empty()) {
            return nullptr;
        }
        auto node = std::make_unique<StreamNode>();
        node->text = QLatin1Char(' ') + Between(line, QStringLiteral("<?"), QStringLiteral(">"));
        StreamNode* raw = node.get();
        add(std::move(node), true);
        return raw;
    }
    if (c == u'/') {
        // Closing a root leaves no current node, and a surplus closing tag is then ignored.
        if (current_) {
            current_ = current_->parent;
        }
        return nullptr;
    }
    if (c == u'!') {
        if (current_) {
            current_->text +=
                QLatin1Char(' ') + Between(line, QStringLiteral("<!"), QStringLiteral(">"));
        }
        return nullptr;
    }
    // The counts overlap: "</" is also counted as "<", and "/>" as ">". So <a>text</a> has two
    // opens, two closes and one end tag, while <a x="1"/> has one of each bracket and one empty
    // mark.
    const int opens = CountSubstr(line, QStringLiteral("<"));
    const int closes = CountSubstr(line, QStringLiteral(">"));
    const int endTags = CountSubstr(line, QStringLiteral("</"));
    const int empties = CountSubstr(line, QStringLiteral("/>"));
    // The name ends at whichever comes first, ">" or a blank, or at the end of the line when
    // neither is there.
    qsizetype nameEnd = line.size();
    for (const QChar stop : {QChar(u'>'), QChar(u' ')}) {
        const qsizetype at = line.indexOf(stop, lt);
        if (at >= 0 && at < nameEnd) {
            nameEnd = at;
        }
    }
    const QString name = line.mid(lt + 1, nameEnd - lt - 1);
    auto node = std::make_unique<StreamNode>();
    node->data = ParseAttributes(line);
    const QString firstValue = node->data ? node->data->Value : QString();
    bool descend = false;
    if (opens == 1 && closes == 1 && empties == 0) {
        node->text = node->data ? name + QLatin1Char(' ') + firstValue : name;
        descend = true;
    } else if (opens == 2 && closes == 2 && endTags == 1) {
        if (!node->data) {
            node->data = std::make_unique<tValue>();
            node->data->Text = Between(line, QStringLiteral(">"), QStringLiteral("</"));
        }
        node->text = name + QLatin1Char(' ') + node->data->Text;
    } else if (opens == 1 && empties == 1) {
        // `descend` stays false, since no closing tag will follow to climb back up.
        node->text = node->data ? name + QLatin1Char(' ') + firstValue : name;
    } else {
        // Any other shape, such as a tag that runs over several lines, adds nothing and leaves the
        // current node as it was.
        return nullptr;
    }
    StreamNode* raw = node.get();
    add(std::move(node), descend);
    return raw;
}

void StreamTree::addLine(const QString& line) {
    if (!IsToolMessage(line.trimmed())) {
        ParseXML(line);
    }
}

bool IsProgressLine(const QString& line) {
    return line.trimmed().startsWith(QLatin1String("<progress"));
}

BarProgress ScaledProgress(qint64 position, qint64 size) {
    position = std::clamp<qint64>(position, 0, std::max<qint64>(size, 0));
    // Halving both keeps their ratio. A size of 6000000000 at position 3000000000 takes two rounds
    // and ends as 1500000000 and 750000000.
    while (size > std::numeric_limits<int>::max()) {
        size /= 2;
        position /= 2;
    }
    return {int(position), int(std::max<qint64>(size, 0))};
}

bool ReadProgressLine(const QString& line, qint64& position, qint64& size) {
    if (!IsProgressLine(line)) {
        return false;
    }
    const qsizetype at = line.indexOf(QLatin1String("position="));
    if (at < 0) {
        return false;
    }
    // Both values are searched from here on, so the size must stand after the position in the
    // line.
    const QString rest = line.mid(at);
    bool okPos = false;
    bool okSize = false;
    const qint64 p =
        Between(rest, QStringLiteral("position=\""), QStringLiteral("\"")).toLongLong(&okPos);
    const qint64 s =
        Between(rest, QStringLiteral("size=\""), QStringLiteral("\"")).toLongLong(&okSize);
    // The caller's variables are set only when both numbers are good; otherwise they keep their
    // old values.
    if (!okPos || !okSize) {
        return false;
    }
    position = p;
    size = s;
    return true;
}

QString StreamInfoMessage(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("<log"))) {
        const qsizetype gt = trimmed.indexOf(u'>');
        const qsizetype end = trimmed.lastIndexOf(QLatin1String("</log>"));
        // A log line without its end tag gives everything after the opening tag.
        return gt < 0 ? QString() : trimmed.mid(gt + 1, (end > gt ? end : trimmed.size()) - gt - 1);
    }
    return trimmed.contains(u'<') ? QString() : trimmed;
}

QString StreamInfoFailure(const QString& file, int exitCode, const StreamTree& tree,
                          const QStringList& messages) {
    if (exitCode == 0 && !tree.empty()) {
        return {};
    }
    QString text = QStringLiteral("vcdxminfo could not describe %1").arg(file);
    text += messages.isEmpty() ? QStringLiteral(" (exit code %1).").arg(exitCode)
                               : QStringLiteral(":\n") + messages.join(u'\n');
    return text;
}

} // namespace pelm
