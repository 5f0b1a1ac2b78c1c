// The encoder's audio jobs of the MPlex tab: the sound of the chosen stream
// saved as a WAV file or converted to MPEG audio, written as a batch job and
// run by the encoder (or handed to job control).
#include "frame/AppState.h"
#include "platform/Prompt.h"
#include "platform/ToolNames.h"
#include "production/AudioBatchJobs.h"
#include "production/MultiplexPage.h"

#include <QComboBox>
#include <QLineEdit>

namespace pelm {

void TMultiplexPage::runEncoderAudioJob(const QString& filter, const QString& ext,
                                        const std::function<BatchFile(const QString&)>& job) {
    const QString out = demuxOutput(filter, ext, QStringLiteral("TMPGEnc"));
    if (out.isEmpty()) {
        return;
    }
    try {
        EncodeBatchFile(job(out));
    } catch (const EBatchFileError& e) {
        // Nothing is written: an older batch file stays as it was.
        MessageBox(e.message(), QStringLiteral("TMPGEnc"), pbOk, PromptIcon::Warning);
        return;
    }
    // The batch file names the output the encoder writes: the chosen file for
    // job control, a work name for a run here.
    runDplexJob(
        [&](const QString& output) {
            // A failure to write raises, so nothing starts on an old or half file.
            WriteBatchFile(BatchFileName(App.TempDir), EncodeBatchFile(job(output)));
            return FramedRun({TmpgencProgram(host.tmpgencPath()), BatchRunParameters(App.TempDir),
                              QString(), ToolsFolderFirstEnvironment()},
                             QStringLiteral("Starting TMPGEnc batch job..."),
                             QStringLiteral("TMPGEnc finished"));
        },
        out, QStringLiteral("The TMPGEnc job"), QStringLiteral("TMPGEnc"),
        QStringLiteral("TMPGEnc"));
}

void TMultiplexPage::SaveWAVClick() {
    const QString stream = DePlexStream->text();
    runEncoderAudioJob(QStringLiteral("WAV Files (*.wav)|*.wav"), QStringLiteral(".wav"),
                       [&](const QString& out) { return WaveBatchJob(stream, out); });
}

void TMultiplexPage::CovertToClick() {
    const QString stream = DePlexStream->text();
    const qint64 bitRate = MpaBitRate(mpaBit->currentText());
    runEncoderAudioJob(
        QStringLiteral("All Files (*.mpa;*.mp2)|*.mpa;*.mp2|mpa Files|*.mpa|mp2 Files|*.mp2"),
        QStringLiteral(".mpa"),
        [&](const QString& out) { return ConvertBatchJob(stream, out, bitRate); });
}

} // namespace pelm
