/*
 * Lets the user pick one filter name from a list and hands it back as text. A click on a name
 * shows its description lines from the filter catalogue in a read-only memo. Add or a double click
 * stores the name in a hidden edit before the dialog is accepted, so it is there to read once the
 * dialog has ended.
 */
#include "menugen/AddFilterDialog.h"

#include "frame/NamedControls.h"
#include "menugen/FilterCatalogue.h"
#include "platform/HandlerGuard.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace pelm {

TForm12::TForm12(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Add Filter"));
    setFixedSize(550, 276);
    ListBox1 = controls::named(new QListWidget(this), "ListBox1");
    ListBox1->addItems(FilterNames());
    Memo1 = controls::named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, ButtonFaceColor());
    Memo1->setPalette(face);
    Button1 = controls::named(new QPushButton(QStringLiteral("Add"), this), "Button1");
    Button2 = controls::named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    // Not added to the grid below: the edit only carries text, and hiding it keeps it from lying
    // over the other controls.
    Result = controls::named(new QLineEdit(QStringLiteral("Result"), this), "Result");
    Result->hide();

    auto* grid = new QGridLayout(this);
    // The list spans rows 0 and 1, so that the two buttons can stand one above the other beside
    // it.
    grid->addWidget(ListBox1, 0, 0, 2, 1);
    grid->addWidget(Memo1, 2, 0);
    grid->addWidget(Button1, 0, 1, Qt::AlignTop);
    grid->addWidget(Button2, 1, 1, Qt::AlignTop);

    ConnectGuarded(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    ConnectGuarded(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm12::ListBox1Click() {
    Memo1->clear();
    if (const QListWidgetItem* item = ListBox1->currentItem()) {
        for (const QString& line : FilterDescription(item->text())) {
            Memo1->appendPlainText(line);
        }
    }
}

void TForm12::Button1Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    // Nothing selected: the dialog stays open and Result keeps its text.
    if (!item) {
        return;
    }
    Result->setText(item->text());
    done(QDialog::Accepted);
}

void TForm12::Button2Click() {
    Result->clear();
    done(QDialog::Rejected);
}

} // namespace pelm
