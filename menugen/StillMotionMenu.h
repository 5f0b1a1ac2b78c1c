#pragma once
// "Create Menu" for still and motion menus. In motion mode every chapter item
// of the page is shown in the movie window, sought to its frame and stepped
// one frame at a time (never played), and each frame it takes part in is
// composed into the numbered frame files; the frames are then encoded with
// mpeg2enc or with the TMPGEnc encoder and handed to the project with one
// selection per line of the chapter list. In still mode the page is drawn
// once from its background and text items and encoded into the still menu
// item's file.
//
// The plan comes first: for every frame the items that show in it, in list
// order; the last of them writes the frame in the target size, and a frame
// that no item shows is the page background with the texts and the heading,
// so that the encoders always find one full sequence of the right size.
//
// The movie is stepped on the calling thread only; the layers of each frame
// are composed and written on a small pool of other threads (at most four,
// LayerQueue in the .cpp) while the movie steps on, so that a motion menu
// takes about as long as stepping its movies rather than that plus composing
// every layer. The pool holds only a few layers at a time, so the memory stays
// the same however long the menu is; bench/motionmenu prints the wall and CPU
// times and the memory over a long run.
#include "menugen/MenuFrame.h"
#include "menugen/MenuGenState.h"
#include "menugen/WorkFiles.h"
#include "production/MotionMenuEncode.h"
#include "production/StillMenu.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pelm {

class MediaPlayer;
class ProjectModel;
class TreeNode;

// What the windows say when Create Menu runs.
struct StillMotionSettings {
    int stillMenuMode = 0;                        // 0 motion mode, else still mode
    QString frameCountText = QStringLiteral("1"); // FrameCount: N
    QString plusFramesText = QStringLiteral("0"); // PlusFrames: P
    bool addAsMenu = false;                       // AddAsMenu
    bool chapterMode = true;                      // "Chapters", else "MPEGs"
    bool sequence = false;                        // "Sequence Background Files"
    int lines = 0;                                // lines of the chapter list: L
    bool alwaysInFront = false;                   // "MenuGenerator while creating always in front"
    bool mpeg2enc = true;                         // "Encode with mpeg2enc", else TMPGEnc
    MenuFrameView view;                           // page, background options, disc settings
    QString appDir;                               // without a trailing separator
    QString tempDir;                              // with its trailing separator
    bool menuWithAudio = false;
    QString menuAudioFile;
    QString movieFile;     // chapter mode: the movie of the selected node (VFAPI applied)
    QString stillFileName; // still mode: the selected node's file
    QString encoder;       // the TMPGEnc program (our stand-in when the path is empty)
    QString motionSize = QStringLiteral("120"); // mpeg2enc -T (kB) of a motion menu
    // The node the generator works on (the movie, or the still menu item);
    // the tree's selected node when none is given.
    TreeNode* node = nullptr;
    // The run's own work folder, which its caller removes when the run has
    // ended; none given: one that stays behind until the next start.
    WorkFiles* work = nullptr;
};

// What the worker needs of the windows around it; the menu generator window
// gives the real ones, a test records them.
class StillMotionHost {
public:
    virtual ~StillMotionHost() = default;
    virtual MediaPlayer& player() = 0;
    virtual void showMovieWindow() = 0;
    // Sizes the movie panel; the player shows its picture at (2, 2) inside.
    virtual void setPanelSize(int width, int height) = 0;
    // What the movie panel shows now.
    virtual QImage grabPanel() = 0;
    virtual void setMovieCaption(const QString& caption) = 0;
    virtual void alwaysInFront(bool on) = 0;
    virtual void pumpEvents() = 0;
    virtual bool escapeDown() = 0;
    virtual void progress(int position, int maximum) = 0;
    // The item's first frame: the editor shows its picture on the page.
    virtual void preview(const ComposedFrame& frame, const pChapter& item) = 0;
    // The main window's save dialog; empty when cancelled.
    virtual QString chooseMenuFile(bool mpg) = 0;
    // Runs a console tool on the Log tab.
    virtual ToolRunResult runTool(const ToolCommand& command) = 0;
    // Runs the TMPGEnc encoder on the batch file (its parameters given).
    virtual void runEncoder(const QString& program, const QString& parameters) = 0;
    // Encodes the motion menu's frames as `job` says, `frameTotal` frames
    // plus copies, on the main window's Log tab (RunMotionMenu); true when the
    // menu file was made.
    virtual bool encodeMotionMenu(const MotionMenuJob& job, int frameTotal) = 0;
    // Adds the menu to the project; nullptr when nothing was added.
    virtual TreeNode* addMenu(int still, const QString& fileName) = 0;
    virtual ProjectModel& project() = 0;
    virtual void showGenerator() = 0;
};

// Items the worker shows and, for each frame, the items composed into it.
struct MenuFramePlan {
    std::vector<int> items;               // list indices shown, in list order
    std::vector<std::vector<int>> frames; // per frame: the items composed, in list order
};

// The items of TakingPartItems(state, lines, page); an item takes part in
// frame f when FromFrame - 1 <= f <= ToFrame - 1 or it has AllFrames set.
MenuFramePlan PlanMenuFrames(const MenuGenState& state, int lines, int page, int frameCount);

// Why a menu of chapter buttons is not made when none is placed on `page`.
QString NoChapterPlacedMessage(int page);

// The frame an item is sought to before its three steps, and the number of
// steps that then bring it to FrameNo (fewer near the movie's start).
struct ItemSeek {
    int seekTo = 0;
    int steps = 3;
};
ItemSeek SeekForItem(int frameNo);

// The movie window's caption while frame f (from 0) of item i (from 1) is made.
QString MenuMovieCaption(int item, int lines, int frame, const QString& frameCountText);

// The still page "Update Screen" takes of the movie: the grab of the movie
// panel without its 2-pixel border, on a black page of `page` size.
QImage PanelStill(const QImage& panel, const QSize& page);
// Writes PanelStill as the bitmap `target` through a temporary name; raises
// EInOutError "Datei ... kann nicht erstellt werden" when it cannot.
void WritePanelStill(const QImage& panel, const QSize& page, const QString& target);

// The whole Create Menu run for still and motion menus. Pictures that cannot
// be read or written raise EInOutError; everything else is reported to the
// user, and nothing is added to the project after a failure.
void GenerateStillMotionMenu(MenuGenState& state, const StillMotionSettings& settings,
                             StillMotionHost& host);

} // namespace pelm
