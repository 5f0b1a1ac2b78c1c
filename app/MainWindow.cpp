// The main window put together: the frame's menus, tabs and status bar
// first, then every subsystem's pages and commands, then what acts on all of
// them. The frame below knows none of the subsystems; this is where they meet.
#include "frame/MMForm.h"
#include "frame/PelmMain.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QLayout>
#include <QTabWidget>

namespace pelm {

TForm1::TForm1(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("PELM"));
    buildMenus();
    buildFrameControls();
    buildStatusBar();
    buildProjectControls();
    buildProductionControls();
    buildMenugenControls();
    buildCoverControls();
    buildServicesControls();
    buildDisplayControls();
    buildTrayControls();
    buildInputHandlers();
    // The mode and skin items act on every page the subsystems made.
    onTriggered(Beginner1, &TForm1::Beginner1Click);
    onTriggered(Advanced1, &TForm1::Advanced1Click);
    for (QAction* skin : {StandartSkin1, Sample1, WavesSkin1, VelvetSkin1, CrystalSkin1}) {
        ConnectGuarded(skin, &QAction::triggered, this, [this, skin] { applySkin(skin); });
    }
    // Group boxes that no subsystem filled stay out of sight.
    for (TGroupBox* g : groupBoxes()) {
        if (g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            g->hide();
        }
    }
    // The window opens as large as its pages want, within the screen; on a
    // smaller screen a page scrolls rather than pushing the window (and the
    // controls at its edge) off the screen.
    const QSize natural = sizeHint();
    for (TTabsheet* sheet :
         {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8,
          TabSheet9, TabSheet10, TabSheet11, TabSheet12, TabSheet13}) {
        ScrollPageContents(sheet);
    }
    PageControl1->updateGeometry();
    layout()->invalidate();
    resize(natural);
    KeepInWorkArea(this);
}

} // namespace pelm
