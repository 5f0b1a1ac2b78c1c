// The program folder named by the environment, and the private temporary
// folder: made with mode 0700, and never a folder or link of someone else.
#include "platform/AppFolders.h"
#include "platform/HandlerGuard.h"
#include "platform/OwnedFolder.h"

#include "RunningOwner.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pelm;
using pelm::testing::ScopedEnv;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

} // namespace

TEST(ProgramFolder, NamedByTheEnvironment) {
    struct Case {
        const char* pelmHome;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/pelm home", "/x/data", "/home/u", "/srv/pelm home"},
        {"/srv/pelm/../p/", "", "/home/u", "/srv/p"},
        {"", "/x/data", "/home/u", "/x/data/pelm"},
        {"", "/x/data/", "/home/u", "/x/data/pelm"},
        {"", "", "/home/u", "/home/u/.local/share/pelm"},
        // a relative XDG_DATA_HOME is not to be used
        {"", "rel/data", "/home/u", "/home/u/.local/share/pelm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pelmHome) + "|" + c.xdgDataHome + "|" + c.home);
        ScopedEnv pelm("PELM_HOME", c.pelmHome);
        ScopedEnv data("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ProgramDataDir(), c.expected);
    }
}

TEST(ProgramFolder, IsMadeAtStartOrNamedInTheError) {
    QTemporaryDir tmp;
    {
        ScopedEnv pelm("PELM_HOME", tmp.path() + "/a/b c");
        EXPECT_EQ(MakeProgramDataDir(), tmp.path() + "/a/b c");
        EXPECT_TRUE(QFileInfo(tmp.path() + "/a/b c").isDir());
    }
    QFile file(tmp.path() + "/file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScopedEnv pelm("PELM_HOME", tmp.path() + "/file/sub");
    try {
        MakeProgramDataDir();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(tmp.path() + "/file/sub")) << e.message().toStdString();
    }
}

TEST(PrivateTemp, MadeForThisUserOnly) {
    QTemporaryDir tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    const QString expected = tmp.path() + "/pelm-" + QString::number(::getuid()) + "/";
    EXPECT_EQ(MakePrivateTempDir(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
    // an existing folder of ours that others could enter is closed again
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0777), 0);
    EXPECT_EQ(MakePrivateTempDir(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
}

TEST(PrivateTemp, PlantedLinkOrFileIsNotUsed) {
    for (bool link : {true, false}) {
        SCOPED_TRACE(link);
        QTemporaryDir tmp, elsewhere;
        ScopedEnv tmpdir("TMPDIR", tmp.path());
        const QString name = tmp.path() + "/pelm-" + QString::number(::getuid());
        if (link) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), name));
        } else {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString made = MakePrivateTempDir();
        EXPECT_TRUE(made.startsWith(name + "-")) << made.toStdString();
        EXPECT_TRUE(made.endsWith("/"));
        EXPECT_TRUE(QFileInfo(made).isDir());
        EXPECT_FALSE(QFileInfo(made.chopped(1)).isSymLink());
        EXPECT_EQ(modeOf(made.chopped(1)), 0700u);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    }
}

TEST(PrivateTemp, EachRunHasItsOwnWorkFolderThatItsEndTakesAway) {
    QTemporaryDir tmp, elsewhere;
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    const QString shared = tmp.path() + "/pelm-" + QString::number(::getuid()) + "/";
    const QString outside = elsewhere.filePath("precious");
    QFile o(outside);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("keep");
    o.close();
    const struct {
        const char* name;
        bool keepScript;
    } cases[] = {{"plain end", false}, {"update script pending", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString run = MakeRunTempDir();
        const QString other = MakeRunTempDir();
        ASSERT_TRUE(run.startsWith(shared + "run-")) << run.toStdString();
        EXPECT_NE(run, other);
        EXPECT_EQ(modeOf(run.chopped(1)), 0700u);
        EXPECT_EQ(modeOf(shared), 0700u);
        for (const char* name : {"motion.m1v", "still.m2v", "pelm.tbe"}) {
            QFile f(run + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("work");
        }
        ASSERT_TRUE(QDir().mkpath(run + "pelm-still-x/seq"));
        ASSERT_TRUE(QFile::link(outside, run + "link"));
        ASSERT_TRUE(QFile::link(elsewhere.path(), run + "linked-folder"));
        const QString script = run + "pelm-update-1-0.sh";
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.close();
        RemoveRunTempDir(run, c.keepScript ? script : QString());
        if (c.keepScript) {
            EXPECT_EQ(QDir(run).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList{"pelm-update-1-0.sh"});
        } else {
            EXPECT_FALSE(QFileInfo::exists(run));
        }
        EXPECT_TRUE(QFileInfo::exists(other)) << "another run keeps its folder";
        EXPECT_TRUE(QFileInfo::exists(outside));
        RemoveRunTempDir(other);
        EXPECT_FALSE(QFileInfo::exists(other));
    }
    // Only a run folder of ours is taken away, never a folder behind a link.
    const QString link = shared + "run-linked";
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));
    RemoveRunTempDir(link + "/");
    RemoveRunTempDir(elsewhere.path() + "/");
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// A run killed (or crashed) keeps its work folder; the next start takes it
// away. A run that goes on, a folder someone else made there under a run's
// name, and a link named like a run folder stay as they are.
TEST(PrivateTemp, TheStartRemovesTheFoldersOfEndedRunsOnly) {
    QTemporaryDir tmp, elsewhere;
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    const QString shared = MakePrivateTempDir();
    pelm::testing::RunningOwner dead, live;
    ASSERT_NO_FATAL_FAILURE(pelm::testing::StartKilledAndLiveRuns(dead, live));
    // Made by someone else: no lock of a run inside.
    ASSERT_TRUE(QDir().mkpath(shared + "run-mine00"));
    // A link to a folder that looks like an ended run's.
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("target")));
    QFile lock(elsewhere.filePath("target/" + OwnedFolderLockName()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    ASSERT_TRUE(QFile::link(elsewhere.filePath("target"), shared + "run-linked"));

    EXPECT_EQ(RemoveEndedRunTempDirs(), QStringList{QDir::cleanPath(dead.folder)});

    EXPECT_FALSE(QFileInfo::exists(dead.folder));
    EXPECT_TRUE(QFileInfo::exists(live.folder + "motion.m1v"));
    EXPECT_TRUE(QFileInfo(shared + "run-mine00").isDir());
    EXPECT_TRUE(QFileInfo(shared + "run-linked").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(lock.fileName()));
    // Once the live run has ended too, its folder goes at the next start.
    live.kill();
    EXPECT_EQ(RemoveEndedRunTempDirs(), QStringList{QDir::cleanPath(live.folder)});
}
