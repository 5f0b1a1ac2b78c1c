// The online service on the main window: the connection display, the
// uploaded matrices offered in the menu generator, the DEZO help page and its
// posts, and the links of the first page.
#include "services/OnlineServices.h"

#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/Download.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/MatrixFile.h"
#include "menugen/MenuGenState.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/WebLink.h"
#include "services/Connection.h"
#include "services/OnlineLists.h"
#include "services/PostDEZO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

QString InternetSetting(const char* key) {
    return GetPrivateProfileString(QStringLiteral("Internet"), QString::fromLatin1(key), QString(),
                                   App.AppDir + QStringLiteral("/pelm.ini"))
        .trimmed();
}

// A host given without a scheme is reached over https.
QString WithScheme(const QString& host) {
    QString h = host;
    while (h.endsWith(u'/')) {
        h.chop(1);
    }
    if (!h.isEmpty() && !h.contains(QLatin1String("://"))) {
        h.prepend(QStringLiteral("https://"));
    }
    return h;
}

// The record behind a help tree node: its index in DEZOList.
DEZOPosts* RecordOf(QTreeWidgetItem* node) {
    if (!node) {
        return nullptr;
    }
    const int i = node->data(0, Qt::UserRole).toInt();
    return i >= 0 && std::size_t(i) < App.Downloaded.DEZOList.size()
               ? &App.Downloaded.DEZOList[std::size_t(i)]
               : nullptr;
}

QTreeWidgetItem* AddDEZONode(QTreeWidget* tree, QTreeWidgetItem* parent, int index) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, DEZONodeText(App.Downloaded.DEZOList[std::size_t(index)]));
    node->setData(0, Qt::UserRole, index);
    return node;
}

// Runs the window's activation handler.
class ActivationWatch : public QObject {
public:
    explicit ActivationWatch(TForm1* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::WindowActivate) {
            Guarded([&] { form_->FormActivate(); });
        }
        return false;
    }

private:
    TForm1* form_;
};

} // namespace

QString ServiceHost() {
    return WithScheme(InternetSetting("ServiceHost"));
}

QString UpdateHost() {
    return WithScheme(InternetSetting("UpdateHost"));
}

std::function<int()>& ConnectionProbe() {
    static std::function<int()> probe = SystemConnectionFlags;
    return probe;
}

void TForm1::buildOnlineControls() {
    connect(SettingsPage->EnableInternet, &QCheckBox::toggled, this,
            [this] { Guarded([&] { EnableInternetClick(); }); });

    auto* page = new QVBoxLayout(TabSheet13);
    page->addWidget(named(new QLabel(QStringLiteral("Interactive Internet Help System (only "
                                                    "functionally when Option \"Enable "
                                                    "Internet...\" is Enabled)"),
                                     TabSheet13),
                          "Label70"));
    TreeView4 = named(new QTreeWidget(TabSheet13), "TreeView4");
    TreeView4->setHeaderHidden(true);
    page->addWidget(TreeView4, 1);
    auto* row = new QHBoxLayout;
    PostQ = button("PostQ", QStringLiteral("Post Question"));
    PostA = button("PostA", QStringLiteral("Post Answer"));
    UpdateDEZO = button("UpdateDEZO", QStringLiteral("Update DEZO"));
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(false);
        row->addWidget(b);
    }
    row->addStretch();
    page->addLayout(row);
    connect(PostQ, &QPushButton::clicked, this, [this] { Guarded([&] { PostQClick(); }); });
    connect(PostA, &QPushButton::clicked, this, [this] { Guarded([&] { PostAClick(); }); });
    connect(UpdateDEZO, &QPushButton::clicked, this,
            [this] { Guarded([&] { UpdateDEZOClick(); }); });

    // The maker's addresses are settings; a link without one stays hidden.
    auto* links = new QHBoxLayout;
    Label5 = named(new TClickLabel(TabSheet1), "Label5");
    Label6 = named(new TClickLabel(TabSheet1), "Label6");
    Label7 = named(new TClickLabel(TabSheet1), "Label7");
    for (TClickLabel* l : {Label5, Label6, Label7}) {
        l->hide();
        links->addWidget(l);
    }
    links->addStretch();
    // The tab's last row: shown, the links stand apart from its other texts.
    if (auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout())) {
        grid->addLayout(links, 6, 0, 1, 3);
    }
    connect(Label5, &TClickLabel::clicked, this, [this] { Guarded([&] { Label5Click(); }); });
    connect(Label6, &TClickLabel::clicked, this, [this] { Guarded([&] { Label6Click(); }); });
    connect(Label7, &TClickLabel::clicked, this, [this] { Guarded([&] { Label7Click(); }); });

    CheckfornewRelease2 =
        named(new QMenu(QStringLiteral("Check for new Release"), this), "CheckfornewRelease2");
    Pelm1 = named(CheckfornewRelease2->addAction(QStringLiteral("Pelm")), "Pelm1");
    AllPelmItems1 =
        named(CheckfornewRelease2->addAction(QStringLiteral("Pelm-Plugins")), "AllPelmItems1");
    CheckfornewRelease2->setDefaultAction(Pelm1);
    Options1->insertMenu(BackupofoldPelmEXE1, CheckfornewRelease2);
    connect(Pelm1, &QAction::triggered, this, [this] { Guarded([&] { Pelm1Click(); }); });
    connect(AllPelmItems1, &QAction::triggered, this,
            [this] { Guarded([&] { AllPelmItems1Click(); }); });
    installEventFilter(new ActivationWatch(this));
}

void TForm1::ApplyServiceHost() {
    const QString host = InternetSetting("ServiceHost");
    const bool on = !host.isEmpty();
    SettingsPage->EnableInternet->setEnabled(on);
    // The check box's caption label follows the box's enabled state.
    Label86->setDetail(on ? QStringLiteral(" (") + host + QStringLiteral(")") : QString());
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet13), on);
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

bool TForm1::ConnectionKind() {
    const int flags = ConnectionProbe()();
    setPanelText(3, ConnectionText(flags));
    return flags != 0;
}

void TForm1::StartOnlineServices() {
    // Without a service host there is nothing to connect to.
    if (!ServiceHost().isEmpty() && ConnectionKind()) {
        LoadInternet();
        return;
    }
    SettingsPage->EnableInternet->setChecked(false);
    setPanelText(3, QStringLiteral("No Internet"));
}

void TForm1::EnableInternetClick() {
    if (SettingsPage->EnableInternet->isChecked() && isVisible()) {
        if (!ServiceHost().isEmpty() && ConnectionKind()) {
            LoadInternet();
        } else {
            SettingsPage->EnableInternet->setChecked(false); // runs this handler again
            setPanelText(3, QStringLiteral("No Internet"));
        }
        return;
    }
    setPanelText(3, QStringLiteral("No Internet"));
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(false);
    }
}

void TForm1::RefreshDEZOButtons() {
    if (!PostQ) {
        return; // a page shown while the window is being built
    }
    const bool on = SettingsPage->EnableInternet->isChecked();
    for (QPushButton* b : {PostQ, PostA, UpdateDEZO}) {
        b->setEnabled(on);
    }
}

void TForm1::LoadInternet() {
    if (!SettingsPage->EnableInternet->isChecked()) {
        return;
    }
    const QString host = ServiceHost();
    const QString matrices = App.AppDir + QStringLiteral("/imatrix.ini");
    // A failed download leaves the list of an earlier one.
    DownloadFile(host + QLatin1String(kMatrixListPath), matrices);
    App.Downloaded.WebMatrixList = ReadMatrixList(IniFile(matrices));
    if (Form2) {
        QComboBox* list = Form2->WebMatrix;
        list->setEnabled(true);
        list->clear();
        for (const WebMatrix& m : App.Downloaded.WebMatrixList) {
            list->addItem(WebMatrixLine(m));
        }
        list->setCurrentIndex(-1);
        if (!list->property("pelmWebMatrix").toBool()) {
            list->setProperty("pelmWebMatrix", true);
            connect(list, &QComboBox::activated, Form2,
                    [] { Guarded([&] { WebMatrixChange(*Form2); }); });
        }
    }
    TreeView4->clear();
    LoadDEZO();
}

void TForm1::LoadDEZO() {
    const QString file = App.AppDir + QStringLiteral("/dezo.ini");
    DownloadFile(ServiceHost() + QLatin1String(kDEZOListPath), file);
    App.Downloaded.DEZOList = ReadDEZOList(IniFile(file));
    TreeView4->clear();
    const std::vector<int> parents = DEZOParents(App.Downloaded.DEZOList);
    std::vector<QTreeWidgetItem*> nodes;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        QTreeWidgetItem* parent = parents[i] < 0 ? nullptr : nodes[std::size_t(parents[i])];
        nodes.push_back(AddDEZONode(TreeView4, parent, int(i)));
    }
}

void TForm1::UpdateDEZOClick() {
    LoadDEZO();
}

void TForm1::PostQClick() {
    App.DEZOPostMode = QStringLiteral("PostQ");
    TForm7 dialog(*this, PostToDEZO);
    dialog.SetColor(Color);
    dialog.update();
    ShowModalForm(&dialog, dialog.windowTitle());
}

void TForm1::PostAClick() {
    // An answer needs the entry it answers.
    if (!RecordOf(TreeView4->currentItem())) {
        return;
    }
    App.DEZOPostMode = QStringLiteral("PostA");
    TForm7 dialog(*this, PostToDEZO);
    ShowModalForm(&dialog, dialog.windowTitle());
}

void PostToDEZO(TForm1& form, const QString& user, const QString& text) {
    const bool answer = App.DEZOPostMode == QLatin1String("PostA");
    QTreeWidgetItem* selected = form.TreeView4->currentItem();
    const DEZOPosts* question = RecordOf(selected);
    if (answer && !question) {
        return;
    }
    DEZOPosts post;
    post.Username = user;
    post.Text = text;
    post.Q = answer ? 1 : 0;
    post.DEZONo = answer ? question->DEZONo : 0;
    const QString host = ServiceHost();
    DownloadFile(
        host + DEZOPostPath(user, post.Q, text, answer ? QString::number(post.DEZONo) : QString()),
        QString());
    App.Downloaded.DEZOList.push_back(std::move(post));
    AddDEZONode(form.TreeView4, answer ? selected : nullptr,
                int(App.Downloaded.DEZOList.size()) - 1);
    DownloadFile(host + QLatin1String(kDEZOUpdatePath), QString());
}

void TForm1::ReleaseOnlineLists() {
    App.Downloaded.WebMatrixList.clear();
    App.Downloaded.DEZOList.clear();
    if (TreeView4) {
        TreeView4->clear();
    }
    if (Form2) {
        Form2->WebMatrix->clear();
    }
}

void TForm1::Label5Click() {
    const QString address = InternetSetting("SupportMail");
    if (!address.isEmpty()) {
        OpenWebLink(QStringLiteral("mailto:") + address + QStringLiteral("?subject=From ") +
                    Version->text());
    }
}

void TForm1::Label6Click() {
    OpenWebLink(InternetSetting("WebPage1"));
}

void TForm1::Label7Click() {
    OpenWebLink(InternetSetting("WebPage2"));
}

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
    const WebMatrix m = *chosen;
    const QString host = ServiceHost() + QLatin1String(kServiceImagesPath);
    const QString folder = MatrixFolder(App.AppDir);
    QDir().mkpath(folder);
    const QString picture = folder + QLatin1Char('/') + m.Picture;
    const QString matrix = folder + QLatin1Char('/') + m.Matrix;
    DownloadFile(host + QString::fromLatin1(QUrl::toPercentEncoding(m.Picture)), picture);
    DownloadFile(host + QString::fromLatin1(QUrl::toPercentEncoding(m.Matrix)), matrix);
    ApplyDownloadedMatrix(MenuGen, picture, matrix, form.CheckListBox1->count());
    form.AktualisiereForm();
}

} // namespace pelm
