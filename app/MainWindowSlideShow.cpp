// The main window's slide-show commands on the Menu tab and the preview of
// the playback control.
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/ToolRun.h"
#include "platform/Prompt.h"
#include "production/DiscTypeCheck.h"
#include "production/SlideShowEncode.h"
#include "production/StillMenu.h"
#include "project/ChapterTab.h"
#include "project/Chapters.h"
#include "project/PreviewWin.h"
#include "project/ProjectTreePage.h"
#include "project/SlideShow.h"
#include "project/SlideShowDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

// Fills GroupBox19 and hands it to the tree page as a column, so the group boxes, TreePage and the
// PreviewSVCD1 item must exist before this runs.
void TForm1::buildSlideShowControls() {
    // The frame makes the numbered group boxes; this one holds the slide show.
    GroupBox19->setTitle(QStringLiteral("Slideshow"));
    auto* box = new QVBoxLayout(GroupBox19);
    Button31 = button("Button31", QStringLiteral("Load Pictures"));
    Button34 = button("Button34", QStringLiteral("Clear Picture List"));
    Button32 = button("Button32", QStringLiteral("Convert them to Still-mpegs"));
    Button33 = button("Button33", QStringLiteral("Paste them to the current (S)VCD"));
    for (QPushButton* b : {Button31, Button34, Button32, Button33})
        box->addWidget(b);
    // The stretch takes up the spare height and keeps the buttons together at the top.
    box->addStretch();
    TreePage->addColumn(GroupBox19);
    onClick(Button31, this, &TForm1::Button31Click);
    onClick(Button34, this, &TForm1::Button34Click);
    onClick(Button32, this, &TForm1::Button32Click);
    onClick(Button33, this, &TForm1::Button33Click);

    TreePage->PreviewMode->setText(QStringLiteral("Preview (S)VCD"));
    PreviewSVCD1->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    onClick(TreePage->PreviewMode, this, &TForm1::PreviewModeClick);
    // The button and the menu item share one handler, so both open the same preview.
    onTriggered(PreviewSVCD1, &TForm1::PreviewModeClick);
}

// Creates the form on first use and then returns the same one. The four slide-show buttons all
// work on its picture list, which therefore lasts from one command to the next.
TForm8* TForm1::slideShowForm() {
    if (!Form8)
        Form8 = new TForm8(this);
    return Form8;
}

void TForm1::Button31Click() {
    TForm8* form = slideShowForm();
    form->SetColor(Color);
    ShowModalForm(form, form->windowTitle());
}

// Empties the list without showing the form.
void TForm1::Button34Click() {
    slideShowForm()->clearPictures();
}

void TForm1::Button32Click() {
    // The window waits for the whole show, not only for the picture whose
    // tools run when it is asked to close.
    const LongRun run;
    // A copy of the list, used for both the bar's range and the conversion, so the two agree. With
    // five pictures, a reported value of 2 fills two fifths of the bar.
    const QStringList pictures = slideShowForm()->picturePaths();
    ProgressBar1->setRange(0, int(pictures.size()));
    ProgressBar1->setValue(0);
    std::vector<SlideFailure> failures;
    try {
        // Failures of single pictures come back in the vector and are reported together at the
        // end. The three callbacks run a tool, move the bar and tell whether an abort was
        // requested.
        failures = ConvertSlideShow(
            pictures, App.AppDir, stillMenuOptions(), FindStillTools(),
            [this](const ToolCommand& command) { return RunEncoderFramed(command); },
            [this](int done) { ProgressBar1->setValue(done); },
            [] { return App.Production.ToolAbortRequested; });
    } catch (...) {
        // An exception skips the closing message, so the bar is reset here before the error goes
        // on to the caller.
        ProgressBar1->setValue(0);
        throw;
    }
    ProgressBar1->setValue(0);
    MessageBox(SlideConvertMessage(failures), QStringLiteral("PELM"), pbOk,
               failures.empty() ? PromptIcon::Information : PromptIcon::Error);
}

void TForm1::Button33Click() {
    if (RefuseOnVcd11(SettingsPage->VCD1->isChecked()))
        return;
    // The tree page is refreshed only when the pictures were added; any other result leaves it as
    // it is.
    if (PasteSlideShow(App.Project, slideShowForm()->picturePaths(), App.AppDir) ==
        SlidePaste::Added)
        TreePage->TreeView2Changing();
}

// Takes the settings once, before the preview opens. The frame rate comes from the same
// chapterSettings() that the Chapters tab uses, so PAL or NTSC is decided in one place.
void TForm1::PreviewModeClick() {
    PreviewSettings settings;
    settings.vfapi = SettingsPage->VFAPI->isChecked();
    settings.fps = ChapterFrameRate(chapterSettings());
    // The preview plays with a player of its own; the Chapters tab's lets go meanwhile.
    ChapterTab->MediaPlayer1->close();
    {
        // The inner block destroys the preview, and its player with it, before ReopenPlayer()
        // gives the Chapters tab its player back.
        TPreviewWin preview(App.Project, settings, this);
        preview.FormShow();
        ShowModalForm(&preview, preview.windowTitle());
    }
    ChapterTab->ReopenPlayer();
}

} // namespace pelm
