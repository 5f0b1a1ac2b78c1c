// "Create SMenu": the select still menu of the menu generator window, with
// or without zoom chapters. The run itself is plain logic (SelectMenu.h);
// this file reads the windows' controls into its settings and lends it the
// movie window, the tool-run frame and the page preview.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MoviePanel.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/SelectMenu.h"
#include "platform/EscapeKey.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>

namespace pelm {

namespace {

// The movie window as the generator sees it: its panel grows with the zoom,
// its caption tells the progress, and it stays in front while the user asked
// for that.
class WindowPanel : public MoviePanel {
public:
    WindowPanel(TForm2& editor, TForm5* movie)
        : MoviePanel(*editor.MediaPlayer1), editor_(editor), movie_(movie) {
        if (movie_) {
            MediaDisplayWidget::attach(*editor.MediaPlayer1, movie_->Panel1);
            face = movie_->Panel1->palette().color(QPalette::Window);
        }
    }

    void setPanel(const QSize& size, const QRect& display) override {
        MoviePanel::setPanel(size, display);
        if (movie_) {
            movie_->Panel1->resize(size);
        }
    }
    void setCaption(const QString& caption) override {
        MoviePanel::setCaption(caption);
        if (movie_) {
            movie_->setWindowTitle(caption);
        }
    }
    void keepInFront() override {
        if (!movie_) {
            return;
        }
        movie_->show();
        if (inFront() && !movie_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            movie_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            movie_->show();
        }
        movie_->raise();
    }
    void endInFront() override {
        if (movie_ && movie_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            movie_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            movie_->show();
        }
    }
    // A close of the window during the run may stop it here.
    void pump() override {
        QCoreApplication::processEvents();
        editor_.leaveIfStopped();
    }
    bool escapeHeld() override { return escape_.pressed(); }
    void setProgress(int position, int maximum) override {
        MoviePanel::setProgress(position, maximum);
        editor_.ALProgressBar1->SetMin(0);
        editor_.ALProgressBar1->SetMax(maximum);
        editor_.ALProgressBar1->SetPosition(position);
    }

    // The size scroll bars of the movie window hide while a zoom grows the
    // panel.
    void showScrollBars(bool on) {
        if (!movie_) {
            return;
        }
        for (const char* name : {"ScrollBar1", "ScrollBar2"}) {
            if (auto* bar = movie_->findChild<QWidget*>(QLatin1String(name))) {
                bar->setVisible(on);
            }
        }
    }

private:
    bool inFront() const { return editor_.MenuGeneratorwhilecreatingalwaysinfront1->isChecked(); }

    TForm2& editor_;
    TForm5* movie_;
    // Only a press during this run stops it.
    EscapeWatch escape_;
};

} // namespace

void TForm2::CreateSelectMenu() {
    SelectMenuSettings s;
    s.chapterMode = ChapterMode->isChecked();
    s.sequence = sequence->isChecked();
    s.zoom = ZoomChapters->isChecked();
    s.selectFramed = MenuGen.SelectFramed;
    s.selectColor = MenuGen.SelectColor;
    s.frameCount = Form13 ? StrToInt(Form13->FrameCount->text()) : 1;
    s.multiAudio = Form13 && Form13->MultiAudio->isChecked();
    s.chapterLines = CheckListBox1->count();
    s.look.background = ColorBox1->Selected();
    s.look.page = pageNumber();
    s.look.heading = CDName->text();
    s.look.headingFont = FontDialog1;
    s.look.size = QSize(MenuGen.PageWidth, MenuGen.PageHeight);
    const GeneratorSettings main = host().settings();
    s.tv = main.tv;
    s.ntscRate = main.ntscRate;
    // Select menus know SVCD and VCD 2.0 only, as the still encoding does.
    s.still = host().stillMenuOptions();
    s.disc = s.still.disc;
    s.mpeg2enc = Encodewithmpeg2enc1->isChecked();
    s.stillTools = FindStillTools();
    s.vfapi = main.vfapi;
    // An empty encoder path means our own stand-in beside the program.
    s.encoder = TmpgencProgram(main.encoderPath);
    s.mplex = ToolFile(QStringLiteral("mplex.exe"));
    if (s.mplex.isEmpty()) {
        s.mplex = QStringLiteral("mplex.exe"); // the run names the missing tool
    }
    s.appDir = App.AppDir;
    s.tempDir = App.TempDir;
    s.movie = workNode();

    WindowPanel panel(*this, Form5);
    panel.showScrollBars(!s.zoom);
    const auto restore = qScopeGuard([&] {
        panel.endInFront();
        panel.showScrollBars(true);
        if (Form5) {
            Form5->setWindowTitle(QStringLiteral("MenuGenerator Movie"));
        }
        ALProgressBar1->SetPosition(0);
        // A run stopped by a close leaves the window to close.
        if (!stopRun_) {
            show();
            raise();
            activateWindow();
        }
    });
    SelectMenuHost host;
    host.run = [this](const ToolCommand& command) {
        const QString name = ExtractFileName(command.program);
        const ToolRunResult r = this->host().runTool(FramedRun(
            command, QStringLiteral("Starting ") + name + QStringLiteral(" for the select menu..."),
            name + QStringLiteral(" finished")));
        leaveIfStopped();
        return r;
    };
    host.runSideBySide = [this](const SideBySideRuns& runs) {
        SideBySideSpec spec;
        spec.runs = runs;
        spec.runs.escapeStops = true;
        spec.startLine = QStringLiteral("Starting the encoder for the zoom chapters...");
        spec.endLine = QStringLiteral("The zoom chapters' encoder finished");
        const std::vector<ToolRunResult> r = this->host().runToolsSideBySide(spec);
        leaveIfStopped();
        return r;
    };
    host.preview = [this](const PagePreview& preview) {
        if (!PageImage) {
            return;
        }
        QImage page = PageImage->Picture();
        DrawPagePreview(page, preview);
        PageImage->setPicture(page);
        PageImage->repaint();
    };
    s.work = &runFiles_;
    runMenu([&] {
        const SelectMenuResult r = pelm::CreateSelectMenu(MenuGen, App.Project, s, panel, host);
        MessageBox(r.message, QStringLiteral("MenuGeneration"), pbOk,
                   r.made ? PromptIcon::Information : PromptIcon::Warning);
    });
}

} // namespace pelm
