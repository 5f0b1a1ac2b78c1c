#pragma once
// The project file (".ppf") as bytes and back: a pure codec with no model and no
// window in sight. A file is a header of disc settings followed by one record per
// node of the project tree in pre-order. Three element forms: Int (4 bytes,
// little-endian), Bool (an Int, exactly 1 is true) and Str (an Int length, one
// byte holding the length again, then the bytes; at most 255 bytes).
//
// Layouts: marker 1000 (the current one) is marker 999 with the user's extra files
// and folders of the disc file system after the header; 999 stores per node
// everything of marker 998 plus Default and PictureFile; 998 lacks those two; a
// file whose first Int is none of these is the older layout without Level,
// HasAudio and AudioFile, whose nodes all take that first Int as their Level.
// No text holds a control character (U+0000-U+001F): they have no place in a
// name or an id, and the disc description could not carry them.
#include "platform/HandlerGuard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pelm {

inline constexpr int kProjectMarker = 1000;
inline constexpr int kProjectMarker999 = 999;
inline constexpr int kProjectMarker998 = 998;
// The longest text the Str form can hold, in bytes.
inline constexpr int kProjectMaxText = 255;

// A file that cannot be read or written; the message is for the user.
class EProjectFileError : public Exception {
public:
    using Exception::Exception;
};

// An extra file or folder of the disc file system, in pre-order below "CD".
struct ProjectFileDiscEntry {
    int Level = 1;      // depth below "CD" (its direct entries are 1)
    int ImageIndex = 0; // 4 user folder, 5 user file
    QString Text;       // the node text: a folder's name, a file's full path
    QString SourcePath; // the file or folder on disk (empty for a typed folder)
    QString ShortName;  // the name on the disc

    bool operator==(const ProjectFileDiscEntry&) const = default;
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
    std::vector<ProjectFileDiscEntry> DiscEntries; // marker 1000 only

    bool operator==(const ProjectFileHeader&) const = default;
};

// One node of the project tree with the stored fields of its record.
struct ProjectFileNode {
    int Level = 1; // depth below the root "CD" (top-level items are 1)
    int ImageIndex = 0;
    int Number = 0, Seconds = 0, Milliseconds = 0, Frame = 0, Still = 0, HasAudio = 0;
    QString TimeText, FileName, VfapiFile, Timeout, SelectionId, PlayItemId, Bsn, Wait, JumpTiming,
        LoopCount, PlayItemLine, Previous, Next, Return, AudioFile;
    QString Default;     // marker 999 and later only
    QString PictureFile; // marker 999 and later only
    // Select[1..n]; n is the last non-empty entry (trailing empty entries are not kept).
    QStringList Select;

    bool operator==(const ProjectFileNode&) const = default;
};

struct ProjectFileData {
    int Marker = kProjectMarker; // 1000, 999, 998, or the older layout's first Int
    ProjectFileHeader Header;
    std::vector<ProjectFileNode> Nodes;
};

// The file's bytes in the layout of `data.Marker` (1000, 999 or 998; the older
// layout is read only). Raises EProjectFileError for a text longer than 255 bytes
// or holding a control character, naming it, and for a marker that is not written.
QByteArray EncodeProjectFile(const ProjectFileData& data);

// Reads a whole file. Raises EProjectFileError with a message that names the place
// for a cut file, a negative or impossible count or length, a Str whose two
// lengths differ or a text with a control character. Never reads outside `bytes`.
// The whole file is checked before any record is kept, and the records are kept
// in one allocation of their exact number: a damaged file costs no memory, a
// sound one memory in proportion to its size.
ProjectFileData DecodeProjectFile(const QByteArray& bytes);

// Checks the whole file as DecodeProjectFile does, keeping nothing, and answers
// the number of node records. Raises the same errors.
size_t ProjectFileRecordCount(const QByteArray& bytes);

// Whether `marker` is one of the layouts with levels (998, 999, 1000).
bool ProjectMarkerHasLevels(int marker);
// Whether the layout of `marker` stores Default and PictureFile (999, 1000).
bool ProjectMarkerHasDefaults(int marker);

// Where each record goes. parent[i] is the index of the record whose node is the
// parent, -1 for the root; kDropped for a record that makes no node.
struct ProjectLoadPlan {
    static constexpr int kDropped = -2;
    std::vector<int> parent;
    // The same for the disc entries: the index of the folder entry above, -1 for
    // "CD", kDropped for an entry of an unknown kind.
    std::vector<int> discParent;
};

// Decides the parent of every record. Files with levels (998 and later) put each node
// below the nearest earlier node one level up, as it was saved; the older layout
// follows the climbing rules of that layout, which knows no generated menu. Records
// of an unknown kind are dropped. A disc entry goes below the nearest earlier
// folder entry one level up (a level beyond that folder's depth counts as one
// below it; files hold nothing). Raises EProjectFileError for a chapter whose parent is no movie
// and for a record below a chapter.
ProjectLoadPlan PlanProjectLoad(const ProjectFileData& data);

} // namespace pelm
