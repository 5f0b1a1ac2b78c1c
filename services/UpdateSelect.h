#pragma once
// "Select the programs that you want to update": the plug-ins the update
// server offers, each row in red (newer) or green with both versions.
#include "frame/MMForm.h"

#include <QStyledItemDelegate>

class QListWidget;
class QPushButton;

namespace pelm {

class TForm61 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm61(QWidget* parent = nullptr);

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Button2 = nullptr; // "Select All"
    QPushButton* Button3 = nullptr; // "Unselect all"

    void OkClick();
    void Button2Click();
    void Button3Click();
};

// Draws a row: its colour (the row's State, 0x00BBGGRR) and each tab-ended
// field at its column (0, 135, 223, 280); text after the last tab is not drawn.
class UpdateRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The role that holds a row's State.
inline constexpr int kRowStateRole = Qt::UserRole + 1;

} // namespace pelm
