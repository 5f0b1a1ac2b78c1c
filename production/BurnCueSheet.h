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

// The file to hand cdrdao for `cueFile`: the file itself when nothing needs
// to go (or it cannot be read: cdrdao then reports it), otherwise `workFile`
// written with the reduced sheet. A relative data file name in the sheet
// keeps meaning the same file, because cdrdao looks it up from its current
// folder, not from the sheet's. Raises EInOutError when `workFile` cannot be
// written.
QString CueForCdrdao(const QString& cueFile, const QString& workFile);

} // namespace pelm
