/*
 * Holds the table of outside tools and turns it into the state of the tool-dependent controls.
 * LookUpTools asks the caller's test about each row and gathers entries, messages and controls in
 * row order. No state outlives a call except the constant table, so a fresh look-up starts from
 * nothing.
 */
#include "production/ToolLookup.h"

namespace pelm {

const std::vector<ToolLookupRow>& ToolLookupRows() {
    // Built once, at the first call, so the returned reference stays valid. A row whose last field
    // is {} goes missing without a message.
    static const std::vector<ToolLookupRow> rows = {
        {"cdrdao.exe", false, {"cdrdao"}, {"BURNCD"}, {}},
        {"tmpgenc.exe",
         true,
         {"TMPGEnc"},
         {"SaveWAV", "CovertTo", "mpaBit"},
         "No TMPGEnc Version found. Please install TMPGEnc20 or higher!"},
        {"sh.exe", false, {"sh"}, {"CallTMPGEnc"}, "No sh.exe found. Its needed for mpeg2enc.exe!"},
        {"jpeg2yuv1.exe",
         false,
         {"jpeg2yuv"},
         {"CallTMPGEnc"},
         "No jpeg2yuv1.exe found. Its needed for mpeg2enc.exe!"},
        {"mpeg2enc-pth-nosse.exe",
         false,
         {"mpeg2enc-pth-nosse"},
         {"CallTMPGEnc"},
         "No mpeg2enc-pth-nosse.exe found. Its needed for encoding!"},
        {"mplex.exe", false, {"MPlex"}, {"MPlexStart"}, {}},
        {"bbdmux.exe", false, {"bbDPlex"}, {"SaveMPV", "SaveMPA", "OpenStream"}, {}},
        {"vcdxrip.exe", false, {"vcdxrip"}, {"DoxRip"}, {}},
        {"vcdxminfo.exe", false, {"vcdxminfo"}, {"Button20"}, {}},
        {"vcdxbuild.exe", false, {"vcdxbuild", "vcdimager"}, {"Button9", "CreateCUEBIN"}, {}},
        {"submux.exe", false, {"submux"}, {"Button2"}, {}},
    };
    return rows;
}

ToolLookupResult LookUpTools(const std::function<bool(const ToolLookupRow&)>& present) {
    ToolLookupResult r;
    for (const ToolLookupRow& row : ToolLookupRows()) {
        const bool found = present(row);
        if (found) {
            r.installed << row.entries;
        } else if (!row.missing.isEmpty()) {
            r.messages << row.missing;
        }
        if (row.file == QLatin1String("cdrdao.exe")) {
            r.cdrdaoFound = found;
        }
        // One missing tool outweighs those found, in either order. With sh.exe found,
        // jpeg2yuv1.exe missing and mpeg2enc-pth-nosse.exe found, CallTMPGEnc is enabled, moved to
        // disabled, then kept there.
        for (const QString& c : row.controls) {
            if (!found) {
                r.enabled.removeAll(c);
                if (!r.disabled.contains(c)) {
                    r.disabled << c;
                }
            } else if (!r.disabled.contains(c) && !r.enabled.contains(c)) {
                r.enabled << c;
            }
        }
    }
    return r;
}

// The match is case-sensitive, and without the parentheses only 0.7 passes.
bool VCDImagerVersionAccepted(const QString& version) {
    return version.contains(QLatin1String("GNU VCDImager 0.7.")) ||
           version.contains(QLatin1String("(GNU VCDImager)"));
}

} // namespace pelm
