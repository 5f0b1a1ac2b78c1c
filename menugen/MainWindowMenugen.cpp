// Controls of the menu generator's hand-over on the main window.
#include "frame/PelmMain.h"

#include <QGridLayout>
#include <QPushButton>

namespace pelm {

void TForm1::buildMenugenControls() {
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
    // Three lines; a language file gives them one key each.
    MotionMenu = new QPushButton(
        QStringLiteral("     Generate Still\r\n or Motion Menues\r\nfrom your Chapters"));
    MotionMenu->setObjectName(QStringLiteral("MotionMenu"));
    grid->addWidget(MotionMenu, 2, 2);
}

} // namespace pelm
