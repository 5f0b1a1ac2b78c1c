#pragma once
// The Tools tab's groups "VCDxRip", "VCDxBuild", "VCDxmInfo" and "CDXA2MPEG",
// and the stream tree of the "View" tab. Every run goes through the window's
// tool-run frame, which the page reaches through its host together with the
// Log and View tabs and the hand-over of a built image to the burner.
#include "production/ToolPageHost.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace pelm {

class StreamTree;
class TALProgressBar;
class TBuildDisplay;

// What the page asks of the main window besides running its tools; set
// before the first handler runs.
struct DiscToolsPageHost : ToolPageHost {
    // Runs a VCDImager tool with the image build's reader working on `display`:
    // the item bar of the Log tab shows its progress, Break and Escape stop it.
    std::function<ToolRunResult(const ToolCommand& command, const QString& startLine,
                                const QString& endLine, TBuildDisplay& display)>
        runBuildTool;
    // Hands the cue sheet `cueFile` of a build to the burner.
    std::function<void(const QString& cueFile)> handOverToBurn;
    std::function<QString()> binFile; // the Settings tab's "Output bin file"
    // The View tab: made the active page, its summary tree shown or hidden,
    // and the progress of the stream information (maximum, position).
    std::function<void()> showViewTab;
    std::function<void(bool)> setSummaryVisible;
    std::function<void()> showStreamBar;
    std::function<void(int maximum, int position)> showStreamProgress;
    TALProgressBar* buildBar = nullptr; // the Log tab's ALProgressBar2
};

// The Tools tab's group boxes the page fills (the skin recolours them).
struct DiscToolsPageBoxes {
    QGroupBox* rip = nullptr;  // GroupBox12: "VCDxRip"
    QGroupBox* cdxa = nullptr; // GroupBox24: "CDXA2MPEG"
};

class TDiscToolsPage : public QObject {
    Q_OBJECT
public:
    // Fills the Tools tab's grid `tools` (column 1) and puts the stream tree
    // on `viewTab`.
    TDiscToolsPage(QGridLayout* tools, const DiscToolsPageBoxes& boxes, QWidget* viewTab,
                   QObject* parent);

    DiscToolsPageHost host;

    QLineEdit* RipImageFile = nullptr;
    QLineEdit* RipXMLFile = nullptr;
    QPushButton* Button10 = nullptr; // "binfile/nrg"
    QPushButton* Button17 = nullptr; // "xmlfile"
    QCheckBox* RipMPEGs = nullptr;
    QCheckBox* RipStills = nullptr;
    QCheckBox* RipFiles = nullptr;
    QPushButton* DoxRip = nullptr; // "Start" in box "VCDxRip"
    QLineEdit* EXMLFile = nullptr;
    QPushButton* ExecuteXML = nullptr; // "XML-File"
    QCheckBox* directBurn1 = nullptr;
    QCheckBox* NeroFormat = nullptr;
    QPushButton* Button9 = nullptr; // "Start" in box "VCDxBuild"
    QLineEdit* InfoMPEG = nullptr;
    QPushButton* Button19 = nullptr; // "MPEG-File"
    QPushButton* Button20 = nullptr; // "Start" in box "VCDxmInfo"
    QLineEdit* CDXAMPEG = nullptr;
    QPushButton* Button41 = nullptr;  // "CDXA2MPEG"
    QTreeWidget* TreeView3 = nullptr; // the "View" tab's stream tree
    // The stream description behind TreeView3 and vcdxminfo's messages.
    std::shared_ptr<StreamTree> XMLTree;
    QStringList XMLTreeMessages;

    void Button10Click();
    void Button17Click();
    void DoxRipClick();
    void ExecuteXMLClick();
    void Button9Click();
    void Button19Click();
    void Button20Click();
    void XMLToTree(qint64 ProcessHandle, const QString& Line, bool& Abort);
    void Button41Click();

private:
    void build(QGridLayout* tools, const DiscToolsPageBoxes& boxes, QWidget* viewTab);
};

} // namespace pelm
