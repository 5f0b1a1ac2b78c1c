#pragma once
// What the benchmarks check of the work they time.
//
// A ratio against a reference that did no work measures nothing (an encode
// that found no frames ends at once), and so does one of our own work that
// failed. Every benchmark notes here whether each piece did its work; once
// one did not, it says what failed, prints no ratio and ends non-zero.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace pelm::bench {

class Checks {
public:
    // Notes `what` as failed unless `ok`; returns `ok`.
    bool expect(bool ok, const QString& what) {
        if (!ok) {
            failures_ << what;
        }
        return ok;
    }
    bool failed() const { return !failures_.isEmpty(); }
    // Says on stderr what failed and that no ratio is printed; the exit code
    // for main (1). Called only when failed().
    int refuseRatios() const {
        for (const QString& what : failures_) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(what));
        }
        std::fprintf(stderr, "A piece of the work did not do what was timed: no ratio is "
                             "printed.\n");
        return 1;
    }

private:
    QStringList failures_;
};

// Whether `program` with `args` ran to a clean end (exit code 0); when not,
// the end of what it printed is said on stderr.
inline bool RanCleanly(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n%s\n", qPrintable(program),
                     qPrintable(p.errorString()), p.readAll().right(800).constData());
        return false;
    }
    return true;
}

} // namespace pelm::bench
