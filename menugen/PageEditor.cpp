#include "menugen/PageEditor.h"
#include "frame/ALProgressBarWidget.h"
#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/HelpMail.h"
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
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelm {

TForm2* Form2 = nullptr;

namespace {

const QString kPictureFilter = QStringLiteral(
    "Alle (*.jpg;*.jpeg;*.bmp;*.wmf)|*.jpg;*.jpeg;*.bmp;*.wmf|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|WMF (*.wmf)|*.wmf|Bitmaps (*.bmp)|*.bmp");
const QString kSequenceFilter =
    QStringLiteral("Alle (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg|"
                   "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString kNoSequence =
    QStringLiteral("No BMP or JPG found! Make Sequentional BMP or JPGs with TMPGEnc first!");
// The column of controls left of the page: wide enough for its longest
// caption ("Sequence Background Files" with its box) in the fonts used here.
constexpr int kColumnWidth = 208;
// Where the page sits in the client area: right of the column.
constexpr int kPageLeft = 8 + kColumnWidth + 8;
constexpr int kPageTop = 8;

using controls::named;

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(false);
    return b;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}, bool checkable = false, bool checked = false) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

// The page of the TV system the host's disc settings name.
QSize HostPageSize(const GeneratorHost& host) {
    return MenuFrameSize(DiscType::Vcd20, host.settings().tv, true);
}

} // namespace

TForm2::TForm2(std::shared_ptr<GeneratorHost> host, QWidget* parent)
    : TMMForm(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window);
    resize(kPageLeft + 704 + 30, 663);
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
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    if (Form5) {
        Form5->Player = MediaPlayer1;
    }
    SelectMenuGenerator = [this] { CreateSelectMenu(); };
}

TForm2::~TForm2() {
    discardTextItems();
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

void TForm2::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(MainMenu1);
    Client = named(new QWidget(this), "Client");
    // The controls sit at fixed places down to the page number's row: a font
    // with taller lines, which makes the menu bar and the status bar taller,
    // makes the window taller rather than cutting that row off.
    Client->setMinimumHeight(624);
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
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setTextVisible(false);
    StatusBar1->placeInPanel(2, ProgressBar1);

    QWidget* c = Client;
    Mode = named(new TGroupBox(QStringLiteral("Mode"), c), "Mode");
    Mode->setGeometry(8, 4, kColumnWidth, 44);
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
    auto* group2 = new QButtonGroup(this);
    group2->addButton(ChapterPaint);
    group2->addButton(TextPaint);

    PaintText = toolButton(c, "PaintText", QStringLiteral("A"), QString());
    PaintRect = toolButton(c, "PaintRect", QStringLiteral("R"), QStringLiteral("Rect"));
    PaintLine = toolButton(c, "PaintLine", QStringLiteral("L"), QStringLiteral("Line"));
    PaintDraw = toolButton(c, "PaintDraw", QStringLiteral("D"), QStringLiteral("Draw"));
    PaintFill = toolButton(c, "PaintFill", QStringLiteral("F"), QStringLiteral("Fill"));
    auto* group3 = new QButtonGroup(this);
    int x = 72;
    for (QToolButton* b : {PaintText, PaintRect, PaintLine, PaintDraw, PaintFill}) {
        b->setGeometry(x, 52, 22, 24);
        b->setEnabled(false);
        group3->addButton(b);
        x += 22;
    }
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
    Label5->setGeometry(8, 598, 64, 22);
    MenuPage = named(new QLineEdit(QStringLiteral("1"), c), "MenuPage");
    MenuPage->setGeometry(74, 598, 40, 22);
    MenuPage->setToolTip(QStringLiteral("Select the Menu-Page"));
    // Digits and Backspace only.
    MenuPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), MenuPage));
    UpDown1 = named(new TUpDown(MenuPage, 1, 3, c), "UpDown1");
    UpDown1->move(114, 598);
    UpDown1->setPosition(1);
    UpDown1->setToolTip(QStringLiteral("Select the Menu-Page"));
    Button1 = named(new QPushButton(QStringLiteral("Create Menu"), c), "Button1");
    // Under the page's right edge, as wide as its caption needs: the page
    // column beside the page number has no room for it.
    {
        const int width = std::max(96, Button1->sizeHint().width());
        Button1->setGeometry(kPageLeft + kPageWidth - width, 592, width, 26);
    }
    Button3 = named(new QPushButton(QStringLiteral("Create Menu"), c), "Button3");
    Button3->setToolTip(QStringLiteral("Use this to make a motion menu"));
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

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    Details1 = menuItem(PopupMenu1, "Details1", QStringLiteral("Details"));
    CenterText1 = menuItem(PopupMenu1, "CenterText1", QStringLiteral("Center Text"));
    Visible1 = menuItem(PopupMenu1, "Visible1", QStringLiteral("Invisible"));
    PopupMenu1->addSeparator();
    Delete1 = menuItem(PopupMenu1, "Delete1", QStringLiteral("Delete"));
}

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
    Streched1 = menuItem(background, "Streched1", QStringLiteral("Stretched"), {}, true);
    Centered1 = menuItem(background, "Centered1", QStringLiteral("Centered"), {}, true, true);
    SequenceBackgroundFiles1 = menuItem(options, "SequenceBackgroundFiles1",
                                        QStringLiteral("Sequence Background Files"), {}, true);
    StandardSequenceFilesMask1 =
        menuItem(options, "StandardSequenceFilesMask1",
                 QStringLiteral("Standard Sequence-Files Mask 'seq-0000000.*'"), {}, true, true);
    EncodewithTMPGEnc1 =
        menuItem(options, "EncodewithTMPGEnc1", QStringLiteral("Encode with TMPGEnc"), {}, true);
    Encodewithmpeg2enc1 = menuItem(options, "Encodewithmpeg2enc1",
                                   QStringLiteral("Encode with mpeg2enc"), {}, true, true);
    SavealsoasBMPforbetterQualityonlyTMPGEnc1 =
        menuItem(options, "SavealsoasBMPforbetterQualityonlyTMPGEnc1",
                 QStringLiteral("Save also as BMP for better Quality (only TMPGEnc)"), {}, true);

    QMenu* pages = named(MainMenu1->addMenu(QStringLiteral("Menu Pages")), "MenuPages1");
    MenuPage11 = menuItem(pages, "MenuPage11", QStringLiteral("Menu Page 1"));
    MenuPage21 = menuItem(pages, "MenuPage21", QStringLiteral("Menu Page 2"));
    MenuPage31 = menuItem(pages, "MenuPage31", QStringLiteral("Menu Page 3"));

    QMenu* help = named(MainMenu1->addMenu(QStringLiteral("Help")), "Help1");
    Index1 = menuItem(help, "Index1", QStringLiteral("Index"));
    OstrevaHelpFile1 = menuItem(help, "OstrevaHelpFile1", QStringLiteral("Ostreva Help File"));
    OstrevaHelpFile1->setVisible(HtmlHelpLoaded());
}

void TForm2::connectHandlers() {
    connect(ChapterMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Guarded([this] { ChapterModeClick(); });
        }
    });
    connect(MPEGMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Guarded([this] { MPEGModeClick(); });
        }
    });
    ConnectGuarded(ChapterPaint, &QToolButton::clicked, this, &TForm2::ChapterPaintClick);
    ConnectGuarded(TextPaint, &QToolButton::clicked, this, &TForm2::TextPaintClick);
    ConnectGuarded(DesignMode, &QToolButton::clicked, this, &TForm2::DesignModeClick);
    ConnectGuarded(PreviewMode, &QToolButton::clicked, this, &TForm2::PreviewModeClick);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    ConnectGuarded(ColorBox1, &TColorBox::colourChosen, this, &TForm2::ColorBox1Change);
    ConnectGuarded(sequence, &QCheckBox::toggled, this, &TForm2::sequenceClick);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    ConnectGuarded(UpdateScreen, &QPushButton::clicked, this, &TForm2::UpdateScreenClick);
    // The heading is drawn afresh as it is typed.
    ConnectGuarded(CDName, &QLineEdit::textEdited, this, &TForm2::AktualisiereForm);
    for (QToolButton* arrow : UpDown1->findChildren<QToolButton*>()) {
        ConnectGuarded(arrow, &QToolButton::clicked, this, &TForm2::AktualisiereForm);
    }
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!quiet_) {
            const int row = CheckListBox1->row(item);
            Guarded([this, row] { CheckListBox1ClickCheck(row); });
        }
    });
    ConnectGuarded(CheckListBox1, &QListWidget::itemDoubleClicked, this,
                   &TForm2::CheckListBox1DblClick);
    connect(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!quiet_) {
            const int row = CheckListBox2->row(item);
            Guarded([this, row] { CheckListBox2ClickCheck(row); });
        }
    });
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
    ConnectGuarded(Exit1, &QAction::triggered, this, &TForm2::close);
    ConnectGuarded(UpdatePreview1, &QAction::triggered, this, &TForm2::AktualisiereForm);
    ConnectGuarded(SavePreviewWindowas1, &QAction::triggered, this,
                   &TForm2::SavePreviewWindowas1Click);
    ConnectGuarded(ChaptersFramed1, &QAction::triggered, this, &TForm2::ChaptersFramed1Click);

    // Menu items of a pair select their own side when not yet checked and
    // the other side when already checked (the click has toggled them).
    auto pair = [this](QAction* item, QAbstractButton* own, QAbstractButton* other,
                       void (TForm2::*ownClick)(), void (TForm2::*otherClick)(), bool radio) {
        connect(item, &QAction::triggered, this, [=, this](bool nowChecked) {
            Guarded([&] {
                QAbstractButton* target = nowChecked ? own : other;
                target->setChecked(true);
                if (!radio) {
                    (this->*(nowChecked ? ownClick : otherClick))();
                }
            });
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
    connect(SequenceBackgroundFiles1, &QAction::triggered, this,
            [this](bool on) { Guarded([&] { sequence->setChecked(on); }); });
    connect(EncodewithTMPGEnc1, &QAction::triggered, this, [this] {
        EncodewithTMPGEnc1->setChecked(true);
        SavealsoasBMPforbetterQualityonlyTMPGEnc1->setChecked(true);
        Encodewithmpeg2enc1->setChecked(false);
    });
    connect(Encodewithmpeg2enc1, &QAction::triggered, this, [this] {
        Encodewithmpeg2enc1->setChecked(true);
        EncodewithTMPGEnc1->setChecked(false);
    });
    connect(MenuPage11, &QAction::triggered, this,
            [this] { Guarded([this] { MenuPageClick(1); }); });
    connect(MenuPage21, &QAction::triggered, this,
            [this] { Guarded([this] { MenuPageClick(2); }); });
    connect(MenuPage31, &QAction::triggered, this,
            [this] { Guarded([this] { MenuPageClick(3); }); });
    // There is no help system here: "Index" and "Ostreva Help File" do nothing.
}

// ---- opening and closing -------------------------------------------------

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WebMatrix && event->type() == QEvent::KeyPress) {
        return true;
    }
    return TMMForm::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    if (!event->spontaneous() && !opened_) {
        opened_ = true;
        Guarded([this] { FormShow(); });
    }
}

void TForm2::hideEvent(QHideEvent* event) {
    TMMForm::hideEvent(event);
    if (!event->spontaneous() && Form5) {
        Form5->hide();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The run uses the page, the player and the movie window at every step:
    // they stay until it has ended.
    if (running_) {
        event->ignore();
        Guarded([this] {
            if (stopRun_ ||
                MessageBox(QStringLiteral("A menu is being made. Stop making it and close the "
                                          "Menu Generator?"),
                           QStringLiteral("MenuGeneration"), pbYesNo,
                           PromptIcon::Question) != pbYes) {
                return;
            }
            stopRun_ = true;
            closeAfterRun_ = true;
            RequestToolBreak();
        });
        return;
    }
    Guarded([this] { FormClose(); });
    TMMForm::closeEvent(event);
}

void TForm2::leaveIfStopped() const {
    if (stopRun_) {
        throw RunStopped{};
    }
}

void TForm2::runMenu(const std::function<void()>& body) {
    const LongRun run;
    running_ = true;
    stopRun_ = false;
    const auto ended = qScopeGuard([this] {
        // A run's frames go with it, however it ended: a long run stopped
        // midway would leave thousands of them for the next run to clear.
        RemoveMenuRunFiles(MenuGen, sequence->isChecked(), App.AppDir);
        if (Form5) {
            Form5->setWindowTitle(QStringLiteral("MenuGenerator Movie"));
        }
        running_ = false;
        if (closeAfterRun_) {
            closeAfterRun_ = false;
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
    QPoint at(0, 0);
    if (!barRect.isEmpty() && QRect(at, size).intersects(barRect)) {
        at.setY(barRect.bottom() + 1);
    }
    return at;
}

} // namespace

TreeNode* TForm2::workNode() const {
    const std::vector<TreeNode*> nodes = App.Project.Tree.nodes();
    return std::find(nodes.begin(), nodes.end(), workNode_) != nodes.end() ? workNode_ : nullptr;
}

void TForm2::FormShow() {
    opened_ = true;
    workNode_ = App.Project.Tree.selected();
    if (LanguageChange) {
        LanguageChange(*this);
    }
    reported_.clear();
    discardTextItems();
    CheckListBox2->clear();
    MenuGen.TextCount = 0;
    MenuGen.PageWidth = HostPageSize(*host_).width();
    MenuGen.PageHeight = HostPageSize(*host_).height();
    MenuGen.PageBitmap = QImage(MenuGen.PageWidth, MenuGen.PageHeight, QImage::Format_RGB32);
    MenuGen.PageBitmap.fill(Qt::black);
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
    PageImage->lower();
    MenuGen.BandLeft = MenuGen.BandTop = MenuGen.BandRight = MenuGen.BandBottom = 0;
    MenuGen.Dragging = false;
    MenuGen.BandDrawn = false;
    bandShown_ = false;

    const bool still = App.StillMenuMode != 0;
    setStillLayout(still);
    if (still) {
        TreeNode* node = App.Project.Tree.selected();
        aDetail* record = node ? node->data() : nullptr;
        if (record && !record->PictureFile.isEmpty()) {
            QString error;
            const QImage picture = pictures_.load(record->PictureFile, &error);
            if (!picture.isNull()) {
                QPainter p(&MenuGen.PageBitmap);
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
        QImage page = PageImage->Picture();
        QPainter p(&page);
        DrawGuides(p, host_->settings().tv, FontDialog2);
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
    PageImage->setCursor(Qt::ArrowCursor);
    if (CheckListBox1->count() > 0) {
        CheckListBox1->setCurrentRow(0);
    }
}

void TForm2::setStillLayout(bool still) {
    for (QWidget* w : std::initializer_list<QWidget*>{ChapterPaint, TextPaint, Mode, CheckListBox1,
                                                      sequence, Label2, ColorBox1, LoadMatrix,
                                                      SaveMatrix, MenuPage, UpDown1, WebMatrix}) {
        w->setVisible(!still);
    }
    if (still) {
        TextPaint->setChecked(true);
        PaintText->setChecked(true);
        TextPaintClick();
        CheckListBox2->setGeometry(CheckListBox2->x(), 80, CheckListBox2->width(), 300);
    } else {
        ChapterPaint->setChecked(true);
        ChapterPaintClick();
        CheckListBox2->setGeometry(CheckListBox2->x(), 296, CheckListBox2->width(), 89);
    }
}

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
    host_->releasePlayer();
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
    MediaPlayer1->close();
    restoreMainPlayer();
    MenuGen.PageBitmap = QImage();
    delete PageImage;
    PageImage = nullptr;
    opened_ = false;
    if (MenuGeneratorwhilecreatingalwaysinfront1->isChecked()) {
        host_->generatorClosedInFront();
    }
}

void TForm2::restoreMainPlayer() {
    TreeNode* node = App.Project.Tree.selected();
    aDetail* record = node ? node->data() : nullptr;
    const QString file = record ? PlayerFileOf(*record, host_->settings().vfapi) : QString();
    if (!file.isEmpty()) {
        host_->restorePlayer(file);
    }
}

void TForm2::discardTextItems() {
    for (TMMImage*& image : textImages_) {
        delete image;
        image = nullptr;
    }
}

// ---- the redraw ------------------------------------------------------------

PageView TForm2::pageView(int page) const {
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
    if (!r.sequencePicture.isNull()) {
        MenuGen.BackBitmap = r.sequencePicture;
    }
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
        image->setGeometry(t.rect.translated(PageImage->pos()));
        if (!t.picture.isNull()) {
            image->setPicture(t.picture);
        }
        image->show();
        image->raise();
    }
    reportFailures(r.failed);
}

void TForm2::reportFailures(const QStringList& failed) {
    for (const QString& f : failed) {
        if (reported_.contains(f)) {
            continue;
        }
        reported_.insert(f);
        MessageBox(f, kPageEditorCaption, pbOk, PromptIcon::Error);
    }
}

// ---- modes and tools ---------------------------------------------------------

void TForm2::ChapterModeClick() {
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
        page.fill(ColorBox1->Selected());
        PageImage->setPicture(page);
    }
    AktualisiereForm();
}

void TForm2::sequenceClick() {
    auto setFrameCount = [this](const QString& n) {
        if (SetFrameCount) {
            SetFrameCount(n);
        }
    };
    auto uncheck = [this] {
        const QSignalBlocker block(sequence);
        sequence->setChecked(false);
        SequenceBackgroundFiles1->setChecked(false);
    };
    if (sequence->isChecked()) {
        SequenceBackgroundFiles1->setChecked(true);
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
    AktualisiereForm();
}

// ---- preview pictures ---------------------------------------------------------

void TForm2::UpdateScreenClick() {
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
            const QString target = ChangeFileExt(record->FileName, QStringLiteral(".bmp"));
            const bool write =
                !QFileInfo::exists(target) ||
                MessageBox(
                    QStringLiteral("%1 exists already. Do you want to replace it?").arg(target),
                    kPageEditorCaption, pbYesNo, PromptIcon::Question) == pbYes;
            if (write) {
                Form5->raise();
                WritePanelStill(GrabPanel(Form5->Panel1, *MediaPlayer1), HostPageSize(*host_),
                                target);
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
    WriteFileAtomically(file, [&](const QString& part) {
        SaveJpeg(PageImage->Picture(), part, quality);
        return true;
    });
}

// ---- menu items ---------------------------------------------------------------

void TForm2::New1Click() {
    rebuildChapterList(ChapterReset::New);
    AktualisiereForm();
}

void TForm2::ChaptersFramed1Click() {
    const bool framed = ChaptersFramed1->isChecked();
    for (int i = 0; i < std::min(CheckListBox1->count(), kMenuItems); ++i) {
        MenuGen.ChapterItems[size_t(i)].Framed = framed;
    }
}

} // namespace pelm
