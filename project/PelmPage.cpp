/*
 * Builds the first page of the window and keeps its gauges, system texts and credits up to date.
 * build creates the controls and must run before the other methods, which use them without a null
 * test. pageChanged then refreshes the system block and starts or stops the credits, while
 * ShowProjectSize updates the size text and the disc gauge. Which form of the credits is in use is
 * not stored separately: it is read from whether ScrollingCredits1 is hidden.
 */
#include "project/PelmPage.h"
#include "frame/Gauges.h"
#include "frame/MMFade.h"
#include "frame/NamedControls.h"
#include "frame/Skins.h"
#include "frame/credits.h"
#include "platform/HandlerGuard.h"
#include "platform/SystemInfo.h"
#include "project/ProjectModel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>
#include <tuple>

namespace pelm {

using controls::named;

// The first line is the caller's version text, and empty strings make blank lines. The scrolling
// credits get this list, and the list box later copies it from them.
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
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// Measuring the processor clock takes half a second: it is measured on a
// worker thread and shown once known, so neither the start nor the first tab
// waits for it.
void ShowCpuSpeedWhenMeasured(QLabel* label, int processors) {
    // The label may be destroyed while the worker is measuring. QPointer then turns null, which is
    // tested on the GUI thread, where widgets are also deleted.
    const QPointer<QLabel> target(label);
    QThreadPool::globalInstance()->start([target, processors] {
        const double mhz = GetCpuSpeedMHz();
        // Widgets may be touched only on the GUI thread, so the text is set by a call queued to
        // qApp, which lives there. Two processors at 2400 MHz read "2 CPU, Speed: 2400.00 MHz".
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

TPelmPage::TPelmPage(ProjectModel& model, QWidget* parent) : TTabsheet(parent), m_(model) {
    setObjectName(QStringLiteral("TabSheet1"));
}

// Call it once: it installs layouts on the page and on `box`, and Qt does not replace a layout
// that a widget already has.
void TPelmPage::build(TGroupBox* box) {
    auto* grid = new QGridLayout(this);
    Label9 = named(new QLabel(this), "Label9");
    QFont f = Label9->font();
    f.setBold(true);
    Label9->setFont(f);
    grid->addWidget(Label9, 0, 0, 1, 2);
    MMFade1 = named(new TMMFade(this), "MMFade1");
    MMFade1->setFixedSize(219, 73);
    MMFade1->setBlendRate(80);
    MMFade1->setColorFrom(QColor(0, 0, 128));
    MMFade1->setPicFrom(SkinPicture(SkinPictureId::Fade1From));
    MMFade1->setPicTo(SkinPicture(SkinPictureId::Fade1To));
    MMFade1->OnMouseEnter = [this] { MMFade1->FadeForward(); };
    MMFade1->OnMouseLeave = [this] { MMFade1->FadeBack(); };
    grid->addWidget(MMFade1, 0, 2, Qt::AlignRight);
    GroupBox22 = box;
    GroupBox22->setTitle(QStringLiteral("System"));
    // buildSystemBlock fetches this layout again and counts on its order: gauge at index 0,
    // stretch at index 1.
    auto* sys = new QHBoxLayout(GroupBox22);
    Image3 = named(new QLabel(GroupBox22), "Image3");
    Image3->setFixedSize(25, 81);
    sys->addWidget(Image3);
    sys->addStretch();
    // Rows of the tab, each holding one thing so nothing is drawn over
    // another: 0 title and fader, 1 the texts about the program, 2 the
    // credits, 3 the build button, 4 and 5 the disc-fill gauge with its
    // minutes, 6 the online links. The system box stands beside rows 1-3.
    grid->addWidget(GroupBox22, 1, 2, 3, 1, Qt::AlignTop);
    auto* gauge = new QHBoxLayout;
    Image2 = named(new QLabel(this), "Image2");
    Image2->setFixedSize(340, 14);
    gauge->addWidget(Image2);
    Megabytes = named(new QLabel(QStringLiteral("0 MB"), this), "Megabytes");
    gauge->addWidget(Megabytes);
    gauge->addStretch();
    grid->addLayout(gauge, 4, 0, 1, 3);
    auto* about = new QVBoxLayout;
    // These labels start without a parent. The page becomes their parent, and so their owner, when
    // the `about` layout is added to the grid below.
    PelmLabel = named(new QLabel(QStringLiteral("PELM - Video CD and Super Video CD authoring")),
                      "PelmLabel");
    about->addWidget(PelmLabel);
    // One sentence over three labels: where to find the guides.
    for (auto [label, name, text] : {std::tuple{&Label80, "Label80", "Guides and all other"},
                                     std::tuple{&Label81, "Label81", "needed Programs"},
                                     std::tuple{&Label82, "Label82", "at"}}) {
        *label = named(new QLabel(QString::fromLatin1(text)), name);
        about->addWidget(*label);
    }
    about->addStretch();
    grid->addLayout(about, 1, 0, 1, 2);
    // The two left columns share the spare width and the credits row takes the spare height, so
    // the system box and the gauge rows keep their natural size.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    buildCredits(grid);
    // Needs GroupBox22 and its layout, both set up above.
    buildSystemBlock();

    // Disc minutes under the disc-fill gauge, at the bands' ends.
    auto* minutes = new QWidget(this);
    // The extra 12 pixels leave room for the last number: centred on 337, its right half would
    // pass the gauge's width of 340 and be cut off.
    minutes->setFixedSize(Image2->width() + 12, 14);
    QFont small = minutes->font();
    small.setPixelSize(9);
    for (const auto& [text, column] :
         {std::pair{"74", 254}, {"80", 272}, {"90", 305}, {"99", 337}}) {
        auto* label = new QLabel(QString::fromLatin1(text), minutes);
        label->setFont(small);
        // Without this the label would still have its default size, and the centring below would
        // use a wrong width. It has to follow setFont, since the font decides the size. A label 10
        // pixels wide for column 254 starts at 249.
        label->adjustSize();
        label->move(column - label->width() / 2, 0);
    }
    grid->addWidget(minutes, 5, 0, 1, 3);
}

// The credits, switchable to a plain list.
void TPelmPage::buildCredits(QGridLayout* grid) {
    auto* creditsColumn = new QVBoxLayout;
    creditsColumn->addWidget(new QLabel(
        QStringLiteral("Click if you want to switch between the scrolling and listbox credits "
                       "version"),
        this));
    // Both forms of the credits lie at the same place in this fixed-size holder, with one of them
    // hidden, so switching between them does not shift the rest of the page.
    auto* creditsPlace = new QWidget(this);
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
    ScrollingCredits1->OnClick = [this] { ScrollingCredits1Click(); };
    ListBox3 = named(new QListWidget(creditsPlace), "ListBox3");
    ListBox3->setGeometry(0, 0, 609, 225);
    ListBox3->hide();
    ConnectGuarded(ListBox3, &QListWidget::itemClicked, this, &TPelmPage::ListBox3Click);
    creditsColumn->addWidget(creditsPlace);
    creditsColumn->addStretch();
    grid->addLayout(creditsColumn, 2, 0, 1, 2);
}

// The system block beside the memory gauge.
void TPelmPage::buildSystemBlock() {
    // The cast gives null unless the box has the QHBoxLayout that build made, so this cannot run
    // before it.
    auto* sys = qobject_cast<QHBoxLayout*>(GroupBox22->layout());
    auto* labels = new QVBoxLayout;
    for (auto [label, name] : {std::pair{&Label71, "Label71"},
                               {&CPUSpeed, "CPUSpeed"},
                               {&Label73, "Label73"},
                               {&Label31, "Label31"},
                               {&Label43, "Label43"}}) {
        *label = named(new QLabel(GroupBox22), name);
        labels->addWidget(*label);
    }
    labels->addStretch();
    // Index 1 puts the labels between the gauge and the stretch, which keeps both together at the
    // left.
    sys->insertLayout(1, labels);
}

void TPelmPage::pageChanged(bool shown) {
    if (shown) {
        MemoryShow();
        // isHidden is true only after an explicit hide, not because the page itself is out of
        // sight. While the list form is in use, the scroller therefore stays stopped when the page
        // comes back.
        if (!ScrollingCredits1->isHidden()) {
            ScrollingCredits1->setAnimate(true);
        }
    } else {
        ScrollingCredits1->setAnimate(false);
    }
}

// Draws onto the picture the label already holds. On the first call the label has no pixmap, so
// the image is empty, its size differs from the label's and a fresh face is made.
void TPelmPage::ProgressShow(int SizeMB) {
    QImage gauge = Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (gauge.size() != Image2->size()) {
        gauge = GaugeFace(Image2->size(), GaugeFaceColor());
    }
    // The namespace is needed: inside the class, the plain name would find this one-argument
    // member and hide the free function that draws.
    pelm::ProgressShow(gauge, SizeMB, GaugeFaceColor());
    Image2->setPixmap(QPixmap::fromImage(gauge));
}

void TPelmPage::ShowProjectSize() {
    Megabytes->setText(m_.megabytesText());
    ProgressShow(m_.megabytes());
}

// Runs each time the page is shown. All but the processor speed is filled in before it returns;
// the speed arrives later from the worker, and each call queues another measurement.
void TPelmPage::MemoryShow() {
    SystemInfo& system = systemInfo();
    const MemoryStatus memory = system.memory();
    const qint64 total = memory.totalBytes;
    const qint64 free = memory.availableBytes;
    // Whole-number division drops the remainder, so 8589934592 bytes read "8388608 KB (8192 MB)",
    // while 1536 KB of free memory below would read as 1 MB.
    Label31->setText(
        QStringLiteral("Memory: %1 KB (%2 MB)").arg(total / 1024).arg(total / 1024 / 1024));
    Label43->setText(
        QStringLiteral("Free: %1 KB (%2 MB)").arg(free / 1024).arg(free / 1024 / 1024));
    QImage gauge = Image3->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // As in ProgressShow, an empty or wrongly sized picture is replaced by a fresh face before
    // drawing.
    if (gauge.size() != Image3->size()) {
        gauge = GaugeFace(Image3->size(), GaugeFaceColor());
    }
    DrawMemoryGauge(gauge, total, free, InfoBackgroundColor());
    Image3->setPixmap(QPixmap::fromImage(gauge));
    Label73->setText(system.systemName());
    Label71->setText(system.processorName());
    ShowCpuSpeedWhenMeasured(CPUSpeed, system.processorCount());
}

void TPelmPage::ScrollingCredits1Click() {
    ScrollingCredits1->setAnimate(false);
    ScrollingCredits1->hide();
    ListBox3->show();
    // Without clearing, each switch to the list would append the credits once more.
    ListBox3->clear();
    ListBox3->addItems(ScrollingCredits1->Credits());
}

void TPelmPage::ListBox3Click() {
    // The scroller was stopped when the list took its place, so it has to be started again as well
    // as shown.
    ScrollingCredits1->setAnimate(true);
    ScrollingCredits1->show();
    ListBox3->hide();
}

} // namespace pelm
