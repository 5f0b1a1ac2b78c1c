#pragma once
// The "View" page of the main window (TabSheet10): the summary of the disc as
// a tree (TreeView1), filled afresh each time the page is shown. The page is
// the tab sheet itself; the tools' stream tree and their bar share it.
#include "frame/MMForm.h"
#include "project/DiscSummary.h"

#include <functional>

class QTreeWidget;

namespace pelm {

// What the page asks of the main window.
struct ViewPageHost {
    // The disc type and the intro and extro as the window holds them now.
    std::function<SummaryInput()> summaryInput;
};

class TViewPage : public TTabsheet {
    Q_OBJECT
public:
    explicit TViewPage(const ProjectModel& model, QWidget* parent = nullptr);

    ViewPageHost host;

    // Builds the page's layout with the summary tree at its top.
    void build();

    QTreeWidget* TreeView1 = nullptr; // the disc summary

    // The page control showed a page: the summary tree is shown again (the
    // tools may have hidden it), and filled afresh when this page is `shown`.
    void pageChanged(bool shown);
    void fillDiscSummary();

private:
    const ProjectModel& m_;
};

} // namespace pelm
