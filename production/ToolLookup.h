#pragma once
// Which outside tools the program looks for at start-up, in their order, the
// entries of the "Installed Utils" list, the controls each one enables and the
// message when it is missing; and the VCDImager version test.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pelm {

struct ToolLookupRow {
    QString file;         // the tool's Windows file name
    bool inTmpgencFolder; // looked for beside TMPGEnc instead of in the tools folder
    QStringList entries;  // list entries when found
    QStringList controls; // object names of the controls it enables
    QString missing;      // message when missing; empty: none
};

const std::vector<ToolLookupRow>& ToolLookupRows();

struct ToolLookupResult {
    QStringList installed;    // entries of "Installed Utils", in look-up order
    QStringList messages;     // messages of the missing tools, in order
    QStringList enabled;      // controls to enable
    QStringList disabled;     // controls to disable (a control that needs
                              // several tools is enabled only when all are there)
    bool cdrdaoFound = false; // the drive scan runs only then
};

// Runs the look-ups; `present(row)` says whether the row's tool is there.
ToolLookupResult LookUpTools(const std::function<bool(const ToolLookupRow&)>& present);

// Whether a vcdxbuild version line is accepted: it names "GNU VCDImager 0.7."
// or "(GNU VCDImager)" (any version of the GNU tool, such as 2.0.1).
bool VCDImagerVersionAccepted(const QString& version);

} // namespace pelm
