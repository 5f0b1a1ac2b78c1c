#pragma once
// The burn side of the main window: the CDRDAO box of the Tools tab (the file
// to burn, the drives, cdrdao's options and the disc utilities) and the burn
// displays beside the log. Every cdrdao run goes through the window's tool-run
// frame, which the page reaches through its host; the output reader
// (TBurnDisplay) keeps the display state and the page copies it onto the
// controls.
#include "production/CdrdaoOutput.h"
#include "production/ToolPageHost.h"

#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pelm {

class TALProgressBar;
struct CdrdaoSettings;

// What the page asks of the main window besides running its tools. The
// callbacks and the Log tab's controls are set before the first handler runs.
struct BurnPageHost : ToolPageHost {
    // The Log tab's controls a burn drives.
    TALProgressBar* buildBar = nullptr;   // ALProgressBar2: per-item build progress
    TALProgressBar* writtenBar = nullptr; // ALProgressBar3: written part of a burn
    TALProgressBar* bufferBar = nullptr;  // ALProgressBar4: burn buffer
    QPushButton* breakButton = nullptr;   // Button14: "Break"
};

class TBurnPage : public QObject {
    Q_OBJECT
public:
    // Fills `cdrdaoBox` (the Tools tab's "CDRDAO" group box) and puts the burn
    // panel into the grid of `logTab`, at the right of the log.
    TBurnPage(QWidget* cdrdaoBox, QWidget* logTab, QObject* parent);

    BurnPageHost host;

    // The CDRDAO box.
    QComboBox* CDWriter = nullptr;
    QComboBox* CDReader = nullptr;
    QComboBox* BlankMode = nullptr;
    QComboBox* Speed = nullptr;
    QComboBox* CDRDAODriver = nullptr;
    QComboBox* CDRDAODriver1 = nullptr;
    QCheckBox* CDRDAOSimulate = nullptr;
    QCheckBox* CDRDAOOverburn = nullptr;
    QCheckBox* ForceBurning = nullptr;
    QCheckBox* PauseBurning = nullptr;
    QCheckBox* EjectCD = nullptr;
    QCheckBox* OnTheFly = nullptr;
    QCheckBox* CDRDAOSettings = nullptr;
    QLineEdit* burnbinfile = nullptr;
    QPushButton* Button15 = nullptr; // "cuefile"
    QPushButton* BURNCD = nullptr;
    QPushButton* BlankCDRW = nullptr;
    QPushButton* CDInfo = nullptr;
    QPushButton* CopyCD = nullptr;
    QPushButton* UnlockDrive = nullptr;
    QPushButton* Button16 = nullptr; // "Open CD-Rom"
    QPushButton* Button18 = nullptr; // "Close CD-Rom"
    QCheckBox* CDRDAOOut = nullptr;
    // Burn displays on the Log tab.
    QWidget* BurnPanel = nullptr;
    QLabel* Image4 = nullptr; // the disc being written
    QLabel* MBCounter = nullptr;
    QLabel* CDRDAOSetting = nullptr;
    QLabel* Label109 = nullptr; // speed
    QLabel* BurnProof = nullptr;
    QLabel* Image1 = nullptr; // power calibration mark
    QLabel* Label152 = nullptr;
    QLabel* Label153 = nullptr; // time left
    QLineEdit* Edit2 = nullptr; // mplex's DTS, hidden

    // The display state of the runs this page reads: the burn and the copy
    // reset its start mark, the burn its disc radius.
    TBurnDisplay BurnDisplay;

    void BURNCDClick();
    void Button15Click();
    void BlankCDRWClick();
    void CDInfoClick();
    void CopyCDClick();
    void UnlockDriveClick();
    void Button16Click();
    void Button18Click();
    // Output reader of the cdrdao, mplex, bbDMUX and submux runs.
    void RunningBurnUpdate(qint64 processHandle, const QString& line, bool& abort);

private:
    void build(QWidget* cdrdaoBox, QWidget* logTab);
    CdrdaoSettings cdrdaoSettings() const;
    bool cdrdaoMayStart();
    QString trayDevice() const;
    void resetBurnBars();
    void drawBlankDisc();
    void showDiscPicture();
    ToolRunResult runCdrdao(const QString& params, const QString& startLine, const QString& endLine,
                            bool showBreak, const QString& what);
};

} // namespace pelm
