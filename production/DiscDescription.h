#pragma once
// The disc description: the VCDImager XML file (<AppDir>/PELM.xml) that vcdxbuild
// turns into a CUE/BIN image. Built as a pure function of the project model and the
// disc settings that the main window reads from its controls, so that it can be
// produced and checked without any window.
#include "project/DiscFormat.h"

#include <QString>
#include <QStringList>

namespace pelm {

struct ProjectModel;
struct aDetail;

// The main window's disc controls, read into plain values before a write.
struct DiscDescriptionSettings {
    pelm::DiscType DiscType = pelm::DiscType::Vcd20;

    // Check boxes `Option1`..`Option6`: relaxed aps, svcd vcd30 mpegav, svcd vcd30
    // entrysvd, update scan offsets, svcd vcd30 tracksvd, leadout pause.
    bool Option1 = false;
    bool Option2 = false;
    bool Option3 = false;
    bool Option4 = false;
    bool Option5 = false;
    bool Option6 = false;
    // Edits `Option7` (track pregap), `Option8` (front margin), `Option9` (rear
    // margin), as text: they are compared as text with the tool's defaults.
    QString Option7 = "150";
    QString Option8 = "0";
    QString Option9 = "0";

    QString VolumeID;         // edit `VolumeID`; empty gives "NEW"
    QString VcdImagerVersion; // status panel 4: the version line found at start-up
    QString PelmVersion;      // edit `PelmVersion`
    QString AppDir;           // program folder: holds the CDI and menues folders
    // The CD-i application files are in `AppDir`/CDI (CdiFilesPresent). They are
    // another maker's files and may be missing: a VCD is then written without
    // the CD-i application (no CDI folder, no application id).
    bool CdiFiles = true;

    bool inSequenceFolder = true; // motion menus go to the sequence items
    bool MultipleIntros = false;  // the intro list `MIntro` is used instead of `Intro`
    QStringList MIntro;           // items of the intro list
    QString Intro;                // edit `Intro`: the single intro
    QString Extro;                // edit `Extro`
    QString ExtroLoopSec;         // edit `ExtroLoopSec`: wait after the extro
    bool ExtroLoopEndless = false;
    bool TimeoutExtro = false; // movies and chapters time out into the extro
    bool CNumbers = false;     // number keys jump to chapters
};

struct DiscDescription {
    QString Text;          // the whole file, every line ended by CR LF
    int ScanItemCount = 0; // segment and sequence items that vcdxbuild scans
    // vcdxbuild needs at least one: a disc without a track is nothing to build.
    int SequenceItemCount = 0;
    // The chapter record visited last (the form hands it to CurDetail); nullptr
    // when no chapter was written.
    const aDetail* LastChapter = nullptr;
};

// The description of `model` with `settings`.
DiscDescription BuildDiscDescription(const ProjectModel& model,
                                     const DiscDescriptionSettings& settings);

// The zoom movies (gsc<stem>.mpg beside each page <stem>a.mpg; in
// `appDir`/menues for a page named without a folder) that the generated menus
// of `model` play but that are missing or empty: vcdxbuild would stop on them.
QStringList MissingZoomMovies(const ProjectModel& model, const QString& appDir);

// `AppDir` + "/PELM.xml".
QString DiscDescriptionPath(const QString& appDir);

// The CD-i application file `name` ("cdi_vcd.app"...) in `AppDir`/CDI. The files
// come from discs and archives in any letter case, so an existing file whose name
// differs only in case is the one meant; without one, the lower-case name.
QString CdiFilePath(const QString& appDir, const QString& name);
// True when all three CD-i application files ("cdi_imag.rtf", "cdi_text.fnt",
// "cdi_vcd.app") are in `appDir`/CDI, in any letter case.
bool CdiFilesPresent(const QString& appDir);

// Writes the description to `path` through a temporary file that replaces `path`
// only once it is complete: on failure `path` is left as it was, no partial file
// stays behind, `error` gets the reason and the answer is false. `description`,
// when given, receives what was built (ScanItemCount for the build's progress).
bool WriteDiscDescription(const ProjectModel& model, const DiscDescriptionSettings& settings,
                          const QString& path, QString* error,
                          DiscDescription* description = nullptr);

// Text and attribute values with &, <, > and " escaped, tab, line feed and return
// as character references (so that attribute values keep them), and every
// character XML 1.0 cannot carry (the other control characters, unpaired
// surrogates, U+FFFE and U+FFFF) left out.
QString XmlEscaped(const QString& text);

} // namespace pelm
