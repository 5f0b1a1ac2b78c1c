/*
 * Paints bars over the movie window's still picture from four offsets and copies two of the
 * offsets into edits lent by the caller. StartCrop stores those edits and makes the dialog a
 * window of the owner; an arrow click then reads its own edit and paints through bar(). Ok writes
 * the texts back, and Ok and Cancel both end in EndCrop, which drops the edits and the owner.
 * Form5 may be null, so each use of it is checked.
 */
#include "menugen/CropOffsetDialog.h"

#include "frame/MMImage.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/MovieWindow.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pelm {

TForm15* Form15 = nullptr;

TForm15::TForm15(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Offset"));
    setWindowFlag(Qt::Window, true);
    setFixedSize(144, 165);
    using controls::named;
    auto row = [this](const QString& caption, const char* edit, const char* arrows, int max, int y,
                      TUpDown*& upDown) {
        (new QLabel(caption, this))->move(8, y + 3);
        auto* e = named(new QLineEdit(QStringLiteral("0"), this), edit);
        e->setGeometry(72, y, 41, 21);
        upDown = named(new TUpDown(e, 0, max, this), arrows);
        upDown->move(113, y);
        return e;
    };
    Edit1 = row(QStringLiteral("X1 Offset"), "Edit1", "UpDown1", 1000, 8, UpDown1);
    Edit2 = row(QStringLiteral("X2 Offset"), "Edit2", "UpDown2", 100, 36, UpDown2);
    Edit3 = row(QStringLiteral("Y1 Offset"), "Edit3", "UpDown3", 100, 64, UpDown3);
    Edit4 = row(QStringLiteral("Y2Offset"), "Edit4", "UpDown4", 100, 92, UpDown4);
    Button1 = named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
    Button1->setGeometry(8, 128, 61, 25);
    Button2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    Button2->setGeometry(75, 128, 61, 25);
    ConnectGuarded(UpDown1, &TUpDown::Click, this, [this] { UpDown1Click(); });
    ConnectGuarded(UpDown2, &TUpDown::Click, this, [this] { UpDown2Click(); });
    ConnectGuarded(UpDown3, &TUpDown::Click, this, [this] { UpDown3Click(); });
    ConnectGuarded(UpDown4, &TUpDown::Click, this, [this] { UpDown4Click(); });
    controls::onClick(Button1, this, &TForm15::Button1Click);
    controls::onClick(Button2, this, &TForm15::Button2Click);
}

TForm15::~TForm15() {
    // Only the instance that the global points to clears it; the end of another one leaves Form15
    // as it is.
    if (Form15 == this) {
        Form15 = nullptr;
    }
}

void TForm15::StartCrop(QWidget* owner, QLineEdit* cropTop, QLineEdit* cropBottom) {
    cropTop_ = cropTop;
    cropBottom_ = cropBottom;
    // A window of the owner's: usable beside a modal owner, and gone with it.
    const QPoint place = pos();
    // Changing the parent hides a widget and may move it, hence the saved place and the show()
    // that follows.
    setParent(owner, windowFlags() | Qt::Window);
    move(place);
    show();
    raise();
}

void TForm15::EndCrop() {
    hide();
    cropTop_.clear();
    cropBottom_.clear();
    if (parent()) {
        const QPoint place = pos();
        // Without a parent the dialog outlives the owner, which would otherwise delete it along
        // with its other children.
        setParent(nullptr, windowFlags() | Qt::Window);
        move(place);
    }
}

void TForm15::hideEvent(QHideEvent* event) {
    TMMForm::hideEvent(event);
    // However the dialog goes, later grabs need the live panel again.
    if (Form5) {
        Form5->Panel1->show();
    }
}

void TForm15::bar(int x1, int y1, int x2, int y2) {
    if (!Form5) {
        return;
    }
    TMMImage* image = Form5->Image1;
    image->raise();
    // An offset of 0 makes an empty bar: the picture still comes to the front, but nothing is
    // painted.
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    QPainter p(&image->Canvas());
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(ButtonFaceColor());
    // For x1 = 0 and x2 = 10 the QRect covers columns 0 to 9. An outlined drawRect reaches one
    // pixel further than its rectangle, so one is taken off and the outline ends on column 9.
    p.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).adjusted(0, 0, -1, -1));
    p.end();
    image->changed();
}

void TForm15::UpDown1Click() {
    const int x1 = StrToInt(Edit1->text());
    bar(0, 0, x1, Form5 ? Form5->Image1->height() : 0);
}

void TForm15::UpDown2Click() {
    const int x2 = StrToInt(Edit2->text());
    const int w = Form5 ? Form5->Image1->width() : 0;
    // Counted from the right edge: a width of 320 and an offset of 20 paint columns 300 to 319.
    bar(w - x2, 0, w, Form5 ? Form5->Image1->height() : 0);
}

void TForm15::UpDown3Click() {
    const int y1 = StrToInt(Edit3->text());
    bar(0, 0, Form5 ? Form5->Image1->width() : 0, y1);
}

void TForm15::UpDown4Click() {
    const int y2 = StrToInt(Edit4->text());
    const int h = Form5 ? Form5->Image1->height() : 0;
    bar(0, h - y2, Form5 ? Form5->Image1->width() : 0, h);
}

void TForm15::Button1Click() {
    // The QPointer turns null when the edit is destroyed, so an owner that has gone is skipped.
    if (cropTop_) {
        cropTop_->setText(Edit3->text());
    }
    if (cropBottom_) {
        cropBottom_->setText(Edit4->text());
    }
    EndCrop();
}

void TForm15::Button2Click() {
    EndCrop();
}

void TForm15::reject() {
    // Leaving through Button2Click makes these ways out release the owner and its edits as well.
    Button2Click();
}

} // namespace pelm
