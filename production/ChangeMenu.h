#pragma once
// A picture or an MPEG chosen as a menu: the size limit, the vcdxminfo probe that
// tells a still menu from a motion menu, and the tree of the stream description
// that the probe prints.
#include "production/StillMenu.h"
#include "production/StreamInfo.h"
#include "project/ProjectModel.h"

#include <functional>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pelm {

// A menu file larger than this is refused.
inline constexpr qint64 MenuSizeLimit = 20000000;

// The messages ("Found Still Menu", "Found Motion Menu") of the stream nodes that
// the menu check visits, in order: from the first child of the first top-level
// node on, that node and as many following nodes (depth first) as it has children.
QStringList MenuStreamFindings(const StreamTree& tree);
// `still` after the findings: 1 for a still, 0 for a motion stream, the last one
// counting; unchanged without a finding.
int MenuStillFromFindings(const QStringList& findings, int still);

// vcdxminfo's command for `file`.
ToolCommand StreamInfoRun(const QString& vcdxminfo, const QString& file);

// The files a picture P becomes (X = P without its extension, N its file
// name): the streams N.m2v (SVCD) or Nh.m1v and Nl.m1v (VCD) in `workDir`,
// and the menu X.mpg beside the picture.
StillJob PictureMenuJob(const QString& picture, DiscType disc, const QString& workDir);

// Runs vcdxminfo on `file` into `tree` (emptied first). Progress lines go to
// `onProgress` (position, size) and never into the tree.
void ProbeMenuStream(const QString& vcdxminfo, const QString& file, StreamTree& tree,
                     const std::function<void(qint64, qint64)>& onProgress = nullptr);

// What choosing a menu file needs from the main window.
struct ChangeMenuContext {
    StillMenuOptions options;
    StillTools tools;
    QString vcdxminfo;          // program file; empty when the tool is missing
    StreamTree* tree = nullptr; // the "View" tab's stream tree
    ToolRunner run;             // runs an encoder or mplex
    // The progress bar: maximum and position; (0, 0) resets it.
    std::function<void(int position, int maximum)> progress;
    // Lets the window breathe while vcdxminfo reports progress.
    std::function<void()> pumpEvents;
};

// The context with the installed tools (tool table), run through the console runner.
ChangeMenuContext ToolsChangeMenuContext(const StillMenuOptions& options, StreamTree* tree);

struct ChosenMenu {
    QString fileName;    // the menu MPEG to use
    QString menuPicture; // the picture it was made from, empty for an MPEG
};

// Asks for a menu MPEG or a picture. A picture becomes a still menu beside itself.
// The file must be at most MenuSizeLimit bytes; its bytes join the disc total and
// vcdxminfo decides still (1) or motion (0) in `still`, which keeps its value
// without a verdict. False when the dialog was cancelled, the encoding failed (the
// user is told why) or the file is too big.
bool ChangeMenu(ProjectModel& m, int& still, const ChangeMenuContext& context, ChosenMenu& chosen);

} // namespace pelm
