// The "Subtitles" group of the MPlex tab: an MPEG and up to four subtitle files
// chosen in order, then submux adds them one pass each, logged on the Log tab.
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "platform/Prompt.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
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

void TForm1::buildSubtitleControls(QBoxLayout* tab) {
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
    for (QPushButton* b : {Button2, Button24, Button26, Button35, Button36}) {
        grid->addWidget(b, 0, column++);
    }
    grid->addWidget(ListBox2, 1, 0, 1, 5);
    grid->addWidget(named(new QLabel(QStringLiteral("CVD")), "LabelCVD"), 2, 0);
    grid->addWidget(CVDOption, 2, 1);
    grid->addWidget(Button22, 2, 3);
    grid->addWidget(Button37, 2, 4);
    for (QPushButton* b : {Button24, Button26, Button35, Button36, Button22}) {
        b->setEnabled(false);
    }
    tab->addWidget(group);

    onClick(Button2, this, &TForm1::Button2Click);
    onClick(Button24, this, &TForm1::Button24Click);
    onClick(Button26, this, &TForm1::Button26Click);
    onClick(Button35, this, &TForm1::Button35Click);
    onClick(Button36, this, &TForm1::Button36Click);
    onClick(Button22, this, &TForm1::Button22Click);
    onClick(Button37, this, &TForm1::Button37Click);
}

namespace {

// Asks for one file of the chain; on OK adds the list line, keeps the name and
// enables the next button.
void ChooseSubtitleFile(TForm1& f, const QString& filter, const QString& pattern,
                        const QString& line, QString& global, QPushButton* next,
                        QPushButton* alsoNext = nullptr) {
    const QString name = PromptOpenFile(QString(), filter, pattern, QString());
    if (name.isEmpty()) {
        return;
    }
    f.ListBox2->addItem(line + name);
    global = name;
    for (QPushButton* b : {next, alsoNext}) {
        if (b != nullptr) {
            b->setEnabled(true);
        }
    }
}

const QString kSubtitleFilter = QStringLiteral("Subtitles|*.sub");

} // namespace

void TForm1::Button2Click() {
    ChooseSubtitleFile(*this, QStringLiteral("MPEG stream|*.mpg"), QStringLiteral("*.mpg"),
                       QStringLiteral("MPEG-File: "), Subtitles.SubtitleMpegFile, Button24,
                       Button22);
}

void TForm1::Button24Click() {
    ChooseSubtitleFile(*this, kSubtitleFilter, QStringLiteral("*.sub"),
                       QStringLiteral("Subtitle 1: "), Subtitles.SubtitleFile1, Button26);
}

void TForm1::Button26Click() {
    ChooseSubtitleFile(*this, kSubtitleFilter, QStringLiteral("*.sub"),
                       QStringLiteral("Subtitle 2: "), Subtitles.SubtitleFile2, Button35);
}

void TForm1::Button35Click() {
    ChooseSubtitleFile(*this, kSubtitleFilter, QStringLiteral("*.sub"),
                       QStringLiteral("Subtitle 3: "), Subtitles.SubtitleFile3, Button36);
}

void TForm1::Button36Click() {
    ChooseSubtitleFile(*this, kSubtitleFilter, QStringLiteral("*.sub"),
                       QStringLiteral("Subtitle 4: "), Subtitles.SubtitleFile4, nullptr);
}

void TForm1::Button37Click() {
    Subtitles = SubtitleGlobals{};
    for (QPushButton* b : {Button24, Button26, Button35, Button36, Button22}) {
        b->setEnabled(false);
    }
    ListBox2->clear();
}

void TForm1::Button22Click() {
    const QString final = PromptSaveFile(QString(), QStringLiteral("MPEG File (*.mpg)|*.mpg"),
                                         QStringLiteral("*.mpg"), QStringLiteral(".mpg"));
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
            break;
        }
        subtitles << *file;
    }
    if (const QString problem = SubtitleTargetProblem(Subtitles.SubtitleMpegFile, subtitles, final);
        !problem.isEmpty()) {
        MessageBox(problem, QStringLiteral("Subtitles"), pbOk, PromptIcon::Warning);
        return;
    }
    QTemporaryDir work(App.TempDir + QStringLiteral("subtitles-XXXXXX"));
    if (!work.isValid()) {
        throw EInOutError(QStringLiteral("No work folder for the subtitles in %1: %2")
                              .arg(App.TempDir, work.errorString()));
    }
    PageControl1->setCurrentWidget(TabSheet11);
    Memo5->clear();
    const auto run = [this](const ToolCommand& command) {
        // The passes share one log, written below.
        const ToolRunResult r = RunToolFrame(
            UnloggedRun(command, [this](qint64 handle, const QString& line, bool& abort) {
                BurnPage->RunningBurnUpdate(handle, line, abort);
            }));
        PageControl1->setCurrentWidget(TabSheet11);
        return r;
    };
    const SubtitleChainResult result =
        RunSubtitlePasses(SubtitlePasses(Subtitles.SubtitleMpegFile, subtitles, final, work.path()),
                          toolsFolder() + QStringLiteral("submux.exe"), CVDOption->isChecked(), run,
                          [this](const QString& line) { AddLogLine(line); });
    if (!result.ok) {
        reportToolFailure(result.message, QStringLiteral("Subtitles"));
    }
}

} // namespace pelm
