#pragma once
// The menu generators' jobs for the encoder's batch file: eight property tables,
// one per kind of menu (still or motion, PAL or NTSC, SVCD or VCD), that differ
// only in the values listed by the table in the .cpp. A job reads a picture (or
// the first of a numbered run) and writes one MPEG stream.
//
// Several jobs go into one file as items of the one job list: the file then
// holds one header, and every job after the first starts with its item's start
// byte; every job but the last ends with its item's end byte.
#include "production/BatchFile.h"
#include "production/StillMenu.h"

#include <QString>
#include <vector>

namespace pelm {

enum class MenuBatchSet {
    MotionPalSvcd,
    MotionNtscSvcd,
    StillPalSvcd,
    StillNtscSvcd,
    MotionPalVcd,
    MotionNtscVcd,
    StillPalVcd,
    StillNtscVcd,
};

inline constexpr MenuBatchSet kMenuBatchSets[] = {
    MenuBatchSet::MotionPalSvcd, MenuBatchSet::MotionNtscSvcd, MenuBatchSet::StillPalSvcd,
    MenuBatchSet::StillNtscSvcd, MenuBatchSet::MotionPalVcd,   MenuBatchSet::MotionNtscVcd,
    MenuBatchSet::StillPalVcd,   MenuBatchSet::StillNtscVcd};

// The set of a menu: `still` for one frame; VCD stands for VCD 2.0 and 1.1.
MenuBatchSet MenuBatchSetFor(bool still, TvSystem tv, DiscType disc);
// "motion PAL SVCD" and the like, for messages and test traces.
QString MenuBatchSetName(MenuBatchSet set);
// The header's data size of the set, the same for every job of the set.
quint32 MenuBatchDataSize(MenuBatchSet set);

// One job of `set`: the encoder reads `source` and writes `output`.
BatchItem MenuBatchJob(MenuBatchSet set, const QString& source, const QString& output);

struct MenuBatchNames {
    QString source;
    QString output;
};

// The batch file of `jobs` (in that order) with the set's header; the still
// NTSC VCD set closes the file with its one extra byte, 12 hex.
BatchFile MenuBatchFile(MenuBatchSet set, const std::vector<MenuBatchNames>& jobs);

} // namespace pelm
