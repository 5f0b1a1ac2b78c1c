#pragma once
// An image build writes under temporary names in a work folder of its own
// beside the image, and the result replaces the previous image only once the
// build is whole. A build that fails, is stopped or never starts leaves the
// previous image, or whatever file its names reach, as it was.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace pelm {

// Where a build is to leave its image.
struct ImageTarget {
    QString image;   // the bin (or Nero) file, absolute
    QString cueFile; // its cue sheet, absolute; empty for a Nero image
    // The bin as the cue sheet's FILE line names it: vcdxbuild writes its -b
    // operand there as it was given (a relative name stays relative).
    QString binInCue;
};

// Why the image may not go to `target`; empty when it may. The image and its
// cue sheet must be two files, and neither may be the description the build
// reads (it would be replaced by the image).
QString ImageTargetRefusal(const ImageTarget& target, const QString& description);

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

class StagedImage {
public:
    // Makes the work folder in the image's folder (so that the move into
    // place is a rename); error() says why when it could not be made.
    explicit StagedImage(const ImageTarget& target);
    // Removes the work folder with all the run left in it.
    ~StagedImage() = default;
    StagedImage(const StagedImage&) = delete;
    StagedImage& operator=(const StagedImage&) = delete;

    QString error() const { return error_; }
    // The names vcdxbuild is given: the image's and the cue sheet's own file
    // names in the work folder (the cue sheet empty for a Nero image).
    QString image() const { return image_; }
    QString cueFile() const { return cueFile_; }

    // Puts the finished image in place: the cue sheet's FILE line then names
    // the image as `target.binInCue`, as a build straight to the image's
    // name would have written it. Empty on success, else why not; when the
    // image itself could not be moved the previous one is unchanged.
    QString commit();

private:
    ImageTarget target_;
    QTemporaryDir dir_;
    QString error_;
    QString image_;
    QString cueFile_;
};

} // namespace pelm
