#pragma once
// The one way a user's file is written: the new contents go to a file with a
// temporary name in the same folder, are flushed to the disk and renamed over
// the target in one step. A crash, a full disk or a failing writer leaves the
// old file as it was (or no file) and never a cut one. A link standing at the
// target stays a link: the file it leads to is the one replaced, its
// temporary file made beside it. A read-only file is refused, as are a
// folder, a pipe or a device; a file that stood there keeps its permissions,
// a new one gets those of a plainly created one (0666 less the umask).
#include "platform/HandlerGuard.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace pelm {

// What the writer raises when the file cannot be made: the message names the
// file; `reason()` holds the system's own words, for a caller that tells the
// user in its own sentence what could not be saved.
class EWriteError : public EInOutError {
public:
    EWriteError(const QString& fileName, const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// Whether the contents reach the disk before the rename. A user's file does;
// a work file that the run reads back and removes (a frame of a menu) skips
// the wait for the disk, most of its writing time; a reader still never sees
// half of it.
enum class FileFlush { ToDisk, Skip };

// The file a write of `fileName` replaces: the end of the links that start
// there. Raises EWriteError naming `fileName` when it may not be replaced: a
// folder, a pipe or a device, a read-only file, a loop of links.
QString ReplacedFile(const QString& fileName);

// The permission bits a file written as `fileName` gets: those of the file
// that stands there, else those of a plainly created file.
unsigned ReplacementMode(const QString& fileName);

// Writes `bytes` as `fileName`. Raises EWriteError naming the file when it
// cannot; the temporary file is then gone.
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes,
                         FileFlush flush = FileFlush::ToDisk);
// For writers that need a file name of their own (libjpeg, an image writer):
// `write` fills the temporary file it is given and raises, or returns false,
// when it fails; what it raises reaches the caller as it was.
void WriteFileAtomically(const QString& fileName,
                         const std::function<bool(const QString& part)>& write,
                         FileFlush flush = FileFlush::ToDisk);

} // namespace pelm
