#pragma once
// The "View" tab's summary of the disc: its type, intro, main menu, every
// movie with its chapters, and the extro. Built from the project without
// changing it.
#include "project/DiscFormat.h"

#include <QString>
#include <vector>

namespace pelm {

struct ProjectModel;

struct SummaryNode {
    QString text;
    std::vector<SummaryNode> children;
};

struct SummaryInput {
    DiscType disc = DiscType::Vcd20;
    QString intro; // the Intro edit
    QString extro; // the Extro edit
};

// The one top node ("VCD" or "SVCD") with everything under it.
SummaryNode BuildDiscSummary(const ProjectModel& project, const SummaryInput& input);

// "Chapter 1 after 75.000 seconds (1:15 min)".
QString ChapterSummaryLine(int index, const QString& timeText, int seconds);

} // namespace pelm
