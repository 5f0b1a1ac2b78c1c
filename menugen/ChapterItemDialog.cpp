/*
 * Moves one chapter item between the menu generator's shared state and a form of edits and boxes.
 * Showing the dialog loads the selected item into the controls; Preview, Ok and the position and
 * size arrows read the controls back, check them and redraw the editor. The item is looked up from
 * the editor's current list row, so the selection decides what is read and written. Chapter
 * backgrounds skip this path and go straight into the item. Captions double as marks: a red one
 * adds its value to the set that Button3Click copies across the list.
 */
#include "menugen/ChapterItemDialog.h"

#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/DigitKeys.h"
#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/ButtonReferences.h"
#include "menugen/CropOffsetDialog.h"
#include "menugen/FilterListDialog.h"
#include "menugen/GeneratorHost.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuItemModel.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/TextItemDialog.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"
#include "platform/PictureFiles.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pelm {

namespace {

// Shown text and file patterns alternate between the bars, and semicolons part the patterns of one
// entry. Both background buttons use this list.
const QString kPictureFilter = QStringLiteral(
    "Alle (*.jpg;*.jpeg;*.bmp*.wmf)|*.jpg;*.jpeg;*.bmp;*.wmf|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|WMF (*.wmf)|*.wmf|Bitmaps (*.bmp)|*.bmp");

const QString kSelectBackgroundHint =
    QStringLiteral("Here you can place a background picture that is shown in a "
                   "\"Select-Chapter-Menu\"");

// Used for painting a mark only. Marked() does not look for red but for a colour other than the
// dialog's own text colour.
const QColor kMarkColour(Qt::red);

} // namespace

// Places the controls at fixed positions without a layout, so a new row means moving the ones
// below it by hand. The values given here are starting values; FormShow replaces them with the
// item's when the dialog is shown.
TForm3::TForm3(TForm2& editor, QWidget* parent) : TMMForm(parent), editor_(editor) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Motion-Menu Options"));
    resize(297, 620);
    setMinimumSize(265, 560);
    setMaximumSize(300, 620);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    using controls::named;
    auto label = [this](const char* name, const QString& text, int x, int y) {
        auto* l = named(new QLabel(text, this), name);
        l->move(x, y);
        return l;
    };
    // A caption that can be marked by a click. adjustSize fits it to its text, so that the empty
    // space beside the text does not take clicks.
    auto mark = [this](const char* name, const QString& text, int x, int y) {
        auto* l = named(new TClickLabel(text, this), name);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    // Makes an edit with its arrows at its right side. The arrows are handed back through
    // `upDown`, a reference to the member pointer, so one call fills both members; min and max are
    // the limits given to the arrows.
    auto number = [this](const char* name, const char* upDownName, const QString& value, int min,
                         int max, int x, int y, TUpDown*& upDown) {
        auto* e = named(new QLineEdit(value, this), name);
        e->setGeometry(x, y, 41, 21);
        upDown = named(new TUpDown(e, min, max, this), upDownName);
        upDown->move(x + 41, y);
        upDown->setPosition(value.toInt());
        return e;
    };
    // Boxes without text of their own: the caption beside them carries it.
    auto box = [this](const char* name, const QString& text, int x, int y, bool checked) {
        auto* c = named(new QCheckBox(text, this), name);
        c->setGeometry(x, y, 13, 17);
        c->setChecked(checked);
        return c;
    };
    auto button = [this](const char* name, const QString& text, int x, int y, int w) {
        auto* b = named(new QPushButton(text, this), name);
        b->setGeometry(x, y, w, 25);
        return b;
    };

    Label5 = label("Label5", QStringLiteral("Chapter Title"), 8, 8);
    ChapterDesc = named(new QLineEdit(this), "ChapterDesc");
    ChapterDesc->setGeometry(8, 24, 193, 21);
    ChapterDesc->setMaxLength(100);
    Button1 = button("Button1", QStringLiteral("Select Font"), 206, 22, 83);
    Label11 = label("Label11", QStringLiteral("Reference"), 8, 55);
    Reference = named(new QComboBox(this), "Reference");
    Reference->setEditable(true);
    Reference->setGeometry(70, 52, 219, 21);
    Label12 = mark("Label12", QStringLiteral("Chapter Background"), 8, 80);
    BackGroundImage = named(new QLabel(this), "BackGroundImage");
    BackGroundImage->setGeometry(8, 96, 129, 81);
    BackGroundImage->setScaledContents(true);
    LoadBackGround = button("LoadBackGround", QStringLiteral("Load Background"), 145, 96, 144);
    ClearBackGround = button("ClearBackGround", QStringLiteral("Clear Background"), 145, 124, 144);
    FrameNoLabel = label("FrameNoLabel", QStringLiteral("Frame-No"), 145, 156);
    FrameNo = number("FrameNo", "UpDown12", QStringLiteral("0"), 0, 100, 210, 153, UpDown12);
    // The element type is spelled out because a label, an edit and the arrows are different
    // pointer types, from which a bare braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{FrameNoLabel, FrameNo, UpDown12}) {
        w->setToolTip(QStringLiteral(
            "Here you can enter the Frame-Number which is displayed in a Still-Menu"));
    }
    Label13 = label("Label13", QStringLiteral("Chapter-Select Background"), 8, 184);
    CSBackground = named(new QLineEdit(this), "CSBackground");
    CSBackground->setGeometry(8, 200, 193, 21);
    CSBackground->setReadOnly(true);
    OpenCSBackground = button("OpenCSBackground", QStringLiteral("Open"), 206, 198, 83);
    CSBackground->setToolTip(kSelectBackgroundHint);
    OpenCSBackground->setToolTip(kSelectBackgroundHint);

    ShowChapter = box("ShowChapter", QStringLiteral("Show Chapter"), 8, 228, false);
    // A box and its caption are separate controls: a click on the box changes the value, a click
    // on the caption only marks it for Button3Click.
    Label24 = mark("Label24", QStringLiteral("Show Chapter"), 26, 228);
    Framed = box("Framed", QStringLiteral("Framed"), 130, 228, true);
    Label17 = mark("Label17", QStringLiteral("Framed"), 148, 228);
    Label16 = mark("Label16", QStringLiteral("Width"), 8, 256);
    FrameWidth = number("FrameWidth", "UpDown11", QStringLiteral("2"), 0, 100, 60, 253, UpDown11);
    FrameColor = named(new TColorBox(this), "FrameColor");
    FrameColor->setGeometry(130, 253, 159, 21);
    FrameColor->setSelected(Qt::white);

    Label3 = mark("Label3", QStringLiteral("X Position"), 8, 284);
    XPosition = number("XPosition", "UpDown2", QStringLiteral("0"), 0, 720, 80, 281, UpDown2);
    Label4 = mark("Label4", QStringLiteral("Y Position"), 150, 284);
    YPosition = number("YPosition", "UpDown4", QStringLiteral("0"), 0, 576, 230, 281, UpDown4);
    Label8 = mark("Label8", QStringLiteral("Width"), 8, 310);
    CWidth = number("CWidth", "UpDown3", QStringLiteral("0"), 0, 720, 80, 307, UpDown3);
    Label9 = mark("Label9", QStringLiteral("Height"), 150, 310);
    CHeight = number("CHeight", "UpDown5", QStringLiteral("0"), 0, 576, 230, 307, UpDown5);
    Label14 = mark("Label14", QStringLiteral("Crop Top"), 8, 336);
    FilterX1 = number("FilterX1", "UpDown9", QStringLiteral("0"), 0, 100, 80, 333, UpDown9);
    Label15 = mark("Label15", QStringLiteral("Crop Bottom"), 150, 336);
    FilterX2 = number("FilterX2", "UpDown10", QStringLiteral("0"), 0, 100, 230, 333, UpDown10);
    Button6 = button("Button6", QStringLiteral("Cropping"), 8, 359, 281);

    Label1 = mark("Label1", QStringLiteral("Appear Style"), 8, 391);
    AppearStyle = named(new QComboBox(this), "AppearStyle");
    AppearStyle->setEditable(true);
    AppearStyle->addItems({QStringLiteral("Normal"), QStringLiteral("Fade From Top"),
                           QStringLiteral("Fade From Bottom"), QStringLiteral("Fade From Left"),
                           QStringLiteral("Fade From Right"), QStringLiteral("Flip")});
    AppearStyle->setGeometry(100, 388, 189, 21);
    // Set after the items: adding items to an empty combo box selects the first one and changes
    // the edit text, so the text wanted has to come last. FormShow keeps the same order for
    // Reference.
    AppearStyle->setEditText(QStringLiteral("Normal"));
    FadeOut = box("FadeOut", QStringLiteral("fade out"), 8, 416, false);
    Label18 = mark("Label18", QStringLiteral("fade out"), 26, 416);
    Label2 = mark("Label2", QStringLiteral("frames to appear"), 110, 416);
    AppearFrames =
        number("AppearFrames", "UpDown1", QStringLiteral("1"), 1, 100, 230, 413, UpDown1);
    Label6 = mark("Label6", QStringLiteral("Visible from Frame"), 8, 442);
    FromFrame = number("FromFrame", "UpDown7", QStringLiteral("0"), 0, 9999, 130, 439, UpDown7);
    Label7 = mark("Label7", QStringLiteral("to Frame"), 8, 468);
    ToFrame = number("ToFrame", "UpDown6", QStringLiteral("0"), 0, 9999, 130, 465, UpDown6);
    AllFrames = box("AllFrames", QStringLiteral("All frames"), 195, 468, true);
    Label19 = mark("Label19", QStringLiteral("All frames"), 213, 468);
    Label10 = mark("Label10", QStringLiteral("Visible on Menu-Page"), 8, 494);
    MenuPage = number("MenuPage", "UpDown8", QStringLiteral("1"), 1, 3, 150, 491, UpDown8);
    InvertPicture = box("InvertPicture", QStringLiteral("Invert picture"), 8, 520, false);
    Label20 = mark("Label20", QStringLiteral("Invert picture"), 26, 520);
    GrayscalePicture = box("GrayscalePicture", QStringLiteral("Grayscale"), 150, 520, false);
    Label21 = mark("Label21", QStringLiteral("Grayscale"), 168, 520);
    FlipHorizontal = box("FlipHorizontal", QStringLiteral("flip horizontal"), 8, 540, false);
    Label22 = mark("Label22", QStringLiteral("flip horizontal"), 26, 540);
    FlipVertical = box("FlipVertical", QStringLiteral("flip vertical"), 150, 540, false);
    Label23 = mark("Label23", QStringLiteral("flip vertical"), 168, 540);
    // The flip boxes cannot be changed by hand while disabled, but FormShow still loads them and
    // MakePreview still stores them, so an item's flip flags survive a save. Their captions take
    // no clicks either and so stay unmarked.
    for (QWidget* w :
         std::initializer_list<QWidget*>{FlipHorizontal, Label22, FlipVertical, Label23}) {
        w->setEnabled(false);
    }
    Button3 = button("Button3", QStringLiteral("Assign all red marked to all other Chapters"), 8,
                     562, 281);
    Button5 = button("Button5", QStringLiteral("Filters"), 8, 591, 65);
    Ok = button("Ok", QStringLiteral("Ok"), 80, 591, 65);
    Ok->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Preview"), 152, 591, 65);
    Button4 = button("Button4", QStringLiteral("Cancel"), 224, 591, 65);

    // All captions start in the normal colour, so one LabelClick each turns these red. A fresh
    // dialog therefore offers size, crop and frame to Button3Click without further clicks. The
    // loop must run after the captions have been made.
    for (QLabel* l : {Label8, Label9, Label14, Label15, Label17, Label16}) {
        LabelClick(l);
    }
    // Limits what can be typed; MakePreview still converts each text and can still fail on it.
    for (QLineEdit* e :
         {XPosition, YPosition, AppearFrames, FromFrame, ToFrame, CWidth, CHeight, FrameNo}) {
        FilterDigits(e);
    }

    ConnectGuarded(Ok, &QPushButton::clicked, this, &TForm3::OkClick);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    ConnectGuarded(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm3::Button6Click);
    ConnectGuarded(LoadBackGround, &QPushButton::clicked, this, &TForm3::LoadBackGroundClick);
    ConnectGuarded(ClearBackGround, &QPushButton::clicked, this, &TForm3::ClearBackGroundClick);
    ConnectGuarded(OpenCSBackground, &QPushButton::clicked, this, &TForm3::OpenCSBackgroundClick);
    // Connected only after the boxes got their starting values: an earlier connection would run
    // the handlers during construction, and ShowChapterClick writes to the editor's list.
    ConnectGuarded(AllFrames, &QCheckBox::toggled, this, &TForm3::AllFramesClick);
    ConnectGuarded(ShowChapter, &QCheckBox::toggled, this, &TForm3::ShowChapterClick);
    // The position and size arrows preview at once.
    for (TUpDown* u : {UpDown2, UpDown3, UpDown4, UpDown5}) {
        ConnectGuarded(u, &TUpDown::Click, this, &TForm3::MakePreview);
    }
    for (TClickLabel* l : {Label1,  Label2,  Label3,  Label4,  Label6,  Label7,  Label8,
                           Label9,  Label10, Label12, Label14, Label15, Label16, Label17,
                           Label18, Label19, Label20, Label21, Label22, Label23, Label24}) {
        // The lambda takes the pointer `l` by value, since the loop variable is gone by the time
        // of the click. A slot connected directly would not know which caption was clicked.
        ConnectGuarded(l, &TClickLabel::clicked, this, [this, l] { LabelClick(l); });
    }
}

// The body runs before the base class deletes the child widgets, so Form15 is still alive here.
// The parent test leaves Form15 alone when it does not belong to this dialog.
TForm3::~TForm3() {
    // The offset dialog belongs to this dialog while it crops: it goes first.
    if (Form15 && Form15->parent() == this) {
        Form15->EndCrop();
    }
}

// The list row is the index into ChapterItems. Row -1 (no selection) and rows from kMenuItems on
// give nullptr, so callers test the result before using it. The pointer leads into the shared
// state: writing through it changes the menu at once.
pChapter* TForm3::item() const {
    const int row = editor_.CheckListBox1->currentRow();
    if (row < 0 || row >= kMenuItems) {
        return nullptr;
    }
    return &MenuGen.ChapterItems[size_t(row)];
}

void TForm3::LabelClick(QLabel* caption) {
    QPalette pal = caption->palette();
    if (Marked(caption)) {
        // Put back group by group, because the disabled text colour normally differs from the
        // active one. Setting one colour for all groups would make a disabled caption look
        // enabled. The red below is meant for all groups, so it names none.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::WindowText, palette().color(group, QPalette::WindowText));
        }
    } else {
        pal.setColor(QPalette::WindowText, kMarkColour);
    }
    caption->setPalette(pal);
}

bool TForm3::Marked(const QLabel* caption) const {
    // Compared in one colour group: a disabled caption is drawn in another.
    return caption->palette().color(QPalette::Active, QPalette::WindowText) !=
           palette().color(QPalette::Active, QPalette::WindowText);
}

// The item is loaded here and not in the constructor, so the controls show the row selected at the
// time of showing. Guarded stands in for ConnectGuarded, as this call comes from an event and not
// from a signal.
void TForm3::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    Guarded([this] { FormShow(); });
}

// Switches the two frame edits together with their arrows, so that no arrow can change an edit
// that is disabled.
void TForm3::setFrameRangeEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{FromFrame, ToFrame, UpDown7, UpDown6}) {
        w->setEnabled(on);
    }
}

// Fills the controls from the selected item. Without one, only the language hook and the black
// preview take effect and the controls keep their values.
void TForm3::FormShow() {
    if (LanguageChange) {
        LanguageChange(*this);
    }
    // The black picture is the default for an item without a background; it is replaced further
    // down only when a picture could be loaded.
    BackGroundImage->setPixmap(QPixmap::fromImage(BlackPreviewPicture()));
    pChapter* c = item();
    if (!c) {
        return;
    }
    ChapterDesc->setText(c->Name);
    MenuPage->setText(QString::number(c->MenuPage));
    FontDialog1 = c->Font;
    // A change of state here fires ShowChapterClick, which sets the check mark of the same line in
    // the editor's list to the item's visibility.
    ShowChapter->setChecked(c->Visible);
    XPosition->setText(QString::number(c->XPos));
    YPosition->setText(QString::number(c->YPos));
    CWidth->setText(QString::number(c->PicWidth));
    CHeight->setText(QString::number(c->PicHeight));
    AppearStyle->setEditText(c->Style);
    FadeOut->setChecked(c->Fade);
    AppearFrames->setText(QString::number(c->Frames));
    FromFrame->setText(QString::number(c->FromFrame));
    ToFrame->setText(QString::number(c->ToFrame));
    FilterX1->setText(QString::number(c->FilterY1));
    FilterX2->setText(QString::number(c->FilterY2));
    Framed->setChecked(c->Framed);
    // The item keeps the colour as 0x00BBGGRR, so red sits in the lowest byte: 0x000000FF is pure
    // red, not blue. MakePreview converts it back.
    FrameColor->setSelected(BgrToColor(unsigned(c->FrameColor)));
    FrameWidth->setText(QString::number(c->FrameWidth));
    FrameNo->setText(QString::number(c->FrameNo));
    // Shown as stored, so that a save keeps it instead of emptying it.
    CSBackground->setText(c->CSBackground);
    if (!c->Background.isEmpty()) {
        if (QFileInfo::exists(c->Background)) {
            const QImage picture = LoadToBitmap(c->Background);
            if (!picture.isNull()) {
                BackGroundImage->setPixmap(QPixmap::fromImage(picture));
            }
        } else {
            // The path is copied first because the message still needs it after the item's field
            // has been emptied. With the field empty, the next showing does not report the same
            // file again.
            const QString missing = c->Background;
            c->Background.clear();
            MessageBox(BackgroundMissingText(missing), windowTitle(), pbOk, PromptIcon::Error);
        }
    }
    AllFrames->setChecked(c->AllFrames);
    // Called directly because toggled fires only on a change: the box starts checked, so loading
    // an item with AllFrames set emits nothing and the frame edits would stay enabled.
    setFrameRangeEnabled(!c->AllFrames);
    // Emptied first, so that showing the dialog again does not list the targets twice. The item's
    // own reference goes in last and may be a text that is not among the targets.
    Reference->clear();
    Reference->addItems(App.Project.TargetList);
    Reference->setEditText(c->Reference);
    InvertPicture->setChecked(c->Inverted);
    GrayscalePicture->setChecked(c->Grayscale);
    FlipHorizontal->setChecked(c->flipH);
    FlipVertical->setChecked(c->flipV);
}

// Works in three steps: read, check, write. Everything that can throw for bad input stands before
// the first assignment to the item; a new number has to be read up there as well, or a bad one
// would leave the item half changed.
void TForm3::MakePreview() {
    pChapter* c = item();
    if (!c) {
        return;
    }
    // Read every number and the reference first, so that a bad one writes
    // nothing.
    const int x = StrToIntDecimal(XPosition->text());
    const int y = StrToIntDecimal(YPosition->text());
    const int width = StrToIntDecimal(CWidth->text());
    const int height = StrToIntDecimal(CHeight->text());
    const int frames = StrToIntDecimal(AppearFrames->text());
    const int fromFrame = StrToIntDecimal(FromFrame->text());
    const int toFrame = StrToIntDecimal(ToFrame->text());
    const int page = StrToIntDecimal(MenuPage->text());
    const int frameWidth = StrToIntDecimal(FrameWidth->text());
    const int cropTop = StrToIntDecimal(FilterX1->text());
    const int cropBottom = StrToIntDecimal(FilterX2->text());
    const int frameNo = StrToIntDecimal(FrameNo->text());
    const QString reference = Reference->currentText();
    // Checks the reference, visibility and page as they stand in the dialog, not as stored,
    // because the item still holds its old values here. The row serves as the item's index, so
    // that it is not compared with itself.
    if (const QString why = EditedButtonRefusal(MenuGen, editor_.CheckListBox1->count(),
                                                editor_.CheckListBox1->currentRow(), reference,
                                                ShowChapter->isChecked(), page);
        !why.isEmpty()) {
        throw Exception(why);
    }

    c->Name = ChapterDesc->text();
    c->Font = FontDialog1;
    c->Visible = ShowChapter->isChecked();
    // The position (1, 1) is the mark for "not placed", see pChapter::placed(): entering 1 in both
    // edits stores an item that is not drawn, while (1, 2) is an ordinary position.
    c->XPos = x;
    c->YPos = y;
    c->PicWidth = width;
    c->PicHeight = height;
    c->Style = AppearStyle->currentText();
    c->Fade = FadeOut->isChecked();
    c->Frames = frames;
    c->FromFrame = fromFrame;
    c->ToFrame = toFrame;
    c->AllFrames = AllFrames->isChecked();
    c->MenuPage = page;
    c->Framed = Framed->isChecked();
    c->FrameColor = qint32(ColorToBgr(FrameColor->Selected()));
    c->FrameWidth = frameWidth;
    c->CSBackground = CSBackground->text();
    // The edits are called FilterX1 and FilterX2 but hold rows: the top crop goes to FilterY1 and
    // the bottom crop to FilterY2. Background is not among these writes, as the load and clear
    // buttons store it themselves.
    c->FilterY1 = cropTop;
    c->FilterY2 = cropBottom;
    c->Reference = reference;
    c->Inverted = InvertPicture->isChecked();
    c->Grayscale = GrayscalePicture->isChecked();
    c->flipH = FlipHorizontal->isChecked();
    c->flipV = FlipVertical->isChecked();
    c->FrameNo = frameNo;
    editor_.AktualisiereForm();
}

void TForm3::OkClick() {
    // Saved before closing: a bad number keeps the dialog open.
    MakePreview();
    accept();
}

// Same save as Ok, but the dialog stays open.
void TForm3::Button2Click() {
    MakePreview();
}

// Drops what stands in the controls by not calling MakePreview. It does not roll back what has
// already been stored in the item.
void TForm3::Button4Click() {
    reject();
}

// The chosen font waits in FontDialog1 and reaches the item with the next MakePreview. When the
// prompt is cancelled, the former font and colour stay.
void TForm3::Button1Click() {
    const FontChoice f =
        PromptFont(QStringLiteral("Select Font"), FontDialog1.qfont(), unsigned(FontDialog1.Color));
    if (f.accepted) {
        FontDialog1.assign(f.font, f.colour);
    }
}

// Collects the marked values from the controls, not from the stored item, so unsaved edits are
// copied too. The background is the exception, because the dialog shows only its picture and the
// path is kept in the item.
void TForm3::Button3Click() {
    const pChapter* current = item();
    // Every marked value is read before the first copy is made, so that a bad
    // number in a marked edit leaves every item as it was.
    MarkedItemFields marked;
    // An optional left empty stands for an unmarked caption. With only "X Position" marked and 40
    // in its edit, xPos becomes 40 and every other field stays empty, which differs from a marked
    // field holding 0 or false.
    auto number = [&](QLabel* caption, QLineEdit* edit, std::optional<qint32>& field) {
        if (Marked(caption)) {
            field = StrToIntDecimal(edit->text());
        }
    };
    auto flag = [&](QLabel* caption, QCheckBox* box, std::optional<bool>& field) {
        if (Marked(caption)) {
            field = box->isChecked();
        }
    };
    number(Label3, XPosition, marked.xPos);
    number(Label4, YPosition, marked.yPos);
    number(Label8, CWidth, marked.picWidth);
    number(Label9, CHeight, marked.picHeight);
    if (Marked(Label1)) {
        marked.style = AppearStyle->currentText();
    }
    flag(Label18, FadeOut, marked.fade);
    number(Label2, AppearFrames, marked.frames);
    number(Label6, FromFrame, marked.fromFrame);
    number(Label7, ToFrame, marked.toFrame);
    number(Label14, FilterX1, marked.cropTop);
    number(Label15, FilterX2, marked.cropBottom);
    flag(Label17, Framed, marked.framed);
    // One caption stands for two values: marking the frame's "Width" copies the frame colour as
    // well as the width.
    if (Marked(Label16)) {
        marked.frameColour = qint32(ColorToBgr(FrameColor->Selected()));
        number(Label16, FrameWidth, marked.frameWidth);
    }
    // Without a selected item there is no path to read, so the field stays empty even when the
    // caption is marked.
    if (Marked(Label12) && current) {
        marked.background = current->Background;
    }
    flag(Label19, AllFrames, marked.allFrames);
    flag(Label20, InvertPicture, marked.inverted);
    flag(Label21, GrayscalePicture, marked.grayscale);
    flag(Label22, FlipHorizontal, marked.flipH);
    flag(Label23, FlipVertical, marked.flipV);
    flag(Label24, ShowChapter, marked.visible);

    // Keeps the copy within both the list's lines and the ChapterItems array: 5 lines give items 0
    // to 4, and a list longer than the array stops at kMenuItems.
    const int lines = std::min(editor_.CheckListBox1->count(), kMenuItems);
    CopyMarkedFields(MenuGen, marked, lines);
    // The list's check marks show each item's visibility.
    if (marked.visible) {
        // Read back from the items after the copy, so the check marks show what was stored.
        // Unmarked visibility changes no item, and the loop is skipped.
        for (int k = 0; k < lines; ++k) {
            editor_.setListCheck(editor_.CheckListBox1, k, MenuGen.ChapterItems[size_t(k)].Visible);
        }
    }
}

// The filter list takes the host's colour when that is valid and this dialog's own colour
// otherwise. The dialog lives on the stack, so it is gone when this method returns.
void TForm3::Button5Click() {
    const QColor hostColour = editor_.host().settings().colour;
    const QColor colour = hostColour.isValid() ? hostColour : Color;
    TForm11 filters(App.AppDir, colour, this);
    filters.repaint();
    ShowModalForm(&filters);
}

// Starts cropping on a still copy of the movie panel. Both windows are needed: Form5 shows the
// picture and Form15 takes the offsets, so without either one nothing is changed.
void TForm3::Button6Click() {
    if (!Form5 || !Form15) {
        return;
    }
    Form5->raise();
    // The outer frame is measured, so that the offset dialog stands beside the window border: a
    // movie window at x 100 and 720 wide puts it at x 820.
    const QRect movie = Form5->frameGeometry();
    Form15->move(movie.x() + movie.width(), movie.y());
    // Both images take the panel's place exactly, so that the still picture appears where the
    // panel was and rows on it match the rows of the panel.
    const QRect panel = Form5->Panel1->geometry();
    Form5->Image1->setGeometry(panel);
    Form5->Image2->setGeometry(panel);
    // The still copy is what the panel shows now, taken from the widgets and
    // the player, so no wait for the screen is needed.
    MenuGen.PageBitmap = GrabPanel(Form5->Panel1, *editor_.MediaPlayer1);
    Form5->Image1->setPicture(MenuGen.PageBitmap);
    Form5->Image2->setPicture(MenuGen.PageBitmap);
    // Hidden only after GrabPanel has taken its copy and both images hold it.
    Form5->Panel1->hide();
    // The two crop edits are handed over with the dialog: the top crop first, then the bottom
    // crop. MakePreview later reads the same two edits.
    Form15->StartCrop(this, FilterX1, FilterX2);
}

// Stores the path in the item at once, without waiting for Ok or Preview. An empty file name, as
// after a cancelled prompt, changes nothing.
void TForm3::LoadBackGroundClick() {
    const QString file = PromptBackgroundFile(QStringLiteral("Load Background"), kPictureFilter);
    if (file.isEmpty()) {
        return;
    }
    if (pChapter* c = item()) {
        c->Background = file;
    }
    const QImage picture = LoadToBitmap(file);
    if (!picture.isNull()) {
        BackGroundImage->setPixmap(QPixmap::fromImage(picture));
    }
}

// The counterpart of LoadBackGroundClick: the preview turns black and the item's path is emptied
// at once.
void TForm3::ClearBackGroundClick() {
    BackGroundImage->setPixmap(QPixmap::fromImage(BlackPreviewPicture()));
    if (pChapter* c = item()) {
        c->Background.clear();
    }
}

// Unlike the chapter background, this path goes only into the edit, and MakePreview stores it. The
// edit is read-only, so a path cannot be typed in by hand.
void TForm3::OpenCSBackgroundClick() {
    const QString file = PromptBackgroundFile(QStringLiteral("Open"), kPictureFilter);
    if (!file.isEmpty()) {
        CSBackground->setText(file);
    }
}

// The frame range counts only when the item is not shown on all frames, so its controls are
// enabled exactly when the box is not checked.
void TForm3::AllFramesClick() {
    setFrameRangeEnabled(!AllFrames->isChecked());
}

// Carries the box over to the check mark of the selected line at once, while the item's Visible
// changes only with MakePreview. It runs for clicks and for changes made by FormShow.
void TForm3::ShowChapterClick() {
    const int row = editor_.CheckListBox1->currentRow();
    editor_.setListCheck(editor_.CheckListBox1, row, ShowChapter->isChecked());
}

} // namespace pelm
