// The splash window, the about box, the saved splash picture, the program
// body's fades and the picture fader.
#include "QStringPrint.h"
#include "ScopedEnv.h"
#include "app/ProgramBody.h"
#include "frame/AppState.h"
#include "frame/MMFade.h"
#include "frame/PelmMain.h"
#include "frame/Splash.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompt.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Checks the start-up windows by recording how long they pause and what they show meanwhile, and
// the picture fader by comparing whole bitmaps. The fixture installs a recording clock and points
// the home, data and config variables at temporary folders; a pause made through that clock adds
// its length to one shared list and the progress text to another. These lists are globals, so they
// must be emptied before each run that is measured. The MMFade tests use no fixture and drive a
// bare control through its setters, then its fades.
QList<int> gSleeps;
QStringList gProgressAtSleep;
// Records every sleep with the splash's progress text at that moment.
struct RecordingClock : ManualClock {
    // Reads the label during the call, because the splash may be gone once the tested call
    // returns. "-" stands for a sleep with no splash up, which keeps it apart from a splash whose
    // progress label is empty.
    void sleepMs(int ms) override {
        gSleeps << ms;
        gProgressAtSleep << (SplashScreen ? SplashScreen->Label7->text() : QStringLiteral("-"));
        ManualClock::sleepMs(ms);
    }
};

// QImage equality also compares the pixel format, so the expected pictures are built as RGB888 to
// match the fader's bitmap.
QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(c);
    return img;
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSleeps.clear();
        gProgressAtSleep.clear();
        // The clock is a member of the fixture and dies with it, so the one it replaces is kept
        // for TearDown to put back; otherwise later code would be left with a dangling pointer.
        previous = setClock(&clock);
    }
    void TearDown() override {
        setClock(previous);
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
    }
    // Both folders must stay declared above the ScopedEnv members: members are initialised in
    // declaration order, and those take their values from dir.path() and user.path().
    QTemporaryDir dir;
    QTemporaryDir user;
    pelm::testing::ScopedEnv home{"PELM_HOME", dir.path()};
    pelm::testing::ScopedEnv data{"XDG_DATA_HOME", user.path() + "/data"};
    pelm::testing::ScopedEnv config{"XDG_CONFIG_HOME", user.path() + "/config"};
    ScriptedPrompt prompt;
    RecordingClock clock;
    Clock* previous = nullptr;
};

} // namespace

TEST_F(SplashTest, TextsAndTitleComeFromTheVersion) {
    const VersionRecord v = ReadVersionRecord();
    EXPECT_EQ(v.Version, "0.84");
    EXPECT_EQ(v.Release, "2");
    EXPECT_EQ(v.Build, "4783");
    TSplashScreen s;
    s.fillTexts(v);
    EXPECT_EQ(s.Label2->text(), "Version 0.84 beta");
    EXPECT_EQ(s.Label6->text(), "Release 2");
    EXPECT_EQ(s.build->text(), "build 4783");
    EXPECT_EQ(s.Label3->text(), "Freeware (S)VCD Authoring Software");
    EXPECT_EQ(s.Label1->text(), v.InternalName);
    EXPECT_EQ(s.Label7->text(), "Initializing ....");
    EXPECT_EQ(s.size(), QSize(485, 358));
    s.grab(); // paints: the application title is set
    EXPECT_EQ(ApplicationTitle(), "PELM v0.84 beta Rel. 2");
    // It is the task-bar text, not a suffix of every window caption.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), ApplicationTitle());
}

TEST_F(SplashTest, AboutBoxShowsTheVersionWithoutProgressForTwoSeconds) {
    TForm1 f;
    f.Info1Click();
    // One single pause is allowed, and at that moment the splash existed with an empty progress
    // label: the recorded text is "" and not "-".
    EXPECT_EQ(gSleeps, QList<int>({2000}));
    EXPECT_EQ(gProgressAtSleep, QStringList({""}));
    EXPECT_EQ(SplashScreen, nullptr);
}

TEST_F(SplashTest, SavedPictureHasTheSplashSize) {
    TForm1 f;
    // The name is given without an extension; the picture is then looked for as splash.bmp, so
    // saving has to add the default extension itself.
    const QString target = dir.filePath("splash");
    prompt.expectSave(target);
    f.SaveSplashscreenPicture1Click();
    QImage saved(target + ".bmp", "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(485, 358));
    ASSERT_EQ(prompt.seen().size(), 1u);
    EXPECT_EQ(prompt.seen()[0].filter, "BMP Image (*.bmp)|*.bmp");
    EXPECT_EQ(prompt.seen()[0].defaultExt, ".bmp");
    // cancelled: nothing saved
    QFile::remove(target + ".bmp");
    // The first picture was removed just above, so a file found after this cancelled prompt could
    // only come from the second call.
    prompt.expectCancel(PromptKind::SaveFile);
    f.SaveSplashscreenPicture1Click();
    EXPECT_FALSE(QFile::exists(target + ".bmp"));
}

TEST_F(SplashTest, ProgramBodyCreatesTheFormsBehindTheSplash) {
    for (bool animation : {true, false}) {
        SCOPED_TRACE(animation);
        // SetUp runs once for the whole test, not per pass, so the second pass would otherwise
        // still see the four pauses of the first.
        gSleeps.clear();
        gProgressAtSleep.clear();
        QFile ini(dir.filePath("pelm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The option switches the animation off, so its value is the inverse of the loop variable:
        // "0" for the animated pass and "1" for the still one.
        ini.write(QByteArray("[PELM]\r\n[Options]\r\nNoAnimationinSplashScreen1=") +
                  (animation ? "0" : "1") + "\r\n");
        ini.close();
        StartedForms forms = StartProgram({});
        ASSERT_NE(forms.main, nullptr);
        EXPECT_EQ(Form1, forms.main);
        EXPECT_EQ(SplashScreen, nullptr);
        // a message box closing while the window is in the tray does not end the program
        EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
        QStringList names;
        for (QWidget* w : forms.others)
            names << w->objectName();
        EXPECT_EQ(names,
                  QStringList({"Form15", "Form6", "Form19", "Form2", "Form5", "Form8", "Form13"}));
        // The animated start makes four pauses of 500 ms, 2000 ms together. The still one makes
        // none, which leaves the loop below with nothing to check in that pass.
        EXPECT_EQ(gSleeps, animation ? QList<int>({500, 500, 500, 500}) : QList<int>());
        for (const QString& p : gProgressAtSleep)
            EXPECT_EQ(p, "starting PELM...");
        EXPECT_EQ(forms.main->NoAnimationinSplashScreen1->isChecked(), !animation);
        EXPECT_EQ(forms.main->windowIconText(), "PELM v0.84 beta Rel. 2");
        EXPECT_EQ(forms.main->windowTitle(), "PELM v0.84 beta Rel. 2 (build 4783) - Noname.ppf");
        // The returned windows belong to the caller. They are deleted inside the loop so that the
        // second start does not run beside the windows of the first.
        qDeleteAll(forms.others);
        delete forms.main;
    }
}

TEST(MMFade, RatesAreKeptInTheirRanges) {
    TMMFade f;
    EXPECT_EQ(f.size(), QSize(75, 75));
    EXPECT_EQ(f.BlendRate(), 32);
    f.setBlendRate(0);
    EXPECT_EQ(f.BlendRate(), 1);
    f.setBlendRate(300);
    EXPECT_EQ(f.BlendRate(), 255);
    // 10 by 10 gives 100 pixels, and the rate of 1000 set next comes back as exactly that number;
    // the lower limit is 1, as for the blend rate.
    f.resize(10, 10);
    f.setDisolvRate(1000);
    EXPECT_EQ(f.DisolvRate(), 100);
    f.setDisolvRate(0);
    EXPECT_EQ(f.DisolvRate(), 1);
}

TEST(MMFade, ForwardEndsOnTheTargetAndBackOnTheStart) {
    TMMFade f;
    f.resize(20, 10);
    const QImage from = solid(20, 10, QColor(200, 10, 0));
    const QImage to = solid(20, 10, QColor(0, 100, 250));
    f.setPicFrom(from);
    f.setPicTo(to);
    f.setBlendRate(80);
    int begins = 0, ends = 0;
    f.OnBegin = [&] { ++begins; };
    f.OnEnd = [&] { ++ends; };
    EXPECT_EQ(f.displayBitmap(), from);
    f.FadeForward();
    EXPECT_EQ(f.displayBitmap(), to);
    // A rate of 80 gives steps 0 to 80, hence 81 weights. Each fits step * 32 / 80 cut to a whole
    // number: step 2 gives 64 / 80 = 0, step 3 gives 96 / 80 = 1, and step 80 gives the full 32.
    EXPECT_EQ(f.lastWeights().size(), 81);
    EXPECT_EQ(f.lastWeights().mid(0, 4), QList<int>({0, 0, 0, 1}));
    EXPECT_EQ(f.lastWeights().last(), 32);
    f.FadeBack();
    EXPECT_EQ(f.displayBitmap(), from);
    // Fading there and back must leave the two pictures in their own places, not swapped, and the
    // unused colours and the stretch setting at their defaults.
    EXPECT_EQ(f.PicFrom(), from);
    EXPECT_EQ(f.PicTo(), to);
    EXPECT_EQ(f.ColorFrom(), QColor(Qt::black));
    EXPECT_EQ(f.ColorTo(), QColor(Qt::white));
    EXPECT_TRUE(f.StretchToFit());
    EXPECT_EQ(begins, 1); // the way back fires no events
    EXPECT_EQ(ends, 1);
    // a middle weight mixes the two pictures
    f.setBlendRate(2);
    f.FadeForward();
    EXPECT_EQ(f.lastWeights(), QList<int>({0, 16, 32}));
}

TEST(MMFade, PaintsItsPictureAsItIs) {
    TMMFade f;
    f.resize(130, 121); // as many rows as the splash's fader
    QImage from(130, 121, QImage::Format_RGB888);
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            // Neighbouring pixels differ in both directions, so a shifted, scaled or skewed row
            // would show. qRgb keeps the low eight bits of each part, so at x = 129 the red value
            // 258 becomes 2.
            from.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
        }
    }
    f.setPicFrom(from);
    f.setPicTo(solid(130, 121, QColor(0, 100, 250)));
    f.setBlendRate(3);
    f.FadeForward();
    f.FadeBack();
    // grab() goes through the control's painting, while displayBitmap() is the picture held
    // inside; the conversion is needed because equality also looks at the format.
    EXPECT_EQ(f.grab().toImage().convertToFormat(QImage::Format_RGB888), f.displayBitmap());
    EXPECT_EQ(f.displayBitmap(), from);
}

TEST(MMFade, AutomaticReverseDissolvesBackToTheStart) {
    TMMFade f;
    f.resize(9, 7);
    f.setColorFrom(QColor(10, 20, 30));
    f.setColorTo(QColor(250, 240, 230));
    // With this set, FadeForward alone also runs the way back, so the start colour is expected
    // right after it, without a call of FadeBack.
    f.AutoReverse = true;
    f.SwapDelay = 0;
    f.setDisolvRate(1000); // more steps than pixels: one pixel per pass
    int resets = 0;
    f.OnReset = [&] { ++resets; };
    f.FadeForward();
    EXPECT_EQ(f.displayBitmap(), solid(9, 7, QColor(10, 20, 30)));
    EXPECT_GE(resets, 3);
    EXPECT_EQ(f.ColorFrom(), QColor(10, 20, 30));
    // the blended way back ends the same
    f.SwapOnReverse = false;
    f.FadeForward();
    EXPECT_EQ(f.displayBitmap(), solid(9, 7, QColor(10, 20, 30)));
}

TEST(MMFade, WithoutStretchingTheControlTakesTheTargetsSize) {
    TMMFade f;
    f.setStretchToFit(false);
    f.setColorFrom(QColor(0, 0, 128));
    const QImage to = solid(30, 12, QColor(255, 255, 0));
    // No start picture is set, so the target alone decides the size: the control leaves its
    // default 75 by 75 for 30 by 12, and the start is ColorFrom filled to that same size.
    f.setPicTo(to);
    EXPECT_EQ(f.size(), QSize(30, 12));
    EXPECT_EQ(f.displayBitmap(), solid(30, 12, QColor(0, 0, 128)));
    f.FadeForward();
    EXPECT_EQ(f.displayBitmap(), to);
    f.FadeBack();
    EXPECT_EQ(f.displayBitmap(), solid(30, 12, QColor(0, 0, 128)));
    EXPECT_FALSE(f.StretchToFit());
}
