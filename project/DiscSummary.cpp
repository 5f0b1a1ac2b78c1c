/*
 * Builds a tree of plain text nodes that mirrors the disc from top to bottom. BuildDiscSummary
 * reads the project and the two edits' texts, adds the entries in the order shown, and leaves out
 * those that are empty. ChapterSummaryLine words the leaf under a movie for one chapter.
 */
#include "project/DiscSummary.h"

#include "project/ProjectModel.h"

#include <algorithm>

namespace pelm {

// The minutes come from whole seconds: 75 gives 75 / 60 = 1 and 75 % 60 = 15. The index is printed
// as given.
QString ChapterSummaryLine(int index, const QString& timeText, int seconds) {
    return QStringLiteral("Chapter %1 after %2 seconds (%3:%4 min)")
        .arg(index)
        .arg(timeText)
        .arg(seconds / 60)
        .arg(seconds % 60);
}

SummaryNode BuildDiscSummary(const ProjectModel& m, const SummaryInput& input) {
    SummaryNode top;
    if (input.disc == DiscType::Svcd) {
        top.text = QStringLiteral("SVCD");
    } else {
        top.text = QStringLiteral("VCD");
        // These names are fixed text, not looked up in the project; an SVCD has no such branch.
        top.children.push_back(SummaryNode{QStringLiteral("FILESYSTEM"),
                                           {SummaryNode{QStringLiteral("CDI\\cdi_imag.rtf"), {}},
                                            SummaryNode{QStringLiteral("CDI\\cdi_text.fnt"), {}},
                                            SummaryNode{QStringLiteral("CDI\\cdi_vcd.app"), {}}}});
    }
    if (!input.intro.isEmpty()) {
        top.children.push_back(SummaryNode{input.intro + QStringLiteral(" (Intro)"), {}});
    }
    if (m.MainMenuNode && m.MainMenuNode->data()) {
        top.children.push_back(
            SummaryNode{m.MainMenuNode->data()->FileName + QStringLiteral(" (Menu)"), {}});
    }
    // The walk starts at RootNode, so nodes listed before it are passed over. When the list does
    // not hold RootNode, it starts at the first node instead.
    const std::vector<TreeNode*> nodes = m.Tree.nodes();
    auto from = std::find(nodes.begin(), nodes.end(), m.RootNode);
    if (from == nodes.end()) {
        from = nodes.begin();
    }
    for (auto it = from; it != nodes.end(); ++it) {
        const TreeNode* node = *it;
        if (node->ImageIndex != imgMovie || !node->data()) {
            continue;
        }
        const aDetail& movie = *node->data();
        SummaryNode entry{movie.FileName, {}};
        // Counts from 0, so the first entry in Chapters is shown as "Chapter 0".
        int k = 0;
        for (const auto& chapter : movie.Chapters) {
            entry.children.push_back(
                SummaryNode{ChapterSummaryLine(k++, chapter->TimeText, chapter->Seconds), {}});
        }
        top.children.push_back(std::move(entry));
    }
    if (!input.extro.isEmpty()) {
        top.children.push_back(SummaryNode{input.extro + QStringLiteral(" (Extro)"), {}});
    }
    return top;
}

} // namespace pelm
