// The "Subtitles" group of the MPlex tab: an MPEG and up to four subtitle files
// chosen in order, then submux adds them one pass each, logged on the Log tab.
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "platform/Prompt.h"
#include "platform/StagedOutput.h"
#include "platform/ToolNames.h"
#include "production/MultiplexPage.h"
#include "production/Subtitles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

void TMultiplexPage::buildSubtitleControls(QBoxLayout* tab) {
    auto* group = named(new QGroupBox(QStringLiteral("Subtitles")), "GroupBoxSubtitles");
    auto* grid = new QGridLayout(group);
    Button2 = button("Button2", QStringLiteral("In MPEG"));
    Button24 = button("Button24", QStringLiteral("Subtitle 1"));
    Button26 = button("Button26", QStringLiteral("Subtitle 2"));
    Button35 = button("Button35", QStringLiteral("Subtitle 3"));
    Button36 = button("Button36", QStringLiteral("Subtitle 4"));
    Button22 = button("Button22", QStringLiteral("Save As..."));
    Button37 = button("Button37", QStringLiteral("Clear"));
    CVDOption = check("CVDOption", QStringLiteral("CVDOption"), true);
    ListBox2 = named(new QListWidget, "ListBox2");
    int column = 0;
    // The buttons stand in the order in which the files must be chosen, one per column, and the
    // list below spans all five.
    for (QPushButton* b : {Button2, Button24, Button26, Button35, Button36}) {
        grid->addWidget(b, 0, column++);
    }
    grid->addWidget(ListBox2, 1, 0, 1, 5);
    grid->addWidget(named(new QLabel(QStringLiteral("CVD")), "LabelCVD"), 2, 0);
    grid->addWidget(CVDOption, 2, 1);
    grid->addWidget(Button22, 2, 3);
    grid->addWidget(Button37, 2, 4);
    // At first only "In MPEG" and "Clear" can be pressed. Each chosen file enables the button
    // after it, so a subtitle cannot be picked before the file ahead of it. Button37Click disables
    // the same five buttons, so both lists must be kept alike.
    for (QPushButton* b : {Button24, Button26, Button35, Button36, Button22}) {
        b->setEnabled(false);
    }
    tab->addWidget(group);

    onClick(Button2, this, &TMultiplexPage::Button2Click);
    onClick(Button24, this, &TMultiplexPage::Button24Click);
    onClick(Button26, this, &TMultiplexPage::Button26Click);
    onClick(Button35, this, &TMultiplexPage::Button35Click);
    onClick(Button36, this, &TMultiplexPage::Button36Click);
    onClick(Button22, this, &TMultiplexPage::Button22Click);
    onClick(Button37, this, &TMultiplexPage::Button37Click);
}

namespace {

const QString kSubtitleFilter = QStringLiteral("Subtitles|*.sub");

} // namespace

// Shared by the five file buttons. It asks for one file, shows it in the list behind its label and
// stores the name in `global`, a field of Subtitles that Button22Click reads later. A cancelled
// dialog leaves the list, the stored name and the buttons as they were.
void TMultiplexPage::chooseSubtitleFile(const QString& filter, const QString& pattern,
                                        const QString& line, QString& global, QPushButton* next,
                                        QPushButton* alsoNext) {
    const QString name = PromptOpenFile(QString(), filter, pattern, QString());
    if (name.isEmpty()) {
        return;
    }
    ListBox2->addItem(line + name);
    global = name;
    // The fourth subtitle passes null because no button comes after it; only the MPEG names two
    // buttons.
    for (QPushButton* b : {next, alsoNext}) {
        if (b != nullptr) {
            b->setEnabled(true);
        }
    }
}

void TMultiplexPage::Button2Click() {
    chooseSubtitleFile(QStringLiteral("MPEG stream|*.mpg"), QStringLiteral("*.mpg"),
                       QStringLiteral("MPEG-File: "), Subtitles.SubtitleMpegFile, Button24,
                       Button22);
}

void TMultiplexPage::Button24Click() {
    chooseSubtitleFile(kSubtitleFilter, QStringLiteral("*.sub"), QStringLiteral("Subtitle 1: "),
                       Subtitles.SubtitleFile1, Button26);
}

void TMultiplexPage::Button26Click() {
    chooseSubtitleFile(kSubtitleFilter, QStringLiteral("*.sub"), QStringLiteral("Subtitle 2: "),
                       Subtitles.SubtitleFile2, Button35);
}

void TMultiplexPage::Button35Click() {
    chooseSubtitleFile(kSubtitleFilter, QStringLiteral("*.sub"), QStringLiteral("Subtitle 3: "),
                       Subtitles.SubtitleFile3, Button36);
}

void TMultiplexPage::Button36Click() {
    chooseSubtitleFile(kSubtitleFilter, QStringLiteral("*.sub"), QStringLiteral("Subtitle 4: "),
                       Subtitles.SubtitleFile4, nullptr);
}

void TMultiplexPage::Button37Click() {
    // Replacing the whole struct empties all five names together, so no file of an earlier choice
    // can slip into the next chain. The buttons go back to their state at start, which forces the
    // choice to begin with the MPEG again.
    Subtitles = SubtitleGlobals{};
    for (QPushButton* b : {Button24, Button26, Button35, Button36, Button22}) {
        b->setEnabled(false);
    }
    ListBox2->clear();
}

// Collects the chosen files, checks the target, runs the chain into work files and puts the result
// in place only at the end. Each early return comes before the log is cleared, so a cancelled or
// refused save keeps the log of the run before.
void TMultiplexPage::Button22Click() {
    const QString final = PromptSaveFile(QString(), QStringLiteral("MPEG File (*.mpg)|*.mpg"),
                                         QStringLiteral("*.mpg"), QStringLiteral(".mpg"));
    // Button24 is enabled when an MPEG has been chosen and disabled by "Clear", so its state
    // serves as the test for having an MPEG.
    if (final.isEmpty() || !Button24->isEnabled()) {
        return;
    }
    // The first pass always runs; a later one when its button is enabled and
    // its file chosen, up to the first that is not.
    QStringList subtitles{Subtitles.SubtitleFile1};
    const std::pair<QPushButton*, const QString*> later[] = {{Button26, &Subtitles.SubtitleFile2},
                                                             {Button35, &Subtitles.SubtitleFile3},
                                                             {Button36, &Subtitles.SubtitleFile4}};
    for (const auto& [button, file] : later) {
        if (!button->isEnabled() || file->isEmpty()) {
            // Stopping instead of skipping keeps the numbers in step: the file at place k of the
            // list is the one chosen with the button for subtitle k, and RunSubtitlePasses reports
            // it under that number.
            break;
        }
        subtitles << *file;
    }
    // The check needs the name the user chose. The work name made further down is a different one
    // and would not match a source even when the target does.
    if (const QString problem = SubtitleTargetProblem(Subtitles.SubtitleMpegFile, subtitles, final);
        !problem.isEmpty()) {
        MessageBox(problem, QStringLiteral("Subtitles"), pbOk, PromptIcon::Warning);
        return;
    }
    // QTemporaryDir removes its folder with the intermediate files when `work` goes out of scope,
    // so the object has to live until the chain has ended.
    QTemporaryDir work(App.TempDir + QStringLiteral("subtitles-XXXXXX"));
    if (!work.isValid()) {
        throw EInOutError(QStringLiteral("No work folder for the subtitles in %1: %2")
                              .arg(App.TempDir, work.errorString()));
    }
    // The last pass writes under a work name beside the file chosen, which
    // stays as it was until the whole chain has made a new one.
    StagedOutputs staged;
    const QString finalWork = staged.add(final);
    if (finalWork.isEmpty()) {
        MessageBox(staged.error(), QStringLiteral("Subtitles"), pbOk, PromptIcon::Error);
        return;
    }
    // Cleared once for the whole chain and not per pass, so that the output of all passes can be
    // read together afterwards.
    host.showLog();
    host.clearLog();
    // Gives RunSubtitlePasses the plain "command in, result out" function it expects, so that the
    // chain knows nothing of the window. Each output line goes to burnUpdate together with the
    // abort flag of the run.
    const auto run = [this](const ToolCommand& command) {
        // The passes share one log, written below.
        const ToolRunResult r = host.runTool(
            UnloggedRun(command, [this](qint64 handle, const QString& line, bool& abort) {
                host.burnUpdate(handle, line, abort);
            }));
        host.showLog();
        return r;
    };
    SubtitleChainResult result = RunSubtitlePasses(
        SubtitlePasses(Subtitles.SubtitleMpegFile, subtitles, finalWork, work.path()),
        toolsFolder() + QStringLiteral("submux.exe"), CVDOption->isChecked(), run,
        [this](const QString& line) { host.addLogLine(line); });
    // Committed only after every pass has succeeded. A text from commit() means that it failed; it
    // is turned into a failed result here, so that tool errors and commit errors are both reported
    // by the one call below.
    if (result.ok) {
        result.message = staged.commit();
        result.ok = result.message.isEmpty();
    }
    if (!result.ok) {
        host.reportToolFailure(result.message, QStringLiteral("Subtitles"));
    }
}

} // namespace pelm
