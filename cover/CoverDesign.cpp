/*
 * Holds a CD cover composition and turns it into pixels. Window and cover coordinates differ by
 * (kCoverLeft, kCoverTop): controls carry the first, while text items keep both. Side must be set
 * before show, which derives the cover width from it. In design mode redraw builds Cover from
 * colour and background, and active items then copy their patch of it into their own controls. In
 * print mode paintComposition draws picture, texts and spine labels into Cover instead.
 * paintForPrinter uses the same paintComposition, which keeps the page laid out like the window.
 */
#include "cover/CoverDesign.h"

#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "project/ProjectModel.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace pelm {

namespace {

// Text drawn with its top-left corner at (x, y), as the designer's canvases do.
void drawTextAt(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QPoint(x, y + QFontMetrics(painter.font()).ascent()), text);
}

QImage blankSpine() {
    QImage spine(kSpineWidth, kSpineHeight, QImage::Format_RGB32);
    spine.fill(Qt::black);
    return spine;
}

} // namespace

QString FrontCoverCaption() {
    return QStringLiteral("Front Cover");
}

QString RearCoverCaption() {
    return QStringLiteral("Rear Cover");
}

TMMFont DefaultCoverTextFont() {
    return TMMFont(QStringLiteral("Arial"), -16, 0x00FFFFFF, TMMFont::Bold);
}

QFont SpineLabelFont() {
    TMMFont arial(QStringLiteral("Arial"), 0, 0x00FFFFFF);
    arial.setSize(14);
    return arial.qfont();
}

QString CoverName(const TreeNode& node) {
    // The record's file name keeps names that hold " (" themselves whole.
    if (const aDetail* d = node.data(); d && !d->FileName.isEmpty())
        return ExtractFileName(d->FileName);
    // The first " (" ends the name: "Intro (live).mpg (3:20)" becomes "Intro".
    const int cut = node.Text.indexOf(QStringLiteral(" ("));
    return ExtractFileName(cut >= 0 ? node.Text.left(cut) : node.Text);
}

QString CoverItemText(int number, const QString& name) {
    const QString digits = QString::number(number);
    return (number < 10 ? QStringLiteral("0") + digits : digits) + QStringLiteral(". ") + name;
}

int CentredControlLeft(int coverWidth, int controlWidth) {
    // Only the final difference is rounded: widths 625 and 100 give 262.5, which goes to the even
    // 262.
    return int(Round(coverWidth / 2.0 - controlWidth / 2.0));
}

void DrawTurnedText(QPainter& painter, int x, int y, int escapement, const QString& text) {
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.translate(x, y);
    // Escapement turns counter-clockwise on the screen; Qt turns clockwise.
    painter.rotate(-escapement / 10.0);
    drawTextAt(painter, 0, 0, text);
    painter.restore();
}

// Gives the row where the text starts, so that both directions are centred on 320. A text 100 wide
// starts at 370 and runs up for 900, or starts at 270 and runs down for 2700.
int SpineLabelY(int escapement, const QString& text) {
    const double half = QFontMetrics(SpineLabelFont()).horizontalAdvance(text) / 2.0;
    const double middle = kDesignerHeight / 2.0;
    return int(Round(escapement == 900 ? middle + half : middle - half));
}

QImage LoadCoverPicture(const QString& fileName) {
    // This test comes before the file check, so a name it refuses gives a null image even when the
    // file is absent. Drawing a null image paints nothing.
    if (!IsMenuPicture(fileName))
        return {};
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable())
        throw EInOutError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName));
    return LoadToBitmap(fileName);
}

CoverDesign::CoverDesign()
    : Side(FrontCoverCaption()), TextFont(DefaultCoverTextFont()), LeftSpine(blankSpine()),
      RightSpine(blankSpine()) {}

CoverControl* CoverDesign::currentPicture() {
    std::optional<CoverControl>& picture = isFront() ? FrontPicture : RearPicture;
    return picture ? &*picture : nullptr;
}

// The pointer refers into the vector: adding, deleting or clearing items can make it invalid, so
// fetch it again after such a step.
pCoverText* CoverDesign::item(int index) {
    if (index < 0 || index >= CoverTextCount())
        return nullptr;
    return &CoverTexts[size_t(index)];
}

void CoverDesign::show(const QString& backgroundFile) {
    CoverTexts.clear();
    CurrentCoverText = -1;
    CoverPictureFile = backgroundFile;
    const bool rear = isRear();
    CoverWidth = rear ? kRearCoverWidth : kFrontCoverWidth;
    if (FrontPicture)
        FrontPicture->Visible = !rear;
    if (RearPicture)
        RearPicture->Visible = rear;
    SpinesVisible = rear;
    Cover = QImage(CoverWidth, kCoverHeight, QImage::Format_RGB32);
    Cover.fill(Qt::black);
    const QImage background = LoadCoverPicture(CoverPictureFile);
    QPainter painter(&Cover);
    painter.drawImage(Cover.rect(), background);
}

void CoverDesign::close() {
    CoverTexts.clear();
    CurrentCoverText = -1;
}

void CoverDesign::redraw() {
    if (Cover.size() != QSize(CoverWidth, kCoverHeight))
        Cover = QImage(CoverWidth, kCoverHeight, QImage::Format_RGB32);
    Cover.fill(Background);
    const QImage background = LoadCoverPicture(CoverPictureFile);
    {
        // The block ends this painter before Cover is copied or painted again, as an image takes
        // only one active painter at a time.
        QPainter painter(&Cover);
        painter.drawImage(Cover.rect(), background);
    }
    if (CoverControl* picture = currentPicture())
        picture->Visible = !PrintMode;
    // Items come after the background because drawItemControl copies the pixels under them from
    // Cover. Inactive items stay hidden in both modes.
    for (pCoverText& item : CoverTexts) {
        item.Image.Visible = item.Active && !PrintMode;
        if (item.Active && !PrintMode)
            drawItemControl(item);
    }
    if (PrintMode) {
        QPainter painter(&Cover);
        paintComposition(painter, false);
    }
    SpinesVisible = isRear();
}

namespace {

// A font as the cover image draws it: point sizes at the image's 96 dots per
// inch, so that a painter scaled onto a printer keeps the layout.
QFont InCoverPixels(QFont font) {
    // A point size would be resolved at the printer's resolution and then enlarged again by the
    // painter's scale. 14 points become 14 * 96 / 72 = 18.67, so 19 pixels; a font that already
    // has a pixel size passes unchanged.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0) {
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    }
    return font;
}

} // namespace

void CoverDesign::paintForPrinter(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRect(0, 0, CoverWidth, kCoverHeight), Background);
    painter.drawImage(QRect(0, 0, CoverWidth, kCoverHeight), LoadCoverPicture(CoverPictureFile));
    paintComposition(painter, true);
    painter.restore();
}

void CoverDesign::paintComposition(QPainter& painter, bool fromFiles) const {
    const CoverControl* picture = isFront() ? (FrontPicture ? &*FrontPicture : nullptr)
                                            : (RearPicture ? &*RearPicture : nullptr);
    if (picture) {
        const QPoint at = picture->Pos - QPoint(kCoverLeft, kCoverTop);
        // For the printer the source file is loaded again and drawn into the stored bitmap's
        // rectangle, so a picture that was scaled down regains detail without changing place or
        // size. With no source, or a null one, the bitmap itself is drawn.
        const QImage source = fromFiles && !picture->SourceFile.isEmpty()
                                  ? LoadCoverPicture(picture->SourceFile)
                                  : QImage();
        if (source.isNull()) {
            painter.drawImage(at, picture->Bitmap);
        } else {
            painter.drawImage(QRect(at, picture->Bitmap.size()), source);
        }
    }
    for (const pCoverText& item : CoverTexts) {
        if (!item.Active)
            continue;
        const QFont font = item.Font.qfont();
        painter.setFont(fromFiles ? InCoverPixels(font) : font);
        painter.setPen(item.Font.qcolor());
        const int lineHeight = QFontMetrics(font).height();
        for (int j = 0; j < item.Lines.size(); ++j)
            drawTextAt(painter, item.Left, item.Top + j * lineHeight, item.Lines[j]);
    }
    if (isRear()) {
        // In print mode the window shows the spine images over the cover:
        // the page shows their black bands under the labels too.
        if (fromFiles) {
            const QPoint origin(kCoverLeft, kCoverTop);
            for (const QPoint spine : {kLeftSpinePos, kRightSpinePos}) {
                painter.fillRect(QRect(spine - origin, QSize(kSpineWidth, kSpineHeight)),
                                 Qt::black);
            }
        }
        const QString label = SideLabel;
        painter.setFont(fromFiles ? InCoverPixels(SpineLabelFont()) : SpineLabelFont());
        painter.setPen(Qt::white);
        // typeSideLabel draws the same labels in spine image coordinates. The spines start at (12,
        // 16) and (612, 16), the cover at (8, 8), so x 0 becomes 4, x 20 becomes 612 + 20 - 8 =
        // 624, and y gains 8. A change to these offsets or to the spine positions must be made in
        // both places.
        DrawTurnedText(painter, 4, SpineLabelY(900, label) + 8, 900, label);
        DrawTurnedText(painter, kRightSpinePos.x() + 12, SpineLabelY(2700, label) + 8, 2700, label);
    }
}

// The control of a text item in design mode: the cover under it, its lines and
// a white frame. The control keeps its size, so a longer text is cut off.
void CoverDesign::drawItemControl(pCoverText& item) {
    // Parts of the rectangle outside the cover are copied as black, so an item dragged over the
    // edge still gets a control of full size.
    QImage bitmap = Cover.copy(item.Left, item.Top, item.Width, item.Height);
    QPainter painter(&bitmap);
    painter.setFont(item.Font.qfont());
    painter.setPen(item.Font.qcolor());
    const int lineHeight = QFontMetrics(item.Font.qfont()).height();
    for (int j = 0; j < item.Lines.size(); ++j)
        drawTextAt(painter, 0, j * lineHeight, item.Lines[j]);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, item.Width - 1, item.Height - 1);
    painter.end();
    item.Image.Bitmap = bitmap;
}

// Numbers and tops restart on each call, while Index goes on from the items already there. The
// third track found gets number 03, Top 70 and a control at y 78.
int CoverDesign::addMpegNames(const NodeTree& tree) {
    int number = 1;
    int top = 10;
    int added = 0;
    const QFontMetrics metrics(TextFont.qfont());
    for (const TreeNode* node : tree.nodes()) {
        if (node->ImageIndex != imgMovie)
            continue;
        pCoverText item;
        item.Lines = QStringList{CoverItemText(number, CoverName(*node))};
        item.Font = TextFont;
        item.Left = 30;
        item.Top = top;
        item.Width = metrics.horizontalAdvance(item.Lines[0]) + 20;
        item.Height = metrics.height();
        item.Image.Index = CoverTextCount();
        item.Image.Pos = QPoint(kCoverLeft + 30, kCoverTop + top);
        item.Image.Bitmap = QImage(item.Width, item.Height, QImage::Format_RGB32);
        item.Image.Bitmap.fill(Qt::white);
        if (isRear()) {
            item.Image.Pos.setX(kCoverLeft + CentredControlLeft(CoverWidth, item.Width));
            item.Left = item.Image.Pos.x() - kCoverLeft;
        }
        CoverTexts.push_back(std::move(item));
        top += 30;
        ++number;
        ++added;
    }
    return added;
}

void CoverDesign::loadSidePicture(const QString& fileName) {
    QImage picture = LoadCoverPicture(fileName);
    // Reaching the cover's size in one direction stretches both, without keeping proportions: 600
    // x 100 on the front becomes 577 x 585.
    if (picture.width() >= CoverWidth || picture.height() >= kCoverHeight)
        picture = picture.scaled(CoverWidth, kCoverHeight, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    std::optional<CoverControl>& side = isFront() ? FrontPicture : RearPicture;
    if (!side)
        side.emplace();
    side->Index = -1;
    side->Pos = QPoint(kCoverLeft, kCoverTop);
    side->Bitmap = picture.convertToFormat(QImage::Format_RGB32);
    side->SourceFile = fileName;
    side->Visible = true;
}

bool CoverDesign::drag(int index, QPoint pointer) {
    if (index < 0) {
        CoverControl* picture = currentPicture();
        if (!picture)
            return false;
        const QRect cover = coverRect();
        const QPoint to = picture->Pos + pointer;
        const QSize size = picture->Bitmap.size();
        const QPoint before = picture->Pos;
        // Each axis is tested alone, and a step that would leave the cover is dropped, not
        // shortened. On the front the right limit is 8 + 577 = 585: a picture 200 wide at x 380
        // with pointer x 10 would end at 590, so x stays while y may still change.
        if (to.x() >= cover.left() && to.x() + size.width() <= cover.left() + cover.width())
            picture->Pos.setX(to.x());
        if (to.y() >= cover.top() && to.y() + size.height() <= cover.top() + cover.height())
            picture->Pos.setY(to.y());
        return picture->Pos != before;
    }
    pCoverText* moved = item(index);
    if (!moved)
        return false;
    moved->Image.Pos += pointer;
    // Left and Top must follow the control, because paintComposition and drawItemControl place the
    // text by them and not by Pos.
    moved->Left = moved->Image.Pos.x() - kCoverLeft;
    moved->Top = moved->Image.Pos.y() - kCoverTop;
    drawItemControl(*moved);
    return !pointer.isNull();
}

int CoverDesign::deleteCurrent() {
    const int index = CurrentCoverText;
    if (!item(index))
        return -1;
    CoverTexts.erase(CoverTexts.begin() + index);
    // Index must equal the place in the vector, so the items behind the gap are renumbered:
    // deleting item 1 of four turns 2 and 3 into 1 and 2.
    for (int i = index; i < CoverTextCount(); ++i)
        CoverTexts[size_t(i)].Image.Index = i;
    CurrentCoverText = -1;
    return index;
}

void CoverDesign::typeSideLabel(const QString& current, QChar key) {
    QString next;
    if (key == QChar('\b'))
        next = current.left(current.size() - 1);
    else if (key.isPrint())
        next = current + key;
    else
        return;
    // The old text is blacked out first, since both texts are centred and overlap; the other order
    // would wipe parts of the new one. This relies on current being exactly the text drawn last.
    drawSpineLabel(LeftSpine, 0, 900, current, Qt::black);
    drawSpineLabel(LeftSpine, 0, 900, next, Qt::white);
    drawSpineLabel(RightSpine, 20, 2700, current, Qt::black);
    drawSpineLabel(RightSpine, 20, 2700, next, Qt::white);
}

void CoverDesign::drawSpineLabel(QImage& spine, int x, int escapement, const QString& text,
                                 const QColor& color) {
    QPainter painter(&spine);
    painter.setFont(SpineLabelFont());
    painter.setPen(color);
    DrawTurnedText(painter, x, SpineLabelY(escapement, text), escapement, text);
}

void CoverDesign::setBackground(const QColor& color) {
    Background = color;
    Cover.fill(color);
    redraw();
}

bool CoverDesign::setDetails(const QString& text, const TMMFont& font) {
    pCoverText* edited = item(CurrentCoverText);
    if (!edited)
        return false;
    edited->Lines = QStringList{text};
    edited->Font = font;
    return true;
}

} // namespace pelm
