/*
 * Runs one motion menu encode on the host's log and turns its outcome into true or false.
 * RunMotionMenu hands EncodeMotionMenu two tool runners, one for the encoder and one for the
 * multiplexer; both go through one local wrapper that keeps the tool's abort state, which a third
 * callback reads back. A stop is then told in the log alone, a missing file in the log and a
 * message box.
 */
#include "menugen/MotionMenuRun.h"

#include "menugen/GeneratorHost.h"
#include "platform/Prompt.h"

#include <QCoreApplication>

namespace pelm {

namespace {

// Break leaves the switch for the return at the end, so a value outside the enumeration gets the
// Break text too.
QString StoppedLine(RunStopCause cause) {
    switch (cause) {
    case RunStopCause::WindowClosed:
        return QStringLiteral("The motion menu was stopped because the Menu Generator was "
                              "closed: nothing was added to the project.");
    case RunStopCause::ProgramClosed:
        return QStringLiteral("The motion menu was stopped because PELM was closed: nothing "
                              "was added to the project.");
    case RunStopCause::Break:
        break;
    }
    return QStringLiteral(
        "The motion menu was stopped with Break: nothing was added to the project.");
}

} // namespace

bool RunMotionMenu(GeneratorHost& host, const MotionMenuJob& job, int frameTotal,
                   const std::function<RunStopCause()>& cause) {
    TMpeg2EncDisplay display(frameTotal);
    host.showLog();
    host.showEncoderBars(display);
    // Overwritten by each tool run, so it tells about the latest one only.
    bool broken = false;
    // The encoder's reader never stops a run: only Break does.
    const auto run = [&host, &broken](const ToolRunSpec& spec) {
        const ToolRunResult r = host.runTool(spec);
        broken = r.aborted;
        return r;
    };
    const MotionMenuResult encoded = EncodeMotionMenu(
        job,
        [&](const ToolCommand& c) {
            return run(FramedRun(
                c, QStringLiteral("Starting mpeg2enc process..."),
                QStringLiteral("mpeg2enc finished"), [&](qint64, const QString& line, bool& abort) {
                    abort = false;
                    // Runs waiting events at each encoder line, so handlers of other windows can
                    // run in the middle of this call.
                    QCoreApplication::processEvents();
                    if (const std::optional<QString> log = display.RunningMPEG2Enc(line)) {
                        host.logLine(*log);
                    }
                    host.showEncoderBars(display);
                }));
        },
        [&run](const ToolCommand& c) {
            return run(FramedRun(c, QStringLiteral("Starting Multiplexing process..."),
                                 QStringLiteral("Multiplexing finished")));
        },
        [&broken] { return broken; });
    // Tested before `missing`, so a stopped run never raises the missing-file box.
    if (encoded.stopped) {
        // The log keeps the tools' lines up to the stop; the user asked for
        // it, so no box tells it again.
        display.Stopped();
        host.showEncoderBars(display);
        host.logLine(StoppedLine(cause ? cause() : RunStopCause::Break));
        return false;
    }
    // Reached with a missing file too: the bars finish before the result is judged.
    display.Finish();
    host.showEncoderBars(display);
    if (!encoded.missing.isEmpty()) {
        host.logLine(QStringLiteral("The motion menu was not made: %1 is missing or empty.")
                         .arg(encoded.missing));
        MessageBox(QStringLiteral("The motion menu was not made: %1 is missing or empty. The "
                                  "tools' messages are on the Log tab; nothing was added to the "
                                  "project.")
                       .arg(encoded.missing),
                   QStringLiteral("MenuGeneration"), pbOk, PromptIcon::Warning);
        return false;
    }
    return true;
}

} // namespace pelm
