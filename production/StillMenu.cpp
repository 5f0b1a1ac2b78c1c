/*
 * Turns a picture into a still menu MPEG by drawing JPEG frames and running command line tools on
 * them. EncodeStill draws and saves the frames, then EncodeStillFrames takes the command list from
 * StillCommands and runs it in order, checking after each command that its output file has
 * content. The StillJob carries the file names shared by these steps, so the frames must be on the
 * disk before EncodeStillFrames is called.
 */
#include "production/StillMenu.h"

#include "frame/ConsoleApp.h"
#include "frame/ToolRun.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QFile>
#include <QPainter>
#include <cstdlib>

namespace pelm {

QSize StillFrameSize(int mode, bool xsvcd) {
    // The full frames are SVCD stills ("X" widens them), the low ones VCD motion frames.
    switch (mode) {
    case 1:
        return MenuFrameSize(DiscType::Svcd, TvSystem::Pal, true, xsvcd);
    case 2:
        return MenuFrameSize(DiscType::Svcd, TvSystem::Ntsc, true, xsvcd);
    case 3:
        return MenuFrameSize(DiscType::Vcd20, TvSystem::Pal, false);
    case 4:
        return MenuFrameSize(DiscType::Vcd20, TvSystem::Ntsc, false);
    default:
        // An unknown mode gives an invalid size, from which LoadToJPEG can only build a null
        // image.
        return {};
    }
}

int StillTargetSize(const QString& text) {
    // StrToInt raises for text that is no number, so the range check sees whole numbers only; 0
    // and 10001 are both refused.
    const int size = StrToInt(text.trimmed());
    if (size < 1 || size > kMaxStillTargetSize)
        throw EConvertError(QStringLiteral("The still size %1 is out of range: give a number of "
                                           "kilobytes from 1 to %2.")
                                .arg(text.trimmed())
                                .arg(kMaxStillTargetSize));
    return size;
}

QString Jpeg2yuvFrames(const QString& frames) {
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and the folder part is empty.
    // "/a%b/seq-%0.7d.jpg" becomes "/a%%b/seq-%0.7d.jpg", its number pattern untouched.
    const qsizetype name = frames.lastIndexOf(QLatin1Char('/')) + 1;
    return PrintfLiteral(frames.left(name)) + frames.mid(name);
}

ToolCommand EncoderRun(const StillTools& tools, const QString& rate, const QString& frame,
                       const QString& size, const QString& format, const QString& stream) {
    // SVCD formats refuse jpeg2yuv's square pixels unless told the display aspect.
    const QString aspect = (format == "4" || format == "7") ? " -a 2" : "";
    // Only a validated number of the size edit reaches the shell script.
    const QString target = QString::number(StillTargetSize(size));
    // Quoted twice: ShellQuote protects each path inside the script, and QuoteArgument then keeps
    // the whole script one argument of -c. The rate and format go in unquoted, so callers must
    // pass plain values as StillCommands does. The closing 2>&1 belongs to mpeg2enc alone, not to
    // jpeg2yuv.
    const QString script = ShellQuote(tools.jpeg2yuv) + " -n 1 -f " + rate + " -I p -j " +
                           ShellQuote(Jpeg2yuvFrames(frame)) + " | " + ShellQuote(tools.mpeg2enc) +
                           " -v 1 -T " + target + " -f " + format + aspect + " -o " +
                           ShellQuote(stream) + " 2>&1";
    return {tools.shell, " -c " + QuoteArgument(script)};
}

ToolCommand MultiplexerRun(const StillTools& tools, const QString& format, const QString& target,
                           const QStringList& streams) {
    // mplex numbers the files of a split output through -o's printf format.
    QString params = " -f " + format + " -o " + QuoteArgument(PrintfLiteral(target));
    for (const QString& s : streams)
        params += " " + QuoteArgument(s);
    return {tools.mplex, params};
}

QImage LoadToJPEG(const QString& fileName, int mode, bool xsvcd) {
    QImage frame(StillFrameSize(mode, xsvcd), QImage::Format_RGB888);
    frame.fill(Qt::black);
    const QImage picture = LoadToBitmap(fileName);
    if (!picture.isNull()) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame.rect(), picture);
    }
    return frame;
}

namespace {

QString Rate(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? "25" : "29.97";
}
int FullMode(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? 1 : 2;
}
int LowMode(const StillMenuOptions& o) {
    return o.tv == TvSystem::Pal ? 3 : 4;
}
// XSVCD is an SVCD option: a VCD still is always 704 wide.
bool Wide(const StillMenuOptions& o) {
    return o.disc == DiscType::Svcd && o.xsvcd;
}
// Both the writer of the frame (EncodeStill) and its reader (StillCommands) get the name here, so
// they agree on the default.
QString HiFrame(const StillJob& j) {
    return j.hiFrame.isEmpty() ? j.workDir + "/1a.jpeg" : j.hiFrame;
}
QString LoFrame(const StillJob& j) {
    return j.loFrame.isEmpty() ? j.workDir + "/1l.jpeg" : j.loFrame;
}

// An empty file counts as no output, since a tool may create its file and then fail.
bool NonEmptyFile(const QString& path) {
    return FileSize64(path) > 0;
}

} // namespace

// The encoders come first, in the order of the streams, and mplex last: EncodeStillFrames pairs
// each command with its output by position. An SVCD gives two commands, a VCD three.
QList<ToolCommand> StillCommands(const StillTools& tools, const StillMenuOptions& o,
                                 const StillJob& job) {
    if (o.disc == DiscType::Svcd) {
        // mpeg2enc's SVCD still format takes 704-wide frames only.
        return {EncoderRun(tools, Rate(o), HiFrame(job), o.svcdHiRes, Wide(o) ? "4" : "7",
                           job.hiStream),
                MultiplexerRun(tools, "7", job.target, {job.hiStream})};
    }
    return {EncoderRun(tools, Rate(o), HiFrame(job), o.vcdHiRes, "6", job.hiStream),
            EncoderRun(tools, Rate(o), LoFrame(job), o.vcdLoRes, "6", job.loStream),
            MultiplexerRun(tools, "6", job.target, {job.hiStream, job.loStream})};
}

StillResult EncodeStill(const QString& picture, const StillMenuOptions& o, const StillTools& tools,
                        const StillJob& job, const ToolRunner& run,
                        const std::function<void(int, int)>& progress) {
    // The same picture is drawn afresh for each size, so the low frame is not scaled down from the
    // high one.
    SaveJpeg(LoadToJPEG(picture, FullMode(o), Wide(o)), HiFrame(job), o.jpegQuality);
    if (o.disc != DiscType::Svcd) {
        SaveJpeg(LoadToJPEG(picture, LowMode(o), false), LoFrame(job), o.jpegQuality);
    }
    return EncodeStillFrames(o, tools, job, run, progress);
}

StillResult EncodeStillFrames(const StillMenuOptions& o, const StillTools& tools,
                              const StillJob& job, const ToolRunner& run,
                              const std::function<void(int, int)>& progress) {
    // Built before the old files are removed: a bad still size raises here, while an earlier
    // result is still in place.
    const QList<ToolCommand> commands = StillCommands(tools, o, job);
    QStringList streams = {job.hiStream};
    if (o.disc != DiscType::Svcd)
        streams << job.loStream;
    // A stale file of an earlier run must not pass for this run's result.
    for (const QString& f : streams + QStringList{job.target})
        QFile::remove(f);
    for (int i = 0; i < commands.size(); ++i) {
        // What the run returns is not looked at; the file check below decides.
        run(commands[i]);
        // For a VCD, steps 0 and 1 must leave the high and low streams and step 2 the target; for
        // an SVCD, step 0 the one stream and step 1 the target.
        const bool mux = i == commands.size() - 1;
        const QString produced = mux ? job.target : streams[i];
        if (progress)
            progress(i + 1, int(commands.size()));
        // Returning at the first missing output keeps the later tools from running on it. Progress
        // has by then counted the failed step too.
        if (!NonEmptyFile(produced))
            return {false,
                    (mux ? "mplex" : "mpeg2enc") + QString(" produced no file: ") + produced};
    }
    return {true, {}};
}

StillTools FindStillTools() {
    auto find = [](const QString& name) {
        const QString file = ToolFile(name);
        return file.isEmpty() ? DebianToolName(name) : file;
    };
    // The values fill StillTools by position, so their order must follow its members.
    return {find("sh"), find("jpeg2yuv1"), find("mpeg2enc-pth-nosse"), find("mplex.exe")};
}

} // namespace pelm
