#include "menugen/MenuTypeDialog.h"

#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/DigitKeys.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenState.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace pelm {

TForm13* Form13 = nullptr;

namespace {

const QString kMotion = QStringLiteral("Motion Menu");
const QString kMotionZoom = QStringLiteral("Motion Menu with Zoom Chapters (not implemented yet)");
const QString kStill = QStringLiteral("Still Menu");
const QString kSelect = QStringLiteral("Select Still Menu");
const QString kSelectZoom = QStringLiteral("Select Still Menu with Zoom Chapters");

QLabel* Caption(const char* name, const QString& text, QWidget* parent) {
    return controls::named(new QLabel(text, parent), name);
}

// A box without text of its own: its label beside it carries the caption.
QCheckBox* Box(const char* name, QWidget* parent, bool on = false) {
    auto* b = controls::named(new QCheckBox(parent), name);
    b->setChecked(on);
    return b;
}

QLineEdit* Edit(const char* name, const QString& text, QWidget* parent) {
    return controls::named(new QLineEdit(text, parent), name);
}

// A count edit as wide as the largest number its arrows reach, so that no
// digit of it is cut off ("10000" read as "000" in a field three digits wide).
// It takes any number of digits: one more than the range has would be dropped
// without a word, and a count above the range is refused at Ok with a message.
void FitWholeRange(QLineEdit* edit, const TUpDown* arrows) {
    const QString widest = QString::number(arrows->Max());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? 1 : 0;
    const QSize text(edit->fontMetrics().horizontalAdvance(widest + QLatin1Char('0')),
                     edit->fontMetrics().height());
    const QSize field = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit);
    edit->setMinimumWidth(field.width());
}

// Why a count is refused: above its arrows' maximum, a run would make more
// frames than the user can see coming (11000 typed, 19 348 files written).
// Empty when the count is taken.
QString CountRefusal(const QLineEdit* edit, const TUpDown* arrows, const QString& what) {
    bool number = false;
    const qint64 typed = edit->text().toLongLong(&number);
    if (!number || typed <= arrows->Max()) {
        return QString();
    }
    return QStringLiteral("%1 can be at most %2; %3 is too many.")
        .arg(what)
        .arg(arrows->Max())
        .arg(edit->text());
}

// An emptied count shows "0" again, selected, so that the digits typed next
// replace it: "10000" typed after a Backspace is 10000, not 01000.
void ZeroForEmpty(QLineEdit* edit) {
    edit->setText(QStringLiteral("0"));
    edit->selectAll();
}

// The kinds of frame count the type list tells apart: none, a still, motion.
int CountKind(int frames) {
    return frames > 1 ? 2 : frames == 1 ? 1 : 0;
}

} // namespace

int MenuTypeOfText(const QString& text) {
    if (text == kMotion) {
        return 1;
    }
    if (text == kStill) {
        return 2;
    }
    if (text == kSelect) {
        return 3;
    }
    if (text == kSelectZoom) {
        return 4;
    }
    return 0;
}

TForm13::TForm13(std::shared_ptr<GeneratorHost> host, QWidget* parent)
    : TMMForm(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Menu Generator"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(606, 210);

    Label1 = Caption("Label1", QStringLiteral("Generate"), this);
    FrameCount = Edit("FrameCount", QStringLiteral("1"), this);
    UpDown1 = controls::named(new TUpDown(FrameCount, 1, 10000, this), "UpDown1");
    Label2 = Caption("Label2", QStringLiteral("frames for the menu"), this);
    Label3 = Caption("Label3", QStringLiteral("Add"), this);
    PlusFrames = Edit("PlusFrames", QStringLiteral("0"), this);
    UpDown2 = controls::named(new TUpDown(PlusFrames, 0, 10000, this), "UpDown2");
    Label4 = Caption(
        "Label4", QStringLiteral("copies of the last frame after the last generated frame"), this);
    Label5 = Caption("Label5", QStringLiteral("Menu Type"), this);
    MenuType = controls::combo("MenuType");
    MenuType->setParent(this);
    FilterDigits(FrameCount);
    FilterDigits(PlusFrames);
    FitWholeRange(FrameCount, UpDown1);
    FitWholeRange(PlusFrames, UpDown2);

    MMOptions =
        controls::named(new TGroupBox(QStringLiteral("Motion-Menu Options"), this), "MMOptions");
    MMMultiplex = Box("MMMultiplex", MMOptions);
    Label7 = Caption("Label7", QStringLiteral("Mutilplex Audio to Motion-Menu and add to Project"),
                     MMOptions);
    MMAudioStream = Edit("MMAudioStream", QString(), MMOptions);
    MMAudioStream->setReadOnly(true);
    OpenMMAudio =
        controls::named(new QPushButton(QStringLiteral("Audio"), MMOptions), "OpenMMAudio");
    AddAsMenu = Box("AddAsMenu", MMOptions);
    Label8 = Caption("Label8", QStringLiteral("Add as menu in Pelm"), MMOptions);
    for (QWidget* w :
         std::initializer_list<QWidget*>{MMAudioStream, OpenMMAudio, AddAsMenu, Label8}) {
        w->setEnabled(false);
    }
    auto* mm = new QGridLayout(MMOptions);
    mm->addWidget(MMMultiplex, 0, 0);
    mm->addWidget(Label7, 0, 1, 1, 2);
    mm->addWidget(MMAudioStream, 1, 1);
    mm->addWidget(OpenMMAudio, 1, 2);
    mm->addWidget(AddAsMenu, 2, 0);
    mm->addWidget(Label8, 2, 1);

    MultiAudio = Box("MultiAudio", this, true);
    Label11 =
        Caption("Label11", QStringLiteral("Multiplex Standart Audio File to Zoom-Chapters"), this);
    MultiAudio->hide();
    Label11->hide();

    SCOptions =
        controls::named(new TGroupBox(QStringLiteral("Select-Chapter-Options"), this), "SCOptions");
    Label6 = Caption("Label6", QStringLiteral("Framecolor"), SCOptions);
    SCColor = controls::named(new TColorBox(SCOptions), "SCColor");
    SCColor->setSelected(Qt::white);
    SCFramed = Box("SCFramed", SCOptions, true);
    Label9 = Caption("Label9", QStringLiteral("Framed"), SCOptions);
    SCBitmap = Box("SCBitmap", SCOptions);
    SCBitmap->setEnabled(false);
    Label10 = Caption("Label10", QStringLiteral("Use Bitmaps for Selection Background"), SCOptions);
    auto* sc = new QGridLayout(SCOptions);
    sc->addWidget(Label6, 0, 0);
    sc->addWidget(SCColor, 0, 1);
    sc->addWidget(SCFramed, 1, 0);
    sc->addWidget(Label9, 1, 1);
    sc->addWidget(SCBitmap, 2, 0);
    sc->addWidget(Label10, 2, 1);

    // The boxes show no text; each keeps the caption its label shows (a
    // language file's default).
    for (auto [box, label] : {std::pair{MMMultiplex, Label7}, std::pair{SCFramed, Label9},
                              std::pair{SCBitmap, Label10}})
        box->setProperty("Caption", label->text());
    GroupBox1 = controls::named(new TGroupBox(QStringLiteral("Settings"), this), "GroupBox1");
    Label12 = Caption("Label12", QStringLiteral("VCDType"), GroupBox1);
    VCDTypeX = controls::combo("VCDTypeX", {"VCD 2.0", "SVCD 1.0", "X(S)VCD"});
    Label13 = Caption("Label13", QStringLiteral("TV System"), GroupBox1);
    TVSystemX = controls::combo("TVSystemX", {"PAL", "NTSC"});
    Label99 = Caption("Label99", QStringLiteral("Frame Width"), GroupBox1);
    FWidth = Edit("FWidth", QString(), GroupBox1);
    Label14 = Caption("Label14", QStringLiteral("Frame Height"), GroupBox1);
    FHeight = Edit("FHeight", QString(), GroupBox1);
    auto* settings = new QGridLayout(GroupBox1);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {Label12, VCDTypeX}, {Label13, TVSystemX}, {Label99, FWidth}, {Label14, FHeight}};
    int row = 0;
    for (const auto& [label, field] : rows) {
        settings->addWidget(label, row, 0);
        settings->addWidget(field, row++, 1);
        field->setEnabled(false);
        label->setEnabled(false);
    }

    Button1 = controls::named(new QPushButton(QStringLiteral("Create Menu"), this), "Button1");
    Button1->setDefault(true);
    Button2 = controls::named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");

    auto* layout = new QGridLayout(this);
    auto* counts = new QGridLayout;
    counts->addWidget(Label1, 0, 0);
    counts->addWidget(FrameCount, 0, 1);
    counts->addWidget(UpDown1, 0, 2);
    counts->addWidget(Label2, 0, 3);
    counts->addWidget(Label3, 1, 0);
    counts->addWidget(PlusFrames, 1, 1);
    counts->addWidget(UpDown2, 1, 2);
    counts->addWidget(Label4, 1, 3);
    counts->addWidget(Label5, 2, 0);
    counts->addWidget(MenuType, 2, 1, 1, 3);
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(MultiAudio);
    zoom->addWidget(Label11);
    counts->addLayout(zoom, 3, 0, 1, 4);
    layout->addLayout(counts, 0, 0);
    layout->addWidget(MMOptions, 1, 0);
    layout->addWidget(SCOptions, 1, 0);
    layout->addWidget(GroupBox1, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // The dialog grows with the options it shows, so that none is squeezed
    // over another.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    for (QLabel* l : {Label7, Label8, Label11}) {
        l->installEventFilter(this);
    }
    // The type list follows the count as it is typed: it is filled anew when
    // the count turns from a still to motion or back (an emptied count
    // becomes "0"); a text that is no number yet leaves it as it is.
    ConnectGuarded(FrameCount, &QLineEdit::textChanged, this, [this] {
        if (FrameCount->text().isEmpty()) {
            ZeroForEmpty(FrameCount);
            FillMenuStyle();
            return;
        }
        const int frames = StrToIntDef(FrameCount->text(), -1);
        if (frames >= 0 && CountKind(frames) != listedFor_) {
            FillMenuStyle();
        } else {
            ShowDiscSettings();
        }
    });
    ConnectGuarded(PlusFrames, &QLineEdit::textChanged, this, [this] {
        if (PlusFrames->text().isEmpty()) {
            ZeroForEmpty(PlusFrames);
        }
    });
    ConnectGuarded(MenuType, &QComboBox::activated, this, [this] { MenuTypeChange(); });
    ConnectGuarded(MenuType->lineEdit(), &QLineEdit::textEdited, this,
                   [this] { MenuTypeChange(); });
    ConnectGuarded(MMMultiplex, &QCheckBox::toggled, this, [this] { MMMultiplexClick(); });
    ConnectGuarded(OpenMMAudio, &QPushButton::clicked, this, [this] { OpenMMAudioClick(); });
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm13::FormShow() {
    if (LanguageChange) {
        LanguageChange(*this);
    }
    FillMenuStyle();
}

void TForm13::FillMenuStyle() {
    const QString text = MenuType->currentText();
    MenuType->clear();
    MenuType->setEditText(text);
    MultiAudio->hide();
    Label11->hide();
    MMOptions->hide();
    const int frames = StrToInt(FrameCount->text());
    listedFor_ = CountKind(frames);
    if (frames > 1) {
        MenuType->addItems({kMotion, kMotionZoom});
        MenuType->setEditText(kMotion);
    } else if (frames == 1) {
        MenuType->addItems({kStill, kSelect, kSelectZoom});
        MenuType->setEditText(kStill);
    }
    FillMenuStyle1();
    ShowDiscSettings();
}

void TForm13::FillMenuStyle1() {
    const QString text = MenuType->currentText();
    const bool still = text.contains(QLatin1String("Still"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, PlusFrames, UpDown2}) {
        w->setEnabled(!still);
    }
    MMOptions->setVisible(text.contains(kMotion));
    const bool select = text.contains(QLatin1String("Select Still"));
    SCOptions->setVisible(select);
    for (QWidget* w : std::initializer_list<QWidget*>{SCOptions, SCColor, SCBitmap, SCFramed}) {
        w->setEnabled(select);
    }
}

void TForm13::ShowDiscSettings() {
    const GeneratorSettings s = host_->settings();
    // The width follows the exact text "1": "01" makes still types but shows
    // the motion sizes, as the display always did.
    const bool one = FrameCount->text() == QLatin1String("1");
    const auto showSize = [this](QSize size) {
        FWidth->setText(QString::number(size.width()));
        FHeight->setText(QString::number(size.height()));
    };
    if (s.disc == DiscType::Vcd20) {
        VCDTypeX->setEditText(QStringLiteral("VCD"));
        // A VCD shows the PAL sizes whatever the TV system, as it always did.
        showSize(MenuFrameSize(DiscType::Vcd20, TvSystem::Pal, one));
    } else if (s.disc == DiscType::Svcd) {
        VCDTypeX->setEditText(s.xsvcd ? QStringLiteral("X(S)VCD") : QStringLiteral("SVCD"));
        showSize(MenuFrameSize(DiscType::Svcd, s.tv, one, s.xsvcd));
    }
    if (s.tv == TvSystem::Pal) {
        TVSystemX->setEditText(QStringLiteral("PAL"));
    } else {
        TVSystemX->setEditText(QStringLiteral("NTSC"));
    }
}

void TForm13::MenuTypeChange() {
    const bool zoom = MenuType->currentText() == kSelectZoom;
    MultiAudio->setVisible(zoom);
    Label11->setVisible(zoom);
    FillMenuStyle1();
}

void TForm13::MMMultiplexClick() {
    const bool on = MMMultiplex->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{OpenMMAudio, MMAudioStream, AddAsMenu, Label8}) {
        w->setEnabled(on);
    }
}

void TForm13::OpenMMAudioClick() {
    const QString file = PromptOpenFile(QString(), QStringLiteral("MPEG Audio Files|*.mpa;*.mp2"));
    if (!file.isEmpty()) {
        MMAudioStream->setText(file);
    }
}

void TForm13::Button1Click() {
    // A count above the arrows' range is refused here, before any frame is
    // made; the dialog stays open to mend it. (A count of 0 goes on to the
    // generators, which say that a menu needs a frame.)
    QString refusal = CountRefusal(FrameCount, UpDown1, QStringLiteral("The frames for the menu"));
    if (refusal.isEmpty() && PlusFrames->isEnabled()) {
        refusal = CountRefusal(PlusFrames, UpDown2, QStringLiteral("The copies of the last frame"));
    }
    if (!refusal.isEmpty()) {
        MessageBox(refusal, windowTitle(), pbOk, PromptIcon::Warning);
        return;
    }
    MenuGen.MenuTypeChoice = MenuTypeOfText(MenuType->currentText());
    if (MenuGen.MenuTypeChoice != 1) {
        MenuGen.SelectColor = SCColor->Selected();
        MenuGen.SelectFramed = SCFramed->isChecked();
        App.MenuWithAudio = false;
    } else {
        App.MenuWithAudio = MMMultiplex->isChecked();
        if (App.MenuWithAudio) {
            App.MenuAudioFile = MMAudioStream->text();
        }
    }
    closedByButton_ = true;
    accept();
}

void TForm13::Button2Click() {
    MenuGen.MenuTypeChoice = 0;
    closedByButton_ = true;
    reject();
}

void TForm13::done(int result) {
    // Escape, Alt+F4 and the window manager's close hand over no menu type:
    // only "Create Menu" may start a generator.
    if (!closedByButton_) {
        MenuGen.MenuTypeChoice = 0;
    }
    closedByButton_ = false;
    TMMForm::done(result);
}

void TForm13::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    Guarded([this] { FormShow(); });
}

bool TForm13::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        // A click on a caption acts as a click on its box; a disabled label
        // takes no clicks.
        QCheckBox* box = label == Label7    ? MMMultiplex
                         : label == Label8  ? AddAsMenu
                         : label == Label11 ? MultiAudio
                                            : nullptr;
        if (box && label->isEnabled() && box->isEnabled()) {
            box->toggle();
            return true;
        }
    }
    return TMMForm::eventFilter(watched, event);
}

} // namespace pelm
