// The Log tab and the frame every tool run of the main window goes through.
#include "frame/ALProgressBarWidget.h"
#include "frame/PelmMain.h"
#include "platform/AtomicFile.h"
#include "platform/EscapeKey.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace pelm {

namespace {

constexpr QColor kNavy{0, 0, 128};
constexpr QColor kAqua{0, 255, 255};
constexpr QColor kMaroon{128, 0, 0};
constexpr QColor kGreen{0, 128, 0};

// The bar belongs to `parent`. Its height is fixed at 16 pixels and its width has only a minimum
// of 200, so a layout can stretch it sideways but not upwards.
TALProgressBar* progressBar(QWidget* parent, const char* name, TBarColorStyle style,
                            const QColor& c1, const QColor& c2, const QColor& c3) {
    auto* bar = new TALProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFixedHeight(16);
    bar->setMinimumWidth(200);
    bar->SetBackgroundColor(clBtnFace);
    bar->SetPercentage(true);
    bar->SetPosTextSuffix(QStringLiteral("%"));
    bar->SetBarColorStyle(style);
    bar->SetBarColor1(c1);
    bar->SetBarColor2(c2);
    bar->SetBarColor3(c3);
    return bar;
}

} // namespace

// Builds the Log tab: the log, Break, and the progress bars of the tool runs.
void TForm1::buildLogTab() {
    // Escape stops a build; its state is followed application-wide.
    InstallEscapeKeyFilter();
    auto* grid = new QGridLayout(TabSheet11);
    Memo5 = new QPlainTextEdit(TabSheet11);
    Memo5->setObjectName(QStringLiteral("Memo5"));
    // This blocks typing only; AddLogLine can still append from code.
    Memo5->setReadOnly(true);
    Memo5->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    Memo5->setFont(courier);
    Memo5->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu5"));
    SaveLogas1 = popup->addAction(QStringLiteral("Save Log as..."));
    SaveLogas1->setObjectName(QStringLiteral("SaveLogas1"));
    connect(Memo5, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(Memo5->mapToGlobal(at)); });

    Button14 = new QPushButton(QStringLiteral("Break"), TabSheet11);
    Button14->setObjectName(QStringLiteral("Button14"));

    ALProgressBar2 = progressBar(TabSheet11, "ALProgressBar2", cs3Colors, kNavy, kAqua, kNavy);
    ALProgressBar5 = progressBar(TabSheet11, "ALProgressBar5", cs3Colors, kNavy, kAqua, kNavy);
    ALProgressBar3 = progressBar(TabSheet11, "ALProgressBar3", cs2Colors, kNavy, kAqua, kGreen);
    ALProgressBar4 = progressBar(TabSheet11, "ALProgressBar4", cs2Colors, kMaroon, kGreen, kGreen);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    ALProgressBar4->setFont(arial);
    ALProgressBar4->SetFontColor(Qt::white);
    ALProgressBar4->hide();

    // The log spans all three columns. Below it ALProgressBar2 shares its row with Break,
    // ALProgressBar5 has a row to itself, and ALProgressBar3 and ALProgressBar4 stand side by
    // side.
    grid->addWidget(Memo5, 0, 0, 1, 3);
    grid->addWidget(ALProgressBar2, 1, 0, 1, 2);
    grid->addWidget(Button14, 1, 2);
    grid->addWidget(ALProgressBar5, 2, 0, 1, 2);
    grid->addWidget(ALProgressBar3, 3, 0);
    grid->addWidget(ALProgressBar4, 3, 1);
    // Only the log's row takes spare height, so the bars stay together at the bottom.
    grid->setRowStretch(0, 1);

    // The "View" tab's bar.
    ALProgressBar1 = progressBar(TabSheet10, "ALProgressBar1", cs3Colors, kNavy, kAqua, kNavy);

    SagLofileas1 = new QAction(QStringLiteral("Save Logfile as ..."), this);
    SagLofileas1->setObjectName(QStringLiteral("SagLofileas1"));
    // buildProductionControls calls this function before buildImageBuildControls, which also
    // inserts before Exit1, so this entry ends up above the build entries.
    Project1->insertAction(Exit1, SagLofileas1);

    connect(Button14, &QPushButton::clicked, this, [this] { Guarded([&] { Button14Click(); }); });
    connect(SagLofileas1, &QAction::triggered, this,
            [this] { Guarded([&] { SagLofileas1Click(); }); });
    connect(SaveLogas1, &QAction::triggered, this, [this] { Guarded([&] { SaveLogas1Click(); }); });
}

// "Break": stops the running tool with everything it started; a build being
// stopped is not burnt afterwards.
void TForm1::Button14Click() {
    RequestToolBreak();
    // CreateCUIBINClick looks at this box only after the run, so clearing it prevents the burn
    // even if the tool finishes before the stop takes effect.
    plusBurn->setChecked(false);
}

void TForm1::SagLofileas1Click() {
    const QString name = PromptSaveFile(QString(), QStringLiteral("Log File|*.txt"),
                                        QStringLiteral("PELMLog.txt"), QStringLiteral(".txt"));
    if (name.isEmpty()) {
        return;
    }
    // Every line gets its own line end, so "a" and "b" are saved as "a\nb\n"; an empty log gives
    // an empty file.
    QString text;
    for (const QString& line : LogLines()) {
        text += line + u'\n';
    }
    WriteFileAtomically(name, text.toUtf8());
}

void TForm1::SaveLogas1Click() {
    SagLofileas1Click();
}

// Text with line breaks in it shows as several lines, so LogLines can return more entries than
// there were calls.
void TForm1::AddLogLine(const QString& line) {
    Memo5->appendPlainText(line);
}

QStringList TForm1::LogLines() const {
    // Splitting an empty text would give one empty entry, so an empty log is answered with an
    // empty list here.
    if (Memo5->document()->isEmpty()) {
        return {};
    }
    return Memo5->toPlainText().split(u'\n');
}

// Runs one tool and returns when it has ended, with the window locked for that time. Callers must
// look at `refused` first, then `started`; for both of these the user has already seen a message.
// A tool that ran but ended badly is not reported here, so judging the result is left to the
// caller.
ToolRunResult TForm1::RunToolFrame(const ToolRunSpec& spec) {
    // This has to come before WindowRestore is made: a refused call would otherwise unlock the tab
    // bar while the first tool is still running.
    if (ToolRunBusy()) {
        ToolRunResult refused;
        refused.refused = true;
        refused.error = ToolBusyMessage();
        MessageBox(refused.error, QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return refused;
    }
    // Restores the window on every way out of the run.
    struct WindowRestore {
        TForm1* form;
        // Runs as the function is left, also when a line handler throws, and after any message box
        // shown below. It ends blinking that the caller started, too.
        ~WindowRestore() {
            form->PageControl1->tabBar()->setEnabled(true);
            form->EndBlinking();
            form->Button14->setVisible(true);
        }
    } restore{this};

    if (spec.logTab) {
        PageControl1->setCurrentWidget(TabSheet11);
        Memo5->clear();
        AddLogLine(spec.startLine);
        AddLogLine(QString());
    }
    // Only the tab bar is locked: Break on the Log tab must stay usable.
    PageControl1->tabBar()->setEnabled(false);
    // Hidden for a run that offers no Break; WindowRestore shows it again.
    Button14->setVisible(spec.showBreak);

    // Used only when the spec has no handler of its own. A run with its own `onLine` must log what
    // it wants kept, as the image build does in RunningUpdate.
    const TConsoleLineEvent logEveryLine = [this, &spec](qint64, const QString& line, bool&) {
        if (spec.logTab) {
            AddLogLine(line);
        }
    };
    const ToolCommand& c = spec.command;
    // The callback handles window events during the run, which keeps the window painted and lets a
    // click on Break arrive. Other handlers can run at that time as well, hence the busy test at
    // the top.
    const ToolRunResult result = RunTool(
        c.program, c.parameters, spec.onLine ? spec.onLine : logEveryLine,
        [] { QCoreApplication::processEvents(QEventLoop::AllEvents); }, c.workingDir,
        c.environment);
    if (!result.started) {
        if (spec.logTab) {
            AddLogLine(result.error);
        }
        MessageBox(result.error, QStringLiteral("PELM"), pbOk, PromptIcon::Error);
        return result;
    }
    // Written after every run that started, whatever its exit code, so the end line is no sign of
    // success.
    if (spec.logTab) {
        AddLogLine(QString());
        AddLogLine(spec.endLine);
    }
    return result;
}

void TForm1::reportToolFailure(const QString& text, const QString& caption) {
    // The log is written before the message box, which waits for the user, so the text can already
    // be read there.
    AddLogLine(QString());
    AddLogLine(text);
    MessageBox(text, caption, pbOk, PromptIcon::Error);
}

} // namespace pelm
