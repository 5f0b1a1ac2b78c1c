#pragma once
// The started main window with the menu generator's windows of the program
// start: the generator, its movie window and the offset dialog, made anew
// for each test with a fresh model.
#include "MainWindowFixture.h"

#include "frame/AppState.h"
#include "menugen/MenuGenState.h"
#include "menugen/TForm15.h"
#include "menugen/TForm2.h"
#include "menugen/TForm5.h"

namespace pelm::testing {

class MenuGenWindows : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        start();
        MenuGen.reset();
        App.StillMenuMode = 0;
        Form5 = new TForm5;
        Form15 = new TForm15;
        Form2 = new TForm2;
        editor = Form2;
    }
    void TearDown() override {
        delete Form2;
        delete Form15;
        delete Form5;
        MenuGen.reset();
        App.StillMenuMode = 0;
        MainWindowFixture::TearDown();
    }

    TForm2* editor = nullptr;
};

} // namespace pelm::testing
