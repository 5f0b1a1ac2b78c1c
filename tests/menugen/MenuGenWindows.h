#pragma once
// The started main window with the menu generator's windows of the program
// start: the generator, its movie window and the offset dialog (and, for the
// fixtures that ask, the menu type dialog), made anew for each test with a
// fresh model.
#include "MainWindowFixture.h"
#include "MediaFixtures.h"

#include "app/MainWindowMenugen.h"
#include "frame/AppState.h"
#include "menugen/CropOffsetDialog.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QListWidget>
#include <functional>

namespace pelm::testing {

class MenuGenWindows : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        start();
        MenuGen.reset();
        App.StillMenuMode = 0;
        if (withMenuTypeDialog) {
            Form13 = new TForm13(generatorHost());
        }
        if (withGenerator) {
            Form5 = new TForm5;
            Form15 = new TForm15;
            Form2 = new TForm2(generatorHost());
            editor = Form2;
        }
    }
    void TearDown() override {
        delete Form2;
        delete Form15;
        delete Form5;
        delete Form13;
        Form2 = nullptr;
        Form15 = nullptr;
        Form5 = nullptr;
        Form13 = nullptr;
        editor = nullptr;
        MenuGen.reset();
        App.StillMenuMode = 0;
        MainWindowFixture::TearDown();
    }

    // A movie of `chapters` chapters (one every 25 frames), selected in the
    // project tree.
    TreeNode* selectMovie(int chapters, const QString& file = QStringLiteral("/movies/film.mpg")) {
        TreeNode* node = AddMPEGFile(App.Project, file, App.Project.RootNode);
        for (int i = 1; i < chapters; ++i) {
            auto c = std::make_unique<aDetail>();
            c->SelectionId = QStringLiteral("chapter-%1").arg(i);
            c->Frame = 25 * i;
            node->data()->Chapters.push_back(std::move(c));
        }
        App.Project.Tree.select(node);
        return node;
    }

    // The numbered test movie with one chapter more (`chapter` sets where it
    // starts), selected in the project tree, the generator open on it and both
    // chapter lines visible on page 1 at the thumbnail size.
    void openOnNumberedMovie(TreeNode*& movie, const std::function<void(aDetail&)>& chapter) {
        const QString file = numberedMovie(NumberedMovie::Vcd, 10);
        ASSERT_FALSE(file.isEmpty());
        movie = AddMPEGFile(App.Project, file, App.Project.RootNode);
        auto c = std::make_unique<aDetail>();
        c->SelectionId = QStringLiteral("chapter-1");
        chapter(*c);
        movie->data()->Chapters.push_back(std::move(c));
        App.Project.Tree.select(movie);
        Form2->show();
        QApplication::processEvents();
        ASSERT_EQ(Form2->CheckListBox1->count(), 2);
        for (size_t i = 0; i < 2; ++i) {
            pChapter& item = MenuGen.ChapterItems[i];
            item.Visible = true;
            item.MenuPage = 1;
            item.PicWidth = 174;
            item.PicHeight = 126;
        }
    }

    // The first `count` chapter buttons visible on page 1 at the thumbnail
    // size, side by side 300 pixels apart.
    static void placeChapterButtons(int count) {
        for (int i = 0; i < count; ++i) {
            pChapter& item = MenuGen.ChapterItems[size_t(i)];
            item.Visible = true;
            item.MenuPage = 1;
            item.PicWidth = 174;
            item.PicHeight = 126;
            item.XPos = 60 + 300 * i;
            item.YPos = 150;
        }
    }

    // The host the generator's windows are given: the main window, unless the
    // fixture gives one of its own.
    virtual std::shared_ptr<GeneratorHost> generatorHost() {
        return MainWindowGeneratorHost(*form);
    }

    // Which windows SetUp makes; a fixture changes them in its constructor.
    bool withGenerator = true;       // the generator, its movie window, the offset dialog
    bool withMenuTypeDialog = false; // the menu type dialog
    TForm2* editor = nullptr;
};

// Every window of the generator, the menu type dialog among them, and a test
// that fails on any question it did not answer: the fixture of whole runs.
class WholeMenuRuns : public MenuGenWindows {
protected:
    WholeMenuRuns() { withMenuTypeDialog = true; }
    void SetUp() override {
        MenuGenWindows::SetUp();
        requireAllAnswered = true;
    }
    // Both chapter buttons placed side by side on page 1, shown from the
    // first frame on (the window sets its items anew whenever it opens).
    static void placeItems() {
        placeChapterButtons(2);
        for (int i = 0; i < 2; ++i) {
            pChapter& item = MenuGen.ChapterItems[size_t(i)];
            item.Style = "Normal";
            item.FromFrame = 1;
            item.ToFrame = 1000;
            item.FrameNo = 10;
            item.Reference = QStringLiteral("ref-%1").arg(i);
        }
    }
};

} // namespace pelm::testing
