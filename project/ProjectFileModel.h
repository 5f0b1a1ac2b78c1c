#pragma once
// Between the project file's structure and the project model: the nodes of the
// project tree as file records, and a loaded file built back into a freshly reset
// model. The load is split so that nothing is touched before the whole file is
// known to be sound: PlanProjectLoad checks every record and decides every
// parent; BuildProjectFromFile then makes the nodes.
#include "project/Chapters.h"
#include "project/IntroExtro.h"
#include "project/ProjectFile.h"
#include "project/ProjectModel.h"

namespace pelm {

// The records of every node of `m.Tree` but the root, in pre-order.
std::vector<ProjectFileNode> ProjectNodes(const ProjectModel& m);

// The user's extra files and folders of the disc file system, in pre-order below
// "CD".
std::vector<ProjectFileDiscEntry> ProjectDiscEntries(const ProjectModel& m);

// What the adders need beyond the model.
struct ProjectLoadContext {
    DiscType disc = DiscType::Vcd20; // the disc type after the header was applied
    ChapterSettings chapters;        // only for the adders' defaults; stored fields win
};

// Builds the nodes of `data` into `m`, which must hold only the root (after a
// reset). All nodes are made first through the adders (sizes, disc entries,
// chapter lists), then every record takes its stored fields, so that the chaining
// of later nodes cannot overwrite stored links. Afterwards the node texts and
// TargetList follow the stored ids, and each item counter continues after the
// highest number stored, so that no id is handed out twice. A generated menu
// comes back as the node the generator made. The disc entries go below "CD" as
// they were, each file counting with its present size to the total.
void BuildProjectFromFile(ProjectModel& m, const ProjectFileData& data, const ProjectLoadPlan& plan,
                          const ProjectLoadContext& context);

// The most a project file is read to: a node record holds at most about 30 KB
// (its texts are each at most 255 bytes), and a project of a thousand items
// and chapters with every field full stays well below this.
inline constexpr qint64 kMaxProjectFileBytes = qint64(64) << 20;
// The whole file; raises EInOutError naming the file when it cannot be read,
// is no regular file (a pipe, a device, a folder) or is larger than
// kMaxProjectFileBytes.
QByteArray ReadProjectBytes(const QString& path);
// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so
// that a failed save leaves the old file whole. Raises EInOutError naming the file.
void WriteProjectBytes(const QString& path, const QByteArray& bytes);

// The intro fields as a loaded header sets them.
IntroFields IntroFieldsOf(const ProjectFileHeader& h);

// The node text of an item from its record: "MAINMENU: file (id)", "Menu: file
// (id)", "file (id)", "Chapter (id)", "Slideshow (id)".
QString NodeTextFor(const ProjectModel& m, const TreeNode* node);

} // namespace pelm
