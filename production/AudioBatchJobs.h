#pragma once
// The two audio jobs the MPlex tab hands to the encoder: the sound of an MPEG
// saved as a WAV file, and converted to an MPEG audio stream of a chosen bit
// rate. Each is one job of a batch file, given as a property table from which
// the batch writer makes the bytes; the names are the only parts that change
// (and the bit rate of the conversion).
#include "production/BatchFile.h"

#include <QString>
#include <QStringList>

namespace pelm {

// The header's data size of each job, as its template holds it.
inline constexpr quint32 kWaveJobDataSize = 6987;
inline constexpr quint32 kConvertJobDataSize = 6942;

// The encoder's default quantiser matrices (MPEG-2 intra and non-intra), one
// byte per entry in row order, as every job of the batch file stores them.
const QByteArray& IntraQuantiserMatrix();
const QByteArray& NonIntraQuantiserMatrix();

// The entries of the bit rate list `mpaBit`, in kbit/s.
const QStringList& MpaBitRateEntries();
// The bit rate in bit/s of a list entry; 0 when no entry is chosen (or the text
// is not an entry).
qint64 MpaBitRate(const QString& entry);

// The WAV job: the sound of `mpeg` into `wav`.
BatchFile WaveBatchJob(const QString& mpeg, const QString& wav);
// The conversion job: the sound of `mpeg` into the MPEG audio stream `output`
// at `bitRate` bit/s (written as it stands, 0 included).
BatchFile ConvertBatchJob(const QString& mpeg, const QString& output, qint64 bitRate);

// The file name of the batch file in `tempDir` (which ends with a separator).
QString BatchFileName(const QString& tempDir);
// The encoder's parameter text for the batch file in `tempDir`: /batch "<file>".
QString BatchRunParameters(const QString& tempDir);

} // namespace pelm
