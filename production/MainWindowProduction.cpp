// Controls of the production subsystem on the main window.
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "production/BurnPage.h"
#include "production/MultiplexPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

// Builds the production controls in an order the later steps depend on. TabSheet1 must already
// have a QGridLayout, since the build row is added to it.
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
    tools->addWidget(CDRDAOBox, 0, 0, 5, 1);
    // CDRDAOBox covers rows 0 to 4 of the first column; spare height goes to the last of them and
    // spare width to the column beside it.
    tools->setRowStretch(4, 1);
    tools->setColumnStretch(1, 1);

    // The log tab comes before the burn page, which takes its bars and Break button. CreateCUEBIN,
    // made above, is connected in buildImageBuildControls.
    buildLogTab();
    buildDiscToolsControls();
    buildMultiplexPage();
    buildImageBuildControls();
    buildBurnPage();
    buildDiscControls();
}

void TForm1::buildBurnPage() {
    BurnPage = new TBurnPage(CDRDAOBox, TabSheet11, this);
    BurnPageHost& host = BurnPage->host;
    host.runTool = [this](const ToolRunSpec& spec) { return RunToolFrame(spec); };
    host.addLogLine = [this](const QString& line) { AddLogLine(line); };
    host.showLog = [this] { PageControl1->setCurrentWidget(TabSheet11); };
    // These are plain pointer copies, taken now: recreating a bar later would leave the page with
    // the old one.
    host.buildBar = ALProgressBar2;
    host.writtenBar = ALProgressBar3;
    host.bufferBar = ALProgressBar4;
    host.breakButton = Button14;
}

void TForm1::buildMultiplexPage() {
    MultiplexPage = new TMultiplexPage(
        TabSheet9, {GroupBox20, GroupBox15, GroupBox13, GroupBox14, GroupBox21, GroupBox18}, this);
    MultiplexPageHost& host = MultiplexPage->host;
    host.runTool = [this](const ToolRunSpec& spec) { return RunToolFrame(spec); };
    host.addLogLine = [this](const QString& line) { AddLogLine(line); };
    host.clearLog = [this] { Memo5->clear(); };
    host.showLog = [this] { PageControl1->setCurrentWidget(TabSheet11); };
    host.reportToolFailure = [this](const QString& text, const QString& caption) {
        reportToolFailure(text, caption);
    };
    host.handOverJob = [this](const QString& jobText) { return HandOverJob(jobText); };
    // BurnPage is made after this page, which works because the member is read when the callback
    // runs. Neither this one nor showDts may be called before buildBurnPage is done.
    host.burnUpdate = [this](qint64 handle, const QString& line, bool& abort) {
        BurnPage->RunningBurnUpdate(handle, line, abort);
    };
    host.showDts = [this](bool on) { BurnPage->Edit2->setVisible(on); };
    // Collects the entries on each call, so later changes to the list are seen.
    host.installedUtils = [this] {
        QStringList lines;
        for (int i = 0; i < InstalledUtils->count(); ++i) {
            lines << InstalledUtils->itemText(i);
        }
        return lines;
    };
    host.tmpgencPath = [this] { return Pathtotmpgenc->text(); };
}

} // namespace pelm
