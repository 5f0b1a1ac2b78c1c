#pragma once
// The cue sheet handed to cdrdao. vcdxbuild marks every chapter of a track
// with an index line (INDEX 02, 03, ...); cdrdao refuses those ("Index beyond
// track end"). The disc's own entry table already holds the chapters, so the
// burn gives cdrdao the same sheet without them.
#include <QByteArray>
#include <QString>

namespace pelm {

// The sheet without its index lines numbered 2 and above; every other line
// (and its line end) as it was.
QByteArray CueWithoutChapterIndexes(const QByteArray& sheet);

// The sheet with every relative data file name of its FILE lines made
// absolute against `folder` (the sheet's own folder): cdrdao looks such a
// name up from its current folder, not from the sheet's.
QByteArray CueWithAbsoluteDataFiles(const QByteArray& sheet, const QString& folder);

// The file to hand cdrdao for `cueFile`: the file itself when nothing needs
// to change (or it cannot be read: cdrdao then reports it), otherwise
// `workFile` written with the sheet without chapter index lines and with
// absolute data file names. Raises EReadError, before anything opens it, when
// `cueFile` is a pipe, a device or a folder, and EInOutError when `workFile`
// cannot be written.
QString CueForCdrdao(const QString& cueFile, const QString& workFile);

} // namespace pelm
