#pragma once
// The menu generator's part of the "MenuGen" page of the main window
// (TabSheet5): the button that opens the generator on a movie, the paint
// template button beside the still encoder, and the lines that explain how
// menus are made. The cover designer and the still encoder fill the rest of
// the sheet; the window's "Menu Generator" menu and the project tree's
// "Switch to MenuGenerator" call the page's handlers.
#include <QColor>
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace pelm {

class TGroupBox;
class TSettingsPage;

// What the page asks of the main window. Unset callbacks do nothing.
struct MenuGenPageHost {
    // The generator opens in front: a window kept on top steps back.
    std::function<void()> leaveTopmost;
    // The Chapters tab's player lets go of its movie, which the generator opens.
    std::function<void()> releaseChapterPlayer;
    // The colour the page's dialogs take.
    std::function<QColor()> colour;
};

class TMenuGenPage : public QObject {
    Q_OBJECT
public:
    // `sheet` is TabSheet5; `generatorBox` (GroupBox7) takes MotionMenu and
    // `explanationBox` (GroupBox8) the explaining lines; `stillBox` is the
    // still encoder's group, which takes CreateBMP. `settings` is the Settings
    // page the handlers read; `window` is the parent of the page's dialogs.
    TMenuGenPage(QWidget* sheet, TGroupBox* generatorBox, TGroupBox* explanationBox,
                 QWidget* stillBox, const TSettingsPage& settings, QWidget* window);

    MenuGenPageHost host;

    QPushButton* MotionMenu = nullptr;
    QPushButton* CreateBMP = nullptr; // "First create a image (M$ Paint)"

    // True when a movie is selected (after asking which, when none is) and
    // the generator may open on it.
    bool CheckForMPEG();
    void MotionMenuClick();
    void MenuGeneratorforMotionMenu1Click();
    void MenuGeneratorforStillMenu1Click();
    void SwitchtoMenuGenerator1Click();
    void CreateBMPClick();

    // As the program ends: the generator's own question while it makes a menu
    // ("A menu is being made. Stop making it and close PELM?"): false when
    // the user lets the run go on.
    // True when nothing runs or the run now stops (it ends at its next step).
    bool StopGeneratorRun();
    // Closes the generator with its movie window. While it makes a menu it
    // asks its question first and closes once the run has ended: false then,
    // and false when the user lets the run go on. True when it is closed.
    bool CloseGenerator();

private:
    void build(QWidget* sheet, TGroupBox* generatorBox, TGroupBox* explanationBox,
               QWidget* stillBox);

    const TSettingsPage& settings_;
    QWidget* window_;
};

} // namespace pelm
