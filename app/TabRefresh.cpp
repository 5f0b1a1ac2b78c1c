// The refresh of a page of the main window each time it is shown, the
// "View" tab's shared layout and the "MPlex" tab's drive list; the first and
// the "View" pages refresh their own controls (project/PelmPage, project/ViewPage).
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/SystemInfo.h"
#include "production/DiscToolsPage.h"
#include "production/XmlPage.h"
#include "project/ChapterTab.h"
#include "project/DiscFormatChoice.h"
#include "project/PelmPage.h"
#include "project/ViewPage.h"
#include "services/OnlineServicesPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

void TForm1::buildDisplayControls() {
    // "View": the summary tree above the tab's bar.
    ViewPage->build();
    ViewPage->host.summaryInput = [this] {
        SummaryInput input;
        input.disc = ChosenDiscType(*SettingsPage);
        input.intro = Intro->text();
        input.extro = Extro->text();
        return input;
    };
    if (auto* view = qobject_cast<QVBoxLayout*>(TabSheet10->layout())) {
        if (DiscToolsPage && DiscToolsPage->TreeView3) {
            view->addWidget(DiscToolsPage->TreeView3, 1);
        }
        view->addWidget(ALProgressBar1);
    }

    // "MPlex": the drive list.
    if (auto* mplex = qobject_cast<QVBoxLayout*>(TabSheet9->layout())) {
        auto* row = new QHBoxLayout;
        ComboBox2 = combo("ComboBox2");
        ComboBox2->setMinimumWidth(250);
        row->addWidget(new QLabel(QStringLiteral("Drive"), TabSheet9));
        row->addWidget(ComboBox2);
        row->addStretch();
        mplex->insertLayout(0, row);
    }

    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { PageControl1Change(PageControl1); });
}

void TForm1::PageControl1Change(QObject*) {
    QWidget* page = PageControl1->currentWidget();

    // The "View" and "Log" tabs start from their usual look, whichever page is shown.
    ALProgressBar1->hide();
    LogPage->ALProgressBar2->show();
    LogPage->ALProgressBar3->hide();
    LogPage->ALProgressBar4->hide();

    PelmPage->pageChanged(page == TabSheet1);

    if (page == TabSheet4 && !chaptersSetUpByCaller_) {
        ChapterTab->MPEG2Player();
    }

    if (page == TabSheet9) {
        const QStringList drives = FillDriveList();
        ComboBox2->clear();
        ComboBox2->addItems(drives);
        ComboBox2->setEditText(drives.isEmpty() ? QString() : drives.first());
        refreshDemuxControls();
    }

    ViewPage->pageChanged(page == TabSheet10);

    if (page == TabSheet12) {
        XmlPage->LoadXMLView();
    }

    // A page shown while the window is being built has no online page yet.
    if (OnlineServicesPage) {
        OnlineServicesPage->RefreshDEZOButtons();
    }
}

// The demultiplexing buttons need a source stream, and each one its tool.
void TForm1::refreshDemuxControls() {
    const auto* source = findChild<QLineEdit*>(QStringLiteral("DePlexStream"));
    const bool hasSource = source && !source->text().isEmpty();
    for (const char* name : {"SaveMPV", "SaveMPA", "SaveWAV", "CovertTo", "mpaBit"}) {
        const QString objectName = QString::fromLatin1(name);
        for (QWidget* w : findChildren<QWidget*>(objectName)) {
            w->setEnabled(hasSource && !toolMissingControls_.contains(objectName));
        }
    }
}

} // namespace pelm
