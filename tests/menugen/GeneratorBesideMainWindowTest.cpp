// The menu generator beside the main window: the program's Exit ends it with
// the generator and its movie window (asking the generator's question first
// while it makes a menu), and a new or loaded project closes the generator
// that works on the movies of the project that went.
#include "MenuGenWindows.h"

#include "frame/ALProgressBarWidget.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace pelm;
using namespace pelm::testing;

namespace {

class GeneratorBesideMainWindow : public WholeMenuRuns {
protected:
    // The main window with the generator and its movie window open on a movie.
    void openGenerator() {
        selectMovie(2);
        App.Project.ProjectChanged = false;
        form->show();
        Form2->show();
        Form5->show();
        QApplication::processEvents();
        ASSERT_TRUE(Form2->isVisible());
        ASSERT_TRUE(Form5->isVisible());
    }
    // What the program's end does: a window that refuses to close keeps the
    // program running.
    static bool programMayEnd() {
        QEvent quit(QEvent::Quit);
        QApplication::sendEvent(qApp, &quit);
        return quit.isAccepted();
    }
};

TEST_F(GeneratorBesideMainWindow, ExitAndTheCloseButtonEndTheProgramWithTheGeneratorOpen) {
    const std::pair<const char*, std::function<void(TForm1&)>> ways[] = {
        {"Project > Exit", [](TForm1& f) { f.Exit1->trigger(); }},
        {"the close button", [](TForm1& f) { f.close(); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        start();
        ASSERT_NO_FATAL_FAILURE(openGenerator());
        close(*form);
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(Form5->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
        EXPECT_TRUE(programMayEnd());
    }
}

TEST_F(GeneratorBesideMainWindow, ExitWhileAMenuIsMadeAsksFirstAndEndsOnceTheRunStopped) {
    TreeNode* movie = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(movie, [](aDetail& c) {
        c.Frame = 100;
        c.Seconds = 4;
    }));
    Form13->AddAsMenu->setChecked(true);
    form->SettingsPage->VCD->setChecked(true);
    form->SettingsPage->Pathtotmpgenc->clear(); // our own encoder
    Form2->Encodewithmpeg2enc1->setChecked(true);
    Form2->EncodewithTMPGEnc1->setChecked(false);
    placeItems();
    Form13->FrameCount->setText("40");
    Form13->PlusFrames->setText("0");
    form->show();
    App.Project.ProjectChanged = false;
    const int nodes = int(App.Project.Tree.nodes().size());

    prompt.expectMessage(pbYes, "Motion Menu has to be 4 secs at least");
    // The program ends with the generator: the question says so.
    prompt.expectMessage(pbNo, "A menu is being made. Stop making it and close PELM?");
    prompt.expectMessage(pbYes, "A menu is being made. Stop making it and close PELM?");
    // Exit once the run has made a few frames: answered No, everything stays
    // and the run goes on; answered Yes, the run stops.
    bool acted = false;
    bool stayedAfterNo = false;
    QTimer midRun;
    midRun.setInterval(0);
    QObject::connect(&midRun, &QTimer::timeout, [&] {
        if (acted || !Form2->menuRunGoing() || Form2->ALProgressBar1->Position() < 5) {
            return;
        }
        acted = true;
        midRun.stop();
        form->Exit1->trigger();
        QApplication::processEvents();
        stayedAfterNo = form->isVisible() && Form2->isVisible() && Form2->menuRunGoing() &&
                        !Form2->menuRunStopping();
        form->Exit1->trigger();
    });
    midRun.start();
    Form2->Button3Click();
    QApplication::processEvents(); // the closes that waited for the run's end

    EXPECT_TRUE(acted);
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_FALSE(Form2->menuRunGoing());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(programMayEnd());
    EXPECT_LE(int(App.Project.Tree.nodes().size()), nodes); // no menu was added
}

TEST_F(GeneratorBesideMainWindow, NewAndLoadCloseTheGeneratorOfTheProjectThatWent) {
    const QString saved = dir.filePath("other.ppf");
    App.ProjectFileName = saved;
    form->SaveProject1Click();
    const std::pair<const char*, std::function<void(TForm1&)>> ways[] = {
        {"New", [](TForm1& f) { f.VCDPAL1->trigger(); }},
        {"Load Project",
         [this, saved](TForm1& f) {
             prompt.expectOpen(saved);
             f.LoadProject1Click();
         }},
    };
    for (const auto& [what, replace] : ways) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(openGenerator());
        replace(*form);
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(Form5->isVisible());
    }
}

} // namespace
