/*
 * Names what keeps a project from becoming a VCD 1.1, and refuses single items on one. The tree
 * walk returns its text to the caller, while the refusal shows its own message box; both start
 * from one shared sentence, so the reason reads the same.
 */
#include "production/DiscTypeCheck.h"

#include "platform/Prompt.h"
#include "project/ProjectModel.h"

#include <QStringList>

namespace pelm {

namespace {

const char kNoPlaybackControl[] =
    "A VCD 1.1 has no playback control: it cannot hold menus, slide shows, still or audio items";

} // namespace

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
    // Ten names at most: 12 items give ten names followed by "and 2 more".
    if (items.size() > kNamed)
        named += QStringLiteral(" and %1 more").arg(items.size() - kNamed);
    // The names go in by the last arg call, so a "%1" inside an item's text stays as typed.
    return QString::fromLatin1(kNoPlaybackControl) +
           QStringLiteral(", and this project has %1.\r\nPlease choose VCD 2.0 or SVCD as the "
                          "disc type, or remove them.")
               .arg(named);
}

bool RefuseOnVcd11(bool vcd11) {
    if (!vcd11) {
        return false;
    }
    MessageBox(QString::fromLatin1(kNoPlaybackControl) +
                   QStringLiteral(".\r\nPlease choose VCD 2.0 or SVCD as the disc type first."),
               QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
    return true;
}

} // namespace pelm
