#pragma once
// The one way the files a tool makes reach the names the user gave them (an
// image and its cue sheet, a ripped track, a converted or demultiplexed
// stream, a job's output). The tool writes under work names in a private
// folder beside each target; only once the run is whole does commit() put
// the outputs in place, all of them or none. A run that fails, is stopped or
// never commits leaves every file it found as it was: the work folders go
// with everything in them when the StagedOutputs goes.
//
// A target is treated as the atomic writer treats a file: a link stays a
// link and the file it leads to is replaced; a folder, a pipe, a device or a
// read-only file is refused before the tool runs; a file that stood there
// keeps its permissions.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace pelm {

class StagedOutputs {
public:
    // `workPrefix` begins the work folders' names (".pelm-work-XXXXXX").
    explicit StagedOutputs(const QString& workPrefix = QStringLiteral(".pelm-work-"));
    ~StagedOutputs();
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // The private work folder in `targetFolder`, made on first use; empty
    // when it cannot be made (error() says why).
    QString workFolder(const QString& targetFolder);

    // Takes `target` as an output and returns the work name the tool is to
    // write it under (in the work folder beside the file the target reaches,
    // with the target's own file name). Empty, with error() saying why, when
    // the target may not be written or no work folder can be made there.
    QString add(const QString& target);
    // Takes a file that a tool already wrote in one of the work folders as
    // the output for `target` (a tool that names its outputs itself, such as
    // a rip). False, with error() saying why, as for add().
    bool place(const QString& workFile, const QString& target);

    // The first reason an output could not be taken or put in place.
    QString error() const { return error_; }
    // The targets taken, as the caller named them, in order.
    QStringList targets() const;
    // The targets that exist now: what commit() would replace.
    QStringList existingTargets() const;

    // Puts every output in place. Each work file must be a regular file (a
    // tool that wrote nothing has failed); each is flushed to the disk, then
    // all are renamed over their targets. When one cannot be put in place,
    // those already moved get their previous files back. Empty on success,
    // else why not, naming the file.
    QString commit();

    // Takes the work folders away now with all in them, as the end of a run
    // that stopped before its commit: for a program that ends without
    // unwinding (a stop signal).
    void discard();

private:
    struct Output {
        QString target;   // as the caller named it
        QString replaced; // the file it reaches, links followed
        QString work;     // the tool's file
    };
    QString setError(const QString& why);
    // The file `target` reaches, links followed; empty (error() saying why)
    // when it may not be written or another output already reaches it.
    QString takeTarget(const QString& target);

    QString prefix_;
    std::map<QString, std::unique_ptr<QTemporaryDir>> folders_;
    std::vector<Output> outputs_;
    QString error_;
};

} // namespace pelm
