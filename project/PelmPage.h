#pragma once
// The first page of the main window ("Pelm", TabSheet1): the title and its
// fader, the texts about the program, the credits (scrolling, or as a list),
// the system block with the memory gauge, and the disc-fill gauge with the
// project's size. The page is the tab sheet itself; the build button and the
// online links of other subsystems take rows of its grid, and the window's
// hidden version fields live on it too.
#include "frame/MMForm.h"

class QGridLayout;
class QLabel;
class QListWidget;

namespace pelm {

struct ProjectModel;
class TMMFade;
class TScrollingCredits;

class TPelmPage : public TTabsheet {
    Q_OBJECT
public:
    explicit TPelmPage(ProjectModel& model, QWidget* parent = nullptr);

    // Builds the page's controls; `box` is the window's numbered group box
    // (coloured by the skins) that holds the system block.
    void build(TGroupBox* box);

    QLabel* Label9 = nullptr; // the title: the program and its version
    TMMFade* MMFade1 = nullptr;
    TGroupBox* GroupBox22 = nullptr; // "System"
    QLabel* Image3 = nullptr;        // memory gauge
    QLabel* Label71 = nullptr;       // processor
    QLabel* CPUSpeed = nullptr;
    QLabel* Label73 = nullptr; // operating system
    QLabel* Label31 = nullptr; // memory
    QLabel* Label43 = nullptr; // free memory
    QLabel* Image2 = nullptr;  // disc-fill gauge
    QLabel* Megabytes = nullptr;
    QLabel* PelmLabel = nullptr;
    QLabel* Label80 = nullptr; // where the guides are: three lines
    QLabel* Label81 = nullptr;
    QLabel* Label82 = nullptr;
    TScrollingCredits* ScrollingCredits1 = nullptr;
    QListWidget* ListBox3 = nullptr; // the credits as a list

    // The page control showed this page (`shown`) or another one: the system
    // block is read afresh, and the credits scroll only while they are seen.
    void pageChanged(bool shown);
    // Paints the disc-fill gauge for SizeMB.
    void ProgressShow(int SizeMB);
    // The project's size in Megabytes and the disc-fill gauge.
    void ShowProjectSize();
    // The system block: memory, free memory, the gauge, system and processor.
    void MemoryShow();
    void ScrollingCredits1Click();
    void ListBox3Click();

private:
    void buildCredits(QGridLayout* grid);
    void buildSystemBlock();

    ProjectModel& m_;
};

} // namespace pelm
