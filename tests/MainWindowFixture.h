#pragma once
// The main window started in a temporary program folder, with scripted
// prompts. The folder is the current folder while the test runs (the program
// takes its AppDir from it); the window and the folder go at the end.
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "platform/ScriptedPrompt.h"
#include "project/ProjectModel.h"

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
        oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        form.reset();
        Form1 = nullptr;
        QDir::setCurrent(oldCwd);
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

    QTemporaryDir dir;
    QString oldCwd;
    ScriptedPrompt prompt;
    std::unique_ptr<TForm1> form;
    // Whether every scripted answer must have been asked for by the end.
    bool requireAllAnswered = false;
};

} // namespace pelm::testing
