/*
 * Runs the prompt functions against scripted answers, so no dialog has to be worked by hand. A
 * ScriptedPrompt takes effect by being declared, without being passed on, so each test that
 * prompts declares one before the first prompt. The answers are queued in the order the prompts
 * will come; afterwards failures(), allAnswered() and seen() tell what was asked. The last test
 * needs no script, as it only checks how filter strings are converted.
 */
#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"

#include <QDir>
#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

TEST(Prompt, ScriptAnswersInOrderAndFlagsTheUnexpected) {
    ScriptedPrompt script;
    // The expected text need only be part of the message: "save" matches "Do you want to save your
    // project?".
    script.expectMessage(pbYes, "save").expectOpen("/tmp/a.mpg");
    EXPECT_EQ(MessageBox("Do you want to save your project?", "PELM", pbYesNoCancel), pbYes);
    EXPECT_EQ(PromptOpenFile("Open", "MPEG (*.mpg)|*.mpg"), "/tmp/a.mpg");
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_EQ(PromptSaveFile("Save", "*.ppf"), QString()); // not scripted: cancelled
    // The caller sees an unscripted prompt as a plain cancel, so only failures() tells it from a
    // scripted one.
    EXPECT_EQ(script.failures().size(), 1);
}

TEST(Prompt, GuardShowsAnyExceptionInTheErrorBox) {
    ScriptedPrompt script;
    script.expectMessage(pbOk, "kaputt").expectMessage(pbOk, "std");
    EXPECT_FALSE(Guarded([] { throw EInOutError("kaputt"); }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("std"); }));
    // Nothing is thrown here, so no box is asked for and the two scripted answers are enough.
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_TRUE(script.allAnswered());
    EXPECT_EQ(script.seen()[0].icon, PromptIcon::Error);
}

// A member connected behind the guard: its exception goes to the error box,
// what it returns is not used, and the connection ends with its receiver.
TEST(Prompt, ConnectGuardedRunsAMemberBehindTheGuard) {
    struct Receiver : QObject {
        int calls = 0;
        bool fail = false;
        bool handle() {
            ++calls;
            if (fail) {
                throw EInOutError("kaputt");
            }
            return true;
        }
    };
    QObject sender;
    auto receiver = std::make_unique<Receiver>();
    ConnectGuarded(&sender, &QObject::objectNameChanged, receiver.get(), &Receiver::handle);
    ScriptedPrompt script;
    script.expectMessage(pbOk, "kaputt");
    // Qt emits objectNameChanged only when the name differs from the old one, hence a new name for
    // each step.
    sender.setObjectName("a");
    receiver->fail = true;
    sender.setObjectName("b");
    // The count goes up before the throw, so the failing call is included.
    EXPECT_EQ(receiver->calls, 2);
    receiver.reset();
    sender.setObjectName("c");
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty());
}

// Each kind of file opens where the last of its kind was taken from; a
// cancelled dialog changes nothing, and a folder that went away is not used.
TEST(Prompt, EachKindOfFileOpensInItsLastFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("films") && QDir(dir.path()).mkpath("pictures"));
    const QString films = dir.filePath("films"), pictures = dir.filePath("pictures");
    // The last folders are kept outside the script and outlive a test; emptying them makes the
    // first dialogs open in the home folder.
    for (FileKind kind : {FileKind::Movies, FileKind::Pictures, FileKind::Projects})
        SetLastFolder(kind, QString());
    ScriptedPrompt script;
    script.expectOpen(films + "/a.mpg")
        .expectCancel(PromptKind::OpenFile)
        .expectOpen(films + "/b.mpg")
        .expectOpenFiles({pictures + "/p1.jpg", pictures + "/p2.jpg"})
        .expectSave(pictures + "/shot.bmp")
        .expectOpen(dir.filePath("x.ppf"))
        .expectSave(dir.filePath("y.ppf"));
    PromptOpenFile(FileKind::Movies, "Add Movie", "MPEG|*.mpg");
    PromptOpenFile(FileKind::Pictures, "Picture", "JPEG|*.jpg"); // cancelled
    PromptOpenFile(FileKind::Movies, "Add Movie", "MPEG|*.mpg");
    PromptOpenFiles(FileKind::Pictures, "Pictures", "JPEG|*.jpg");
    PromptSaveFile(FileKind::Pictures, "Save", "BMP|*.bmp");
    // Projects has no last folder yet, so the dialog opens in films, the folder passed in. The
    // answer x.ppf then makes dir the last folder, which is where the save dialog below opens.
    PromptOpenFile(FileKind::Projects, "Open", "PELM|*.ppf", "*.ppf", films);
    QDir(films).removeRecursively();
    PromptSaveFile(FileKind::Projects, "Save", "PELM|*.ppf", "y.ppf", ".ppf", films);
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    // One start folder per prompt, in order. The fourth is still the home folder because the
    // cancelled picture dialog left nothing behind; the fifth is pictures, taken from p1.jpg and
    // p2.jpg.
    const QStringList expected = {
        QDir::homePath(), QDir::homePath(), films, QDir::homePath(), pictures, films, dir.path()};
    // Stops the test on a mismatch, since the loop indexes seen() by the expected count.
    ASSERT_EQ(script.seen().size(), size_t(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.seen()[size_t(i)].initialDir, expected[i]);
    }
    // The folder stays remembered although it was removed above.
    EXPECT_EQ(LastFolder(FileKind::Movies), films);
    EXPECT_EQ(LastFolder(FileKind::Projects), dir.path());
}

TEST(Prompt, FiltersMatchTheirFilesInAnyLetterCase) {
    struct Case {
        const char* pipes;
        const char* qt;
    };
    // Each letter becomes a pair while digits stay, so *.m1v gives *.[mM]1[vV]. Semicolons turn
    // into spaces, groups are joined by ;; and a pattern already in the description is not
    // repeated.
    const Case cases[] = {
        {"MPEG Files|*.mpg", "MPEG Files (*.[mM][pP][gG])"},
        {"CD-XA Files (*.dat;*.mpg)|*.dat;*.mpg|All|*.*",
         "CD-XA Files (*.[dD][aA][tT] *.[mM][pP][gG]);;All (*.*)"},
        {"Video stream|*.mpv;*.m1v;*.m2v", "Video stream (*.[mM][pP][vV] *.[mM]1[vV] *.[mM]2[vV])"},
        {"TMPGEnc 12i or higher|TMPGEnc.exe",
         "TMPGEnc 12i or higher ([tT][mM][pP][gG][eE][nN][cC].[eE][xX][eE])"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipes);
        EXPECT_EQ(QtFilterFromPipes(QString::fromLatin1(c.pipes)), QString::fromLatin1(c.qt));
    }
    // what the dialog does with such a pattern
    const QRegularExpression mpg(QRegularExpression::wildcardToRegularExpression("*.[mM][pP][gG]"));
    for (const char* name : {"a.mpg", "B.MPG", "c.Mpg"})
        EXPECT_TRUE(mpg.match(QString::fromLatin1(name)).hasMatch()) << name;
    // Differs from the pattern in its last letter only, so the brackets must not match more than
    // the two cases.
    EXPECT_FALSE(mpg.match("d.mpv").hasMatch());
}
