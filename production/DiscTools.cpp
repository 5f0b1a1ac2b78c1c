/*
 * Turns the user's choices for a rip, an image build or a CD-XA conversion into parameter texts
 * and file names, and turns the tool's result back into a message or a verdict; starting the tool
 * is left to the caller. A rip goes through RipRefusal, RipInWorkFolder, VcdxripParams, RipFailure
 * and TakeRipFiles in that order, a build through ChosenBuildRun and PlaceBuild. Nothing is kept
 * between calls: staged files live in the object the caller passes in. In the functions that
 * return a reason as text, an empty string means that nothing stands in the way.
 */
#include "production/DiscTools.h"

#include "platform/Process.h"
#include "platform/StagedOutput.h"
#include "platform/StrUtils.h"
#include "production/ImageBuild.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {

namespace {

QString folderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}

} // namespace

QString RipXMLName(const RipSettings& s) {
    return ChangeFileExt(s.xml, QStringLiteral(".xml"));
}

// With image "/d/a.bin", xml "/d/a.txt" and the default boxes the text is `-o "/d/a.xml" -b
// "/d/a.bin" --nofiles -p --gui`.
QString VcdxripParams(const RipSettings& s) {
    QString params = QStringLiteral("-o ") + QuoteArgument(RipXMLName(s));
    if (ExtractFileExt(s.image) == QLatin1String(".nrg")) {
        params += QStringLiteral(" --nrg-file=") + QuoteArgument(s.image);
    } else {
        params += QStringLiteral(" -b ") + QuoteArgument(s.image);
    }
    if (!s.mpegs) {
        params += QStringLiteral(" --nosequences");
    }
    if (!s.stills) {
        params += QStringLiteral(" --nosegments");
    }
    if (!s.files) {
        params += QStringLiteral(" --nofiles");
    }
    return params + QStringLiteral(" -p --gui");
}

QString RipFolder(const RipSettings& s) {
    return folderOf(RipXMLName(s));
}

QString RipRefusal(const RipSettings& s) {
    if (s.image.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the image (.bin or .nrg) to rip first.");
    }
    if (s.xml.trimmed().isEmpty()) {
        return QStringLiteral("Please choose the XML file the rip is to write first.");
    }
    return {};
}

QString RipFailure(const ToolRunResult& run) {
    if (!run.started) {
        return run.error;
    }
    // Tested before the exit code, so that a run the user stopped is told as stopped whatever code
    // it ended with.
    if (run.aborted) {
        return QStringLiteral("VCDxRip was stopped: the rip is incomplete.");
    }
    if (run.exitCode != 0) {
        return QStringLiteral("VCDxRip failed: vcdxrip ended with exit code %1. Its messages are "
                              "in the log.")
            .arg(run.exitCode);
    }
    return {};
}

QStringList RipWrittenLines(const RipSettings& s) {
    return {QStringLiteral("Description written: ") + QFileInfo(RipXMLName(s)).absoluteFilePath(),
            QStringLiteral("Tracks written to: ") + RipFolder(s)};
}

RipSettings RipInWorkFolder(const RipSettings& s, const QString& workFolder) {
    RipSettings w = s;
    w.xml = workFolder + u'/' + QFileInfo(RipXMLName(s)).fileName();
    // RipFolder is asked of `s`, because `w.xml` already points into the work folder. With xml
    // "/rips/a.xml" and image "disc.bin" the image becomes "/rips/disc.bin"; a name that is
    // absolute already stays as it is.
    w.image = QDir(RipFolder(s)).absoluteFilePath(s.image);
    return w;
}

QString TakeRipFiles(const RipSettings& s, const QString& workFolder, StagedOutputs& staged) {
    const QString image = QDir(RipFolder(s)).absoluteFilePath(s.image);
    QStringList inputs{image};
    // A Nero image is a single file; any other image has a cue sheet that counts as an input too.
    if (ExtractFileExt(image) != QLatin1String(".nrg")) {
        inputs << CueFileOf(image);
    }
    return TakeFilesMade(workFolder, RipFolder(s), inputs, staged);
}

QString RipNotPlacedLine(const QString& folder) {
    return QStringLiteral("The rip was not put in place: the files in %1 are as they were.")
        .arg(folder);
}

// Called twice for one build: with the user's bin file for the final names in `target`, and with
// the staged work name for the parameters actually run.
ChosenBuild ChosenBuildRun(const QString& binFile, const QString& xml, bool nero) {
    ChosenBuild b;
    b.folder = folderOf(xml);
    b.nero = nero;
    // The description's name may be typed: as an absolute path it is never
    // taken for an option.
    const QString description = QuoteArgument(ToolFileOperand(xml));
    if (nero) {
        // The Nero image takes the bin file's name with another extension: "/out/a.bin" gives
        // "/out/a.nrg". Without a bin file the parameters name no output, and `image` holds the
        // default name in the description's folder.
        b.image = binFile.isEmpty() ? b.folder + QStringLiteral("/videocd.nrg")
                                    : ChangeFileExt(binFile, QStringLiteral(".nrg"));
        b.params = binFile.isEmpty()
                       ? description
                       : QStringLiteral("-o nrg=") + QuoteArgument(b.image) + u' ' + description;
        b.params += QStringLiteral(" -p --gui --image-type=nrg");
        // `cueFile` and the target's cue fields stay empty on this path, so a caller must look at
        // `nero` before using them.
        b.target.image = ToolFileOperand(b.image, b.folder);
        return b;
    }
    if (binFile.isEmpty()) {
        b.image = b.folder + QStringLiteral("/videocd.bin");
        b.cueFile = b.folder + QStringLiteral("/videocd.cue");
        b.params = description;
        b.target.binInCue = QStringLiteral("videocd.bin");
    } else {
        b.image = binFile;
        b.cueFile = CueFileOf(binFile);
        b.params = QStringLiteral("-c ") + QuoteArgument(b.cueFile) + QStringLiteral(" -b ") +
                   QuoteArgument(binFile) + u' ' + description;
        b.target.binInCue = binFile;
    }
    b.params += QStringLiteral(" -p --gui");
    // The parameters carry the bin name as given, since the tool resolves it from `folder`; the
    // target holds the same files as absolute paths for use outside the tool.
    b.target.image = ToolFileOperand(b.image, b.folder);
    b.target.cueFile = ToolFileOperand(b.cueFile, b.folder);
    return b;
}

BuildVerdict JudgeBuild(bool parseFailed, const ToolRunResult& run) {
    // A parse failure outranks a stop: a run with both is Failed. The exit code counts only for a
    // run that was not stopped, so stopped with code 1 and no parse failure gives Stopped.
    if (parseFailed || !run.started || (!run.aborted && run.exitCode != 0)) {
        return BuildVerdict::Failed;
    }
    return run.aborted ? BuildVerdict::Stopped : BuildVerdict::Built;
}

BuildVerdict PlaceBuild(bool parseFailed, const ToolRunResult& run, StagedImage& staged,
                        QString* placeError) {
    const BuildVerdict verdict = JudgeBuild(parseFailed, run);
    // Only a whole image is committed. On the other verdicts `placeError` is left untouched, so
    // the caller passes in an empty string.
    if (verdict != BuildVerdict::Built) {
        return verdict;
    }
    *placeError = staged.commit();
    return placeError->isEmpty() ? BuildVerdict::Built : BuildVerdict::Failed;
}

QString Cdxa2mpegParams(const QString& cdxaFile, const QString& mpegFile) {
    return u' ' + QuoteArgument(ToolFileOperand(cdxaFile)) + u' ' +
           QuoteArgument(ToolFileOperand(mpegFile));
}

QString Cdxa2mpegFailure(const ToolRunResult& run, qint64 outputSize, const QStringList& lines) {
    if (!run.started) {
        return run.error;
    }
    if (run.exitCode == 0 && outputSize > 0) {
        return {};
    }
    QString text = QStringLiteral("cdxa2mpeg made no MPEG file");
    // Exit code 2 gives "(exit code 2)"; code 0 with an empty output asks about the input instead,
    // as the tool itself reported nothing wrong.
    text += run.exitCode != 0 ? QStringLiteral(" (exit code %1)").arg(run.exitCode)
                              : QStringLiteral(": is the input a CD-XA file?");
    QStringList said;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) {
            said << line.trimmed();
        }
    }
    if (!said.isEmpty()) {
        text += u'\n' + said.join(u'\n');
    }
    return text;
}

namespace {
// The file a name reaches: links followed when it exists, dots cleaned away.
QString reachedFile(const QString& name) {
    const QFileInfo f(name);
    // canonicalFilePath is empty for a file that does not exist, hence the second form: a new
    // "/a/../b/x.mpg" is compared as "/b/x.mpg". Two names of one file either both exist or both
    // do not, so they get the same form.
    return f.exists() ? f.canonicalFilePath() : QDir::cleanPath(f.absoluteFilePath());
}
} // namespace

QString OutputNamesInput(const QString& output, const QStringList& inputs) {
    const QString outPath = reachedFile(output);
    for (const QString& input : inputs) {
        if (input.isEmpty()) {
            continue;
        }
        if (reachedFile(input) == outPath) {
            return QStringLiteral("The output file %1 is also an input. Please choose another "
                                  "output file.")
                .arg(output);
        }
    }
    return {};
}

QString TakeFilesMade(const QString& workFolder, const QString& targetFolder,
                      const QStringList& inputs, StagedOutputs& staged) {
    // Folders, hidden and system entries are listed as well, so that anything unexpected is
    // refused below rather than silently left behind.
    const QFileInfoList made = QDir(workFolder)
                                   .entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    if (made.isEmpty()) {
        return QStringLiteral("No file was made.");
    }
    for (const QFileInfo& file : made) {
        const QString target = targetFolder + u'/' + file.fileName();
        // isFile follows links and says true for a link to a file, so links need their own test.
        if (!file.isFile() || file.isSymLink()) {
            return QStringLiteral("%1 was made, which is not a file.").arg(target);
        }
        // Only whether there is a refusal matters here; its advice to choose another output does
        // not fit names the tool picked itself.
        if (!OutputNamesInput(target, inputs).isEmpty()) {
            return QStringLiteral("%1 would be written over, and it is an input of the run.")
                .arg(target);
        }
        // Files taken before a failure stay registered in `staged`, so the caller must not commit
        // after a non-empty answer.
        if (!staged.place(file.absoluteFilePath(), target)) {
            return staged.error();
        }
    }
    return {};
}

QString ReplaceFilesQuestion(const QString& run, const QStringList& existing) {
    // Both texts go in with one arg call, so a "%2" inside a name is not read as a placeholder.
    return QStringLiteral("%1 would replace these files:\n%2\nReplace them? With No none of its "
                          "files is put in place.")
        .arg(run, existing.join(u'\n'));
}

} // namespace pelm
