#pragma once
// A run of the program as far as its run folder goes (the program
// tests/platform/RunFolderOwner.cpp): it makes its run folder as the program
// does at its start and holds it until it is told to end or killed.
#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace pelm::testing {

struct RunningOwner {
    QProcess process;
    QString folder; // with its trailing "/"

    // Starts the run and waits for the name of its folder.
    void start() {
        process.start(QStringLiteral(PELM_RUN_FOLDER_OWNER), {});
        ASSERT_TRUE(process.waitForStarted(-1));
        while (!process.canReadLine() && process.waitForReadyRead(-1)) {
        }
        folder = QString::fromLocal8Bit(process.readLine()).trimmed();
        ASSERT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
    }
    // Kills the run, as a crash or kill -9 ends the program, and waits for its end.
    void kill() {
        process.kill();
        process.waitForFinished(-1);
    }
    ~RunningOwner() {
        process.closeWriteChannel();
        process.waitForFinished(-1);
    }
};

// Two runs, each with a work file "motion.m1v" in its folder: `killed` is
// killed, `live` goes on.
inline void StartKilledAndLiveRuns(RunningOwner& killed, RunningOwner& live) {
    killed.start();
    live.start();
    for (const QString& folder : {killed.folder, live.folder}) {
        QFile f(folder + QStringLiteral("motion.m1v"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    killed.kill();
}

} // namespace pelm::testing
