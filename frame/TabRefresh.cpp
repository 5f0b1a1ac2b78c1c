// Passive displays of the main window: the credits, system information and
// gauges of the first tab, the disc summary of the "View" tab, and the
// refresh of a page each time it is shown.
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/DiscSummary.h"
#include "frame/Gauges.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/credits.h"
#include "frame/objekte.h"
#include "platform/HandlerGuard.h"
#include "platform/SystemInfo.h"
#include "production/DiscToolsPage.h"
#include "project/ChapterTab.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

// The caller's text becomes the first credit line, and the empty strings become blank spacer
// lines. The order here is the order in which the lines are handed to the scrolling view, and from
// there to the plain list.
QStringList ProgramCredits(const QString& version) {
    return {version,
            QString(),
            QStringLiteral("Video CD and Super Video CD authoring"),
            QString(),
            QStringLiteral("Compose your disc from movies, chapters and menus,"),
            QStringLiteral("link them with playback control,"),
            QStringLiteral("build the image with VCDImager"),
            QStringLiteral("and burn it with cdrdao."),
            QString(),
            QStringLiteral("Menus are encoded with the mjpegtools,"),
            QStringLiteral("covers are printed from the cover designer."),
            QString(),
            QStringLiteral("Thanks to"),
            QStringLiteral("the authors of VCDImager, cdrdao, the mjpegtools and FFmpeg,"),
            QStringLiteral("the translators of the language files,"),
            QStringLiteral("and everyone who reported a fault or an idea."),
            QString(),
            QStringLiteral("Click to see these lines in a list.")};
}

namespace {

// The info-background system colour (tool tips).
QColor InfoBackgroundColor() {
    // The palette is read on each call, so a changed colour scheme shows at the next drawing of
    // the memory gauge.
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// Copies a summary node and everything below it, depth first, so the children keep their order.
// Creating the item with its parent already attaches it there, and the tree then owns it; a node
// without children ends the recursion.
void addSummary(QTreeWidgetItem* parent, const SummaryNode& node) {
    auto* item = new QTreeWidgetItem(parent, QStringList(node.text));
    for (const SummaryNode& child : node.children) {
        addSummary(item, child);
    }
}

} // namespace

// Needs a grid layout on TabSheet1, a horizontal layout on GroupBox22 and no layout yet on
// TabSheet10, because a widget takes only one. It must run before PageControl1Change, which uses
// the tree, the credits and the drive box created here.
void TForm1::buildDisplayControls() {
    // First tab: the credits, switchable to a plain list.
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
    auto* creditsColumn = new QVBoxLayout;
    creditsColumn->addWidget(new QLabel(
        QStringLiteral("Click if you want to switch between the scrolling and listbox credits "
                       "version"),
        TabSheet1));
    // Both credits views lie in this fixed-size holder at the same position, outside any layout.
    // Swapping them by hiding one and showing the other therefore leaves the rest of the tab where
    // it is.
    auto* creditsPlace = new QWidget(TabSheet1);
    creditsPlace->setFixedSize(609, 225);
    ScrollingCredits1 = named(new TScrollingCredits(creditsPlace), "ScrollingCredits1");
    ScrollingCredits1->setGeometry(0, 0, 609, 225);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    ScrollingCredits1->setCreditsFont(font, Qt::black);
    ScrollingCredits1->setBackgroundColor(Qt::white);
    ScrollingCredits1->setBorderColor(Qt::black);
    ScrollingCredits1->setInterval(30);
    ScrollingCredits1->setCredits(ProgramCredits(QStringLiteral("PELM")));
    ScrollingCredits1->setAnimate(true);
    ScrollingCredits1->OnClick = [this] { Guarded([&] { ScrollingCredits1Click(); }); };
    ListBox3 = named(new QListWidget(creditsPlace), "ListBox3");
    ListBox3->setGeometry(0, 0, 609, 225);
    ListBox3->hide();
    connect(ListBox3, &QListWidget::itemClicked, this,
            [this] { Guarded([&] { ListBox3Click(); }); });
    creditsColumn->addWidget(creditsPlace);
    creditsColumn->addStretch();
    grid->addLayout(creditsColumn, 2, 0, 1, 2);

    // The system block beside the memory gauge.
    auto* sys = qobject_cast<QHBoxLayout*>(GroupBox22->layout());
    auto* labels = new QVBoxLayout;
    // The loop goes over the addresses of the members, so each new label is stored in its member.
    // The order of the list is the order from top to bottom.
    for (QLabel** label : {&Label71, &CPUSpeed, &Label73, &Label31, &Label43}) {
        *label = new QLabel(GroupBox22);
        labels->addWidget(*label);
    }
    Label71->setObjectName(QStringLiteral("Label71"));
    CPUSpeed->setObjectName(QStringLiteral("CPUSpeed"));
    Label73->setObjectName(QStringLiteral("Label73"));
    Label31->setObjectName(QStringLiteral("Label31"));
    Label43->setObjectName(QStringLiteral("Label43"));
    labels->addStretch();
    sys->insertLayout(1, labels);

    // Disc minutes under the disc-fill gauge, at the bands' ends.
    auto* minutes = new QWidget(TabSheet1);
    minutes->setFixedSize(Image2->width() + 12, 14);
    QFont small = minutes->font();
    small.setPixelSize(9);
    for (const auto& [text, column] :
         {std::pair{"74", 254}, {"80", 272}, {"90", 305}, {"99", 337}}) {
        auto* label = new QLabel(QString::fromLatin1(text), minutes);
        label->setFont(small);
        // No layout sizes these labels, so each must take the size of its text, in the small font,
        // before its width is used. A label 10 pixels wide for column 254 then starts at 249 and
        // is centred on the column.
        label->adjustSize();
        label->move(column - label->width() / 2, 0);
    }
    grid->addWidget(minutes, 5, 0, 1, 3);

    // "View": the summary tree above the tab's bar.
    auto* view = new QVBoxLayout(TabSheet10);
    TreeView1 = named(new QTreeWidget(TabSheet10), "TreeView1");
    TreeView1->setHeaderHidden(true);
    view->addWidget(TreeView1, 1);
    // Adding the other page's tree to this layout also moves it into TabSheet10. Both trees have
    // stretch 1 and share the height equally, while the bar below keeps its own height.
    if (DiscToolsPage && DiscToolsPage->TreeView3) {
        view->addWidget(DiscToolsPage->TreeView3, 1);
    }
    view->addWidget(ALProgressBar1);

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

    // Connected last, so the controls made above exist before the first page change arrives.
    // Connecting emits nothing, so the page already showing is not refreshed by it.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded([&] { PageControl1Change(PageControl1); }); });
}

void TForm1::PageControl1Change(QObject*) {
    QWidget* page = PageControl1->currentWidget();

    // The "View" and "Log" tabs start from their usual look, whichever page is shown.
    TreeView1->show();
    ALProgressBar1->hide();
    ALProgressBar2->show();
    ALProgressBar3->hide();
    ALProgressBar4->hide();

    if (page == TabSheet1) {
        MemoryShow();
        // isHidden tells whether the credits were hidden by a click, not whether they can be seen
        // at the moment. If the user chose the plain list, coming back to this tab leaves the
        // animation stopped.
        if (!ScrollingCredits1->isHidden()) {
            ScrollingCredits1->setAnimate(true);
        }
    } else {
        ScrollingCredits1->setAnimate(false);
    }

    if (page == TabSheet4 && !chaptersSetUpByCaller_) {
        ChapterTab->MPEG2Player();
    }

    if (page == TabSheet9) {
        const QStringList drives = FillDriveList();
        // The list is rebuilt on every visit, so an earlier choice goes back to the first drive;
        // without drives the text is empty.
        ComboBox2->clear();
        ComboBox2->addItems(drives);
        ComboBox2->setEditText(drives.isEmpty() ? QString() : drives.first());
        refreshDemuxControls();
    }

    if (page == TabSheet10) {
        fillDiscSummary();
    }

    if (page == TabSheet12) {
        LoadXMLView();
    }

    RefreshDEZOButtons();
}

// The demultiplexing buttons need a source stream, and each one its tool.
void TForm1::refreshDemuxControls() {
    const auto* source = findChild<QLineEdit*>(QStringLiteral("DePlexStream"));
    // A missing DePlexStream field counts the same as an empty one: the buttons are disabled.
    const bool hasSource = source && !source->text().isEmpty();
    for (const char* name : {"SaveMPV", "SaveMPA", "SaveWAV", "CovertTo", "mpaBit"}) {
        const QString objectName = QString::fromLatin1(name);
        // Goes over all widgets with this name, so a name without a widget is simply skipped. A
        // control listed in toolMissingControls_ stays disabled even when a source is entered.
        for (QWidget* w : findChildren<QWidget*>(objectName)) {
            w->setEnabled(hasSource && !toolMissingControls_.contains(objectName));
        }
    }
}

void TForm1::fillDiscSummary() {
    SummaryInput input;
    input.svcd = SVCD->isChecked();
    input.intro = Intro->text();
    input.extro = Extro->text();
    const SummaryNode summary = BuildDiscSummary(App.Project, input);
    // Clearing deletes the old items, so no item pointer may be kept across a refresh. Expanding
    // comes last because it affects only items already in the tree.
    TreeView1->clear();
    auto* top = new QTreeWidgetItem(TreeView1, QStringList(summary.text));
    for (const SummaryNode& child : summary.children) {
        addSummary(top, child);
    }
    TreeView1->expandAll();
}

void TForm1::ProgressShow(int SizeMB) {
    // The picture is taken back from the label, drawn on and set again. If its size differs from
    // the label's, as when there is no picture yet, drawing starts from a fresh gauge face.
    QImage gauge = Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (gauge.size() != Image2->size()) {
        gauge = GaugeFace(Image2->size(), GaugeFaceColor());
    }
    // The namespace is needed: inside this method the plain name would find the member itself, not
    // the free function that draws.
    pelm::ProgressShow(gauge, SizeMB, GaugeFaceColor());
    Image2->setPixmap(QPixmap::fromImage(gauge));
}

void TForm1::ShowProjectSize() {
    Megabytes->setText(App.Project.megabytesText());
    ProgressShow(App.Project.megabytes());
}

namespace {

// Measuring the processor clock takes half a second: it is measured on a
// worker thread and shown once known, so neither the start nor the first tab
// waits for it.
void ShowCpuSpeedWhenMeasured(QLabel* label, int processors) {
    // The label may be deleted while the measurement runs. The QPointer then becomes null, and the
    // test before setText drops the result.
    const QPointer<QLabel> target(label);
    QThreadPool::globalInstance()->start([target, processors] {
        const double mhz = GetCpuSpeedMHz();
        // Widgets may be touched only on the GUI thread, so the worker posts the result to the
        // application object, whose event loop sets the text. With 4 processors and 2400.5 MHz it
        // reads "4 CPU, Speed: 2400.50 MHz".
        QMetaObject::invokeMethod(
            qApp,
            [target, processors, mhz] {
                if (target) {
                    // asprintf formats without the locale: the speed always has a point.
                    // The speed is one processor's: a sum over the processors is no clock.
                    target->setText(QString::asprintf("%d CPU, Speed: %.2f MHz", processors, mhz));
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace

// One memory reading serves both labels and the gauge, so they agree with each other. The
// divisions drop fractions: 1,610,612,736 bytes show as 1572864 KB (1536 MB). Each call also
// starts a new clock measurement, whose text arrives later.
void TForm1::MemoryShow() {
    SystemInfo& system = systemInfo();
    const MemoryStatus memory = system.memory();
    const qint64 total = memory.totalBytes;
    const qint64 free = memory.availableBytes;
    Label31->setText(
        QStringLiteral("Memory: %1 KB (%2 MB)").arg(total / 1024).arg(total / 1024 / 1024));
    Label43->setText(
        QStringLiteral("Free: %1 KB (%2 MB)").arg(free / 1024).arg(free / 1024 / 1024));
    QImage gauge = Image3->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (gauge.size() != Image3->size()) {
        gauge = GaugeFace(Image3->size(), GaugeFaceColor());
    }
    DrawMemoryGauge(gauge, total, free, InfoBackgroundColor());
    Image3->setPixmap(QPixmap::fromImage(gauge));
    Label73->setText(system.systemName());
    Label71->setText(system.processorName());
    ShowCpuSpeedWhenMeasured(CPUSpeed, system.processorCount());
}

// Switches to the plain list. Hiding the scrolling view also records the choice, since
// PageControl1Change looks at that state. The list is emptied before it is filled, or repeated
// switching would double the lines.
void TForm1::ScrollingCredits1Click() {
    ScrollingCredits1->setAnimate(false);
    ScrollingCredits1->hide();
    ListBox3->show();
    ListBox3->clear();
    ListBox3->addItems(ScrollingCredits1->Credits());
}

// Switches back and restarts the animation stopped by ScrollingCredits1Click. The list keeps its
// lines while hidden; the next switch refills it.
void TForm1::ListBox3Click() {
    ScrollingCredits1->setAnimate(true);
    ScrollingCredits1->show();
    ListBox3->hide();
}

} // namespace pelm
