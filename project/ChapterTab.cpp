/*
 * Runs the Chapters tab: it plays the selected movie, lists its chapters and carries out the
 * commands on them. The project tree's selection decides which movie is meant; MPEG2Player brings
 * the choice list, chapter list, buttons and player into line with it. Chapter lines live in the
 * model, and the visible list is redrawn from them through the model's `changed` hook. Code that
 * changes the list or scroll bar itself raises `quiet_`, so that the resulting signals are not
 * taken for user actions. Settings are fetched through the host when needed, not kept.
 */
#include "project/ChapterTab.h"

#include "frame/MMForm.h"
#include "frame/NamedControls.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/MediaDisplayWidget.h"
#include "platform/PaintProgram.h"
#include "platform/Prompt.h"
#include "project/ChapterEdit.h"
#include "project/ChapterEditDialog.h"
#include "project/ChapterList.h"
#include "project/ChapterPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace pelm {

namespace {

using controls::named;

// Deletes the selected chapter on the Delete key.
class ListKeys : public QObject {
public:
    explicit ListKeys(TChapterTab* tab) : QObject(tab), tab_(tab) {}
    // Delete is consumed, so the list widget does not see it; other events pass through. The
    // handler runs guarded because it is called from inside Qt's event delivery.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            Guarded([this] { tab_->ListBox1KeyDown(Qt::Key_Delete); });
            return true;
        }
        return false;
    }

private:
    TChapterTab* tab_;
};

} // namespace

TChapterTab::TChapterTab(ProjectModel& model, QWidget* parent) : QWidget(parent), m_(model) {
    setObjectName(QStringLiteral("ChapterTab"));
    // The player is created before build() connects the handlers, since several of them ask it
    // whether a file is open.
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    build();
    // From here on a change reported by the model's list redraws the widget. The direct call
    // afterwards shows lines the model may already hold.
    m_.ListBox1.changed = [this] { showLines(); };
    showLines();
    // Nothing to take a picture of or a chapter from until a movie is open.
    AddChapter->setEnabled(false);
    setPictureCommandsEnabled(false);
}

// The hook captures `this` and the model is merely referenced, so the hook is cleared before the
// tab goes. The display is detached while the panels still exist, as child widgets are destroyed
// after this body.
TChapterTab::~TChapterTab() {
    m_.ListBox1.changed = nullptr;
    MediaPlayer1->setDisplay(nullptr);
}

void TChapterTab::build() {
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    dMPEGFileName = named(new QComboBox(this), "dMPEGFileName");
    dMPEGFileName->setEditable(false);
    left->addWidget(dMPEGFileName);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    // The size matches the panel that ChapterPictureGeometry works out for a 244 by 180 picture,
    // so a default picture can be taken from this panel directly.
    Panel1->setFixedSize(249, 185);
    left->addWidget(Panel1);

    ScrollBar1 = named(new QScrollBar(Qt::Horizontal, this), "ScrollBar1");
    TrackBar1 = named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->hide();
    left->addWidget(ScrollBar1);
    left->addWidget(TrackBar1);

    Edit1 = named(new QLineEdit(QStringLiteral("Frame"), this), "Edit1");
    Edit1->setReadOnly(true);
    left->addWidget(Edit1);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(named(new QLabel(QStringLiteral("Movielength"), this), "Label30"));
    MovieLength = named(new QLineEdit(this), "MovieLength");
    MovieLength->setFrame(false);
    lengthRow->addWidget(MovieLength);
    left->addLayout(lengthRow);

    AddChapter =
        named(new QPushButton(QStringLiteral("Add Chapter (MPlayer)"), this), "AddChapter");
    AddChapter->setToolTip(QStringLiteral("The currently displayed Frame is added as a Chapter"));
    left->addWidget(AddChapter);

    // Two lines, one label each: a language file gives each line its own key.
    left->addWidget(named(
        new QLabel(QStringLiteral("Use this Options to copy the displayed"), this), "Label57"));
    left->addWidget(named(new QLabel(QStringLiteral("Movieframe to"), this), "Label16"));
    auto* pictureRow = new QHBoxLayout;
    Button3 = named(new QPushButton(QStringLiteral("M$ Paint"), this), "Button3");
    Button3->setToolTip(
        QStringLiteral("Make a bmp out of the current chapter and save it to disc"));
    ToClip = named(new QPushButton(QStringLiteral("Clipboard"), this), "ToClip");
    ToClip->setToolTip(QStringLiteral("Copy the current chapter pic to the windows clipboard"));
    Framed = named(new QCheckBox(QStringLiteral("With Border"), this), "Framed");
    pictureRow->addWidget(Button3);
    pictureRow->addWidget(ToClip);
    pictureRow->addWidget(Framed);
    left->addLayout(pictureRow);
    left->addStretch();

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    right->addWidget(new QLabel(QStringLiteral("Chapters   (ssss.hhh)"), this));
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tab is the filter's parent and deletes it, so no pointer needs to be kept.
    ListBox1->installEventFilter(new ListKeys(this));
    right->addWidget(ListBox1, 1);
    auto* sortedRow = new QHBoxLayout;
    ChapSorted = named(new QCheckBox(this), "ChapSorted");
    Label90 = named(new QLabel(QStringLiteral("Sorted"), this), "Label90");
    ChapSorted->setEnabled(false);
    Label90->setEnabled(false);
    sortedRow->addWidget(ChapSorted);
    sortedRow->addWidget(Label90);
    sortedRow->addStretch();
    right->addLayout(sortedRow);
    auto* listButtons = new QGridLayout;
    EditChapters = named(new QPushButton(QStringLiteral("Edit Chapter"), this), "EditChapters");
    Button8 = named(new QPushButton(QStringLiteral("Clear all Chapters"), this), "Button8");
    Button8->setToolTip(QStringLiteral("Clears all Chapters of the currently selected mpeg"));
    LoadChapters = named(new QPushButton(QStringLiteral("Load Chapters"), this), "LoadChapters");
    SaveChapters = named(new QPushButton(QStringLiteral("Save Chapters"), this), "SaveChapters");
    listButtons->addWidget(EditChapters, 0, 0);
    listButtons->addWidget(Button8, 0, 1);
    listButtons->addWidget(LoadChapters, 1, 0);
    listButtons->addWidget(SaveChapters, 1, 1);
    right->addLayout(listButtons);

    PopupMenu4 = named(new QMenu(this), "PopupMenu4");
    EditChapter1 = PopupMenu4->addAction(QStringLiteral("Edit Chapter"));
    EditChapter1->setObjectName(QStringLiteral("EditChapter1"));
    PopupMenu4->addSeparator();
    ClearChapter1 = PopupMenu4->addAction(QStringLiteral("Clear Chapter"));
    ClearChapter1->setObjectName(QStringLiteral("ClearChapter1"));
    ClearallChapters1 = PopupMenu4->addAction(QStringLiteral("Clear all Chapters"));
    ClearallChapters1->setObjectName(QStringLiteral("ClearallChapters1"));

    // The scratch panel lies over the tab's top-left corner while it is used.
    Panel2 = named(new QFrame(this), "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    Panel2->hide();

    // `activated` reports a choice by the user, not setCurrentIndex, so fillMovieChoices can
    // refill the box without switching movies.
    ConnectGuarded(dMPEGFileName, &QComboBox::activated, this,
                   [this](int i) { dMPEGFileNameChange(i); });
    // The scroll bar acts when the user lets it go; a click on its arrows or
    // beside the slider ends at once.
    ConnectGuarded(ScrollBar1, &QScrollBar::sliderReleased, this,
                   [this] { ScrollBar1Scroll(ScrollBar1->value()); });
    // Arrow and page clicks arrive here. During a drag the slider is down and the value is ignored
    // until sliderReleased, which saves a seek for each intermediate position.
    ConnectGuarded(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        if (!quiet_ && !ScrollBar1->isSliderDown()) {
            ScrollBar1Scroll(v);
        }
    });
    // Unlike the scroll bar, this connection does not look at `quiet_`: a setValue from code that
    // changes the value also seeks and updates the read-out.
    ConnectGuarded(TrackBar1, &QSlider::valueChanged, this, &TChapterTab::TrackBar1Change);
    // Keeps the model's line index in step with selection by mouse or keyboard; the commands use
    // that index, not the widget's row.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_) {
            m_.ListBox1.itemIndex = row;
        }
    });
    ConnectGuarded(ListBox1, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { ListBox1Click(ListBox1->row(item)); });
    // The list reports the point relative to its viewport, while popup() needs screen coordinates.
    connect(ListBox1, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu4->popup(ListBox1->viewport()->mapToGlobal(p)); });
    ConnectGuarded(AddChapter, &QPushButton::clicked, this, &TChapterTab::AddChapterClick);
    ConnectGuarded(Button8, &QPushButton::clicked, this, &TChapterTab::Button8Click);
    ConnectGuarded(EditChapters, &QPushButton::clicked, this, &TChapterTab::EditChaptersClick);
    ConnectGuarded(SaveChapters, &QPushButton::clicked, this, &TChapterTab::SaveChaptersClick);
    ConnectGuarded(LoadChapters, &QPushButton::clicked, this, &TChapterTab::LoadChaptersClick);
    ConnectGuarded(ChapSorted, &QCheckBox::toggled, this, &TChapterTab::ChapSortedClick);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TChapterTab::Button3Click);
    ConnectGuarded(ToClip, &QPushButton::clicked, this, &TChapterTab::ToClipClick);
    ConnectGuarded(EditChapter1, &QAction::triggered, this, &TChapterTab::EditChaptersClick);
    // The menu entry takes the same path as the Delete key, so both obey the same checks.
    ConnectGuarded(ClearChapter1, &QAction::triggered, this,
                   [this] { ListBox1KeyDown(Qt::Key_Delete); });
    ConnectGuarded(ClearallChapters1, &QAction::triggered, this, &TChapterTab::Button8Click);
}

ChapterTabSettings TChapterTab::settings() const {
    return host.settings ? host.settings() : ChapterTabSettings();
}

double TChapterTab::rate() const {
    return ChapterFrameRate(settings().chapter);
}

// Gives null for a selected chapter, for no selection and for a movie node without a record, so
// callers may read data() after one test.
TreeNode* TChapterTab::selectedMovie() const {
    TreeNode* node = m_.Tree.selected();
    return IsMovieNode(node) && node->data() ? node : nullptr;
}

void TChapterTab::showLines() {
    // Clearing the widget emits currentRowChanged with -1. Without the flag that would overwrite
    // the model's itemIndex before it is read below, and the selection would be lost at each
    // redraw.
    quiet_ = true;
    ListBox1->clear();
    for (const ChapterLine& l : m_.ListBox1.lines)
        ListBox1->addItem(l.text);
    ListBox1->setCurrentRow(m_.ListBox1.itemIndex);
    quiet_ = false;
}

void TChapterTab::fillMovieChoices() {
    choices_ = MovieChoices(m_);
    dMPEGFileName->clear();
    for (const MovieChoice& c : choices_)
        dMPEGFileName->addItem(c.text);
    // When the selected node is no listed movie the index is -1 and the box shows no choice.
    // `choices_` and the box must be filled together, because a box index is used directly as an
    // index into `choices_`.
    dMPEGFileName->setCurrentIndex(MovieChoiceIndex(choices_, m_.Tree.selected()));
}

// `movie` must have a record. The list lines get plain pointers into the movie's Chapters, which
// stays the owner. CurDetail ends at the last chapter, or keeps its old value when there is none.
void TChapterTab::refillList(TreeNode* movie) {
    m_.ListBox1.clear();
    for (const auto& c : movie->data()->Chapters) {
        m_.ListBox1.add(c->TimeText, c.get());
        m_.CurDetail = c.get();
    }
}

void TChapterTab::setListCommandsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{AddChapter, Button8, SaveChapters,
                                                      EditChapters, LoadChapters, ListBox1})
        w->setEnabled(on);
}

void TChapterTab::setPictureCommandsEnabled(bool on) {
    Button3->setEnabled(on);
    ToClip->setEnabled(on);
    Framed->setEnabled(on);
}

// Moves the bar without a seek; the caller does its own seeking if it needs one.
void TChapterTab::setScrollBarQuietly(int value) {
    quiet_ = true;
    ScrollBar1->setValue(value);
    quiet_ = false;
}

// Brings the whole tab in line with the tree selection. Without a movie it switches the commands
// off and stops; with one it refills the list and, if preview is on, opens the player.
void TChapterTab::MPEG2Player() {
    const ChapterTabSettings s = settings();
    fillMovieChoices();
    // Exactly one of the two bars is shown, depending on the setting.
    ScrollBar1->setVisible(!s.trackBar);
    TrackBar1->setVisible(s.trackBar);

    TreeNode* node = m_.Tree.selected();
    TreeNode* movie = selectedMovie();
    if (!movie) {
        if (host.setChapterInputsEnabled)
            host.setChapterInputsEnabled(false);
        if (host.setImportDetailsEnabled)
            host.setImportDetailsEnabled(false);
        setListCommandsEnabled(false);
        setPictureCommandsEnabled(false);
        // The bars are switched off here when something other than a movie is selected; with no
        // selection at all their state is left alone.
        if (node) {
            TrackBar1->setEnabled(false);
            ScrollBar1->setEnabled(false);
        }
        return;
    }
    if (host.setChapterInputsEnabled)
        host.setChapterInputsEnabled(true);
    // This also enables AddChapter, so it has to come before the preview test, which switches that
    // button off again when there is no player.
    setListCommandsEnabled(true);
    refillList(movie);
    if (s.preview) {
        openPlayer(movie);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{AddChapter, Button3, TrackBar1,
                                                          ScrollBar1, ToClip, Framed})
            w->setEnabled(false);
    }
}

void TChapterTab::setPlayerCommandsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{AddChapter, Button3, TrackBar1, ScrollBar1}) {
        w->setEnabled(on);
    }
}

// `movie` must have a record. Opening comes first, and the ranges follow from the length the
// player reports; on failure the bars and length text keep their previous values.
void TChapterTab::openPlayer(TreeNode* movie) {
    setPlayerCommandsEnabled(true);
    const ChapterTabSettings s = settings();
    MediaDisplayWidget::attach(*MediaPlayer1, Panel1);
    if (!MediaPlayer1->open(PlayerFileOf(*movie->data(), s.vfapi))) {
        MessageBox(QStringLiteral("ErrorCode: ") + QString::number(MediaPlayer1->errorCode()) +
                       QStringLiteral("\r\n") + MediaPlayer1->errorMessage(),
                   QStringLiteral("Fehler"), pbOk, PromptIcon::Error);
        // A failed open lets the host turn preview off. The picture commands are enabled further
        // down, so this path does not enable them.
        if (host.disablePreview)
            host.disablePreview();
        return;
    }
    setPictureCommandsEnabled(true);
    const double r = ChapterFrameRate(s.chapter);
    const int length = MediaPlayer1->length();
    // Both bars go to 0 before their maximum changes. With a shorter movie, setMaximum would
    // otherwise pull the old value down and so report a move.
    setScrollBarQuietly(0);
    TrackBar1->setValue(0);
    TrackBar1->setMaximum(length);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    // At 25 frames a second one page is 25 frames, about one second of film.
    TrackBar1->setPageStep(TrackBarPageSize(r));
    quiet_ = true;
    ScrollBar1->setMaximum(length);
    quiet_ = false;
    MovieLength->setText(MovieLengthText(length, r));
    MediaPlayer1->setDisplayRect(kVideoRect);
    MediaPlayer1->setStepSize(1);
    MediaPlayer1->seek(1);
    MediaPlayer1->step();
}

// Accepts a selected chapter as well: the movie is then its parent node. The tree selection itself
// is not changed.
void TChapterTab::ReopenPlayer() {
    TreeNode* node = m_.Tree.selected();
    if (IsChapterNode(node))
        node = node->parent();
    if (IsMovieNode(node) && node->data() && settings().preview)
        openPlayer(node);
}

void TChapterTab::TreeView2DblClick() {
    TreeNode* movie = selectedMovie();
    if (!movie)
        return;
    if (host.showChaptersTab)
        host.showChaptersTab();
    refillList(movie);
    MPEG2Player();
}

// An index of -1, as from an empty box, is ignored.
void TChapterTab::dMPEGFileNameChange(int index) {
    if (index < 0 || index >= int(choices_.size()))
        return;
    // The line's own node, when it is still in the project.
    TreeNode* chosen = choices_[size_t(index)].node;
    // The choices may be older than the tree. The node's address is looked up among the current
    // nodes before it is used, so an entry for a removed movie does nothing.
    const auto nodes = m_.Tree.nodes();
    if (std::find(nodes.begin(), nodes.end(), chosen) == nodes.end())
        return;
    // Selecting comes first, because selectedMovie() and the calls after it work from the tree
    // selection.
    m_.Tree.select(chosen);
    TreeNode* movie = selectedMovie();
    if (!movie)
        return;
    if (host.fillPbcGrid)
        host.fillPbcGrid();
    refillList(movie);
    if (host.setChapterInputsEnabled)
        host.setChapterInputsEnabled(true);
    setListCommandsEnabled(true);
    if (settings().preview)
        openPlayer(movie);
}

void TChapterTab::ScrollBar1Scroll(int position) {
    if (!MediaPlayer1->isOpen())
        return;
    MediaPlayer1->seek(position);
    // At 25 frames a second position 1500 reads "Frame 1500 (01:00)". `false` keeps all digits of
    // the minutes, while the track bar holds them to two.
    Edit1->setText(PositionReadout(position, rate(), false));
}

void TChapterTab::TrackBar1Change() {
    if (!MediaPlayer1->isOpen())
        return;
    const int position = TrackBar1->value();
    MediaPlayer1->seek(position);
    Edit1->setText(PositionReadout(position, rate(), true));
}

void TChapterTab::ListBox1Click(int line) {
    // The index is stored even when no seek follows, so the edit and delete commands work with
    // preview off.
    m_.ListBox1.itemIndex = line;
    const ChapterTabSettings s = settings();
    if (!s.preview || line < 0 || line >= m_.ListBox1.count() || !MediaPlayer1->isOpen())
        return;
    const aDetail* r = m_.ListBox1.lines[size_t(line)].record;
    if (!r)
        return;
    const double fps = ChapterFrameRate(s.chapter);
    // The frame is worked out from the chapter's time and the current rate, not from its stored
    // Frame, so it follows a changed rate setting.
    const int frame = FrameFromTime(r->Seconds, r->Milliseconds, fps);
    // A changed track bar value runs TrackBar1Change, which seeks too; the scroll bar moves
    // silently. The seek below covers the scroll bar and a track bar already at that value.
    if (s.trackBar)
        TrackBar1->setValue(frame);
    else
        setScrollBarQuietly(frame);
    MediaPlayer1->seek(frame);
    // Shows the position reported by the player after the seek, which need not equal the requested
    // frame.
    Edit1->setText(PositionReadout(MediaPlayer1->position(), fps, true));
}

void TChapterTab::ListBox1KeyDown(int key) {
    if (key != Qt::Key_Delete || !selectedMovie())
        return;
    DeleteChapterLine(m_, m_.ListBox1.itemIndex);
}

void TChapterTab::AddChapterClick() {
    // A closed player counts as position 0, and 0 adds nothing, so one test covers both cases.
    const int position = MediaPlayer1->isOpen() ? MediaPlayer1->position() : 0;
    if (position == 0 || !selectedMovie())
        return;
    const ChapterTabSettings s = settings();
    auto c = std::make_unique<aDetail>();
    // The time must be filled in before the record is moved into AddChapterInsideMovie, which
    // takes over ownership.
    TimeFromFrame(position, ChapterFrameRate(s.chapter), *c);
    AddChapterInsideMovie(m_, s.chapter, std::move(c));
}

void TChapterTab::Button8Click() {
    if (selectedMovie())
        ClearAllChapters(m_);
}

// Edits the record behind the current line. Nothing is changed until the dialog has closed with
// Ok; a missing line, record or movie ends the command early.
void TChapterTab::EditChaptersClick() {
    const int line = m_.ListBox1.itemIndex;
    if (line < 0 || line >= m_.ListBox1.count() || !selectedMovie())
        return;
    aDetail* r = m_.ListBox1.lines[size_t(line)].record;
    if (!r)
        return;
    m_.CurDetail = r;
    // The dialog gets a function rather than a number, so its conversions use the rate set at that
    // moment. It lives on the stack, so its fields can still be read after it has closed.
    TForm60 dialog([this] { return rate(); }, window());
    dialog.setFields(ChapterEditFieldsOf(*r));
    if (host.colourForm)
        host.colourForm(dialog);
    dialog.update();
    ShowModalForm(&dialog, dialog.windowTitle());
    // The box is read instead of a dialog result, so closing by Cancel or by the window frame
    // counts as no edit.
    if (!dialog.OkClicked->isChecked())
        return;
    ApplyChapterEdit(*r, dialog.fields(), rate());
    // The line holds its own copy of the time text and must be updated along with the record. The
    // assignment does not run the list's `changed` hook, so showLines() is called by hand.
    m_.ListBox1.lines[size_t(line)].text = r->TimeText;
    m_.ProjectChanged = true;
    showLines();
}

void TChapterTab::SaveChaptersClick() {
    if (!selectedMovie())
        return;
    const QString path =
        PromptSaveFile(QStringLiteral("Save Chapters"), QStringLiteral("Chapters (*.txt)|*.txt"),
                       QString(), QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    IniFile list(path);
    // What is written is the list as it stands, so the file's numbering follows the current order
    // of the lines.
    WriteChapterList(list, m_.ListBox1);
    QString error;
    // A failed save is raised as an exception and so reaches the guard around the button's
    // connection.
    if (!list.save(&error))
        throw EInOutError(error);
}

void TChapterTab::LoadChaptersClick() {
    if (!selectedMovie())
        return;
    m_.ProjectChanged = true;
    const QString path =
        PromptOpenFile(QStringLiteral("Load Chapters"), QStringLiteral("Chapters (*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    // The chapters are added to the movie's existing ones; a file refused for its count throws
    // from here, and the host is then not told of a load.
    LoadChapterListInto(m_, settings().chapter, IniFile(path));
    if (host.chaptersLoaded)
        host.chaptersLoaded();
}

void TChapterTab::ChapSortedClick() {
    m_.ListBox1.sorted = ChapSorted->isChecked();
    // Ticking reorders the current lines at once by their text, ignoring case; equal texts keep
    // their order. Unticking clears the flag but leaves the lines where they are.
    if (m_.ListBox1.sorted) {
        std::stable_sort(m_.ListBox1.lines.begin(), m_.ListBox1.lines.end(),
                         [](const ChapterLine& a, const ChapterLine& b) {
                             return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                         });
        // After sorting, the old index would point at a different chapter, so the selection is
        // dropped before the redraw.
        m_.ListBox1.itemIndex = -1;
        showLines();
    }
}

// Copies the current video picture to the clipboard and returns it. Mode 0 also asks for a file,
// saves a BMP and opens it in the paint program. A null image means that the size fields allowed
// no picture.
QImage TChapterTab::MakeChapterPicture(int mode) {
    const ChapterTabSettings s = settings();
    const ChapterPictureSize g =
        ChapterPictureGeometry(s.pictureWidth, s.pictureHeight, Framed->isChecked());
    // A width or height that is no positive number is put back to its default through the host,
    // and this call then ends without a picture; the next one uses the new text.
    if (g.outcome == ChapterPictureSize::ResetWidth && host.setPictureWidth)
        host.setPictureWidth(QStringLiteral("244"));
    if (g.outcome == ChapterPictureSize::ResetHeight && host.setPictureHeight)
        host.setPictureHeight(QStringLiteral("180"));
    if (g.outcome != ChapterPictureSize::Grab)
        return QImage();

    QWidget* window = Panel1;
    // For other sizes the video is moved to the scratch panel for the grab, scaled into a
    // rectangle at (2, 2) that leaves room for the frame.
    if (!g.defaultSize) {
        Panel2->setGeometry(QRect(QPoint(0, 0), g.panel));
        MediaDisplayWidget::attach(*MediaPlayer1, Panel2);
        MediaPlayer1->setDisplayRect(QRect(QPoint(2, 2), g.video));
        Panel2->show();
        Panel2->raise();
        window = Panel2;
    }
    // The grab has to happen before the display goes back to Panel1. RGB32 has no alpha channel,
    // so clipboard and BMP get an opaque picture.
    const QImage picture = window->grab(g.source).toImage().convertToFormat(QImage::Format_RGB32);
    if (!g.defaultSize) {
        Panel2->hide();
        MediaDisplayWidget::attach(*MediaPlayer1, Panel1);
        // The display rectangle is set anew after the return to Panel1, because the scratch panel
        // used one of another size.
        MediaPlayer1->setDisplayRect(kVideoRect);
    }
    QGuiApplication::clipboard()->setImage(picture);
    if (mode != 0)
        return picture;
    const QString path =
        PromptSaveFile(QStringLiteral("Save Chapter picture"), QStringLiteral("BMP Files|*.bmp"),
                       QStringLiteral("Chapter.bmp"), QStringLiteral(".bmp"));
    // Cancelling the file prompt still returns the picture, which is already on the clipboard.
    if (path.isEmpty())
        return picture;
    // The lambda saves to the name it is handed, not to `path`, and its result tells
    // WriteFileAtomically whether the save worked.
    WriteFileAtomically(path, [&](const QString& part) { return picture.save(part, "BMP"); });
    // The file is complete by now, so it stays on disk even when the paint program does not start
    // and the exception is thrown.
    if (!OpenInPaintProgram(path))
        throw Exception(
            QStringLiteral("The paint program \"%1\" cannot be started.").arg(PaintProgram()));
    return picture;
}

} // namespace pelm
