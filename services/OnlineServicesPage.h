#pragma once
// The online services of the main window: the "DEZO Help" tab (the help tree
// and its buttons), the support links of the first tab, the service host named
// after "Enable Internet", the uploaded matrices offered in the menu
// generator, and the update check's menu items. The page owns its controls;
// what it needs of the window it asks through its host.
#include "services/SelfUpdate.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace pelm {

class TCaptionLabel;
class TClickLabel;
class TMMForm;

// Where the page's controls go in the window, and the window's controls it reads.
struct OnlineServicesPlaces {
    QWidget* helpSheet = nullptr;                   // TabSheet13: "DEZO Help"
    QWidget* pelmSheet = nullptr;                   // TabSheet1: the links in its last row
    QCheckBox* enableInternet = nullptr;            // the Settings tab's "Enable Internet"
    TCaptionLabel* enableInternetCaption = nullptr; // Label86, its caption
    QMenu* options = nullptr;                       // Options1: "Check for new Release" ...
    QAction* before = nullptr;                      // ... goes before this item
};

// What the page asks of the main window; set before the first handler runs.
struct OnlineServicesHost {
    // The status bar's connection panel.
    std::function<void(const QString& text)> showConnection;
    // The "DEZO Help" tab can be opened or not.
    std::function<void(bool on)> enableHelpTab;
    // The window's "Version" text: the support mail's subject.
    std::function<QString()> versionText;
    // "Check for new Release" at the first activation (CheckfornewRelease1).
    std::function<bool()> checkAtActivation;
    SelfUpdateHost update;
};

class TOnlineServicesPage : public QObject {
    Q_OBJECT
public:
    // Builds the controls into `places` and watches `window`'s activation.
    TOnlineServicesPage(TMMForm& window, const OnlineServicesPlaces& places);

    OnlineServicesHost host;

    TCaptionLabel* Label86 = nullptr; // caption of EnableInternet, naming the service host
    QTreeWidget* TreeView4 = nullptr;
    QPushButton* PostQ = nullptr;
    QPushButton* PostA = nullptr;
    QPushButton* UpdateDEZO = nullptr;
    TClickLabel* Label5 = nullptr; // the support mail
    TClickLabel* Label6 = nullptr; // the web pages
    TClickLabel* Label7 = nullptr;
    QMenu* CheckfornewRelease2 = nullptr;
    QAction* Pelm1 = nullptr;
    QAction* AllPelmItems1 = nullptr;

    // Enables the online controls while [Internet] "ServiceHost" is set.
    void ApplyServiceHost();
    bool ConnectionKind();
    // The online services of the showing handler.
    void StartOnlineServices();
    void EnableInternetClick();
    void LoadInternet();
    // Steps 5 to 7 of LoadInternet: the help list downloaded and the tree rebuilt.
    void LoadDEZO();
    void PostQClick();
    void PostAClick();
    void UpdateDEZOClick();
    // Posts `text` as a question or, in "PostA" mode, as an answer to the help
    // tree's selected entry, and adds it to the list and the tree.
    void PostToDEZO(const QString& user, const QString& text);
    // The help buttons follow the option (the page refresh).
    void RefreshDEZOButtons();
    // Releases both online lists and empties their views (new project, close).
    void ReleaseOnlineLists();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    // Update check: Mode 1 the program, 2 the plug-ins.
    void CheckForNewVersion(int Mode);
    void Pelm1Click();
    void AllPelmItems1Click();
    // The window's activation: the automatic update check, once.
    void FormActivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const OnlineServicesPlaces& places);

    TMMForm& window_;
    QCheckBox* enableInternet_ = nullptr;
    SelfUpdate update_;
};

} // namespace pelm
