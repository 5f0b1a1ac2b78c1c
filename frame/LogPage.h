#pragma once
// The "Log" page of the main window (TabSheet11): the output of every tool
// run, Break, and the progress bars a run drives. The page is the tab sheet
// itself; the burn displays of the burn page take the column at its right.
// The window's tool-run frame writes here and shows or hides Break.
#include "frame/MMForm.h"

#include <QStringList>
#include <functional>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace pelm {

class TALProgressBar;

// A bar in the look of a build's progress (navy to aqua, with its percentage);
// the View tab's bar is one too.
TALProgressBar* NewBuildProgressBar(QWidget* parent, const char* name);

// What the page asks of the main window.
struct LogPageHost {
    // Break: stop the running tool; the window also drops a burn that was to
    // follow the build.
    std::function<void()> breakRun;
};

class TLogPage : public TTabsheet {
    Q_OBJECT
public:
    explicit TLogPage(QWidget* parent = nullptr);

    LogPageHost host;

    // Builds the page's controls and their handlers.
    void build();

    QPlainTextEdit* Memo5 = nullptr;
    QPushButton* Button14 = nullptr;          // "Break"
    TALProgressBar* ALProgressBar2 = nullptr; // per-item build progress
    TALProgressBar* ALProgressBar3 = nullptr; // written part of a burn
    TALProgressBar* ALProgressBar4 = nullptr; // burn buffer
    TALProgressBar* ALProgressBar5 = nullptr; // items scanned
    QAction* SaveLogas1 = nullptr;            // the log's popup: "Save Log as..."

    void Button14Click();
    // Asks for a file and writes the log's lines into it (also the Project
    // menu's "Save Logfile as ...").
    void SagLofileas1Click();
    void SaveLogas1Click();
    void AddLogLine(const QString& line);
    // The log's lines; none while the log is empty.
    QStringList LogLines() const;
};

} // namespace pelm
