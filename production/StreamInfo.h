#pragma once
// Reading what vcdxminfo prints about an MPEG file: progress lines, its
// messages, and the XML description, one element per line, into a tree whose
// nodes carry the attributes of their tags. The "View" tab's stream tree and
// the menu check of a chosen menu MPEG read it the same way.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pelm {

// One attribute of a tag, chained; the first record of a chain carries the
// count. A record made for an element with its text on one line carries only
// Text, with Count 0.
struct tValue {
    QString Text;
    quint8 Count = 0; // first record: number of records (1 to 3), 0 for a text record
    QString Name;
    QString Value;
    std::unique_ptr<tValue> Next;
};

// The attributes after the tag name of the first tag of `line`: up to three
// name="value" pairs; none when a ">" comes before the first blank or the
// line has no pair.
std::unique_ptr<tValue> ParseAttributes(const QString& line);

// One element of the stream description.
struct StreamNode {
    QString text;
    std::unique_ptr<tValue> data; // the tag's attributes, or the text record
    StreamNode* parent = nullptr;
    std::vector<std::unique_ptr<StreamNode>> children;
};

// The stream description as a tree. ParseXML reads one line: an opening tag
// adds a node and descends, a closing tag climbs, an element with its text
// on one line or an empty element adds a leaf, a comment is appended to the
// current node's text, the first "<?" line becomes the top node.
class StreamTree {
public:
    // Adds the element of one line; returns the node added, if any.
    StreamNode* ParseXML(const QString& line);
    // One line of vcdxminfo's output: progress and log lines are not part of
    // the description; every other line goes to ParseXML.
    void addLine(const QString& line);
    void clear();
    bool empty() const { return roots_.empty(); }
    const std::vector<std::unique_ptr<StreamNode>>& roots() const { return roots_; }
    // The node under which the next element is added (XMLTreeNode).
    StreamNode* current() const { return current_; }

private:
    void add(std::unique_ptr<StreamNode> node, bool descend);
    std::vector<std::unique_ptr<StreamNode>> roots_;
    StreamNode* current_ = nullptr;
};

// True for a progress line (`<progress ... />`): such a line never joins the
// tree, whatever it holds.
bool IsProgressLine(const QString& line);

// Position and size of a progress line (`<progress ... position="p"
// size="s" />`); false for any other line and for values that are no numbers.
bool ReadProgressLine(const QString& line, qint64& position, qint64& size);

// A position and a maximum of `size` that fit a progress bar's int range.
struct BarProgress {
    int position = 0;
    int maximum = 0;
};
BarProgress ScaledProgress(qint64 position, qint64 size);

// The text of a message vcdxminfo prints instead of the description: a log
// element's text, or a line without markup; empty for anything else.
QString StreamInfoMessage(const QString& line);

// Why a vcdxminfo run gave no description (a non-zero exit code or no tree),
// with the tool's messages; empty when the tree stands.
QString StreamInfoFailure(const QString& file, int exitCode, const StreamTree& tree,
                          const QStringList& messages);

} // namespace pelm
