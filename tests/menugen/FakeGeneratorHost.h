#pragma once
// A host for the menu generator's windows set up by the test: it gives the
// settings the test puts into it and answers everything else with nothing.
#include "menugen/GeneratorHost.h"

namespace pelm::testing {

class FakeGeneratorHost : public GeneratorHost {
public:
    GeneratorSettings settings() const override { return given; }
    StillMenuOptions stillMenuOptions() const override { return still; }
    QRect menuBarArea() const override { return {}; }
    void releasePlayer() override {}
    void restorePlayer(const QString&) override {}
    void generatorClosedInFront() override {}
    ToolRunResult runTool(const ToolRunSpec&) override {
        ToolRunResult none;
        none.error = QStringLiteral("No tool runs in this test.");
        return none;
    }
    std::vector<ToolRunResult> runToolsSideBySide(const SideBySideSpec& spec) override {
        ToolRunResult none;
        none.error = QStringLiteral("No tool runs in this test.");
        return std::vector<ToolRunResult>(size_t(std::max(0, spec.runs.count)), none);
    }
    void showLog() override {}
    void logLine(const QString&) override {}
    void showEncoderBars(const TMpeg2EncDisplay&) override {}
    TreeNode* addGeneratedMenu(int, const QString&) override { return nullptr; }

    GeneratorSettings given;
    StillMenuOptions still;
};

} // namespace pelm::testing
