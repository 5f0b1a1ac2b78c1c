// Controls of the production subsystem on the main window.
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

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
    auto* cd = new QFormLayout(CDRDAOBox);
    CDWriter = combo("CDWriter", {}, QString());
    CDReader = combo("CDReader", {}, QString());
    BlankMode = combo("BlankMode", {QStringLiteral("full"), QStringLiteral("minimal")},
                      QStringLiteral("full"));
    Speed = combo("Speed", {}, QStringLiteral("1x"));
    CDRDAODriver = combo("CDRDAODriver", {}, QString());
    CDRDAODriver1 = combo("CDRDAODriver1", {}, QString());
    // The two driver rows share one caption.
    cd->addRow(named(new QLabel(QStringLiteral("Writer")), "lCDWriter"), CDWriter);
    cd->addRow(named(new QLabel(QStringLiteral("driver")), "Label47"), CDRDAODriver);
    cd->addRow(named(new QLabel(QStringLiteral("Reader")), "lCDReader"), CDReader);
    cd->addRow(named(new QLabel(QStringLiteral("driver")), "Label72"), CDRDAODriver1);
    cd->addRow(QStringLiteral("Speed"), Speed);
    cd->addRow(QStringLiteral("Blank mode"), BlankMode);
    CDRDAOSimulate = check("CDRDAOSimulate", QStringLiteral("Simulate"));
    CDRDAOOverburn = check("CDRDAOOverburn", QStringLiteral("Overburn"), true);
    ForceBurning = check("ForceBurning", QStringLiteral("Force burning"));
    PauseBurning = check("PauseBurning", QStringLiteral("Pause"), true);
    EjectCD = check("EjectCD", QStringLiteral("Eject after burn"));
    OnTheFly = check("OnTheFly", QStringLiteral("On the fly"));
    CDRDAOSettings = check("CDRDAOSettings", QStringLiteral("Save Settings"), true);
    cd->addRow(named(new QLabel(QStringLiteral("cdrdao options")), "CDRDAOOptions"));
    for (auto* c : {CDRDAOSimulate, CDRDAOOverburn, ForceBurning, PauseBurning, EjectCD, OnTheFly,
                    CDRDAOSettings})
        cd->addRow(c);
    tools->addWidget(CDRDAOBox, 0, 0, 5, 1);
    tools->setRowStretch(4, 1);
    tools->setColumnStretch(1, 1);

    buildLogTab();
    buildDiscToolsControls();
    buildMultiplexControls();
    buildImageBuildControls();
    buildBurnControls();
    buildDiscControls();
}

} // namespace pelm
