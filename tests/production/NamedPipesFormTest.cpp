// Files the user names on the production tabs, each a pipe that nothing
// writes to: opening one would wait for a writer for ever, so each is refused
// unopened, with a message that names it, and no tool runs.
#include "MainWindowFixture.h"

#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "production/BurnPage.h"
#include "production/DiscDescription.h"
#include "production/DiscToolsPage.h"
#include "production/XmlPage.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <sys/stat.h>

using namespace pelm;

namespace {

class NamedPipesForm : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        requireAllAnswered = true;
    }
    QString pipe(const QString& path) {
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
        return path;
    }
    QString logText() const { return form->LogPage->Memo5->toPlainText(); }
};

} // namespace

TEST_F(NamedPipesForm, APipeNamedAsAnInputIsRefusedUnopened) {
    TForm1& f = start();
    // A stand-in cdrdao, should the burn ever start.
    f.SettingsPage->cygwinUtils->setText(PELM_FIXTURES "/burn/cygwin1.dll");
    f.SettingsPage->binfile->setText(dir.path() + "/out.bin");
    struct Case {
        const char* name;
        std::function<QString()> arrange; // the pipe, named where the case needs it
        std::function<void()> act;
        QString untouched; // a file the case must not write
    };
    const Case cases[] = {
        {"the Tools tab's description",
         [&] {
             const QString xml = pipe(dir.path() + "/tools.xml");
             f.DiscToolsPage->EXMLFile->setText(xml);
             return xml;
         },
         [&] { f.DiscToolsPage->Button9->click(); }, dir.path() + "/out.bin"},
        {"the Burn tab's cue sheet",
         [&] {
             const QString cue = pipe(dir.path() + "/burn.cue");
             f.BurnPage->burnbinfile->setText(cue);
             return cue;
         },
         [&] { f.BurnPage->BURNCD->click(); }, App.TempDir + "pelmburn.cue"},
        {"the frozen description, saved as",
         [&] {
             f.XmlPage->FixXML->setChecked(true);
             const QString xml = pipe(DiscDescriptionPath(App.AppDir));
             prompt.expectSave(dir.path() + "/saved.xml");
             return xml;
         },
         [&] { f.XmlPage->SaveXMLas2->trigger(); }, dir.path() + "/saved.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString named = c.arrange();
        const QString log = logText();
        prompt.expectMessage(pbOk, named + ": it is a pipe, not a file");
        c.act();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(logText(), log) << "no tool ran";
        EXPECT_FALSE(QFile::exists(c.untouched));
        QFile::remove(named);
    }
}
