// Slide shows: the picture list's moves, the encoded file names and pasting
// into the project with its chain of links.
#include "ProjectFixture.h"

#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"
#include "project/NewProject.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"
#include "project/SlideShow.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Each test builds its own Pasted, so ids and counters start from a new project. at() dereferences
// the node's data unchecked, so it needs a non-null node that carries a detail record.
struct Pasted {
    ProjectModel m;
    Pasted() { NewProject(m); }
    aDetail& at(TreeNode* node) { return *node->data(); }
};

// Gathers the texts of the top rows in order and leaves out their child lines, so one list
// comparison covers a whole reordering.
QStringList TopTexts(const NodeTree& list) {
    QStringList out;
    for (int i = 0; i < list.topCount(); ++i)
        out << list.top(i)->Text;
    return out;
}

} // namespace

// Checks the full set of links. A show under a menu is entered from that menu, runs from picture
// to picture and goes back to the menu at both ends.
TEST(SlideShowPaste, ThreePicturesUnderTheMainMenuAreChainedAndReturnToIt) {
    Pasted p;
    ProjectModel& m = p.m;
    TreeNode* menu = MakeStillMainMenu(m);
    // The movie goes in first and takes the menu's first place, which is why the show is expected
    // as child 1 and on key 2.
    AddMPEGFile(m, "/v/movie.mpg", menu);
    m.Tree.select(menu);
    const QStringList before = m.TargetList;

    ASSERT_EQ(PasteSlideShow(m, {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}, "/app"), SlidePaste::Added);

    ASSERT_EQ(menu->count(), 2);
    TreeNode* show = menu->child(1);
    EXPECT_EQ(show->ImageIndex, imgSlideShow);
    // The id is made of the show's number and the picture's number, both counted from 0. The show
    // node carries the same id as its first picture, slideshow-0-0.
    EXPECT_EQ(show->Text, "Slideshow (slideshow-0-0)");
    const aDetail& s = p.at(show);
    EXPECT_EQ(s.SelectionId, "slideshow-0-0");
    EXPECT_EQ(s.PlayItemId, "slideshow-0-0");
    EXPECT_EQ(s.FileName, "/app/slideshow/a.mpg");
    // Because the show stands for its first picture, its Next and Default point at the second
    // picture, slideshow-0-1, and not at its own first child.
    EXPECT_EQ(s.Next, "slideshow-0-1");
    EXPECT_EQ(s.Default, "slideshow-0-1");
    EXPECT_EQ(s.Previous, "smenu-0");
    EXPECT_EQ(s.Return, "smenu-0");
    EXPECT_TRUE(s.PlayItemLine.isEmpty());
    EXPECT_EQ(s.Still, 1);
    EXPECT_EQ(s.Kind, kindSlideShow);
    EXPECT_EQ(s.Number, 1);
    EXPECT_EQ(s.Bsn, "1");
    EXPECT_EQ(s.Wait, "-1");
    EXPECT_EQ(s.JumpTiming, "delayed");
    EXPECT_EQ(s.LoopCount, "1");
    EXPECT_TRUE(s.Timeout.isEmpty());

    ASSERT_EQ(show->count(), 3);
    struct Expect {
        const char* id;
        const char* file;
        const char* previous;
        const char* next;
    };
    // The expected chain is smenu-0, 0-0, 0-1, 0-2, smenu-0. The first picture's Previous and the
    // last picture's Next leave the show, and the links between them name the neighbours.
    const Expect pictures[] = {
        {"slideshow-0-0", "/app/slideshow/a.mpg", "smenu-0", "slideshow-0-1"},
        {"slideshow-0-1", "/app/slideshow/b.mpg", "slideshow-0-0", "slideshow-0-2"},
        {"slideshow-0-2", "/app/slideshow/c.mpg", "slideshow-0-1", "smenu-0"},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TreeNode* node = show->child(k);
        const aDetail& d = p.at(node);
        EXPECT_EQ(node->ImageIndex, imgSlidePicture);
        // A picture's text holds the whole path of its encoded file, while the show's text has
        // only the word Slideshow before the id.
        EXPECT_EQ(node->Text, QString(pictures[k].file) + " (" + pictures[k].id + ")");
        EXPECT_EQ(d.SelectionId, pictures[k].id);
        EXPECT_EQ(d.PlayItemId, pictures[k].id);
        EXPECT_EQ(d.FileName, pictures[k].file);
        EXPECT_EQ(d.Previous, pictures[k].previous);
        EXPECT_EQ(d.Next, pictures[k].next);
        EXPECT_EQ(d.Default, pictures[k].next);
        EXPECT_EQ(d.Return, "smenu-0");
        EXPECT_EQ(d.Kind, kindSlideShow);
        EXPECT_EQ(d.Wait, "-1");
    }
    // The reference is the picture's id with an s in front, so slideshow-0-1 gives sslideshow-0-1.
    // The show node above has an empty line instead.
    EXPECT_EQ(p.at(show->child(1)).PlayItemLine, "      <play-item ref=\"sslideshow-0-1\"/>");

    // The menu's next free key leads to the show; its Next stays on the movie.
    EXPECT_EQ(p.at(menu).select(2), "slideshow-0-0");
    EXPECT_NE(p.at(menu).Next, "slideshow-0-0");
    // Three pictures add a single target, the show's own id. The ids of the second and third
    // picture are not entered.
    EXPECT_EQ(m.TargetList, before + QStringList{"slideshow-0-0"});
    EXPECT_EQ(m.SlideShowCount, 1);
    EXPECT_TRUE(m.ProjectChanged);
    // No bytes and no disc entries come with a slide show.
    EXPECT_EQ(m.ProjectSizeBytes, 0);
}

// The counterpart of the menu that already held a movie: with no child before it, the show gets
// key 1 and also becomes the menu's Next and Default.
TEST(SlideShowPaste, AChildlessMenuTakesTheShowAsNextAndDefault) {
    Pasted p;
    TreeNode* menu = MakeStillMainMenu(p.m);
    p.m.Tree.select(menu);
    const int entries = p.m.Iso.count();
    ASSERT_EQ(PasteSlideShow(p.m, {"/p/a.jpg"}, "/app"), SlidePaste::Added);
    EXPECT_EQ(p.at(menu).select(1), "slideshow-0-0");
    EXPECT_EQ(p.at(menu).Next, "slideshow-0-0");
    EXPECT_EQ(p.at(menu).Default, "slideshow-0-0");
    EXPECT_EQ(p.m.Iso.count(), entries);
}

// The root gives the show no menu id to return to, so both ends of the chain are endlist.
TEST(SlideShowPaste, OnePictureUnderTheRootEndsTheDiscBothWays) {
    Pasted p;
    p.m.Tree.select(nullptr); // nothing selected: the root takes it
    ASSERT_EQ(PasteSlideShow(p.m, {"/p/only.bmp"}, "/app"), SlidePaste::Added);
    EXPECT_EQ(p.m.Tree.selected(), p.m.RootNode);
    TreeNode* show = p.m.RootNode->lastChild();
    ASSERT_EQ(show->count(), 1);
    // With a single picture there is no slideshow-0-1 to go on to, so the show takes the same Next
    // as its last picture.
    EXPECT_EQ(p.at(show).Next, "endlist");
    EXPECT_EQ(p.at(show).Previous, "endlist");
    EXPECT_EQ(p.at(show->child(0)).Next, "endlist");
    EXPECT_EQ(p.at(show->child(0)).Default, "endlist");
    EXPECT_EQ(p.at(show->child(0)).Previous, "endlist");
}

// A paste that is refused or has no pictures must leave nodes, targets, keys, the show counter and
// the changed mark as they were.
TEST(SlideShowPaste, RefusalsAndAnEmptyListChangeNothing) {
    Pasted p;
    ProjectModel& m = p.m;
    TreeNode* menu = MakeStillMainMenu(m);
    TreeNode* movie = AddMPEGFile(m, "/v/movie.mpg", menu);
    m.Tree.select(m.RootNode);
    ASSERT_EQ(PasteSlideShow(m, {"/p/a.jpg"}, "/app"), SlidePaste::Added);
    TreeNode* show = m.RootNode->lastChild();
    // The paste above has just set this mark. It is cleared here so that the check further down
    // can tell whether a later call sets it again.
    m.ProjectChanged = false;
    const int nodes = m.Tree.count();
    const QStringList targets = m.TargetList;

    // Three kinds of node cannot take a show: a movie, a show and a picture inside a show. All
    // three get the same message, although its text speaks only of a mpeg.
    for (TreeNode* refused : {movie, show, show->child(0)}) {
        SCOPED_TRACE(refused->Text.toStdString());
        // A new script for each target keeps the messages apart, so seen().at(0) below belongs to
        // this paste and not to the one before.
        ScriptedPrompt script;
        script.expectMessage(pbOk, "You cant add a Slideshow to a mpeg.");
        m.Tree.select(refused);
        EXPECT_EQ(PasteSlideShow(m, {"/p/b.jpg"}, "/app"), SlidePaste::Refused);
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
        EXPECT_EQ(script.seen().at(0).caption, "Menuitems");
    }
    // The menu would accept a show, as the last paste of this test proves, so the Empty result
    // here comes from the list and not from the selected node.
    m.Tree.select(menu);
    EXPECT_EQ(PasteSlideShow(m, {}, "/app"), SlidePaste::Empty);
    EXPECT_EQ(m.Tree.count(), nodes);
    EXPECT_EQ(m.TargetList, targets);
    EXPECT_EQ(m.SlideShowCount, 1);
    EXPECT_FALSE(m.ProjectChanged);
    // Key 2 is the one a show would have taken, since the movie is the menu's only child.
    EXPECT_TRUE(p.at(menu).select(2).isEmpty());

    // The next show gets the next number.
    ASSERT_EQ(PasteSlideShow(m, {"/p/b.jpg", "/p/c.jpg"}, "/app"), SlidePaste::Added);
    // The first show used number 0. The three refusals and the empty list used up none, so this
    // one is number 1 and its second picture is slideshow-1-1.
    EXPECT_EQ(menu->lastChild()->Text, "Slideshow (slideshow-1-0)");
    EXPECT_EQ(p.at(menu->lastChild()->child(1)).SelectionId, "slideshow-1-1");
}

// Saves, loads and saves again. Equal bytes show that what the file stores survives the trip, and
// the node texts are compared as well because the tree shows them to the user.
TEST(SlideShowPaste, APastedShowSavesAndLoadsBackWithItsLinksAndNumbering) {
    Pasted p;
    ProjectModel& m = p.m;
    TreeNode* menu = MakeStillMainMenu(m);
    m.Tree.select(menu);
    ASSERT_EQ(PasteSlideShow(m, {"/p/a.jpg", "/p/b.jpg"}, "/app"), SlidePaste::Added);
    ProjectFileData saved;
    saved.Nodes = ProjectNodes(m);
    const QByteArray bytes = EncodeProjectFile(saved);

    ProjectModel loaded;
    const ProjectFileData d = DecodeProjectFile(bytes);
    // The loaded model does not go through NewProject. It is reset, given its disc layout and then
    // filled from the decoded file, in that order.
    ResetProjectForNew(loaded);
    BuildDiscLayout(loaded, DiscType::Vcd20);
    BuildProjectFromFile(loaded, d, PlanProjectLoad(d), {});
    ProjectFileData again;
    again.Nodes = ProjectNodes(loaded);
    EXPECT_EQ(EncodeProjectFile(again), bytes);
    QStringList texts, loadedTexts;
    for (TreeNode* n : m.Tree.nodes())
        texts << n->Text;
    for (TreeNode* n : loaded.Tree.nodes())
        loadedTexts << n->Text;
    EXPECT_EQ(loadedTexts, texts);
    // The next show after a load does not take a stored show's ids.
    loaded.Tree.select(loaded.RootNode);
    // The stored show has number 0, so loading must bring the counter past it. A counter left at 0
    // would give this show the ids slideshow-0-0 again.
    ASSERT_EQ(PasteSlideShow(loaded, {"/p/c.jpg"}, "/app"), SlidePaste::Added);
    EXPECT_EQ(loaded.RootNode->lastChild()->Text, "Slideshow (slideshow-1-0)");
}

TEST(SlideShowFiles, NamesThatWouldMeetInOneFileAreMadeDistinct) {
    // The first two names differ only in case, and the next two only in their extension, which
    // .mpg replaces. The last one meets no other and keeps its plain name.
    const QStringList pictures = {"/a/IMG_0001.jpg", "/b/img_0001.JPG", "/c/x.jpg", "/c/x.bmp",
                                  "/c/plain.jpeg"};
    const QStringList files = SlideShowFiles("/app", pictures);
    ASSERT_EQ(files.size(), 5);
    EXPECT_EQ(files[4], "/app/slideshow/plain.mpg");
    // Comparing in lower case counts two names as one if a file system that ignores case would do
    // so.
    QStringList lower;
    for (const QString& f : files)
        lower << f.toLower();
    lower.removeDuplicates();
    EXPECT_EQ(lower.size(), 5) << files.join(" ").toStdString();
    // Both names of a clashing pair get a hyphen and eight hex digits, not just the later one.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        EXPECT_TRUE(files[i].contains(QRegularExpression("/slideshow/(IMG_0001|img_0001|x)-"
                                                         "[0-9a-f]{8}\\.mpg$")));
    }
    // The same list names the same files every time, and convert and paste agree.
    EXPECT_EQ(SlideShowFiles("/app", pictures), files);
    ProjectModel m;
    NewProject(m);
    ASSERT_EQ(PasteSlideShow(m, pictures, "/app"), SlidePaste::Added);
    TreeNode* show = m.RootNode->lastChild();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(show->child(k)->data()->FileName, files[k]);
    // One picture chosen twice keeps its plain name.
    EXPECT_EQ(SlideShowFiles("/app", {"/a/s.jpg", "/a/s.jpg"}),
              QStringList({"/app/slideshow/s.mpg", "/app/slideshow/s.mpg"}));
}

// A picture is a top row with its file name and two child lines, the full path and the size. The
// calls accept any of these three rows and act on the picture they belong to.
TEST(SlidePictureList, AddUpDownDropAndDeleteActOnWholePictures) {
    NodeTree list;
    AddSlidePicture(list, "/p/b.jpg", {4, 3});
    AddSlidePicture(list, "/p/a.jpg", {640, 480});
    AddSlidePicture(list, "/p/c.jpg", {1, 1});
    EXPECT_EQ(TopTexts(list), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    // This pointer is used again after the moves below, so a move has to keep the node itself
    // rather than replace it with a copy.
    TreeNode* a = list.top(1);
    ASSERT_EQ(a->count(), 2);
    EXPECT_EQ(a->child(0)->Text, "/p/a.jpg");
    EXPECT_EQ(a->child(1)->Text, "Size: 640x480");
    EXPECT_EQ(SlidePicturePaths(list), QStringList({"/p/b.jpg", "/p/a.jpg", "/p/c.jpg"}));

    // Up on the first and Down on the last do nothing.
    EXPECT_FALSE(MoveSlidePictureUp(list, list.top(0)));
    EXPECT_FALSE(MoveSlidePictureDown(list, list.top(2)->child(1)));
    EXPECT_EQ(TopTexts(list), QStringList({"b.jpg", "a.jpg", "c.jpg"}));

    // A path or size line moves its picture, never itself.
    EXPECT_TRUE(MoveSlidePictureUp(list, a->child(1)));
    EXPECT_EQ(TopTexts(list), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(a->count(), 2);
    EXPECT_TRUE(MoveSlidePictureDown(list, a->child(0)));
    EXPECT_EQ(TopTexts(list), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_TRUE(MoveSlidePictureDown(list, a));
    EXPECT_EQ(TopTexts(list), QStringList({"b.jpg", "c.jpg", "a.jpg"}));

    // A drop on a picture, on one of its lines or on empty space makes the
    // dragged picture (also when a line of it was dragged) the last one.
    EXPECT_TRUE(DropSlidePicture(list, list.top(0)->child(0), list.top(1)->child(1)));
    EXPECT_EQ(TopTexts(list), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_TRUE(DropSlidePicture(list, list.top(0), nullptr));
    EXPECT_EQ(TopTexts(list), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    for (int i = 0; i < list.topCount(); ++i)
        EXPECT_EQ(list.top(i)->count(), 2);

    // Del on a size line deletes its picture with both lines.
    DeleteSlidePicture(list, list.top(1)->child(1));
    EXPECT_EQ(TopTexts(list), QStringList({"a.jpg", "c.jpg"}));
    // The count includes child lines: two pictures of three rows each make 6. Had only the size
    // line gone, 8 of the 9 rows would be left.
    EXPECT_EQ(list.count(), 6);
}
