// Controls of the menu generator's hand-over on the main window.
#include "frame/PelmMain.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pelm {

void TForm1::buildMenugenControls() {
    auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout());
    // Three lines; a language file gives them one key each.
    MotionMenu = new QPushButton(
        QStringLiteral("     Generate Still\r\n or Motion Menues\r\nfrom your Chapters"));
    MotionMenu->setObjectName(QStringLiteral("MotionMenu"));
    grid->addWidget(MotionMenu, 2, 2);

    // MenuGen tab: how menus are made, one label per line.
    GroupBox8->setTitle(QStringLiteral("Motion and still menus"));
    auto* lines = new QVBoxLayout(GroupBox8);
    const struct {
        const char* name;
        const char* text;
    } explanation[] = {
        {"Memo10a", "The menu generator makes still and motion menus"},
        {"Memo10b", "from the chapters of a movie: select the movie on"},
        {"Memo10c", "the Menu tab, open the generator, place chapter"},
        {"Memo10d", "pictures and texts on up to three pages and"},
        {"Memo10e", "press Create Menu. The menu is added to your"},
        {"Memo10f", "project with one selection per chapter."},
    };
    for (const auto& line : explanation) {
        auto* label = new QLabel(QString::fromLatin1(line.text), GroupBox8);
        label->setObjectName(QString::fromLatin1(line.name));
        lines->addWidget(label);
    }
    if (auto* tab = qobject_cast<QBoxLayout*>(TabSheet5->layout()))
        tab->insertWidget(0, GroupBox8);
}

} // namespace pelm
