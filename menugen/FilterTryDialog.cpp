/*
 * Shows the test picture twice, as loaded and with one named filter applied, and renews the second
 * one as the parameters change. The constructor loads the picture and builds the controls; the
 * caller then writes the filter name into Result and sets up the parameters before showing the
 * dialog. Edits, style box and colour box all lead to ChangeFilterPic, which starts from original_
 * on each run, so effects do not pile up. Ok and Cancel overwrite Result, which is how the caller
 * learns the outcome.
 */
#include "menugen/FilterTryDialog.h"

#include "frame/ColorBox.h"
#include "frame/DigitKeys.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/FilterCatalogue.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

namespace {

QLabel* Picture(const char* name, QWidget* parent) {
    auto* l = controls::named(new QLabel(parent), name);
    // The size of the drawn test picture, fixed so that a new preview cannot shift the layout.
    l->setFixedSize(249, 201);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QLabel* Bold(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A text the preview can take as it stands (an empty field becomes "0").
bool WholeNumberOrEmpty(const QString& text) {
    if (text.isEmpty()) {
        return true;
    }
    // Tries the very conversion that ChangeFilterPic uses, so the two cannot disagree about what
    // counts as a number.
    try {
        (void)StrToInt(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Raises the conversion error for a field that holds no whole number.
void CheckValue(const QLineEdit* e) {
    // An empty field passes, because the preview turns it into "0". For other bad texts the
    // conversion is run again just for the exception it throws.
    if (!WholeNumberOrEmpty(e->text())) {
        (void)StrToInt(e->text());
    }
}

QLineEdit* NumberEdit(const char* name, const QString& text, QWidget* parent) {
    auto* e = controls::named(new QLineEdit(text, parent), name);
    FilterDigits(e);
    return e;
}

} // namespace

TForm14::TForm14(const QString& appDir, QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form14"));
    setFixedSize(539, 351);
    // The test picture first: without it the dialog does not open.
    const QString file = appDir + QStringLiteral("/testpic.bmp");
    // Builds the exception without throwing it, so that an unreadable file, a failed load and a
    // null image all end in the same message with the file's name.
    const auto cannotOpen = [&file] {
        return EInOutError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(file));
    };
    if (!QFileInfo(file).isReadable()) {
        throw cannotOpen();
    }
    try {
        original_ = LoadToBitmap(file);
    } catch (const EInOutError&) {
        throw cannotOpen();
    }
    if (original_.isNull()) {
        throw cannotOpen();
    }
    // The two images share their pixels until one is changed, so this costs no second copy.
    filtered_ = original_;

    Image1 = Picture("Image1", this);
    Image2 = Picture("Image2", this);
    Image1->setPixmap(QPixmap::fromImage(original_));
    Image2->setPixmap(QPixmap::fromImage(filtered_));
    lWert1 = controls::named(new QLabel(QStringLiteral("Wert 1"), this), "lWert1");
    Wert1 = NumberEdit("Wert1", QStringLiteral("0"), this);
    UpDown1 = controls::named(new TUpDown(Wert1, 0, 32000, this), "UpDown1");
    lWert2 = controls::named(new QLabel(QStringLiteral("Wert2"), this), "lWert2");
    Wert2 = NumberEdit("Wert2", QStringLiteral("0"), this);
    UpDown2 = controls::named(new TUpDown(Wert2, 0, 32000, this), "UpDown2");
    // No parent is passed here; the layout below makes the box a child of the dialog.
    ComboBox1 = controls::combo("ComboBox1", {}, QStringLiteral("ComboBox1"));
    // the field shows its text whole, though the list starts empty
    ComboBox1->setMinimumContentsLength(12);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ColorBox1 = controls::named(new TColorBox(this), "ColorBox1");
    ColorBox1->setSelected(Qt::black);
    Button1 = controls::named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
    Button2 = controls::named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    // The starting text "Result" is no filter name, so a preview that runs before the caller sets
    // one shows the picture unfiltered.
    Result = controls::named(new QLineEdit(QStringLiteral("Result"), this), "Result");
    Result->hide();
    FromFrame = NumberEdit("FromFrame", QStringLiteral("1"), this);
    Edit1 = NumberEdit("Edit1", QStringLiteral("1"), this);

    auto* layout = new QVBoxLayout(this);
    auto* pictures = new QGridLayout;
    pictures->addWidget(Bold(QStringLiteral("Original Testpicture"), this), 0, 0);
    pictures->addWidget(Bold(QStringLiteral("Filtered Testpicture"), this), 0, 1);
    pictures->addWidget(Image1, 1, 0);
    pictures->addWidget(Image2, 1, 1);
    layout->addLayout(pictures);
    auto* params = new QGridLayout;
    params->addWidget(lWert1, 0, 0);
    params->addWidget(Wert1, 1, 0);
    params->addWidget(UpDown1, 1, 1);
    params->addWidget(lWert2, 0, 2);
    params->addWidget(Wert2, 1, 2);
    params->addWidget(UpDown2, 1, 3);
    params->addWidget(ComboBox1, 1, 4);
    params->addWidget(ColorBox1, 1, 5);
    layout->addLayout(params);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addWidget(new QLabel(QStringLiteral("Effect from Frame"), this));
    bottom->addWidget(FromFrame);
    bottom->addWidget(new QLabel(QStringLiteral("to Frame"), this));
    bottom->addWidget(Edit1);
    layout->addLayout(bottom);

    // The preview follows every key that leaves a whole number in a field; a
    // text on its way to one (the "-" of "-1" being mended) waits until the
    // field is left or Ok is pressed, which then say what is wrong with it.
    for (QLineEdit* e : {Wert1, Wert2}) {
        // Both fields are tested whichever one changed, because ChangeFilterPic converts both and
        // would throw on the other one's text.
        ConnectGuarded(e, &QLineEdit::textChanged, this, [this] {
            if (WholeNumberOrEmpty(Wert1->text()) && WholeNumberOrEmpty(Wert2->text())) {
                ChangeFilterPic();
            }
        });
        // Captures e by value, since the loop variable is gone by the time the signal arrives.
        ConnectGuarded(e, &QLineEdit::editingFinished, this, [this, e] {
            // Ok checks the fields itself; Cancel takes nothing.
            const QWidget* next = QApplication::focusWidget();
            if (next != Button1 && next != Button2) {
                CheckValue(e);
            }
        });
    }
    ConnectGuarded(ComboBox1, &QComboBox::editTextChanged, this, [this] { ChangeFilterPic(); });
    ConnectGuarded(ColorBox1, &TColorBox::colourChosen, this, [this] { ChangeFilterPic(); });
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

QColor TForm14::selectedColour() const {
    return ColorBox1->Selected();
}

void TForm14::ChangeFilterPic() {
    // A deep copy keeps original_ untouched while the filter works in place.
    QImage copy = original_.copy();
    // An emptied edit becomes "0"; setting it runs this preview again first.
    if (Wert1->text().isEmpty()) {
        Wert1->setText(QStringLiteral("0"));
    }
    if (Wert2->text().isEmpty()) {
        Wert2->setText(QStringLiteral("0"));
    }
    const QString name = Result->text();
    // These two filters have a minimum of 1, so the field itself is corrected from "0" to "1".
    // Other numbers outside a range stay visible as typed and are only held to the limits inside
    // ApplyNamedFilter; a "00" here, for example, stays in the field but is applied as 1.
    if ((name == QLatin1String("Posterize") || name == QLatin1String("Ripple Triangle")) &&
        Wert1->text() == QLatin1String("0")) {
        Wert1->setText(QStringLiteral("1"));
    }
    FilterValues values;
    // A text such as "-" throws here, before filtered_ and Image2 are touched, so the last good
    // preview stays on show.
    values.first = StrToInt(Wert1->text());
    values.second = StrToInt(Wert2->text());
    // Style and colour are read even while their controls are hidden; a filter that has no use for
    // them ignores them.
    values.style = ComboBox1->currentText();
    values.colour = selectedColour();
    // The result is not checked: for an unknown name the copy is still equal to the original, and
    // that is what gets shown.
    ApplyNamedFilter(name, copy, values);
    filtered_ = copy;
    Image2->setPixmap(QPixmap::fromImage(filtered_));
}

void TForm14::Button1Click() {
    // A field left with no number in it is said here; the dialog stays open.
    CheckValue(Wert1);
    CheckValue(Wert2);
    // Set only after both checks have passed, because this exact text is what ProcessFilter takes
    // as acceptance.
    Result->setText(QStringLiteral("Ok"));
    done(QDialog::Accepted);
}

void TForm14::Button2Click() {
    // Removes the filter name, so the caller finds an empty text instead of "Ok".
    Result->clear();
    done(QDialog::Rejected);
}

void TForm14::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    // Qt calls this handler from its event processing, which exceptions must not cross, so a
    // failing conversion is caught by Guarded. Running the preview here brings the picture in line
    // with whatever the caller set up before showing the dialog.
    Guarded([this] { ChangeFilterPic(); });
}

} // namespace pelm
