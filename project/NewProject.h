#pragma once
// A new, empty project of one of the four disc modes, and the disc file-system
// layout of a disc type: the standard folders and files, filled with the track
// and segment entries of the items already in the project.
#include "project/DiscFormat.h"
#include "project/IntroExtro.h"
#include "project/ProjectModel.h"

namespace pelm {

// The four new-project modes: 1 VCD PAL, 2 VCD NTSC, 3 SVCD PAL, 4 SVCD NTSC.
struct NewCdMode {
    bool valid = false;
    DiscType disc = DiscType::Vcd20;
    TvSystem tv = TvSystem::Pal;
};
NewCdMode ModeOf(int mode);

// The root's record: Kind 0, Number 0, SelectionId, Previous and Next "endlist",
// so that items added under the root lead back to the end of the disc.
void MakeRootRecord(aDetail& root);

// Empties the project: every record with its chapters, the user's disc entries,
// the counters, the size total and the target lists; makes the root "CD" with
// its record (SelectionId, Previous and Next "endlist"). The disc layout is left
// for BuildDiscLayout.
void ResetProjectForNew(ProjectModel& m);

// Clears the disc file-system tree and lays out the standard folders of the disc
// type (SVCD: EXT, MPEG2, SEGMENT, SVCD; VCD 1.1 and 2.0: CDDA, CDI, EXT, MPEGAV,
// SEGMENT, VCD). Returns the fixed file that is made visible.
TreeNode* BuildDiscLayout(ProjectModel& m, DiscType disc);

// The layout of the disc type filled from the project: a track entry per movie
// and motion menu in tree order, then one per intro and one for the extro; a
// segment entry per still menu (and per audio item on an SVCD). The user's own
// files and folders are kept, in their order, below the new "CD".
void RebuildDiscLayout(ProjectModel& m, DiscType disc, const IntroFields& intros);

} // namespace pelm
