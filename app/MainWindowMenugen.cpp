// The main window's entries to the menu generator: the generator's host, the
// MenuGen tab's page and the "Menu Generator" menu with the project tree's
// "Switch to MenuGenerator", which call the page's handlers.
#include "app/MainWindowMenugen.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenPage.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "production/BarDisplay.h"
#include "project/ChapterTab.h"
#include "project/DiscFormatChoice.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

namespace pelm {

namespace {

// Gives the menu generator its view of the main window without letting it hold the window
// directly. Each method first checks that the window still exists and otherwise does nothing or
// returns an empty or failed result, so callers need no check of their own before a call.
class MainWindowHost : public GeneratorHost {
public:
    explicit MainWindowHost(TForm1& window) : window_(&window) {}

    // Returns a copy of the controls' state at the moment of the call; later changes in the
    // settings show up only in a new call. Rates, sizes and the path are handed over as typed,
    // without any check here.
    GeneratorSettings settings() const override {
        GeneratorSettings s;
        if (!window_) {
            return s;
        }
        const TForm1& w = *window_;
        s.disc = ChosenDiscType(*w.SettingsPage);
        s.tv = ChosenTvSystem(*w.SettingsPage);
        s.xsvcd = w.XSVCD->isChecked();
        s.ntscRate = w.SettingsPage->sNTSCf->text();
        s.vfapi = w.SettingsPage->VFAPI->isChecked();
        s.encoderPath = w.SettingsPage->Pathtotmpgenc->text();
        s.colour = w.Color;
        s.svcdMotionSize = w.SettingsPage->SVCDMPEG->text();
        s.vcdMotionSize = w.SettingsPage->VCDMPEG->text();
        return s;
    }
    // Uses the same options as the main window's own still encoding, including its rule that a
    // JPEG quality outside 1 to 100 keeps the default.
    StillMenuOptions stillMenuOptions() const override {
        return window_ ? window_->stillMenuOptions() : StillMenuOptions{};
    }
    // The area is in screen coordinates. It is empty while the window is hidden, when the bar
    // covers no part of the screen.
    QRect menuBarArea() const override {
        if (!window_ || !window_->MainMenu1 || !window_->isVisible()) {
            return {};
        }
        const QWidget* bar = window_->MainMenu1;
        return {bar->mapToGlobal(QPoint(0, 0)), bar->size()};
    }
    void releasePlayer() override {
        if (window_ && window_->ChapterTab) {
            window_->ChapterTab->MediaPlayer1->close();
        }
    }
    // The display is attached before the file is opened, and the video area is set only if opening
    // succeeds. A file that cannot be opened leaves the player without a new picture area.
    void restorePlayer(const QString& file) override {
        if (!window_ || !window_->ChapterTab) {
            return;
        }
        TChapterTab* tab = window_->ChapterTab;
        MediaDisplayWidget::attach(*tab->MediaPlayer1, tab->Panel1);
        if (tab->MediaPlayer1->open(file)) {
            tab->MediaPlayer1->setDisplayRect(kVideoRect);
        }
    }
    void generatorClosedInFront() override {
        if (window_ && window_->Alwaysontop1->isChecked()) {
            window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
    }
    ToolRunResult runTool(const ToolRunSpec& spec) override {
        // A lost window is reported as a run with an error text, so the generator can treat it
        // like any other failed run.
        if (!window_) {
            ToolRunResult none;
            none.error = QStringLiteral("The main window is gone.");
            return none;
        }
        return window_->RunToolFrame(spec);
    }
    std::vector<ToolRunResult> runToolsSideBySide(const SideBySideSpec& spec) override {
        if (!window_) {
            ToolRunResult none;
            none.error = QStringLiteral("The main window is gone.");
            // Gives one failed result for each planned run, so a count of 3 returns three entries.
            // A negative count is raised to 0 first, since converting it to size_t would ask for
            // an enormous vector.
            return std::vector<ToolRunResult>(size_t(std::max(0, spec.runs.count)), none);
        }
        return window_->RunToolsFrame(spec);
    }
    void showLog() override {
        if (!window_) {
            return;
        }
        window_->show();
        // repaint() draws at once instead of waiting for the event loop, which may not get a turn
        // before the next work starts.
        window_->repaint();
        window_->PageControl1->setCurrentWidget(window_->TabSheet11);
    }
    void logLine(const QString& line) override {
        if (window_) {
            window_->LogPage->AddLogLine(line);
        }
    }
    void showEncoderBars(const TMpeg2EncDisplay& display) override {
        if (!window_) {
            return;
        }
        // Both bars take their state from the display, but only the second one is also shown or
        // hidden by it.
        ShowBar(window_->LogPage->ALProgressBar2, display.ALProgressBar2);
        ShowBar(window_->LogPage->ALProgressBar5, display.ALProgressBar5);
        window_->LogPage->ALProgressBar5->setVisible(display.ALProgressBar5Visible);
    }
    // The result is null once the window is gone, so callers must test it before using the node.
    TreeNode* addGeneratedMenu(int still, const QString& fileName) override {
        return window_ ? window_->addGeneratedMenu(still, fileName) : nullptr;
    }

private:
    // Turns null by itself when the window is destroyed. The host is shared and may live longer
    // than the window, which a plain pointer would not survive.
    QPointer<TForm1> window_;
};

} // namespace

// Each call makes a new host. Hosts keep nothing but the window pointer, so several can be in use
// side by side.
std::shared_ptr<GeneratorHost> MainWindowGeneratorHost(TForm1& window) {
    return std::make_shared<MainWindowHost>(window);
}

// With no page built there is nothing to close, and the answer is true; otherwise the page
// decides.
bool TForm1::CloseMenuGenerator() {
    return !MenuGenPage || MenuGenPage->CloseGenerator();
}

// Must run after buildDiscControls, which creates the CallTMPGEnc button whose parent group is
// passed on here, and the encode action that is moved to the new menu below.
void TForm1::buildMenugenControls() {
    using controls::named;
    // MenuGen tab: the generator's buttons; the paint template goes beside the
    // still encoder, whatever the language names its group.
    MenuGenPage = new TMenuGenPage(TabSheet5, GroupBox7, GroupBox8, CallTMPGEnc->parentWidget(),
                                   *SettingsPage, this);
    MenuGenPage->host.leaveTopmost = [this] {
        if (Alwaysontop1->isChecked()) {
            setTopmost(false);
        }
    };
    MenuGenPage->host.releaseChapterPlayer = [this] { ChapterTab->MediaPlayer1->close(); };
    // Read at each call, so a skin chosen later is followed.
    MenuGenPage->host.colour = [this] { return Color; };

    // The "Menu Generator" menu gathers the generator's options and commands.
    MenuGenerator1 =
        named(new QMenu(QStringLiteral("Menu Generator"), MainMenu1), "MenuGenerator1");
    MainMenu1->insertMenu(Options1->menuAction(), MenuGenerator1);
    // removeAction only takes an entry out of its old menu; the action with its connections and
    // check mark lives on and is added to the new menu below. Without the removal it would appear
    // in both.
    Options1->removeAction(EnableVFAPIAVIformenuwork1);
    Options1->removeAction(EnablePreviewwithMediaPlayeronChapterTab1);
    Items1->removeAction(EncodeapicturetoStillMenu1);
    Items1->removeAction(MenuGeneratorforStillMenu1);
    MenuGeneratorforStillMenu1->setText(QStringLiteral("Menu Generator for Still-Menu"));
    MenuGeneratorforStillMenu1->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    MenuGeneratorforMotionMenu1 =
        named(new QAction(QStringLiteral("Menu Generator for Motion-Menu"), this),
              "MenuGeneratorforMotionMenu1");
    MenuGeneratorforMotionMenu1->setShortcut(QKeySequence(QStringLiteral("Alt+M")));
    MenuGenerator1->addAction(EnableVFAPIAVIformenuwork1);
    MenuGenerator1->addAction(EnablePreviewwithMediaPlayeronChapterTab1);
    MenuGenerator1->addSeparator();
    MenuGenerator1->addAction(EncodeapicturetoStillMenu1);
    MenuGenerator1->addSeparator();
    MenuGenerator1->addAction(MenuGeneratorforStillMenu1);
    MenuGenerator1->addAction(MenuGeneratorforMotionMenu1);

    // The tree's popup, after "Add Chapters to Movie".
    SwitchtoMenuGenerator1 = named(new QAction(QStringLiteral("Switch to MenuGenerator"), this),
                                   "SwitchtoMenuGenerator1");
    const QList<QAction*> popup = PopupMenu1->actions();
    // The new entry goes before the one that follows "Add Chapters to Movie". At index 2 of 5 that
    // is popup[3]; at index 4, or when the entry is not found (-1), the null pointer makes
    // insertAction append at the end.
    const qsizetype after = popup.indexOf(AddChapterstoMPEG1);
    PopupMenu1->insertAction(after >= 0 && after + 1 < popup.size() ? popup[after + 1] : nullptr,
                             SwitchtoMenuGenerator1);

    // The menu entries hold no logic of their own: each calls the page's handler, through the page
    // pointer as it is at the time of the click.
    ConnectGuarded(MenuGeneratorforStillMenu1, &QAction::triggered, this,
                   [this] { MenuGenPage->MenuGeneratorforStillMenu1Click(); });
    ConnectGuarded(MenuGeneratorforMotionMenu1, &QAction::triggered, this,
                   [this] { MenuGenPage->MenuGeneratorforMotionMenu1Click(); });
    ConnectGuarded(SwitchtoMenuGenerator1, &QAction::triggered, this,
                   [this] { MenuGenPage->SwitchtoMenuGenerator1Click(); });
}

} // namespace pelm
