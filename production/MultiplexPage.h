#pragma once
// The MPlex tab: the "Multiplex" group (mplex) with its file splitting, the
// "Demultiplex" group (bbDMUX, our pelm-bbdmux) with the encoder's audio jobs,
// and the "Subtitles" group (submux). Every run goes through the window's
// tool-run frame and can be handed to the job-control plug-in instead; the
// page reaches both through its host.
#include "production/Subtitles.h"
#include "production/ToolPageHost.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pelm {

class TUpDown;
struct BatchFile;
struct MplexSettings;

// The window's group boxes the page fills (the skin recolours them).
struct MultiplexPageBoxes {
    QGroupBox* multiplex = nullptr;   // GroupBox20: "Multiplex"
    QGroupBox* files = nullptr;       // GroupBox15: "Files"
    QGroupBox* streamType = nullptr;  // GroupBox13: "Stream type"
    QGroupBox* userParams = nullptr;  // GroupBox14: "User parameters"
    QGroupBox* splitting = nullptr;   // GroupBox21: "File splitting"
    QGroupBox* demultiplex = nullptr; // GroupBox18: "Demultiplex"
};

// What the page asks of the main window besides running its tools; set
// before the first handler runs.
struct MultiplexPageHost : ToolPageHost {
    // True when the job-control plug-in took the job (the caller runs nothing).
    std::function<bool(const QString& jobText)> handOverJob;
    // The output reader of the burn displays, and its DTS field shown or hidden.
    std::function<void(qint64, const QString&, bool&)> burnUpdate;
    std::function<void(bool)> showDts;
    std::function<QStringList()> installedUtils; // the lines of InstalledUtils
    std::function<QString()> tmpgencPath;        // Pathtotmpgenc
};

class TMultiplexPage : public QObject {
    Q_OBJECT
public:
    TMultiplexPage(QWidget* tab, const MultiplexPageBoxes& boxes, QObject* parent);

    MultiplexPageHost host;

    // "Multiplex".
    QLineEdit* mpv = nullptr;
    QLineEdit* mpa = nullptr;
    QLineEdit* Outputfile = nullptr;
    QLabel* NeededMPlex = nullptr;
    QPushButton* mpvfile = nullptr;
    QPushButton* mpaFile = nullptr;
    QPushButton* MOutputFile = nullptr;
    QRadioButton* MVCD = nullptr;
    QRadioButton* MSVCD = nullptr;
    QCheckBox* UserRate = nullptr;
    QCheckBox* VBR = nullptr;
    QCheckBox* SHeader = nullptr;
    QLineEdit* VideoBuffer = nullptr;
    QLineEdit* Sectors = nullptr;
    QLineEdit* PacketsPack = nullptr;
    QLineEdit* DataRate = nullptr;
    QLineEdit* Timestamps = nullptr;
    TUpDown* VideoBufferUpDown = nullptr;
    TUpDown* SectorsUpDown = nullptr;
    TUpDown* PacketsPackUpDown = nullptr;
    TUpDown* DataRateUpDown = nullptr;
    TUpDown* TimestampsUpDown = nullptr;
    QLineEdit* Split = nullptr;
    QLineEdit* Seperator = nullptr;
    QCheckBox* MultiFileMPlex = nullptr;
    QPushButton* MPlexStart = nullptr;
    // "Demultiplex" and the encoder's audio jobs.
    QLineEdit* DePlexStream = nullptr;
    QPushButton* OpenStream = nullptr;
    QPushButton* SaveMPV = nullptr;
    QPushButton* SaveMPA = nullptr;
    QPushButton* SaveWAV = nullptr;
    QPushButton* CovertTo = nullptr;
    QComboBox* mpaBit = nullptr;
    // "Subtitles" (production/SubtitleForm.cpp).
    QPushButton* Button2 = nullptr;  // "In MPEG"
    QPushButton* Button24 = nullptr; // "Subtitle 1"
    QPushButton* Button26 = nullptr; // "Subtitle 2"
    QPushButton* Button35 = nullptr; // "Subtitle 3"
    QPushButton* Button36 = nullptr; // "Subtitle 4"
    QPushButton* Button22 = nullptr; // "Save As..."
    QPushButton* Button37 = nullptr; // "Clear"
    QCheckBox* CVDOption = nullptr;
    QListWidget* ListBox2 = nullptr;
    SubtitleGlobals Subtitles;

    void mpvfileClick();
    void mpaFileClick();
    void MOutputFileClick();
    void MVCDClick();
    void MSVCDClick();
    void UserRateClick();
    void MPlexStartClick();
    void OpenStreamClick();
    void SaveMPVClick();
    void SaveMPAClick();
    MplexSettings mplexSettings() const;
    // The encoder's audio jobs (production/EncoderAudioForm.cpp).
    void SaveWAVClick();
    void CovertToClick();
    void Button2Click();
    void Button24Click();
    void Button26Click();
    void Button35Click();
    void Button36Click();
    void Button22Click();
    void Button37Click();

private:
    void build(QWidget* tab, const MultiplexPageBoxes& boxes);
    void buildSubtitleControls(QBoxLayout* tab);
    // The choice of a stream of mpvfileClick and mpaFileClick, with the needed space.
    void chooseStream(QLineEdit* chosen, QLineEdit* other, const QString& filter,
                      const QString& fileName);
    // The demultiplex of SaveMPVClick and SaveMPAClick.
    void demultiplex(const QString& filter, const QString& ext, const QString& streamId);
    // The output of a job on the chosen stream (`DePlexStream`), asked with the
    // save dialog; "" when cancelled, when no stream is chosen or when it would
    // be the stream itself (the user is told, under `caption`).
    QString demuxOutput(const QString& filter, const QString& ext, const QString& caption);
    // Hands the run `specFor(out)` to job control as a "[dplex]" job, or runs
    // `specFor(work name)` on the Log tab: `out` is replaced only by a whole
    // new file, and a run that fails or writes nothing, reported as `what` of
    // `tool`, leaves it as it was.
    void runDplexJob(const std::function<ToolRunSpec(const QString& output)>& specFor,
                     const QString& out, const QString& what, const QString& tool,
                     const QString& caption);
    // Asks for the output, writes the batch job `job(output)` and runs the
    // encoder on it (or hands it to job control); failures are reported.
    void runEncoderAudioJob(const QString& filter, const QString& ext,
                            const std::function<BatchFile(const QString&)>& job);
    // Asks for one file of the subtitle chain; on OK adds the list line, keeps
    // the name and enables the next buttons.
    void chooseSubtitleFile(const QString& filter, const QString& pattern, const QString& line,
                            QString& global, QPushButton* next, QPushButton* alsoNext = nullptr);
};

} // namespace pelm
