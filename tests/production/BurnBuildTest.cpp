// A built image is burnt: "Create cue/bin" with "and direct-burn CD" builds a
// real image with chapters through vcdxbuild and hands it to the burner; the
// stand-in cdrdao (there is no CD writer here) receives a sheet that the real
// cdrdao reads.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/Process.h"
#include "platform/ScriptedPrompt.h"
#include "production/BurnPage.h"
#include "production/CdrdaoOutput.h"
#include "project/PelmPage.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;
using namespace pelm::testing;

TEST(BurnBuild, BuiltImageWithChaptersIsHandedToCdrdao) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString movie = TestMedium(Media::VcdMovie);
    ASSERT_FALSE(movie.isEmpty());
    MakeCdiFolder(dir.path());
    // A tools folder with the real vcdxbuild and the stand-in cdrdao.
    const QString tools = dir.path() + "/tools";
    QDir().mkpath(tools);
    ASSERT_TRUE(QFile::link(SearchPath("vcdxbuild"), tools + "/vcdxbuild"));
    ASSERT_TRUE(QFile::link(PELM_FIXTURES "/burn/cdrdao", tools + "/cdrdao"));
    const QString sheetCopy = dir.path() + "/handed.cue";
    qputenv("PELM_STANDIN_SHEET", sheetCopy.toLocal8Bit());

    App.AppDir = dir.path();
    App.TempDir = dir.path() + "/";
    ScriptedPrompt prompt;
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    TForm1& f = *form;
    f.SettingsPage->cygwinUtils->setText(tools + "/cygwin1.dll");
    f.SettingsPage->VCD->setChecked(true);
    f.SettingsPage->binfile->setText(dir.path() + "/my disc.bin");
    f.BurnPage->CDWriter->setEditText("/dev/sr0 : HL-DT-ST, DVDRAM GH24NSD1, LG00");
    f.BurnPage->CDRDAOOverburn->setChecked(false);
    f.plusBurn->setChecked(true);

    ProjectModel& m = App.Project;
    m.resetProject();
    m.CdRootNode = m.Iso.add(nullptr, "CD", isoRoot);
    m.MpegFolderNode = m.Iso.add(m.CdRootNode, "MPEGAV", isoFixedFolder);
    m.SegmentFolderNode = m.Iso.add(m.CdRootNode, "SEGMENT", isoFixedFolder);
    AddChapters(m, AddMPEGFile(m, movie, m.RootNode), {1, 2, 3});
    f.PelmPage->Megabytes->setText("816 MB"); // as a large project shows it

    f.CreateCUIBINClick();
    qunsetenv("PELM_STANDIN_SHEET");

    // The build's sheet marks the chapters; cdrdao got one without them,
    // with overburn for a disc above 815 MB, and drove the burn displays.
    QFile built(dir.path() + "/my disc.cue");
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << f.LogPage->Memo5->toPlainText().toStdString();
    EXPECT_TRUE(built.readAll().contains("INDEX 02"));
    EXPECT_EQ(f.BurnPage->burnbinfile->text(), dir.path() + "/my disc.cue");
    EXPECT_TRUE(f.BurnPage->CDRDAOOverburn->isChecked());
    EXPECT_EQ(f.LogPage->Memo5->toPlainText().split('\n').last(), "Burn process finished");
    EXPECT_EQ(f.BurnPage->BurnDisplay.MBCounterCaption, "400 MB of 650 MB");
    ASSERT_TRUE(QFile::exists(sheetCopy));

    QString output;
    EXPECT_EQ(RunTool("cdrdao", {"show-toc", sheetCopy}, tools, &output), 0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("TRACK  2")) << output.toStdString();
    EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
    form.reset();
    Form1 = nullptr;
}
