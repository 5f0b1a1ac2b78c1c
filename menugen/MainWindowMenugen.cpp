// Controls of the menu generator's hand-over on the main window.
#include "frame/PelmMain.h"

#include <QGridLayout>
#include <QPushButton>

namespace pelm {

void TForm1::buildMenugenControls() {
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
    MotionMenu = new QPushButton(QStringLiteral("Generate Still or Motion Menues"));
    MotionMenu->setObjectName(QStringLiteral("MotionMenu"));
    grid->addWidget(MotionMenu, 2, 2);
}

} // namespace pelm
