// Create Menu for still and motion menus in the menu generator window: the
// window's and the movie window's controls and the host's settings read into
// the worker's settings, and the worker's needs met by the windows and the host.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MotionMenuRun.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/PageRenderer.h"
#include "menugen/StillMotionMenu.h"
#include "platform/EscapeKey.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "project/ChapterPlayer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>

namespace pelm {

namespace {

// Runs a still or motion menu from the window: GenerateStillOrMotionMenu copies the controls, the
// App values and the host's settings into one StillMotionSettings, then hands it to
// GenerateStillMotionMenu together with a WindowHost. Through WindowHost the run reaches back to
// the player, the movie window Form5, the progress bar, the page preview, the prompts and the
// tools. Form5 may be null, and its part is then skipped. Event pumping, tool runs and the motion
// encoding each end in leaveIfStopped, where a close of the window can end the run.
class WindowHost : public StillMotionHost {
public:
    explicit WindowHost(TForm2& form) : form_(form) {}

    MediaPlayer& player() override { return *form_.MediaPlayer1; }
    void showMovieWindow() override {
        if (Form5) {
            Form5->show();
            Form5->raise();
            MediaDisplayWidget::attach(*form_.MediaPlayer1, Form5->Panel1);
        }
    }
    void setPanelSize(int width, int height) override {
        if (Form5) {
            Form5->Panel1->resize(width, height);
        }
    }
    // Without a movie window there is no panel to grab, so the picture comes straight from the
    // player.
    QImage grabPanel() override {
        if (!Form5) {
            return form_.MediaPlayer1->displayImage();
        }
        return GrabPanel(Form5->Panel1, *form_.MediaPlayer1);
    }
    void setMovieCaption(const QString& caption) override {
        if (Form5) {
            Form5->setWindowTitle(caption);
        }
    }
    void alwaysInFront(bool on) override {
        if (Form5 && Form5->testAttribute(Qt::WA_WState_Created)) {
            // Qt hides a window when its flags change, so the visible state is noted first and a
            // window that was showing is shown again. One that was hidden stays hidden.
            const bool shown = Form5->isVisible();
            Form5->setWindowFlag(Qt::WindowStaysOnTopHint, on);
            if (shown) {
                Form5->show();
            }
        }
    }
    // A close of the window during the run may stop it here.
    void pumpEvents() override {
        QCoreApplication::processEvents();
        form_.leaveIfStopped();
    }
    bool escapeDown() override { return escape_.pressed(); }
    void progress(int position, int maximum) override {
        // The maximum is kept at 1 or more, so a run reporting 0 steps still gives the bar a valid
        // range.
        form_.ALProgressBar1->SetMax(std::max(1, maximum));
        form_.ALProgressBar1->SetPosition(position);
    }
    void preview(const ComposedFrame& frame, const pChapter& item) override {
        if (!form_.PageImage) {
            return;
        }
        // The drawing goes into a copy of the page picture, which is then set back as a whole.
        QImage page = form_.PageImage->Picture();
        QPainter p(&page);
        p.drawImage(frame.grabRect.topLeft(), frame.grab);
        // The page already shows the name where the redraw put it: written
        // anywhere else it would show twice.
        DrawChapterName(p, item);
        // The painter has to let go of the image before it is handed on.
        p.end();
        form_.PageImage->setPicture(page);
        // repaint draws at once; update would wait for the event loop, which does not turn while
        // the run is working.
        form_.PageImage->repaint();
    }
    QString chooseMenuFile(bool mpg) override {
        // The filter and the extension in the last argument belong together; change both or
        // neither.
        return mpg ? PromptSaveFile(QString(), QStringLiteral("MPEG (*.mpg)|*.mpg"), QString(),
                                    QStringLiteral(".mpg"))
                   : PromptSaveFile(QString(), QStringLiteral("MPEG (*.mpv)|*.mpv"), QString(),
                                    QStringLiteral(".mpv"));
    }
    ToolRunResult runTool(const ToolCommand& command) override {
        const QString name = ExtractFileName(command.program);
        const ToolRunResult r = form_.host().runTool(
            FramedRun(command, QStringLiteral("Starting ") + name + QStringLiteral(" process..."),
                      name + QStringLiteral(" finished")));
        // The check stands between the end of the tool and the return of its result, so a stopped
        // run does not carry on with it.
        form_.leaveIfStopped();
        return r;
    }
    void runEncoder(const QString& program, const QString& parameters) override {
        // Unlike runTool, this does not hand the tool's result back to the run.
        form_.host().runTool(FramedRun(ToolCommand{program, parameters},
                                       QStringLiteral("Starting TMPGEnc batch job..."),
                                       QStringLiteral("TMPGEnc finished")));
        form_.leaveIfStopped();
    }
    bool encodeMotionMenu(const MotionMenuJob& job, int frameTotal) override {
        // The encoding asks for the stop cause through this callback while it works;
        // leaveIfStopped then acts on a stop once it has returned.
        const bool made =
            RunMotionMenu(form_.host(), job, frameTotal, [this] { return form_.stopCause(); });
        form_.leaveIfStopped();
        return made;
    }
    TreeNode* addMenu(int still, const QString& fileName) override {
        return form_.host().addGeneratedMenu(still, fileName);
    }
    ProjectModel& project() override { return App.Project; }
    void showGenerator() override {
        form_.show();
        form_.raise();
    }

private:
    TForm2& form_;
    // Only a press during this run stops it.
    EscapeWatch escape_;
};

} // namespace

// Needs Form13, which holds the frame counts and the AddAsMenu box; without it nothing runs. The
// controls are read once, before the run, so a change made to them later does not reach the
// settings.
void TForm2::GenerateStillOrMotionMenu() {
    if (!Form13) {
        return;
    }
    StillMotionSettings s;
    s.stillMenuMode = App.StillMenuMode;
    s.frameCountText = Form13->FrameCount->text();
    s.plusFramesText = Form13->PlusFrames->text();
    s.chapterMode = ChapterMode->isChecked();
    s.sequence = sequence->isChecked();
    s.lines = CheckListBox1->count();
    s.alwaysInFront = MenuGeneratorwhilecreatingalwaysinfront1->isChecked();
    s.mpeg2enc = Encodewithmpeg2enc1->isChecked();
    // The size is that of the page picture, not of the control showing it.
    s.view.pageSize = PageImage->Picture().size();
    s.view.pageColour = ColorBox1->Selected();
    s.view.page = pageNumber();
    s.view.stretched = Streched1->isChecked();
    s.view.centered = Centered1->isChecked();
    s.view.heading = CDName->text();
    s.view.headingFont = FontDialog1;
    s.view.saveAlsoBmp = SavealsoasBMPforbetterQualityonlyTMPGEnc1->isChecked();
    s.view.disc = host().stillMenuOptions();
    s.appDir = App.AppDir;
    s.tempDir = App.TempDir;
    s.menuWithAudio = App.MenuWithAudio;
    s.menuAudioFile = App.MenuAudioFile;
    const GeneratorSettings main = host().settings();
    // An empty encoder path means our own stand-in beside the program.
    s.encoder = TmpgencProgram(main.encoderPath);
    // Depends on s.view.disc, so it must come after stillMenuOptions has been read. Every disc
    // type other than SVCD gets the VCD size.
    s.motionSize = s.view.disc.disc == DiscType::Svcd ? main.svcdMotionSize : main.vcdMotionSize;
    s.node = workNode();
    // With no node, or a node without a record, movieFile and stillFileName stay empty.
    if (const aDetail* record = s.node ? s.node->data() : nullptr) {
        s.movieFile = PlayerFileOf(*record, main.vfapi);
        s.stillFileName = record->FileName;
    }
    // An mpeg2enc still is always added as a menu: the box shows it afterwards.
    const int frames = StrToInt(s.frameCountText);
    // All three conditions must hold: with StillMenuMode 0 and mpeg2enc ticked, a frame count of
    // "1" ticks the box, while "25" leaves the user's choice alone.
    if (s.stillMenuMode == 0 && s.mpeg2enc && frames == 1) {
        Form13->AddAsMenu->setChecked(true);
    }
    // Read only now, so that the tick set just above counts for this run.
    s.addAsMenu = Form13->AddAsMenu->isChecked();
    WindowHost host(*this);
    s.work = &runFiles_;
    // The lambda holds s and host by reference. Both are locals, so it may not be kept for use
    // after this method returns.
    runMenu([&] { GenerateStillMotionMenu(MenuGen, s, host); });
}

} // namespace pelm
