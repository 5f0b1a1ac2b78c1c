// The main window's side of the language, plug-in and online services: the
// plug-in menu and the online services page, wired to the window.
#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/LogPage.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "production/JobHandOff.h"
#include "services/OnlineServicesPage.h"
#include "services/PluginCommandsOnWindow.h"
#include "services/PluginForm.h"
#include "services/PluginHost.h"
#include "services/SelfUpdate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMoveEvent>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>

namespace pelm {

namespace {

// The tag of a PlugIns item: the plug-in's load number, 0 for the fixed items.
int TagOf(const QAction* item) {
    // Items without stored data give an invalid QVariant, which toInt() turns into 0. The fixed
    // items rely on this, as nothing sets their data.
    return item->data().toInt();
}

// The job-control message reaches the plug-in through the program's plug-in host.
class PluginListHost : public JobControlHost {
public:
    // pluginIndex is a position in the plug-in list, not a plug-in's tag. With three plug-ins, 0
    // to 2 are delivered; -1 or 3 is dropped without an error.
    void FromPelm(int pluginIndex, const char* command, std::intptr_t data) override {
        const auto& list = App.ProgramPlugins.PluginList();
        if (pluginIndex >= 0 && std::size_t(pluginIndex) < list.size()) {
            App.ProgramPlugins.Send(*list[std::size_t(pluginIndex)], command, data);
        }
    }
};

} // namespace

// False means that no plug-in call is running and closing may go on. True means that the close was
// put off: close() is called again once the plug-in code has returned.
bool TForm1::closeOutsidePlugins() {
    if (!App.ProgramPlugins.insidePlugin()) {
        return false;
    }
    // The QPointer turns null if the window is destroyed before the callback runs, so close()
    // isn't called on a dead window.
    App.ProgramPlugins.runOutsidePlugins([self = QPointer<TForm1>(this)] {
        if (self) {
            self->close();
        }
    });
    return true;
}

void TForm1::buildServicesControls() {
    // Static, because ProgramJobHost() keeps the pointer after this method has returned.
    static PluginListHost pluginList;
    ProgramJobHost() = &pluginList;
    // The plug-in list starts empty with the window, before any plug-in loads.
    App.ProgramPlugins.reset();
    new PluginCommandsOnWindow(*this);

    LoadPlugin1 = PlugIns1->addAction(QStringLiteral("Load Plugin"));
    LoadPlugin1->setObjectName(QStringLiteral("LoadPlugin1"));
    UnloadPlugin1 = PlugIns1->addAction(QStringLiteral("Unload Plugin"));
    UnloadPlugin1->setObjectName(QStringLiteral("UnloadPlugin1"));
    N12 = PlugIns1->addSeparator();
    N12->setObjectName(QStringLiteral("N12"));
    ConnectGuarded(LoadPlugin1, &QAction::triggered, this, &TForm1::LoadPlugin1Click);
    ConnectGuarded(UnloadPlugin1, &QAction::triggered, this, &TForm1::UnloadPlugin1Click);
    buildOnlineServicesPage();
    // The replacement script waits for this process; it starts once the window is gone.
    connect(this, &TForm1::closed, this, [] { StartPendingUpdateScript(); });
    buildLanguageMenu();
}

// Needs the sheets and SettingsPage from buildFrameControls. The page gets its widgets through
// places at construction; the host callbacks are set afterwards, so the constructor can't use
// them.
void TForm1::buildOnlineServicesPage() {
    OnlineServicesPlaces places;
    places.helpSheet = TabSheet13;
    places.pelmSheet = TabSheet1;
    places.enableInternet = SettingsPage->EnableInternet;
    // Found by object name, so the label must already exist under this window; otherwise the
    // pointer is null.
    places.enableInternetCaption = findChild<TCaptionLabel*>(QStringLiteral("Label86"));
    places.options = Options1;
    places.before = BackupofoldPelmEXE1;
    OnlineServicesPage = new TOnlineServicesPage(*this, places);
    OnlineServicesHost& host = OnlineServicesPage->host;
    host.showConnection = [this](const QString& text) { setPanelText(3, text); };
    host.enableHelpTab = [this](bool on) {
        // The index is looked up at each call, so the sheet's position among the tabs doesn't
        // matter.
        PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet13), on);
    };
    // These callbacks read the controls when they are called, so texts filled in after this method
    // has run are still seen.
    host.versionText = [this] { return Version->text(); };
    host.checkAtActivation = [this] { return CheckfornewRelease1->isChecked(); };
    SelfUpdateHost& update = host.update;
    update.programVersion = [this] { return PelmVer->text(); };
    update.programRelease = [this] { return Release->text(); };
    update.keepOldProgram = [this] { return BackupofoldPelmEXE1->isChecked(); };
    // The update's text stands over the whole status bar while it runs.
    update.beginProgress = [this] {
        // Positions run from 0 to 10: showProgress with 5 fills half the bar.
        ProgressBar1->setRange(0, 10);
        InstalledUtils->hide();
        StatusBar1->setSimplePanel(true);
    };
    update.showProgress = [this](const QString& text, int position) {
        StatusBar1->setSimpleText(text);
        ProgressBar1->setValue(position);
    };
    // Undoes beginProgress, except for the bar's range. Button32Click therefore sets its own range
    // before it uses the same bar.
    update.endProgress = [this] {
        InstalledUtils->show();
        StatusBar1->setSimplePanel(false);
        ProgressBar1->setValue(0);
    };
    update.addLogLine = [this](const QString& line) { LogPage->AddLogLine(line); };
    update.runTool = [this](const ToolRunSpec& spec) { return RunToolFrame(spec); };
}

// Does nothing while the online page has not been built.
void TForm1::ReleaseOnlineLists() {
    if (OnlineServicesPage) {
        OnlineServicesPage->ReleaseOnlineLists();
    }
}

void TForm1::LoadAllPlugins() {
    const QStringList files = PluginFilesIn(App.AppDir + QStringLiteral("/plugins"));
    // One plug-in that fails keeps none of the others from loading.
    for (const QString& file : files)
        Guarded([&] { LoadPlugin(file); });
}

// Loads one plug-in and gives it a menu item. The tag in the item's data is the only link between
// the two: PluginMenuClick, UnloadPlugin1Click and CloseAllPlugins find the plug-in's item or the
// plug-in through it. A null result adds no item.
void TForm1::LoadPlugin(const QString& FileName) {
    TPlugIn* p = App.ProgramPlugins.LoadPlugin(FileName, App.AppDir);
    if (!p)
        return;
    auto* item = new QAction(p->Name, this);
    item->setData(p->Tag);
    ConnectGuarded(item, &QAction::triggered, this, [this, item] { PluginMenuClick(item); });
    PlugIns1->addAction(item);
}

void TForm1::PluginMenuClick(QAction* Sender) {
    App.ProgramPlugins.Click(TagOf(Sender), App.AppDir);
}

void TForm1::LoadPlugin1Click() {
    const QString name = PromptOpenFile(QString(), QString::fromLatin1(kPluginFilter),
                                        App.AppDir + QStringLiteral("/plugins"), QString());
    // A cancelled prompt gives an empty name, and nothing is loaded.
    if (!name.isEmpty())
        LoadPlugin(name);
}

// Fills the dialog with the loaded plug-ins, shows it, then acts on what was chosen. The dialog is
// a local object, so its ticks and file name can still be read after it closes.
void TForm1::UnloadPlugin1Click() {
    TForm70 dialog(this);
    // Each row keeps its own menu item: a caption could name another plug-in
    // of the same name or a fixed item.
    QList<QAction*> rows;
    // Row i of the list and rows[i] must stay the same plug-in. With the fixed items followed by
    // tags 1 and 2, rows holds two entries, and ticking row 1 unloads tag 2.
    for (QAction* item : PlugIns1->actions()) {
        if (TagOf(item) <= 0)
            continue;
        // The item adds itself to the list passed as its parent, and the list owns it. The "&"
        // shortcut marks are taken out, since a list would show them as text.
        auto* row = new QListWidgetItem(ReplaceAll(item->text(), QStringLiteral("&"), QString()),
                                        dialog.CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        rows << item;
    }
    dialog.SetColor(Color);
    dialog.update();
    ShowModalForm(&dialog, dialog.windowTitle());
    // An item added here is not in rows, so the loop below handles just the plug-ins listed when
    // the dialog opened.
    if (dialog.Loaded->isChecked())
        LoadPlugin(dialog.FileName);
    for (int i = 0; i < rows.size(); ++i) {
        if (dialog.CheckListBox1->item(i)->checkState() != Qt::Checked)
            continue;
        App.ProgramPlugins.Unload(TagOf(rows[i]));
        PlugIns1->removeAction(rows[i]);
    }
}

void TForm1::CloseAllPlugins() {
    App.ProgramPlugins.CloseAllPlugins();
    // actions() returns a copy of the list, so removing items from the menu does not disturb the
    // loop.
    for (QAction* item : PlugIns1->actions()) {
        if (TagOf(item) > 0) {
            PlugIns1->removeAction(item);
            // Deletion waits for the event loop, so an item whose triggered signal is still being
            // handled stays valid until then.
            item->deleteLater();
        }
    }
    // Comes last, after the plug-ins are closed and their menu items are gone.
    App.ProgramPlugins.release();
}

void TForm1::moveEvent(QMoveEvent* event) {
    TMMForm::moveEvent(event);
    // Plug-ins get the geometry including the window's frame. The guard keeps an exception from
    // one of them from escaping into Qt's event delivery.
    Guarded([&] { App.ProgramPlugins.Moved(frameGeometry()); });
}

} // namespace pelm
