#pragma once
// What the menu generator's windows need of the window that opens them: its
// disc settings, its Log tab for tool runs and their progress, and the project
// tree's menu entry. The main window is the host in the program
// (app/MainWindowMenugen.cpp); a test gives one of its own.
#include "frame/ToolRun.h"
#include "production/Mpeg2EncOutput.h"
#include "production/StillMenu.h"
#include "project/DiscFormat.h"

#include <QColor>
#include <QRect>
#include <QString>

namespace pelm {

class TreeNode;

// The host's settings, read afresh each time the generator needs them.
struct GeneratorSettings {
    DiscType disc = DiscType::Vcd20; // VCD 1.1 included
    TvSystem tv = TvSystem::Pal;
    bool xsvcd = false;
    QString ntscRate;    // the NTSC frame rate chosen for encoding
    bool vfapi = false;  // movies are played through their VFAPI stand-ins
    QString encoderPath; // TMPGEnc; empty means our own stand-in
    QColor colour;       // the colour the item dialogs take; invalid for none
    QString svcdMotionSize = QStringLiteral("200"); // mpeg2enc -T (kB) of an SVCD motion menu
    QString vcdMotionSize = QStringLiteral("120");  // mpeg2enc -T (kB) of a VCD motion menu
};

class GeneratorHost {
public:
    virtual ~GeneratorHost() = default;
    virtual GeneratorSettings settings() const = 0;
    // The still encoding options (sizes, quality) the host's disc settings give.
    virtual StillMenuOptions stillMenuOptions() const = 0;
    // Where the host's menu bar is on the screen; empty when it is not shown.
    virtual QRect menuBarArea() const = 0;
    // The host's own player lets go of the movie the generator now plays...
    virtual void releasePlayer() = 0;
    // ...and takes `file` up again once the generator closes.
    virtual void restorePlayer(const QString& file) = 0;
    // The generator, kept in front while it worked, has closed: the host goes
    // back in front when the user keeps it there.
    virtual void generatorClosedInFront() = 0;
    // Runs a tool framed on the Log tab.
    virtual ToolRunResult runTool(const ToolRunSpec& spec) = 0;
    // Runs several tools side by side, framed on the Log tab as one run.
    virtual std::vector<ToolRunResult> runToolsSideBySide(const SideBySideSpec& spec) = 0;
    // The host and its Log tab come to the front for a run the user watches.
    virtual void showLog() = 0;
    // One line on the Log tab.
    virtual void logLine(const QString& line) = 0;
    // The Log tab's two bars show the motion menu encoder's progress.
    virtual void showEncoderBars(const TMpeg2EncDisplay& display) = 0;
    // Adds a made menu to the project; nullptr when nothing was added.
    virtual TreeNode* addGeneratedMenu(int still, const QString& fileName) = 0;
};

} // namespace pelm
