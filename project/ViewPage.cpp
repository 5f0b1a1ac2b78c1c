/*
 * Shows the disc summary as a tree that is thrown away and rebuilt, never updated in place.
 * build() must run before pageChanged() or fillDiscSummary(), because it creates the TreeView1
 * they use.
 */
#include "project/ViewPage.h"
#include "frame/NamedControls.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelm {

namespace {

// Recurses depth first, so the items keep the nesting and order of the summary nodes.
void addSummary(QTreeWidgetItem* parent, const SummaryNode& node) {
    auto* item = new QTreeWidgetItem(parent, QStringList(node.text));
    for (const SummaryNode& child : node.children) {
        addSummary(item, child);
    }
}

} // namespace

TViewPage::TViewPage(const ProjectModel& model, QWidget* parent) : TTabsheet(parent), m_(model) {
    setObjectName(QStringLiteral("TabSheet10"));
}

void TViewPage::build() {
    auto* view = new QVBoxLayout(this);
    TreeView1 = controls::named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    view->addWidget(TreeView1, 1);
}

void TViewPage::pageChanged(bool shown) {
    TreeView1->show();
    if (shown) {
        fillDiscSummary();
    }
}

void TViewPage::fillDiscSummary() {
    // Without a callback from the host, a default SummaryInput is used.
    const SummaryNode summary =
        BuildDiscSummary(m_, host.summaryInput ? host.summaryInput() : SummaryInput{});
    TreeView1->clear();
    auto* top = new QTreeWidgetItem(TreeView1, QStringList(summary.text));
    for (const SummaryNode& child : summary.children) {
        addSummary(top, child);
    }
    // The items are new and start collapsed, so they are expanded after each fill.
    TreeView1->expandAll();
}

} // namespace pelm
