// Closing the main window while a handler waits in a question, a dialog or a
// run of its own: the window closes once the handler is done, and the
// program, started offscreen, ends once its box is answered.
#include "MainWindowFixture.h"
#include "Waits.h"
#include "frame/ToolRun.h"
#include "platform/HandlerGuard.h"
#include "platform/HandlerScope.h"
#include "platform/QtPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

using WhileWaiting = std::function<void()>;

// The window manager's close of `window`.
void CloseFromOutside(QWidget& window) {
    // The event goes to the native window, not the widget, so it enters Qt where a close from the
    // platform does. windowHandle() is null until the native window exists, so the widget must
    // have been shown first.
    QCloseEvent close;
    QApplication::sendEvent(window.windowHandle(), &close);
}

// Runs `inside` once the dialog the prompt layer opens is up, then ends it.
void OnceOpen(const WhileWaiting& inside, const std::function<void(QWidget&)>& end) {
    // Call this before the call that blocks: the zero timer only fires once an event loop runs,
    // which is then the dialog's own. Both functions are captured by value because this function
    // has returned by that time.
    QTimer::singleShot(0, [inside, end] {
        QWidget* open = QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        inside();
        // Ending the dialog comes last, so that everything in `inside` happens while the handler
        // is still waiting.
        end(*open);
    });
}

class CloseWhileWaiting : public pelm::testing::MainWindowFixture {};

} // namespace

// Each case blocks in its own way and calls `inside` during the wait. The close arrives there,
// must leave the window shown and the settings unwritten, and takes effect only after the handler
// has returned.
TEST_F(CloseWhileWaiting, TheWindowClosesOnceTheHandlerThatWaitsIsDone) {
    QDialog form;
    const struct {
        const char* what;
        std::function<void(const WhileWaiting&)> wait;
    } cases[] = {
        {"a message box",
         [](const WhileWaiting& inside) {
             OnceOpen(inside, [](QWidget& box) {
                 qobject_cast<QMessageBox*>(&box)->buttons().first()->click();
             });
             MessageBox("The project file is damaged at byte 4.", "PELM");
         }},
        {"a modal form",
         [&form](const WhileWaiting& inside) {
             OnceOpen(inside, [](QWidget& open) { qobject_cast<QDialog*>(&open)->accept(); });
             ShowModalForm(&form);
         }},
        {"a file dialog",
         [](const WhileWaiting& inside) {
             // Rejecting ends the file dialog with no file chosen, so no project name is needed
             // here.
             OnceOpen(inside, [](QWidget& open) { qobject_cast<QDialog*>(&open)->reject(); });
             PromptOpenFile("Load Project", "PELM Project|*.ppf");
         }},
        {"a tool run",
         [](const WhileWaiting& inside) {
             // The shell prints two lines, and only "first" triggers the close, so it is sent once
             // and from within the run's line callback.
             RunTool("/bin/sh", "-c \"echo first; echo second\"",
                     [&](qint64, const QString& line, bool&) {
                         if (line == "first") {
                             inside();
                         }
                     });
         }},
        {"events let through while it works",
         [](const WhileWaiting& inside) {
             // No dialog here: the timer is queued first, and processEvents then runs it in the
             // middle of the handler.
             QTimer::singleShot(0, inside);
             QApplication::processEvents();
         }},
    };
    QtPrompt qt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = start();
        f.show();
        int closed = 0;
        QObject::connect(&f, &TForm1::closed, [&] { ++closed; });
        const QString settings = dir.filePath("pelm.ini");
        // A settings file left by the previous case would hide an early write and satisfy the last
        // check, so each case begins without one.
        QFile::remove(settings);
        // Both flags start at the failing value, so a case whose `inside` never runs fails instead
        // of passing unnoticed.
        bool shownAfterTheClose = false;
        bool settingsAfterTheClose = true;
        // The real Qt prompts replace the ones in place for the length of the handler, since the
        // cases need dialogs that truly open. The earlier ones are put back below.
        Prompt* scripted = setPrompts(&qt);
        // A handler, as a button's click runs it.
        Guarded([&] {
            c.wait([&] {
                CloseFromOutside(f);
                // Gives a close that was merely queued the chance to happen too early, before the
                // two flags are read.
                QApplication::processEvents();
                shownAfterTheClose = f.isVisible();
                settingsAfterTheClose = QFile::exists(settings);
            });
        });
        setPrompts(scripted);
        EXPECT_TRUE(shownAfterTheClose);
        EXPECT_FALSE(settingsAfterTheClose);
        // The close may still need the event loop after the handler returns. The count is then
        // checked for exactly one, so a second close signalled by then fails too.
        pelm::testing::WaitUntil([&] { return closed > 0; });
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(QFile::exists(settings));
    }
}

namespace {

struct Case {
    const char* what;
    bool noTools;        // the tools folder is empty
    bool namedAtStart;   // the damaged project is named on the command line
    bool chosenWithLoad; // the damaged project is chosen with Load Project
    const char* closeAt; // a part of the box's text
};

// The file is closed when `f` goes out of scope, so the bytes are on disk before the program is
// started.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Runs the real program as a process of its own, three boxes times two ways of closing, and judges
// it by its exit, its error output and the settings file it leaves.
TEST(ProgramEnd, ClosingTheWindowWhileABoxIsOpenEndsTheProgramOnceTheBoxIsAnswered) {
    const Case cases[] = {
        {"a note of the start-up (no VCDImager)", true, false, false, "path to VCDImager"},
        {"the refusal of a damaged project named on the command line", false, true, false,
         "damaged"},
        {"the refusal of a damaged project chosen with Load Project", false, false, true,
         "damaged"},
    };
    for (const char* closeBy : {"window", "command"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", closed by " + closeBy);
            QTemporaryDir home;
            QTemporaryDir user;
            ASSERT_TRUE(home.isValid() && user.isValid());
            ASSERT_TRUE(QDir(home.path()).mkdir("plugins"));
            ASSERT_TRUE(QFile::copy(PELM_CLOSE_PLUGIN, home.filePath("plugins/close.dll")));
            QByteArray settings = "[Options]\nNoAnimationinSplashScreen1=1\n[PELM]\n";
            if (c.noTools) {
                ASSERT_TRUE(QDir(user.path()).mkdir("no-tools"));
                // Lands in the [PELM] section because that header is the last line of the settings
                // so far.
                settings += "cygwinPath=" + user.filePath("no-tools/").toUtf8() + "\n";
            }
            Write(home.filePath("pelm.ini"), settings);
            const QString damaged = user.filePath("damaged.ppf");
            Write(damaged, "not a project\n");

            QProcess pelm;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PELM_HOME", home.path());
            env.insert("XDG_DATA_HOME", user.filePath("data"));
            env.insert("XDG_CONFIG_HOME", user.filePath("config"));
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("PELM_CLOSE_BY", closeBy);
            env.insert("PELM_CLOSE_AT", c.closeAt);
            if (c.chosenWithLoad) {
                env.insert("PELM_LOAD", damaged);
            }
            pelm.setProcessEnvironment(env);
            pelm.setWorkingDirectory(user.path());
            QStringList args{"/nocheck"};
            if (c.namedAtStart) {
                args << "/l" << damaged;
            }
            pelm.start(PELM_PROGRAM, args);
            ASSERT_TRUE(pelm.waitForStarted());
            // A bound for a program that never ends, not a measure of speed.
            const bool ended = pelm.waitForFinished(120000);
            // After a kill, `ended` stays false, so the run still fails below, but with the log
            // collected up to then.
            if (!ended) {
                pelm.kill();
                pelm.waitForFinished();
            }
            const QString log = QString::fromLocal8Bit(pelm.readAllStandardError());
            EXPECT_TRUE(ended) << "the program stayed without its window";
            EXPECT_EQ(pelm.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(pelm.exitCode(), 0);
            // The box was answered, and only then did the window close.
            QStringList steps;
            for (const QString& line : log.split('\n')) {
                // Other output is skipped and order and repeats are kept: "asked", a warning,
                // "answered", "closed" gives the three expected steps, while a second "asked"
                // would not match.
                if (line == "asked" || line == "answered" || line == "closed") {
                    steps << line;
                }
            }
            EXPECT_EQ(steps, (QStringList{"asked", "answered", "closed"})) << log.toStdString();
            // The close wrote every setting.
            QFile written(home.filePath("pelm.ini"));
            // The file written before the start has no TMPGEncPath key, so finding one shows that
            // the program saved its settings.
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().contains("TMPGEncPath=")) << "no settings written";
        }
    }
}
