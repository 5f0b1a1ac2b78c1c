#pragma once
// The project file (".ppf") as bytes and back: a pure codec with no model and no
// window in sight. A file is a header of disc settings followed by one record per
// node of the project tree in pre-order. Three element forms: Int (4 bytes,
// little-endian), Bool (an Int, exactly 1 is true) and Str (an Int length, one
// byte holding the length again, then the bytes; at most 255 bytes).
//
// Layouts: marker 999 (the current one) stores per node everything of marker 998
// plus Default and PictureFile; 998 lacks those two; a file whose first Int is
// neither is the older layout without Level, HasAudio and AudioFile, whose nodes
// all take that first Int as their Level.
#include "platform/HandlerGuard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pelm {

inline constexpr int kProjectMarker = 999;
inline constexpr int kProjectMarker998 = 998;
// The longest text the Str form can hold, in bytes.
inline constexpr int kProjectMaxText = 255;

// A file that cannot be read or written; the message is for the user.
class EProjectFileError : public Exception {
public:
    using Exception::Exception;
};

// The disc settings of the main window, as stored.
struct ProjectFileHeader {
    QString VolumeID;
    int DiscType = 3; // 1 "VCD 1.1", 2 "VCD 2.0", 3 "SVCD 1.0"
    int TvSystem = 1; // 1 PAL, 2 NTSC
    QString NtscRate; // text of sNTSCf
    int EndLoop = 1;  // 1 MenuLoop, 2 EODLoop, 3 TimeoutExtro
    bool MultipleIntros = false;
    QStringList MIntro; // the intro list (stored when MultipleIntros)
    QString Intro;      // the single intro (stored otherwise)
    QString Extro;
    int ExtroLoop = 1; // 1 ExtroLoopEndless, 2 ExtroLoopWait
    QString ExtroLoopSec;
    QString binfile;
    QString Pathtotmpgenc;
    QString cygwinUtils;
    std::array<bool, 6> Options{}; // Option1..Option6
    QString Option7, Option8, Option9;

    bool operator==(const ProjectFileHeader&) const = default;
};

// One node of the project tree with the stored fields of its record.
struct ProjectFileNode {
    int Level = 1; // depth below the root "CD" (top-level items are 1)
    int ImageIndex = 0;
    int Number = 0, Seconds = 0, Milliseconds = 0, Frame = 0, Still = 0, HasAudio = 0;
    QString TimeText, FileName, VfapiFile, Timeout, SelectionId, PlayItemId, Bsn, Wait, JumpTiming,
        LoopCount, PlayItemLine, Previous, Next, Return, AudioFile;
    QString Default;     // marker 999 only
    QString PictureFile; // marker 999 only
    // Select[1..n]; n is the last non-empty entry (trailing empty entries are not kept).
    QStringList Select;

    bool operator==(const ProjectFileNode&) const = default;
};

struct ProjectFileData {
    int Marker = kProjectMarker; // 999, 998, or the older layout's first Int
    ProjectFileHeader Header;
    std::vector<ProjectFileNode> Nodes;
};

// The file's bytes in the layout of `data.Marker` (999 or 998; the older layout is
// read only). Raises EProjectFileError for a text longer than 255 bytes, naming it,
// and for a marker that is not written.
QByteArray EncodeProjectFile(const ProjectFileData& data);

// Reads a whole file. Raises EProjectFileError with a message that names the place
// for a cut file, a negative or impossible count or length, or a Str whose two
// lengths differ. Never reads outside `bytes`.
ProjectFileData DecodeProjectFile(const QByteArray& bytes);

// Whether `marker` is one of the two layouts with levels (998, 999).
bool ProjectMarkerHasLevels(int marker);

// Where each record goes. parent[i] is the index of the record whose node is the
// parent, -1 for the root; kDropped for a record that makes no node.
struct ProjectLoadPlan {
    static constexpr int kDropped = -2;
    std::vector<int> parent;
};

// Decides the parent of every record. Files with levels (998, 999) put each node
// below the nearest earlier node one level up, as it was saved; the older layout
// follows the climbing rules of that layout. Records of an unknown kind are
// dropped. Raises EProjectFileError for a chapter whose parent is no movie and for
// a record below a chapter.
ProjectLoadPlan PlanProjectLoad(const ProjectFileData& data);

} // namespace pelm
