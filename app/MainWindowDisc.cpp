// The main window's still-menu side: the "X" check box, the options the encoder
// takes, the command that encodes a chosen picture, and the disc options that
// mark the project changed.
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "production/BarDisplay.h"
#include "production/RunOutcomeBar.h"
#include "production/StillMenu.h"
#include "project/DiscFormatChoice.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelm {

void TForm1::buildDiscControls() {
    // Settings tab, beside the disc type: full frames 720 wide.
    XSVCD = new QCheckBox(QStringLiteral("X"));
    XSVCD->setObjectName(QStringLiteral("XSVCD"));
    XSVCD->setToolTip(QStringLiteral("Enable this if you want XSVCD (720x576/720x480) Output"));
    if (auto* box = qobject_cast<QBoxLayout*>(GroupBox2->layout()))
        box->insertWidget(box->count() - 1, XSVCD);

    // MenuGen tab and the item menu: encode a picture into a still menu.
    TGroupBox* still = GroupBox9;
    still->setTitle(QStringLiteral("Make Still Menus"));
    CallTMPGEnc = new QPushButton(QStringLiteral("Then encode you Picture to Still-Menu"));
    CallTMPGEnc->setObjectName(QStringLiteral("CallTMPGEnc"));
    (new QVBoxLayout(still))->addWidget(CallTMPGEnc);
    QLayout* menuGen = TabSheet5->layout() ? TabSheet5->layout() : new QVBoxLayout(TabSheet5);
    menuGen->addWidget(still);
    if (auto* box = qobject_cast<QBoxLayout*>(menuGen))
        box->addStretch();
    EncodeapicturetoStillMenu1 =
        new QAction(QStringLiteral("Encode a picture to Still-Menu"), this);
    EncodeapicturetoStillMenu1->setObjectName(QStringLiteral("EncodeapicturetoStillMenu1"));
    Items1->insertAction(PreviewSVCD1, EncodeapicturetoStillMenu1);
    ConnectGuarded(CallTMPGEnc, &QPushButton::clicked, this, &TForm1::CallTMPGEncClick);
    ConnectGuarded(EncodeapicturetoStillMenu1, &QAction::triggered, this,
                   &TForm1::EncodeapicturetoStillMenu1Click);
}

StillMenuOptions TForm1::stillMenuOptions() const {
    StillMenuOptions o;
    o.tv = ChosenTvSystem(*SettingsPage);
    o.disc = ChosenDiscType(*SettingsPage);
    o.xsvcd = XSVCD->isChecked();
    o.svcdHiRes = SettingsPage->SVCDStillHiRes->text();
    o.vcdHiRes = SettingsPage->VCDStillHiRes->text();
    o.vcdLoRes = SettingsPage->VCDStillLoRes->text();
    // The edit takes digits only; an empty or out-of-range text keeps the default.
    bool ok = false;
    const int quality = SettingsPage->JPEGQ->text().toInt(&ok);
    if (ok && quality >= 1 && quality <= 100)
        o.jpegQuality = quality;
    return o;
}

// A still is made when its file is (mplex may end a usable VCD still with
// exit code 1): the Log's bar then says so, whatever the last run's code.
void TForm1::CallTMPGEncClick() {
    if (pelm::CallTMPGEnc(stillMenuOptions(), FindStillTools(), [this](const ToolCommand& command) {
            return RunEncoderFramed(command);
        })) {
        ShowBar(LogPage->ALProgressBar2, RunEndBar(true));
    }
}

ToolRunResult TForm1::RunEncoderFramed(const ToolCommand& command) {
    return RunToolFrame(FramedRun(command, QStringLiteral("Starting encoding process..."),
                                  QStringLiteral("Encoding finished")));
}

StillResult TForm1::PictureToMPEG2Enc(const QString& picture, const QString& mpeg) {
    try {
        const StillResult r = pelm::PictureToMPEG2Enc(
            picture, mpeg, stillMenuOptions(), FindStillTools(),
            [this](const ToolCommand& command) { return RunEncoderFramed(command); });
        ShowBar(LogPage->ALProgressBar2, RunEndBar(r.ok));
        return r;
    } catch (const EInOutError& e) {
        // An unreadable picture is a failed encoding like any other.
        return {false, e.message()};
    }
}

void TForm1::EncodeapicturetoStillMenu1Click() {
    CallTMPGEncClick();
}

} // namespace pelm
