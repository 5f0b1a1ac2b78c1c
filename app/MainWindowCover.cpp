// The cover designer's entries on the main window: the two menu items, the
// "(S)VCD-Cover" group of the MenuGen tab, and the paint buttons.
#include "cover/CDCover.h"
#include "cover/CoverPictures.h"
#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "platform/HandlerGuard.h"
#include "platform/PaintProgram.h"
#include "platform/PrintDialog.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelm {

namespace {

// Opens the designer on one side; the pictures it starts from are placed first
// when they are missing.
void OpenCoverDesigner(TForm1& window, bool rear) {
    PlaceCoverPictures(App.AppDir);
    TForm6* f = CoverDesigner(&window, window.coverHost());
    // From here on each control that differs between the sides is set for front and rear alike, so
    // the result does not depend on how the designer stood before. A new side-dependent control
    // needs both cases too.
    f->DesignMode->setChecked(true);
    f->SideLabel->setVisible(rear);
    f->SideLabelLabel->setVisible(rear);
    f->Button6->setVisible(rear);
    f->Label1->setText(rear ? RearCoverCaption() : FrontCoverCaption());
    f->Image2->setVisible(rear);
    f->Image3->setVisible(rear);
    // The front is square, 3110 by 3110; the rear is wider than high, 3810 by 3060.
    f->CDHeight->setText(rear ? QStringLiteral("3060") : QStringLiteral("3110"));
    f->CDWidth->setText(rear ? QStringLiteral("3810") : QStringLiteral("3110"));
    // The two sides differ in width here and share one height.
    f->Image1->resize(rear ? kRearCoverWidth : kFrontCoverWidth, kCoverHeight);
    f->VCDBackPicture->setText(rear ? RearCoverFile(App.AppDir) : FrontCoverFile(App.AppDir));
    f->show();
    // Showing a window that is already open does not bring it forward; raising and activating it
    // does.
    f->raise();
    f->activateWindow();
}

// The background picture opened in the paint program, as one argument.
void PaintCover(const QString& file) {
    // Needed here as well, because the paint buttons work without the designer having been opened
    // first.
    PlaceCoverPictures(App.AppDir);
    if (!OpenInPaintProgram(file))
        ShowError(QStringLiteral("The paint program \"%1\" could not be started for %2.")
                      .arg(PaintProgram(), file));
}

} // namespace

// Runs after buildMenus and buildMenugenControls: it needs the Project menu with its Exit1 item,
// and it adds to whatever layout the MenuGen tab already has.
void TForm1::buildCoverControls() {
    using namespace controls;
    // One dialog, owned by the window and handed to the designer through coverHost.
    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));

    MakeCDFrontCover1 =
        named(new QAction(QStringLiteral("CD Front-Cover Generator"), this), "MakeCDFrontCover1");
    CDRearCoverGenerator1 = named(new QAction(QStringLiteral("CD Rear-Cover Generator"), this),
                                  "CDRearCoverGenerator1");
    Project1->insertActions(Exit1, {MakeCDFrontCover1, CDRearCoverGenerator1});
    // Also goes in front of Exit1 and so stands between the two cover items and Exit1.
    Project1->insertSeparator(Exit1);

    // Made without a parent; adding it to the tab's layout below gives it one.
    auto* group = named(new QGroupBox(QStringLiteral("(S)VCD-Cover")), "SVCDCover");
    auto* column = new QVBoxLayout(group);
    Button39 = button("Button39", QStringLiteral("CD Front-Cover Generator"));
    Button40 = button("Button40", QStringLiteral("CD Rear-Cover Generator"));
    Button4 = button("Button4", QStringLiteral("Paint your (S)VCD front cover"));
    Button21 = button("Button21", QStringLiteral("Paint your (S)VCD back cover"));
    for (QPushButton* b : {Button39, Button40, Button4, Button21})
        column->addWidget(b);
    QLayout* menuGen = TabSheet5->layout() ? TabSheet5->layout() : new QVBoxLayout(TabSheet5);
    // A spacer at the end of the layout must stay last, or the group would sit below the empty
    // space. With four entries and the spacer at index 3, the group goes in at 3 and the spacer
    // moves to 4. Any other layout gets the group at its end.
    if (auto* box = qobject_cast<QBoxLayout*>(menuGen);
        box && box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
        box->insertWidget(box->count() - 1, group);
    else
        menuGen->addWidget(group);

    ConnectGuarded(MakeCDFrontCover1, &QAction::triggered, this, &TForm1::MakeCDFrontCover1Click);
    ConnectGuarded(CDRearCoverGenerator1, &QAction::triggered, this,
                   &TForm1::CDRearCoverGenerator1Click);
    ConnectGuarded(Button39, &QPushButton::clicked, this, &TForm1::Button39Click);
    ConnectGuarded(Button40, &QPushButton::clicked, this, &TForm1::Button40Click);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    ConnectGuarded(Button21, &QPushButton::clicked, this, &TForm1::Button21Click);
}

// To be called after buildCoverControls, which makes the print dialog passed on here.
CoverHost TForm1::coverHost() const {
    return {Color, PrintDialog1};
}

void TForm1::MakeCDFrontCover1Click() {
    OpenCoverDesigner(*this, false);
}

void TForm1::CDRearCoverGenerator1Click() {
    OpenCoverDesigner(*this, true);
}

// Button and menu item share one handler, so both open the designer in the same state.
void TForm1::Button39Click() {
    MakeCDFrontCover1Click();
}

void TForm1::Button40Click() {
    CDRearCoverGenerator1Click();
}

// Hands over the same front picture file that OpenCoverDesigner enters in VCDBackPicture, so what
// is painted is what the designer names.
void TForm1::Button4Click() {
    PaintCover(FrontCoverFile(App.AppDir));
}

void TForm1::Button21Click() {
    PaintCover(RearCoverFile(App.AppDir));
}

} // namespace pelm
