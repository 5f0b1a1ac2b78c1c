#pragma once
// The one way a file the user names is read whole (a project, a matrix, a
// language file, a chapter list, a batch file): only a regular file is read (a
// link to one is fine), and only up to a size that no real file of its kind
// reaches. A pipe, a device or a folder is refused without waiting on it, and
// a file that keeps growing (or a huge one) is refused instead of filling the
// memory.
#include "platform/HandlerGuard.h"

#include <QByteArray>
#include <QString>

namespace pelm {

// What the reader raises: the message names the file; `reason()` holds why in
// a few words ("it is a pipe, not a file"), for a caller that tells the user
// in its own sentence what could not be read.
class EReadError : public EInOutError {
public:
    EReadError(const QString& fileName, const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The whole contents of `fileName`, at most `maxBytes` long. Raises EReadError
// when it is missing, is no regular file, is longer than `maxBytes` or cannot
// be read.
QByteArray ReadRegularFile(const QString& fileName, qint64 maxBytes);
// For a reader that streams the file itself (a picture decoder): raises
// EReadError when `fileName` exists but is no regular file, before anything
// opens it. A missing file is left to the reader's own message.
void RefuseSpecialFile(const QString& fileName);

} // namespace pelm
