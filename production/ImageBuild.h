#pragma once
// The image build: vcdxbuild's parameter text, the reading of its output into
// the two build progress bars and the log, and the hand-over of the built cue
// sheet to the burner. Plain logic; the main window copies the display state
// onto its controls after each line.
#include "platform/EscapeKey.h"
#include "production/CdrdaoOutput.h"
#include "production/StagedImage.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pelm {

// What a caller of the image build asks for: the XML tab's refresh writes the
// description only; "Create cue/bin" also builds the image, which goes to the
// burner when "+ burn" is ticked once it is built; "Create cue/bin and burn
// CD" always hands it over.
enum class ImageBuildRequest { WriteDescription, Build, BuildAndBurn };

// vcdxbuild's parameters for the description in `appDir`:
// ` -c "<cue>" -b "<bin>" "<appDir>/PELM.xml" -p --gui`, without the cue and
// bin part when `binFile` is empty, and " --sector-2336" when asked for.
QString VcdxbuildParams(const QString& binFile, const QString& appDir, bool sector2336);

// The cue sheet a build wrote: beside `binFile`, or vcdxbuild's own
// "videocd.cue" in its current folder `appDir` when no bin file was named.
QString BuiltCueFile(const QString& binFile, const QString& appDir);

// The disc size of the disc-fill gauge's caption ("816 MB" gives 816); 0 when
// the caption holds no number.
int DiscSizeMB(const QString& megabytesCaption);
// Overburn is needed for a disc above 815 MB.
bool NeedsOverburn(int discSizeMB);

// What one output line asks of the window besides the state.
struct BuildLineResult {
    std::optional<QString> log; // add this line to the log
    bool pump = false;          // let pending window events run, then the abort step
};

// The display state of one vcdxbuild run, made when the run starts.
class TBuildDisplay {
public:
    // Prepares the run: both bars at 0, the item bar shown with `scanItems`
    // as its maximum and the scanning suffix.
    explicit TBuildDisplay(int scanItems = 0);

    BurnBar ALProgressBar2; // position within the current item
    BurnBar ALProgressBar5; // items scanned
    bool ALProgressBar5Visible = true;
    // A line reported that the description could not be parsed.
    bool BuildParseFailed = false;
    // The text of the first line that reported an error (a parse failure, an
    // error, something that "could not" be done, an abort): why the image
    // was not made.
    QString FirstError;
    // Escape stops the run only when pressed after the display was made.
    EscapeWatch Escape;

    // One output line of "vcdxbuild -p --gui".
    BuildLineResult RunningUpdate(const QString& line);
    // The bars once the run is over: "done " before the percentage.
    void Finish();
    // The bars after a failed or stopped run: the item bar stays where the run
    // ended and says so ("failed at " or "stopped at " before the
    // percentage), so that it never reads as a completed image.
    void Fail(bool stopped);
};

// True for a line by which vcdxbuild reports a description it cannot parse.
bool IsParseFailureLine(const QString& line);

// The abort step of the build's reader: a stop is asked for when Escape was
// pressed during the run or Break was pressed; Break's request is used up by
// it.
bool BuildAbortStep(bool escapePressed, bool& toolAbortRequested);

// Said instead of a build when the disc would hold no track: vcdxbuild
// refuses a description without one.
QString NothingToBuildMessage();

// The log line after a failed build.
QString BuildFailedMessage();

// The message box after a failed build: the image was not made, why
// (`firstError`, else how the tool ended: `exitCode`, or `startError` when it
// could not be started), and that the previous image is unchanged.
QString ImageNotMadeMessage(const QString& firstError, int exitCode, const QString& startError);

// Where "Create cue/bin" leaves its image: the bin file and its cue sheet
// (relative names count from `appDir`, where vcdxbuild runs), or
// vcdxbuild's own "videocd.bin"/"videocd.cue" in `appDir` when no bin file
// was named.
ImageTarget MainImageTarget(const QString& binFile, const QString& appDir);

} // namespace pelm
