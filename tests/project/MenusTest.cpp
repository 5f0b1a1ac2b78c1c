#include "project/Menus.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"
#include "project/IntroExtro.h"
#include "project/ProjectItems.h"

#include "MenuProjectFixture.h"
#include "TestFiles.h"
#include "platform/ScriptedPrompt.h"
#include "platform/StrUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

struct Project : MenuProject {
    QStringList entries(TreeNode* folder) const {
        QStringList out;
        for (int i = 0; i < folder->count(); ++i)
            out << folder->child(i)->Text;
        return out;
    }
};

MenuAddContext Quiet() {
    MenuAddContext c;
    c.askAudio = false;
    return c;
}

// The file mplex is told to write: its -o operand.
QString MuxOutput(const ToolCommand& cmd) {
    const QString from = QStringLiteral(" -o \"");
    const qsizetype start = cmd.parameters.indexOf(from) + from.size();
    return cmd.parameters.mid(start, cmd.parameters.indexOf(u'"', start) - start);
}

// True when `work` is the multiplex's own name for `muxed`: a file of the same
// name in a work folder beside it.
bool IsWorkNameOf(const QString& work, const QString& muxed) {
    const QFileInfo w(work);
    const QFileInfo folder(w.path());
    return w.fileName() == QFileInfo(muxed).fileName() &&
           folder.fileName().startsWith(".pelm-work-") && folder.path() == QFileInfo(muxed).path();
}

} // namespace

TEST(Menus, MainMenuAdoptsTheRootsItems) {
    struct Case {
        int movies;
        QString intro;
        QString next, previous;
    };
    const Case cases[] = {
        {2, "", "endlist", "endlist"},
        {1, "/v/intro.mpg", "selection-m1-0", "intro-0"},
        {0, "", "endlist", "endlist"},
    };
    for (const Case& c : cases) {
        Project p;
        for (int i = 0; i < c.movies; ++i)
            AddMPEGFile(p.m, QString("/v/m%1.mpg").arg(i + 1), p.m.RootNode);
        MenuAddContext ctx = Quiet();
        ctx.intro = c.intro;
        ctx.menuPicture = "/p/title.jpg";
        TreeNode* menu = AddMenuToProject(p.m, 1, "/v/menu.mpg", ctx);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(p.m.MainMenuNode, menu);
        EXPECT_EQ(p.m.Tree.selected(), menu);
        EXPECT_EQ(menu->Text, "MAINMENU: /v/menu.mpg (smenu-0)");
        EXPECT_EQ(menu->ImageIndex, imgMenu);
        const aDetail& r = *menu->data();
        EXPECT_EQ(r.SelectionId, "smenu-0");
        EXPECT_EQ(r.PlayItemId, "menu-0");
        EXPECT_EQ(r.PictureFile, "/p/title.jpg");
        EXPECT_EQ(r.Kind, kindMenu);
        EXPECT_EQ(r.Previous, c.previous);
        EXPECT_EQ(r.Next, c.next);
        EXPECT_EQ(r.Default, c.next);
        EXPECT_EQ(r.Return, "endlist");
        EXPECT_EQ(p.m.RootNode->count(), 1);
        ASSERT_EQ(menu->count(), c.movies);
        for (int i = 0; i < c.movies; ++i) {
            const aDetail& movie = *menu->child(i)->data();
            EXPECT_EQ(movie.Return, "smenu-0");
            EXPECT_EQ(movie.Timeout, "smenu-0");
            EXPECT_EQ(r.select(i + 1), movie.SelectionId);
        }
        EXPECT_EQ(p.m.TargetList.last(), "smenu-0");
        EXPECT_EQ(p.entries(p.m.SegmentFolderNode), QStringList{"ITEM0001.MPG"});
    }
}

TEST(Menus, SubMenuIdsAndDefaults) {
    struct Case {
        int still;
        QString timeout, wait, timing;
        QString entryFolder;
    };
    const Case cases[] = {
        {0, "smenu-1", "0", "immediate", "MPEGAV"},
        {1, "", "-1", "delayed", "SEGMENT"},
    };
    for (const Case& c : cases) {
        Project p;
        TreeNode* main = AddMenuToProject(p.m, 1, "/v/main.mpg", Quiet());
        TreeNode* sub = AddMenuToProject(p.m, c.still, "/v/sub.mpg", Quiet());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->parent(), main);
        EXPECT_EQ(sub->Text, "Menu: /v/sub.mpg (smenu-1)");
        const aDetail& r = *sub->data();
        EXPECT_EQ(r.Number, 1);
        EXPECT_EQ(r.PlayItemId, "menu-1");
        EXPECT_EQ(r.PlayItemLine, PlayItemLineFor("menu-1"));
        EXPECT_EQ(QStringList({r.Previous, r.Next, r.Return, r.Default}),
                  QStringList({"smenu-0", "smenu-0", "smenu-0", "endlist"}));
        EXPECT_EQ(QStringList({r.Timeout, r.Wait, r.JumpTiming, r.LoopCount, r.Bsn}),
                  QStringList({c.timeout, c.wait, c.timing, "1", "1"}));
        // The parent answers key 1 with the sub menu and now leads to it.
        EXPECT_EQ(main->data()->select(1), "smenu-1");
        EXPECT_EQ(main->data()->Next, "smenu-1");
        EXPECT_EQ(main->data()->Default, "smenu-1");
        EXPECT_EQ(p.m.MenuCount, 2);
        TreeNode* folder = c.entryFolder == "MPEGAV" ? p.m.MpegFolderNode : p.m.SegmentFolderNode;
        EXPECT_EQ(folder->lastChild()->Text, c.still ? "ITEM0002.MPG" : "AVSEQ01.MPG");
    }
}

TEST(Menus, NineItemLimit) {
    struct Case {
        int items;
        bool room;
    };
    for (const Case& c : {Case{8, true}, Case{9, false}}) {
        Project p;
        TreeNode* main = AddMenuToProject(p.m, 1, "/v/main.mpg", Quiet());
        for (int i = 0; i < c.items; ++i)
            AddMPEGFile(p.m, "/v/m.mpg", main);
        ScriptedPrompt script;
        if (!c.room)
            script.expectMessage(pbOk, "You only can add 9 subitems to a menu.");
        EXPECT_EQ(MenuHasRoom(main), c.room) << c.items;
        EXPECT_TRUE(script.allAnswered());
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    }
}

TEST(Menus, ChangingAMenusFile) {
    Project p;
    TreeNode* main = AddMenuToProject(p.m, 1, "/v/main.mpg", Quiet());
    TreeNode* sub = AddMenuToProject(p.m, 1, "/v/sub.mpg", Quiet());
    ChangeMenuFile(p.m, main, "/v/motion.mpg", 0);
    ChangeMenuFile(p.m, sub, "/v/other.mpg", 1);
    EXPECT_EQ(main->Text, "MAINMENU: /v/motion.mpg (smenu-0)");
    EXPECT_EQ(QStringList({main->data()->FileName, main->data()->Timeout, main->data()->Wait,
                           main->data()->JumpTiming}),
              QStringList({"/v/motion.mpg", "smenu-0", "0", "immediate"}));
    EXPECT_EQ(main->data()->select(1), "smenu-1"); // links stay
    EXPECT_EQ(sub->Text, "Menu: /v/sub.mpg (smenu-1)");
    EXPECT_EQ(sub->data()->FileName, "/v/other.mpg");
    EXPECT_TRUE(p.m.ProjectChanged);
    // The main menu became a motion menu: its disc entry moved to the track folder,
    // and deleting it takes that entry.
    EXPECT_EQ(p.entries(p.m.SegmentFolderNode), QStringList{"ITEM0001.MPG"});
    EXPECT_EQ(p.entries(p.m.MpegFolderNode), QStringList{"AVSEQ01.MPG"});
    ChangeMenuFile(p.m, sub, "/v/motion2.mpg", 0);
    ChangeMenuFile(p.m, sub, "/v/still2.mpg", 1);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 1);
    EXPECT_EQ(p.m.MpegFolderNode->count(), 1);
    DeleteItem(p.m, main, {});
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 0);
    EXPECT_EQ(p.m.MpegFolderNode->count(), 0);
}

TEST(MenuAudio, SvcdStillMenuAudioQuestion) {
    QTemporaryDir dir;
    const QString mp2 = dir.path() + "/song.MP2";
    QFile(mp2).open(QIODevice::WriteOnly);
    const QString muxed = dir.path() + "/song.mpg";
    struct Case {
        const char* name;
        int answer;     // to the question
        QString file;   // chosen in the dialog, empty = cancelled
        bool muxWrites; // the multiplexer writes its output
        bool added;     // a menu node exists afterwards
        QString audio;  // its AudioFile
        bool warned;    // the user is told the multiplex failed
    };
    const Case cases[] = {
        {"no audio", pbNo, "", false, true, "", false},
        {"cancelled dialog", pbYes, "", false, false, "", false},
        {"capital .MP2 is multiplexed", pbYes, mp2, true, true, muxed, false},
        {"failed multiplex", pbYes, mp2, false, true, "", true},
        {"ready mpeg audio", pbYes, dir.path() + "/a.mpg", false, true, dir.path() + "/a.mpg",
         false},
    };
    for (const Case& c : cases) {
        QFile::remove(muxed);
        Project p;
        ScriptedPrompt script;
        script.expectMessage(c.answer, "Do you want to add audio to the still-menu?");
        if (c.answer == pbYes && c.file.isEmpty())
            script.expectCancel(PromptKind::OpenFile);
        else if (c.answer == pbYes)
            script.expectOpen(c.file);
        if (c.warned)
            script.expectMessage(pbOk, "could not be multiplexed");
        MenuAddContext ctx;
        ctx.disc = DiscType::Svcd;
        ctx.mplex = "/usr/bin/mplex";
        QList<ToolCommand> runs;
        const auto mux = [&](const ToolCommand& cmd) {
            runs << cmd;
            if (c.muxWrites) {
                QFile out(MuxOutput(cmd));
                out.open(QIODevice::WriteOnly);
                out.write("mux");
            }
        };
        ctx.runMux = [&](const ToolCommand& cmd) {
            mux(cmd);
            return ToolRunResult{};
        };
        TreeNode* node = AddMenuToProject(p.m, 1, "/v/menu.mpg", ctx);
        EXPECT_TRUE(script.allAnswered()) << c.name;
        EXPECT_TRUE(script.failures().isEmpty()) << c.name;
        EXPECT_EQ(node != nullptr, c.added) << c.name;
        // No orphan disc entry when nothing was added.
        EXPECT_EQ(p.m.SegmentFolderNode->count(), c.added ? 1 : 0) << c.name;
        EXPECT_EQ(p.m.TargetList.contains("smenu-0"), c.added) << c.name;
        if (node) {
            EXPECT_EQ(node->data()->AudioFile, c.audio) << c.name;
            EXPECT_EQ(node->data()->HasAudio, c.audio.isEmpty() ? 0 : 1) << c.name;
        }
        if (c.file == mp2) {
            ASSERT_EQ(runs.size(), 1) << c.name;
            const QString work = MuxOutput(runs[0]);
            EXPECT_TRUE(IsWorkNameOf(work, muxed)) << work.toStdString();
            EXPECT_EQ(runs[0], AudioMuxRun("/usr/bin/mplex", mp2, "4", work));
            EXPECT_EQ(runs[0].parameters, " -f 4 -o \"" + work + "\" \"" + mp2 + "\"");
        } else {
            EXPECT_TRUE(runs.isEmpty()) << c.name;
        }
    }
}

TEST(MenuAudio, NoQuestionForVcdMotionOrLoadedMenus) {
    struct Case {
        bool svcd;
        int still;
        bool ask;
    };
    for (const Case& c : {Case{false, 1, true}, Case{true, 0, true}, Case{true, 1, false}}) {
        Project p;
        ScriptedPrompt script; // any prompt is a failure
        MenuAddContext ctx;
        ctx.disc = c.svcd ? DiscType::Svcd : DiscType::Vcd20;
        ctx.askAudio = c.ask;
        EXPECT_NE(AddMenuToProject(p.m, c.still, "/v/m.mpg", ctx), nullptr);
        EXPECT_TRUE(script.failures().isEmpty());
        EXPECT_TRUE(script.seen().empty());
    }
}

// Chapters of movies the first menu adopts go back to that menu on Return, and
// at their end by the loop setting; the disc description says so too.
TEST(Menus, AdoptedMoviesChaptersReturnToTheMenu) {
    struct Case {
        bool menuLoop;
        const char* timeout;
    };
    for (const Case& c : {Case{true, "smenu-0"}, Case{false, "endlist"}}) {
        SCOPED_TRACE(c.menuLoop);
        Project p;
        ChapterSettings s;
        s.menuLoop = c.menuLoop;
        std::vector<TreeNode*> movies;
        for (int i = 0; i < 2; ++i) {
            TreeNode* movie = AddMPEGFile(p.m, QString("/v/m%1.mpg").arg(i + 1), p.m.RootNode);
            for (int sec : {1, 2})
                AddChapterToMPEG(p.m, s, ChapterAtSeconds(sec, ChapterFrameRate(s)), movie);
            movies.push_back(movie);
        }
        MenuAddContext ctx = Quiet();
        ctx.menuLoop = c.menuLoop;
        ASSERT_NE(AddMenuToProject(p.m, 1, "/v/menu.mpg", ctx), nullptr);
        const QString text = BuildDiscDescription(p.m, DiscDescriptionSettings{}).Text;
        for (TreeNode* movie : movies) {
            const aDetail& d = *movie->data();
            ASSERT_EQ(d.Chapters.size(), 3u); // the entry chapter and two more
            for (const auto& chapter : d.Chapters) {
                SCOPED_TRACE(chapter->SelectionId.toStdString());
                EXPECT_EQ(chapter->Return, "smenu-0");
                EXPECT_EQ(chapter->Timeout, c.timeout);
            }
            // each chapter's selection list of the description returns to the menu
            for (size_t k = 1; k < d.Chapters.size(); ++k) {
                const QString id = d.Chapters[k]->SelectionId;
                const qsizetype at = text.indexOf("<selection id=\"" + id + "\">");
                ASSERT_GE(at, 0) << id.toStdString();
                const QString block = text.mid(at, text.indexOf("</selection>", at) - at);
                EXPECT_TRUE(block.contains("<return ref=\"smenu-0\"/>")) << block.toStdString();
                EXPECT_TRUE(block.contains(QString("<timeout ref=\"%1\"/>").arg(c.timeout)) ||
                            (!c.menuLoop && !block.contains("<timeout")))
                    << block.toStdString();
            }
        }
    }
}

TEST(AddAudio, MpegAudioIsMultiplexedFirstAndAFailedMultiplexAddsNothing) {
    QTemporaryDir tmp;
    struct Case {
        const char* name;
        QString file;   // chosen in the dialog
        bool vcd;       // VCD 2.0 project
        bool mainMenu;  // a main menu exists (and a movie under it is selected)
        bool muxWrites; // the multiplex writes its file
        QString params; // the multiplex's parameters; empty: no multiplex
        bool added;
    };
    const QString mp2 = tmp.filePath("song.mp2"), upper = tmp.filePath("SONG.MPA");
    const Case cases[] = {
        {"SVCD mp2 at the root", mp2, false, false, true, " -f 4 -o \"<out>\" \"" + mp2 + "\"",
         true},
        {"upper-case MPA, VCD 2.0", upper, true, false, true,
         " -f 1 -o \"<out>\" \"" + upper + "\"", true},
        {"under the selected node", mp2, false, true, true, " -f 4 -o \"<out>\" \"" + mp2 + "\"",
         true},
        {"multiplex fails", mp2, false, false, false, " -f 4 -o \"<out>\" \"" + mp2 + "\"", false},
        {"an MPEG is taken as it is", "/a/song.mpg", false, false, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        TreeNode* parent = p.m.RootNode;
        if (c.mainMenu) {
            p.menu();
            parent = AddMPEGFile(p.m, "/v/movie.mpg", p.m.MainMenuNode);
            p.m.Tree.select(parent);
        }
        ScriptedPrompt script;
        if (!c.added)
            script.expectMessage(pbOk, "could not be multiplexed");
        AudioAddContext ctx;
        ctx.disc = c.vcd ? DiscType::Vcd20 : DiscType::Svcd;
        ctx.mplex = "/usr/bin/mplex";
        QStringList runs;
        const auto mux = [&](const ToolCommand& cmd) {
            const QString work = MuxOutput(cmd);
            EXPECT_TRUE(IsWorkNameOf(work, ChangeFileExt(c.file, ".mpg"))) << work.toStdString();
            runs << QString(cmd.parameters).replace(work, "<out>");
            if (c.muxWrites) {
                QFile out(work);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write("mux");
            }
        };
        ctx.runMux = [&](const ToolCommand& cmd) {
            mux(cmd);
            return ToolRunResult{};
        };
        const int before = p.m.SegmentFolderNode->count();
        TreeNode* node = AddAudioToProject(p.m, c.file, ctx);
        EXPECT_TRUE(script.allAnswered());
        EXPECT_TRUE(script.failures().isEmpty());
        EXPECT_EQ(runs, c.params.isEmpty() ? QStringList() : QStringList{c.params});
        EXPECT_EQ(node != nullptr, c.added);
        EXPECT_EQ(p.m.SegmentFolderNode->count(), before + (c.added ? 1 : 0));
        if (node) {
            EXPECT_EQ(node->parent(), parent);
            EXPECT_EQ(node->data()->FileName, ChangeFileExt(c.file, ".mpg"));
            EXPECT_TRUE(node->data()->SelectionId.startsWith("saudio-"));
        }
        QFile::remove(ChangeFileExt(c.file, ".mpg"));
    }
}

// The MPEG beside the audio is the user's, or an earlier add's: a multiplex
// replaces it only after a Yes that names it and only with a whole new file; a
// No, a failing multiplex or a file that may not be replaced leave the folder
// as it was and add nothing.
TEST(AddAudio, AnMpegOfItsNameIsReplacedOnlyAfterAYesAndOnlyByAWholeMultiplex) {
    struct Case {
        const char* name;
        int answer;
        bool readOnly;
        bool muxWrites;
        bool added;
    };
    const Case cases[] = {
        {"No keeps the file", pbNo, false, true, false},
        {"Yes, but the multiplex fails", pbYes, false, false, false},
        {"Yes, but the file is read-only", pbYes, true, true, false},
        {"Yes, and the multiplex is whole", pbYes, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString mp2 = tmp.filePath("song.mp2");
        const QString mpg = tmp.filePath("song.mpg");
        pelm::testing::WriteTestFile(mp2, "audio");
        pelm::testing::WriteTestFile(mpg, "the user's movie");
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(mpg, QFileDevice::ReadOwner));
        }
        const auto before = pelm::testing::FolderContents(tmp.path());
        Project p;
        ScriptedPrompt script;
        script.expectMessage(c.answer, "The file " + mpg + " exists already. Replace it");
        if (!c.added) {
            script.expectMessage(pbOk, "could not be multiplexed");
        }
        AudioAddContext ctx;
        int runs = 0;
        ctx.runMux = [&](const ToolCommand& cmd) {
            ++runs;
            if (c.muxWrites) {
                pelm::testing::WriteTestFile(MuxOutput(cmd), "mux");
            }
            return ToolRunResult{};
        };
        TreeNode* node = AddAudioToProject(p.m, mp2, ctx);
        EXPECT_TRUE(script.allAnswered());
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
        EXPECT_EQ(node != nullptr, c.added);
        EXPECT_EQ(runs, c.answer == pbYes && !c.readOnly ? 1 : 0);
        auto after = before;
        if (c.added) {
            after["song.mpg"] = "mux";
        }
        EXPECT_EQ(pelm::testing::FolderContents(tmp.path()), after);
    }
}

TEST(Menus, ANewItemTakesTheNextFreeKeyAndKeepsTheLinksTheUserSet) {
    using Add = TreeNode* (*)(MenuProject&, TreeNode*);
    const std::pair<const char*, Add> adders[] = {
        {"sub menu", [](MenuProject& p, TreeNode*) { return p.menu(); }},
        {"movie",
         [](MenuProject& p, TreeNode* main) { return AddMPEGFile(p.m, "/v/b.mpg", main); }},
        {"audio item",
         [](MenuProject& p, TreeNode* main) { return AddMPEGAFile(p.m, "/v/s.mpg", main); }},
    };
    for (const auto& [what, add] : adders) {
        SCOPED_TRACE(what);
        MenuProject p;
        TreeNode* main = p.menu();
        AddMPEGFile(p.m, "/v/a.mpg", main);
        // Key 2 of the main menu was led to a chapter of the first movie by hand.
        main->data()->setSelect(2, "selection-m1-1");
        p.m.Tree.select(main);
        TreeNode* item = add(p, main);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(main->data()->select(1), "selection-m1-0");
        EXPECT_EQ(main->data()->select(2), "selection-m1-1");
        EXPECT_EQ(main->data()->select(3), item->data()->SelectionId);
    }
}

namespace {

// A movie of `chapters` chapters (the start included) under `parent`.
TreeNode* MovieWithChapters(MenuProject& p, const QString& file, TreeNode* parent, int chapters) {
    TreeNode* movie = AddMPEGFile(p.m, file, parent);
    for (int i = 1; i < chapters; ++i) {
        auto c = std::make_unique<aDetail>();
        c->SelectionId = movie->data()->SelectionId + QString("-ch%1").arg(i);
        movie->data()->Chapters.push_back(std::move(c));
    }
    return movie;
}

QStringList Selects(const aDetail& d) {
    QStringList out;
    for (int k = 1; k <= d.lastSelect(); ++k)
        out << d.select(k);
    return out;
}

QString Entry(const QString& reference, const QString& target) {
    return reference + "->" + target;
}

} // namespace

TEST(GeneratedSelectMenu, ChapterButtonsPutThePageAboveTheMovieAndLeadBackToIt) {
    struct Case {
        const char* name;
        bool underMainMenu;
        std::vector<int> chapters; // the buttons' chapters, in page order
    };
    const Case cases[] = {
        {"start and a chapter, movie under the root", false, {0, 2}},
        {"chapters only, movie under the main menu", true, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuProject p;
        TreeNode* parent = c.underMainMenu ? p.menu() : p.m.RootNode;
        TreeNode* movie = MovieWithChapters(p, "/v/a.mpg", parent, 3);
        aDetail& m = *movie->data();
        SelectPageAdd page;
        page.movie = movie;
        page.entry = Entry;
        QStringList expected;
        for (int k : c.chapters) {
            const QString reference = QString("ref%1").arg(k);
            page.buttons.push_back({k, reference});
            // The movie's start leads to the movie itself.
            expected << Entry(reference,
                              k == 0 ? m.SelectionId : m.Chapters[size_t(k)]->SelectionId);
        }
        const int parentKeys = parent->data() ? parent->data()->lastSelect() : 0;
        p.m.ProjectChanged = false;

        TreeNode* node = AddGeneratedSelectMenu(p.m, page).node;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Text, "GeneratedMenu");
        EXPECT_EQ(node->ImageIndex, imgGeneratedMenu);
        EXPECT_EQ(node->parent(), parent);
        ASSERT_EQ(node->count(), 1);
        EXPECT_EQ(node->child(0), movie);
        const aDetail& d = *node->data();
        EXPECT_EQ(d.SelectionId, "genmenu-0-");
        EXPECT_EQ(d.Kind, kindGeneratedMenu);
        EXPECT_EQ(d.Previous, m.SelectionId);
        EXPECT_EQ(Selects(d), expected);
        for (size_t i = 0; i < c.chapters.size(); ++i) {
            const int k = c.chapters[i];
            // The movie's start returns to the movie's page, a chapter to its
            // own: the disc names each page after its target.
            const QString back =
                "g" + (k == 0 ? m.SelectionId : m.Chapters[size_t(k)]->SelectionId);
            const aDetail& linked = k == 0 ? m : *m.Chapters[size_t(k)];
            EXPECT_EQ(linked.Return, back) << "button " << i;
            EXPECT_EQ(linked.Timeout, back) << "button " << i;
        }
        if (c.underMainMenu) {
            EXPECT_EQ(parent->data()->lastSelect(), parentKeys + 1);
            EXPECT_EQ(parent->data()->select(parentKeys + 1), "genmenu-0-");
        }
        // Return on the page goes back to the menu that leads to it; a page
        // under the disc has none above it.
        EXPECT_EQ(d.Return, c.underMainMenu ? parent->data()->SelectionId : QString("endlist"));
        EXPECT_EQ(p.m.TargetList.last(), "genmenu-0-");
        EXPECT_EQ(p.m.ItemDetail, node->data());
        EXPECT_TRUE(p.m.ProjectChanged);

        // Made again, the page replaces the first one: its id, its place,
        // its key, and the movie under it.
        TreeNode* second = AddGeneratedSelectMenu(p.m, page).node;
        EXPECT_EQ(second->data()->SelectionId, "genmenu-0-");
        EXPECT_EQ(second->parent(), parent);
        EXPECT_EQ(movie->parent(), second);
        if (c.underMainMenu) {
            EXPECT_EQ(parent->data()->lastSelect(), parentKeys + 1);
        }
        EXPECT_EQ(p.m.TargetList.count("genmenu-0-"), 1);
    }
}

TEST(GeneratedSelectMenu, TrackButtonsGatherTheMovieTracksAndLeaveOtherItems) {
    MenuProject p;
    TreeNode* main = p.menu();
    TreeNode* a = MovieWithChapters(p, "/v/a.mpg", main, 2);
    TreeNode* b = MovieWithChapters(p, "/v/b.mpg", main, 1);
    TreeNode* c = MovieWithChapters(p, "/v/c.mpg", main, 1);
    p.m.Tree.select(main);
    TreeNode* sub = p.menu(1, "/v/sub.mpg");
    ASSERT_EQ(sub->parent(), main);
    const QString idA = a->data()->SelectionId, idC = c->data()->SelectionId;
    SelectPageAdd page;
    page.movie = a;
    page.chapterMode = false;
    page.entry = Entry;
    // Buttons in page order c, a: the keys follow the tracks' order; b has none.
    page.buttons = {{0, idC}, {0, idA}};

    TreeNode* node = AddGeneratedSelectMenu(p.m, page).node;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), main);
    EXPECT_EQ(main->child(0), node) << "the page goes first beside the movie";
    ASSERT_EQ(node->count(), 3);
    EXPECT_EQ(node->child(0), a);
    EXPECT_EQ(node->child(1), b);
    EXPECT_EQ(node->child(2), c);
    EXPECT_EQ(sub->parent(), main) << "a menu stays where it is";
    EXPECT_EQ(Selects(*node->data()), QStringList({Entry(idA, idA), Entry(idC, idC)}));
    for (TreeNode* linked : {a, c}) {
        const QString back = "g" + linked->data()->SelectionId;
        EXPECT_EQ(linked->data()->Return, back);
        for (const auto& chapter : linked->data()->Chapters)
            EXPECT_EQ(chapter->Return, back);
    }
    EXPECT_NE(b->data()->Return, "g" + b->data()->SelectionId) << "no button leads to b";
    EXPECT_EQ(main->data()->select(main->data()->lastSelect()), "genmenu-0-");
    EXPECT_EQ(node->data()->Return, main->data()->SelectionId);
}

namespace {

// What a project with generated menus gives the disc: every id its
// description names twice or leaves empty, every file it names that no
// generator made, and what the player's walk finds wrong.
QStringList DiscFaults(const ProjectModel& m) {
    DiscDescriptionSettings settings;
    settings.AppDir = "/app";
    const QString xml = BuildDiscDescription(m, settings).Text;
    QStringList faults;
    QSet<QString> ids;
    static const QRegularExpression idAttribute(R"re( id="([^"]*)")re");
    for (auto it = idAttribute.globalMatch(xml); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (id.isEmpty() || id == "g" || ids.contains(id)) {
            faults << "id \"" + id + "\"";
        }
        ids.insert(id);
    }
    static const QRegularExpression source(R"re( src="([^"]*)")re");
    for (auto it = source.globalMatch(xml); it.hasNext();) {
        const QString src = it.next().captured(1);
        if (!src.startsWith("/")) {
            faults << "src \"" + src + "\"";
        }
    }
    const PlaybackCheck check = CheckPlaybackControl(xml);
    faults << check.Errors;
    for (const QString& id : check.Unreachable) {
        faults << "unreachable " + id;
    }
    return faults;
}

std::vector<TreeNode*> GeneratedMenus(const ProjectModel& m) {
    std::vector<TreeNode*> out;
    for (TreeNode* n : m.Tree.nodes()) {
        if (n->ImageIndex == imgGeneratedMenu) {
            out.push_back(n);
        }
    }
    return out;
}

// A select page over `movie`'s buttons as the generator enters them: each
// make names its own page files (the generator picks a free name when an
// earlier make's file is there).
SelectPageAdd PageOver(TreeNode* movie, std::vector<SelectPageButton> buttons, bool zoom,
                       int make) {
    SelectPageAdd page;
    page.movie = movie;
    page.buttons = std::move(buttons);
    page.entry = [zoom, make](const QString& reference, const QString& target) {
        return QString("%1/app/menues/%2_%3a.mpg(%4)")
            .arg(zoom ? "Z:" : "", reference)
            .arg(make)
            .arg(target);
    };
    return page;
}

} // namespace

// "Select Still Menu" made three times over one movie: one generated menu,
// never one inside another, every id of the disc once, every page reachable.
TEST(GeneratedSelectMenu, MadeAgainItReplacesTheEarlierMake) {
    struct Case {
        const char* name;
        bool underMainMenu;
        bool zoom;
        bool nestedBefore; // a project an older version saved: one menu inside another
    };
    const Case cases[] = {
        {"under the main menu, with zoom", true, true, false},
        {"under the disc, without zoom", false, false, false},
        {"a nested project made again", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuProject p;
        TreeNode* parent = c.underMainMenu ? p.menu() : p.m.RootNode;
        TreeNode* before = AddMPEGFile(p.m, "/v/before.mpg", parent);
        TreeNode* movie = AddMPEGFile(p.m, "/v/a.mpg", parent);
        for (int s : {10, 20, 30}) {
            AddChapterToMPEG(p.m, ChapterSettings{}, ChapterAtSeconds(s, 25), movie);
        }
        AddMPEGFile(p.m, "/v/after.mpg", parent);
        const aDetail& a = *movie->data();
        // The first make has a button for chapter 1; the later ones have not.
        const std::vector<SelectPageButton> all{{0, "a0"}, {1, "a1"}, {2, "a2"}, {3, "a3"}};
        const std::vector<SelectPageButton> fewer{{0, "a0"}, {2, "a2"}, {3, "a3"}};

        GeneratedMenuAdded made = AddGeneratedSelectMenu(p.m, PageOver(movie, all, c.zoom, 1));
        ASSERT_NE(made.node, nullptr);
        const int place = made.node->index();
        if (c.nestedBefore) {
            // An older version put the second make inside the first.
            TreeNode* inner =
                p.m.Tree.add(made.node, QStringLiteral("GeneratedMenu"), imgGeneratedMenu);
            const aDetail& outer = *made.node->data();
            auto record = std::make_unique<aDetail>();
            record->Kind = outer.Kind;
            record->Still = outer.Still;
            record->Return = outer.SelectionId;
            record->Select = outer.Select;
            record->SelectionId = record->PlayItemId = "genmenu-1-";
            inner->setOwnedData(std::move(record));
            p.m.Tree.move(movie, inner, -1);
            made.node->data()->setSelect(made.node->data()->lastSelect() + 1, "genmenu-1-");
            p.m.TargetList << "genmenu-1-";
            ASSERT_NE(DiscFaults(p.m), QStringList());
        }
        for (int make = 2; make <= 3; ++make) {
            SCOPED_TRACE(make);
            made = AddGeneratedSelectMenu(p.m, PageOver(movie, fewer, c.zoom, make));
            const std::vector<TreeNode*> menus = GeneratedMenus(p.m);
            ASSERT_EQ(menus.size(), 1u);
            EXPECT_EQ(menus.front(), made.node);
            EXPECT_EQ(made.node->parent(), parent);
            EXPECT_EQ(made.node->index(), place) << "the new menu stands where the old one did";
            EXPECT_EQ(movie->parent(), made.node);
            EXPECT_EQ(before->parent(), parent);
            EXPECT_EQ(made.node->data()->SelectionId, "genmenu-0-");
            EXPECT_EQ(p.m.TargetList.filter(QRegularExpression("^genmenu-")),
                      QStringList{"genmenu-0-"});
            if (c.underMainMenu) {
                int keys = 0;
                for (int k = 1; k <= kSelectCount; ++k) {
                    keys += parent->data()->select(k) == "genmenu-0-";
                }
                EXPECT_EQ(keys, 1);
            }
            // Chapter 1 lost its button: it no longer returns to a page that
            // is gone, but to the menu.
            EXPECT_EQ(a.Chapters[1]->Return, "genmenu-0-");
            EXPECT_EQ(a.Chapters[1]->Timeout, "genmenu-0-");
            EXPECT_EQ(a.Chapters[2]->Return, "g" + a.Chapters[2]->SelectionId);
            EXPECT_EQ(DiscFaults(p.m), QStringList());
        }
    }
}

// The tracks a menu of tracks leads to go back and come under the new make.
TEST(GeneratedSelectMenu, TrackMenuMadeAgainKeepsWhatOtherItemsName) {
    MenuProject p;
    TreeNode* main = p.menu();
    TreeNode* a = AddMPEGFile(p.m, "/v/a.mpg", main);
    TreeNode* b = AddMPEGFile(p.m, "/v/b.mpg", main);
    const QString idA = a->data()->SelectionId, idB = b->data()->SelectionId;
    SelectPageAdd page = PageOver(a, {{0, idA}, {0, idB}}, false, 1);
    page.chapterMode = false;
    TreeNode* first = AddGeneratedSelectMenu(p.m, page).node;
    ASSERT_EQ(a->parent(), first);
    // The user made the first page of the menu a sub menu's picture too.
    p.m.Tree.select(main);
    TreeNode* sub = p.menu(1, "/app/menues/" + idA + "_1a.mpg");
    ASSERT_NE(sub, nullptr);

    // Made again from b, which lies inside the first make now.
    page = PageOver(b, {{0, idA}, {0, idB}}, false, 2);
    page.chapterMode = false;
    const GeneratedMenuAdded again = AddGeneratedSelectMenu(p.m, page);
    EXPECT_EQ(GeneratedMenus(p.m).size(), 1u);
    EXPECT_EQ(again.node->parent(), main);
    EXPECT_EQ(a->parent(), again.node);
    EXPECT_EQ(b->parent(), again.node);
    EXPECT_EQ(DiscFaults(p.m), QStringList());
}

// Delete Item on a generated select menu: it asks first; the movie stays
// where the menu was, and what led to the menu or its pages leads back to the
// menu above it.
TEST(GeneratedSelectMenu, DeleteItemTakesTheMenuAwayAndKeepsTheMovie) {
    MenuProject p;
    TreeNode* main = p.menu();
    TreeNode* movie = AddMPEGFile(p.m, "/v/a.mpg", main);
    AddChapterToMPEG(p.m, ChapterSettings{}, ChapterAtSeconds(10, 25), movie);
    AddMPEGFile(p.m, "/v/b.mpg", main);
    TreeNode* node =
        AddGeneratedSelectMenu(p.m, PageOver(movie, {{0, "a0"}, {1, "a1"}}, true, 1)).node;
    ASSERT_EQ(node->index(), 1);
    p.m.Tree.select(node);
    CommandStates states;
    UpdateCommandStates(p.m, DiscType::Vcd20, states);
    EXPECT_TRUE(states.DeleteItem);

    const QString question =
        "Delete \"GeneratedMenu\" from the project? The 2 items under it stay in the project.";
    EXPECT_EQ(DeleteQuestion(node), question);
    ScriptedPrompt answers;
    answers.expectMessage(pbNo, question);
    EXPECT_FALSE(ConfirmDeleteItem(node));
    EXPECT_TRUE(answers.failures().isEmpty()) << answers.failures().join("; ").toStdString();

    p.m.ProjectChanged = false;
    DeleteItem(p.m, node, {});
    EXPECT_TRUE(GeneratedMenus(p.m).empty());
    EXPECT_EQ(movie->parent(), main);
    EXPECT_EQ(movie->index(), 1);
    const QString menuId = main->data()->SelectionId;
    for (const aDetail* d : {movie->data(), movie->data()->Chapters[1].get()}) {
        EXPECT_EQ(d->Return, menuId);
        EXPECT_EQ(d->Timeout, menuId);
    }
    for (int k = 1; k <= kSelectCount; ++k) {
        EXPECT_NE(main->data()->select(k), "genmenu-0-") << k;
    }
    EXPECT_FALSE(p.m.TargetList.contains("genmenu-0-"));
    EXPECT_EQ(p.m.ItemDetail, nullptr);
    EXPECT_TRUE(p.m.ProjectChanged);
    EXPECT_EQ(DiscFaults(p.m), QStringList());
}
