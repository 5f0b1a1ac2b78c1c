/*
 * Fills the boxes handed in by the caller with controls and turns their clicks into mplex and
 * bbDMUX runs. The edits hold the state: file dialogs write paths into them and the start handlers
 * read them back. A start handler checks its input, offers the command to the host as a job and,
 * when the host does not take it, runs the tool through the host. Such a run writes to staged
 * names, and the chosen files are replaced only after the result has been checked and committed.
 */
#include "production/MultiplexPage.h"
#include "frame/DigitKeys.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StagedOutput.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/AudioBatchJobs.h"
#include "production/DiscTools.h"
#include "production/JobHandOff.h"
#include "production/Multiplex.h"
#include "production/RunOutcomeBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

// Used for paths, so that their text comes from a file dialog and not from typing.
QLineEdit* readOnlyEdit(const char* name) {
    auto* e = named(new QLineEdit, name);
    e->setReadOnly(true);
    return e;
}

// An edit that takes whole numbers, with its up-down arrows.
QLineEdit* numberEdit(const char* name, const QString& text, int maxLength = 0) {
    auto* e = named(new QLineEdit(text), name);
    e->setMaximumWidth(70);
    // 0 means no limit of its own, and the edit keeps Qt's default length.
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
    }
    return e;
}

// The file a tool runs from: found, or as named so that the runner says what
// is missing.
QString toolProgram(const QString& windowsName) {
    const QString found = ToolFile(windowsName);
    return found.isEmpty() ? toolsFolder() + windowsName : found;
}

// A negative size counts as 0, so it cannot reduce the sum that `NeededSpaceText` makes of the two
// streams.
qint64 sizeOf(const QString& file) {
    return std::max<qint64>(FileSize64(file), 0);
}

} // namespace

TMultiplexPage::TMultiplexPage(QWidget* tab, const MultiplexPageBoxes& boxes, QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("MultiplexPage"));
    build(tab, boxes);
}

// Signals are connected last, after the start values are in place, so checking "SVCD" here does
// not run `MSVCDClick`. The start values are therefore written out below and agree with that
// handler: VBR on, 6972 and 230.
void TMultiplexPage::build(QWidget* page, const MultiplexPageBoxes& boxes) {
    auto* tab = new QVBoxLayout(page);

    // "Multiplex".
    boxes.multiplex->setTitle(QStringLiteral("Multiplex"));
    auto* mux = new QGridLayout(boxes.multiplex);
    mpv = readOnlyEdit("mpv");
    mpa = readOnlyEdit("mpa");
    Outputfile = readOnlyEdit("Outputfile");
    mpvfile = button("mpvfile", QStringLiteral("Video File"));
    mpaFile = button("mpaFile", QStringLiteral("Audio File"));
    MOutputFile = button("MOutputFile", QStringLiteral("Ouput File"));
    NeededMPlex = named(new QLabel, "NeededMPlex");
    // The streams and the result.
    boxes.files->setTitle(QStringLiteral("Files"));
    auto* files = new QGridLayout(boxes.files);
    files->addWidget(named(new QLabel(QStringLiteral("Video")), "Label25"), 0, 0);
    files->addWidget(mpv, 0, 1);
    files->addWidget(mpvfile, 0, 2);
    files->addWidget(named(new QLabel(QStringLiteral("Audio")), "Label32"), 1, 0);
    files->addWidget(mpa, 1, 1);
    files->addWidget(mpaFile, 1, 2);
    files->addWidget(Outputfile, 2, 1);
    files->addWidget(MOutputFile, 2, 2);
    files->addWidget(named(new QLabel(QStringLiteral("Needed space")), "neededMB"), 3, 0);
    files->addWidget(NeededMPlex, 3, 1, 1, 2);
    mux->addWidget(boxes.files, 0, 0, 1, 4);

    MVCD = radio("MVCD", QStringLiteral("VCD"));
    MSVCD = radio("MSVCD", QStringLiteral("SVCD"), true);
    UserRate = check("UserRate", QStringLiteral("User-Rate"));
    boxes.streamType->setTitle(QStringLiteral("Stream type"));
    auto* kind = new QHBoxLayout(boxes.streamType);
    kind->addWidget(MVCD);
    kind->addWidget(MSVCD);
    kind->addWidget(UserRate);
    kind->addStretch();
    mux->addWidget(boxes.streamType, 1, 0, 1, 4);

    VBR = check("VBR", QStringLiteral("VBR"), true);
    // Its caption runs over two labels (given at start-up).
    SHeader = check("SHeader", QStringLiteral("System header in every pack"), true);
    VideoBuffer = numberEdit("VideoBuffer", QStringLiteral("230"));
    Sectors = numberEdit("Sectors", QStringLiteral("2324"), 5);
    PacketsPack = numberEdit("PacketsPack", QStringLiteral("1"), 3);
    DataRate = numberEdit("DataRate", QStringLiteral("6972"), 5);
    Timestamps = numberEdit("Timestamps", QStringLiteral("0"), 3);
    // One loop builds the five rows from this table. `upDown` points at the member to fill,
    // because the `TUpDown` itself is created only inside the loop.
    struct Param {
        QLineEdit* edit;
        TUpDown** upDown;
        const char* upDownName;
        const char* captionName;
    };
    const Param params[] = {
        {VideoBuffer, &VideoBufferUpDown, "VideoBufferUpDown", "Label35"},
        {Sectors, &SectorsUpDown, "SectorsUpDown", "Label36"},
        {PacketsPack, &PacketsPackUpDown, "PacketsPackUpDown", "Label37"},
        {DataRate, &DataRateUpDown, "DataRateUpDown", "Label38"},
        {Timestamps, &TimestampsUpDown, "TimestampsUpDown", "Label39"},
    };
    // The user parameters and their captions, enabled only with "User-Rate".
    auto userControls = std::make_shared<QList<QWidget*>>();
    *userControls << VBR << SHeader;
    boxes.userParams->setTitle(QStringLiteral("User parameters"));
    auto* user = new QGridLayout(boxes.userParams);
    int row = 0;
    for (const Param& p : params) {
        // The object name is the key into `MplexNumbers`: an edit renamed without its entry stops
        // the process in `MplexNumberOf`. Caption and range come from that entry, which keeps the
        // arrows and `MplexRefusal` on the same limits, for example 20 to 1000 for the video
        // buffer.
        const MplexNumber& range = MplexNumberOf(qPrintable(p.edit->objectName()));
        auto* caption = named(new QLabel(QString::fromLatin1(range.caption)), p.captionName);
        auto* ud = named(new TUpDown(p.edit, range.min, range.max), p.upDownName);
        // Read from the edit's own text, so each start value is written in one place only.
        ud->setPosition(p.edit->text().toInt());
        *p.upDown = ud;
        user->addWidget(caption, row, 0);
        user->addWidget(p.edit, row, 1);
        user->addWidget(ud, row, 2);
        *userControls << caption << p.edit << ud;
        ++row;
    }
    user->addWidget(VBR, row, 0);
    auto* sheader = new QHBoxLayout;
    sheader->addWidget(SHeader, 1);
    user->addLayout(sheader, row, 1, 1, 3);
    user->setColumnStretch(3, 1); // the numbers stay beside their captions
    mux->addWidget(boxes.userParams, 2, 0, 1, 4);
    // From here `row` counts in the outer grid, where rows 0 to 2 hold the files, the stream type
    // and the user parameters. The splitting box goes into row 3 and the start button into row 4.
    row = 3;
    // `toggled` reports changes only, so the disabled start state has to be set by hand.
    for (QWidget* w : *userControls) {
        w->setEnabled(false);
    }

    boxes.splitting->setTitle(QStringLiteral("File splitting"));
    auto* split = new QHBoxLayout(boxes.splitting);
    // There is no up-down for this one; `MplexRefusal` checks it at the start and accepts 0 to
    // 1000000 or an empty text.
    Split = named(new QLineEdit(QStringLiteral("0")), "Split");
    Split->setMaximumWidth(70);
    Seperator = named(new QLineEdit(QStringLiteral("_")), "Seperator");
    // One character at most, but it may be empty: the first part of film.mpg is then film1.mpg
    // instead of film_1.mpg.
    Seperator->setMaxLength(1);
    Seperator->setMaximumWidth(30);
    MultiFileMPlex =
        check("MultiFileMPlex", QStringLiteral("Generate a single multi-file program per sequence"),
              true);
    split->addWidget(named(new QLabel(QStringLiteral("Split after (MB)")), "Label8"));
    split->addWidget(Split);
    split->addWidget(named(new QLabel(QStringLiteral("Seperator")), "Label42"));
    split->addWidget(Seperator);
    split->addWidget(MultiFileMPlex, 1);
    mux->addWidget(boxes.splitting, row++, 0, 1, 4);
    MPlexStart = button("MPlexStart", QStringLiteral("Start Multiplexing"));
    mux->addWidget(MPlexStart, row, 3);
    tab->addWidget(boxes.multiplex);

    // "Demultiplex", with the encoder's audio buttons.
    boxes.demultiplex->setTitle(QStringLiteral("Demultiplex"));
    auto* demux = new QGridLayout(boxes.demultiplex);
    DePlexStream = readOnlyEdit("DePlexStream");
    OpenStream = button("OpenStream", QStringLiteral("Stream"));
    SaveMPV = button("SaveMPV", QStringLiteral("Save mpv (Video Stream)"));
    SaveMPA = button("SaveMPA", QStringLiteral("Save mpa (Audio Stream)"));
    SaveWAV = button("SaveWAV", QStringLiteral("Save Audio as WAV"));
    SaveWAV->setToolTip(QStringLiteral("Converts the Audio of the MPG to WAV"));
    CovertTo = button("CovertTo", QStringLiteral("Convert To"));
    CovertTo->setToolTip(
        QStringLiteral("Converts the Audio from the MPEG to the bitrate you selected."));
    // A fixed list; nothing is chosen at start.
    mpaBit = named(new QComboBox, "mpaBit");
    mpaBit->addItems(MpaBitRateEntries());
    mpaBit->setCurrentIndex(-1);
    demux->addWidget(DePlexStream, 0, 0, 1, 3);
    demux->addWidget(OpenStream, 0, 3);
    demux->addWidget(SaveMPV, 1, 0);
    demux->addWidget(SaveMPA, 1, 1);
    demux->addWidget(SaveWAV, 2, 0);
    demux->addWidget(CovertTo, 2, 1);
    demux->addWidget(mpaBit, 2, 2);
    tab->addWidget(boxes.demultiplex);
    buildSubtitleControls(tab);
    tab->addStretch();

    // Filtering digits does not settle the range, which `MplexRefusal` still checks when the run
    // is started.
    FilterDigits(Split);
    FilterDigits(VideoBuffer);

    onClick(mpvfile, this, &TMultiplexPage::mpvfileClick);
    onClick(mpaFile, this, &TMultiplexPage::mpaFileClick);
    onClick(MOutputFile, this, &TMultiplexPage::MOutputFileClick);
    onClick(MPlexStart, this, &TMultiplexPage::MPlexStartClick);
    onClick(OpenStream, this, &TMultiplexPage::OpenStreamClick);
    onClick(SaveMPV, this, &TMultiplexPage::SaveMPVClick);
    onClick(SaveMPA, this, &TMultiplexPage::SaveMPAClick);
    onClick(SaveWAV, this, &TMultiplexPage::SaveWAVClick);
    onClick(CovertTo, this, &TMultiplexPage::CovertToClick);
    // The button that is switched off sends `toggled` too. Without the test of `on`, one change of
    // type would load both presets.
    ConnectGuarded(MVCD, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            MVCDClick();
        }
    });
    ConnectGuarded(MSVCD, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            MSVCDClick();
        }
    });
    // The shared pointer is captured by value, so the list stays alive for this connection after
    // `build` has returned.
    ConnectGuarded(UserRate, &QCheckBox::toggled, this, [this, userControls](bool on) {
        UserRateClick();
        for (QWidget* w : *userControls) {
            w->setEnabled(on);
        }
    });
}

// Takes the texts as typed, without checking them, so that `MplexRefusal` can quote a wrong one in
// its message. The start handler works on this copy, and later changes to the controls do not
// reach a run already set up.
MplexSettings TMultiplexPage::mplexSettings() const {
    MplexSettings s;
    s.vcd = MVCD->isChecked();
    s.userRate = UserRate->isChecked();
    s.packetsPack = PacketsPack->text();
    s.videoBuffer = VideoBuffer->text();
    s.sectors = Sectors->text();
    s.dataRate = DataRate->text();
    s.timestamps = Timestamps->text();
    s.vbr = VBR->isChecked();
    s.sheader = SHeader->isChecked();
    s.split = Split->text();
    s.separator = Seperator->text();
    s.multiFile = MultiFileMPlex->isChecked();
    s.output = Outputfile->text();
    s.mpv = mpv->text();
    s.mpa = mpa->text();
    return s;
}

void TMultiplexPage::mpvfileClick() {
    // mplex takes elementary video streams by any of their names.
    chooseStream(mpv, mpa, QStringLiteral("Video stream|*.mpv;*.m1v;*.m2v"), QString());
}

void TMultiplexPage::mpaFileClick() {
    chooseStream(mpa, mpv, QStringLiteral("Audio stream|*.mpa;*.mp2"), QString());
}

// Sets one stream and works out the needed space from both, which is why the other stream's edit
// is passed too. A cancelled dialog gives an empty name and leaves path and figure as they were.
void TMultiplexPage::chooseStream(QLineEdit* chosen, QLineEdit* other, const QString& filter,
                                  const QString& fileName) {
    const QString name = PromptOpenFile(FileKind::Movies, QString(), filter, fileName);
    if (name.isEmpty()) {
        return;
    }
    chosen->setText(name);
    // Streams of 1.5 MiB and 0.2 MiB add up to 1.7 MiB and show as "2 MB"; a stream not chosen
    // adds nothing.
    NeededMPlex->setText(NeededSpaceText(sizeOf(name), other->text().isEmpty()
                                                           ? std::nullopt
                                                           : std::optional(sizeOf(other->text()))));
}

void TMultiplexPage::MOutputFileClick() {
    // The suggested name follows the video stream, and the audio stream only when it is the only
    // one chosen: movie.mpv suggests movie.mpg.
    const QString stream =
        mpv->text().isEmpty() && !mpa->text().isEmpty() ? mpa->text() : mpv->text();
    const QString name =
        PromptSaveFile(QString(), QStringLiteral("Multiplexed stream|*.mpg"),
                       ChangeFileExt(stream, QStringLiteral(".mpg")), QStringLiteral(".mpg"));
    if (name.isEmpty()) {
        return;
    }
    // Only a dot in the file name itself counts, so /my.films/a becomes /my.films/a.mpg, while a
    // name that already has some other extension is kept.
    Outputfile->setText(FileNameExt(name).isEmpty() ? name + QStringLiteral(".mpg") : name);
}

// Loads the VCD values even while the user parameters are disabled, so they are ready when
// "User-Rate" is switched on. A data rate or video buffer typed before is overwritten.
void TMultiplexPage::MVCDClick() {
    VBR->setChecked(false);
    DataRate->setText(QStringLiteral("3528"));
    VideoBuffer->setText(QStringLiteral("46"));
}

// Brings back the SVCD values. Sector size, packets per pack and video delay are not part of
// either preset and keep what was typed.
void TMultiplexPage::MSVCDClick() {
    VBR->setChecked(true);
    DataRate->setText(QStringLiteral("6972"));
    VideoBuffer->setText(QStringLiteral("230"));
}

// The user parameters keep their values while they are disabled; the
// connection enables or disables them with their captions and arrows.
void TMultiplexPage::UserRateClick() {}

// Two sets of settings are in play: `s` has the chosen output and serves the checks, the job and
// the messages, while `w` has the work name and serves the run made here. Mixing them up would
// either write straight to the chosen file or show the user a work name.
void TMultiplexPage::MPlexStartClick() {
    const MplexSettings s = mplexSettings();
    if (const QString refusal = MplexRefusal(s); !refusal.isEmpty()) {
        MessageBox(refusal, QStringLiteral("Multiplex"), pbOk, PromptIcon::Warning);
        return;
    }
    host.showDts(true);
    // Hides the display again on every return below, including a job handed over and a run that is
    // refused.
    const auto hideDts = qScopeGuard([this] { host.showDts(false); });
    const QString program = toolProgram(QStringLiteral("mplex.exe"));
    const QString params = MplexParams(s);
    // The job text carries the chosen output name, because the staging below belongs only to a run
    // made here.
    if (host.handOverJob(MplexJobText(program, params))) {
        return;
    }
    // mplex writes under work names beside the output; the files named are
    // replaced only once the multiplex is whole.
    StagedOutputs staged;
    MplexSettings w = s;
    QString work;
    // How many parts there will be is not known before the run, so a folder is staged instead of
    // single names. Keeping the file name inside it gives the parts their final names: film.mpg
    // yields film_1.mpg and so on.
    if (SplitsOutput(s)) {
        // mplex names the parts itself: they are made in the work folder.
        work = staged.workFolder(QFileInfo(s.output).absolutePath());
        w.output = work + u'/' + QFileInfo(s.output).fileName();
    } else {
        w.output = work = staged.add(s.output);
    }
    if (work.isEmpty()) {
        MessageBox(staged.error(), QStringLiteral("Multiplex"), pbOk, PromptIcon::Error);
        return;
    }
    auto spec =
        FramedRun({program, MplexParams(w)}, QStringLiteral("Starting Multiplexing process..."),
                  QStringLiteral("Multiplexing finished"),
                  [this](qint64 handle, const QString& line, bool& abort) {
                      host.burnUpdate(handle, line, abort);
                  });
    spec.showBreak = false; // mplex cannot be stopped
    host.showRunBar(RunStartBar());
    const ToolRunResult run = host.runTool(spec);
    // A refused run returns without touching the bar again. One that was accepted but did not
    // start still gets its closing bar, marked as unsuccessful.
    if (run.refused) {
        return;
    }
    if (!run.started) {
        host.showRunBar(RunEndBar(false));
        return;
    }
    // mplex may end with exit code 1 and a usable file: the first file decides.
    QString why;
    QStringList unasked; // files it replaces that the save dialog did not name
    // The -1 says that no file was there before the run, so the test comes down to a file that
    // exists and is not empty. With splitting, it looks at part 1.
    if (!OutputWritten(MplexFirstOutput(w), -1)) {
        why = NoOutputFailure(QStringLiteral("Multiplexing"), QStringLiteral("mplex"), run.exitCode,
                              MplexFirstOutput(s));
    } else if (SplitsOutput(s)) {
        why = TakeFilesMade(work, QFileInfo(s.output).absolutePath(), {s.mpv, s.mpa}, staged);
        unasked = staged.existingTargets();
    }
    // The question has to come before `commit`, which replaces the files. Any answer but Yes
    // returns without committing.
    if (why.isEmpty() && !unasked.isEmpty() &&
        MessageBox(ReplaceFilesQuestion(QStringLiteral("The multiplex"), unasked),
                   QStringLiteral("Multiplex"), pbYesNo, PromptIcon::Question) != pbYes) {
        host.showRunBar(RunEndBar(false));
        host.addLogLine(QStringLiteral("The multiplex was not put in place: the files it would "
                                       "replace are as they were."));
        return;
    }
    // `why` gathers the first failure of the output check, the taking over of the parts or the
    // commit. An earlier failure skips the commit, and the closing bar and the message both depend
    // on this one text.
    if (why.isEmpty()) {
        why = staged.commit();
    }
    host.showRunBar(RunEndBar(why.isEmpty()));
    if (!why.isEmpty()) {
        host.reportToolFailure(why, QStringLiteral("Multiplex"));
    }
}

void TMultiplexPage::OpenStreamClick() {
    const QString name = PromptOpenFile(
        FileKind::Movies, QString(), QStringLiteral("MPEG Files|*.mpg"), QStringLiteral("*.mpg"));
    if (name.isEmpty()) {
        return;
    }
    DePlexStream->setText(name);
    // The two tests are independent, so either group of buttons can be enabled without the other.
    // The handler only enables; it never disables a button.
    const QString text = host.installedUtils().join(u'\n');
    if (text.contains(QLatin1String("bbDPlex"))) {
        SaveMPV->setEnabled(true);
        SaveMPA->setEnabled(true);
    }
    if (text.contains(QLatin1String("TMPGEnc"))) {
        SaveWAV->setEnabled(true);
        CovertTo->setEnabled(true);
        mpaBit->setEnabled(true);
    }
}

// Both save buttons go through `demultiplex` and differ only in filter, extension and stream id.
void TMultiplexPage::SaveMPVClick() {
    demultiplex(QStringLiteral("MPEG Video (*.mpv)|*.mpv"), QStringLiteral(".mpv"),
                QString::fromLatin1(kVideoStreamId));
}

void TMultiplexPage::SaveMPAClick() {
    demultiplex(QStringLiteral("MPEG Audio (*.mpa)|*.mpa"), QStringLiteral(".mpa"),
                QString::fromLatin1(kAudioStreamId));
}

// An empty result means stop: the dialog was cancelled, or the reason has already been shown here,
// so the caller adds no message of its own.
QString TMultiplexPage::demuxOutput(const QString& filter, const QString& ext,
                                    const QString& caption) {
    const QString stream = DePlexStream->text();
    const QString out = PromptSaveFile(QString(), filter, ChangeFileExt(stream, ext), ext);
    if (out.isEmpty()) {
        return {};
    }
    // Tested after the dialog, so a cancelled save stays silent even when no stream is chosen.
    if (stream.isEmpty()) {
        MessageBox(QStringLiteral("Please choose the stream to demultiplex first."), caption, pbOk,
                   PromptIcon::Warning);
        return {};
    }
    if (const QString refusal = OutputNamesInput(out, {stream}); !refusal.isEmpty()) {
        MessageBox(refusal, caption, pbOk, PromptIcon::Warning);
        return {};
    }
    return out;
}

// The command text contains the output name, so the caller passes a function that builds the run
// for a given name. It is called with `out` for the job and again with the work name for a run
// made here; reusing the first result would write straight to the chosen file.
void TMultiplexPage::runDplexJob(const std::function<ToolRunSpec(const QString& output)>& specFor,
                                 const QString& out, const QString& what, const QString& tool,
                                 const QString& caption) {
    const ToolRunSpec handedOver = specFor(out);
    if (host.handOverJob(DplexJobText(handedOver.command.program, handedOver.command.parameters))) {
        return;
    }
    StagedOutputs staged;
    const QString work = staged.add(out);
    if (work.isEmpty()) {
        MessageBox(staged.error(), caption, pbOk, PromptIcon::Error);
        return;
    }
    host.showRunBar(RunStartBar());
    const ToolRunResult run = host.runTool(specFor(work));
    if (run.refused) {
        return;
    }
    QString why;
    // Stricter than the multiplex: a non-zero exit code is a failure even when a file was written,
    // and so is exit code 0 with an empty file.
    if (run.started && (run.exitCode != 0 || !OutputWritten(work, -1))) {
        why = NoOutputFailure(what, tool, run.exitCode, out);
    } else if (run.started) {
        why = staged.commit();
    }
    // `why` is also empty when the tool did not start, so success needs `run.started` as well.
    host.showRunBar(RunEndBar(run.started && why.isEmpty()));
    if (!run.started || why.isEmpty()) {
        return;
    }
    host.reportToolFailure(why, caption);
}

void TMultiplexPage::demultiplex(const QString& filter, const QString& ext,
                                 const QString& streamId) {
    const QString out = demuxOutput(filter, ext, QStringLiteral("Demultiplex"));
    if (out.isEmpty()) {
        return;
    }
    // Not empty at this point, because `demuxOutput` gives no output name without a stream.
    const QString stream = DePlexStream->text();
    // Capturing by reference works because `runDplexJob` calls the function only before it returns
    // and does not keep it.
    runDplexJob(
        [&](const QString& output) {
            auto spec = FramedRun(
                {toolProgram(QStringLiteral("bbDMUX.exe")), BbdmuxParams(stream, streamId, output)},
                QStringLiteral("Starting Demultiplexing process..."),
                QStringLiteral("Demultiplexing finished"),
                [this](qint64 handle, const QString& line, bool& abort) {
                    host.burnUpdate(handle, line, abort);
                });
            spec.showBreak = false;
            return spec;
        },
        out, QStringLiteral("Demultiplexing"), QStringLiteral("bbDMUX"),
        QStringLiteral("Demultiplex"));
}

} // namespace pelm
