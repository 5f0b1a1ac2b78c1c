/*
 * Lays out the log page and turns its text back into lines for saving. The constructor only names
 * the page; build() creates and connects the controls, so it must run before a line is added or
 * read. The log is held in Memo5 alone: AddLogLine appends to it, LogLines splits its text and the
 * save handler writes those lines to a file. Break is passed on through host, while the progress
 * bars are just created and placed here.
 */
#include "frame/LogPage.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/NamedControls.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelm {

using controls::named;

namespace {

constexpr QColor kNavy{0, 0, 128};
constexpr QColor kAqua{0, 255, 255};
constexpr QColor kMaroon{128, 0, 0};
constexpr QColor kGreen{0, 128, 0};

TALProgressBar* progressBar(QWidget* parent, const char* name, TBarColorStyle style,
                            const QColor& c1, const QColor& c2, const QColor& c3) {
    auto* bar = named(new TALProgressBar(parent), name);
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

TALProgressBar* NewBuildProgressBar(QWidget* parent, const char* name) {
    return progressBar(parent, name, cs3Colors, kNavy, kAqua, kNavy);
}

TLogPage::TLogPage(QWidget* parent) : TTabsheet(parent) {
    setObjectName(QStringLiteral("TabSheet11"));
}

// Call it once: until then the control pointers are null, and AddLogLine and LogLines use Memo5
// without a check.
void TLogPage::build() {
    auto* grid = new QGridLayout(this);
    Memo5 = named(new QPlainTextEdit(this), "Memo5");
    Memo5->setReadOnly(true);
    Memo5->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    Memo5->setFont(courier);
    // With this policy Qt emits customContextMenuRequested instead of opening the editor's own
    // menu.
    Memo5->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = named(new QMenu(this), "PopupMenu5");
    SaveLogas1 = named(popup->addAction(QStringLiteral("Save Log as...")), "SaveLogas1");
    connect(Memo5, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(Memo5->mapToGlobal(at)); });

    Button14 = named(new QPushButton(QStringLiteral("Break"), this), "Button14");

    ALProgressBar2 = NewBuildProgressBar(this, "ALProgressBar2");
    ALProgressBar5 = NewBuildProgressBar(this, "ALProgressBar5");
    ALProgressBar3 = progressBar(this, "ALProgressBar3", cs2Colors, kNavy, kAqua, kGreen);
    ALProgressBar4 = progressBar(this, "ALProgressBar4", cs2Colors, kMaroon, kGreen, kGreen);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    ALProgressBar4->setFont(arial);
    ALProgressBar4->SetFontColor(Qt::white);
    ALProgressBar4->hide();

    grid->addWidget(Memo5, 0, 0, 1, 3);
    grid->addWidget(ALProgressBar2, 1, 0, 1, 2);
    grid->addWidget(Button14, 1, 2);
    grid->addWidget(ALProgressBar5, 2, 0, 1, 2);
    grid->addWidget(ALProgressBar3, 3, 0);
    grid->addWidget(ALProgressBar4, 3, 1);
    // Only the log's row stretches, so it takes the spare height while the bars keep theirs.
    grid->setRowStretch(0, 1);

    ConnectGuarded(Button14, &QPushButton::clicked, this, &TLogPage::Button14Click);
    ConnectGuarded(SaveLogas1, &QAction::triggered, this, &TLogPage::SaveLogas1Click);
}

// "Break": stops the running tool with everything it started.
void TLogPage::Button14Click() {
    // Without a handler the button does nothing; calling an empty std::function would throw.
    if (host.breakRun) {
        host.breakRun();
    }
}

void TLogPage::SagLofileas1Click() {
    const QString name = PromptSaveFile(QString(), QStringLiteral("Log File|*.txt"),
                                        QStringLiteral("PELMLog.txt"), QStringLiteral(".txt"));
    // An empty name means that no file was chosen, so nothing is written.
    if (name.isEmpty()) {
        return;
    }
    QString text;
    // The last line gets its line end too: "a" and "b" become "a\nb\n". An empty log gives an
    // empty file.
    for (const QString& line : LogLines()) {
        text += line + u'\n';
    }
    WriteFileAtomically(name, text.toUtf8());
}

void TLogPage::SaveLogas1Click() {
    SagLofileas1Click();
}

// Text with line breaks in it comes back from LogLines as several lines.
void TLogPage::AddLogLine(const QString& line) {
    Memo5->appendPlainText(line);
}

QStringList TLogPage::LogLines() const {
    // Splitting an empty text would give one empty line, and a saved empty log would then hold a
    // stray line end.
    if (Memo5->document()->isEmpty()) {
        return {};
    }
    return Memo5->toPlainText().split(u'\n');
}

} // namespace pelm
