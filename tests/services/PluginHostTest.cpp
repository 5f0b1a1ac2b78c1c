// The plug-in host in the main window: the PlugIns menu, loading at start and
// by hand, the unload dialog, clicks, moves, the close, and commands that act
// on the window.
#include "services/PluginHost.h"
#include "MainWindowFixture.h"
#include "TestPlugins.h"
#include "cover/CDCover.h"
#include "cover/CoverDesign.h"
#include "frame/LogPage.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/Multiplex.h"
#include "production/MultiplexPage.h"
#include "production/XmlPage.h"
#include "project/ChapterInputPage.h"
#include "project/Chapters.h"
#include "project/ProjectFixture.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "services/PluginCommands.h"
#include "services/PluginForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <sys/stat.h>

namespace pelm::testing {

namespace {

bool Loaded(const QString& file) {
    // Asks for the library without loading it. A successful answer counts as one more use, so it
    // is closed again to leave the count as it was.
    void* h = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

class PluginHostWindow : public MainWindowFixture {
protected:
    QString plugins() const { return dir.path() + "/plugins"; }
    // The plug-in items of the PlugIns menu: caption and tag.
    QStringList items() const {
        QStringList out;
        // Load Plugin, Unload Plugin and the separator carry no tag and read as 0, so a tag above
        // 0 marks the items of plug-ins.
        for (QAction* a : form->PlugIns1->actions())
            if (a->data().toInt() > 0)
                out << QStringLiteral("%1:%2").arg(a->text()).arg(a->data().toInt());
        return out;
    }
    // Gives null for a tag without an item, so a test may trigger the result only while that
    // plug-in is in the menu.
    QAction* item(int tag) const {
        for (QAction* a : form->PlugIns1->actions())
            if (a->data().toInt() == tag)
                return a;
        return nullptr;
    }
    // A copy of the recording plug-in in the plug-in folder, held by the test.
    PinnedPlugin& recording(const QString& name) {
        // The pins are kept through pointers, so the reference handed out here stays good when the
        // list grows with later copies.
        pins.push_back(std::make_unique<PinnedPlugin>(CopyPlugin("full.dll", plugins(), name)));
        return *pins.back();
    }
    // These references keep the libraries in the process. A test that asks whether the host has
    // freed one must clear the list first.
    std::vector<std::unique_ptr<PinnedPlugin>> pins;
};

} // namespace

TEST_F(PluginHostWindow, StartLoadsThePlugInFolderAndSkipsWhatIsNoPlugIn) {
    recording("full.dll");
    CopyPlugin("minimal.ppi", plugins(), "minimal.ppi");
    CopyPlugin("noinit.dll", plugins(), "noinit.dll");
    WriteWindowsLibrary(plugins() + "/old.dll");
    QFile(plugins() + "/readme.txt").open(QIODevice::WriteOnly);
    // Only a name that ends in a plug-in extension, only in the folder itself.
    const char* skipped[] = {"x.dll.bak", "a.ppi.txt", "my.dll.d/inner.so", "sub/deeper.dll",
                             ".hidden.so"};
    std::vector<PinnedPlugin*> skippedPins;
    for (const char* name : skipped) {
        skippedPins.push_back(&recording(name));
    }
    // The ending counts in capitals too: this is the third plug-in in the menu below.
    recording("shared.SO");
    // A link in the folder to a library outside it is not followed.
    pins.push_back(std::make_unique<PinnedPlugin>(
        CopyPlugin("full.dll", dir.path() + "/elsewhere", "outside.dll")));
    // The target is pinned itself, so its log shows whether the host reached it by way of the
    // link.
    PinnedPlugin& outside = *pins.back();
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere/outside.dll", plugins() + "/linked.dll"));
    // Both messages come during start(), in the order of the sorted folder, so they must be
    // scripted before it.
    prompt.expectMessage(pbOk, "noinit.dll").expectMessage(pbOk, "old.dll");

    // The folder is read in here, so all files have to be in place. Refused files use up no tag:
    // full.dll gets 1, minimal.ppi 2 and, past noinit.dll and old.dll, shared.SO gets 3.
    TForm1& f = start();
    const QList<QAction*> all = f.PlugIns1->actions();
    ASSERT_GE(all.size(), 3);
    EXPECT_EQ(all[0], f.LoadPlugin1);
    EXPECT_EQ(f.LoadPlugin1->text(), "Load Plugin");
    EXPECT_EQ(all[1], f.UnloadPlugin1);
    EXPECT_EQ(f.UnloadPlugin1->text(), "Unload Plugin");
    EXPECT_TRUE(all[2]->isSeparator());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(all[i]->data().toInt(), 0);
    // Sorted without regard to case.
    EXPECT_EQ(items(), QStringList({"Test Plugin:1", "Minimal:2", "Test Plugin:3"}));
    EXPECT_TRUE(prompt.allAnswered());
    for (const char* refused : {"noinit.dll", "old.dll"})
        EXPECT_FALSE(Loaded(plugins() + "/" + refused)) << refused;
    // The host never ran their code.
    for (size_t i = 0; i < skippedPins.size(); ++i)
        EXPECT_FALSE(QByteArray(skippedPins[i]->log()).contains("Init")) << skipped[i];
    EXPECT_FALSE(QByteArray(outside.log()).contains("Init"));

    // A file chosen by hand is loaded only under a plug-in name too.
    prompt.expectOpen(plugins() + "/x.dll.bak").expectMessage(pbOk, "x.dll.bak");
    // Choosing a file by hand does not get round the check of the name: the refused file adds no
    // item and none of its code runs.
    f.LoadPlugin1->trigger();
    EXPECT_EQ(items().size(), 3);
    EXPECT_FALSE(QByteArray(skippedPins[0]->log()).contains("Init"));
    // The same rule for a link chosen by hand: one that leads out of its
    // folder is refused with a message, one to a file beside it loads.
    prompt.expectOpen(plugins() + "/linked.dll")
        .expectMessage(pbOk, "The plug-in " + plugins() +
                                 "/linked.dll was not loaded: it is a "
                                 "link to " +
                                 dir.path() + "/elsewhere/outside.dll, a file outside its folder");
    f.LoadPlugin1->trigger();
    EXPECT_EQ(items().size(), 3);
    EXPECT_FALSE(QByteArray(outside.log()).contains("Init"));
    // The relative target is resolved from the folder of the link, so this one stays inside and is
    // allowed.
    ASSERT_TRUE(QFile::link("minimal.ppi", plugins() + "/beside.ppi"));
    prompt.expectOpen(plugins() + "/beside.ppi");
    f.LoadPlugin1->trigger();
    // The two refusals before it took no tag, so the count goes on from 3 to 4. The link gets an
    // entry of its own although its target is already loaded as number 2.
    EXPECT_EQ(items().last(), "Minimal:4");
    EXPECT_TRUE(prompt.allAnswered());
}

// The loader opens what it is given and waits on a pipe until something
// writes to it: only a regular file reaches it, chosen by hand or at start.
TEST_F(PluginHostWindow, WhatIsNoFileIsRefusedBeforeTheLoaderOpensIt) {
    // No plug-in is copied in this test, so the folder has to be made before the pipe can be put
    // into it.
    QDir().mkpath(plugins());
    const QString pipe = plugins() + "/pipe.so";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(plugins() + "/folder.dll"));
    // The target lies in the same folder, so the rule about links leading outside does not catch
    // it. The kind of file has to be looked up behind the link.
    ASSERT_TRUE(QFile::link("pipe.so", plugins() + "/to pipe.ppi"));
    // No message is scripted, so at start these are passed over in silence, while a choice by hand
    // is answered below. A loader that opened the pipe would hang here.
    TForm1& f = start();
    EXPECT_TRUE(items().isEmpty());
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.so", "it is a pipe, not a file"},
        {"to pipe.ppi", "it is a pipe, not a file"},
        {"folder.dll", "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = plugins() + "/" + c.name;
        // The function returns the bare reason, and the message puts the same words behind the
        // name of the file, so the two cannot drift apart unnoticed.
        EXPECT_EQ(PluginFileRefusal(file), c.reason);
        prompt.expectOpen(file).expectMessage(pbOk, "The plug-in " + file +
                                                        " was not loaded: " + c.reason);
        f.LoadPlugin1->trigger();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(items().isEmpty());
    }
}

// "StartBurning" burns the cue sheet the build left: beside the image, a
// relative image name counted from the program folder as the build counts
// it. With no image named there is nothing to burn, and cdrdao never starts.
TEST_F(PluginHostWindow, StartBurningBurnsTheCueOfTheBuiltImage) {
    TForm1& f = start();
    f.PelmPage->Megabytes->setText("700 MB");
    f.SettingsPage->binfile->setText("my disc.bin");
    // No CD writer here: the burn itself fails, after the cue was named.
    prompt.expectMessage(pbOk, "Burning failed");
    ::FromPlugin("StartBurning", 0, 0, 0);
    // The image was named without a folder, so the cue is looked for under the program folder,
    // with the ending changed and the blank in the name kept.
    EXPECT_EQ(f.BurnPage->burnbinfile->text(), App.AppDir + "/my disc.cue");
    EXPECT_TRUE(prompt.allAnswered());

    // A value of its own in the field shows that the refused command leaves it alone instead of
    // clearing it or naming a new cue.
    f.BurnPage->burnbinfile->setText("/earlier/disc.cue");
    f.SettingsPage->binfile->setText(QString());
    // The count is taken just before the command, so an equal count afterwards means that not one
    // line was logged.
    const int logged = f.LogPage->LogLines().size();
    prompt.expectMessage(pbOk, NoImageToBurnMessage());
    ::FromPlugin("StartBurning", 0, 0, 0);
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_EQ(f.BurnPage->burnbinfile->text(), "/earlier/disc.cue");
    EXPECT_EQ(f.LogPage->LogLines().size(), logged) << "cdrdao never started";
}

TEST_F(PluginHostWindow, DontLoadPlugInsLeavesTheFolderYetLoadPluginWorks) {
    recording("full.dll");
    QFile ini(dir.path() + "/pelm.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The option is read while the window starts, so the file must be written and closed before
    // start().
    ini.write("[Options]\r\nDontloadPlugIns1=1\r\n");
    ini.close();
    TForm1& f = start();
    ASSERT_TRUE(f.DontloadPlugIns1->isChecked());
    EXPECT_TRUE(items().isEmpty());

    // The option holds for the automatic loading alone. The same file loads by hand and gets the
    // first tag, as nothing was loaded before it.
    prompt.expectOpen(plugins() + "/full.dll");
    f.LoadPlugin1->trigger();
    EXPECT_EQ(items(), QStringList({"Test Plugin:1"}));
    // This refers into the list of prompts seen, so it is read before the next prompt adds to that
    // list.
    const PromptRequest& asked = prompt.seen().back();
    EXPECT_EQ(asked.filter, "Pelm Plugin (*.so;*.dll;*.ppi)|*.so;*.dll;*.ppi");
    EXPECT_EQ(asked.initialDir, App.AppDir + "/plugins");

    // A cancelled choice shows no message and leaves the menu as it was.
    prompt.expectCancel(PromptKind::OpenFile);
    f.LoadPlugin1->trigger();
    EXPECT_EQ(items().size(), 1);
}

TEST_F(PluginHostWindow, TagsStayWithTheirEntriesAfterAnUnload) {
    TForm1& f = start();
    PinnedPlugin& a = recording("a.dll");
    PinnedPlugin& b = recording("b.dll");
    PinnedPlugin& c = recording("c.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    f.LoadPlugin(plugins() + "/a.dll"); // the same file twice: two entries, two items
    f.LoadPlugin(plugins() + "/b.dll");
    f.LoadPlugin(plugins() + "/c.dll");
    EXPECT_EQ(items(),
              QStringList({"Test Plugin:1", "Test Plugin:2", "Test Plugin:3", "Test Plugin:4"}));

    // Unload the first a.dll: its row is the first of four same-named rows.
    prompt.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm70*>(form);
        EXPECT_EQ(d->windowTitle(), "Plugins");
        EXPECT_EQ(d->Label1->text(), "Loaded Plugins");
        EXPECT_FALSE(d->Loaded->isVisible());
        EXPECT_EQ(d->CheckListBox1->count(), 4);
        // All four rows show the same caption, so the dialog has to go by the row. Row 0 belongs
        // to tag 1, the first of the two entries for a.dll.
        d->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        d->Button3->click();
        return 1;
    });
    f.UnloadPlugin1->trigger();
    // The items left keep their old tags. Were they numbered anew, a click on the item with tag 3
    // would start another plug-in than before.
    EXPECT_EQ(items(), QStringList({"Test Plugin:2", "Test Plugin:3", "Test Plugin:4"}));
    // An unloaded entry is marked and stays in its place, so the later tags still lead to their
    // own entries.
    EXPECT_TRUE(App.ProgramPlugins.entry(1)->Unloaded);
    EXPECT_FALSE(App.ProgramPlugins.entry(2)->Unloaded) << "the second load of a.dll stays";

    // The clicks go in reverse order, and each library must log exactly one start. A tag that had
    // slipped by one would show up in the wrong log.
    item(4)->trigger();
    item(3)->trigger();
    EXPECT_EQ(c.calls(), QStringList({"StartPlugIn " + App.AppDir}));
    EXPECT_EQ(b.calls(), QStringList({"StartPlugIn " + App.AppDir}));
    EXPECT_TRUE(a.calls().isEmpty());
    // The freed tag 1 is not given out again: after four loads the next is number 5, although only
    // three items are left.
    f.LoadPlugin(plugins() + "/c.dll");
    EXPECT_EQ(items().last(), "Test Plugin:5");
}

TEST_F(PluginHostWindow, TheDialogsCloseStillLoadsThenUnloads) {
    TForm1& f = start();
    PinnedPlugin& a = recording("a.dll");
    recording("b.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    // Started on purpose: an idle plug-in would hear nothing of moves anyway, and the silence at
    // the end would prove nothing. The log is then emptied of this start.
    item(1)->trigger();
    a.clear();
    prompt.expectModal([this](QObject* form) {
        auto* d = qobject_cast<TForm70*>(form);
        // Checked before anything is loaded, so the mark has to survive the change that a new
        // plug-in brings to the list.
        d->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        // The dialog is already running, so the answers for its own file prompts are scripted from
        // inside the handler, each just before its click.
        prompt.expectCancel(PromptKind::OpenFile);
        d->Button2->click(); // cancelled: the dialog stays
        EXPECT_FALSE(d->Loaded->isChecked());
        prompt.expectOpen(plugins() + "/b.dll");
        d->Button2->click();
        // The box tells that the dialog has loaded something. It stayed clear after the cancel and
        // is set by the first successful load.
        EXPECT_TRUE(d->Loaded->isChecked());
        const PromptRequest& asked = prompt.seen().back();
        EXPECT_EQ(asked.initialDir, App.AppDir + "/plugins");
        EXPECT_EQ(asked.filter, "Pelm Plugin (*.so;*.dll;*.ppi)|*.so;*.dll;*.ppi");
        // Leaving by this button carries out both: b.dll appears with tag 2, and the checked a.dll
        // loses its item.
        d->Button1->click();
        return 1;
    });
    f.UnloadPlugin1->trigger();
    EXPECT_EQ(items(), QStringList({"Test Plugin:2"}));
    EXPECT_EQ(App.ProgramPlugins.entry(2)->FileName, plugins() + "/b.dll");
    EXPECT_TRUE(App.ProgramPlugins.entry(1)->Started) << "an unload leaves the flags";

    // The unloaded plug-in hears neither moves nor the close.
    f.show();
    // Started is still set on the unloaded entry, so the host must also look at the unload mark
    // before it sends a position or the close.
    f.move(f.pos() + QPoint(7, 9));
    QApplication::processEvents();
    f.close();
    EXPECT_TRUE(a.calls().isEmpty()) << a.calls().join(", ").toStdString();
}

TEST_F(PluginHostWindow, ClicksStartThenBringToFrontAndTheCloseTellsThemAll) {
    TForm1& f = start();
    PinnedPlugin& a = recording("a.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    f.LoadPlugin(CopyPlugin("minimal.ppi", plugins(), "minimal.ppi"));
    // The first click starts the plug-in, the second finds it started and brings it to the front.
    // PluginClosed then clears that state, so the third click starts it again.
    item(1)->trigger();
    item(1)->trigger();
    ::FromPlugin("PluginClosed", a.handle(), 0, 0);
    item(1)->trigger();
    item(2)->trigger(); // no "StartPlugIn": nothing to start
    EXPECT_FALSE(App.ProgramPlugins.entry(2)->Started);

    f.close();
    // The whole life of the plug-in is compared in one list. FreeForm comes after ClosePlugIn here
    // because PluginClosed had marked a form as open; where that command was not sent, the close
    // ends with ClosePlugIn.
    const QString appDir = App.AppDir;
    EXPECT_EQ(a.calls(), QStringList({"StartPlugIn " + appDir, "BringToFront 0",
                                      "StartPlugIn " + appDir, "ClosePlugIn 0", "FreeForm 0"}));
    // With the pins gone nothing but the host could hold a.dll. The copy of minimal.ppi was not
    // pinned at all, so that it is still loaded is the host's doing.
    pins.clear();
    EXPECT_FALSE(Loaded(plugins() + "/a.dll"));
    EXPECT_TRUE(Loaded(plugins() + "/minimal.ppi")) << "a library without StartPlugIn stays";
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(PluginHostWindow, AMoveReachesOnlyStartedPlugInsThatHaveAnItem) {
    TForm1& f = start();
    PinnedPlugin& started = recording("a.dll");
    PinnedPlugin& idle = recording("b.dll");
    PinnedPlugin& unloaded = recording("c.dll");
    for (const char* name : {"a.dll", "b.dll", "c.dll"})
        f.LoadPlugin(plugins() + "/" + name);
    item(1)->trigger();
    item(3)->trigger();
    // Unload and the removal of the item are done here one by one, without the dialog. The plug-in
    // was started before, so being idle is not what keeps it from hearing the move.
    App.ProgramPlugins.Unload(3);
    f.PlugIns1->removeAction(item(3));
    f.show();
    QApplication::processEvents();
    // Showing the window may already have sent positions, so the logs are emptied and what follows
    // belongs to the move.
    started.clear();
    unloaded.clear();

    f.move(f.pos() + QPoint(13, 17));
    QApplication::processEvents();
    const QRect r = f.frameGeometry();
    const QStringList calls = started.calls();
    // The window system may report one move in several steps. The last four calls are the ones
    // that must match the final frame.
    ASSERT_GE(calls.size(), 4);
    // The far corner is position plus size. QRect::right() and bottom() would each be one less and
    // fail the comparison.
    EXPECT_EQ(
        calls.mid(calls.size() - 4),
        QStringList({QStringLiteral("SetX %1").arg(r.x()), QStringLiteral("SetY %1").arg(r.y()),
                     QStringLiteral("SetX1 %1").arg(r.x() + r.width()),
                     QStringLiteral("SetY1 %1").arg(r.y() + r.height())}));
    EXPECT_TRUE(idle.calls().isEmpty());
    EXPECT_TRUE(unloaded.calls().isEmpty());
}

TEST_F(PluginHostWindow, ClosePelmFromInsideStartPlugInClosesAfterTheCall) {
    TForm1& f = start();
    f.show();
    PinnedPlugin& a = recording("a.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    // From now on the plug-in answers StartPlugIn by sending ClosePelm, so the command arrives
    // while the host is still waiting for StartPlugIn to return.
    a.replyWith("StartPlugIn", "ClosePelm");
    item(1)->trigger();
    EXPECT_TRUE(f.isVisible()) << "not closed under the plug-in's feet";
    // The close was queued and runs here. Closed at once, the host would have freed the library
    // whose code was still to return.
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(a.calls(), QStringList({"StartPlugIn " + App.AppDir, "ClosePlugIn 0"}));
    // The test's own hold on a.dll has to go before the next check can tell whether the host let
    // go of it.
    pins.clear();
    EXPECT_FALSE(Loaded(plugins() + "/a.dll"));
}

TEST_F(PluginHostWindow, AWindowCloseAskedForDuringAPlugInCallComesAfterIt) {
    TForm1& f = start();
    f.show();
    PinnedPlugin& a = recording("a.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    // The other type is chosen first, so that choosing SVCD is a real change. A button that is
    // already on sends no toggled signal.
    f.SettingsPage->VCD1->setChecked(true);
    // The disc type the plug-in sets closes the window while the plug-in's call runs.
    QObject::connect(f.SettingsPage->SVCD, &QRadioButton::toggled, &f, [&f](bool on) {
        // The signal also comes when the button goes off, and only its switching on may close the
        // window.
        if (on)
            f.close();
    });
    // 3 stands for SVCD, as the cases of CommandsActOnTheWindow show. The click thus leads through
    // StartPlugIn, SetVCDType and the signal to close(), all on one stack.
    a.replyWith("StartPlugIn", "SetVCDType", 3);
    item(1)->trigger();
    EXPECT_TRUE(f.isVisible()) << "not closed under the plug-in's feet";
    // The window refused to close during the call and does so by itself now, without being asked a
    // second time.
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(a.calls(), QStringList({"StartPlugIn " + App.AppDir, "ClosePlugIn 0"}));
}

TEST_F(PluginHostWindow, CommandsActOnTheWindow) {
    TForm1& f = start();
    // "SelectPage": 1 to 13 choose a page; other values leave it.
    ::FromPlugin("SelectPage", 0, 13, 0);
    // Reached first so that the 0 after it has a known page to leave unchanged. The 4 then shows
    // that the command still works.
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet13);
    EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), "DEZO Help");
    ::FromPlugin("SelectPage", 0, 0, 0);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet13);
    ::FromPlugin("SelectPage", 0, 4, 0);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet4);

    // "SetVCDType" and "SetTVType": other values change nothing.
    struct Case {
        const char* command;
        int param;
        QRadioButton* checked;
    };
    // The order matters: each value out of range follows a valid one and must leave that button
    // checked, as 4 does after 3 and 0 after 1.
    const Case cases[] = {
        {"SetVCDType", 3, f.SettingsPage->SVCD}, {"SetVCDType", 4, f.SettingsPage->SVCD},
        {"SetVCDType", 1, f.SettingsPage->VCD1}, {"SetVCDType", 0, f.SettingsPage->VCD1},
        {"SetTVType", 2, f.SettingsPage->sNTSC}, {"SetTVType", 3, f.SettingsPage->sNTSC},
        {"SetTVType", 1, f.SettingsPage->sPAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.command).arg(c.param).toStdString());
        ::FromPlugin(c.command, 0, c.param, 0);
        EXPECT_TRUE(c.checked->isChecked());
    }

    // "StartPreview" does nothing while the preview button is disabled (an
    // unexpected dialog fails the test), else opens the preview.
    ASSERT_FALSE(f.TreePage->PreviewMode->isEnabled());
    ::FromPlugin("StartPreview", 0, 0, 0);
    // Enabled by hand, as the project is empty and the command looks at the state of the button
    // alone.
    f.TreePage->PreviewMode->setEnabled(true);
    prompt.expectModal([](QObject* form) {
        EXPECT_EQ(form->objectName(), "PreviewWin");
        return 0;
    });
    ::FromPlugin("StartPreview", 0, 0, 0);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(PluginHostWindow, AChapterPointLandsInTheSelectedMovie) {
    TForm1& f = start();
    ProjectModel& m = App.Project;
    TreeNode* menu = pelm::testing::MakeStillMainMenu(m);
    TreeNode* movie = AddMPEGFile(m, "/v/a.mpg", menu);
    // The times count over two discs and this is the second, so the length of the first is taken
    // off: 3200 - 3000 = 200 seconds, and 80000 - 3000 * 25 = 5000 frames.
    f.ChapterInputPage->ImportStyle->setCurrentText("secs");
    f.ChapterInputPage->morethanone->setChecked(true);
    f.ChapterInputPage->CD1Size->setText("3000");
    f.ChapterInputPage->CD2Size->setText("2800");
    f.ChapterInputPage->ThisIsCD->setText("2");

    m.Tree.select(menu);
    ::FromPlugin("3200;480", 80000, 25000, 3200); // no movie selected: nothing
    m.Tree.select(movie);
    ::FromPlugin("3200;480", 80000, 25000, 3200);
    ::FromPlugin("2999;0", 74975, 25000, 2999); // disc 1's
    const aDetail& d = *movie->data();
    // Adding the movie had already made one chapter. Of the three points sent just one arrived, as
    // the first found no movie and 2999 lies before the 3000 seconds where disc 2 begins.
    ASSERT_EQ(d.Chapters.size(), 2u);
    EXPECT_EQ(d.Chapters[1]->TimeText, "200.480");
    EXPECT_EQ(d.Chapters[1]->Seconds, 200);
    EXPECT_EQ(d.Chapters[1]->Frame, 5000);
    // The new chapter also becomes the current detail, although the movie is what was selected in
    // the tree.
    EXPECT_EQ(m.CurDetail, d.Chapters[1].get());

    prompt.expectMessage(pbOk, "'' is not a valid integer value");
    // Switched off because the next call passes a rate of 0, which the calculation for several
    // discs would divide by. What is left to fail is the conversion of the text.
    f.ChapterInputPage->morethanone->setChecked(false);
    f.ChapterInputPage->ThisIsCD->setText("1");
    ::FromPlugin("sendpicture", 100, 0, 0);
    EXPECT_EQ(d.Chapters.size(), 2u);
}

TEST_F(PluginHostWindow, StartBurningSwitchesOverburnOnAbove815Megabytes) {
    TForm1& f = start();
    for (const auto& [size, overburn] : {std::pair{"815 MB", false}, std::pair{"816 MB", true}}) {
        SCOPED_TRACE(size);
        // Cleared in each round, so a mark found afterwards was set by this command and not left
        // over from the round before.
        f.BurnPage->CDRDAOOverburn->setChecked(false);
        f.SettingsPage->binfile->setText(dir.path() + "/disc.bin");
        f.PelmPage->Megabytes->setText(size);
        // No CD writer here: the burn itself fails, after the settings were made.
        prompt.expectMessage(pbOk, "Burning failed");
        ::FromPlugin("StartBurning", 0, 0, 0);
        EXPECT_EQ(f.BurnPage->CDRDAOOverburn->isChecked(), overburn);
        EXPECT_EQ(f.BurnPage->burnbinfile->text(), dir.path() + "/disc.cue");
    }
}

TEST_F(PluginHostWindow, AJobControlPlugInTakesTheMultiplexJobOnYes) {
    TForm1& f = start();
    PinnedPlugin& other = recording("a.dll");
    pins.push_back(
        std::make_unique<PinnedPlugin>(CopyPlugin("jobcontrol.dll", plugins(), "jobcontrol.dll")));
    PinnedPlugin& jobs = *pins.back();
    f.LoadPlugin(plugins() + "/a.dll");
    f.LoadPlugin(plugins() + "/jobcontrol.dll");
    // The ampersand belongs to the caption the plug-in gives and marks the shortcut key in the
    // menu, so it appears in the text of the action.
    ASSERT_EQ(items(), QStringList({"Test Plugin:1", "&Job Control:2"}));
    f.JobHost = nullptr; // the real plug-in host
    f.SettingsPage->cygwinUtils->setText(QString());
    f.MultiplexPage->mpv->setText(dir.path() + "/in.mpv");
    f.MultiplexPage->mpa->setText(dir.path() + "/in.mpa");
    // The blank in the name is there on purpose: the path must reach the job in quotes or it would
    // fall apart into two arguments.
    f.MultiplexPage->Outputfile->setText(dir.path() + "/out put.mpg");

    const int logged = f.LogPage->LogLines().size();
    prompt.expectMessage(pbYes, "Add to JobControl?");
    f.MultiplexPage->MPlexStart->click();
    // Label, program and parameters are separated by tabs, with one more tab at the end. The
    // parameters come from the same function the page uses, so the quoting is checked by itself on
    // the next line.
    const QString text = "[mplex]\t" + ToolFile("mplex.exe") + "\t" +
                         MplexParams(f.MultiplexPage->mplexSettings()) + "\t";
    EXPECT_TRUE(text.contains("-o \"" + dir.path() + "/out put.mpg\""));
    EXPECT_EQ(jobs.calls(), QStringList({"AddJob [" + text + "]"}));
    EXPECT_TRUE(other.calls().isEmpty()) << "only the job-control plug-in hears of the job";
    EXPECT_EQ(f.LogPage->LogLines().size(), logged) << "nothing ran here";
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(PluginHostWindow, BuildCoverAndXmlCommandsReachTheWindow) {
    TForm1& f = start();
    // "StartVCDxBuild": no burn after the build; the build's own refusal shows.
    f.plusBurn->setChecked(true);
    // The build is steered to the existing XML file, which is then removed, so it gives up with
    // one message before any tool would be needed.
    f.XmlPage->FixXML->setChecked(true);
    QFile::remove(App.AppDir + "/PELM.xml");
    prompt.expectMessage(pbOk, "does not exist");
    ::FromPlugin("StartVCDxBuild", 0, 0, 0);
    // The mark was set before the command, so finding it clear shows that the command switched it
    // off itself, even though the build was refused.
    EXPECT_FALSE(f.plusBurn->isChecked());
    EXPECT_TRUE(prompt.allAnswered());

    // "FrontCoverGen" and "RearCoverGen" open the cover designer on their side.
    for (const auto& [command, rear] :
         {std::pair{"FrontCoverGen", false}, {"RearCoverGen", true}}) {
        SCOPED_TRACE(command);
        // The designer is one shared window. Hidden first, it can be visible afterwards only if
        // this command has opened it.
        CoverDesigner()->hide();
        ::FromPlugin(command, 0, 0, 0);
        EXPECT_TRUE(CoverDesigner()->isVisible());
        // Both commands open the same window, so the caption is what tells the front from the
        // rear.
        EXPECT_EQ(CoverDesigner()->Label1->text(), rear ? RearCoverCaption() : FrontCoverCaption());
    }
    CoverDesigner()->hide();

    // "GetXML": the lines of the XML view, to the caller only.
    PinnedPlugin& a = recording("a.dll");
    f.LoadPlugin(plugins() + "/a.dll");
    // The second line is indented to show that the text is passed on as it stands. The reply is
    // one call whose two line breaks split it into three items.
    f.XmlPage->XMLCode->setPlainText("<videocd>\n  <info/>\n</videocd>");
    ::FromPlugin("GetXML", a.handle(), 0, 0);
    EXPECT_EQ(a.calls(), QStringList({"XML [<videocd>", "  <info/>", "</videocd>]"}));
}

} // namespace pelm::testing
