#pragma once
// The MPlex tab's runs: mplex joins a video and an audio elementary stream
// into a VCD or SVCD program stream, pelm-bbdmux takes one stream back out.
// Parameter texts, output names, the needed space and the judgement of a
// run's result; the main window runs them (or hands them to job control).
#include <QString>
#include <optional>
#include <vector>

namespace pelm {

// The controls of the "Multiplex" group.
struct MplexSettings {
    bool vcd = false;      // MVCD (else MSVCD)
    bool userRate = false; // UserRate
    QString packetsPack = QStringLiteral("1");
    QString videoBuffer = QStringLiteral("230");
    QString sectors = QStringLiteral("2324");
    QString dataRate = QStringLiteral("6972");
    QString timestamps = QStringLiteral("0");
    bool vbr = true;                     // VBR
    bool sheader = true;                 // SHeader
    QString split = QStringLiteral("0"); // MB per file, 0 = no limit
    QString separator = QStringLiteral("_");
    bool multiFile = true; // MultiFileMPlex
    QString output;        // Outputfile
    QString mpv;
    QString mpa;
};

// `fileName` without the text from the last "." of its file name on; a
// file name without "." is left whole (a dot in a folder name is no
// extension).
QString DelExt(const QString& fileName);
// The extension of the file name, dot included; "" when it has none.
QString FileNameExt(const QString& fileName);

// Whether the output is split into files of at most `split` MB.
bool SplitsOutput(const MplexSettings& s);
// The output name mplex gets: DelExt(output) + separator + "%d" + the
// extension when splitting, else the output itself.
QString MplexOutputName(const MplexSettings& s);
// The first file mplex writes: with splitting the "%d" is 1.
QString MplexFirstOutput(const MplexSettings& s);
// " -f 1" (VCD), " -f 2" (VCD with user rate), " -f 4" (SVCD), " -f 5" (SVCD
// with user rate); the user parameters " -p -b -s -r -O" with " -V" and
// " -h" when asked for; " -S <split>" and " -M" when splitting; then
// ` -o "<output name>" "<mpv>" "<mpa>"`, the streams as absolute paths and a
// stream that is not chosen left out.
QString MplexParams(const MplexSettings& s);
// A number of the "Multiplex" group that mplex takes as an option value: the
// control, the setting it fills, the caption that names it in a message and
// the range the up-down and the check share.
struct MplexNumber {
    const char* control;
    QString MplexSettings::*field;
    const char* caption;
    int min;
    int max;
};
// The user parameters in the order of the group, then the split size.
const std::vector<MplexNumber>& MplexNumbers();
// The range entry of `control`; the process stops on an unknown name.
const MplexNumber& MplexNumberOf(const char* control);

// Why the multiplex cannot start: no output file, an output that is one of
// the streams, or a typed number that is not a whole number in its range
// (the user parameters only count with "User-Rate"); empty when it may.
QString MplexRefusal(const MplexSettings& s);

// The needed space: the chosen file plus the other stream's file when there
// is one, in MiB rounded up, as "<n> MB".
QString NeededSpaceText(qint64 chosenBytes, std::optional<qint64> otherBytes);

// The video and audio stream ids bbDMUX takes.
inline constexpr char kVideoStreamId[] = "0xe0";
inline constexpr char kAudioStreamId[] = "0xc0";
// `"<stream>" <id> "<output>"`.
QString BbdmuxParams(const QString& stream, const QString& streamId, const QString& output);

// A multiplex or demultiplex counts only when it left a non-empty output
// that it wrote during this run (mplex may end with exit code 1 and a usable
// file, and may end with exit code 0 and none). `before` is the output's
// modification time in ms since the epoch before the run (-1: no file).
bool OutputWritten(const QString& output, qint64 before);
// The output's modification time in ms since the epoch, -1 without a file.
qint64 OutputStamp(const QString& output);
// "<what> failed: <tool> (exit code <n>) wrote no <output>. ..."
QString NoOutputFailure(const QString& what, const QString& tool, int exitCode,
                        const QString& output);

} // namespace pelm
