// The plug-in host without a window: loading, the commands of FromPlugin and
// their checks, and the deferred work.
#include "TestPlugins.h"
#include "frame/AppState.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPrompt.h"
#include "services/PluginCommands.h"
#include "services/PluginHost.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace pelm::testing {

namespace {

// Records what the window would be asked to do.
struct FakeWindow : PluginCommandTarget {
    // Answers appDir(). SendPicture takes its tool.bmp from this folder, so the picture test saves
    // the file here.
    QString dir;
    // Holds the operations in the order they were asked for, parameters included, so one
    // comparison checks both what happened and what did not. Chapters go to their own list
    // instead.
    QStringList calls;
    // Position and size, not two corners: the expected SetX1 and SetY1 are 10 + 300 = 310 and 20 +
    // 200 = 220, one more than QRect::right() and bottom() would give.
    QRect frame{10, 20, 300, 200};
    QStringList xml;
    ChapterImportSettings import;
    bool movie = true;
    std::vector<std::unique_ptr<aDetail>> chapters;

    QString appDir() const override { return dir; }
    void startBurning() override { calls << "startBurning"; }
    void startVCDxBuild() override { calls << "startVCDxBuild"; }
    void startPreview() override { calls << "startPreview"; }
    void frontCoverGen() override { calls << "frontCoverGen"; }
    void rearCoverGen() override { calls << "rearCoverGen"; }
    void language(PluginCommand word) override {
        // Logs the distance from LEnglish, so the expected numbers depend on the language words
        // standing in one unbroken row of the enum: LPortu gives 7, LSwedish 9.
        calls << QStringLiteral("language %1").arg(int(word) - int(PluginCommand::LEnglish));
    }
    void closeWindow() override { calls << "closeWindow"; }
    QRect windowFrame() const override { return frame; }
    QStringList xmlLines() const override { return xml; }
    void setVCDType(int p) override { calls << QStringLiteral("setVCDType %1").arg(p); }
    void setTVType(int p) override { calls << QStringLiteral("setTVType %1").arg(p); }
    void selectPage(int p) override { calls << QStringLiteral("selectPage %1").arg(p); }
    bool movieSelected() const override { return movie; }
    ChapterImportSettings chapterImportSettings() const override { return import; }
    void addChapter(std::unique_ptr<aDetail> c) override { chapters.push_back(std::move(c)); }
    void log(const QString& line) override { calls << "log " + line; }
};

// Whether the library `file` is loaded in this process.
bool Loaded(const QString& file) {
    // RTLD_NOLOAD finds a library that is already in the process and loads nothing. A hit still
    // adds a reference, which dlclose has to give back, or the question itself would keep the
    // library loaded.
    void* h = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

class PluginCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.dir = dir.path();
        // The host lives in the global App and outlasts a single test. After the reset tags count
        // from 1 again, which the tests with fixed tags rely on.
        App.ProgramPlugins.reset();
        App.ProgramPlugins.setTarget(&window);
    }
    void TearDown() override {
        // The window is a member of the fixture and dies with it, so the global host must let go
        // of the pointer first.
        App.ProgramPlugins.setTarget(nullptr);
        App.ProgramPlugins.reset();
        // Catches dialogs that no test step expected, also in tests that do not look at the prompt
        // themselves.
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
    }
    // A fresh copy of the recording plug-in, loaded by the host.
    TPlugIn* loadRecording(std::unique_ptr<PinnedPlugin>& pin, const QString& name = "full.dll") {
        // A copy under another name is a library of its own with its own handle and log, so two of
        // them can be told apart in one test.
        const QString file = CopyPlugin("full.dll", dir.path() + "/plugins", name);
        // The pin holds the library beside the host, so its log can still be read after the host
        // has unloaded it. Both hold the same library, hence the equal handles.
        pin = std::make_unique<PinnedPlugin>(file);
        return App.ProgramPlugins.LoadPlugin(file, dir.path());
    }
    static void call(const char* command, intptr_t value = 0, int param = 0, int seconds = 0) {
        ::FromPlugin(command, value, param, seconds);
    }

    QTemporaryDir dir;
    FakeWindow window;
    ScriptedPrompt prompt;
};

} // namespace

TEST_F(PluginCommands, LoadingRecordsNameVersionAndTheVersionRecord) {
    const QString minimal = CopyPlugin("minimal.ppi", dir.path(), "minimal.ppi");
    TPlugIn* m = App.ProgramPlugins.LoadPlugin(minimal, dir.path());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name, "Minimal");
    EXPECT_EQ(m->Version, 0);
    EXPECT_EQ(m->Release, 1);
    EXPECT_EQ(m->CompName, "");
    EXPECT_FALSE(m->StartPlugIn);
    EXPECT_FALSE(m->FromPelm);
    // The version record is filed under the component name. This plug-in gives an empty one, so
    // there is no section to write and the file is not even created.
    EXPECT_FALSE(QFile::exists(dir.path() + "/pelm.ini")) << "no component, no record";

    std::unique_ptr<PinnedPlugin> pin;
    TPlugIn* full = loadRecording(pin);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Tag, 2);
    EXPECT_EQ(full->Handle, pin->handle());
    // Comparing the whole log also shows that loading calls Init once, with the full path of the
    // file, and no other entry that the plug-in logs.
    EXPECT_EQ(QString::fromUtf8(pin->log()), "Init " + dir.path() + "/plugins/full.dll\n");
    IniFile ini(dir.path() + "/pelm.ini");
    EXPECT_EQ(ini.readString("TestComp", "Version", ""), "3");
    EXPECT_EQ(ini.readString("TestComp", "Release", ""), "7");
}

TEST_F(PluginCommands, AFileThatIsNoPlugInIsSkippedWithOneMessage) {
    struct Case {
        const char* name;
        QString file;
        QString reason;
    };
    // The first and the last cannot be opened at all. The two in the middle do open and fail on a
    // required entry, so the host has to close them again.
    const Case cases[] = {
        {"a Windows library", WriteWindowsLibrary(dir.path() + "/old.dll"),
         "old.dll was not loaded"},
        {"a library without Init", CopyPlugin("noinit.dll", dir.path(), "noinit.dll"),
         "has no entry \"Init\""},
        {"a library without GetName", CopyPlugin("noname.dll", dir.path(), "noname.dll"),
         "has no entry \"GetName\""},
        {"a file that is not there", dir.path() + "/gone.dll", "gone.dll was not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a prompt of its own, so the count of messages below starts at zero and
        // one message per file can be demanded.
        ScriptedPrompt answers;
        answers.expectMessage(pbOk, c.file);
        EXPECT_EQ(App.ProgramPlugins.LoadPlugin(c.file, dir.path()), nullptr);
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_TRUE(answers.messages()[0].contains(c.reason))
            << answers.messages()[0].toStdString();
        EXPECT_TRUE(answers.failures().isEmpty());
        EXPECT_TRUE(App.ProgramPlugins.PluginList().empty());
        EXPECT_FALSE(Loaded(c.file)) << "the library is closed again";
    }
}

TEST_F(PluginCommands, CommandWordsMatchExactlyAndInOrder) {
    const char* words[] = {"SendPicture",   "StartBurning", "StartVCDxBuild", "StartPreview",
                           "FrontCoverGen", "RearCoverGen", "OpenHelpFile",   "OpenNHelpFile",
                           "LEnglish",      "LGerman",      "LHebrew",        "LSpanish",
                           "LItalian",      "LDutch",       "LFrench",        "LPortu",
                           "LDanish",       "LSwedish",     "ClosePelm",      "PluginClosed",
                           "SendXY",        "GetXML",       "SendXML",        "SetVCDType",
                           "SetTVType",     "SelectPage"};
    // The position in the list is cast to the enum, so a word put in the middle of either one
    // shifts all that follow and fails here.
    for (int i = 0; i < int(std::size(words)); ++i) {
        SCOPED_TRACE(words[i]);
        EXPECT_EQ(PluginCommandOf(words[i]), PluginCommand(i));
        // A word that is not known is not dropped but taken for a chapter point. A wrong case or a
        // trailing blank therefore ends in the chapter parser, as "sendpicture" does in the tests
        // below.
        EXPECT_EQ(PluginCommandOf(QString(words[i]).toLower()), PluginCommand::ChapterPoint);
        EXPECT_EQ(PluginCommandOf(QString(words[i]) + " "), PluginCommand::ChapterPoint);
    }
}

TEST_F(PluginCommands, EachCommandReachesItsOperation) {
    struct Case {
        const char* command;
        int param;
        QStringList calls;
    };
    // An empty list means the word is accepted and asks nothing of the window, as with the two
    // help words and SendXML.
    const Case cases[] = {
        {"StartBurning", 0, {"startBurning"}},
        {"StartVCDxBuild", 0, {"startVCDxBuild"}},
        {"StartPreview", 0, {"startPreview"}},
        {"FrontCoverGen", 0, {"frontCoverGen"}},
        {"RearCoverGen", 0, {"rearCoverGen"}},
        {"OpenHelpFile", 0, {}},
        {"OpenNHelpFile", 0, {}},
        {"LEnglish", 0, {"language 0"}},
        {"LPortu", 0, {"language 7"}},
        {"LSwedish", 0, {"language 9"}},
        {"SendXML", 0, {}},
        {"SetVCDType", 2, {"setVCDType 2"}},
        {"SetTVType", 1, {"setTVType 1"}},
        {"SelectPage", 13, {"selectPage 13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The log grows over the whole test, so without this each case would also see the calls of
        // the cases before it.
        window.calls.clear();
        call(c.command, 0, c.param);
        EXPECT_EQ(window.calls, c.calls);
    }
}

TEST_F(PluginCommands, ChapterPointsAreAddedOnlyToASelectedMovie) {
    window.import.style = "frames";
    // The text becomes the time with a point for the semicolon, and the value is kept as the
    // frame: 300 is 12 * 25000 / 1000.
    call("12;480", 300, 25000);
    ASSERT_EQ(window.chapters.size(), 1u);
    EXPECT_EQ(window.chapters[0]->TimeText, "12.480");
    EXPECT_EQ(window.chapters[0]->Frame, 300);

    window.movie = false;
    call("13;0", 325, 25000);
    // The movie is looked for before the text is converted, so bad text raises no dialog here. An
    // unexpected one would fail in TearDown.
    call("sendpicture", 100); // would be a conversion error with a movie
    EXPECT_EQ(window.chapters.size(), 1u);
}

TEST_F(PluginCommands, ErrorsAreShownAndNeverReachThePlugIn) {
    struct Case {
        const char* command;
        ChapterImportSettings import;
        int param;
        const char* message;
    };
    // The rate is divided by when the movie spans more than one disc, so this setting together
    // with a parameter of 0 provokes the arithmetic error.
    ChapterImportSettings zeroRate;
    zeroRate.moreThanOne = true;
    // The first text has no semicolon, so the part behind it is empty and the message quotes ''
    // rather than the word. In the second, 12 converts and '4x' does not.
    const Case cases[] = {
        {"sendpicture", {}, 25000, "'' is not a valid integer value"},
        {"12;4x", {}, 25000, "'4x' is not a valid integer value"},
        {"12;0", zeroRate, 0, "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window.import = c.import;
        prompt.expectMessage(pbOk, c.message);
        // The plug-in calls through a plain function and cannot be expected to catch C++
        // exceptions, so the error must end in a message and the call must return normally.
        EXPECT_NO_THROW(call(c.command, 100, c.param));
        EXPECT_TRUE(window.chapters.empty());
    }
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(PluginCommands, RepliesGoOnlyToALoadedCaller) {
    std::unique_ptr<PinnedPlugin> pin;
    TPlugIn* p = loadRecording(pin);
    ASSERT_TRUE(p);
    window.xml = QStringList{"<?xml version=\"1.0\"?>", "<videocd/>"};
    // Two pixels with different channels reveal the byte order: red arrives as 00 00 ff ff and (0,
    // 128, 255) as ff 80 00 ff, blue first. The 8 before them is 2 pixels of 4 bytes.
    QImage tool(2, 1, QImage::Format_RGB32);
    tool.setPixel(0, 0, qRgb(255, 0, 0));
    tool.setPixel(1, 0, qRgb(0, 128, 255));
    ASSERT_TRUE(tool.save(dir.path() + "/tool.bmp", "BMP"));

    // A value that is no loaded plug-in's handle: nothing happens.
    for (const char* command : {"SendPicture", "SendXY", "GetXML", "PluginClosed"}) {
        SCOPED_TRACE(command);
        call(command, 100);
        call(command, p->Handle + 1);
    }
    EXPECT_TRUE(pin->calls().isEmpty());

    call("SendPicture", p->Handle);
    call("GetXML", p->Handle);
    call("SendXY", p->Handle);
    // The four corner values come from one SendXY. The XML is a single reply, but it holds a line
    // break and so takes two items of the list.
    EXPECT_EQ(pin->calls(),
              QStringList({"Picture 2 1 8 00 00 ff ff ff 80 00 ff", "XML [<?xml version=\"1.0\"?>",
                           "<videocd/>]", "SetX 10", "SetY 20", "SetX1 310", "SetY1 220"}));

    // Without the picture file the caller gets nothing and the user an error.
    QFile::remove(dir.path() + "/tool.bmp");
    pin->clear();
    prompt.expectMessage(pbOk, "Datei " + dir.path() + "/tool.bmp kann nicht geöffnet werden");
    call("SendPicture", p->Handle);
    EXPECT_TRUE(pin->calls().isEmpty());
}

TEST_F(PluginCommands, PluginClosedReportsTheCallersFormAsOpen) {
    std::unique_ptr<PinnedPlugin> pinA, pinB;
    TPlugIn* a = loadRecording(pinA, "a.dll");
    TPlugIn* b = loadRecording(pinB, "b.dll");
    App.ProgramPlugins.Click(a->Tag, dir.path());
    App.ProgramPlugins.Click(b->Tag, dir.path());
    // A handle that belongs to no entry must leave both started plug-ins as they are.
    call("PluginClosed", 12345);
    EXPECT_TRUE(a->Started && b->Started);
    call("PluginClosed", a->Handle);
    EXPECT_FALSE(a->Started);
    EXPECT_TRUE(a->FormOpen);
    EXPECT_TRUE(b->Started);
    EXPECT_FALSE(b->FormOpen);

    // Unloaded, the handle is no longer a plug-in's.
    App.ProgramPlugins.Unload(b->Tag);
    // The entry can still be read after the unload, but its handle no longer finds it: Started
    // stays set, and SendXY adds nothing to the one logged StartPlugIn.
    call("PluginClosed", b->Handle);
    call("SendXY", b->Handle);
    EXPECT_TRUE(b->Started);
    EXPECT_EQ(pinB->calls(), QStringList({"StartPlugIn " + dir.path()}));
}

TEST_F(PluginCommands, ClosingAndUnloadingWaitUntilThePlugInHasReturned) {
    call("ClosePelm");
    EXPECT_TRUE(window.calls.isEmpty()) << "the caller's code is still running";
    // The close was only queued. Running the event loop stands for the moment after the plug-in
    // has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.calls, QStringList({"closeWindow"}));

    std::unique_ptr<PinnedPlugin> pin;
    TPlugIn* p = loadRecording(pin);
    const QString file = p->FileName;
    {
        // Stands for a plug-in call on the stack. An unload inside it marks the entry at once,
        // which stops further sends, but puts off freeing the library.
        PluginHost::CallScope inside(App.ProgramPlugins);
        App.ProgramPlugins.Unload(p->Tag);
        EXPECT_TRUE(p->Unloaded);
        EXPECT_FALSE(App.ProgramPlugins.Send(*p, "SetX", 1)) << "nothing reaches it any more";
    }
    // With the pin still held the library would stay loaded whatever the host did, and the last
    // check could not succeed. The scope has ended by now, yet the freeing waits for the event
    // loop.
    pin.reset(); // only the host holds the library now
    EXPECT_TRUE(Loaded(file)) << "not freed while a plug-in call is on the stack";
    QCoreApplication::processEvents();
    EXPECT_FALSE(Loaded(file)) << "freed once the call was over";
}

TEST_F(PluginCommands, ACallFromAnotherThreadIsRefusedAndLogged) {
    // The join makes sure the refusal is over before the checks. Its log line is handed to the
    // main thread, so the window hears of it once events are processed here.
    std::thread([] { ::FromPlugin("StartBurning", 0, 0, 0); }).join();
    EXPECT_TRUE(window.calls.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(window.calls.size(), 1);
    EXPECT_TRUE(window.calls[0].startsWith("log ") && window.calls[0].contains("StartBurning") &&
                window.calls[0].contains("another thread"))
        << window.calls[0].toStdString();
}

TEST(OverburnNeeded, AboveEightHundredFifteenMegabytes) {
    // The limit itself still fits: 815 needs no overburn, 816 does. The number is read from the
    // text, so text without one throws instead of counting as 0.
    EXPECT_TRUE(OverburnNeeded("816 MB"));
    EXPECT_FALSE(OverburnNeeded("815 MB"));
    EXPECT_FALSE(OverburnNeeded("0 MB"));
    EXPECT_THROW(OverburnNeeded("many MB"), EConvertError);
}

// The cue sheet the build left beside its image: a relative image name counts
// from the program folder, where the build runs, never from the folder the
// program was started in; no image named, nothing to burn.
TEST(StartBurningCue, IsTheCueTheBuildLeft) {
    // A .bin ending is replaced, and a name without one gets .cue added. Relative names are joined
    // to the program folder and tidied: sub/../out becomes out, and a leading dash ends up behind
    // the folder.
    const struct {
        const char* bin;
        const char* cue;
    } cases[] = {
        {"/out/disc.bin", "/out/disc.cue"},  {"/out/my disc", "/out/my disc.cue"},
        {"disc.bin", "/app dir/disc.cue"},   {"sub/../out/disc.bin", "/app dir/out/disc.cue"},
        {"-disc.bin", "/app dir/-disc.cue"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        EXPECT_EQ(StartBurningCue(QString::fromUtf8(c.bin), "/app dir"), QString::fromUtf8(c.cue));
    }
}

} // namespace pelm::testing
