/*
 * Runs the window in which menu pages are laid out: it sets up a page when shown, redraws it as
 * controls change and restores the host's player on closing. Controls and the shared MenuGen state
 * hold the layout; AktualisiereForm gathers both, has RenderPage draw them and puts the result
 * into PageImage and the text images above it. FormShow must build the page before anything can be
 * drawn, and FormClose removes it again. A menu run goes through runMenu, which holds off closing
 * until the run has ended and turns a stop request into an exception that unwinds it.
 */
#include "menugen/PageEditor.h"
#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/ToolRun.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenState.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageRenderer.h"
#include "menugen/StillMotionMenu.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/MediaPlayer.h"
#include "platform/PictureFiles.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/ChapterPlayer.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace pelm {

TForm2* Form2 = nullptr;

namespace {

// Descriptions and their patterns alternate, separated by bars; the patterns within one entry are
// separated by semicolons.
const QString kPictureFilter = QStringLiteral(
    "Alle (*.jpg;*.jpeg;*.bmp;*.wmf)|*.jpg;*.jpeg;*.bmp;*.wmf|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|WMF (*.wmf)|*.wmf|Bitmaps (*.bmp)|*.bmp");
// Unlike the background filter this one offers no WMF, since a sequence is made of BMP or JPG
// frames.
const QString kSequenceFilter =
    QStringLiteral("Alle (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg|"
                   "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString kNoSequence =
    QStringLiteral("No BMP or JPG found! Make Sequentional BMP or JPGs with TMPGEnc first!");

using controls::named;

// The page of the TV system the host's disc settings name.
QSize HostPageSize(const GeneratorHost& host) {
    // Only the TV system varies here: the disc type is fixed, so the page size does not follow the
    // type of disc being made.
    return MenuFrameSize(DiscType::Vcd20, host.settings().tv, true);
}

} // namespace

TForm2::TForm2(std::shared_ptr<GeneratorHost> host, QWidget* parent)
    : TMMForm(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window);
    resize(kPageLeft + 704 + 30, 663);
    // The controls must exist before the handlers are connected and before the status bar below
    // reads the page number from MenuPage.
    buildControls();
    buildMenus();
    connectHandlers();
    // Form creation: caption, the page panel, the sequence folder, the player.
    setWindowTitle(QStringLiteral("Pelm Menu Generator - ") +
                   ExtractFileName(MenuGen.MatrixFileName));
    StatusBar1->setPanelText(0, QStringLiteral("Page ") + MenuPage->text());
    if (!App.AppDir.isEmpty()) {
        QDir().mkpath(App.AppDir + QStringLiteral("/seq"));
    }
    // Parented to the form, so Qt deletes the player with it. The movie window gets only a pointer
    // to it.
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    if (Form5) {
        Form5->Player = MediaPlayer1;
    }
    SelectMenuGenerator = [this] { CreateSelectMenu(); };
}

TForm2::~TForm2() {
    discardTextItems();
    // The global is cleared only when it names this very form, so destroying another instance
    // leaves it alone.
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

// ---- opening and closing -------------------------------------------------

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // Swallows key presses meant for WebMatrix, so its content cannot be changed by typing; other
    // events still reach it.
    if (watched == WebMatrix && event->type() == QEvent::KeyPress) {
        return true;
    }
    return TMMForm::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. FormShow discards the text items and starts a blank page, so it may run only once
    // per opening; FormClose clears opened_ for the next one.
    if (!event->spontaneous() && !opened_) {
        opened_ = true;
        Guarded([this] { FormShow(); });
    }
}

void TForm2::hideEvent(QHideEvent* event) {
    TMMForm::hideEvent(event);
    // Minimizing sends a spontaneous hide, which leaves the movie window alone; only a hide made
    // by the program takes it along.
    if (!event->spontaneous() && Form5) {
        Form5->hide();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The run uses the page, the player and the movie window at every step:
    // they stay until it has ended.
    if (running_) {
        // The event is refused whatever the answer will be. A confirmed close is only noted here
        // and is carried out by runMenu once the run has unwound.
        event->ignore();
        Guarded([this] {
            const bool program = programEnds_;
            // When a stop is already under way the question is not asked again.
            if (stopRun_ ||
                MessageBox(program ? QStringLiteral("A menu is being made. Stop making it and "
                                                    "close PELM?")
                                   : QStringLiteral("A menu is being made. Stop making it and "
                                                    "close the Menu Generator?"),
                           QStringLiteral("MenuGeneration"), pbYesNo,
                           PromptIcon::Question) != pbYes) {
                return;
            }
            // The flags are set before the break is requested, so that code woken by the break
            // already gets the right answer from stopCause.
            stopRun_ = true;
            programStop_ = program;
            closeAfterRun_ = true;
            RequestToolBreak();
        });
        return;
    }
    // FormClose comes first and hides the window itself, which also hides the movie window through
    // hideEvent.
    Guarded([this] { FormClose(); });
    TMMForm::closeEvent(event);
}

// Closes like the window's own close button, but with programEnds_ set for the duration of the
// call, so that closeEvent words its question for the whole program. During a run the result is
// false, because closeEvent ignores the event even if the user agrees to stop.
bool TForm2::closeWithProgram() {
    programEnds_ = true;
    const auto reset = qScopeGuard([this] { programEnds_ = false; });
    return close();
}

// Without a stop request from closeEvent the cause is a plain break. stopRun_ and programStop_
// keep their values after a run until the next runMenu clears them, so the cause can still be
// asked for afterwards.
RunStopCause TForm2::stopCause() const {
    if (!stopRun_) {
        return RunStopCause::Break;
    }
    return programStop_ ? RunStopCause::ProgramClosed : RunStopCause::WindowClosed;
}

// The exception is meant for the catch in runMenu, so this belongs in code called from a run's
// body. There it skips the remaining steps while the destructors on the way still run.
void TForm2::leaveIfStopped() const {
    if (stopRun_) {
        throw RunStopped{};
    }
}

// Runs `body` as a menu run and cleans up however it ends. Only RunStopped is absorbed; any other
// exception passes on to the caller after the cleanup. `run` is declared before the guard and so
// is destroyed after it, which keeps the cleanup inside the long run.
void TForm2::runMenu(const std::function<void()>& body) {
    const LongRun run;
    running_ = true;
    stopRun_ = false;
    programStop_ = false;
    const auto ended = qScopeGuard([this] {
        // A run's folder goes with it, however it ended: a long run stopped
        // midway would leave thousands of frames.
        runFiles_.removeAll();
        if (Form5) {
            Form5->setWindowTitle(QStringLiteral("MenuGenerator Movie"));
        }
        running_ = false;
        if (closeAfterRun_) {
            closeAfterRun_ = false;
            // The close is queued rather than called, so it happens from the event loop after this
            // function and its callers have returned. Closing here would delete the page while
            // they may still be on the stack.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    try {
        body();
    } catch (const RunStopped&) {
        // Stopped by the user: nothing more to say or to do.
    }
}

namespace {

// The movie window goes to the top left corner of the screen, but below the
// host's menu bar (`barRect`, empty when not shown) when it would cover it there.
QPoint MovieWindowPlace(const QSize& size, const QRect& barRect) {
    // With a 30 pixel high bar at the top left, QRect::bottom() is 29, so the window goes to y =
    // 30. A bar that starts to the right of the window does not intersect it, and the window stays
    // at (0, 0).
    QPoint at(0, 0);
    if (!barRect.isEmpty() && QRect(at, size).intersects(barRect)) {
        at.setY(barRect.bottom() + 1);
    }
    return at;
}

} // namespace

// The node selected at opening may have been deleted since, so its pointer is only compared with
// the nodes now in the tree and is not dereferenced. The result is null when it is gone.
TreeNode* TForm2::workNode() const {
    const std::vector<TreeNode*> nodes = App.Project.Tree.nodes();
    return std::find(nodes.begin(), nodes.end(), workNode_) != nodes.end() ? workNode_ : nullptr;
}

void TForm2::FormShow() {
    opened_ = true;
    // Remembered because the selection can change while the window is open; UpdateScreenClick
    // works on this node through workNode.
    workNode_ = App.Project.Tree.selected();
    if (LanguageChange) {
        LanguageChange(*this);
    }
    // Each opening may report a failure again that was already reported in the last one.
    reported_.clear();
    // The chapter items start anew below: the matrix of the last opening is
    // not this layout's file.
    forgetMatrixFile();
    discardTextItems();
    CheckListBox2->clear();
    MenuGen.TextCount = 0;
    MenuGen.PageWidth = HostPageSize(*host_).width();
    MenuGen.PageHeight = HostPageSize(*host_).height();
    // The bitmap must have its new size before PageImage takes its geometry and first picture from
    // the same values.
    MenuGen.PageBitmap = QImage(MenuGen.PageWidth, MenuGen.PageHeight, QImage::Format_RGB32);
    MenuGen.PageBitmap.fill(Qt::black);
    // Normally null already after FormClose; deleting a null pointer does nothing.
    delete PageImage;
    PageImage = named(new TMMImage(Client), "PageImage");
    PageImage->setGeometry(kPageLeft, kPageTop, MenuGen.PageWidth, MenuGen.PageHeight);
    PageImage->setPicture(MenuGen.PageBitmap);
    PageImage->OnMouseDown = [this](TMMImage*, Qt::MouseButton b, Qt::KeyboardModifiers, int x,
                                    int y) { Guarded([&] { Image1MouseDown(b, x, y); }); };
    PageImage->OnMouseMove = [this](TMMImage*, Qt::MouseButtons, int x, int y) {
        Guarded([&] { Image1MouseMove(x, y); });
    };
    PageImage->OnMouseUp = [this](TMMImage*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        Guarded([&] { Image1MouseUp(x, y); });
    };
    PageImage->OnClick = [this](TMMImage*) { Guarded([this] { Image1OnClick(); }); };
    PageImage->OnPaintOverlay = [this](QPainter& p) { paintBand(p); };
    PageImage->show();
    // Puts the page beneath its siblings in Client, so that it does not cover them.
    PageImage->lower();
    MenuGen.BandLeft = MenuGen.BandTop = MenuGen.BandRight = MenuGen.BandBottom = 0;
    MenuGen.Dragging = false;
    MenuGen.BandDrawn = false;
    bandShown_ = false;

    const bool still = App.StillMenuMode != 0;
    // Called after PageImage is made, because the paint mode handlers it calls set the page's
    // cursor.
    setStillLayout(still);
    if (still) {
        TreeNode* node = App.Project.Tree.selected();
        aDetail* record = node ? node->data() : nullptr;
        if (record && !record->PictureFile.isEmpty()) {
            QString error;
            const QImage picture = pictures_.load(record->PictureFile, &error);
            if (!picture.isNull()) {
                QPainter p(&MenuGen.PageBitmap);
                // The picture is stretched to the full page, whatever its proportions.
                p.drawImage(MenuGen.PageBitmap.rect(), picture);
                PageImage->setPicture(MenuGen.PageBitmap);
            }
            reportFailures(error.isEmpty() ? QStringList() : QStringList{error});
            MenuGen.BackgroundFile = record->PictureFile;
        } else {
            prepareStillPlayer();
        }
    } else {
        rebuildChapterList(ChapterReset::Opening);
    }
    {
        // The guides go onto a copy of the shown picture; QImage detaches on writing, so
        // MenuGen.PageBitmap does not receive them from here.
        QImage page = PageImage->Picture();
        QPainter p(&page);
        DrawGuides(p, host_->settings().tv, FontDialog2);
        // The painter has to let go of the image before it is handed on.
        p.end();
        PageImage->setPicture(page);
    }
    if (Form5) {
        Form5->move(MovieWindowPlace(Form5->frameGeometry().size(), host_->menuBarArea()));
        Form5->show();
        // Shown, the window has its frame: the frame's top is what must stay
        // below the menu bar.
        Form5->move(MovieWindowPlace(Form5->frameGeometry().size(), host_->menuBarArea()));
    }
    // For a still menu this replaces the cross cursor that TextPaintClick set a moment ago through
    // setStillLayout.
    PageImage->setCursor(Qt::ArrowCursor);
    if (CheckListBox1->count() > 0) {
        CheckListBox1->setCurrentRow(0);
    }
}

// Switches between the still menu layout, which has text tools only, and the full chapter layout.
// It can be called for either state at each opening, as both branches set the checked mode, the
// tools and the list's geometry.
void TForm2::setStillLayout(bool still) {
    for (QWidget* w : std::initializer_list<QWidget*>{ChapterPaint, TextPaint, Mode, CheckListBox1,
                                                      sequence, Label2, ColorBox1, LoadMatrix,
                                                      SaveMatrix, MenuPage, UpDown1, WebMatrix}) {
        w->setVisible(!still);
    }
    if (still) {
        TextPaint->setChecked(true);
        PaintText->setChecked(true);
        // QAbstractButton::setChecked emits no clicked signal, so the handler is called directly
        // to enable the tools and set the menu checks.
        TextPaintClick();
        // The list starts at 80 instead of 296 and is 300 high instead of 89, so its lower edge
        // stays nearly the same, at 380 against 385.
        CheckListBox2->setGeometry(CheckListBox2->x(), 80, CheckListBox2->width(), 300);
    } else {
        ChapterPaint->setChecked(true);
        ChapterPaintClick();
        CheckListBox2->setGeometry(CheckListBox2->x(), 296, CheckListBox2->width(), 89);
    }
}

// Opens the selected node's movie in the movie window, so that UpdateScreenClick can grab a still
// from it.
void TForm2::prepareStillPlayer() {
    TreeNode* node = App.Project.Tree.selected();
    aDetail* record = node ? node->data() : nullptr;
    const QString file = record ? PlayerFileOf(*record, host_->settings().vfapi) : QString();
    // Without a movie to grab from, the page stays empty.
    if (file.isEmpty() || !Form5) {
        return;
    }
    const int height = HostPageSize(*host_).height();
    Form5->Panel1->resize(HostPageSize(*host_));
    MediaDisplayWidget::attach(*MediaPlayer1, Form5->Panel1);
    // The host's player is released before this one opens the file; FormClose has the host take
    // its player back.
    host_->releasePlayer();
    // A failure is not reported here. UpdateScreenClick finds the player not open and shows its
    // error when a picture is asked for.
    if (!MediaPlayer1->open(file)) {
        return;
    }
    MediaPlayer1->setDisplayRect(QRect(2, 2, 722, height + 2));
    MediaPlayer1->step();
}

void TForm2::FormClose() {
    CheckListBox2->clear();
    discardTextItems();
    MenuGen.TextCount = 0;
    hide();
    // This player closes its file before the host is asked to open one, so both do not hold the
    // same movie at once.
    MediaPlayer1->close();
    restoreMainPlayer();
    MenuGen.PageBitmap = QImage();
    delete PageImage;
    // Null tells AktualisiereForm and the mode handlers that there is no page to work on until
    // FormShow makes another.
    PageImage = nullptr;
    opened_ = false;
    if (MenuGeneratorwhilecreatingalwaysinfront1->isChecked()) {
        host_->generatorClosedInFront();
    }
}

// Uses the node selected now, not the one the window was opened for. Without a record or a
// playable file the host's player is left as it is.
void TForm2::restoreMainPlayer() {
    TreeNode* node = App.Project.Tree.selected();
    aDetail* record = node ? node->data() : nullptr;
    const QString file = record ? PlayerFileOf(*record, host_->settings().vfapi) : QString();
    if (!file.isEmpty()) {
        host_->restorePlayer(file);
    }
}

void TForm2::discardTextItems() {
    // The loop takes a reference to the pointer, so the slot itself becomes null. AktualisiereForm
    // skips null slots and would otherwise use a deleted image.
    for (TMMImage*& image : textImages_) {
        delete image;
        image = nullptr;
    }
}

// ---- the redraw ------------------------------------------------------------

PageView TForm2::pageView(int page) const {
    // Collects everything the renderer needs from the controls into one value, so that RenderPage
    // does not have to touch a widget. The page number comes from the caller, who has already
    // converted it.
    PageView v;
    v.background = ColorBox1->Selected();
    v.pageText = MenuPage->text();
    v.page = page;
    v.centered = Centered1->isChecked();
    v.stretched = Streched1->isChecked();
    v.sequence = sequence->isChecked();
    v.design = DesignMode->isChecked();
    v.tv = host_->settings().tv;
    v.heading = CDName->text();
    v.headingFont = FontDialog1;
    v.guideFont = FontDialog2;
    v.chapterMode = ChapterMode->isChecked();
    v.stillMenuMode = App.StillMenuMode;
    v.chapterLines = CheckListBox1->count();
    return v;
}

int TForm2::pageNumber() const {
    // Text that is not a number raises a conversion error here, which callers use to stop before
    // they change anything.
    return StrToInt(MenuPage->text());
}

void TForm2::AktualisiereForm() {
    if (!PageImage) {
        return;
    }
    // The page is read before anything is drawn: an empty page edit stops the
    // redraw with its conversion error and leaves the page as it was.
    const int page = pageNumber();
    const RenderedPage r = RenderPage(MenuGen, pageView(page), pictures_);
    bandShown_ = false;
    PageImage->resize(r.page.size());
    PageImage->setPicture(r.page);
    StatusBar1->setPanelText(0, r.status);
    // Without a sequence picture the last BackBitmap is kept.
    if (!r.sequencePicture.isNull()) {
        MenuGen.BackBitmap = r.sequencePicture;
    }
    // Text number i belongs to image slot i, so the two lists must keep the same order.
    for (int i = 0; i < int(r.texts.size()); ++i) {
        TMMImage* image = textImages_[size_t(i)];
        if (!image) {
            continue;
        }
        const TextItemPicture& t = r.texts[size_t(i)];
        if (!t.shown) {
            image->hide();
            continue;
        }
        // The rectangle is relative to the page, while the image sits beside the page in the same
        // parent. A text at (10, 20) therefore goes to (kPageLeft + 10, kPageTop + 20) while the
        // page is at its initial place.
        image->setGeometry(t.rect.translated(PageImage->pos()));
        // A null picture means only the place is updated; the image goes on showing what it had.
        if (!t.picture.isNull()) {
            image->setPicture(t.picture);
        }
        image->show();
        image->raise();
    }
    // Comes last, so the page is already up to date while a message box waits for the user.
    reportFailures(r.failed);
}

void TForm2::reportFailures(const QStringList& failed) {
    for (const QString& f : failed) {
        if (reported_.contains(f)) {
            continue;
        }
        // Marked before the box opens, so a redraw that happens while it is up does not report the
        // same failure again. Later redraws stay quiet as well until FormShow clears the set.
        reported_.insert(f);
        MessageBox(f, kPageEditorCaption, pbOk, PromptIcon::Error);
    }
}

// ---- modes and tools ---------------------------------------------------------

void TForm2::ChapterModeClick() {
    // The two menu entries are set by hand to exclude each other, then the list is rebuilt for the
    // mode now chosen.
    Chapters1->setChecked(true);
    MPEGs1->setChecked(false);
    rebuildChapterList(ChapterReset::ModeSwitch);
}

void TForm2::MPEGModeClick() {
    MPEGs1->setChecked(true);
    Chapters1->setChecked(false);
    rebuildChapterList(ChapterReset::ModeSwitch);
}

void TForm2::ChapterPaintClick() {
    Paint1->setChecked(true);
    Text1->setChecked(false);
    if (PageImage) {
        PageImage->setCursor(Qt::ArrowCursor);
    }
    // The drawing tools apply to text mode only; TextPaintClick enables the same five again.
    for (QToolButton* b : {PaintText, PaintRect, PaintLine, PaintDraw, PaintFill}) {
        b->setEnabled(false);
    }
}

void TForm2::TextPaintClick() {
    Text1->setChecked(true);
    Paint1->setChecked(false);
    if (PageImage) {
        PageImage->setCursor(Qt::CrossCursor);
    }
    for (QToolButton* b : {PaintText, PaintRect, PaintLine, PaintDraw, PaintFill}) {
        b->setEnabled(true);
    }
}

void TForm2::DesignModeClick() {
    // These menu checks only mirror the mode. The redraw reads DesignMode itself through pageView,
    // so that control must already have its new state.
    DesignMode1->setChecked(true);
    PreviewMode1->setChecked(false);
    AktualisiereForm();
}

void TForm2::PreviewModeClick() {
    PreviewMode1->setChecked(true);
    DesignMode1->setChecked(false);
    AktualisiereForm();
}

void TForm2::MenuPageClick(int page) {
    // The edit is the source of the page number, so it has to be set before the redraw reads it.
    MenuPage->setText(QString::number(page));
    AktualisiereForm();
}

// ---- background and heading -------------------------------------------------

void TForm2::Button4Click() {
    const QString file =
        PromptOpenFile(FileKind::Pictures, QStringLiteral("Load Background"), kPictureFilter);
    if (file.isEmpty()) {
        return;
    }
    // A file that is no picture raises its error here, before the page
    // lets go of the background it has.
    (void)LoadToBitmap(file);
    MenuGen.BackgroundFile = file;
    AktualisiereForm();
}

void TForm2::Button6Click() {
    MenuGen.BackgroundFile.clear();
    AktualisiereForm();
}

void TForm2::ColorBox1Change() {
    if (PageImage) {
        QImage page = PageImage->Picture();
        // The plain fill is normally replaced at once by the redraw. It stays visible if the
        // redraw stops at an invalid page number.
        page.fill(ColorBox1->Selected());
        PageImage->setPicture(page);
    }
    AktualisiereForm();
}

// Turns the sequence background on or off. A failed attempt to turn it on unchecks the box and
// then falls through to the same steps as turning it off, so Button4, the page and the frame count
// end up in one consistent state.
void TForm2::sequenceClick() {
    auto setFrameCount = [this](const QString& n) {
        if (SetFrameCount) {
            SetFrameCount(n);
        }
    };
    auto uncheck = [this] {
        // Unchecking would otherwise signal and could enter this handler a second time.
        const QSignalBlocker block(sequence);
        sequence->setChecked(false);
        SequenceBackgroundFiles1->setChecked(false);
    };
    if (sequence->isChecked()) {
        SequenceBackgroundFiles1->setChecked(true);
        // This mask also stays in force when the user is asked for a file and cancels.
        SequenceMask mask = StandardSequenceMask(App.AppDir);
        bool usable = true;
        if (!StandardSequenceFilesMask1->isChecked()) {
            const QString file =
                PromptOpenFile(QStringLiteral("Sequence Background Files"), kSequenceFilter,
                               App.AppDir + QStringLiteral("/seq/"));
            if (!file.isEmpty()) {
                mask = SequenceMaskOf(file);
                // A name without a number before its extension starts no sequence.
                usable = mask.digits > 0;
            }
        }
        if (usable) {
            // A single background picture cannot be loaded while a sequence is in use; the steps
            // for the unchecked state enable the button again.
            Button4->setEnabled(false);
            const bool found = ResolveSequence(mask);
            MenuGen.SeqDir = mask.dir;
            MenuGen.SeqPrefix = mask.prefix;
            MenuGen.SeqFirstName = mask.firstName;
            MenuGen.SeqDigits = mask.digits;
            MenuGen.SeqExt = mask.ext;
            if (found) {
                QString error;
                MenuGen.BackBitmap = pictures_.load(mask.dir + mask.firstName + mask.ext, &error);
                reportFailures(error.isEmpty() ? QStringList() : QStringList{error});
                const int count = CountSequenceFiles(mask);
                setFrameCount(QString::number(count));
                // The list can have more rows than there are items, so the smaller number limits
                // the loop. With 250 files found, each item reached gets 250 as its ToFrame.
                for (int i = 0; i < std::min(CheckListBox1->count(), kMenuItems); ++i) {
                    MenuGen.ChapterItems[size_t(i)].ToFrame = count;
                }
            } else {
                usable = false;
            }
        }
        if (!usable) {
            MessageBox(kNoSequence, kPageEditorCaption, pbOk);
            uncheck();
            setFrameCount(QStringLiteral("1"));
        }
    } else {
        SequenceBackgroundFiles1->setChecked(false);
    }
    // Tested afresh instead of using the else branch above, because uncheck may have cleared the
    // box in this same call.
    if (!sequence->isChecked()) {
        Button4->setEnabled(true);
        if (PageImage) {
            QImage page = PageImage->Picture();
            page.fill(Qt::black);
            PageImage->setPicture(page);
        }
        setFrameCount(QStringLiteral("1"));
    }
    AktualisiereForm();
}

void TForm2::Button2Click() {
    const FontChoice c =
        PromptFont(QStringLiteral("Font"), FontDialog1.qfont(), unsigned(FontDialog1.Color));
    if (c.accepted) {
        FontDialog1.assign(c.font, c.colour);
    }
    // Redraws even when the font choice was cancelled; the font is then unchanged.
    AktualisiereForm();
}

// ---- preview pictures ---------------------------------------------------------

void TForm2::UpdateScreenClick() {
    // Grabs a picture from the movie only for a still menu whose record has none yet; in all other
    // cases the click just redraws the page.
    TreeNode* node = workNode();
    aDetail* record = node ? node->data() : nullptr;
    if (App.StillMenuMode != 0 && record && record->PictureFile.isEmpty() && Form5) {
        if (!MediaPlayer1->isOpen()) {
            // Nothing plays: a grab would be a blank picture.
            MessageBox(QStringLiteral("ErrorCode: ") + QString::number(MediaPlayer1->errorCode()) +
                           QStringLiteral("\r\n") +
                           (MediaPlayer1->errorMessage().isEmpty()
                                ? MediaPlayer::errorText(MediaPlayer::NotOpen)
                                : MediaPlayer1->errorMessage()),
                       kPageEditorCaption, pbOk, PromptIcon::Error);
        } else {
            // The still goes beside the movie under the same name: clip.mpg gives clip.bmp.
            const QString target = ChangeFileExt(record->FileName, QStringLiteral(".bmp"));
            // The question is asked only when the file exists, as the first test decides the
            // matter otherwise. Answering no leaves the record without a picture.
            const bool write =
                !QFileInfo::exists(target) ||
                MessageBox(
                    QStringLiteral("%1 exists already. Do you want to replace it?").arg(target),
                    kPageEditorCaption, pbYesNo, PromptIcon::Question) == pbYes;
            if (write) {
                // The movie window is brought to the front for the grab, and this window returns
                // to the front afterwards.
                Form5->raise();
                WritePanelStill(GrabPanel(Form5->Panel1, *MediaPlayer1), HostPageSize(*host_),
                                target);
                // From now on the record has a picture, so further clicks no longer grab but only
                // redraw.
                record->PictureFile = target;
                MenuGen.BackgroundFile = target;
                raise();
            }
        }
    }
    AktualisiereForm();
}

void TForm2::SavePreviewWindowas1Click() {
    if (!PageImage || PageImage->Picture().isNull()) {
        return;
    }
    const QString file = PromptSaveFile(QStringLiteral("Save Preview Window as..."),
                                        QStringLiteral("JPG Image (*.jpg)|*.jpg"), QString(),
                                        QStringLiteral(".jpg"));
    if (file.isEmpty()) {
        return;
    }
    const int quality = host_->stillMenuOptions().jpegQuality;
    // The JPEG is written under the temporary name passed in, not directly to the chosen file, so
    // an interrupted write does not leave that file half written.
    WriteFileAtomically(file, [&](const QString& part) {
        SaveJpeg(PageImage->Picture(), part, quality);
        return true;
    });
}

// ---- menu items ---------------------------------------------------------------

void TForm2::New1Click() {
    // The new list must not stay tied to the matrix file of the old one, so the file is forgotten
    // before the rebuild.
    forgetMatrixFile();
    rebuildChapterList(ChapterReset::New);
    AktualisiereForm();
}

void TForm2::ChaptersFramed1Click() {
    const bool framed = ChaptersFramed1->isChecked();
    // Applies the menu's state to the items that have a row in the list, at most kMenuItems of
    // them. The page is not redrawn here.
    for (int i = 0; i < std::min(CheckListBox1->count(), kMenuItems); ++i) {
        MenuGen.ChapterItems[size_t(i)].Framed = framed;
    }
}

} // namespace pelm
