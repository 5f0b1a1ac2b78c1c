#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"

#include <gtest/gtest.h>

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
