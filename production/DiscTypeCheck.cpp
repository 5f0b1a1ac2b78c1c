#include "production/DiscTypeCheck.h"

#include "project/ProjectModel.h"

#include <QStringList>

namespace pelm {

QString Vcd11Obstacles(const ProjectModel& model) {
    QStringList items;
    for (const TreeNode* n : model.Tree.nodes()) {
        switch (n->ImageIndex) {
        case imgMenu:
        case imgSlideShow:
        case imgSlidePicture:
        case imgGeneratedMenu:
        case imgAudio:
            items << QStringLiteral("\"") + n->Text + QStringLiteral("\"");
            break;
        default:
            break;
        }
    }
    if (items.isEmpty())
        return QString();
    constexpr int kNamed = 10;
    QString named = QStringList(items.mid(0, kNamed)).join(QStringLiteral(", "));
    if (items.size() > kNamed)
        named += QStringLiteral(" and %1 more").arg(items.size() - kNamed);
    return QStringLiteral("A VCD 1.1 has no playback control: it cannot hold menus, slide shows, "
                          "still or audio items, and this project has %1.\r\nPlease choose "
                          "VCD 2.0 or SVCD as the disc type, or remove them.")
        .arg(named);
}

} // namespace pelm
