#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;

TEST(Prompt, ScriptAnswersInOrderAndFlagsTheUnexpected) {
    ScriptedPrompt script;
    script.expectMessage(pbYes, "save").expectOpen("/tmp/a.mpg");
    EXPECT_EQ(MessageBox("Do you want to save your project?", "PELM", pbYesNoCancel), pbYes);
    EXPECT_EQ(PromptOpenFile("Open", "MPEG (*.mpg)|*.mpg"), "/tmp/a.mpg");
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_EQ(PromptSaveFile("Save", "*.ppf"), QString()); // not scripted: cancelled
    EXPECT_EQ(script.failures().size(), 1);
}

TEST(Prompt, GuardShowsAnyExceptionInTheErrorBox) {
    ScriptedPrompt script;
    script.expectMessage(pbOk, "kaputt").expectMessage(pbOk, "std");
    EXPECT_FALSE(Guarded([] { throw EInOutError("kaputt"); }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("std"); }));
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
    sender.setObjectName("a");
    receiver->fail = true;
    sender.setObjectName("b");
    EXPECT_EQ(receiver->calls, 2);
    receiver.reset();
    sender.setObjectName("c");
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty());
}
