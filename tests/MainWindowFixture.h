#pragma once
// The main window started with a temporary program folder (PELM_HOME) and a
// temporary user data and config folder (XDG_DATA_HOME, XDG_CONFIG_HOME), with
// scripted prompts. The current folder is an empty folder of its own while the
// test runs, and must still be empty at the end: the program never writes into
// the folder it was started from. The window and the folders go at the end.
#include "ScopedEnv.h"
#include "frame/AppState.h"
#include "frame/OptionsPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/ScriptedPrompt.h"
#include "project/FilesystemPage.h"
#include "project/PelmPage.h"
#include "project/ProjectModel.h"
#include "project/ViewPage.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pelm::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(user.isValid());
        ASSERT_TRUE(cwd.isValid());
        oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd.path());
    }
    void TearDown() override {
        form.reset();
        Form1 = nullptr;
        QDir::setCurrent(oldCwd);
        EXPECT_TRUE(
            QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << "written into the current folder: "
            << QDir(cwd.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(", ")
                   .toStdString();
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
        if (requireAllAnswered)
            EXPECT_TRUE(prompt.allAnswered());
    }
    // Creates the window and runs its start-up with the command line `args`.
    TForm1& start(const QStringList& args = {}) {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->setArguments(args);
        form->FormCreate();
        return *form;
    }
    QStringList isoTexts() const {
        QStringList out;
        for (TreeNode* n : App.Project.Iso.nodes())
            out << n->Text;
        return out;
    }

    // The program folder (AppDir).
    QTemporaryDir dir;
    // The user's home: data and config folders under it.
    QTemporaryDir user;
    QTemporaryDir cwd;
    ScopedEnv home{"PELM_HOME", dir.path()};
    ScopedEnv data{"XDG_DATA_HOME", user.path() + "/data"};
    ScopedEnv config{"XDG_CONFIG_HOME", user.path() + "/config"};
    QString oldCwd;
    ScriptedPrompt prompt;
    std::unique_ptr<TForm1> form;
    // Whether every scripted answer must have been asked for by the end.
    bool requireAllAnswered = false;
};

} // namespace pelm::testing
