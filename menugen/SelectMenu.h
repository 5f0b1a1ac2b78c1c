#pragma once
// A select still menu: one still for every taking-part chapter item of the
// page, each showing the whole page with item i marked, encoded through one
// batch file, turned into the menu file <Reference>a.mpg (a free name of that
// pattern when the file exists), optionally with a
// zoom movie per chapter, and entered into the project tree as one generated
// menu whose selections name the stills and their targets.
//
// Every file the run makes is checked (present, not empty) before the
// project changes: a failure is reported by name and adds nothing, and a run
// that adds nothing (failed, refused or stopped with Break) removes the menu
// files it wrote and no other. The pages of an earlier make stay: another
// project may name them.
#include "menugen/MenuGenState.h"
#include "menugen/SelectPage.h"
#include "menugen/WorkFiles.h"
#include "production/StillMenu.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pelm {

class MoviePanel;
class TreeNode;
struct ProjectModel;

// What the windows say when the run starts.
struct SelectMenuSettings {
    bool chapterMode = true; // chapters of the selected movie, else one MPEG track per item
    bool sequence = false;   // "Sequence Background Files"
    bool zoom = false;       // ZoomChapters
    bool selectFramed = false;
    QColor selectColor = Qt::yellow;
    int frameCount = 1; // the progress scale of the grab pass
    bool multiAudio = false;
    int chapterLines = 0; // lines of the chapter list
    MenuPageLook look;
    TvSystem tv = TvSystem::Pal;
    QString ntscRate = QStringLiteral("29.97");
    DiscType disc = DiscType::Vcd20; // VCD 2.0 and VCD 1.1 alike
    bool vfapi = false;
    // "Encode with mpeg2enc": every page goes through the still menus' own
    // pipeline at the sizes of `still` (a VCD page as a high and a low
    // resolution still); else through the encoder's batch file, whose still
    // templates know no sizes.
    bool mpeg2enc = false;
    StillMenuOptions still; // its disc and TV system are taken from above
    StillTools stillTools;
    QString encoder = QStringLiteral("pelm-tmpgenc"); // the encoder program
    QString mplex = QStringLiteral("mplex");
    QString ffmpeg = QStringLiteral("ffmpeg"); // makes a silent chapter.mp2 when none is there
    // Zoom movies encoded side by side; 0: as many as the machine has cores.
    int encodesAtOnce = 0;
    QString appDir;
    QString tempDir; // with its trailing "/"
    // The node the generator works on: the movie (chapter mode) or the
    // track the menu goes beside; the tree's selected node when none is given.
    TreeNode* movie = nullptr;
    // The run's own work folder, which its caller removes when the run has
    // ended; none given: one that stays behind until the next start.
    WorkFiles* work = nullptr;
};

// What the run asks of the windows and the tools.
struct SelectMenuHost {
    // Runs a tool (the log shows its lines).
    ToolRunner run;
    // Runs the zoom movies' encodes side by side (RunToolsSideBySide; the log
    // shows their lines).
    std::function<std::vector<ToolRunResult>(const SideBySideRuns&)> runSideBySide;
    // Shows a thumbnail on the editor's page.
    std::function<void(const PagePreview&)> preview;
};

struct SelectMenuResult {
    bool made = false;
    QString message;          // the success text, or what stopped the run
    TreeNode* node = nullptr; // the new "GeneratedMenu" node
};

// The whole run, steps in the order the user sees them. Raises the player's
// and the picture layer's errors; every refusal and every missing result is
// returned as a message with nothing added to `project`.
SelectMenuResult CreateSelectMenu(MenuGenState& state, ProjectModel& project,
                                  const SelectMenuSettings& settings, MoviePanel& panel,
                                  const SelectMenuHost& host);

// ---- the rules, one by one ----------------------------------------------

// The mark of the chosen item: the outline of (X - 2, Y - 2)-(X + PicWidth -
// 1, Y + PicHeight - 1), right and bottom edges excluded, three pixels wide
// and centred on it.
void MarkSelectedItem(QImage& page, const pChapter& item, const QColor& colour);

// One selection of the generated record: ["Z:"]<appDir>/menues/<stem>a.mpg(<target>).
QString SelectionEntry(bool zoom, const QString& appDir, const QString& stem,
                       const QString& target);

// The name of each reference's menu files (<stem>a.mpg and gsc<stem>.mpg in
// <appDir>/menues): the reference itself while neither name is taken on disk
// (by a file, a folder or a link, one that leads nowhere too), else the
// reference with "_2", "_3" ... added. The folder is shared by every project
// of the program, so a file there may be another project's page: it is never
// replaced. No stem is another reference of the list.
QHash<QString, QString> FreeMenuStems(const QString& appDir, const QStringList& references);

// mplex's parameters: an SVCD still into its menu file, a zoom movie with the
// chapter sound into its gsc file.
QString StillMoveParams(const QString& target, const QString& source);
QString ZoomMuxParams(const QString& target, const QString& movie, const QString& sound);

} // namespace pelm
