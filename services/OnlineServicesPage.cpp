/*
 * Runs the online side of the main window: the help tree, the address links, the menu that checks
 * for a new release, and the downloads and posts behind them. The start and the check box both go
 * through ConnectionKind to LoadInternet, which fills the matrix list and ends in LoadDEZO. The
 * lists live in App.Downloaded, and each tree node holds an index into DEZOList, so list and tree
 * must change together. Addresses are read from the settings at each use and not kept.
 */
#include "services/OnlineServicesPage.h"

#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/Download.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "menugen/MatrixFile.h"
#include "menugen/MenuGenState.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/WebLink.h"
#include "services/Connection.h"
#include "services/OnlineLists.h"
#include "services/OnlineServices.h"
#include "services/PostDEZO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

// The record behind a help tree node: its index in DEZOList.
DEZOPosts* RecordOf(QTreeWidgetItem* node) {
    if (!node) {
        return nullptr;
    }
    const int i = node->data(0, Qt::UserRole).toInt();
    // The range check covers a node whose index the list no longer holds. The pointer leads into
    // the vector, so adding to DEZOList can make it invalid.
    return i >= 0 && std::size_t(i) < App.Downloaded.DEZOList.size()
               ? &App.Downloaded.DEZOList[std::size_t(i)]
               : nullptr;
}

// A null parent makes a top-level node. Either constructor attaches the node to its parent, which
// then owns it. The index must already be valid in DEZOList, as it is not checked here.
QTreeWidgetItem* AddDEZONode(QTreeWidget* tree, QTreeWidgetItem* parent, int index) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, DEZONodeText(App.Downloaded.DEZOList[std::size_t(index)]));
    node->setData(0, Qt::UserRole, index);
    return node;
}

// Applies the uploaded matrix chosen in the menu generator's WebMatrix list.
void WebMatrixChange(TForm2& form) {
    const WebMatrix* chosen =
        FindWebMatrix(App.Downloaded.WebMatrixList, form.WebMatrix->currentText());
    if (!chosen) {
        return;
    }
    // A name from the service becomes a file of the matrix folder only when
    // it is a plain picture or matrix name that the program does not use.
    if (!IsServiceFileName(chosen->Picture, ServiceFileKind::Picture) ||
        !IsServiceFileName(chosen->Matrix, ServiceFileKind::Matrix)) {
        MessageBox(QStringLiteral("The matrix \"%1\" names files that cannot be saved here and is "
                                  "skipped.")
                       .arg(chosen->Name),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        return;
    }
    // From here on the work uses a copy, so it no longer depends on the record staying in the
    // downloaded list.
    const WebMatrix m = *chosen;
    const QString host = ServiceHost() + QLatin1String(kServiceImagesPath);
    const QString folder = MatrixFolder(App.AppDir);
    QDir().mkpath(folder);
    const QString picture = folder + QLatin1Char('/') + m.Picture;
    const QString matrix = folder + QLatin1Char('/') + m.Matrix;
    // Only the address is encoded, the local file keeps the plain name: "my pic.bmp" is requested
    // as "my%20pic.bmp".
    DownloadFile(host + QString::fromLatin1(QUrl::toPercentEncoding(m.Picture)), picture);
    DownloadFile(host + QString::fromLatin1(QUrl::toPercentEncoding(m.Matrix)), matrix);
    ApplyDownloadedMatrix(MenuGen, picture, matrix, form.CheckListBox1->count());
    form.AktualisiereForm();
}

// A check the user asked for answers even when there is nobody to ask.
bool UpdateServerSet() {
    if (!UpdateHost().isEmpty()) {
        return true;
    }
    MessageBox(QStringLiteral("No update server is set: enter its address as UpdateHost in the "
                              "[Internet] section of pelm.ini to check for a new release."),
               QStringLiteral("PELM"), pbOk, PromptIcon::Information);
    return false;
}

} // namespace

// The window is the QObject parent, so it deletes this page when it is destroyed itself.
TOnlineServicesPage::TOnlineServicesPage(TMMForm& window, const OnlineServicesPlaces& places)
    : QObject(&window), window_(window), enableInternet_(places.enableInternet),
      update_(window, host.update) {
    build(places);
}

void TOnlineServicesPage::build(const OnlineServicesPlaces& places) {
    Label86 = places.enableInternetCaption;
    ConnectGuarded(enableInternet_, &QCheckBox::toggled, this,
                   &TOnlineServicesPage::EnableInternetClick);

    QWidget* sheet = places.helpSheet;
    // The layout is installed on the sheet by its constructor, which works only while the sheet
    // has no other layout.
    auto* page = new QVBoxLayout(sheet);
    page->addWidget(named(new QLabel(QStringLiteral("Interactive Internet Help System (only "
                                                    "functionally when Option \"Enable "
                                                    "Internet...\" is Enabled)"),
                                     sheet),
                          "Label70"));
    TreeView4 = named(new QTreeWidget(sheet), "TreeView4");
    TreeView4->setHeaderHidden(true);
    page->addWidget(TreeView4, 1);
    auto* row = new QHBoxLayout;
    PostQ = button("PostQ", QStringLiteral("Post Question"));
    PostA = button("PostA", QStringLiteral("Post Answer"));
    UpdateDEZO = button("UpdateDEZO", QStringLiteral("Update DEZO"));
    // The buttons start disabled. RefreshDEZOButtons enables them when the box is checked, and
    // EnableInternetClick disables them when it is cleared.
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(false);
        row->addWidget(b);
    }
    row->addStretch();
    page->addLayout(row);
    ConnectGuarded(PostQ, &QPushButton::clicked, this, &TOnlineServicesPage::PostQClick);
    ConnectGuarded(PostA, &QPushButton::clicked, this, &TOnlineServicesPage::PostAClick);
    ConnectGuarded(UpdateDEZO, &QPushButton::clicked, this, &TOnlineServicesPage::UpdateDEZOClick);

    // The maker's addresses are settings; a link without one stays hidden.
    QWidget* first = places.pelmSheet;
    auto* links = new QHBoxLayout;
    Label5 = named(new TClickLabel(first), "Label5");
    Label6 = named(new TClickLabel(first), "Label6");
    Label7 = named(new TClickLabel(first), "Label7");
    // The labels have no text yet; ApplyServiceHost fills them and shows those that have an
    // address.
    for (TClickLabel* l : {Label5, Label6, Label7}) {
        l->hide();
        links->addWidget(l);
    }
    links->addStretch();
    // The tab's last row: shown, the links stand apart from its other texts.
    if (auto* grid = qobject_cast<QGridLayout*>(first->layout())) {
        // The numbers place the links in row 6 from column 0, one row high and three columns wide.
        grid->addLayout(links, 6, 0, 1, 3);
    }
    ConnectGuarded(Label5, &TClickLabel::clicked, this, &TOnlineServicesPage::Label5Click);
    ConnectGuarded(Label6, &TClickLabel::clicked, this, &TOnlineServicesPage::Label6Click);
    ConnectGuarded(Label7, &TClickLabel::clicked, this, &TOnlineServicesPage::Label7Click);

    CheckfornewRelease2 =
        named(new QMenu(QStringLiteral("Check for new Release"), &window_), "CheckfornewRelease2");
    Pelm1 = named(CheckfornewRelease2->addAction(QStringLiteral("Pelm")), "Pelm1");
    AllPelmItems1 =
        named(CheckfornewRelease2->addAction(QStringLiteral("Pelm-Plugins")), "AllPelmItems1");
    CheckfornewRelease2->setDefaultAction(Pelm1);
    places.options->insertMenu(places.before, CheckfornewRelease2);
    ConnectGuarded(Pelm1, &QAction::triggered, this, &TOnlineServicesPage::Pelm1Click);
    ConnectGuarded(AllPelmItems1, &QAction::triggered, this,
                   &TOnlineServicesPage::AllPelmItems1Click);
    // The filter lets this object see the window's activation, which leads to FormActivate.
    window_.installEventFilter(this);
}

bool TOnlineServicesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowActivate) {
        Guarded([&] { FormActivate(); });
    }
    // False passes the event on, so the window still handles its own activation.
    return false;
}

// Brings the controls in line with the settings: without a service host the check box, the help
// tab and the matrix list are off. The three links depend only on their own keys.
void TOnlineServicesPage::ApplyServiceHost() {
    const QString host = InternetSetting("ServiceHost");
    const bool on = !host.isEmpty();
    enableInternet_->setEnabled(on);
    // The check box's caption label follows the box's enabled state.
    Label86->setDetail(on ? QStringLiteral(" (") + host + QStringLiteral(")") : QString());
    // The local `host` hides the member of the same name, hence `this->`.
    this->host.enableHelpTab(on);
    // The menu generator window may not exist yet. LoadInternet enables the list as well when it
    // finds the window.
    if (Form2) {
        Form2->WebMatrix->setEnabled(on);
    }
    const std::pair<TClickLabel*, const char*> links[] = {
        {Label5, "SupportMail"}, {Label6, "WebPage1"}, {Label7, "WebPage2"}};
    for (const auto& [label, key] : links) {
        const QString address = InternetSetting(key);
        label->setText(address);
        label->setVisible(!address.isEmpty());
    }
}

bool TOnlineServicesPage::ConnectionKind() {
    // The first call returns the probe and the second runs it. Flags of 0 mean no connection. The
    // text is shown in either case, and the callers then replace it with "No Internet" when the
    // result is false.
    const int flags = ConnectionProbe()();
    host.showConnection(ConnectionText(flags));
    return flags != 0;
}

void TOnlineServicesPage::StartOnlineServices() {
    // Without a service host there is nothing to connect to.
    if (!ServiceHost().isEmpty() && ConnectionKind()) {
        LoadInternet();
        return;
    }
    // If the box was checked, this runs EnableInternetClick, which shows the same text. If it was
    // already clear no signal comes, so the next line is needed.
    enableInternet_->setChecked(false);
    host.showConnection(QStringLiteral("No Internet"));
}

void TOnlineServicesPage::EnableInternetClick() {
    // A box checked while the window is still hidden does not connect. It takes the path at the
    // end, and StartOnlineServices is the one that connects without asking for a visible window.
    if (enableInternet_->isChecked() && window_.isVisible()) {
        if (!ServiceHost().isEmpty() && ConnectionKind()) {
            LoadInternet();
        } else {
            // The nested call finds the box clear and goes to the end of the handler, where the
            // buttons are disabled.
            enableInternet_->setChecked(false); // runs this handler again
            host.showConnection(QStringLiteral("No Internet"));
        }
        return;
    }
    host.showConnection(QStringLiteral("No Internet"));
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(false);
    }
}

void TOnlineServicesPage::RefreshDEZOButtons() {
    // Only the check box decides; the connection is not probed again.
    const bool on = enableInternet_->isChecked();
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(on);
    }
}

// Does nothing while the box is clear, so StartOnlineServices can call it without looking at the
// box.
void TOnlineServicesPage::LoadInternet() {
    if (!enableInternet_->isChecked()) {
        return;
    }
    const QString service = ServiceHost();
    const QString matrices = App.AppDir + QStringLiteral("/imatrix.ini");
    // A failed download leaves the list of an earlier one.
    DownloadFile(service + QLatin1String(kMatrixListPath), matrices);
    App.Downloaded.WebMatrixList = ReadMatrixList(IniFile(matrices));
    if (Form2) {
        QComboBox* list = Form2->WebMatrix;
        list->setEnabled(true);
        list->clear();
        for (const WebMatrix& m : App.Downloaded.WebMatrixList) {
            list->addItem(WebMatrixLine(m));
        }
        // Adding to an empty box can select its first row. With -1 no matrix is selected until the
        // user picks one.
        list->setCurrentIndex(-1);
        // LoadInternet can run many times on the same list. The property records that the handler
        // is connected; a second connection would download and apply the matrix twice for one
        // pick.
        if (!list->property("pelmWebMatrix").toBool()) {
            list->setProperty("pelmWebMatrix", true);
            ConnectGuarded(list, &QComboBox::activated, Form2, [] { WebMatrixChange(*Form2); });
        }
    }
    // LoadDEZO clears the tree only after its download, so this removes the old entries before
    // that begins.
    TreeView4->clear();
    LoadDEZO();
}

void TOnlineServicesPage::LoadDEZO() {
    const QString file = App.AppDir + QStringLiteral("/dezo.ini");
    DownloadFile(ServiceHost() + QLatin1String(kDEZOListPath), file);
    App.Downloaded.DEZOList = ReadDEZOList(IniFile(file));
    // The old nodes hold indexes into the list just replaced, so they must go before new ones are
    // added.
    TreeView4->clear();
    const std::vector<int> parents = DEZOParents(App.Downloaded.DEZOList);
    std::vector<QTreeWidgetItem*> nodes;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        // DEZOParents gives only indexes smaller than i, and each pass adds one node, so the
        // parent's node already exists.
        QTreeWidgetItem* parent = parents[i] < 0 ? nullptr : nodes[std::size_t(parents[i])];
        nodes.push_back(AddDEZONode(TreeView4, parent, int(i)));
    }
}

void TOnlineServicesPage::UpdateDEZOClick() {
    // Posted entries are added only in memory, so a reload replaces them with what dezo.ini then
    // holds.
    LoadDEZO();
}

void TOnlineServicesPage::PostQClick() {
    // The mode must be set before the dialog runs, because PostToDEZO reads it to tell a question
    // from an answer.
    App.DEZOPostMode = QStringLiteral("PostQ");
    TForm7 dialog(window_,
                  [this](const QString& user, const QString& text) { PostToDEZO(user, text); });
    dialog.SetColor(window_.Color);
    dialog.update();
    ShowModalForm(&dialog, dialog.windowTitle());
}

void TOnlineServicesPage::PostAClick() {
    // An answer needs the entry it answers.
    if (!RecordOf(TreeView4->currentItem())) {
        return;
    }
    App.DEZOPostMode = QStringLiteral("PostA");
    TForm7 dialog(window_,
                  [this](const QString& user, const QString& text) { PostToDEZO(user, text); });
    ShowModalForm(&dialog, dialog.windowTitle());
}

// Sends the entry and also adds it to the list and the tree, so it shows without a reload. A
// question by "Ann" with the text "How?" sends un=Ann, sq=0, t=How%3F and an empty n.
void TOnlineServicesPage::PostToDEZO(const QString& user, const QString& text) {
    const bool answer = App.DEZOPostMode == QLatin1String("PostA");
    QTreeWidgetItem* selected = TreeView4->currentItem();
    const DEZOPosts* question = RecordOf(selected);
    // Mode and selection are read when the text is sent, not when the dialog was opened, so the
    // selected entry is checked again.
    if (answer && !question) {
        return;
    }
    DEZOPosts post;
    post.Username = user;
    post.Text = text;
    post.Q = answer ? 1 : 0;
    // An answer carries the DEZONo of the entry it answers. The number is copied now because
    // push_back below may move the records that `question` points into.
    post.DEZONo = answer ? question->DEZONo : 0;
    const QString service = ServiceHost();
    DownloadFile(service + DEZOPostPath(user, post.Q, text,
                                        answer ? QString::number(post.DEZONo) : QString()),
                 QString());
    App.Downloaded.DEZOList.push_back(std::move(post));
    // The new record is the last one, so its index is the size less one. It is added to the list
    // first because AddDEZONode takes the text from there.
    AddDEZONode(TreeView4, answer ? selected : nullptr, int(App.Downloaded.DEZOList.size()) - 1);
    DownloadFile(service + QLatin1String(kDEZOUpdatePath), QString());
}

// List and tree are emptied together, so no node is left with an index into an empty list.
void TOnlineServicesPage::ReleaseOnlineLists() {
    App.Downloaded.WebMatrixList.clear();
    App.Downloaded.DEZOList.clear();
    TreeView4->clear();
    if (Form2) {
        Form2->WebMatrix->clear();
    }
}

void TOnlineServicesPage::Label5Click() {
    const QString address = InternetSetting("SupportMail");
    if (!address.isEmpty()) {
        // The user's mail program gets a subject that names the running version, taken from the
        // window's version text.
        OpenWebLink(QStringLiteral("mailto:") + address + QStringLiteral("?subject=From ") +
                    host.versionText());
    }
}

void TOnlineServicesPage::Label6Click() {
    OpenWebLink(InternetSetting("WebPage1"));
}

void TOnlineServicesPage::Label7Click() {
    OpenWebLink(InternetSetting("WebPage2"));
}

// Mode goes to the update object unchanged: 1 comes from the "Pelm" item and from the check at
// activation, 2 from "Pelm-Plugins".
void TOnlineServicesPage::CheckForNewVersion(int Mode) {
    update_.CheckForNewVersion(Mode);
}

void TOnlineServicesPage::Pelm1Click() {
    if (UpdateServerSet()) {
        CheckForNewVersion(1);
    }
}

void TOnlineServicesPage::AllPelmItems1Click() {
    if (UpdateServerSet()) {
        CheckForNewVersion(2);
    }
}

void TOnlineServicesPage::FormActivate() {
    // While checkAtActivation says no, the flag stays clear and the next activation asks again.
    // UpdateServerSet is not used here, so this path does not show its message about a missing
    // server.
    if (!App.UpdateCheckDone && host.checkAtActivation()) {
        // Set before the check runs, so that if the window is activated again during it, no second
        // check starts.
        App.UpdateCheckDone = true;
        CheckForNewVersion(1);
    }
}

} // namespace pelm
