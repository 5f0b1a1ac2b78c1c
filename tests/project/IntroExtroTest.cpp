/*
 * Runs intro, extro and delete commands on an in-memory project and compares what is left: the
 * disc folder entries, the target list, the key selections and the links between records. Nearly
 * every test builds a project with menus and movies, issues one command and then reads the model
 * back, so the order in which items are added fixes the ids and positions expected later. The
 * deletion tests also check that pointers to the current record do not outlive it. One of them
 * goes as far as building the disc description and checking its playback for errors and
 * unreachable parts.
 */
#include "project/IntroExtro.h"
#include "MenuProjectFixture.h"
#include "platform/ScriptedPrompt.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

using Project = MenuProject;

// Unused keys come back as empty strings, so an expected list needs four entries even when one
// movie is left.
QStringList Selects(const aDetail& d) {
    QStringList out;
    for (int k = 1; k <= 4; ++k)
        out << d.select(k);
    return out;
}

} // namespace

// Adds the same two files with multiple intros on and off. With them on, the ids count up,
// sintro-0 then sintro-1; with them off, the second file takes sintro-0 again because it stands in
// for the first.
TEST(Intros, SingleMultipleAndCleared) {
    struct Case {
        bool multiple;
        QStringList files;
        QStringList ids;    // appended to TargetList
        QString mintroText; // shown in the choice box
        int entries;        // track entries before Clear
    };
    const Case cases[] = {
        {true, {"/v/i1.mpg", "/v/i2.mpg"}, {"sintro-0", "sintro-1"}, "/v/i1.mpg", 2},
        {false, {"/v/i1.mpg", "/v/i2.mpg"}, {"sintro-0", "sintro-0"}, "", 2},
    };
    for (const Case& c : cases) {
        // A fresh project for each case, since ids and the intro count carry on from one addition
        // to the next.
        Project p;
        IntroFields f;
        SetMultipleIntros(f, c.multiple);
        for (const QString& file : c.files)
            AddIntro(p.m, f, file);
        // The first two places of the target list hold the empty target and "endlist", so the
        // intro ids start at index 2.
        EXPECT_EQ(p.m.TargetList.mid(2), c.ids);
        // The choice box keeps showing the first intro, i1, while the Intro field follows the last
        // file added, i2.
        EXPECT_EQ(f.MIntroText, c.mintroText);
        EXPECT_EQ(f.Intro, c.files.last());
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.entries);
        EXPECT_TRUE(p.m.ProjectChanged);
        ClearIntro(p.m, f);
        EXPECT_TRUE(f.Intro.isEmpty());
        EXPECT_TRUE(f.MIntroItems.isEmpty());
        EXPECT_EQ(p.m.IntroCount, 0);
        // A single intro's Clear takes one entry: the second choice replaced the first
        // in the field but kept its entry.
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.multiple ? 0 : 1);
        EXPECT_EQ(p.m.TargetList.mid(2), c.ids); // ids are never taken back
    }
}

// The intro is added in single mode first, so switching must carry it into the list. Switching
// back takes whatever the choice box shows, here j.mpg, although that file was never added to the
// list.
TEST(Intros, MultipleIntrosToggleAndExtro) {
    Project p;
    IntroFields f;
    AddIntro(p.m, f, "/v/i.mpg");
    SetMultipleIntros(f, true);
    EXPECT_EQ(f.MIntroItems, QStringList{"/v/i.mpg"});
    EXPECT_EQ(f.MIntroText, "/v/i.mpg");
    f.MIntroText = "/v/j.mpg";
    SetMultipleIntros(f, false);
    EXPECT_EQ(f.Intro, "/v/j.mpg");

    AddExtro(p.m, f, "/v/e.mpg");
    EXPECT_EQ(f.Extro, "/v/e.mpg");
    EXPECT_EQ(p.m.TargetList.last(), "extro-0");
    // The intro already holds the first track, and switching modes added none, so the extro
    // becomes track 02.
    EXPECT_EQ(p.m.MpegFolderNode->lastChild()->Text, "AVSEQ02.MPG");
    ClearExtro(p.m, f);
    // The second call must not take the intro's entry in place of an extro that is gone; the count
    // of 1 below is that entry.
    ClearExtro(p.m, f); // empty: nothing more goes
    EXPECT_TRUE(f.Extro.isEmpty());
    EXPECT_EQ(p.m.MpegFolderNode->count(), 1);
}

// Deletes one movie from a sub menu and checks that the keys behind it move up, that Next and
// Default lead to the first movie left, and that the byte total drops by the size of the deleted
// file.
TEST(Deleting, MoviesShiftSelectionsAndRelinkTheirMenu) {
    QTemporaryDir dir;
    const QString big = dir.path() + "/big.mpg";
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000000, 'x'));
    // Closing flushes the buffered bytes, so the file has its full 3000000 bytes on disk before
    // the project measures it.
    f.close();

    struct Case {
        int movies;
        int remove; // index of the movie to delete
        QStringList selects;
        QString next;
    };
    // Ids are not renumbered: taking the second of three movies leaves m1 and m3 on keys 1 and 2.
    // With no movie left, Next and Default fall back to the main menu, smenu-0.
    const Case cases[] = {
        {3, 1, {"selection-m1-0", "selection-m3-0", "", ""}, "selection-m1-0"},
        {3, 2, {"selection-m1-0", "selection-m2-0", "", ""}, "selection-m1-0"},
        {1, 0, {"", "", "", ""}, "smenu-0"},
    };
    for (const Case& c : cases) {
        Project p;
        p.menu();
        TreeNode* sub = p.menu();
        // Only the victim is a real file, so the change in the total can be put down to it alone.
        for (int i = 0; i < c.movies; ++i)
            AddMPEGFile(p.m, i == c.remove ? big : "/v/none.mpg", sub);
        const qint64 before = p.m.ProjectSizeBytes;
        TreeNode* victim = sub->child(c.remove);
        // Both pointers lead into records that go with the victim. They must be null afterwards,
        // or they would point to freed memory.
        p.m.CurDetail = victim->data()->Chapters.front().get();
        p.m.ItemDetail = victim->data();
        int closed = 0;
        // The callback counts its calls, which must be exactly one for a deletion.
        const DeleteOutcome out = DeleteItem(p.m, victim, {[&] { ++closed; }});
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(out.disableAdders);
        EXPECT_EQ(sub->count(), c.movies - 1);
        EXPECT_EQ(Selects(*sub->data()), c.selects);
        EXPECT_EQ(sub->data()->Next, c.next);
        EXPECT_EQ(sub->data()->Default, c.next);
        EXPECT_EQ(p.m.CurDetail, nullptr);
        EXPECT_EQ(p.m.ItemDetail, nullptr);
        EXPECT_EQ(p.m.ListBox1.count(), 0);
        EXPECT_EQ(p.m.ProjectSizeBytes, before - 3000000);
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.movies - 1);
        EXPECT_TRUE(p.m.ProjectChanged);
    }
}

// The two menus differ in where their disc entry lies: the main menu's is a segment, the motion
// sub menu's a track. Deleting therefore has to clear the right folder for each kind of item.
TEST(Deleting, AudioItemsMenusAndTheMainMenu) {
    Project p;
    TreeNode* main = p.menu();
    TreeNode* sub = p.menu(0);
    AddMPEGFile(p.m, "/v/a.mpg", sub);
    TreeNode* audio = AddMPEGAFile(p.m, "/v/song.mpg", main);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 2); // main menu, audio
    EXPECT_EQ(p.m.MpegFolderNode->count(), 2);    // motion sub menu, movie

    // Audio items can be deleted: node, record and segment entry go.
    p.m.ItemDetail = audio->data();
    DeleteItem(p.m, audio, {});
    EXPECT_EQ(main->count(), 1);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 1);
    EXPECT_EQ(p.m.ItemDetail, nullptr);

    // Chapters and the root are not deleted by this command.
    TreeNode* root = p.m.RootNode;
    // Reset first, because the additions and the deletion above have set the flag; only then does
    // a false value show that the refused command changed nothing.
    p.m.ProjectChanged = false;
    DeleteItem(p.m, root, {});
    EXPECT_EQ(p.m.RootNode->count(), 1);
    EXPECT_FALSE(p.m.ProjectChanged);

    // The main menu goes with everything under it and its disc entries.
    p.m.CurDetail = sub->data();
    // The current record belongs to the sub menu, not to the deleted node itself, so clearing it
    // shows that the items below are handled too.
    const DeleteOutcome out = DeleteItem(p.m, main, {});
    EXPECT_TRUE(out.disableAdders);
    EXPECT_EQ(p.m.MainMenuNode, nullptr);
    EXPECT_EQ(p.m.RootNode->count(), 0);
    EXPECT_EQ(p.m.CurDetail, nullptr);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 0);
    EXPECT_EQ(p.m.MpegFolderNode->count(), 0);
}

namespace {

// Every id a surviving record has, with the end list and "no target".
QSet<QString> KnownIds(const ProjectModel& m) {
    QSet<QString> ids{"", "endlist"};
    // Chapter ids are read from the movie record that holds them, and nodes without a record are
    // passed over.
    for (const TreeNode* n : m.Tree.nodes()) {
        if (const aDetail* d = n->data()) {
            ids.insert(d->SelectionId);
            for (const auto& chapter : d->Chapters)
                ids.insert(chapter->SelectionId);
        }
    }
    return ids;
}

// The links of `d` that lead to no record of the project.
QStringList DanglingLinks(const aDetail& d, const QSet<QString>& known) {
    QStringList out;
    for (const QString& link : {d.Previous, d.Next, d.Return, d.Default, d.Timeout})
        if (!known.contains(link))
            out << d.SelectionId + " -> " + link;
    for (int k = 1; k <= kSelectCount; ++k)
        if (!known.contains(d.select(k)))
            out << d.SelectionId + " key " + QString::number(k) + " -> " + d.select(k);
    return out;
}

} // namespace

TEST(Deleting, NoRecordOrTargetListKeepsWhatIsGoneAndTheRestStaysReachable) {
    // Main menu: movie 1 with two chapters, a motion sub menu with movie 2, and
    // movie 3 after it; the user led movie 3's Timeout to the sub menu.
    struct Case {
        const char* what;
        int victim; // child of the main menu
        QStringList gone;
        // The main menu's keys afterwards: a movie's keys close up (what was
        // behind the gap answers the key before it); the keys of another item
        // that goes are dropped and every other key stays where it was.
        QStringList keys;
    };
    // Before the deletion, keys 1 to 3 lead to selection-m1-0, smenu-1 and selection-m3-0.
    const Case cases[] = {
        {"the sub menu with its movie",
         1,
         {"smenu-1", "selection-m2-0"},
         {"selection-m1-0", "", "selection-m3-0"}},
        {"a movie with chapters",
         0,
         {"selection-m1-0", "selection-m1-1", "selection-m1-2"},
         {"smenu-1", "selection-m3-0"}},
        {"the last movie", 2, {"selection-m3-0"}, {"selection-m1-0", "smenu-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        TreeNode* main = p.menu();
        TreeNode* one = AddMPEGFile(p.m, "/v/one.mpg", main);
        AddChapterToMPEG(p.m, ChapterSettings{}, ChapterAtSeconds(10, 25), one);
        AddChapterToMPEG(p.m, ChapterSettings{}, ChapterAtSeconds(20, 25), one);
        p.m.Tree.select(main);
        TreeNode* sub = p.menu(0);
        AddMPEGFile(p.m, "/v/two.mpg", sub);
        TreeNode* three = AddMPEGFile(p.m, "/v/three.mpg", main);
        // A link set by hand, outside the order of the items, which must also be cleared when the
        // sub menu goes.
        three->data()->Timeout = "smenu-1";
        // The victim indexes 0 to 2 hold only if the three items lie directly under the main menu.
        ASSERT_EQ(main->count(), 3);

        DeleteItem(p.m, main->child(c.victim), {});
        const QSet<QString> known = KnownIds(p.m);
        for (const QString& id : c.gone) {
            EXPECT_FALSE(known.contains(id)) << id.toStdString();
            EXPECT_FALSE(p.m.TargetList.contains(id)) << id.toStdString();
        }
        // The check in the other direction: no id may stay in the list without a record. The empty
        // target and "endlist" pass because they count as known.
        for (const QString& id : p.m.TargetList)
            EXPECT_TRUE(known.contains(id)) << id.toStdString();
        for (const TreeNode* n : p.m.Tree.nodes()) {
            if (const aDetail* d = n->data()) {
                EXPECT_EQ(DanglingLinks(*d, known), QStringList());
                for (const auto& chapter : d->Chapters)
                    EXPECT_EQ(DanglingLinks(*chapter, known), QStringList());
            }
        }
        QStringList keys;
        // Stops at the last key in use, so a gap in the middle shows as an empty string while
        // unused keys at the end are left out.
        for (int k = 1; k <= main->data()->lastSelect(); ++k)
            keys << main->data()->select(k);
        EXPECT_EQ(keys, c.keys);
        DiscDescriptionSettings settings;
        const PlaybackCheck check = CheckPlaybackControl(BuildDiscDescription(p.m, settings).Text);
        EXPECT_EQ(check.Errors, QStringList());
        EXPECT_EQ(check.Unreachable, QStringList());
    }
}

// Without a menu, the movies are linked to each other. Deleting the middle one must join its
// neighbours in both directions, and movie 3 keeps its id.
TEST(Deleting, MoviesChainedWithoutMenuStayChainedOverTheGap) {
    Project p;
    TreeNode* movies[3];
    for (int i = 0; i < 3; ++i)
        movies[i] = AddMPEGFile(p.m, QString("/v/%1.mpg").arg(i), p.m.RootNode);
    DeleteItem(p.m, movies[1], {});
    EXPECT_EQ(movies[0]->data()->Next, "selection-m3-0");
    EXPECT_EQ(movies[2]->data()->Previous, "selection-m1-0");
    EXPECT_EQ(p.m.TargetList, (QStringList{"", "endlist", "selection-m1-0", "selection-m3-0"}));
}

TEST(Deleting, TheQuestionNamesTheItemAndHowManyGoWithIt) {
    Project p;
    TreeNode* main = p.menu();
    TreeNode* movie = AddMPEGFile(p.m, "/v/one.mpg", main);
    AddChapterToMPEG(p.m, ChapterSettings{}, ChapterAtSeconds(10, 25), movie);
    AddMPEGFile(p.m, "/v/two.mpg", main);
    struct Case {
        const TreeNode* node;
        QString question; // empty: the command removes nothing there
    };
    // The count covers all levels below the item: the main menu has two movies and one chapter,
    // hence 3. A single item takes the singular wording, and an item with nothing under it drops
    // that part.
    const Case cases[] = {
        {main,
         "Delete \"MAINMENU: /v/menu.mpg (smenu-0)\" and the 3 items under it from the project?"},
        {movie, "Delete \"/v/one.mpg (selection-m1-0)\" and the 1 item under it from the project?"},
        {main->child(1), "Delete \"/v/two.mpg (selection-m2-0)\" from the project?"},
        {movie->child(0), ""},
        {p.m.RootNode, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->Text.toStdString());
        EXPECT_EQ(DeleteQuestion(c.node), c.question);
        // A new prompt per case keeps its failures tied to that node. Where the question is empty
        // no answer is scripted, and the command must return false both times without asking.
        ScriptedPrompt answers;
        if (!c.question.isEmpty())
            answers.expectMessage(pbNo, c.question);
        EXPECT_FALSE(ConfirmDeleteItem(c.node));
        if (!c.question.isEmpty())
            answers.expectMessage(pbYes, c.question);
        EXPECT_EQ(ConfirmDeleteItem(c.node), !c.question.isEmpty());
        EXPECT_TRUE(answers.failures().isEmpty()) << answers.failures().join("; ").toStdString();
    }
}
