#pragma once
// An image build writes under temporary names in a work folder of its own
// beside the image, and the result replaces the previous image only once the
// build is whole. A build that fails, is stopped or never starts leaves the
// previous image, or whatever file its names reach, as it was.
#include "platform/StagedOutput.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pelm {

// The cue sheet beside `binFile`: its extension replaced by ".cue" (appended
// when it has none).
QString CueFileOf(const QString& binFile);

// Where a build is to leave its image.
struct ImageTarget {
    QString image;   // the bin (or Nero) file, absolute
    QString cueFile; // its cue sheet, absolute; empty for a Nero image
    // The bin as the cue sheet's FILE line names it: vcdxbuild writes its -b
    // operand there as it was given (a relative name stays relative).
    QString binInCue;
};

// Why the image may not go to `target`; empty when it may. The image and its
// cue sheet must be two files that may be replaced (no folder, pipe or
// read-only file; a link is followed to its file), the cue sheet's FILE line
// must be able to hold the bin's name (no double quote, no line break), and
// neither may be a file the build reads: the description `description` or
// any file it names (relative names count from `baseDir`, where vcdxbuild
// runs), since the build would replace what it reads. Raises EReadError when
// the description cannot be read.
QString ImageTargetRefusal(const ImageTarget& target, const QString& description,
                           const QString& baseDir);

// The log's closing lines of a build that ended well: the cue sheet (none for
// a Nero image) and the image.
QStringList ImageWrittenLines(const ImageTarget& target);

// The line of the message or the log after a build that made no image.
QString PreviousImageUnchanged();

// The cue sheet `cue` that vcdxbuild wrote for the bin `stagedBin`, its FILE
// line naming the bin as `binInCue` instead; nothing when the sheet does not
// begin with the FILE line of `stagedBin`.
std::optional<QByteArray> CueSheetNaming(const QByteArray& cue, const QString& stagedBin,
                                         const QString& binInCue);

// The image and its cue sheet as the outputs of one run (StagedOutputs): the
// work folder ".pelm-build-XXXXXX" beside each, and the two put in place
// together or not at all.
class StagedImage {
public:
    // Takes the image and its cue sheet as outputs; error() says why when one
    // may not be written or its work folder could not be made.
    explicit StagedImage(const ImageTarget& target);
    // Removes the work folders with all the run left in them.
    ~StagedImage() = default;
    StagedImage(const StagedImage&) = delete;
    StagedImage& operator=(const StagedImage&) = delete;

    QString error() const { return error_; }
    // The names vcdxbuild is given: the image under the name of the file its
    // name reaches, in the work folder beside that file, and the cue sheet
    // beside it named after it (CueFileOf), as the command line names it;
    // the cue sheet empty for a Nero image.
    QString image() const { return image_; }
    QString cueFile() const { return cueFile_; }

    // Puts the finished image and its cue sheet in place, both or neither:
    // the cue sheet's FILE line then names the image as `target.binInCue`,
    // as a build straight to the image's name would have written it. Empty
    // on success, else why not; the previous files are then unchanged.
    QString commit();

private:
    ImageTarget target_;
    StagedOutputs outputs_;
    QString error_;
    QString image_;
    QString cueFile_;
};

} // namespace pelm
