/*
 * Carries out plug-in commands by reading and setting the main window's controls and calling the
 * handlers behind them. The object registers itself as the target of App.ProgramPlugins when
 * built, and from then on RunPluginCommand reaches it through the PluginCommandTarget interface.
 * It keeps no state besides the reference to the form, so each answer reflects the controls at the
 * moment of the call. Numbers that match no choice leave the controls unchanged.
 */
#include "services/PluginCommandsOnWindow.h"

#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/Prompt.h"
#include "production/BurnPage.h"
#include "production/ImageBuild.h"
#include "production/XmlPage.h"
#include "project/ChapterInputPage.h"
#include "project/Chapters.h"
#include "project/PelmPage.h"
#include "project/ProjectTreePage.h"
#include "services/PluginHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace pelm {

// The form is also the QObject parent, so it deletes this object and `f_` needs no separate
// lifetime handling.
PluginCommandsOnWindow::PluginCommandsOnWindow(TForm1& form) : QObject(&form), f_(form) {
    App.ProgramPlugins.setTarget(this);
}

PluginCommandsOnWindow::~PluginCommandsOnWindow() {
    // Another target may have been set in the meantime; only this object's own registration is
    // withdrawn, so the host never keeps a pointer to a destroyed target.
    if (App.ProgramPlugins.target() == this)
        App.ProgramPlugins.setTarget(nullptr);
}

QString PluginCommandsOnWindow::appDir() const {
    return App.AppDir;
}

void PluginCommandsOnWindow::startBurning() {
    // The cue path is settled before any control changes, so without an image the burn page stays
    // as it was.
    const QString cue = StartBurningCue(f_.SettingsPage->binfile->text(), App.AppDir);
    if (cue.isEmpty()) {
        MessageBox(NoImageToBurnMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    f_.BurnPage->burnbinfile->setText(cue);
    // The box is only ever checked here, never cleared: a project of 700 MB leaves a choice the
    // user made before. A size text that is no number raises an exception here, before the burn
    // starts.
    if (OverburnNeeded(f_.PelmPage->Megabytes->text()))
        f_.BurnPage->CDRDAOOverburn->setChecked(true);
    f_.BurnPage->BURNCDClick();
}

void PluginCommandsOnWindow::startVCDxBuild() {
    f_.plusBurn->setChecked(false);
    f_.CreateCUIBIN(ImageBuildRequest::Build);
}

void PluginCommandsOnWindow::startPreview() {
    // The control's enabled state decides whether a preview is possible now; a command arriving
    // while it is disabled is dropped silently.
    if (f_.TreePage->PreviewMode->isEnabled())
        f_.PreviewModeClick();
}

// The language items belong to the language files; a command does nothing
// while its item does not exist.
void PluginCommandsOnWindow::triggerItem(const char* name) {
    // The lookup goes by Qt object name, so renaming a menu item's object silently disconnects its
    // command.
    if (auto* item = f_.findChild<QAction*>(QString::fromLatin1(name)))
        item->trigger();
}

void PluginCommandsOnWindow::frontCoverGen() {
    f_.MakeCDFrontCover1Click();
}

void PluginCommandsOnWindow::rearCoverGen() {
    f_.CDRearCoverGenerator1Click();
}

void PluginCommandsOnWindow::language(PluginCommand word) {
    // The order must follow LEnglish to LSwedish in PluginCommand, because the distance from
    // LEnglish is the index: LHebrew is two places after it and takes items[2].
    static const char* const items[] = {
        "englishoriginalbyBrank1",    "germantranslatedbyBrank1",
        "hebrewtranslatedbyOskel1",   "spanishtranslatedbyDrennet1",
        "italiantranslatedbyVantle1", "dutchtranslatedbyKestro1",
        "frenchtranslatedbyHarvell1", "portuguesetranslatedbyUlmero1",
        "danishtranslatedbyQuenby1",  "swidishtranslatedbyBramsholt1"};
    const int i = int(word) - int(PluginCommand::LEnglish);
    // Guards the array against a word outside the language range, which would give a negative
    // index or one past the end.
    if (i >= 0 && i < int(std::size(items)))
        triggerItem(items[i]);
}

void PluginCommandsOnWindow::closeWindow() {
    f_.Exit1->trigger();
}

QRect PluginCommandsOnWindow::windowFrame() const {
    return f_.frameGeometry();
}

QStringList PluginCommandsOnWindow::xmlLines() const {
    // An empty editor still gives a list of one empty line, because split keeps empty parts.
    return f_.XmlPage->XMLCode->toPlainText().split(QLatin1Char('\n'));
}

// 1, 2 and 3 pick VCD1, VCD and SVCD in that order; note that plain VCD is 2, not 1.
void PluginCommandsOnWindow::setVCDType(int param) {
    QRadioButton* choice = param == 1   ? f_.SettingsPage->VCD1
                           : param == 2 ? f_.SettingsPage->VCD
                           : param == 3 ? f_.SettingsPage->SVCD
                                        : nullptr;
    if (choice)
        choice->setChecked(true);
}

void PluginCommandsOnWindow::setTVType(int param) {
    QRadioButton* choice = param == 1   ? f_.SettingsPage->sPAL
                           : param == 2 ? f_.SettingsPage->sNTSC
                                        : nullptr;
    if (choice)
        choice->setChecked(true);
}

// Plug-ins count pages from 1, the tab widget from 0, so a `param` of 3 opens index 2.
void PluginCommandsOnWindow::selectPage(int param) {
    QTabWidget* pages = f_.PageControl1;
    {
        // The refresh runs once below, also when the page was already active.
        const QSignalBlocker quiet(pages);
        // An index outside the pages leaves the active page as it is.
        pages->setCurrentIndex(param - 1);
    }
    // Called after the blocker's scope has ended, so signals raised by the refresh itself get
    // through again.
    f_.PageControl1Change(pages);
}

bool PluginCommandsOnWindow::movieSelected() const {
    TreeNode* node = OwningItem(App.Project.Tree.selected());
    // The data is looked at only once the node is known to be a movie node; one without data
    // counts as no selection.
    return IsMovieNode(node) && node->data();
}

// Gathers the import fields as the user typed them. The texts are not converted here, so a
// malformed number shows up only where the record is made.
ChapterImportSettings PluginCommandsOnWindow::chapterImportSettings() const {
    const TChapterInputPage& page = *f_.ChapterInputPage;
    ChapterImportSettings s;
    s.offset = page.ImportOffset->text();
    s.sizes = {page.CD1Size->text(), page.CD2Size->text(), page.CD3Size->text(),
               page.CD4Size->text()};
    s.disc = page.ThisIsCD->text();
    s.style = page.ImportStyle->currentText();
    s.moreThanOne = page.morethanone->isChecked();
    return s;
}

void PluginCommandsOnWindow::addChapter(std::unique_ptr<aDetail> chapter) {
    // Ownership of the record passes on with the move; `chapter` is empty afterwards.
    AddChapterToMPEG(App.Project, f_.chapterSettings(), std::move(chapter));
}

void PluginCommandsOnWindow::log(const QString& line) {
    f_.LogPage->AddLogLine(line);
}

} // namespace pelm
