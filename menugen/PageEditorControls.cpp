// The menu generator window's controls and menus: the column left of the
// page, the status bar, the main and popup menus, and the handlers wired to
// them.
#include "frame/ALProgressBarWidget.h"
#include "frame/ColorBox.h"
#include "frame/HelpMail.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pelm {

namespace {

using controls::named;

// Makes one checkable button for the column. Checkable matters because the callers put these
// buttons into exclusive groups, where the pressed one shows the current choice. An empty hint
// leaves the button without a tooltip. The caller still has to set the geometry.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(false);
    return b;
}

// Adds one entry to a menu, which owns the returned action. The object name is a lookup key
// separate from the caption, so a translated caption leaves it unchanged. The entry starts without
// a shortcut and not checkable unless the caller says otherwise.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}, bool checkable = false, bool checked = false) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    // Checkable has to come before checked: a tick takes effect only on an action that is already
    // checkable.
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

} // namespace

// Builds the widgets with their starting states and wires none of them, apart from the event
// filter on WebMatrix. It has to run before buildMenus, which fills MainMenu1, and before
// connectHandlers, which uses nearly every pointer set here. Since the handlers come later, the
// setChecked and setPosition calls below start none of them. Widgets given a parent are deleted
// with it, so the member pointers are plain references.
void TForm2::buildControls() {
    auto* layout = new QVBoxLayout(this);
    // Without margins or spacing, Client starts at the window's left edge and directly under the
    // menu bar, and it spans the full width.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(MainMenu1);
    Client = named(new QWidget(this), "Client");
    // The controls sit at fixed places down to the page number's row: a font
    // with taller lines, which makes the menu bar and the status bar taller,
    // makes the window taller rather than cutting that row off.
    Client->setMinimumHeight(624);
    // The stretch of 1 gives Client all the extra height when the window grows, while the status
    // bar keeps its own.
    layout->addWidget(Client, 1);
    StatusBar1 = named(new TStatusBar({50, 700, 50}, this), "StatusBar1");
    layout->addWidget(StatusBar1);
    ALProgressBar1 = named(new TALProgressBar, "ALProgressBar1");
    ALProgressBar1->SetBarColor1(QColor(Qt::darkBlue));
    ALProgressBar1->SetBarColor2(QColor(Qt::cyan));
    ALProgressBar1->SetPercentage(true);
    ALProgressBar1->SetShowPosText(true);
    StatusBar1->placeInPanel(1, ALProgressBar1);
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    // The bar moves in tenths: a value of 3 fills 30 percent of it.
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setTextVisible(false);
    StatusBar1->placeInPanel(2, ProgressBar1);

    // Coordinates from here on are relative to Client, not to the window, so the height of the
    // menu bar does not shift them.
    QWidget* c = Client;
    Mode = named(new TGroupBox(QStringLiteral("Mode"), c), "Mode");
    Mode->setGeometry(8, 4, kColumnWidth, 44);
    // The two radio buttons are children of Mode, which makes them exclude each other without a
    // button group. It also makes their coordinates relative to the box: (8, 18) here is (16, 22)
    // in Client.
    ChapterMode = named(new QRadioButton(QStringLiteral("Chapters"), Mode), "ChapterMode");
    ChapterMode->setGeometry(8, 18, 80, 20);
    ChapterMode->setChecked(true);
    MPEGMode = named(new QRadioButton(QStringLiteral("MPEGs"), Mode), "MPEGMode");
    MPEGMode->setGeometry(92, 18, 76, 20);

    ChapterPaint = toolButton(c, "ChapterPaint", QStringLiteral("C"), QStringLiteral("Chapter"));
    TextPaint = toolButton(c, "TextPaint", QStringLiteral("T"), QStringLiteral("Text"));
    ChapterPaint->setGeometry(8, 52, 28, 24);
    TextPaint->setGeometry(38, 52, 28, 24);
    ChapterPaint->setChecked(true);
    // Tool buttons do not exclude each other by themselves, so the group does it: pressing one
    // releases the other. The group only manages the buttons; Client stays their parent.
    auto* group2 = new QButtonGroup(this);
    group2->addButton(ChapterPaint);
    group2->addButton(TextPaint);

    PaintText = toolButton(c, "PaintText", QStringLiteral("A"), QString());
    PaintRect = toolButton(c, "PaintRect", QStringLiteral("R"), QStringLiteral("Rect"));
    PaintLine = toolButton(c, "PaintLine", QStringLiteral("L"), QStringLiteral("Line"));
    PaintDraw = toolButton(c, "PaintDraw", QStringLiteral("D"), QStringLiteral("Draw"));
    PaintFill = toolButton(c, "PaintFill", QStringLiteral("F"), QStringLiteral("Fill"));
    auto* group3 = new QButtonGroup(this);
    // Lays the five drawing tools edge to edge from x = 72 in steps of their width: 72, 94, 116,
    // 138 and 160, so the row ends at 182, inside the column's right edge at 216. They start
    // disabled and take no clicks in that state.
    int x = 72;
    for (QToolButton* b : {PaintText, PaintRect, PaintLine, PaintDraw, PaintFill}) {
        b->setGeometry(x, 52, 22, 24);
        b->setEnabled(false);
        group3->addButton(b);
        x += 22;
    }
    // A disabled button can still be checked by code, so group3 has a current tool from the start.
    PaintText->setChecked(true);

    DesignMode = toolButton(c, "DesignMode", QStringLiteral("Design Mode"), QString());
    PreviewMode = toolButton(c, "PreviewMode", QStringLiteral("Preview Mode"), QString());
    DesignMode->setGeometry(8, 80, 87, 22);
    PreviewMode->setGeometry(97, 80, 87, 22);
    DesignMode->setChecked(true);
    auto* group1 = new QButtonGroup(this);
    group1->addButton(DesignMode);
    group1->addButton(PreviewMode);

    Label1 = named(new QLabel(QStringLiteral("Doubleclick for Properties"), c), "Label1");
    Label1->setGeometry(8, 106, kColumnWidth, 16);
    CheckListBox1 = named(new QListWidget(c), "CheckListBox1");
    CheckListBox1->setGeometry(8, 122, kColumnWidth, 150);
    Label4 = named(new QLabel(QStringLiteral("Doubleclick for Properties"), c), "Label4");
    Label4->setGeometry(8, 278, kColumnWidth, 16);
    CheckListBox2 = named(new QListWidget(c), "CheckListBox2");
    CheckListBox2->setGeometry(8, 296, kColumnWidth, 89);

    Button4 = named(new QPushButton(QStringLiteral("Load Background"), c), "Button4");
    // The two buttons share one row of the column. With a column width of 208 this one runs from 8
    // to 160 and Button6 from 162 to 216, the column's right edge, which leaves a gap of 2. The
    // heading edit and its font button below are divided the same way with 44 for the button.
    Button4->setGeometry(8, 390, kColumnWidth - 56, 24);
    Button6 = named(new QPushButton(QStringLiteral("Clear"), c), "Button6");
    Button6->setGeometry(8 + kColumnWidth - 54, 390, 54, 24);
    sequence = named(new QCheckBox(QStringLiteral("Sequence Background Files"), c), "sequence");
    sequence->setGeometry(8, 416, kColumnWidth, 20);
    Label2 = named(new QLabel(QStringLiteral("Background"), c), "Label2");
    Label2->setGeometry(8, 438, kColumnWidth, 16);
    ColorBox1 = named(new TColorBox(c), "ColorBox1");
    ColorBox1->setGeometry(8, 454, kColumnWidth, 22);
    Label3 = named(new QLabel(QStringLiteral("Menu Heading"), c), "Label3");
    Label3->setGeometry(8, 478, kColumnWidth, 16);
    CDName = named(new QLineEdit(c), "CDName");
    CDName->setGeometry(8, 494, kColumnWidth - 46, 22);
    Button2 = named(new QPushButton(QStringLiteral("Font"), c), "Button2");
    Button2->setGeometry(8 + kColumnWidth - 44, 494, 44, 22);
    LoadMatrix = named(new QPushButton(QStringLiteral("Load Matrix"), c), "LoadMatrix");
    // Each half is 208 / 2 - 2 = 102 wide: this button spans 8 to 110 and SaveMatrix 114 to 216,
    // with 4 pixels between them.
    LoadMatrix->setGeometry(8, 520, kColumnWidth / 2 - 2, 24);
    SaveMatrix = named(new QPushButton(QStringLiteral("Save Matrix"), c), "SaveMatrix");
    SaveMatrix->setGeometry(8 + kColumnWidth / 2 + 2, 520, kColumnWidth / 2 - 2, 24);
    WebMatrix = named(new QComboBox(c), "WebMatrix");
    WebMatrix->setGeometry(8, 546, kColumnWidth, 22);
    WebMatrix->setEnabled(false);
    WebMatrix->installEventFilter(this); // it takes no keys
    UpdateScreen = named(new QPushButton(QStringLiteral("Update Preview"), c), "UpdateScreen");
    UpdateScreen->setGeometry(8, 570, kColumnWidth, 24);
    Label5 = named(new QLabel(QStringLiteral("Menupage"), c), "Label5");
    // The lowest row of the column: it ends at 598 + 22 = 620, just inside Client's minimum height
    // of 624. Anything placed lower needs that minimum raised too.
    Label5->setGeometry(8, 598, 64, 22);
    // The validator set below limits the characters typed, not the value: an empty field and a 7
    // both pass its pattern. Code that needs the page therefore goes through pageNumber(), which
    // raises an error on a field without a number, and has to mind the range itself.
    MenuPage = named(new QLineEdit(QStringLiteral("1"), c), "MenuPage");
    MenuPage->setGeometry(74, 598, 40, 22);
    MenuPage->setToolTip(QStringLiteral("Select the Menu-Page"));
    // Digits and Backspace only.
    MenuPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), MenuPage));
    // The limits 1 and 3 go with the three page entries in buildMenus and their handlers; a change
    // to the number of pages has to touch all of them.
    UpDown1 = named(new TUpDown(MenuPage, 1, 3, c), "UpDown1");
    // Only moved, not resized, so it keeps its own size. The edit starts at 74 and is 40 wide, so
    // 114 puts the arrows right against it.
    UpDown1->move(114, 598);
    UpDown1->setPosition(1);
    UpDown1->setToolTip(QStringLiteral("Select the Menu-Page"));
    Button1 = named(new QPushButton(QStringLiteral("Create Menu"), c), "Button1");
    // Under the page's right edge, as wide as its caption needs: the page
    // column beside the page number has no room for it.
    {
        // The right edge stays at kPageLeft + kPageWidth whatever the caption; a wider button
        // grows to the left. A size hint of 80 gives the minimum of 96, a hint of 120 gives 120
        // and moves the left edge 24 pixels further left. The hint is measured here, with this
        // caption and the current font.
        const int width = std::max(96, Button1->sizeHint().width());
        Button1->setGeometry(kPageLeft + kPageWidth - width, 592, width, 26);
    }
    Button3 = named(new QPushButton(QStringLiteral("Create Menu"), c), "Button3");
    Button3->setToolTip(QStringLiteral("Use this to make a motion menu"));
    // Hidden explicitly, as are Button5, ZoomChapters and Memo1 below: a child that was merely not
    // shown yet would appear together with the window. They get no geometry here, so code that
    // shows one has to place it as well.
    Button3->hide();
    Button5 = named(new QPushButton(QStringLiteral("Create SMenu"), c), "Button5");
    Button5->setToolTip(QStringLiteral("Use this to make a Selection-Chapter-Menu"));
    Button5->hide();
    ZoomChapters = named(new QCheckBox(c), "ZoomChapters");
    ZoomChapters->setToolTip(
        QStringLiteral("If you enable this, Zoom-MPEGs of the Chapters are generated."));
    ZoomChapters->hide();
    Memo1 = named(new QPlainTextEdit(c), "Memo1");
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->hide();

    // A menu with a parent does not open by itself; it appears once some code calls popup or exec
    // on it. Its entries carry no shortcuts, so they are reached through the menu.
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    Details1 = menuItem(PopupMenu1, "Details1", QStringLiteral("Details"));
    CenterText1 = menuItem(PopupMenu1, "CenterText1", QStringLiteral("Center Text"));
    Visible1 = menuItem(PopupMenu1, "Visible1", QStringLiteral("Invisible"));
    PopupMenu1->addSeparator();
    Delete1 = menuItem(PopupMenu1, "Delete1", QStringLiteral("Delete"));
}

// Fills the menu bar made by buildControls, so it has to run after it. The entries ticked at the
// start mirror the buttons pressed there: Chapters1 goes with ChapterMode, Paint1 with
// ChapterPaint and DesignMode1 with DesignMode. A change to a starting state has to be made in
// both places.
void TForm2::buildMenus() {
    QMenu* matrix = named(MainMenu1->addMenu(QStringLiteral("Matrix")), "Matrix1");
    New1 = menuItem(matrix, "New1", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    LoadMatrix1 = menuItem(matrix, "LoadMatrix1", QStringLiteral("Load Matrix"),
                           QKeySequence(Qt::CTRL | Qt::Key_L));
    SaveMatrix1 = menuItem(matrix, "SaveMatrix1", QStringLiteral("Save Matrix"),
                           QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveMatrixas1 = menuItem(matrix, "SaveMatrixas1", QStringLiteral("Save Matrix as..."));
    Exit1 = menuItem(matrix, "Exit1", QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_F4));

    // A language file gives this menu the caption of the group box `Mode`.
    QMenu* modes = named(MainMenu1->addMenu(QStringLiteral("Modes")), "Mode1");
    // Where two items share a shortcut the first in menu order keeps it.
    Chapters1 = menuItem(modes, "Chapters1", QStringLiteral("Chapters"),
                         QKeySequence(Qt::CTRL | Qt::Key_C), true, true);
    MPEGs1 = menuItem(modes, "MPEGs1", QStringLiteral("MPEGs"), QKeySequence(Qt::CTRL | Qt::Key_M),
                      true);
    Paint1 = menuItem(modes, "Paint1", QStringLiteral("Paint"), QKeySequence(Qt::CTRL | Qt::Key_P),
                      true, true);
    Text1 =
        menuItem(modes, "ext1", QStringLiteral("Text"), QKeySequence(Qt::CTRL | Qt::Key_T), true);
    DesignMode1 = menuItem(modes, "DesignMode1", QStringLiteral("Design Mode"),
                           QKeySequence(Qt::CTRL | Qt::Key_D), true, true);
    PreviewMode1 = menuItem(modes, "PreviewMode1", QStringLiteral("Preview Mode"), {}, true);

    QMenu* menu = named(MainMenu1->addMenu(QStringLiteral("Menu")), "Menu1");
    UpdatePreview1 = menuItem(menu, "UpdatePreview1", QStringLiteral("Update Preview"),
                              QKeySequence(Qt::Key_F5));
    SavePreviewWindowas1 =
        menuItem(menu, "SavePreviewWindowas1", QStringLiteral("Save Preview Window as..."));
    CreateMenu1 = menuItem(menu, "CreateMenu1", QStringLiteral("Create Menu"));

    QMenu* options =
        named(MainMenu1->addMenu(QStringLiteral("General Options")), "GeneralOptions1");
    ChaptersFramed1 =
        menuItem(options, "ChaptersFramed1", QStringLiteral("Chapters Framed"), {}, true, true);
    MenuGeneratorwhilecreatingalwaysinfront1 =
        menuItem(options, "MenuGeneratorwhilecreatingalwaysinfront1",
                 QStringLiteral("MenuGenerator while creating always in front"), {}, true, true);
    QMenu* background =
        named(options->addMenu(QStringLiteral("Background Picture")), "BackgroundPicture1");
    // No action group ties these two together, so Qt itself lets both or neither be ticked. Code
    // that reads them has to decide which one wins.
    Streched1 = menuItem(background, "Streched1", QStringLiteral("Stretched"), {}, true);
    Centered1 = menuItem(background, "Centered1", QStringLiteral("Centered"), {}, true, true);
    SequenceBackgroundFiles1 = menuItem(options, "SequenceBackgroundFiles1",
                                        QStringLiteral("Sequence Background Files"), {}, true);
    StandardSequenceFilesMask1 =
        menuItem(options, "StandardSequenceFilesMask1",
                 QStringLiteral("Standard Sequence-Files Mask 'seq-0000000.*'"), {}, true, true);
    // This entry and the next form a choice of one encoder, with mpeg2enc as the starting one.
    // Their handlers in connectHandlers keep them exclusive, not an action group, so a third
    // encoder would need its handler to untick the others.
    EncodewithTMPGEnc1 =
        menuItem(options, "EncodewithTMPGEnc1", QStringLiteral("Encode with TMPGEnc"), {}, true);
    Encodewithmpeg2enc1 = menuItem(options, "Encodewithmpeg2enc1",
                                   QStringLiteral("Encode with mpeg2enc"), {}, true, true);
    SavealsoasBMPforbetterQualityonlyTMPGEnc1 =
        menuItem(options, "SavealsoasBMPforbetterQualityonlyTMPGEnc1",
                 QStringLiteral("Save also as BMP for better Quality (only TMPGEnc)"), {}, true);

    QMenu* pages = named(MainMenu1->addMenu(QStringLiteral("Menu Pages")), "MenuPages1");
    // The page entries are plain commands without a tick; each one passes its fixed number to
    // MenuPageClick.
    MenuPage11 = menuItem(pages, "MenuPage11", QStringLiteral("Menu Page 1"));
    MenuPage21 = menuItem(pages, "MenuPage21", QStringLiteral("Menu Page 2"));
    MenuPage31 = menuItem(pages, "MenuPage31", QStringLiteral("Menu Page 3"));

    QMenu* help = named(MainMenu1->addMenu(QStringLiteral("Help")), "Help1");
    Index1 = menuItem(help, "Index1", QStringLiteral("Index"));
    OstrevaHelpFile1 = menuItem(help, "OstrevaHelpFile1", QStringLiteral("Ostreva Help File"));
    // Asked once, while the menu is built: a later change in the answer does not show or hide the
    // entry.
    OstrevaHelpFile1->setVisible(HtmlHelpLoaded());
}

// Connects the controls and menu entries to their handlers. It needs the widgets of buildControls
// and the actions of buildMenus, and it should run once, since a second call would make handlers
// run twice per event. The choice of signal matters throughout: toggled also fires when code
// changes a state, while clicked, triggered and textEdited report what the user does.
void TForm2::connectHandlers() {
    // Switching modes makes both radio buttons emit toggled, one with false and one with true; the
    // test lets just the newly chosen side run. Using toggled also means that a setChecked from
    // the Modes menu reaches the handler.
    ConnectGuarded(ChapterMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            ChapterModeClick();
        }
    });
    ConnectGuarded(MPEGMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            MPEGModeClick();
        }
    });
    // These four listen to clicked, which setChecked does not emit. Code that presses one of them
    // has to call the handler itself, as the menu pairs below do.
    ConnectGuarded(ChapterPaint, &QToolButton::clicked, this, &TForm2::ChapterPaintClick);
    ConnectGuarded(TextPaint, &QToolButton::clicked, this, &TForm2::TextPaintClick);
    ConnectGuarded(DesignMode, &QToolButton::clicked, this, &TForm2::DesignModeClick);
    ConnectGuarded(PreviewMode, &QToolButton::clicked, this, &TForm2::PreviewModeClick);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    ConnectGuarded(ColorBox1, &TColorBox::colourChosen, this, &TForm2::ColorBox1Change);
    // Connected to toggled so that ticking the box from the options menu runs sequenceClick as
    // well.
    ConnectGuarded(sequence, &QCheckBox::toggled, this, &TForm2::sequenceClick);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    ConnectGuarded(UpdateScreen, &QPushButton::clicked, this, &TForm2::UpdateScreenClick);
    // The heading is drawn afresh as it is typed.
    ConnectGuarded(CDName, &QLineEdit::textEdited, this, &TForm2::AktualisiereForm);
    // The arrows are reached as child buttons of UpDown1. Qt runs slots in the order they were
    // connected, so whatever TUpDown connected to the same signal in its constructor runs before
    // this redraw.
    for (QToolButton* arrow : UpDown1->findChildren<QToolButton*>()) {
        ConnectGuarded(arrow, &QToolButton::clicked, this, &TForm2::AktualisiereForm);
    }
    // itemChanged fires for changes made by code too, such as filling the list or setting a check
    // mark. Code doing that sets quiet_ for the time, or the handler would take the change for a
    // click by the user.
    ConnectGuarded(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!quiet_) {
            CheckListBox1ClickCheck(CheckListBox1->row(item));
        }
    });
    ConnectGuarded(CheckListBox1, &QListWidget::itemDoubleClicked, this,
                   &TForm2::CheckListBox1DblClick);
    ConnectGuarded(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!quiet_) {
            CheckListBox2ClickCheck(CheckListBox2->row(item));
        }
    });
    // A double click begins with a single one, so CheckListBox2Click has already run when
    // CheckListBox2DblClick is called.
    ConnectGuarded(CheckListBox2, &QListWidget::itemClicked, this, &TForm2::CheckListBox2Click);
    ConnectGuarded(CheckListBox2, &QListWidget::itemDoubleClicked, this,
                   &TForm2::CheckListBox2DblClick);
    ConnectGuarded(Details1, &QAction::triggered, this, &TForm2::Details1Click);
    ConnectGuarded(CenterText1, &QAction::triggered, this, &TForm2::CenterText1Click);
    ConnectGuarded(Visible1, &QAction::triggered, this, &TForm2::Visible1Click);
    ConnectGuarded(Delete1, &QAction::triggered, this, &TForm2::Delete1Click);
    ConnectGuarded(New1, &QAction::triggered, this, &TForm2::New1Click);
    ConnectGuarded(LoadMatrix, &QPushButton::clicked, this, &TForm2::LoadMatrixClick);
    ConnectGuarded(SaveMatrix, &QPushButton::clicked, this, &TForm2::SaveMatrixClick);
    ConnectGuarded(LoadMatrix1, &QAction::triggered, this, &TForm2::LoadMatrixClick);
    ConnectGuarded(SaveMatrix1, &QAction::triggered, this, &TForm2::SaveMatrixClick);
    ConnectGuarded(SaveMatrixas1, &QAction::triggered, this, &TForm2::SaveMatrixas1Click);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ConnectGuarded(CreateMenu1, &QAction::triggered, this, &TForm2::Button1Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    ConnectGuarded(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    // Goes through QWidget::close and so through closeEvent, like the window's own close button,
    // which keeps the question about a menu still being made in force.
    ConnectGuarded(Exit1, &QAction::triggered, this, &TForm2::close);
    ConnectGuarded(UpdatePreview1, &QAction::triggered, this, &TForm2::AktualisiereForm);
    ConnectGuarded(SavePreviewWindowas1, &QAction::triggered, this,
                   &TForm2::SavePreviewWindowas1Click);
    ConnectGuarded(ChaptersFramed1, &QAction::triggered, this, &TForm2::ChaptersFramed1Click);

    // Menu items of a pair select their own side when not yet checked and
    // the other side when already checked (the click has toggled them).
    auto pair = [this](QAction* item, QAbstractButton* own, QAbstractButton* other,
                       void (TForm2::*ownClick)(), void (TForm2::*otherClick)(), bool radio) {
        // Captures by value, because the parameters of pair are gone by the time the user clicks.
        // Example: Chapters1 is ticked and clicked, so nowChecked is false, the target is
        // MPEGMode, and its toggled signal runs MPEGModeClick.
        ConnectGuarded(item, &QAction::triggered, this, [=, this](bool nowChecked) {
            QAbstractButton* target = nowChecked ? own : other;
            // Comes before the handler call, so the handler finds the buttons in their new state,
            // with the other side already released.
            target->setChecked(true);
            // Radio buttons have run their handler through toggled by now, and a second call would
            // repeat it. The tool buttons react to clicked alone, so theirs is called here. That
            // is why the radio pairs can pass nullptr for both handlers.
            if (!radio) {
                (this->*(nowChecked ? ownClick : otherClick))();
            }
        });
    };
    pair(Chapters1, ChapterMode, MPEGMode, nullptr, nullptr, true);
    pair(MPEGs1, MPEGMode, ChapterMode, nullptr, nullptr, true);
    pair(Paint1, ChapterPaint, TextPaint, &TForm2::ChapterPaintClick, &TForm2::TextPaintClick,
         false);
    pair(Text1, TextPaint, ChapterPaint, &TForm2::TextPaintClick, &TForm2::ChapterPaintClick,
         false);
    pair(DesignMode1, DesignMode, PreviewMode, &TForm2::DesignModeClick, &TForm2::PreviewModeClick,
         false);
    pair(PreviewMode1, PreviewMode, DesignMode, &TForm2::PreviewModeClick, &TForm2::DesignModeClick,
         false);

    auto redrawToggle = [this](QAction* item) {
        ConnectGuarded(item, &QAction::triggered, this, &TForm2::AktualisiereForm);
    };
    redrawToggle(Streched1);
    redrawToggle(Centered1);
    // setChecked emits toggled only on a real change, so sequenceClick runs just when the box did
    // not already agree with the entry.
    ConnectGuarded(SequenceBackgroundFiles1, &QAction::triggered, this,
                   [this](bool on) { sequence->setChecked(on); });
    // The click has already flipped the tick, so setting it to true keeps a second click on the
    // chosen encoder from clearing it. setChecked does not emit triggered, so the two encoder
    // handlers cannot set each other off. This one also ticks the BMP option, which the user can
    // clear afterwards.
    connect(EncodewithTMPGEnc1, &QAction::triggered, this, [this] {
        EncodewithTMPGEnc1->setChecked(true);
        SavealsoasBMPforbetterQualityonlyTMPGEnc1->setChecked(true);
        Encodewithmpeg2enc1->setChecked(false);
    });
    // Leaves the BMP tick as it stands, so it can still be on while mpeg2enc is chosen.
    connect(Encodewithmpeg2enc1, &QAction::triggered, this, [this] {
        Encodewithmpeg2enc1->setChecked(true);
        EncodewithTMPGEnc1->setChecked(false);
    });
    ConnectGuarded(MenuPage11, &QAction::triggered, this, [this] { MenuPageClick(1); });
    ConnectGuarded(MenuPage21, &QAction::triggered, this, [this] { MenuPageClick(2); });
    ConnectGuarded(MenuPage31, &QAction::triggered, this, [this] { MenuPageClick(3); });
    // There is no help system here: "Index" and "Ostreva Help File" do nothing.
}

} // namespace pelm
