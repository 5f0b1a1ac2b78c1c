// "Create SMenu" from the menu generator window: the controls read into the
// run, the encoder started in the tool-run frame with its lines in the log,
// the outcome told in a "MenuGeneration" box and the menu in the project tree.
#include "MenuGenWindows.h"
#include "frame/AppState.h"
#include "menugen/MenuGenState.h"
#include "menugen/TForm13.h"
#include "menugen/TForm2.h"
#include "menugen/TForm5.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace pelm;
using namespace pelm::testing;

namespace {

class SelectMenuForm : public MenuGenWindows {
protected:
    SelectMenuForm() { withMenuTypeDialog = true; }
    // The numbered movie with one chapter, the editor open on it and both
    // chapters placed side by side on page 1.
    void openOnMovie() {
        ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(movie, [](aDetail& c) { c.Seconds = 4; }));
        for (int i = 0; i < 2; ++i) {
            pChapter& c = MenuGen.ChapterItems[size_t(i)];
            c.XPos = 60 + 300 * i;
            c.YPos = 150;
        }
    }
    // An encoder that writes a still stream for every marked page it finds.
    void standInEncoder(bool writes) {
        const QString script = dir.path() + "/encoder";
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"encoder $*\"\n");
        if (writes) {
            f.write("for p in \"$PELM_HOME\"/seq/seq-*a.bmp; do head -c 30000 \"$p\" > "
                    "\"${p%.bmp}.mpv\"; done\n");
        }
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        form->Pathtotmpgenc->setText(script);
    }
    int generatedMenus() const {
        int n = 0;
        for (const TreeNode* node : App.Project.Tree.nodes()) {
            n += node->ImageIndex == imgGeneratedMenu;
        }
        return n;
    }

    TreeNode* movie = nullptr;
};

} // namespace

TEST_F(SelectMenuForm, CreateSMenuAddsTheGeneratedMenuAndSaysSo) {
    openOnMovie();
    standInEncoder(true);
    form->VCD->setChecked(true);
    Form2->ZoomChapters->setChecked(false);
    Form13->MultiAudio->setChecked(false);
    prompt.expectMessage(pbOk, "Your menu mpegs has been generated!\r\nMultiplex your Audio");
    Form2->Button5Click();
    EXPECT_EQ(generatedMenus(), 1);
    EXPECT_EQ(movie->parent()->Text, "GeneratedMenu");
    for (const QString& ref : {movie->data()->SelectionId, QStringLiteral("chapter-1")}) {
        EXPECT_GT(QFileInfo(App.AppDir + "/menues/" + ref + "a.mpg").size(), 0)
            << ref.toStdString();
    }
    EXPECT_TRUE(form->LogLines().join('\n').contains("encoder /batch"))
        << form->LogLines().join('\n').toStdString();
    EXPECT_EQ(Form5->windowTitle(), "MenuGenerator Movie");
}

TEST_F(SelectMenuForm, AnEncoderThatWritesNothingIsNamedAndAddsNothing) {
    openOnMovie();
    standInEncoder(false);
    prompt.expectMessage(pbOk, "seq-1a.mpv");
    Form2->Button5Click();
    EXPECT_EQ(generatedMenus(), 0);
    EXPECT_EQ(movie->parent(), App.Project.RootNode);
}
