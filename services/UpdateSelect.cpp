/*
 * Lets the user tick plug-ins in a list and paints each row as coloured columns. The constructor
 * builds titles, list and buttons but adds no rows; an item needs its tabbed text in the display
 * role and its colour in kRowStateRole, where the delegate looks for them. Ok just accepts the
 * dialog, so the choice remains in the items' check states.
 */
#include "services/UpdateSelect.h"

#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {
// Pixel offsets shared by the titles and the painted fields, so both move together when one
// changes.
constexpr int kColumns[] = {0, 135, 223, 280};
}

TForm61::TForm61(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form61"));
    setWindowTitle(QStringLiteral("Select the programs that you want to update"));
    resize(440, 260);
    auto* layout = new QVBoxLayout(this);
    auto* titles = new QWidget(this);
    titles->setFixedHeight(18);
    const char* captions[] = {"Programname", "Your Version", "Downloadable Version"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), titles);
        // The delegate shifts its fields by 2 plus the row height; 18 stands for that height here,
        // which puts the second title at 155.
        l->move(kColumns[i] + 2 + 18, 0); // over the fields, past the check box
    }
    layout->addWidget(titles);
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    // The view does not take ownership of a delegate, so the list is made its parent.
    CheckListBox1->setItemDelegate(new UpdateRowDelegate(CheckListBox1));
    layout->addWidget(CheckListBox1, 1);
    auto* buttons = new QHBoxLayout;
    Ok = button("Ok", QStringLiteral("Ok"));
    Button2 = button("Button2", QStringLiteral("Select All"));
    Button3 = button("Button3", QStringLiteral("Unselect all"));
    for (QPushButton* b : {Ok, Button2, Button3}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    ConnectGuarded(Ok, &QPushButton::clicked, this, &TForm61::OkClick);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm61::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm61::Button3Click);
}

void TForm61::OkClick() {
    accept();
}

// Ticks the green rows too, not only those with a newer version.
void TForm61::Button2Click() {
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        CheckListBox1->item(i)->setCheckState(Qt::Checked);
    }
}

void TForm61::Button3Click() {
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    }
}

void UpdateRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem box = option;
    initStyleOption(&box, index);
    box.text.clear();
    QStyledItemDelegate::paint(painter, box, index); // background and check box
    const unsigned state = index.data(kRowStateRole).toUInt();
    painter->save();
    // Red is the lowest byte: 255 gives (255, 0, 0) and 32768, which is 0x8000, gives (0, 128, 0).
    painter->setPen(QColor(state & 0xff, (state >> 8) & 0xff, (state >> 16) & 0xff));
    const QStringList fields = index.data(Qt::DisplayRole).toString().split(QChar(9));
    const int left = option.rect.left() + 2 + option.rect.height();
    // Every field but the last ended with a tab.
    for (int i = 0; i + 1 < fields.size() && i < 4; ++i) {
        // drawText() takes the baseline, so the ascent is added to the row's top.
        painter->drawText(
            QPoint(left + kColumns[i], option.rect.top() + option.fontMetrics.ascent()), fields[i]);
    }
    painter->restore();
}

} // namespace pelm
