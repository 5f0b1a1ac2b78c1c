// Controls of the production subsystem on the main window.
#include "frame/ALProgressBarWidget.h"
#include "frame/LogPage.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "production/BarDisplay.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/ImageBuild.h"
#include "production/MultiplexPage.h"
#include "project/ViewPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

// The window's tool-run frame and Log tab as the production pages reach them.
ToolPageHost toolPageHost(TForm1& f) {
    // Each callback holds the window by reference and looks up its page only when it is called, so
    // the host must not be used after the window is gone. Each call of this function builds a
    // fresh set, which the three page builders below copy into their own hosts.
    ToolPageHost host;
    host.runTool = [&f](const ToolRunSpec& spec) { return f.RunToolFrame(spec); };
    host.addLogLine = [&f](const QString& line) { f.LogPage->AddLogLine(line); };
    host.clearLog = [&f] { f.LogPage->Memo5->clear(); };
    host.showLog = [&f] { f.PageControl1->setCurrentWidget(f.TabSheet11); };
    host.reportToolFailure = [&f](const QString& text, const QString& caption) {
        f.reportToolFailure(text, caption);
    };
    host.showRunBar = [&f](const BurnBar& bar) {
        ShowBar(f.LogPage->ALProgressBar2, bar);
        f.LogPage->ALProgressBar2->show();
    };
    return host;
}

} // namespace

// Needs a grid layout already in place on TabSheet1, and gives TabSheet8 the grid that
// buildDiscToolsPage() later fetches back through layout().
void TForm1::buildProductionControls() {
    // Pelm tab: the build button.
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
    auto* row = new QHBoxLayout;
    CreateCUEBIN = button("CreateCUEBIN", QStringLiteral("Create cue/bin"));
    plusBurn = check("plusBurn", QStringLiteral("and direct-burn CD"));
    row->addWidget(CreateCUEBIN);
    row->addWidget(plusBurn);
    row->addStretch();
    grid->addLayout(row, 3, 0, 1, 2);

    // Tools tab.
    auto* tools = new QGridLayout(TabSheet8);
    // The box spans rows 0 to 4 of column 0. Row 4 and column 1 take the spare space, so the rows
    // above stay compact.
    tools->addWidget(CDRDAOBox, 0, 0, 5, 1);
    tools->setRowStretch(4, 1);
    tools->setColumnStretch(1, 1);

    // The log tab comes first because the disc tools and burn builders read LogPage's bars at
    // once, not later through a callback.
    buildLogTab();
    buildDiscToolsPage();
    buildMultiplexPage();
    buildImageBuildControls();
    buildBurnPage();
    buildDiscControls();
}

void TForm1::buildBurnPage() {
    BurnPage = new TBurnPage(CDRDAOBox, TabSheet11, this);
    BurnPageHost& host = BurnPage->host;
    // The cast assigns only the shared base part of the host; the members that belong to the burn
    // page alone are filled in below.
    static_cast<ToolPageHost&>(host) = toolPageHost(*this);
    // These are plain pointers taken now, so LogPage must exist by this point and its bars must
    // stay the same objects while the page uses them.
    host.buildBar = LogPage->ALProgressBar2;
    host.writtenBar = LogPage->ALProgressBar3;
    host.bufferBar = LogPage->ALProgressBar4;
    host.breakButton = LogPage->Button14;
}

void TForm1::buildDiscToolsPage() {
    DiscToolsPage = new TDiscToolsPage(qobject_cast<QGridLayout*>(TabSheet8->layout()),
                                       {GroupBox12, GroupBox24}, TabSheet10, this);
    DiscToolsPageHost& host = DiscToolsPage->host;
    static_cast<ToolPageHost&>(host) = toolPageHost(*this);
    // Runs one build command in the tool frame: the bars are reset first, then each output line
    // goes to RunningUpdate(), which can stop the run through `abort`.
    host.runBuildTool = [this](const ToolCommand& command, const QString& startLine,
                               const QString& endLine, TBuildDisplay& display) {
        display.ALProgressBar5Visible = false;
        LogPage->ALProgressBar2->SetPosition(0);
        LogPage->ALProgressBar2->show();
        for (TALProgressBar* bar :
             {LogPage->ALProgressBar3, LogPage->ALProgressBar4, LogPage->ALProgressBar5}) {
            bar->hide();
        }
        // Set before the run starts, since output lines arrive while RunToolFrame() is working.
        // The guard clears the pointer on return and on an exception alike, so it does not outlast
        // the caller's `display`.
        RunningDisplay = &display;
        const auto detach = qScopeGuard([this] { RunningDisplay = nullptr; });
        return RunToolFrame(FramedRun(command, startLine, endLine,
                                      [this](qint64 handle, const QString& line, bool& abort) {
                                          RunningUpdate(handle, line, abort);
                                      }));
    };
    host.handOverToBurn = [this](const QString& cueFile) { HandOverToBurn(cueFile); };
    host.binFile = [this] { return SettingsPage->binfile->text(); };
    host.showViewTab = [this] { PageControl1->setCurrentWidget(TabSheet10); };
    host.setSummaryVisible = [this](bool on) { ViewPage->TreeView1->setVisible(on); };
    host.showStreamBar = [this] { ALProgressBar1->show(); };
    // The stream information's progress goes to the gauge of the page it
    // shows on: the status bar's on the third page, the "View" tab's own bar.
    host.showStreamProgress = [this](int maximum, int position) {
        // Indexes count from 0, so 2 is the third tab and 9 the tenth; on other tabs the progress
        // is dropped. Adding or moving tabs means changing these numbers.
        const int page = PageControl1->currentIndex();
        if (page == 2) {
            // The maximum goes first because a QProgressBar ignores a value outside its range:
            // with an old maximum of 100, position 300 of 500 would be lost.
            ProgressBar1->setMaximum(maximum);
            ProgressBar1->setValue(position);
        } else if (page == 9) {
            ALProgressBar1->SetMax(maximum);
            ALProgressBar1->SetPosition(position);
        }
    };
    host.buildBar = LogPage->ALProgressBar2;
}

void TForm1::buildMultiplexPage() {
    MultiplexPage = new TMultiplexPage(
        TabSheet9, {GroupBox20, GroupBox15, GroupBox13, GroupBox14, GroupBox21, GroupBox18}, this);
    MultiplexPageHost& host = MultiplexPage->host;
    static_cast<ToolPageHost&>(host) = toolPageHost(*this);
    host.handOverJob = [this](const QString& jobText) { return HandOverJob(jobText); };
    // BurnPage is built after this page, so it is looked up at call time; this callback and
    // showDts must not run before buildBurnPage() has.
    host.burnUpdate = [this](qint64 handle, const QString& line, bool& abort) {
        BurnPage->RunningBurnUpdate(handle, line, abort);
    };
    host.showDts = [this](bool on) { BurnPage->Edit2->setVisible(on); };
    host.installedUtils = [this] {
        // Collected anew on each call in the combo box's order; an empty box gives an empty list.
        QStringList lines;
        for (int i = 0; i < InstalledUtils->count(); ++i) {
            lines << InstalledUtils->itemText(i);
        }
        return lines;
    };
    // Read at call time, so a path edited on the settings page counts from the next call on.
    host.tmpgencPath = [this] { return SettingsPage->Pathtotmpgenc->text(); };
}

} // namespace pelm
