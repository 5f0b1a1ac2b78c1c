#include "production/StagedImage.h"

#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <unistd.h>

namespace pelm {

namespace {

// The file a name reaches: links followed when it exists, dots cleaned away.
QString reachedFile(const QString& name) {
    const QFileInfo f(name);
    return f.exists() ? f.canonicalFilePath() : QDir::cleanPath(f.absoluteFilePath());
}

// A cue sheet of a Video CD holds a few lines per track: anything larger is
// not the file vcdxbuild wrote.
constexpr qint64 kMaxCueSheet = 1 << 20;

// Writes the file's data through to the disc, so that a crash right after the
// rename cannot leave an empty image in place of the previous one.
QString syncFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return f.errorString();
    }
    if (::fsync(f.handle()) != 0) {
        return QStringLiteral("cannot write it through to the disc");
    }
    return {};
}

QString moveInPlace(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), ec);
    return ec ? QString::fromStdString(ec.message()) : QString();
}

} // namespace

QString ImageTargetRefusal(const ImageTarget& target, const QString& description) {
    const QString image = reachedFile(target.image);
    if (!target.cueFile.isEmpty() && reachedFile(target.cueFile) == image) {
        return QStringLiteral("The image %1 and its cue sheet would be one file. Please give the "
                              "image a name ending in \".bin\".")
            .arg(target.image);
    }
    const QString read = reachedFile(description);
    for (const QString& file : {target.image, target.cueFile}) {
        if (!file.isEmpty() && reachedFile(file) == read) {
            return QStringLiteral("The image would be written over the XML file %1 it is built "
                                  "from. Please choose another output bin file.")
                .arg(description);
        }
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
    : target_(target),
      dir_(QFileInfo(target.image).absolutePath() + QStringLiteral("/.pelm-build-XXXXXX")) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("Cannot write in the folder %1 (%2).")
                     .arg(QFileInfo(target.image).absolutePath(), dir_.errorString());
        return;
    }
    image_ = dir_.filePath(QFileInfo(target.image).fileName());
    if (!target.cueFile.isEmpty()) {
        cueFile_ = dir_.filePath(QFileInfo(target.cueFile).fileName());
    }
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
            cue.write(*text) != text->size() || !cue.flush() || ::fsync(cue.handle()) != 0) {
            return QStringLiteral("Cannot write the cue sheet %1: %2")
                .arg(cueFile_, cue.errorString());
        }
    }
    if (const QString why = syncFile(image_); !why.isEmpty()) {
        return QStringLiteral("Cannot write the image %1: %2").arg(image_, why);
    }
    if (const QString why = moveInPlace(image_, target_.image); !why.isEmpty()) {
        return QStringLiteral("Cannot put the image in place as %1: %2").arg(target_.image, why);
    }
    if (!cueFile_.isEmpty()) {
        if (const QString why = moveInPlace(cueFile_, target_.cueFile); !why.isEmpty()) {
            return QStringLiteral("The image %1 was made, but its cue sheet cannot be put in "
                                  "place as %2: %3")
                .arg(target_.image, target_.cueFile, why);
        }
    }
    return {};
}

} // namespace pelm
