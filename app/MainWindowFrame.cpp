// Handlers of the frame on the main window: path buttons, program mode,
// skins, showing and closing.
#include "frame/AppState.h"
#include "frame/ConsoleApp.h"
#include "frame/PelmMain.h"
#include "frame/Settings.h"
#include "frame/SettingsBinding.h"
#include "frame/SettingsPage.h"
#include "frame/Skins.h"
#include "frame/ToolRun.h"
#include "menugen/MenuGenPage.h"
#include "platform/HandlerGuard.h"
#include "platform/HandlerScope.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/DiscToolsPage.h"
#include "production/MultiplexPage.h"
#include "production/ToolLookup.h"
#include "services/OnlineServicesPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace pelm {

namespace {

// Closes `window` once no run goes on and no handler waits in a question,
// dialog or run of its own any more; `waiting` says that a close waits.
void CloseWhenFree(QWidget& window, bool& waiting) {
    if (waiting) {
        return;
    }
    waiting = true;
    const QPointer<QWidget> self(&window);
    const auto retry = [self, &waiting] {
        if (self) {
            waiting = false;
            self->close();
        }
    };
    if (RunGoing()) {
        // The run's end is deep in its own calls: the close comes after them.
        AfterToolRun([self, retry] { QTimer::singleShot(0, self, retry); });
    } else {
        AfterHandlers(retry);
    }
}

bool toolIn(const QString& folder, const char* windowsName) {
    return QFileInfo(folder + DebianToolName(QString::fromLatin1(windowsName))).isFile();
}

} // namespace

void TForm1::tmpgencBrowsed() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             MultiplexPage->SaveWAV, MultiplexPage->CovertTo, MultiplexPage->mpaBit}) {
        w->setEnabled(true);
        toolMissingControls_.removeAll(w->objectName());
    }
}

void TForm1::toolsFolderChosen(const QString& folder) {
    DiscToolsPage->DoxRip->setEnabled(toolIn(folder, "vcdxrip.exe"));
    DiscToolsPage->Button20->setEnabled(toolIn(folder, "vcdxminfo.exe"));
    const bool build = toolIn(folder, "vcdxbuild.exe");
    DiscToolsPage->Button9->setEnabled(build);
    CreateCUEBIN->setEnabled(build);
    QString version;
    if (!App.NoCheckSwitch)
        version = GetVcdxbuildVersion();
    else
        version = QStringLiteral("(GNU VCDImager)");
    setPanelText(4, version);
    if (!VCDImagerVersionAccepted(version)) {
        MessageBox(
            QStringLiteral("Wrong version. Please install VCDImager 0.7.7 or higher in the same "
                           "directory!"),
            QStringLiteral("PELM"));
        setPanelText(4, QStringLiteral("No VCDImager detected"));
    }
}

void TForm1::Beginner1Click() {
    Beginner1->setChecked(true);
    Advanced1->setChecked(false);
    for (QAction* a : {SaveSplashscreenPicture1, PrinterSetup1, MakeScreenshottoPrinter1})
        a->setVisible(false);
    PlugIns1->menuAction()->setVisible(false);
    Skins1->menuAction()->setVisible(false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), false);
}

void TForm1::Advanced1Click() {
    Advanced1->setChecked(true);
    Beginner1->setChecked(false);
    for (QAction* a : {SaveSplashscreenPicture1, PrinterSetup1, MakeScreenshottoPrinter1})
        a->setVisible(true);
    PlugIns1->menuAction()->setVisible(true);
    Skins1->menuAction()->setVisible(true);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), true);
}

void TForm1::ChangeGroupBoxes(const QColor& value) {
    for (TGroupBox* g : groupBoxes())
        g->SetColor(value);
}

void TForm1::applySkin(QAction* item) {
    int count = 0;
    const SkinDef* skins = Skins(count);
    const SkinDef* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(skins[i].item));
        const bool on = a == item;
        if (a)
            a->setChecked(on);
        if (on)
            chosen = &skins[i];
    }
    if (!chosen)
        return;
    if (chosen->hasBitmap)
        App.SkinBitmap = SkinPicture(chosen->bitmap);
    const QColor color = chosen->color.isValid() ? chosen->color : ButtonFaceColor();
    for (TTabsheet* t :
         {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8,
          TabSheet9, TabSheet10, TabSheet11, TabSheet12, TabSheet13})
        t->SetColor(color);
    ChangeGroupBoxes(color);
    PageControl1->repaint();
    PageControl1->tabBar()->repaint();
    SetColor(color);
    repaint();
}

void TForm1::PageControl1DrawTab(QPainter& canvas, int TabIndex, const QRect& Rect, bool Active) {
    // The tabs show the skin picture unless the standard skin is chosen; the
    // picture tiles from the tab bar's origin.
    if (!StandartSkin1->isChecked() && !App.SkinBitmap.isNull())
        canvas.fillRect(Rect, QBrush(QPixmap::fromImage(App.SkinBitmap)));
    else
        canvas.fillRect(Rect, ButtonFaceColor());
    const QString text = PageControl1->tabText(TabIndex);
    const QFontMetrics metrics(canvas.font());
    const int x = Rect.left() + (Rect.width() / 2 - metrics.horizontalAdvance(text) / 2);
    const int y = Rect.top() + (Rect.height() / 2 - metrics.height() / 2);
    // A page that cannot be opened looks it.
    const QColor idle = PageControl1->isTabEnabled(TabIndex)
                            ? QColor(0, 0, 0)
                            : PageControl1->palette().color(QPalette::Disabled, QPalette::Text);
    canvas.setPen(Active ? QColor(0, 0, 255) : idle);
    canvas.drawText(x, y + metrics.ascent(), text);
}

void TForm1::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    Guarded([&] {
        // Only the first showing loads the project named at start: a later
        // showing (a restore from the tray) must not reload it and drop
        // unsaved work.
        if (!startProjectLoaded_ && App.ProjectFileName != App.defaultProjectFileName()) {
            startProjectLoaded_ = true;
            LoadProjectStill();
        }
        if (SettingsPage->EnableInternet->isChecked())
            OnlineServicesPage->StartOnlineServices();
        else
            setPanelText(3, QStringLiteral("No Internet"));
    });
}

void TForm1::WriteSettings() {
    MainWindowSettings controls(this);
    WriteSettingsFile(App.AppDir, controls);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A plug-in's code is on the stack (its call, or a window it shows from
    // there): its library must not be freed under it, so the close comes
    // once that call has returned.
    if (closeOutsidePlugins()) {
        event->ignore();
        return;
    }
    // A menu being made asks first whether to stop it; the program ends
    // once the stopped run has ended.
    if (MenuGenPage && !MenuGenPage->StopGeneratorRun()) {
        event->ignore();
        return;
    }
    // A tool run lets window events through its line reader, a long run
    // (such as a menu being made) through its steps, a question or a dialog
    // through its own event loop: the handler waiting there still works on
    // the project and the windows. The window stays until the run is over
    // and that handler has returned (the question answered), and closes then.
    if (RunGoing() || HandlerRunning()) {
        event->ignore();
        CloseWhenFree(*this, closeAfterToolRun_);
        return;
    }
    // A failed save keeps the window open; closing again starts over with
    // the save question.
    if (!CloseProjectWindow()) {
        event->ignore();
        return;
    }
    // Not the dialog's close (it would only reject, which the main window ignores).
    Tray->remove();
    event->accept();
    emit closed();
}

void TForm1::closeWindowsBeside() {
    CloseMenuGenerator();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || w->windowType() == Qt::Popup) {
            continue;
        }
        // A window that refuses its close (the movie window stays while the
        // program runs) is hidden: a shown window would keep the program on.
        if (!w->close()) {
            w->hide();
        }
    }
}

} // namespace pelm
