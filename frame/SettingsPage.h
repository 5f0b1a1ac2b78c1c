#pragma once
// The "Settings" page of the main window: the program's language, the paths
// of TMPGEnc, the output image and the disc tools, the disc type and TV
// system, the loop and timeout choices, the movie bar, the encoder sizes and
// the size of chapter pictures. The page is the tab sheet itself (TabSheet2);
// the settings file, the project file and language files find its controls by
// their names, the rest of the program reads them.
#include "frame/MMForm.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelm {

class TUpDown;

// What the page asks of the main window. Unset callbacks do nothing.
struct SettingsPageHost {
    // The user pressed one of the path buttons (the project is changed
    // whether or not a file is then picked).
    std::function<void()> settingChanged;
    // The TMPGEnc browse dialog closed, a file picked or not.
    std::function<void()> tmpgencBrowsed;
    // The user picked the disc tools' library; `folder` ends with a separator.
    std::function<void(const QString& folder)> toolsFolderChosen;
};

// The window's numbered group boxes the page fills (the skins colour them).
struct SettingsPageBoxes {
    TGroupBox* tvSystem = nullptr;       // GroupBox6
    TGroupBox* vcdType = nullptr;        // GroupBox2
    TGroupBox* chapterTimeout = nullptr; // GroupBox1
    TGroupBox* chapterLoop = nullptr;    // GroupBox3
    TGroupBox* extroLoop = nullptr;      // GroupBox4
    TGroupBox* movieBar = nullptr;       // GroupBox17
    TGroupBox* chapterPicture = nullptr; // GroupBox5
};

class TSettingsPage : public TTabsheet {
    Q_OBJECT
public:
    explicit TSettingsPage(QWidget* parent = nullptr);

    SettingsPageHost host;

    // Fills the boxes with the settings and puts them on the page.
    void build(const SettingsPageBoxes& boxes);

    // The path buttons.
    void Button1Click();  // "Output bin file"
    void Button5Click();  // "TMPGEnc20 +"
    void Button23Click(); // "cygwin Utils"

    QLabel* lSprache = nullptr;
    QComboBox* Language = nullptr;
    QLabel* Label21 = nullptr; // unit of ExtroLoopSec
    QLineEdit* Pathtotmpgenc = nullptr;
    QPushButton* Button5 = nullptr;
    QLineEdit* binfile = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* cygwinUtils = nullptr;
    QPushButton* Button23 = nullptr;
    QRadioButton* sPAL = nullptr;
    QRadioButton* sNTSC = nullptr;
    QLineEdit* sNTSCf = nullptr;
    QCheckBox* EnableMP = nullptr;
    QRadioButton* MenuLoop = nullptr;
    QRadioButton* EODLoop = nullptr;
    QRadioButton* TimeoutExtro = nullptr;
    QRadioButton* LoopImmediate = nullptr;
    QRadioButton* LoopDelayed = nullptr;
    QLineEdit* LoopSecs = nullptr;
    QCheckBox* CNumbers = nullptr;
    QRadioButton* SVCD = nullptr;
    QRadioButton* VCD = nullptr;
    QRadioButton* VCD1 = nullptr;
    QRadioButton* ExtroLoopWait = nullptr;
    QRadioButton* ExtroLoopEndless = nullptr;
    QLineEdit* ExtroLoopSec = nullptr;
    QCheckBox* VFAPI = nullptr;
    QCheckBox* inSequenceFolder = nullptr;
    QCheckBox* EnableInternet = nullptr;
    QRadioButton* CScrollBar = nullptr;
    QRadioButton* CTrackBar = nullptr;
    QLineEdit* MPlexVer = nullptr;
    QLineEdit* MPlexRelease = nullptr;
    QLineEdit* VCDStillLoRes = nullptr;
    QLineEdit* VCDStillHiRes = nullptr;
    QLineEdit* SVCDStillLoRes = nullptr;
    QLineEdit* SVCDStillHiRes = nullptr;
    QLineEdit* VCDMPEG = nullptr;
    QLineEdit* SVCDMPEG = nullptr;
    QLineEdit* JPEGQ = nullptr;
    TUpDown* UpDown15 = nullptr;
    TUpDown* UpDown16 = nullptr;
    TUpDown* UpDown17 = nullptr;
    TUpDown* UpDown18 = nullptr;
    TUpDown* UpDown19 = nullptr;
    TUpDown* UpDown20 = nullptr;
    TUpDown* UpDown21 = nullptr;
    // The size of chapter pictures on the Chapters page.
    QLineEdit* CWidth = nullptr;
    QLineEdit* CHeight = nullptr;

private:
    void changed();
};

} // namespace pelm
