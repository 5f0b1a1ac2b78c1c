#pragma once
// The Tools tab's runs of the VCDImager programs and cdxa2mpeg on finished
// images and streams: ripping an image back into a description and its
// files, building an image from a description the user chose, and turning a
// CD-XA file into an MPEG file. Parameter texts, the folders the tools run
// in and the judgement of their results; the main window runs them.
#include "frame/ToolRun.h"
#include "production/StagedImage.h"

#include <QString>
#include <QStringList>

namespace pelm {

class StagedOutputs;

// The controls of the "VCDxRip" group.
struct RipSettings {
    QString image;      // RipImageFile: a .bin with its .cue beside it, or a Nero .nrg
    QString xml;        // RipXMLFile
    bool mpegs = true;  // RipMPEGs
    bool stills = true; // RipStills
    bool files = false; // RipFiles
};

// The description vcdxrip writes: RipXMLFile with the extension ".xml".
QString RipXMLName(const RipSettings& s);
// `-o "<xml>"`, then ` --nrg-file="<image>"` for an image whose extension is
// exactly ".nrg", else ` -b "<image>"`, then ` --nosequences`,
// ` --nosegments`, ` --nofiles` for each box that is off, and ` -p --gui`.
QString VcdxripParams(const RipSettings& s);
// vcdxrip writes the tracks into its current folder and names them in the
// description relative to it: it runs in the description's folder.
QString RipFolder(const RipSettings& s);
// Why nothing can be ripped yet; empty when both names are there.
QString RipRefusal(const RipSettings& s);
// What went wrong with a rip run; empty for a rip that ended well.
QString RipFailure(const ToolRunResult& run);
// The log's closing lines of a rip that ended well: where the description
// and the tracks went.
QStringList RipWrittenLines(const RipSettings& s);
// The same rip made in `workFolder` instead of RipFolder(s): the description
// is named there and the image as an absolute path (a relative one counts
// from RipFolder(s), where vcdxrip ran before).
RipSettings RipInWorkFolder(const RipSettings& s, const QString& workFolder);
// Takes every file a rip wrote in `workFolder` (one of `staged`'s) as the
// output of the same name in RipFolder(s); the image and its cue sheet are
// never among them. Returns why the rip cannot be put in place; empty when
// every file is taken.
QString TakeRipFiles(const RipSettings& s, const QString& workFolder, StagedOutputs& staged);
// The log's line when the rip was not put in place.
QString RipNotPlacedLine(const QString& folder);

// The image build of a description the user chose.
struct ChosenBuild {
    QString params;  // vcdxbuild's parameter text
    QString folder;  // where vcdxbuild runs: the description's folder
    QString image;   // the image written
    QString cueFile; // the cue sheet written; empty for a Nero image
    bool nero = false;
    // The image and cue sheet as absolute paths (relative names count from
    // `folder`), and the bin as the cue sheet names it.
    ImageTarget target;
};
// With a bin file: `-c "<cue>" -b "<bin>" "<xml>"`, else `"<xml>"` alone
// (videocd.cue and videocd.bin in the description's folder); then
// ` -p --gui`. A Nero image (vcdxbuild refuses -c and -b with it) is named
// with `-o nrg="<bin file as .nrg>"` before the description, and
// ` --image-type=nrg` ends the text.
ChosenBuild ChosenBuildRun(const QString& binFile, const QString& xml, bool nero);
// How an image build ended.
enum class BuildVerdict { Built, Failed, Stopped };
// A build failed on a parse-failure line, on a non-zero exit code and when
// the tool could not be started; one stopped with Break or Escape is Stopped.
BuildVerdict JudgeBuild(bool parseFailed, const ToolRunResult& run);
// Judges a build that wrote into `staged` and puts a built image in place; a
// failure to put it there fails the build, and `placeError` says why.
BuildVerdict PlaceBuild(bool parseFailed, const ToolRunResult& run, StagedImage& staged,
                        QString* placeError);

// ` "<in>" "<out>"`.
QString Cdxa2mpegParams(const QString& cdxaFile, const QString& mpegFile);
// cdxa2mpeg ends with exit code 0 and an empty file on input that is no
// CD-XA file: only a non-empty output counts. Returns why the conversion
// failed, with the tool's lines; empty on success.
QString Cdxa2mpegFailure(const ToolRunResult& run, qint64 outputSize, const QStringList& lines);

// The refusal when `output` names one of `inputs` (the tool would read what
// it overwrites); empty otherwise. Names are compared as the files they reach.
QString OutputNamesInput(const QString& output, const QStringList& inputs);

// Takes every file a tool that names its outputs itself (a rip, a split
// multiplex) wrote in `workFolder`, one of `staged`'s, as the output of the
// same name in `targetFolder`. Returns why they cannot be put in place (a
// file that would be one of `inputs`, a target that may not be written, a
// tool that wrote nothing or something else than files); empty when every
// file is taken.
QString TakeFilesMade(const QString& workFolder, const QString& targetFolder,
                      const QStringList& inputs, StagedOutputs& staged);
// The one question before a run's outputs replace the files of `existing`:
// they are one result, put in place whole or not at all. `run` names the run
// ("The rip").
QString ReplaceFilesQuestion(const QString& run, const QStringList& existing);

} // namespace pelm
