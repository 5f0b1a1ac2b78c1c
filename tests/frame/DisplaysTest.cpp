// The first tab's credits and system block, the page refresh, the tray icon,
// staying on top and the blinking of a build, on the started main window with
// a fixed machine and a stand-in notification area.
#include "MainWindowFixture.h"
#include "ScopedEnv.h"
#include "Waits.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/Gauges.h"
#include "frame/LogPage.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/credits.h"
#include "platform/QtTrayIcon.h"
#include "platform/ShellExecute.h"
#include "platform/SystemInfo.h"
#include "production/MultiplexPage.h"
#include "project/ProjectModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>

using namespace pelm;
using pelm::testing::WaitUntil;

namespace {

// A fixed machine that notes the thread its processor clock is read on.
class ClockNotingSystemInfo : public FixedSystemInfo {
public:
    double cpuSpeedMHz() override {
        clockThread = QThread::currentThread();
        return FixedSystemInfo::cpuSpeedMHz();
    }
    // Atomic because the measuring thread writes it while the test reads it on the window's
    // thread; null means the clock was not read yet.
    std::atomic<QThread*> clockThread{nullptr};
};

// Starts the main window on the fixed machine and the fake tray icon. Both are put in place before
// start(), since the window uses them while it comes up, and both are taken out again after the
// base class has torn down.
class Displays : public pelm::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        previousInfo = setSystemInfo(&machine);
        // Sizes are in bytes, total first and free second. The qint64 cast matters: 8 << 30 does
        // not fit in a 32-bit int.
        machine.Memory = {qint64(8) << 30, qint64(2) << 30};
        machine.Processors = 4;
        machine.SpeedMHz = 2800;
        machine.ProcessorName = "Fast CPU @ 2.80GHz";
        machine.SystemName = "Debian GNU/Linux 12 (bookworm)";
        // The caller of the factory owns the icon. The test keeps only a raw pointer, which a
        // restart of the window replaces with that of the new icon.
        setTrayIconFactory([this] {
            auto icon = std::make_unique<FakeTrayIcon>();
            tray = icon.get();
            return icon;
        });
        start();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        setTrayIconFactory(nullptr);
        // machine is a member of the fixture, so it must no longer be the installed one when the
        // fixture is destroyed.
        setSystemInfo(previousInfo);
    }
    void show(QWidget* page) { form->PageControl1->setCurrentWidget(page); }
    QColor memoryPixel(int row) const {
        return form->PelmPage->Image3->pixmap().toImage().pixelColor(12, row);
    }

    ClockNotingSystemInfo machine;
    SystemInfo* previousInfo = nullptr;
    FakeTrayIcon* tray = nullptr;
};

// Sends just the press, with no release, straight to the widget. sendEvent returns after the
// handler ran, so the results can be checked on the next line.
void click(QWidget* w) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST_F(Displays, MemoryShowTellsTheMachine) {
    TForm1& f = *form;
    // shown at start-up
    EXPECT_EQ(f.PelmPage->Label31->text(), "Memory: 8388608 KB (8192 MB)");
    EXPECT_EQ(f.PelmPage->Label43->text(), "Free: 2097152 KB (2048 MB)");
    EXPECT_EQ(f.PelmPage->Label71->text(), "Fast CPU @ 2.80GHz");
    EXPECT_EQ(f.PelmPage->Label73->text(), "Debian GNU/Linux 12 (bookworm)");
    // Free is 2 of 8 GB, a quarter, which gives the top 20 of 80 rows the light green; the used
    // part below is dark green. Row 21 is the border and stays unchecked.
    EXPECT_EQ(memoryPixel(1), QColor(192, 220, 192));
    EXPECT_EQ(memoryPixel(20), QColor(192, 220, 192));
    EXPECT_EQ(memoryPixel(22), QColor(0, 128, 0));
    EXPECT_EQ(memoryPixel(79), QColor(0, 128, 0));
    EXPECT_EQ(memoryPixel(80), QColor(Qt::black));

    // shown again with the first tab: little memory left, a German number format
    machine.Memory = {1000000000, 100000000};
    const QLocale previous;
    // A German number format would write the speed with a decimal comma, while the label checked
    // below must keep its point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null where the German locale is not installed; the test then covers
    // QLocale alone and has no C locale to put back.
    const bool cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The clock is measured off the window's thread and shown once known.
    f.PelmPage->CPUSpeed->clear();
    // Leaving the first tab and coming back refreshes its display. The label was emptied
    // beforehand, so the wait below cannot end on the text from start-up.
    show(f.TabSheet2);
    show(f.TabSheet1);
    WaitUntil([&] { return !f.PelmPage->CPUSpeed->text().isEmpty(); });
    // Measuring the clock takes a while: never on the window's thread.
    EXPECT_NE(machine.clockThread.load(), nullptr);
    EXPECT_NE(machine.clockThread.load(), QThread::currentThread());
    if (cLocale)
        std::setlocale(LC_NUMERIC, "C");
    // Both locales are process-wide, so they are put back before the texts are compared and do not
    // reach later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(f.PelmPage->CPUSpeed->text(), "4 CPU, Speed: 2800.00 MHz");
    // The divisions drop the remainder: 1000000000 / 1024 gives 976562 KB, and dividing by 1024
    // again gives 953 MB.
    EXPECT_EQ(f.PelmPage->Label31->text(), "Memory: 976562 KB (953 MB)");
    EXPECT_EQ(f.PelmPage->Label43->text(), "Free: 97656 KB (95 MB)");
    // One tenth is free, so the free part ends at about row 8 of 80. At this low level the colours
    // change to the tooltip background above and red below.
    EXPECT_EQ(memoryPixel(8), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(memoryPixel(10), QColor(255, 0, 0));
    EXPECT_EQ(memoryPixel(79), QColor(255, 0, 0));
    // the shared routine reads the same clock
    EXPECT_EQ(GetCpuSpeedMHz(), 2800);
}

TEST_F(Displays, TheDiscFillGaugeFollowsTheProjectSize) {
    TForm1& f = *form;
    const QImage empty = f.PelmPage->Image2->pixmap().toImage();
    EXPECT_EQ(empty.pixelColor(1, 7), GaugeFaceColor());
    // The label counts a megabyte as 1024 * 1000 bytes, so these 921600000 bytes show as exactly
    // 900 MB.
    App.Project.addBytes(qint64(900) * 1024 * 1000); // 900 MB
    EXPECT_EQ(f.PelmPage->Megabytes->text(), "900 MB");
    const QImage full = f.PelmPage->Image2->pixmap().toImage();
    EXPECT_EQ(full.pixelColor(100, 7), QColor(0, 128, 0));
    // The fill runs from green through yellow to red and ends near column 300: column 299 is still
    // red, and 301 has the empty face again.
    EXPECT_EQ(full.pixelColor(260, 7), QColor(255, 255, 0));
    EXPECT_EQ(full.pixelColor(299, 7), QColor(255, 0, 0));
    EXPECT_EQ(full.pixelColor(301, 7), GaugeFaceColor());
    App.Project.addBytes(-qint64(900) * 1024 * 1000);
    EXPECT_EQ(f.PelmPage->Image2->pixmap().toImage().pixelColor(100, 7), GaugeFaceColor());
}

TEST_F(Displays, CreditsScrollFromBelowAndStartOver) {
    TScrollingCredits& c = *form->PelmPage->ScrollingCredits1;
    EXPECT_EQ(c.size(), QSize(609, 225));
    EXPECT_EQ(c.Interval(), 30);
    EXPECT_EQ(c.CreditsFont().family(), "Tahoma");
    EXPECT_EQ(c.CreditsFont().pixelSize(), 12);
    EXPECT_TRUE(c.timerActive());
    EXPECT_TRUE(c.Credits().first().startsWith("PELM v"));
    const int L = QFontMetrics(c.CreditsFont()).height();
    ASSERT_GT(L, 0);

    c.setCredits({"one", "two", "three"});
    c.setAnimate(true);
    EXPECT_EQ(c.ScrollPosition(), L + 225);
    int ticks = 0;
    // Each tick moves the text by one pixel. With a line height of 15 the position runs from 240
    // to -45 in 285 ticks, which is 4 * 15 + 225. The limit of 1000 ends the loop if the position
    // should stop moving.
    while (c.ScrollPosition() > -3 * L && ticks < 1000) {
        c.TimerTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 4 * L + 225);
    // The jump back needs a position already below -3 * L, so this tick still moves and the next
    // one wraps.
    c.TimerTick();
    EXPECT_EQ(c.ScrollPosition(), -3 * L - 1);
    c.TimerTick();
    EXPECT_EQ(c.ScrollPosition(), L + 225);

    c.setCredits({});
    c.setAnimate(true);
    // With no lines the wrap comes right below zero: for a line height of 15, 241 ticks lead from
    // 240 to -1.
    for (int i = 0; i < L + 226; ++i)
        c.TimerTick();
    EXPECT_EQ(c.ScrollPosition(), -1);
    c.TimerTick();
    EXPECT_EQ(c.ScrollPosition(), L + 225);
    // only the framed box
    const QImage box = c.Picture();
    EXPECT_EQ(box.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(box.pixelColor(300, 100), QColor(Qt::white));
}

TEST_F(Displays, StillCreditsStandFromTheTopMargin) {
    TScrollingCredits c; // the control's own defaults: white on black, framed in white
    EXPECT_EQ(c.size(), QSize(305, 201));
    EXPECT_EQ(c.Interval(), 50);
    EXPECT_FALSE(c.Animate());
    EXPECT_EQ(c.BackgroundColor(), QColor(Qt::black));
    c.setCredits({"HHHH", "II"});
    c.setAnimate(false);
    const QImage pic = c.Picture();
    const QFontMetrics m(c.CreditsFont());
    const int L = m.height();
    // Each line is centred on column 152, the whole-number half of 305, and the first one starts 4
    // pixels down. A text 40 pixels wide would begin at column 132.
    const QRect first(305 / 2 - m.horizontalAdvance("HHHH") / 2, 4, m.horizontalAdvance("HHHH"), L);
    const QRect second(305 / 2 - m.horizontalAdvance("II") / 2, 4 + L, m.horizontalAdvance("II"),
                       L);
    int inside = 0;
    // Leaves out the outermost pixels, because the white frame would otherwise count as stray
    // text.
    for (int y = 1; y < pic.height() - 1; ++y)
        for (int x = 1; x < pic.width() - 1; ++x) {
            if (pic.pixelColor(x, y) == QColor(Qt::black))
                continue;
            // One extra pixel on each side allows for glyph edges that reach past the advance
            // width. ASSERT stops at the first stray pixel instead of reporting each one.
            ASSERT_TRUE(first.adjusted(-1, 0, 1, 0).contains(x, y) ||
                        second.adjusted(-1, 0, 1, 0).contains(x, y))
                << x << "," << y;
            ++inside;
        }
    // Without this check a picture with no text at all would pass.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(pic.pixelColor(304, 200), QColor(Qt::white));
}

TEST_F(Displays, ClicksSwitchBetweenCreditsAndList) {
    TForm1& f = *form;
    f.PelmPage->ScrollingCredits1->setCredits({"a", "b"});
    click(f.PelmPage->ScrollingCredits1);
    EXPECT_TRUE(f.PelmPage->ScrollingCredits1->isHidden());
    EXPECT_FALSE(f.PelmPage->ScrollingCredits1->timerActive());
    EXPECT_FALSE(f.PelmPage->ListBox3->isHidden());
    EXPECT_EQ(f.PelmPage->ListBox3->geometry(), f.PelmPage->ScrollingCredits1->geometry());
    ASSERT_EQ(f.PelmPage->ListBox3->count(), 2);
    EXPECT_EQ(f.PelmPage->ListBox3->item(1)->text(), "b");
    // a hidden box stays still when the first tab is shown again
    show(f.TabSheet2);
    show(f.TabSheet1);
    EXPECT_FALSE(f.PelmPage->ScrollingCredits1->timerActive());
    emit f.PelmPage->ListBox3->itemClicked(f.PelmPage->ListBox3->item(0));
    EXPECT_FALSE(f.PelmPage->ScrollingCredits1->isHidden());
    EXPECT_TRUE(f.PelmPage->ListBox3->isHidden());
    EXPECT_TRUE(f.PelmPage->ScrollingCredits1->timerActive());
    // any other tab stops it, the first one starts it
    show(f.TabSheet3);
    EXPECT_FALSE(f.PelmPage->ScrollingCredits1->timerActive());
    show(f.TabSheet1);
    EXPECT_TRUE(f.PelmPage->ScrollingCredits1->timerActive());
}

TEST_F(Displays, TheViewTabSummarisesTheDisc) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    TreeNode* node = m.Tree.add(m.RootNode, "a.mpg", imgMovie);
    auto movie = std::make_unique<aDetail>();
    movie->FileName = "/v/a.mpg";
    for (auto [s, text] : {std::pair{0, "0.000"}, {75, "75.000"}}) {
        auto c = std::make_unique<aDetail>();
        c->Seconds = s;
        c->TimeText = text;
        movie->Chapters.push_back(std::move(c));
    }
    node->setOwnedData(std::move(movie));
    // Puts these three bars into the opposite of the state expected at the end, so that the page
    // changes have something to undo.
    f.ALProgressBar1->show();
    f.LogPage->ALProgressBar3->show();
    f.LogPage->ALProgressBar2->hide();

    struct Case {
        QRadioButton* disc;
        QString top;
        // Number of entries below the disc. The movie is the last of them, so VCD has one entry
        // ahead of it and SVCD none.
        int children;
    };
    for (const Case& c :
         {Case{f.SettingsPage->VCD1, "VCD", 2}, Case{f.SettingsPage->SVCD, "SVCD", 1}}) {
        SCOPED_TRACE(c.top.toStdString());
        c.disc->setChecked(true);
        // Selecting the page that is already current sends no change signal, so the second pass
        // has to leave the View tab first. A count of one afterwards also shows that the tree was
        // rebuilt and not added to.
        show(f.TabSheet1);
        show(f.TabSheet10);
        ASSERT_EQ(f.ViewPage->TreeView1->topLevelItemCount(), 1);
        QTreeWidgetItem* top = f.ViewPage->TreeView1->topLevelItem(0);
        EXPECT_EQ(top->text(0), c.top);
        ASSERT_EQ(top->childCount(), c.children);
        QTreeWidgetItem* entry = top->child(c.children - 1);
        EXPECT_EQ(entry->text(0), "/v/a.mpg");
        ASSERT_EQ(entry->childCount(), 2);
        EXPECT_EQ(entry->child(1)->text(0), "Chapter 1 after 75.000 seconds (1:15 min)");
        EXPECT_TRUE(top->isExpanded());
        EXPECT_TRUE(entry->isExpanded());
    }
    // every page change gives the "View" and "Log" tabs their usual look
    EXPECT_TRUE(f.ALProgressBar1->isHidden());
    EXPECT_FALSE(f.LogPage->ALProgressBar2->isHidden());
    EXPECT_TRUE(f.LogPage->ALProgressBar3->isHidden());
    EXPECT_TRUE(f.LogPage->ALProgressBar4->isHidden());
}

TEST_F(Displays, TheMPlexTabListsDrivesAndEnablesOnlyWhatCanRun) {
    // neither TMPGEnc nor our own encoder was found at start: its controls
    // stay off whatever the source
    {
        pelm::testing::ScopedEnv path{"PATH", "/usr/bin:/bin"};
        // The search for the encoders happens while the window starts, so the old window goes and
        // a new one comes up while the short PATH is in force.
        form.reset();
        start();
    }
    TForm1& f = *form;
    auto* source = new QLineEdit(&f);
    source->setObjectName("DePlexStream");
    source->setText("/v/a.mpg");
    show(f.TabSheet9);
    const QStringList drives = FillDriveList();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(f.ComboBox2->count(), drives.size());
    // the free space after the drive moves while other programs write: compare the drive only
    EXPECT_EQ(f.ComboBox2->currentText().section(':', 0, 0), drives.first().section(':', 0, 0));
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.MultiplexPage->SaveWAV, f.MultiplexPage->CovertTo, f.MultiplexPage->mpaBit})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // once TMPGEnc is chosen they follow the source
    prompt.expectOpen(dir.filePath("TMPGEnc.exe"));
    f.SettingsPage->Button5Click();
    struct Case {
        QString source;
        bool enabled;
    };
    for (const Case& c : {Case{"/v/a.mpg", true}, Case{"", false}, Case{"/v/b.mpg", true}}) {
        SCOPED_TRACE(c.source.toStdString());
        source->setText(c.source);
        show(f.TabSheet1);
        show(f.TabSheet9);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.MultiplexPage->SaveWAV, f.MultiplexPage->CovertTo, f.MultiplexPage->mpaBit})
            EXPECT_EQ(w->isEnabled(), c.enabled) << w->objectName().toStdString();
    }
}

TEST_F(Displays, TheTrayIconComesOnceWithTheVersionAndGoesOnClose) {
    TForm1& f = *form;
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->Shown);
    EXPECT_EQ(tray->ShowCalls, 1);
    // QIcon has no comparison operator; equal cache keys show that both are copies of the same
    // icon.
    EXPECT_EQ(tray->Icon.cacheKey(), f.IconImage2.cacheKey());
    EXPECT_EQ(tray->Tip, f.Version->text());
    f.AddTrayIcon(); // already there: nothing changes
    EXPECT_EQ(tray->ShowCalls, 1);

    // A version of 70 characters must be cut to 63 for the tip. Clearing Shown makes AddTrayIcon
    // do its work again, which it skips while the icon is there.
    f.Version->setText(QString(70, 'v'));
    tray->Shown = false;
    f.AddTrayIcon();
    EXPECT_EQ(tray->Tip, QString(63, 'v'));

    int closed = 0;
    QObject::connect(&f, &TForm1::closed, [&] { ++closed; });
    f.show();
    App.Project.ProjectChanged = false; // no save question
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(tray->Shown);
    EXPECT_EQ(closed, 1);
}

TEST_F(Displays, BlinkingShowsTheIconsOnTrayWindowAndApplication) {
    TForm1& f = *form;
    auto everywhere = [&](const QIcon& icon) {
        EXPECT_EQ(tray->Icon.cacheKey(), icon.cacheKey());
        EXPECT_EQ(f.windowIcon().cacheKey(), icon.cacheKey());
        EXPECT_EQ(QApplication::windowIcon().cacheKey(), icon.cacheKey());
    };
    for (int ticks : {1, 2}) {
        SCOPED_TRACE(ticks);
        f.StartBlinking();
        f.Timer1Timer();
        everywhere(f.IconImage3); // the first tick shows the alternate icon
        if (ticks == 2) {
            f.Timer1Timer();
            everywhere(f.IconImage2);
        }
        f.EndBlinking(); // from either phase: the normal icon
        everywhere(f.IconImage2);
        // The second pass relies on this: only with the phase reset does its first tick show the
        // alternate icon again.
        EXPECT_FALSE(f.BlinkPhase);
    }
}

TEST_F(Displays, TheWindowGoesToTheTrayAndComesBack) {
    TForm1& f = *form;
    f.show();
    // before the window was ever hidden, "Activate" does nothing
    f.showMinimized();
    f.Activate1->trigger();
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
    f.showNormal();

    f.Deactivate1->trigger();
    EXPECT_TRUE(f.isHidden());
    tray->clickWith(TrayIcon::Click::Single);
    EXPECT_TRUE(f.isHidden());
    tray->clickWith(TrayIcon::Click::Double);
    EXPECT_TRUE(f.isVisible());

    f.Mimimizetotray1->trigger();
    EXPECT_TRUE(f.isHidden());
    f.Activate1->trigger(); // once hidden through the tray it restores each time
    EXPECT_TRUE(f.isVisible());

    tray->clickWith(TrayIcon::Click::Context);
    EXPECT_TRUE(f.PopupMenu2->isVisible());
    f.PopupMenu2->hide();
    QStringList items;
    for (QAction* a : f.PopupMenu2->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items.mid(1), QStringList({"Activate", "Deactivate", "-", "Exit"}));
    EXPECT_FALSE(f.PopupMenu2->actions().first()->isEnabled());
}

TEST_F(Displays, WithoutANotificationAreaTheWindowIsMinimisedInstead) {
    TForm1& f = *form;
    // From here on the fake reports no notification area. A hidden window would have no icon to
    // bring it back, so both menu items must minimise it.
    tray->Available = false;
    f.show();
    for (QAction* item : {f.Mimimizetotray1, f.Deactivate1}) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        EXPECT_FALSE(f.isHidden());
        EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
        // Here Activate restores the window although it was never hidden, unlike after the plain
        // showMinimized() in the test before.
        f.Activate1->trigger();
        EXPECT_FALSE(f.windowState() & Qt::WindowMinimized);
    }
}

TEST_F(Displays, AlwaysOnTopKeepsThePlace) {
    TForm1& f = *form;
    f.setGeometry(40, 50, 900, 650);
    f.show();
    const QRect place = f.geometry();
    ASSERT_FALSE(f.Alwaysontop1->isChecked());
    f.Alwaysontop1->trigger();
    EXPECT_TRUE(f.Alwaysontop1->isChecked());
    // Qt hides a window when its flags change, so the menu item has to show it again and keep its
    // geometry; the checks below cover both.
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.geometry(), place);
    EXPECT_TRUE(f.isVisible());
    // a program started and waited for leaves the band only for its run
    ShellExecuteAndWait("true", "");
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    f.Alwaysontop1->trigger();
    EXPECT_FALSE(f.Alwaysontop1->isChecked());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.geometry(), place);
    EXPECT_TRUE(f.isVisible());
}
