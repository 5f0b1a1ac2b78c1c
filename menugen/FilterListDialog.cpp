/*
 * Runs a dialog that holds a list of filter names. Add opens the picker and then the parameter
 * dialog for the chosen name, which joins the list only if that dialog ends with Ok; Configure
 * opens the same dialog for the selected row, and Delete removes the row. Both sub-dialogs answer
 * through the text of their Result field. The list stores names only, so parameter values set on
 * the way are not kept.
 */
#include "menugen/FilterListDialog.h"

#include "frame/ColorBox.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/AddFilterDialog.h"
#include "menugen/FilterCatalogue.h"
#include "menugen/FilterTryDialog.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

namespace {

void ShowParameter(const FilterParameter& p, QLabel* label, QLineEdit* edit, TUpDown* arrows) {
    label->setVisible(p.shown);
    edit->setVisible(p.shown);
    arrows->setVisible(p.shown);
    if (!p.shown) {
        return;
    }
    label->setText(p.label);
    // The range goes in before the position, so that the start value meets its own limits. The -1
    // of "Gaussian Blur", for one, lies below the 0 that the arrows are built with.
    arrows->setRange(p.minimum, p.maximum);
    arrows->setPosition(p.start);
}

} // namespace

TForm11::TForm11(const QString& appDir, const QColor& colour, QWidget* parent)
    : TMMForm(parent), appDir_(appDir) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Pelm Filters"));
    setFixedSize(575, 267);
    SetColor(colour);
    PlaceFilterTestPicture(appDir_); // a failure shows when a filter is configured
    ListBox1 = controls::named(new QListWidget(this), "ListBox1");
    Button1 = controls::named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
    Button2 = controls::named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    Button3 = controls::named(new QPushButton(QStringLiteral("Add"), this), "Button3");
    Button4 = controls::named(new QPushButton(QStringLiteral("Delete"), this), "Button4");
    Button5 = controls::named(new QPushButton(QStringLiteral("Move Up"), this), "Button5");
    Button6 = controls::named(new QPushButton(QStringLiteral("Move Down"), this), "Button6");
    Button7 = controls::named(new QPushButton(QStringLiteral("Configure"), this), "Button7");
    Button5->setEnabled(false);
    Button6->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(Button1);
    column->addWidget(Button2);
    column->addSpacing(12);
    column->addWidget(Button3);
    column->addWidget(Button4);
    column->addSpacing(12);
    column->addWidget(Button5);
    column->addWidget(Button6);
    column->addSpacing(12);
    column->addWidget(Button7);
    column->addStretch();
    layout->addLayout(column);

    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    ConnectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    ConnectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

bool TForm11::ProcessFilter(const QString& name) {
    const std::optional<FilterSetup> setup = SetupOfFilter(name);
    if (!setup) {
        return false;
    }
    // The constructor throws EInOutError when the test picture cannot be loaded. The exception
    // then leaves this method, and Button3Click adds nothing.
    TForm14 dialog(appDir_, this);
    // Result carries the filter name in, where ChangeFilterPic reads it, so it must be set before
    // the calls below that can start a preview.
    dialog.Result->setText(name);
    dialog.SetColor(Color);
    ShowParameter(setup->first, dialog.lWert1, dialog.Wert1, dialog.UpDown1);
    ShowParameter(setup->second, dialog.lWert2, dialog.Wert2, dialog.UpDown2);
    dialog.ColorBox1->setVisible(setup->colourBox);
    dialog.ComboBox1->setVisible(setup->styleList);
    if (setup->styleList) {
        dialog.ComboBox1->clear();
        dialog.ComboBox1->addItems(ButtonizeOvalStyles());
        dialog.ComboBox1->setEditText(DefaultButtonizeOvalStyle());
    }
    dialog.setWindowTitle(QStringLiteral("Filter: ") + name);
    dialog.ChangeFilterPic();
    ShowModalForm(&dialog);
    // Ok replaces the name with "Ok" and Cancel empties the field; if neither ran, the name is
    // still there and also counts as not accepted.
    return dialog.Result->text() == QLatin1String("Ok");
}

void TForm11::Button3Click() {
    QString chosen;
    {
        // The picker lives only in this block: its answer is copied out, and it is gone before the
        // parameter dialog opens.
        TForm12 picker(this);
        picker.SetColor(Color);
        ShowModalForm(&picker);
        chosen = picker.Result->text();
    }
    if (!chosen.isEmpty() && ProcessFilter(chosen)) {
        ListBox1->addItem(chosen);
    }
}

void TForm11::Button4Click() {
    const int row = ListBox1->currentRow();
    // The current row need not be a selected one, so both are checked before anything is removed.
    if (row >= 0 && ListBox1->currentItem() && ListBox1->currentItem()->isSelected()) {
        // takeItem only detaches the item from the list; deleting it is left to the caller.
        delete ListBox1->takeItem(row);
    }
}

void TForm11::Button7Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item && item->isSelected()) {
        // The answer is not used, since the entry stays in the list after Ok and Cancel alike.
        ProcessFilter(item->text());
    }
}

} // namespace pelm
