// Reading vcdxminfo's output: the description tree with its attribute
// records, progress lines and the tool's messages.
#include "production/StreamInfo.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

// vcdxminfo 2.0.1 on a 2 s PAL VideoCD movie ("v.mpg -i -p --gui"), shortened
// to two progress lines.
const char* const kRecorded = R"(<progress operation="scan" id="v.mpg" position="0" size="343952" />
<progress operation="scan" id="v.mpg" position="4648" size="343952" />
<mpeg-info src="v.mpg">
  <mpeg-properties>
    <version>1</version>
    <playing-time>1.970911</playing-time>
    <pts-offset>0.469089</pts-offset>
    <packets>148</packets>
    <bit-rate>1411200</bit-rate>
    <video-stream index="0">
       <!-- motion video stream -->
      <horizontal-size>352</horizontal-size>
      <vertical-size>288</vertical-size>
      <frame-rate>25.000000</frame-rate>
      <bit-rate>1150000</bit-rate>
    </video-stream>
    <audio-stream index="0">
       <!-- base audio stream -->
      <layer>2</layer>
      <sampling-frequency>44100</sampling-frequency>
      <bit-rate>229376</bit-rate>
      <mode>stereo</mode>
    </audio-stream>
  </mpeg-properties>
</mpeg-info>)";

// The tree keeps its open node between calls, so the lines have to arrive singly and in their
// order. split() keeps empty parts, so a blank line reaches addLine too.
void read(StreamTree& tree, const QString& text) {
    for (const QString& line : text.split(u'\n')) {
        tree.addLine(line);
    }
}

// Goes one level deep and keeps the order, so grandchildren are left out and one comparison covers
// both the number of children and their sequence.
QStringList childTexts(const StreamNode& node) {
    QStringList texts;
    for (const auto& c : node.children) {
        texts << c->text;
    }
    return texts;
}

} // namespace

TEST(StreamInfo, RecordedOutputBecomesTheTree) {
    StreamTree tree;
    read(tree, QString::fromUtf8(kRecorded));
    // Three top-level elements stand in the recording, yet one root results: addLine makes no node
    // from the two progress lines. An assertion is needed here because front() has no meaning on
    // an empty list.
    ASSERT_EQ(tree.roots().size(), 1u);
    const StreamNode& top = *tree.roots().front();
    // A node's text is the element's name, a blank and the value of its first attribute, so
    // src="v.mpg" gives "mpeg-info v.mpg".
    EXPECT_EQ(top.text, "mpeg-info v.mpg");
    ASSERT_TRUE(top.data);
    EXPECT_EQ(top.data->Count, 1);
    EXPECT_EQ(top.data->Name, "src");
    const StreamNode& props = *top.children.at(0);
    // Elements closed on their own line stay leaves, so the next one is their sibling. The comment
    // inside a stream element adds to the text of the node still open: "video-stream 0" becomes
    // "video-stream 0 -- motion video stream --". The bit-rate elements of the two streams are
    // missing here because they sit one level lower.
    EXPECT_EQ(
        childTexts(props),
        QStringList({"version 1", "playing-time 1.970911", "pts-offset 0.469089", "packets 148",
                     "bit-rate 1411200", "video-stream 0 -- motion video stream --",
                     "audio-stream 0 -- base audio stream --"}));
    // Places 0 to 4 hold the plain properties from version to bit-rate, which puts the video
    // stream at 5.
    const StreamNode& video = *props.children.at(5);
    EXPECT_EQ(video.children.at(0)->text, "horizontal-size 352");
    // An element with its text keeps the text in a record of count 0.
    ASSERT_TRUE(video.children.at(0)->data);
    EXPECT_EQ(video.children.at(0)->data->Count, 0);
    EXPECT_EQ(video.children.at(0)->data->Text, "352");
    EXPECT_EQ(tree.current(), nullptr); // the last closing tag climbed out
}

TEST(StreamInfo, ElementsAttributesCommentsAndClosingTags) {
    StreamTree tree;
    // A comment with no node yet goes nowhere.
    EXPECT_EQ(tree.ParseXML("<!-- first -->"), nullptr);
    EXPECT_TRUE(tree.empty());
    StreamNode* head = tree.ParseXML(R"(<?xml version="1.0"?>)");
    ASSERT_TRUE(head);
    // Both angle brackets go and the leading question mark turns into a blank, while the closing
    // question mark stays in the text.
    EXPECT_EQ(head->text, R"( xml version="1.0"?)");
    // With a node already in the tree, another line of this kind gives no node.
    EXPECT_EQ(tree.ParseXML("<?second?>"), nullptr);

    // The element has four attributes but the node keeps three: d="4" is dropped and Count says 3.
    // The blank inside "two words" must not split that value.
    StreamNode* four = tree.ParseXML(R"(<item a="1" b="two words" c="3" d="4">)");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->text, "item 1");
    ASSERT_TRUE(four->data);
    EXPECT_EQ(four->data->Count, 3);
    QStringList pairs;
    // The records form a chain in which each one holds the next, so the walk ends at the first
    // empty Next.
    for (const tValue* v = four->data.get(); v; v = v->Next.get()) {
        pairs << v->Name + "=" + v->Value;
    }
    EXPECT_EQ(pairs, QStringList({"a=1", "b=two words", "c=3"}));
    EXPECT_EQ(tree.current(), four);

    // A tag closed by "/>" gets its node under the open element but is not opened itself, so the
    // current node stays at item.
    StreamNode* empty = tree.ParseXML(R"(<leaf k="v"/>)");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "leaf v");
    EXPECT_EQ(tree.current(), four);
    StreamNode* withAttributes = tree.ParseXML(R"(<log level="warning">text</log>)");
    ASSERT_TRUE(withAttributes);
    EXPECT_EQ(withAttributes->text, "log ");     // text is kept only without attributes
    EXPECT_EQ(tree.ParseXML("<a><b>"), nullptr); // two tags of a kind the reader skips

    // A closing tag climbs one level: from item to the declaration's node above it, then from
    // there to no node at all. The declaration counts as an open parent although real XML never
    // closes one.
    tree.ParseXML("</item>");
    EXPECT_EQ(tree.current(), head);
    tree.ParseXML("</xml>");
    EXPECT_EQ(tree.current(), nullptr);
    // A closing tag at the top level changes nothing; the next opening tag is
    // a new top-level node.
    tree.ParseXML("</stray>");
    StreamNode* second = tree.ParseXML(R"(<mpeg-info src="progress.mpg">)");
    ASSERT_TRUE(second);
    // The declaration's node and mpeg-info are the two roots. The item with all it holds hangs
    // below the first one.
    EXPECT_EQ(tree.roots().size(), 2u);
    EXPECT_EQ(second->text, "mpeg-info progress.mpg");
}

TEST(StreamInfo, ProgressLinesAndMessages) {
    // The two flags are separate because a line can be recognised as progress and still lack
    // usable numbers, as with position="x". The last row holds the word progress only inside an
    // attribute's value and must not count.
    struct Case {
        const char* line;
        bool progress;
        bool numbers;
        qint64 position, size;
    } cases[] = {
        {R"(<progress operation="scan" id="v.mpg" position="4648" size="343952" />)", true, true,
         4648, 343952},
        {R"(  <progress operation="scan" id="progress.mpg" position="0" size="9" />)", true, true,
         0, 9},
        {R"(<progress operation="scan" position="x" size="343952" />)", true, false, 0, 0},
        {R"(<progress operation="scan" />)", true, false, 0, 0},
        {R"(<mpeg-info src="progress.mpg">)", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting at -1 tells a position of 0 that was read, as in the second row, from a
        // variable that was never written.
        qint64 position = -1;
        qint64 size = -1;
        EXPECT_EQ(IsProgressLine(c.line), c.progress);
        EXPECT_EQ(ReadProgressLine(c.line, position, size), c.numbers);
        if (c.numbers) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(size, c.size);
        }
    }
    // Both numbers exceed 2,147,483,647, the largest 32-bit int, so the check asks only for the
    // ratio: 3 of 6 thousand million has to come out as half of whatever maximum is chosen.
    const BarProgress big = ScaledProgress(3'000'000'000LL, 6'000'000'000LL);
    EXPECT_EQ(big.maximum / 2, big.position);
    // A position past the size is cut to the size, so 10 of 5 gives 5.
    EXPECT_EQ(ScaledProgress(10, 5).position, 5);

    // Of a log element only the inner text is the message, and a line without markup is returned
    // whole. Other elements and blank lines give an empty string, meaning there is nothing to
    // tell.
    EXPECT_EQ(StreamInfoMessage(R"(<log level="error">could not stat() file `x.mpg'</log>)"),
              "could not stat() file `x.mpg'");
    EXPECT_EQ(StreamInfoMessage("input mpeg stream has been deemed invalid -- aborting"),
              "input mpeg stream has been deemed invalid -- aborting");
    EXPECT_EQ(StreamInfoMessage("<version>1</version>"), "");
    EXPECT_EQ(StreamInfoMessage("   "), "");

    // An empty result means success, and it takes both exit code 0 and a tree with content. Exit
    // code 0 with an empty tree is still a failure that names the file, and exit code 1 is a
    // failure even when a tree was read. A message from the tool ends the text.
    StreamTree tree;
    EXPECT_TRUE(StreamInfoFailure("x.mpg", 1, tree, {"deemed invalid"}).endsWith("deemed invalid"));
    EXPECT_TRUE(StreamInfoFailure("x.mpg", 0, tree, {}).contains("x.mpg"));
    tree.ParseXML("<mpeg-info src=\"x.mpg\">");
    EXPECT_TRUE(StreamInfoFailure("x.mpg", 0, tree, {}).isEmpty());
    EXPECT_FALSE(StreamInfoFailure("x.mpg", 1, tree, {}).isEmpty());
}
