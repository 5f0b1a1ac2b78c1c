#include "production/StagedImage.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/StrUtils.h"
#include "production/DescriptionCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace pelm {

QString CueFileOf(const QString& binFile) {
    return ChangeFileExt(binFile, QStringLiteral(".cue"));
}

namespace {

// The file a name reaches: links followed when it exists, dots cleaned away.
QString reachedFile(const QString& name) {
    const QFileInfo f(name);
    return f.exists() ? f.canonicalFilePath() : QDir::cleanPath(f.absoluteFilePath());
}

// Whether two names reach one file: for files that exist, the same file on
// the disk (through links, hard links or a letter case the file system
// ignores), else the same name once links and dots are resolved.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    return reachedFile(a) == reachedFile(b);
}

// A cue sheet of a Video CD holds a few lines per track: anything larger is
// not the file vcdxbuild wrote.
constexpr qint64 kMaxCueSheet = 1 << 20;

// A description names a few files per item: anything larger is no
// description of a disc.
constexpr qint64 kMaxDescription = qint64(64) << 20;

// The FILE line holds the name between double quotes, one line long: cdrdao
// and vcdxrip would read a quote or a line break in it as the end of the
// name or of the line. Both take any other character (measured with a tab,
// form feed, escape and delete in the name).
bool cueSheetCanName(const QString& bin) {
    return !bin.contains(u'"') && !bin.contains(u'\r') && !bin.contains(u'\n');
}

} // namespace

QString ImageTargetRefusal(const ImageTarget& target, const QString& description,
                           const QString& baseDir) {
    if (!target.cueFile.isEmpty() && sameFile(target.cueFile, target.image)) {
        return QStringLiteral("The image %1 and its cue sheet would be one file. Please give the "
                              "image a name ending in \".bin\".")
            .arg(target.image);
    }
    for (const QString& file : {target.image, target.cueFile}) {
        if (file.isEmpty()) {
            continue;
        }
        try {
            ReplacedFile(QFileInfo(file).absoluteFilePath());
        } catch (const EWriteError& e) {
            return QStringLiteral("The image cannot be written as %1: %2. Please choose another "
                                  "output bin file.")
                .arg(file, e.reason());
        }
    }
    for (const QString& file : {target.image, target.cueFile}) {
        if (!file.isEmpty() && sameFile(file, description)) {
            return QStringLiteral("The image would be written over the XML file %1 it is built "
                                  "from. Please choose another output bin file.")
                .arg(description);
        }
    }
    const QStringList inputs = DescriptionInputFiles(
        QString::fromUtf8(ReadRegularFile(description, kMaxDescription)), baseDir);
    for (const QString& file : {target.image, target.cueFile}) {
        for (const QString& input : inputs) {
            if (!file.isEmpty() && sameFile(file, input)) {
                return QStringLiteral("The image would be written over %1, a file of the disc it "
                                      "is built from. Please choose another output bin file.")
                    .arg(file);
            }
        }
    }
    if (!target.cueFile.isEmpty() && !cueSheetCanName(target.binInCue)) {
        return QStringLiteral("The image cannot be named %1: its cue sheet cannot hold a double "
                              "quote or a line break in the name. Please choose another output "
                              "bin file.")
            .arg(target.binInCue);
    }
    return {};
}

QStringList ImageWrittenLines(const ImageTarget& target) {
    QStringList lines;
    if (!target.cueFile.isEmpty()) {
        lines << QStringLiteral("Cue sheet written: ") + target.cueFile;
    }
    lines << QStringLiteral("Image written: ") + target.image;
    return lines;
}

QString PreviousImageUnchanged() {
    return QStringLiteral("No new image was made; the previous one, if any, is unchanged.");
}

std::optional<QByteArray> CueSheetNaming(const QByteArray& cue, const QString& stagedBin,
                                         const QString& binInCue) {
    const QByteArray staged = "FILE \"" + QFile::encodeName(stagedBin) + "\"";
    if (!cue.startsWith(staged)) {
        return std::nullopt;
    }
    QByteArray named = cue;
    named.replace(0, staged.size(), "FILE \"" + QFile::encodeName(binInCue) + "\"");
    return named;
}

StagedImage::StagedImage(const ImageTarget& target)
    : target_(target), outputs_(QStringLiteral(".pelm-build-")) {
    image_ = outputs_.add(target.image);
    if (!image_.isEmpty() && !target.cueFile.isEmpty()) {
        // vcdxbuild is told to write the cue sheet beside the bin it is given,
        // named after it: beside the work bin, which may stand in another
        // folder than the cue sheet's when the bin's name is a link.
        cueFile_ = CueFileOf(image_);
        if (!outputs_.place(cueFile_, target.cueFile)) {
            cueFile_.clear();
        }
    }
    error_ = outputs_.error();
}

QString StagedImage::commit() {
    if (!error_.isEmpty()) {
        return error_;
    }
    if (!cueFile_.isEmpty()) {
        QFile cue(cueFile_);
        if (!cue.open(QIODevice::ReadOnly) || cue.size() > kMaxCueSheet) {
            return QStringLiteral("vcdxbuild wrote no cue sheet %1.").arg(cueFile_);
        }
        const std::optional<QByteArray> text =
            CueSheetNaming(cue.readAll(), image_, target_.binInCue);
        cue.close();
        if (!text) {
            return QStringLiteral("The cue sheet vcdxbuild wrote does not name its image %1.")
                .arg(image_);
        }
        if (!cue.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            cue.write(*text) != text->size() || !cue.flush()) {
            return QStringLiteral("Cannot write the cue sheet %1: %2")
                .arg(cueFile_, cue.errorString());
        }
    }
    return outputs_.commit();
}

} // namespace pelm
