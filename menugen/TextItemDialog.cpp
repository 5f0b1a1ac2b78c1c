/*
 * Builds the dialog's controls in code and carries one menu item between them and
 * MenuGen.TextItems. FormShow fills the controls from the item when the dialog is shown;
 * MakePreview, behind both Preview and Ok, writes them back and has the editor redraw. Font and
 * background picture go another way: their buttons change the item at once, so closing without Ok
 * does not undo them. item() looks the entry up through MenuGen.CurText on every call, so CurText
 * has to stay on the same item while the dialog is open.
 */
#include "menugen/TextItemDialog.h"

#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/DigitKeys.h"
#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "menugen/MenuGenState.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelm {

namespace {

const QString kPictureFilter = QStringLiteral(
    "Alle (*.jpg;*.jpeg;*.bmp*.wmf)|*.jpg;*.jpeg;*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|WMF (*.wmf)|*.wmf|Bitmaps (*.bmp)|*.bmp");

} // namespace

QString BackgroundMissingText(const QString& file) {
    return QStringLiteral("Background-Image \"") + file + QStringLiteral("\"not found!");
}

TForm4::TForm4(TForm2& editor, QWidget* parent) : TMMForm(parent), editor_(editor) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Menu-Text"));
    setFixedSize(383, 407);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        return l;
    };
    auto clickLabel = [this, &named](const char* name, const QString& text, int x, int y) {
        auto* l = new TClickLabel(text, this);
        named(l, name);
        l->move(x, y);
        return l;
    };
    // Pairs a number field with its arrows: the field is 41 pixels wide and the arrows start at x
    // + 41, so XPos at 70 has UpDown3 at 111. The field comes first because TUpDown takes it, and
    // upDown is a reference so that the member named in the call gets set.
    auto number = [this, &named](const char* name, const char* upDownName, const QString& value,
                                 int min, int max, int x, int y, TUpDown*& upDown) {
        auto* e = new QLineEdit(value, this);
        named(e, name);
        e->setGeometry(x, y, 41, 21);
        upDown = new TUpDown(e, min, max, this);
        named(upDown, upDownName);
        upDown->move(x + 41, y);
        upDown->setPosition(value.toInt());
        return e;
    };
    auto box = [this, &named](const char* name, int x, int y, bool checked) {
        auto* c = new QCheckBox(this);
        named(c, name);
        c->move(x, y);
        c->setChecked(checked);
        return c;
    };
    auto button = [this, &named](const char* name, const QString& text, int x, int y, int w) {
        auto* b = new QPushButton(text, this);
        named(b, name);
        b->setGeometry(x, y, w, 25);
        return b;
    };

    Memo1 = new QPlainTextEdit(this);
    named(Memo1, "Memo1");
    Memo1->setGeometry(8, 8, 225, 121);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CheckBox1 = box("CheckBox1", 8, 140, true);
    Label15 = clickLabel("Label15", QStringLiteral("visible"), 26, 140);
    Label10 = label(QStringLiteral("Visible on Menu-Page"), 100, 140);
    Label10->setObjectName(QStringLiteral("Label10"));
    MenuPage = number("MenuPage", "UpDown8", QStringLiteral("1"), 1, 3, 230, 137, UpDown8);
    named(label(QStringLiteral("Visible from Frame"), 8, 168), "Label1");
    FromFrame = number("FromFrame", "UpDown1", QStringLiteral("0"), 0, 9999, 110, 165, UpDown1);
    named(label(QStringLiteral("to Frame"), 175, 168), "Label2");
    ToFrame = number("ToFrame", "UpDown2", QStringLiteral("0"), 0, 9999, 230, 165, UpDown2);
    AllFrames = box("AllFrames", 295, 168, true);
    Label14 = clickLabel("Label14", QStringLiteral("All frames"), 313, 168);
    named(label(QStringLiteral("X Position"), 8, 196), "Label3");
    XPos = number("XPos", "UpDown3", QStringLiteral("0"), 0, 720, 70, 193, UpDown3);
    named(label(QStringLiteral("Y Position"), 140, 196), "Label4");
    YPos = number("YPos", "UpDown4", QStringLiteral("0"), 0, 576, 200, 193, UpDown4);
    named(label(QStringLiteral("Width"), 8, 224), "Label8");
    CWidth = number("CWidth", "UpDown5", QStringLiteral("0"), 0, 720, 70, 221, UpDown5);
    named(label(QStringLiteral("Height"), 140, 224), "Label9");
    CHeight = number("CHeight", "UpDown6", QStringLiteral("0"), 0, 576, 200, 221, UpDown6);
    CenterTO = box("CenterTO", 8, 252, false);
    Label12 = clickLabel("Label12", QStringLiteral("Center in Text-Object"), 26, 252);
    Scroll = box("Scroll", 8, 276, false);
    Label13 = clickLabel("Label13", QStringLiteral("Scroll in Text-Object"), 26, 276);
    // The boxes show no text; each keeps the caption its label shows (a
    // language file's default).
    for (auto [c, l] : {std::pair{CheckBox1, Label15}, std::pair{AllFrames, Label14},
                        std::pair{CenterTO, Label12}, std::pair{Scroll, Label13}})
        c->setProperty("Caption", l->text());
    Label6 = label(QStringLiteral("Pixel per Frame"), 170, 276);
    Label6->setObjectName(QStringLiteral("Label6"));
    PperF = number("PperF", "UpDown7", QStringLiteral("1"), 1, 100, 270, 273, UpDown7);
    label(QStringLiteral("Rotate Text by"), 8, 304);
    RotateBy = number("RotateBy", "UpDown9", QStringLiteral("0"), 0, 360, 100, 301, UpDown9);
    label(QStringLiteral("degrees"), 165, 304);
    named(label(QStringLiteral("Reference"), 8, 332), "Label5");
    Reference = new QComboBox(this);
    named(Reference, "Reference");
    Reference->setEditable(true);
    Reference->setGeometry(80, 329, 153, 21);
    BackGroundImage = new QLabel(this);
    named(BackGroundImage, "BackGroundImage");
    BackGroundImage->setGeometry(248, 8, 121, 87);
    BackGroundImage->setScaledContents(true);
    Button5 = button("Button5", QStringLiteral("Load Background"), 248, 100, 121);
    Button6 = button("Button6", QStringLiteral("Clear Background"), 248, 128, 121);
    Button2 = button("Button2", QStringLiteral("Select Font"), 8, 370, 80);
    Button4 = button("Button4", QStringLiteral("Preview"), 100, 370, 80);
    Button3 = button("Button3", QStringLiteral("Delete"), 192, 370, 80);
    Button1 = button("Button1", QStringLiteral("Ok"), 290, 370, 80);
    Button1->setDefault(true);

    for (QLineEdit* e : {FromFrame, ToFrame, XPos, YPos, PperF}) {
        FilterDigits(e);
    }
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    ConnectGuarded(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm4::Button6Click);
    // toggled fires for clicks and for setChecked alike, but only when the state changes. FormShow
    // relies on this to enable and disable the dependent controls while it loads an item.
    ConnectGuarded(Scroll, &QCheckBox::toggled, this, &TForm4::ScrollClick);
    ConnectGuarded(CenterTO, &QCheckBox::toggled, this, &TForm4::CenterTOClick);
    ConnectGuarded(CheckBox1, &QCheckBox::toggled, this, &TForm4::CheckBox1Click);
    // The arrows of the position and size preview at once.
    for (TUpDown* u : {UpDown3, UpDown4, UpDown5, UpDown6}) {
        ConnectGuarded(u, &TUpDown::Click, this, &TForm4::MakePreview);
    }
    connect(Label12, &TClickLabel::clicked, this, [this] { toggleIfEnabled(CenterTO); });
    connect(Label13, &TClickLabel::clicked, this, [this] { toggleIfEnabled(Scroll); });
    connect(Label14, &TClickLabel::clicked, this, [this] { toggleIfEnabled(AllFrames); });
    connect(Label15, &TClickLabel::clicked, this, [this] { toggleIfEnabled(CheckBox1); });
}

// Clamps the index to 0 .. kMenuItems - 1: a CurText of -1 gives item 0, and one of kMenuItems or
// more gives the last item. The result is a reference, so callers change the stored item itself.
pTexte& TForm4::item() const {
    return MenuGen.TextItems[size_t(std::clamp(MenuGen.CurText, 0, kMenuItems - 1))];
}

void TForm4::toggleIfEnabled(QCheckBox* box) {
    // toggle() also works on a disabled box, so without this test a click on the caption could
    // switch on centring while scrolling has locked it.
    if (box->isEnabled()) {
        box->toggle();
    }
}

void TForm4::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    Guarded([this] { FormShow(); });
}

QString PromptBackgroundFile(const QString& title, const QString& filter) {
    const QString folder = App.AppDir + QStringLiteral("/backgrounds");
    QDir().mkdir(folder);
    return PromptOpenFile(title, filter, folder + QLatin1Char('/'));
}

QImage BlackPreviewPicture() {
    // At least 1 x 1, because a QImage with a zero side is null and would leave the label without
    // a picture.
    QImage black(std::max(1, MenuGen.PageWidth), std::max(1, MenuGen.PageHeight),
                 QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

void TForm4::blackPreview() {
    BackGroundImage->setPixmap(QPixmap::fromImage(BlackPreviewPicture()));
}

// Shows the memo in the font and colour of FontDialog1, on the colour selected in the editor's
// ColorBox1. FontDialog1 has to be set first, so FormShow and Button2Click assign it before they
// call this.
void TForm4::showFont() {
    Memo1->setFont(FontDialog1.qfont());
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, FontDialog1.qcolor());
    pal.setColor(QPalette::Base, editor_.ColorBox1->Selected());
    Memo1->setPalette(pal);
}

// Loads the item into the controls. setChecked runs CheckBox1Click, CenterTOClick or ScrollClick
// when it changes a state, so the order of these calls decides which handler has the last word on
// what is enabled; the loop at the end then settles the speed controls.
void TForm4::FormShow() {
    if (LanguageChange) {
        LanguageChange(*this);
    }
    // Black first, so that an item without a picture, or with one that cannot be loaded, shows an
    // empty page.
    blackPreview();
    pTexte& t = item();
    FontDialog1 = t.Font;
    Memo1->setPlainText(t.Lines.join(QLatin1Char('\n')));
    showFont();
    CheckBox1->setChecked(t.Visible);
    FromFrame->setText(QString::number(t.FromFrame));
    ToFrame->setText(QString::number(t.ToFrame));
    XPos->setText(QString::number(t.XPos));
    YPos->setText(QString::number(t.YPos));
    CWidth->setText(QString::number(t.CWidth));
    CHeight->setText(QString::number(t.CHeight));
    MenuPage->setText(QString::number(t.MenuPage));
    PperF->setText(QString::number(t.PperF));
    RotateBy->setText(QString::number(t.RotateBy));
    AllFrames->setChecked(t.AllFrames);
    CenterTO->setChecked(t.CenterTO);
    Scroll->setChecked(t.Scroll);
    if (!t.BackGroundImage.isEmpty()) {
        if (QFileInfo::exists(t.BackGroundImage)) {
            const QImage picture = LoadToBitmap(t.BackGroundImage);
            if (!picture.isNull()) {
                BackGroundImage->setPixmap(QPixmap::fromImage(picture));
            }
        } else {
            // The name is copied before the field is cleared, since the message still needs it.
            // With the field cleared, the missing file is not reported again at the next opening.
            const QString missing = t.BackGroundImage;
            t.BackGroundImage.clear();
            MessageBox(BackgroundMissingText(missing), windowTitle(), pbOk, PromptIcon::Error);
        }
    }
    Reference->clear();
    Reference->addItems(App.Project.TargetList);
    // If the item does not scroll, the box stays unchecked as it was built, no toggled signal
    // comes from it and ScrollClick does not run. Without this loop the speed controls could then
    // stay enabled.
    const bool scrolling = Scroll->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(PperF),
                       static_cast<QWidget*>(UpDown7)}) {
        w->setEnabled(scrolling);
    }
}

void TForm4::MakePreview() {
    // Read every number first, so that a bad one writes nothing.
    const int fromFrame = StrToInt(FromFrame->text());
    const int toFrame = StrToInt(ToFrame->text());
    const int x = StrToInt(XPos->text());
    const int y = StrToInt(YPos->text());
    const int width = StrToInt(CWidth->text());
    const int height = StrToInt(CHeight->text());
    // A speed of 0 would never move the lines.
    const int speed = std::max(1, StrToInt(PperF->text()));
    const int page = StrToInt(MenuPage->text());
    const int rotate = StrToInt(RotateBy->text());

    pTexte& t = item();
    t.Lines = Memo1->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives a list with one empty string, not an empty list, so an empty
    // memo is stored as no lines at all. A memo with two lines gives two entries.
    if (Memo1->toPlainText().isEmpty()) {
        t.Lines.clear();
    }
    t.Visible = CheckBox1->isChecked();
    t.Font = FontDialog1;
    t.FromFrame = fromFrame;
    t.ToFrame = toFrame;
    t.XPos = x;
    t.YPos = y;
    t.CWidth = width;
    t.CHeight = height;
    t.AllFrames = AllFrames->isChecked();
    t.Scroll = Scroll->isChecked();
    t.PperF = speed;
    t.MenuPage = page;
    t.CenterTO = CenterTO->isChecked();
    // The item's position counts from the corner of the page, while the control is placed in the
    // same coordinates as PageImage, so the page's offset is added: XPos 50 with PageImage at 12
    // puts the control at 62. With a null image only the item's data is written.
    if (TMMImage* image = editor_.textImage(MenuGen.CurText)) {
        image->move(x + editor_.PageImage->x(), y + editor_.PageImage->y());
        image->resize(std::max(0, width), std::max(0, height));
        image->setPicture(image->Picture().copy(0, 0, std::max(0, width), std::max(0, height)));
    }
    t.RotateBy = rotate;
    if (QListWidgetItem* line = editor_.CheckListBox2->currentItem()) {
        line->setText(t.Lines.join(QLatin1Char('\n')));
    }
    editor_.AktualisiereForm();
}

void TForm4::Button1Click() {
    // Checked before closing: a bad number keeps the dialog open.
    MakePreview();
    accept();
    editor_.AktualisiereForm();
}

void TForm4::Button4Click() {
    MakePreview();
}

// Starts the choice from the current font and colour. Cancelling leaves everything as it was; an
// accepted font goes into FontDialog1 and the item together, so that a later MakePreview writes
// the same font again. The page itself is not redrawn here.
void TForm4::Button2Click() {
    const FontChoice c =
        PromptFont(QStringLiteral("Select Font"), FontDialog1.qfont(), unsigned(FontDialog1.Color));
    if (!c.accepted) {
        return;
    }
    FontDialog1.assign(c.font, c.colour);
    item().Font = FontDialog1;
    showFont();
}

void TForm4::Button3Click() {
    // The editor's own delete: frees the control, moves the later items down
    // with their indices and drops the list line.
    editor_.Delete1Click();
    // MakePreview must not run here: after the delete CurText can stand for the item that moved
    // down, and the fields of the deleted one would overwrite it.
    accept();
}

void TForm4::Button5Click() {
    const QString file = PromptBackgroundFile(QStringLiteral("Load Background"), kPictureFilter);
    if (file.isEmpty()) {
        return;
    }
    item().BackGroundImage = file;
    const QImage picture = LoadToBitmap(file);
    if (!picture.isNull()) {
        BackGroundImage->setPixmap(QPixmap::fromImage(picture));
    }
}

void TForm4::Button6Click() {
    blackPreview();
    item().BackGroundImage.clear();
}

// Scrolling excludes centring and is the mode that needs a speed. With the box on, CenterTO and
// both background buttons are locked and PperF with its arrows opens; off reverses each of these.
// Locking the buttons does not clear a background path already stored in the item.
void TForm4::ScrollClick() {
    const bool on = Scroll->isChecked();
    CenterTO->setEnabled(!on);
    Label12->setEnabled(!on);
    Button5->setEnabled(!on);
    Button6->setEnabled(!on);
    Label6->setEnabled(on);
    PperF->setEnabled(on);
    UpDown7->setEnabled(on);
}

// The counterpart of ScrollClick: while centring is on, Scroll is locked. The speed controls go
// off in both cases, because ending centring does not start scrolling; ticking Scroll afterwards
// enables them through ScrollClick. The background buttons are enabled here but not locked.
void TForm4::CenterTOClick() {
    const bool on = CenterTO->isChecked();
    Scroll->setEnabled(!on);
    Label13->setEnabled(!on);
    if (on) {
        Button5->setEnabled(true);
        Button6->setEnabled(true);
    }
    Label6->setEnabled(false);
    PperF->setEnabled(false);
    UpDown7->setEnabled(false);
}

// Keeps the tick of the editor's current list line in step with the box right away, also when
// FormShow loads an item that is not visible. The item's Visible field is written by MakePreview.
void TForm4::CheckBox1Click() {
    if (QListWidgetItem* line = editor_.CheckListBox2->currentItem()) {
        line->setCheckState(CheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace pelm
