/*
 * Builds the movie list and turns the user's pick into AllChosen or Chosen. The constructor adds
 * the nodes' texts in the order of movies_, so a row number is also an index into that vector, and
 * bOKClick relies on this to get back to the node. Cancel leaves both results at their initial
 * values.
 */
#include "menugen/MovieChoiceDialog.h"

#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "project/ProjectModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace pelm {

TForm10::TForm10(const std::vector<TreeNode*>& movies, QWidget* parent)
    : TMMForm(parent), movies_(movies) {
    using controls::named;
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("MPEG for Menu Selection"));
    Label1 = named(
        new QLabel(QStringLiteral("Select the MPEG for MotionMenu creation, or check ALL MPEGs"),
                   this),
        "Label1");
    // As wide as the sentence on top needs, so that it is read whole.
    const int inner = std::max(349, Label1->sizeHint().width());
    setFixedSize(inner + 16, 305);
    Label1->setGeometry(8, 8, inner, 17);
    SelectBox = named(new QListWidget(this), "SelectBox");
    SelectBox->setGeometry(8, 32, inner, 201);
    for (const TreeNode* node : movies_) {
        SelectBox->addItem(node->Text);
    }
    AllMPEGs = named(new QCheckBox(this), "AllMPEGs");
    // Only the box itself: its text is a separate label, whose clicks Label2Click turns into a
    // toggle.
    AllMPEGs->setGeometry(8, 242, 13, 17);
    Label2 = named(new TClickLabel(QStringLiteral("All MPEGs"), this), "Label2");
    Label2->move(26, 242);
    bOK = named(new QPushButton(QStringLiteral("Ok"), this), "bOK");
    // Counted from the list's right edge: with inner 349 that is 357, so Ok starts at 196 and
    // Cancel at 282.
    bOK->setGeometry(inner + 8 - 161, 268, 75, 25);
    bOK->setDefault(true);
    bCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "bCancel");
    bCancel->setGeometry(inner + 8 - 75, 268, 75, 25);
    controls::onClick(bOK, this, &TForm10::bOKClick);
    controls::onClick(bCancel, this, &TForm10::bCancelClick);
    ConnectGuarded(Label2, &TClickLabel::clicked, this, [this] { Label2Click(); });
}

void TForm10::bOKClick() {
    if (AllMPEGs->isChecked()) {
        AllChosen = true;
    } else {
        const int row = SelectBox->currentRow();
        // The current row need not be selected, so both are tested. Without a selected line the
        // dialog still accepts and Chosen stays null.
        if (row >= 0 && row < int(movies_.size()) && SelectBox->currentItem()->isSelected()) {
            Chosen = movies_[size_t(row)];
        }
    }
    accept();
}

void TForm10::bCancelClick() {
    reject();
}

void TForm10::Label2Click() {
    AllMPEGs->toggle();
}

} // namespace pelm
