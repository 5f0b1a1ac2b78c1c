// The menu generator window's mouse work on the page: chapter buttons placed
// by clicks, rectangles and text items drawn as a band, and the text item
// controls that are dragged, opened and removed with their popup menu.
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuItemModel.h"
#include "menugen/PageEditor.h"
#include "menugen/PageRenderer.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace pelm {

// Turns mouse work on the page into chapter positions, rectangles and text items. A press places
// the current chapter, or starts a band that the moves stretch; the release makes a rectangle of
// it or opens Memo1 there, and Image1OnClick turns the typed text into an item. A text item lives
// under one index in MenuGen.TextItems, textImages_ and the rows of CheckListBox2, so adding and
// deleting must change all three. Item positions count from the page's corner, while control
// positions also include PageImage's x and y.
void TForm2::Image1MouseDown(Qt::MouseButton button, int X, int Y) {
    if (button == Qt::RightButton) {
        const int row = CheckListBox1->currentRow();
        // A right press steps to the next chapter before placing it: with row 2 of 10 current, row
        // 3 is placed. On the last row it stays there, and an empty list has -1 on both sides, so
        // nothing is selected.
        if (row != CheckListBox1->count() - 1) {
            CheckListBox1->setCurrentRow(row + 1);
        }
    }
    const int row = CheckListBox1->currentRow();
    if (ChapterPaint->isChecked() && row >= 0 && row < kMenuItems) {
        const int page = pageNumber();
        setListCheck(CheckListBox1, row, true);
        pChapter& c = MenuGen.ChapterItems[size_t(row)];
        c.Visible = true;
        c.XPos = X;
        c.YPos = Y;
        c.MenuPage = page;
        AktualisiereForm();
    }
    if (TextPaint->isChecked() && (PaintRect->isChecked() || PaintText->isChecked())) {
        // The old band is emptied, so a press without a move cannot reuse its corners.
        MenuGen.BandLeft = MenuGen.BandTop = MenuGen.BandRight = MenuGen.BandBottom = 0;
        bandShown_ = false;
        MenuGen.Dragging = true;
        MenuGen.DragStart = QPoint(X, Y);
        PageImage->update();
    }
}

void TForm2::Image1MouseMove(int X, int Y) {
    if (!TextPaint->isChecked() || !MenuGen.Dragging) {
        return;
    }
    // Tells the release that the mouse has moved, so a plain click makes no rectangle.
    MenuGen.BandDrawn = true;
    // Each move works the band out afresh from DragStart, so no rounding or clipping adds up.
    const Band b =
        BandBetween(MenuGen.DragStart, QPoint(X, Y), PageImage->width(), PageImage->height());
    MenuGen.BandLeft = b.left;
    MenuGen.BandTop = b.top;
    MenuGen.BandRight = b.right;
    MenuGen.BandBottom = b.bottom;
    bandShown_ = true;
    PageImage->update();
}

Band TForm2::band() const {
    return Band{MenuGen.BandLeft, MenuGen.BandTop, MenuGen.BandRight, MenuGen.BandBottom};
}

void TForm2::paintBand(QPainter& p) {
    if (!bandShown_) {
        return;
    }
    const Band b = band();
    // The band is drawn over the page, never into its pixels.
    p.save();
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // drawRect's outline covers one pixel more than the size given, hence the minus 1: a band from
    // 10 to 60 is drawn 49 wide and covers columns 10 to 59. qMax keeps an empty band from getting
    // a negative size.
    p.drawRect(b.left, b.top, qMax(0, b.right - b.left - 1), qMax(0, b.bottom - b.top - 1));
    p.restore();
}

void TForm2::refuseTextItem() {
    MessageBox(QStringLiteral("A menu holds at most %1 text items; delete one to add another.")
                   .arg(kMenuItems),
               kPageEditorCaption, pbOk, PromptIcon::Warning);
}

// Makes the control for an item already added and files it under the same index. Callers check
// TextCount against kMenuItems beforehand, as the slot is used without a test.
TMMImage* TForm2::makeTextImage(int index, const QRect& geometry) {
    auto* image = new TMMImage(Client);
    image->setObjectName(QStringLiteral("TextItem%1").arg(index));
    image->Index = index;
    image->setGeometry(geometry);
    image->PopupMenu = PopupMenu1;
    // The handlers get the control itself rather than a captured index, because Delete1Click
    // renumbers the controls behind a deleted one.
    image->OnMouseDown = [this](TMMImage* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        Guarded([&] { ImageMDown(s); });
    };
    image->OnMouseMove = [this](TMMImage* s, Qt::MouseButtons held, int x, int y) {
        Guarded([&] { ImageMMove(s, held, x, y); });
    };
    image->OnMouseUp = [this](TMMImage* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        Guarded([&] { ImageMUp(s); });
    };
    image->OnDblClick = [this](TMMImage* s) { Guarded([&] { ImageDblClick(s); }); };
    textImages_[size_t(index)] = image;
    image->show();
    image->raise();
    return image;
}

void TForm2::Image1MouseUp(int, int) {
    if (!TextPaint->isChecked()) {
        return;
    }
    MenuGen.Dragging = false;
    const Band b = band();
    if (PaintRect->isChecked()) {
        if (!MenuGen.BandDrawn) {
            return;
        }
        const int page = pageNumber();
        if (MenuGen.TextCount >= kMenuItems) {
            // Cleared on refusal too, or the next plain click would pass the test above and be
            // refused again.
            MenuGen.BandDrawn = false;
            refuseTextItem();
            return;
        }
        QImage picture = PageImage->Picture();
        {
            QPainter p(&picture);
            OutlineRect(p, QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), Qt::white);
        }
        PageImage->setPicture(picture);
        // A rectangle is a text item with no lines and a default font.
        const int index = AddTextItem(MenuGen, {}, TMMFont(), b.left, b.top, b.right - b.left,
                                      b.bottom - b.top, page);
        TMMImage* image =
            makeTextImage(index, QRect(b.left + PageImage->x(), b.top + PageImage->y(),
                                       b.right - b.left, b.bottom - b.top));
        // A control with no area has no canvas to paint on.
        if (image->width() > 0 && image->height() > 0) {
            QImage& canvas = image->Canvas();
            canvas.fill(ColorBox1->Selected());
            QPainter p(&canvas);
            OutlineRect(p, canvas.rect(), Qt::white);
        }
        MenuGen.BandDrawn = false;
        // The name is only a label; it is the row number that ties the line to its item.
        addTextListLine(QStringLiteral("Rect") + QString::number(index));
        return;
    }
    if (PaintText->isChecked()) {
        // No item exists yet, only the typing box over the band. It is 5 pixels taller than the
        // band: one from 20 to 50 gives a height of 35.
        Memo1->setGeometry(PageImage->x() + b.left, PageImage->y() + b.top, b.right - b.left,
                           b.bottom - b.top + 5);
        Memo1->setFont(FontDialog1.qfont());
        QPalette pal = Memo1->palette();
        pal.setColor(QPalette::Base, ColorBox1->Selected());
        pal.setColor(QPalette::Text, FontDialog1.qcolor());
        Memo1->setPalette(pal);
        Memo1->show();
        Memo1->raise();
        Memo1->setFocus();
    }
}

void TForm2::Image1OnClick() {
    // In this mode Memo1 is hidden whatever it holds, so a click handled after Image1MouseUp for
    // the same drag would close the box just opened.
    if (TextPaint->isChecked() && PaintText->isChecked()) {
        const int page = pageNumber();
        if (Memo1->isVisible() && !Memo1->toPlainText().isEmpty()) {
            Memo1->hide();
            if (MenuGen.TextCount >= kMenuItems) {
                refuseTextItem();
            } else {
                const QRect g = Memo1->geometry();
                // Subtracting PageImage's corner undoes the shift made when the box was placed:
                // with the page at 8, a band starting at 20 puts the box at 28 and the item back
                // at 20. The extra 5 pixels of height stay in the item.
                const int index = AddTextItem(MenuGen, Memo1->toPlainText().split('\n'),
                                              FontDialog1, g.x() - PageImage->x(),
                                              g.y() - PageImage->y(), g.width(), g.height(), page);
                TMMImage* image = makeTextImage(index, g);
                image->setCursor(Qt::PointingHandCursor);
                // The list gets the whole text as one row, while the item holds it split into
                // lines.
                addTextListLine(Memo1->toPlainText());
            }
        }
        // The typing box opens empty for the next item.
        Memo1->clear();
        Memo1->hide();
    }
    AktualisiereForm();
}

// ---- text item controls ----------------------------------------------------

TMMImage* TForm2::textImage(int index) const {
    // Null for an index out of range and for a slot without a control.
    return index >= 0 && index < kMenuItems ? textImages_[size_t(index)] : nullptr;
}

void TForm2::ImageMDown(TMMImage* sender) {
    // The popup commands work on CurText, so a press on a control makes its item their target.
    MenuGen.CurText = sender->Index;
}

void TForm2::ImageMMove(TMMImage* sender, Qt::MouseButtons held, int X, int Y) {
    if (!(held & Qt::LeftButton) || !PageImage) {
        return;
    }
    const int i = sender->Index;
    if (i < 0 || i >= MenuGen.TextCount) {
        return;
    }
    sender->move(sender->x() + X, sender->y() + Y);
    pTexte& t = MenuGen.TextItems[size_t(i)];
    // The item follows its control in page coordinates: a control at 120 with the page at 8 gives
    // XPos 112.
    t.XPos = sender->x() - PageImage->x();
    t.YPos = sender->y() - PageImage->y();
    if (sender->width() <= 0 || sender->height() <= 0) {
        return;
    }
    // Only this control is repainted while it is dragged; the full redraw waits for ImageMUp.
    // Black remains where the item hangs over the page's edge.
    QImage picture(sender->size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(QPoint(0, 0), PageImage->Picture(), QRect(t.XPos, t.YPos, t.CWidth, t.CHeight));
    OutlineRect(p, picture.rect(), Qt::white);
    DrawTextItemLines(p, t, true);
    p.end();
    sender->setPicture(picture);
}

void TForm2::ImageMUp(TMMImage*) {
    AktualisiereForm();
}

// The list, the controls and the popup all open the dialog through here, so the range is tested
// once for them, and CurText and the current row agree before it opens.
void TForm2::openTextDialog(int index) {
    if (index < 0 || index >= MenuGen.TextCount) {
        return;
    }
    MenuGen.CurText = index;
    CheckListBox2->setCurrentRow(index);
    if (OpenTextDialog) {
        OpenTextDialog(index);
    }
}

void TForm2::ImageDblClick(TMMImage* sender) {
    openTextDialog(sender->Index);
}

void TForm2::Details1Click() {
    openTextDialog(MenuGen.CurText);
}

void TForm2::CenterText1Click() {
    const int i = MenuGen.CurText;
    if (i < 0 || i >= MenuGen.TextCount) {
        return;
    }
    // Only the flag is set; XPos keeps its value here.
    MenuGen.TextItems[size_t(i)].CenterTO = true;
    AktualisiereForm();
}

void TForm2::Visible1Click() {
    const int i = MenuGen.CurText;
    if (i < 0 || i >= MenuGen.TextCount) {
        return;
    }
    // Flag and tick are both cleared, since setListCheck changes the list alone. Ticking the row
    // brings the item back.
    MenuGen.TextItems[size_t(i)].Visible = false;
    setListCheck(CheckListBox2, i, false);
    AktualisiereForm();
}

void TForm2::Delete1Click() {
    const int i = MenuGen.CurText;
    if (i < 0 || i >= MenuGen.TextCount) {
        return;
    }
    // The control may be the one whose popup is running: let it go later.
    if (TMMImage* image = textImages_[size_t(i)]) {
        // deleteLater leaves the control alive until the event loop runs, so it is hidden at once.
        image->hide();
        image->deleteLater();
    }
    // Closes the gap in the slots: with 5 items and i = 1, slots 2, 3 and 4 move to 1, 2 and 3,
    // and each control takes its new Index.
    for (int j = i; j + 1 < MenuGen.TextCount; ++j) {
        textImages_[size_t(j)] = textImages_[size_t(j + 1)];
        if (textImages_[size_t(j)]) {
            textImages_[size_t(j)]->Index = j;
        }
    }
    // The last slot still holds a pointer that has moved down. This needs the old count, so it
    // comes before DeleteTextItem.
    textImages_[size_t(MenuGen.TextCount - 1)] = nullptr;
    DeleteTextItem(MenuGen, i);
    quiet_ = true;
    // takeItem removes the row but leaves its deletion to the caller. Later rows move up by one,
    // matching the shifted slots.
    delete CheckListBox2->takeItem(i);
    quiet_ = false;
    AktualisiereForm();
}

} // namespace pelm
