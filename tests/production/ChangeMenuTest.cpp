/*
 * Hand-written lines of vcdxminfo output go one by one into a StreamTree. From the tree come the
 * findings, and from the findings, with a preset, the verdict: 1 for a still menu, 0 for a motion
 * one. Other tests pin the node texts, the reading of progress lines, the vcdxminfo command and
 * the file names of a picture menu job. All input is strings, so no tool runs and no media file is
 * needed.
 */
#include "production/ChangeMenu.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

// The comment has a line of its own between the opening tag and the sizes, as the parser works
// line by line.
QString VideoStream(const QString& index, const QString& comment) {
    return "    <video-stream index=\"" + index + "\">\n       <!-- " + comment +
           " -->\n      <horizontal-size>352</horizontal-size>\n"
           "      <vertical-size>288</vertical-size>\n    </video-stream>\n";
}

// Here `before` stands ahead of the top element, where progress and log lines come. The streams
// follow two plain properties, so the first stream is child 2 of mpeg-properties.
QString Info(const QString& before, const QString& streams) {
    return before +
           "<mpeg-info src=\"m.mpg\">\n  <mpeg-properties>\n    <version>1</version>\n"
           "    <playing-time>0.4</playing-time>\n" +
           streams + "  </mpeg-properties>\n</mpeg-info>\n";
}

StreamTree Read(const QString& text) {
    StreamTree tree;
    // Text that ends in a newline splits into a last empty string, so addLine gets an empty line
    // too.
    for (const QString& line : text.split('\n'))
        tree.addLine(line);
    return tree;
}

} // namespace

TEST(MenuStreamProbe, VerdictsFromVcdxminfoOutput) {
    const QString progress =
        "<progress operation=\"scan\" id=\"m.mpg\" position=\"0\" size=\"146412\" />\n";
    const QString log = "<log level=\"warning\">mpeg stream contained no scan information (user) "
                        "data</log>\n";
    struct Case {
        const char* name;
        QString output;
        // Where a finding decides, the preset is the opposite of the expected verdict, so a
        // verdict that merely kept the preset would fail. In the last two cases nothing is found
        // and the preset comes through.
        int preset;
        QStringList findings;
        int still;
    };
    // Two still streams give one finding, not two. With both words in one comment, both findings
    // are listed and the later one, motion, decides.
    const Case cases[] = {
        {"vcd still, two pictures",
         Info(progress, VideoStream("1", "still picture stream") +
                            VideoStream("2", "secondary still picture stream")),
         0,
         {"Found Still Menu"},
         1},
        {"svcd still after a log line",
         Info(progress + log, VideoStream("1", "still picture stream")),
         0,
         {"Found Still Menu"},
         1},
        {"motion",
         Info(progress, VideoStream("0", "motion video stream")),
         1,
         {"Found Motion Menu"},
         0},
        {"still and motion in one node: last wins",
         Info("", VideoStream("0", "still and motion")),
         1,
         {"Found Still Menu", "Found Motion Menu"},
         0},
        {"no tree", progress + log, 1, {}, 1},
        {"top node without children", "<mpeg-info src=\"m.mpg\">\n</mpeg-info>\n", 0, {}, 0},
    };
    for (const Case& c : cases) {
        const StreamTree tree = Read(c.output);
        const QStringList findings = MenuStreamFindings(tree);
        EXPECT_EQ(findings, c.findings) << c.name;
        EXPECT_EQ(MenuStillFromFindings(findings, c.preset), c.still) << c.name;
    }
}

TEST(MenuStreamProbe, TreeShape) {
    const StreamTree tree =
        Read(Info("<log level=\"error\">x</log>\n", VideoStream("1", "still picture stream")));
    // The log line ahead of the element must not become a root of its own.
    ASSERT_EQ(tree.roots().size(), 1u);
    const StreamNode& top = *tree.roots().front();
    EXPECT_EQ(top.text, "mpeg-info m.mpg");
    const StreamNode& props = *top.children.at(0);
    EXPECT_EQ(props.text, "mpeg-properties");
    ASSERT_EQ(props.children.size(), 3u);
    EXPECT_EQ(props.children[0]->text, "version 1");
    // The comment is joined to the text of its stream's node and makes no child, so vertical-size
    // below is child 1, not 2.
    EXPECT_EQ(props.children[2]->text, "video-stream 1 -- still picture stream --");
    EXPECT_EQ(props.children[2]->children.at(1)->text, "vertical-size 288");

    // A closing tag at the top level leaves no current node: the next opening tag
    // starts a new top-level node.
    StreamTree t2 = Read("<a>\n</a>\n</b>\n<c x=\"1\" y=\"2\">\n<d k=\"v\"/>\n");
    ASSERT_EQ(t2.roots().size(), 2u);
    // Only the first attribute's value enters the text: y="2" is left out.
    EXPECT_EQ(t2.roots()[1]->text, "c 1");
    EXPECT_EQ(t2.roots()[1]->children.at(0)->text, "d v");
}

TEST(MenuStreamProbe, ProgressLinesAndCommand) {
    qint64 pos = 0, size = 0;
    EXPECT_TRUE(ReadProgressLine(
        "<progress operation=\"scan\" id=\"m\" position=\"2324\" size=\"146412\" />", pos, size));
    EXPECT_EQ(pos, 2324);
    EXPECT_EQ(size, 146412);
    EXPECT_FALSE(ReadProgressLine("<version>1</version>", pos, size));

    // The path comes first, with its inner quotes escaped by backslashes.
    EXPECT_EQ(StreamInfoRun("/usr/bin/vcdxminfo", "/m/a \"b\".mpg"),
              (ToolCommand{"/usr/bin/vcdxminfo", "\"/m/a \\\"b\\\".mpg\" -i -p --gui"}));
    const StillJob vcd = PictureMenuJob("/m/title.jpg", DiscType::Vcd20, "/w");
    // A VCD picture gives two streams, told apart by h and l, in the work folder; the finished
    // menu goes beside the picture.
    EXPECT_EQ(QStringList({vcd.hiStream, vcd.loStream, vcd.target}),
              QStringList({"/w/titleh.m1v", "/w/titlel.m1v", "/m/title.mpg"}));
    // An SVCD stream takes no extra letter. Only the last extension is cut, so "title.x.JPEG"
    // becomes "title.x".
    const StillJob svcd = PictureMenuJob("/m/title.x.JPEG", DiscType::Svcd, "/w");
    EXPECT_EQ(QStringList({svcd.hiStream, svcd.target}),
              QStringList({"/w/title.x.m2v", "/m/title.x.mpg"}));
}
