#include "project/ChapterInputPage.h"
#include "MediaFixtures.h"
#include "ProjectFixture.h"
#include "frame/MMForm.h"
#include "frame/MainControls.h"
#include "project/Chapters.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The page alone on a project with one ten-second VCD movie selected: the
// settings and the movie length come from the test through the host.
struct ChapterInputPage : ::testing::Test {
    ProjectModel m;
    ChapterSettings s;
    QString movieLength = QStringLiteral("00:08");
    std::unique_ptr<TChapterInputPage> page;
    TreeNode* movie = nullptr;

    void SetUp() override {
        const QString file = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
        ASSERT_FALSE(file.isEmpty());
        NewProject(m);
        movie = AddMPEGFile(m, file, m.RootNode);
        m.Tree.select(movie);
        page = std::make_unique<TChapterInputPage>(m, new TGroupBox);
        page->host.chapterSettings = [this] { return s; };
        page->host.movieLength = [this] { return movieLength; };
    }
    QStringList chapterTimes() const {
        QStringList out;
        for (const auto& c : movie->data()->Chapters) {
            out << c->TimeText;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ChapterInputPage, TypedInputsSetChaptersOfTheSelectedMovieUpToTheHostsLength) {
    m.ProjectChanged = false;
    page->Seconds->setText("2.5");
    page->Button27->click();
    EXPECT_TRUE(m.ProjectChanged);
    page->Minutes->setText("0:05");
    emit page->Minutes->returnPressed();
    EXPECT_EQ(page->Minutes->text(), "00:00");
    page->sFrames->setText("100");
    page->Button29->click();
    EXPECT_EQ(page->sFrames->text(), "");
    // Every three seconds before the last second of the length the host
    // names, not of the movie's ten seconds.
    page->ESeconds->setText("3");
    page->Button30->click();
    EXPECT_EQ(chapterTimes(), QStringList({"0.000", "2.500", "3.000", "4.000", "5.000", "6.000"}));
}

TEST_F(ChapterInputPage, ImportOptionsFollowTheMovieChoiceTheDiscCountAndTheStyle) {
    // Language files and plug-ins find the controls by these names.
    for (const char* name :
         {"ChapterInputBox", "Seconds",  "Minutes",  "sFrames",      "ESeconds", "Button27",
          "Button28",        "Button29", "Button30", "ImportOffset", "UpDown6",  "morethanone",
          "ImportStyle",     "CD1Size",  "CD2Size",  "CD3Size",      "CD4Size",  "Label69",
          "Label56",         "Label65",  "Label67",  "ThisIsCD",     "UpDown7"}) {
        EXPECT_NE(page->findChild<QWidget*>(name), nullptr) << name;
    }

    page->importOptionsOff();
    EXPECT_FALSE(page->morethanone->isEnabled());
    page->setInputsEnabled(true);
    EXPECT_TRUE(page->morethanone->isEnabled() && page->GroupBox16->isEnabled());
    EXPECT_FALSE(page->CD1Size->isEnabled()); // one disc: no sizes
    page->morethanone->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             page->ImportStyle, page->CD1Size, page->CD4Size, page->ThisIsCD, page->UpDown7}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    page->ImportStyle->setCurrentText("secs");
    for (QLabel* unit : {page->Label69, page->Label56, page->Label65, page->Label67}) {
        EXPECT_EQ(unit->text(), "secs");
    }
    page->morethanone->setChecked(false);
    EXPECT_FALSE(page->ThisIsCD->isEnabled());

    // A loaded chapter list empties the frame input; no movie, no inputs.
    page->sFrames->setText("12");
    page->chaptersLoaded();
    EXPECT_EQ(page->sFrames->text(), "");
    page->setInputsEnabled(false);
    EXPECT_FALSE(page->Seconds->isEnabled() || page->Button30->isEnabled() ||
                 page->GroupBox16->isEnabled());
}

} // namespace
