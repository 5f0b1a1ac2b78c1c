// The online service on the main window against servers the test starts on
// 127.0.0.1: the lists, the matrix choice, posting, the connection display,
// and the update check over TLS down to the replacement script run for real.
#include "MainWindowFixture.h"
#include "Waits.h"
#include "app/MainWindowMenugen.h"
#include "cover/CDCover.h"
#include "frame/CaptionLabel.h"
#include "frame/Download.h"
#include "frame/LogPage.h"
#include "frame/MainControls.h"
#include "menugen/MenuGenState.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "platform/IniFile.h"
#include "services/OnlineLists.h"
#include "services/OnlineServices.h"
#include "services/OnlineServicesPage.h"
#include "services/PostDEZO.h"
#include "services/SelfUpdate.h"
#include "services/UpdateCheck.h"
#include "services/UpdateSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelm::testing {

namespace {

// Creates missing folders and replaces an existing file; the content is on disk on return, because
// the file closes with its object. A failed open is recorded, but the assertion leaves only this
// helper, so the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that is missing or cannot be opened reads as empty, so a test that must tell the two
// apart also asks whether the file exists.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Port and address are stored in network byte order, as the socket calls expect. Port 0 lets the
// system choose one when the socket is bound.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Tries a real connection and drops it at once. Nothing is sent, so a server only sees a client
// that connects and leaves.
bool PortOpen(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    const bool open = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return open;
}

// Binds to port 0 and reads back the number the system chose. The socket has to be closed before
// returning, since the server that is started next binds the same port itself.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    socklen_t size = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// An HTTPS server in its own process (the program's downloads block this
// one) with a certificate for 127.0.0.1 that is its own authority, or a plain
// HTTP one: serves `root` and records every request's path, one per line.
// "/redirect-http" answers with a redirect to the same server over http,
// "/big" with 5 MB of stated length, "/big-unsized" with 5 MB of no stated
// length.
class RecordingServer {
public:
    // The log, the script and the certificate lie beside `root`, not in it, so they are not among
    // the served files. The constructor returns once the port is known, so address() can be used
    // right away. Without TLS the certificate and key paths stay empty, and the script then leaves
    // its socket unwrapped.
    explicit RecordingServer(const QString& root, bool tls = true)
        : log_(root + "/../requests.log") {
        // `root` must exist before the paths through "/../" can be opened, because the system
        // resolves them by way of that folder.
        QDir().mkpath(root);
        const QString script = root + "/../server.py";
        if (tls) {
            cert_ = root + "/../recording-cert.pem";
            key_ = root + "/../recording-key.pem";
            QProcess req;
            // The certificate names the loopback address as an alternative name of type IP, which
            // is what a client compares when the URL holds an address and not a host name.
            // "-nodes" leaves the key without a passphrase, so the server starts without asking
            // for one.
            req.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key_,
                                  "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1"});
            req.waitForFinished();
        }
        // The path is logged before the answer is sent, so a request whose answer has arrived is
        // already in requests(). The big answers are 80 blocks of 65536 bytes, which is 5242880 or
        // 5 << 20; without a stated length the closed connection marks their end. The port is
        // printed with a flush, because output to a pipe would otherwise stay in Python's buffer
        // while the server runs.
        WriteFile(script, R"(import http.server, ssl, sys
root, log, cert, key = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
class H(http.server.SimpleHTTPRequestHandler):
    def __init__(s, *a, **k):
        super().__init__(*a, directory=root, **k)
    def do_GET(s):
        with open(log, 'a') as f:
            f.write(s.path + '\n')
        if '.php' in s.path:
            s.send_response(200); s.end_headers(); s.wfile.write(b'ok'); return
        if s.path == '/redirect-http':
            s.send_response(302)
            s.send_header('Location', 'http://127.0.0.1:%d/pcovers/test.txt' % srv.server_address[1])
            s.end_headers(); return
        if s.path.startswith('/big'):
            s.send_response(200)
            if s.path == '/big':
                s.send_header('Content-Length', str(5 << 20))
            s.end_headers()
            try:
                for i in range(80):
                    s.wfile.write(b'x' * 65536)
            except Exception:
                pass
            s.close_connection = True
            return
        super().do_GET()
    def log_message(s, *a):
        pass
srv = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)
if cert:
    c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    c.load_cert_chain(cert, key)
    srv.socket = c.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
)");
        process_.start("python3", {script, root, log_, cert_, key_});
        // The port is the server's first line.
        WaitUntil([this] {
            // Each round waits up to 100 ms for output. A process that has ended also stops the
            // wait, so a failed start is not waited for to the limit; the port then reads as 0.
            process_.waitForReadyRead(100);
            return process_.canReadLine() || process_.state() == QProcess::NotRunning;
        });
        port_ = process_.readLine().trimmed().toInt();
    }
    ~RecordingServer() {
        // The server loops until it is killed. Waiting afterwards makes sure that the process is
        // gone before its QProcess is destroyed.
        process_.kill();
        process_.waitForFinished();
    }
    // The scheme follows from the certificate: only a server started with TLS has one.
    QString address() const {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(cert_.isEmpty() ? "http" : "https")
            .arg(port_);
    }
    const QString& certificate() const { return cert_; }
    // Reads the log anew on each call, so a copy taken earlier can be compared with a later one.
    // Before the first request there is no log, which gives an empty list.
    QStringList requests() const {
        return QString::fromUtf8(ReadFile(log_)).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString log_, cert_, key_;
    QProcess process_;
    int port_ = 0;
};

// openssl s_server -WWW over `root` with a certificate for 127.0.0.1 that is
// its own authority.
class TlsServer {
public:
    // Unlike RecordingServer this one keeps no list of requests. Its port is chosen beforehand and
    // passed on the command line, and the constructor waits until a connection to it succeeds.
    explicit TlsServer(const QString& root) : root_(root) {
        QDir().mkpath(root);
        cert_ = root + "/../cert.pem";
        const QString key = root + "/../key.pem";
        QProcess req;
        req.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                              "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
        req.waitForFinished();
        port_ = FreePort();
        // "-WWW" looks up the requested paths relative to the working directory, so this is what
        // makes `root` the served folder.
        process_.setWorkingDirectory(root);
        process_.start("openssl",
                       {"s_server", "-WWW", "-quiet", "-accept",
                        QStringLiteral("127.0.0.1:%1").arg(port_), "-cert", cert_, "-key", key});
        WaitUntil([this] { return PortOpen(port_); });
    }
    ~TlsServer() {
        process_.kill();
        process_.waitForFinished();
    }
    QString address() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    const QString& certificate() const { return cert_; }

private:
    QString root_, cert_;
    QProcess process_;
    int port_ = 0;
};

// A cabinet made with gcab holding `files` (name, content).
QString MakeCabinet(const QString& path, const std::vector<std::pair<QString, QByteArray>>& files) {
    // The files are first written to a folder beside the cabinet, and gcab runs in that folder
    // with bare names, so that the cabinet's entries carry no path. UnpackCabinet would refuse one
    // that holds a folder.
    const QString from = path + ".d";
    QDir().mkpath(from);
    QStringList names;
    for (const auto& [name, bytes] : files) {
        WriteFile(from + "/" + name, bytes);
        names << name;
    }
    QProcess gcab;
    gcab.setWorkingDirectory(from);
    gcab.start("gcab", QStringList({"-c", path}) + names);
    gcab.waitForFinished();
    // The path is returned whether or not gcab succeeded; a caller that needs to know checks the
    // file, for instance by the length of its sum.
    return path;
}

// Runs a tool without a window, through the one-run guard.
const ToolRunner RunPlainly = [](const ToolCommand& c) { return RunTool(c); };

// Adds a service to the main window fixture: `web` holds the served folder "root" and, beside it,
// the servers' own files. The connection probe and the script starter are hooks shared by the
// whole program; here they answer from `flags` and write to `started`, so no test depends on the
// machine's network or starts an update script through the window.
class OnlineWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(web.isValid());
        // The hooks are kept first, so that TearDown can put them back. The new ones capture this
        // fixture and must not outlive it.
        probe = ConnectionProbe();
        // The lambda reads `flags` at each call, so a test can set another value before it opens
        // the window.
        ConnectionProbe() = [this] { return flags; };
        starter = UpdateScriptStarter();
        UpdateScriptStarter() = [this](const QString& script) { started << script; };
    }
    // App, Form2, Form5 and MenuGen are shared by all tests in the process. Whatever a test left
    // there, such as a found release or a pending script, would change what the next one sees, so
    // it is cleared before the base class takes down its part.
    void TearDown() override {
        ConnectionProbe() = probe;
        UpdateScriptStarter() = starter;
        delete Form2;
        Form2 = nullptr;
        delete Form5;
        Form5 = nullptr;
        MenuGen.reset();
        App.Downloaded.WebMatrixList.clear();
        App.Downloaded.DEZOList.clear();
        App.NewReleaseURL.clear();
        App.NewReleaseSHA256.clear();
        App.NewReleaseSize = 0;
        App.ProgramDir.clear();
        App.UpdateCAFile.clear();
        App.PendingUpdateScript.clear();
        App.UpdateCheckDone = false;
        MainWindowFixture::TearDown();
    }
    // Replaces the whole settings file, so the text has to hold every section the test needs, not
    // just the changed ones.
    void settings(const QString& text) { WriteFile(dir.path() + "/pelm.ini", text.toUtf8()); }
    // Gives a path below the served folder. It works before a server exists, because WriteFile
    // creates the folders.
    QString served(const QString& name) const { return web.path() + "/root/" + name; }
    // The window with the service at `host` and the option on, shown.
    TForm1& online(const RecordingServer& server) {
        // The server's certificate is its own authority, so the downloads accept it only when it
        // is named here. For a plain HTTP server the path is empty.
        App.UpdateCAFile = server.certificate();
        return online(server.address());
    }
    // The settings are written before start() so that the window begins with them. Form2 comes
    // after start(), because its host is built on *form.
    TForm1& online(const QString& host) {
        settings("[Internet]\r\nEnabled=1\r\nServiceHost=" + host + "\r\n");
        TForm1& f = start();
        Form5 = new TForm5;
        Form2 = new TForm2(MainWindowGeneratorHost(*form));
        f.show();
        return f;
    }
    // Only the entries of the first level, in their order; answers under a question are left out
    // and have to be asked for as its children.
    QStringList topLevel() const {
        QStringList out;
        for (int i = 0; i < form->OnlineServicesPage->TreeView4->topLevelItemCount(); ++i)
            out << form->OnlineServicesPage->TreeView4->topLevelItem(i)->text(0);
        return out;
    }
    QTemporaryDir web;
    // With 2 the connection reads "LAN", so a test has a connection unless it sets something else.
    int flags = 2;
    std::function<int()> probe;
    std::function<void(const QString&)> starter;
    // The update scripts the closed window would have started.
    QStringList started;
};

} // namespace

// The request list is compared as a whole, so it also shows that each list is fetched once and in
// this order. In the tree the answer "first" has no question before it and stays on top, while
// "because" hangs under "why?".
TEST_F(OnlineWindow, ShowingLoadsBothListsFromTheService) {
    WriteFile(served("pcovers/test.txt"),
              "[0]\nName=Blue\nUploader=ann\n[1]\nName=Blue Sky\nUploader=bob\n[2]\nName=Red\n");
    WriteFile(served("pcovers/test1.txt"), "[0]\nUsername=early\nQ=1\nText=first\n"
                                           "[1]\nUsername=b\nQ=0\nDEZONo=7\nText=why?\n"
                                           "[2]\nUsername=c\nQ=1\nDEZONo=7\nText=because\n");
    RecordingServer server(web.path() + "/root");
    TForm1& f = online(server);
    EXPECT_EQ(server.requests(), QStringList({"/pcovers/test.txt", "/pcovers/test1.txt"}));
    EXPECT_EQ(f.panelText(3), "LAN");
    EXPECT_TRUE(f.SettingsPage->EnableInternet->isChecked());
    EXPECT_TRUE(f.SettingsPage->EnableInternet->isEnabled());
    EXPECT_TRUE(f.OnlineServicesPage->Label86->text().contains(server.address()));
    ASSERT_EQ(App.Downloaded.WebMatrixList.size(), 3u);
    ASSERT_EQ(App.Downloaded.DEZOList.size(), 3u);
    EXPECT_EQ(topLevel(), QStringList({"early: first", "b: why?"}));
    ASSERT_EQ(f.OnlineServicesPage->TreeView4->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(f.OnlineServicesPage->TreeView4->topLevelItem(1)->child(0)->text(0), "c: because");

    // The menu generator lists them once it exists; a new project releases both.
    f.SettingsPage->EnableInternet->setChecked(false);
    // Switching the option off first is needed: a check box that is already on signals nothing
    // when it is set again.
    f.SettingsPage->EnableInternet->setChecked(true);
    ASSERT_EQ(Form2->WebMatrix->count(), 3);
    EXPECT_EQ(Form2->WebMatrix->itemText(1), "Blue Sky uploaded by bob");
    f.NewCD(1);
    EXPECT_TRUE(App.Downloaded.WebMatrixList.empty());
    EXPECT_TRUE(App.Downloaded.DEZOList.empty());
    EXPECT_EQ(Form2->WebMatrix->count(), 0);
    EXPECT_EQ(f.OnlineServicesPage->TreeView4->topLevelItemCount(), 0);

    // Sections from "1" on: an empty list.
    WriteFile(served("pcovers/test1.txt"), "[1]\nUsername=late\nText=x\n");
    f.OnlineServicesPage->UpdateDEZO->click();
    EXPECT_TRUE(App.Downloaded.DEZOList.empty());
}

// The settings ask for the online service, but the probe reports no connection, and that decides.
// `flags` has to be 0 before online() opens the window.
TEST_F(OnlineWindow, WithoutAConnectionTheOptionGoesOffAndTheHelpButtonsAreDisabled) {
    flags = 0;
    RecordingServer server(web.path() + "/root");
    TForm1& f = online(server);
    EXPECT_FALSE(f.SettingsPage->EnableInternet->isChecked());
    EXPECT_EQ(f.panelText(3), "No Internet");
    f.PageControl1->setCurrentWidget(f.TabSheet13);
    for (QPushButton* b : {f.OnlineServicesPage->PostQ, f.OnlineServicesPage->PostA,
                           f.OnlineServicesPage->UpdateDEZO})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // No request at all means that the lists were not even tried.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The probe reports 2 here, which would read "LAN", and the option is on in the settings. Without
// a service host neither counts: the option is off and locked, the tab is shut and the panel shows
// no connection.
TEST_F(OnlineWindow, WithoutAServiceHostTheOnlineControlsStayDisabled) {
    settings("[Internet]\r\nEnabled=1\r\n");
    TForm1& f = start();
    f.show();
    EXPECT_FALSE(f.SettingsPage->EnableInternet->isEnabled());
    EXPECT_FALSE(f.SettingsPage->EnableInternet->isChecked());
    EXPECT_FALSE(f.PageControl1->isTabEnabled(f.PageControl1->indexOf(f.TabSheet13)));
    EXPECT_EQ(f.panelText(3), "No Internet");

    // The DEZO Help tab that cannot be opened is drawn greyed, unlike the XML tab.
    const auto darkest = [&](TTabsheet* sheet) {
        // The tab is painted into an image of its own and the darkest gray in it is taken, which
        // is that of the caption. A normal caption comes out nearly black, below 60, and a greyed
        // one stays above 100; the values between leave room for the font.
        QImage tab(120, 24, QImage::Format_RGB32);
        QPainter canvas(&tab);
        f.PageControl1DrawTab(canvas, f.PageControl1->indexOf(sheet), tab.rect(), false);
        // Painting has to end before the pixels are read.
        canvas.end();
        int gray = 255;
        for (int y = 0; y < tab.height(); ++y)
            for (int x = 0; x < tab.width(); ++x)
                gray = std::min(gray, qGray(tab.pixel(x, y)));
        return gray;
    };
    EXPECT_LT(darkest(f.TabSheet12), 60);
    EXPECT_GT(darkest(f.TabSheet13), 100);

    // Without an update server either check says so instead of doing nothing.
    for (QAction* check : {f.OnlineServicesPage->Pelm1, f.OnlineServicesPage->AllPelmItems1}) {
        SCOPED_TRACE(check->objectName().toStdString());
        // The expected message is set before the trigger, since the message box is answered while
        // trigger() is still running.
        prompt.expectMessage(pbOk, "No update server is set");
        check->trigger();
        EXPECT_TRUE(prompt.allAnswered());
    }
}

TEST_F(OnlineWindow, PostsArriveEncodedThenTheServiceIsToldToUpdate) {
    WriteFile(served("pcovers/test1.txt"), "[0]\nUsername=b\nQ=0\nDEZONo=7\nText=why?\n");
    RecordingServer server(web.path() + "/root");
    TForm1& f = online(server);
    f.PageControl1->setCurrentWidget(f.TabSheet13);
    ASSERT_TRUE(f.OnlineServicesPage->PostQ->isEnabled());

    // "Post Answer" without a selected entry does nothing.
    f.OnlineServicesPage->PostA->click();
    // An answer needs a question to belong to, so without a selection not even the dialog appears.
    EXPECT_TRUE(prompt.seen().empty());

    // The function runs while the dialog is open and plays the user: it checks the preset fields,
    // fills in the text and presses the post button.
    prompt.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm7*>(form);
        EXPECT_EQ(d->windowTitle(), "Post Message to DEZO");
        EXPECT_EQ(d->Username1->text(), "Anonymous");
        d->PostText->setPlainText("a&b c\nsecond line");
        d->Button1->click();
        return 1;
    });
    f.OnlineServicesPage->PostQ->click();
    EXPECT_EQ(App.DEZOPostMode, "PostQ");
    EXPECT_EQ(topLevel(), QStringList({"b: why?", "Anonymous: a&b c\nsecond line"}));

    // The selected entry decides what is answered: the first question, whose DEZONo is 7.
    f.OnlineServicesPage->TreeView4->setCurrentItem(
        f.OnlineServicesPage->TreeView4->topLevelItem(0));
    prompt.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm7*>(form);
        d->Username1->setText(QString::fromUtf8("J\u00fcrgen"));
        d->PostText->setPlainText("yes");
        d->Button1->click();
        return 1;
    });
    f.OnlineServicesPage->PostA->click();
    ASSERT_EQ(f.OnlineServicesPage->TreeView4->topLevelItem(0)->childCount(), 1);
    // The answer takes over the number of its question, and Q=1 marks it as an answer. The same
    // two values go to the service as n=7 and sq=1.
    EXPECT_EQ(App.Downloaded.DEZOList.back().DEZONo, 7);
    EXPECT_EQ(App.Downloaded.DEZOList.back().Q, 1);
    // The first two requests are the lists loaded at the start and are skipped. After each post
    // comes the call to update, and the list is not fetched again, so the new entries in the tree
    // come from the program's own list.
    EXPECT_EQ(
        server.requests().mid(2),
        QStringList({"/pcovers/addi.php?un=Anonymous&sq=0&t=a%26b%20c%0Asecond%20line&n=",
                     "/pcovers/updatei.php", "/pcovers/addi.php?un=J%C3%BCrgen&sq=1&t=yes&n=7",
                     "/pcovers/updatei.php"}));
}

TEST_F(OnlineWindow, AChosenMatrixIsDownloadedAndAppliedAndOnlyPlainNamesAreSaved) {
    WriteFile(served("pcovers/test.txt"),
              "[0]\nName=Blue\nPicture=blue.jpg\nMatrix=blue.mx2\nUploader=ann\n"
              "[1]\nName=Blue Sky\nPicture=sky.jpg\nMatrix=sky.mx2\nUploader=bob\n"
              "[2]\nName=Evil\nPicture=../x.jpg\nMatrix=e.mx2\nUploader=eve\n"
              "[3]\nName=Broken\nPicture=broken.jpg\nMatrix=e.mx2\nUploader=eve\n");
    QDir().mkpath(served("pcovers/images"));
    QImage picture(352, 288, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(served("pcovers/images/blue.jpg"), "JPEG");
    picture.save(served("pcovers/images/x.jpg"), "JPEG");
    WriteFile(served("pcovers/images/broken.jpg"), "no jpeg");
    WriteFile(served("pcovers/images/blue.mx2"),
              "[Matrix1]\nXPos=40\nYPos=50\nName=One\n[Matrix2]\nXPos=200\nYPos=60\n");
    RecordingServer server(web.path() + "/root");
    TForm1& f = online(server);
    // Two chapters, to take the two sections of blue.mx2.
    Form2->CheckListBox1->addItems({"one", "two"});
    f.OnlineServicesPage->LoadInternet();
    ASSERT_EQ(Form2->WebMatrix->count(), 4);

    // "Blue Sky"'s line applies Blue, the first name it contains.
    Form2->WebMatrix->setCurrentIndex(1);
    // Setting the index in code does not emit activated(), which belongs to a user's choice, so
    // the test emits it itself.
    emit Form2->WebMatrix->activated(1);
    EXPECT_TRUE(QFile::exists(dir.path() + "/matrix/blue.jpg"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/matrix/blue.mx2"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/blue.jpg"));
    // The picture of "Blue Sky" is not fetched, although its line is the one selected.
    EXPECT_FALSE(QFile::exists(dir.path() + "/matrix/sky.jpg"));
    // Sections count from 1 and chapters from 0: Matrix1 fills ChapterItems[0] and Matrix2 fills
    // ChapterItems[1].
    EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 40);
    EXPECT_EQ(MenuGen.ChapterItems[0].Name, "One");
    EXPECT_EQ(MenuGen.ChapterItems[1].XPos, 200);
    EXPECT_EQ(MenuGen.BackBitmap.size(), QSize(352, 288));

    // Requests up to here, to show that the refused entry adds none.
    const QStringList before = server.requests();
    prompt.expectMessage(pbOk, "skipped");
    Form2->WebMatrix->setCurrentIndex(2);
    emit Form2->WebMatrix->activated(2);
    EXPECT_FALSE(QFile::exists(web.path() + "/x.jpg"));
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).path() + "/x.jpg"));
    EXPECT_EQ(server.requests(), before) << "nothing is fetched for it";

    // A corrupt picture or matrix gives a message, never a crash.
    prompt.expectMessage(pbOk, "broken.jpg");
    Form2->WebMatrix->setCurrentIndex(3);
    emit Form2->WebMatrix->activated(3);
    // Now the picture is whole and the matrix is not: its position can be read, its font cannot.
    WriteFile(served("pcovers/images/e.mx2"), "[Matrix1]\nXPos=7\nFont=no font\n");
    WriteFile(served("pcovers/images/broken.jpg"), ReadFile(served("pcovers/images/blue.jpg")));
    prompt.expectMessage(pbOk, "");
    emit Form2->WebMatrix->activated(3);
    // The 40 is still from Blue. XPos=7 stands before the bad font line, so values must not be
    // applied one by one as they are read.
    EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 40) << "nothing of the corrupt matrix is applied";
    EXPECT_TRUE(prompt.allAnswered());
}

// Records every URL the desktop is asked to open, whatever its scheme, so
// that nothing leaves the test.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Handlers hold for the whole process, so they are set when the recorder is made and removed
    // with it. Qt calls "open" by its name, which is why it is a slot and the class needs Q_OBJECT
    // and the .moc at the end.
    UrlRecorder() {
        for (const char* scheme : kSchemes) {
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    ~UrlRecorder() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    // A scheme that is not listed here would go to the real desktop, so every scheme the link test
    // uses has to be in it.
    static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file",    "javascript",
                                               "smb",  "ftp",   "data",   "x-scheme"};
};

TEST_F(OnlineWindow, LinksFromTheSettingsOpenOnlyWebPagesAndMail) {
    struct Case {
        const char* name;
        QString address;
        QString opened; // empty: nothing reaches the desktop
    } cases[] = {
        {"a web page", "https://pelm.example/start", "https://pelm.example/start"},
        {"a plain http page", "http://pelm.example/", "http://pelm.example/"},
        {"a bare host", "www.pelm.example", "http://www.pelm.example"},
        {"a local file", "file:///etc/passwd", ""},
        {"a path", "/usr/bin/xterm", ""},
        {"a script link", "javascript:alert(1)", ""},
        {"a share", "smb://host/share", ""},
        {"an unknown scheme", "x-scheme://run", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings("[Internet]\r\nWebPage1=" + c.address + "\r\nCoverSite=" + c.address +
                 "\r\nSupportMail=" + c.address + "\r\n");
        delete Form6;
        Form6 = nullptr;
        // The window is started for the first case only. Later cases change just the settings
        // file, so the link has to follow what the file holds at the time of the click.
        TForm1& f = form ? *form : start();
        UrlRecorder desktop;
        f.OnlineServicesPage->Label6Click();
        CoverDesigner()->Label4Click();
        // The address is opened from two places, the online page and the cover designer, so an
        // allowed one is recorded twice and a refused one not at all.
        const QStringList want =
            c.opened.isEmpty() ? QStringList() : QStringList{c.opened, c.opened};
        EXPECT_EQ(desktop.opened, want);
    }
    // The support address is always a mail link.
    settings("[Internet]\r\nSupportMail=help@pelm.example\r\n");
    // The recorder of the last case ended with the loop, so a new one is needed before the next
    // click.
    UrlRecorder desktop;
    form->OnlineServicesPage->Label5Click();
    ASSERT_EQ(desktop.opened.size(), 1);
    // The setting holds a bare address; the program puts the mail scheme in front and adds the
    // subject.
    EXPECT_TRUE(desktop.opened[0].startsWith("mailto:help@pelm.example?subject=From "));
    delete Form6;
    Form6 = nullptr;
}

TEST_F(OnlineWindow, MatricesNeverTakeTheProgramsOwnNamesAndDownloadsStayOnHttpsAndSmall) {
    // Names of the program's own files, or of files no matrix needs, are
    // refused before anything is fetched.
    const struct {
        const char* picture;
        const char* matrix;
    } refused[] = {{"pelm.ini", "m.mx2"},    {"PELM.xml", "m.mx2"},  {"pelmver.ini", "m.mx2"},
                   {"chapter.mp2", "m.mx2"}, {"bpal.bmp", "m.mx2"},  {"CDFRONT.JPG", "m.mx2"},
                   {"ok.jpg", "pelm.ini"},   {"ok.jpg", "pelm.mx2"}, {"ok.jpg", "m.lang"},
                   {"ok.sh", "m.mx2"}};
    QByteArray list;
    int n = 0;
    for (const auto& r : refused) {
        // The first arg() fills %1 in both places, the section and the name, and the second call
        // fills the picture and the matrix. For n = 0 this gives section 0 with the name "Bad0".
        list += QStringLiteral("[%1]\nName=Bad%1\nPicture=%2\nMatrix=%3\n")
                    .arg(n++)
                    .arg(r.picture, r.matrix)
                    .toUtf8();
        // The refused files do exist on the server, so their absence later cannot come from a
        // failed fetch.
        WriteFile(served(QStringLiteral("pcovers/images/") + r.picture), "[Matrix1]\nXPos=9\n");
        WriteFile(served(QStringLiteral("pcovers/images/") + r.matrix), "[Matrix1]\nXPos=9\n");
    }
    WriteFile(served("pcovers/test.txt"), list);
    settings(""); // the program's own settings file, watched below
    RecordingServer server(web.path() + "/root");
    TForm1& f = online(server);
    f.OnlineServicesPage->LoadInternet();
    ASSERT_EQ(Form2->WebMatrix->count(), n);
    // Taken after online() has written the settings for this server; an earlier copy would differ
    // without any download.
    const QByteArray ownSettings = ReadFile(dir.path() + "/pelm.ini");
    const QStringList before = server.requests();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        prompt.expectMessage(pbOk, "skipped");
        Form2->WebMatrix->setCurrentIndex(i);
        emit Form2->WebMatrix->activated(i);
    }
    EXPECT_EQ(server.requests(), before) << "nothing is fetched for them";
    EXPECT_EQ(ReadFile(dir.path() + "/pelm.ini"), ownSettings);
    for (const char* own : {"PELM.xml", "pelmver.ini", "chapter.mp2", "bpal.bmp"}) {
        EXPECT_FALSE(QFile::exists(dir.path() + "/" + own)) << own;
    }

    // Downloads: https only, redirects included, and never more than the limit.
    const QString target = dir.path() + "/fetched.txt";
    // The two big answers differ in when the limit can be noticed: with a stated length before the
    // body, without one only while it arrives.
    const struct {
        const char* name;
        QString url;
        bool ok;
    } fetches[] = {
        {"https", server.address() + "/pcovers/test.txt", true},
        {"redirect to http", server.address() + "/redirect-http", false},
        {"stated size over the limit", server.address() + "/big", false},
        {"unstated size over the limit", server.address() + "/big-unsized", false},
        {"plain http", QString(server.address()).replace("https:", "http:") + "/pcovers/test.txt",
         false},
    };
    for (const auto& c : fetches) {
        SCOPED_TRACE(c.name);
        // The target starts as "old" in each case, so a refused or broken download must leave the
        // former file whole and not an empty or partial one.
        WriteFile(target, "old");
        EXPECT_EQ(DownloadFile(c.url, target), c.ok);
        EXPECT_EQ(ReadFile(target), c.ok ? list : QByteArray("old"));
    }
    // The same 5 MB answer passes when the caller raises the limit to 6 << 20, so it was the size
    // that stopped it above.
    EXPECT_TRUE(DownloadFile(server.address() + "/big", target, 6 << 20));
    EXPECT_EQ(QFileInfo(target).size(), 5 << 20);

    // A link at the name stays a link: the file it leads to is replaced, and
    // the settings beside it are untouched.
    QFile::remove(target);
    WriteFile(dir.path() + "/linked.txt", "old");
    ASSERT_TRUE(QFile::link(dir.path() + "/linked.txt", target));
    EXPECT_TRUE(DownloadFile(server.address() + "/pcovers/test.txt", target));
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_EQ(ReadFile(dir.path() + "/linked.txt"), list);
    EXPECT_EQ(ReadFile(dir.path() + "/pelm.ini"), ownSettings);
}

// Puts an installed program into a temporary folder: a small shell script named pelm.
// App.ProgramDir points there, so that staging and replacing never touch the program under test.
class UpdateCheckWindow : public OnlineWindow {
protected:
    void SetUp() override {
        OnlineWindow::SetUp();
        program = web.path() + "/program";
        QDir().mkpath(program);
        WriteFile(program + "/pelm", "#!/bin/sh\nold\n");
        App.ProgramDir = program;
    }
    // The window with the update server `host`.
    TForm1& updating(const QString& host, const QString& extra = QString()) {
        settings("[Internet]\r\nUpdateHost=" + host + "\r\n" + extra);
        TForm1& f = start();
        // The two fields make the running program 2.5. Offers are compared with that, and the
        // backup name pelm2_5 comes from it. They are set after start(), when the window exists.
        f.PelmVer->setText("2");
        f.Release->setText("5");
        return f;
    }
    // The status bar keeps this text after it leaves its simple mode, so the last message can
    // still be read once the check is over.
    QString status() const { return form->StatusBar1->simpleText(); }
    QString program;
};

TEST_F(UpdateCheckWindow, AVerifiedProgramCabinetIsStagedAndTheScriptLeftForTheClose) {
    const QString cab = MakeCabinet(served("Pelm.cab"), {{"pelm", "#!/bin/sh\nnew\n"}});
    const QString sum = FileSha256(cab);
    // A file that could not be read gives no 64 digits, so a missing gcab shows here and not as an
    // update failure further down.
    ASSERT_EQ(sum.size(), 64) << "gcab made no cabinet";
    TlsServer server(web.path() + "/root");
    App.UpdateCAFile = server.certificate();
    // The version file holds the server's address and the cabinet's sum, so it can be written only
    // after both exist. The server reads it at the request.
    WriteFile(served("pelmver.ini"), ("[Pelm]\nVer=2\nRel=6\nAv=1\nURL=" + server.address() +
                                      "/Pelm.cab\nSHA256=" + sum + "\n")
                                         .toUtf8());
    TForm1& f = updating(server.address());
    f.show();
    f.OnlineServicesPage->Pelm1->trigger();
    EXPECT_EQ(status(), "Download done. Restarting Pelm!")
        << f.LogPage->LogLines().join("\n").toStdString();
    EXPECT_EQ(ReadFile(program + "/.pelm-update/pelm"), "#!/bin/sh\nnew\n");
    EXPECT_EQ(ReadFile(program + "/pelm"), "#!/bin/sh\nold\n") << "replaced only after the end";
    // The unpacking ran on the Log tab, like every other tool run.
    EXPECT_TRUE(f.LogPage->LogLines().contains("Starting cabextract process..."))
        << f.LogPage->LogLines().join("\n").toStdString();
    EXPECT_TRUE(f.LogPage->LogLines().contains("cabextract finished"));
    ASSERT_FALSE(App.PendingUpdateScript.isEmpty());
    const QString script = QString::fromUtf8(ReadFile(App.PendingUpdateScript));
    EXPECT_TRUE(script.contains("cp -p pelm 'pelm2_5'"));
    // The blank after the process number keeps a longer number with the same beginning from
    // matching.
    EXPECT_TRUE(
        script.contains(QStringLiteral("kill -0 %1 ").arg(QCoreApplication::applicationPid())));
    EXPECT_FALSE(f.isVisible()) << "the window closes for the update";
    EXPECT_EQ(started, QStringList({App.PendingUpdateScript})) << "started once closed";
    // The mask covers the rights of the group and of others, so only the owner may read, change or
    // run the script.
    EXPECT_EQ(QFileInfo(App.PendingUpdateScript).permissions() & 0x0077, 0);
    // The recording starter did not run the script, which would have removed itself as its last
    // step.
    QFile::remove(App.PendingUpdateScript);
}

TEST_F(UpdateCheckWindow, AWrongOrMissingSumOrAnHttpAddressRefusesTheCabinet) {
    const QString cab = MakeCabinet(served("Pelm.cab"), {{"pelm", "#!/bin/sh\nnew\n"}});
    TlsServer server(web.path() + "/root");
    RecordingServer plain(web.path() + "/root", false);
    App.UpdateCAFile = server.certificate();
    // In turn: a wrong sum, no sum, a stated size one byte below the real one, and the right sum
    // over plain http. The last two show that a matching sum alone is not enough.
    const struct {
        QString url;
        QString sum;
        QString size; // the cabinet's stated size
    } cases[] = {{server.address() + "/Pelm.cab", QString(64, 'a'), ""},
                 {server.address() + "/Pelm.cab", QString(), ""},
                 {server.address() + "/Pelm.cab", FileSha256(cab),
                  QString::number(QFileInfo(cab).size() - 1)},
                 {plain.address() + "/Pelm.cab", FileSha256(cab), ""}};
    TForm1& f = updating(server.address());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " " + c.sum.toStdString() + " " + c.size.toStdString());
        WriteFile(served("pelmver.ini"), ("[Pelm]\nRel=6\nAv=1\nURL=" + c.url +
                                          "\nSHA256=" + c.sum + "\nSize=" + c.size + "\n")
                                             .toUtf8());
        // A release found earlier is fetched again without a new offer, so one case's address must
        // not reach the next.
        App.NewReleaseURL.clear();
        f.OnlineServicesPage->Pelm1->trigger();
        EXPECT_EQ(status(), "Failed to download...try again later");
        // A refusal leaves nothing behind: no cabinet, no staging folder and no script. Its reason
        // is the last line of the log.
        EXPECT_FALSE(QFile::exists(program + "/Pelm.cab"));
        EXPECT_FALSE(QFile::exists(program + "/.pelm-update"));
        EXPECT_TRUE(App.PendingUpdateScript.isEmpty());
        EXPECT_TRUE(f.LogPage->LogLines().last().startsWith("Update: "));
    }
    EXPECT_TRUE(f.LogPage->LogLines().last().contains("no https"));

    // The version file itself only over https.
    settings("[Internet]\r\nUpdateHost=" + plain.address() + "\r\n");
    f.OnlineServicesPage->Pelm1->trigger();
    EXPECT_EQ(status(), "Failed to connect...try again later");
    // This also covers the last case above, whose cabinet lay on this server and was not asked for
    // either.
    EXPECT_TRUE(plain.requests().isEmpty()) << "refused before any request";
}

TEST_F(UpdateCheckWindow, TheFirstActivationChecksOnceWhenTheAutomaticCheckIsOn) {
    // Nothing is expected to listen on this port, so a check that runs is known by its failure
    // message, without a server.
    TForm1& f = updating("https://127.0.0.1:1");
    App.UpdateCheckDone = false;
    f.show();
    f.CheckfornewRelease1->setChecked(false);
    // With the automatic check off an activation does nothing and does not count as the one check,
    // so the flag stays false.
    f.OnlineServicesPage->FormActivate();
    EXPECT_FALSE(App.UpdateCheckDone) << "switching it on later still checks";
    EXPECT_TRUE(status().isEmpty());

    f.CheckfornewRelease1->setChecked(true);
    f.OnlineServicesPage->FormActivate();
    EXPECT_TRUE(App.UpdateCheckDone);
    EXPECT_EQ(status(), "Failed to connect...try again later");
    // The status bar is itself again after the check.
    EXPECT_FALSE(f.StatusBar1->simplePanel());
    EXPECT_TRUE(f.InstalledUtils->isVisible());
    EXPECT_EQ(f.ProgressBar1->value(), 0);

    // The old message is cleared, because a second check would show itself only by writing the
    // same text again.
    f.StatusBar1->setSimpleText(QString());
    f.OnlineServicesPage->FormActivate();
    EXPECT_TRUE(status().isEmpty()) << "only once";
    App.UpdateCheckDone = false;
}

TEST_F(UpdateCheckWindow, AStaleNewerReleaseIsFetchedAgainAndNoNewVersionIsReported) {
    TlsServer server(web.path() + "/root");
    App.UpdateCAFile = server.certificate();
    // The offer equals the running 2.5, so it is not newer and no address is kept.
    WriteFile(served("pelmver.ini"), "[Pelm]\nVer=2\nRel=5\nAv=1\nURL=NIL\n");
    TForm1& f = updating(server.address());
    f.OnlineServicesPage->Pelm1->trigger();
    EXPECT_EQ(status(), "No new Pelm version detected");
    EXPECT_TRUE(App.NewReleaseURL.isEmpty());

    // A release found earlier (with its sum) is fetched although no longer offered.
    const QString cab = MakeCabinet(served("Pelm.cab"), {{"pelm", "#!/bin/sh\nnew\n"}});
    // Address and sum are set as an earlier check would leave them. The version file still offers
    // nothing new, so the download can come only from these two.
    App.NewReleaseURL = server.address() + "/Pelm.cab";
    App.NewReleaseSHA256 = FileSha256(cab);
    f.OnlineServicesPage->Pelm1->trigger();
    EXPECT_EQ(status(), "Download done. Restarting Pelm!");
    QFile::remove(App.PendingUpdateScript);
}

TEST_F(UpdateCheckWindow, OnlyCheckedPlugInRowsAreDownloadedUnderTheirRowNumber) {
    const QString cab = MakeCabinet(served("three.cab"), {{"three.ppi", "plug-in"}});
    TlsServer server(web.path() + "/root");
    App.UpdateCAFile = server.certificate();
    // "One" is not installed and counts as 0.0, "Two" is installed at the offered 1.0, and "Three"
    // is offered as 1.3. The first two point to a cabinet that does not exist, so fetching either
    // of them would fail.
    WriteFile(served("pelmver.ini"),
              ("[Plugins]\nPlugin1=One\nVer1=1\nAva1=1\nURL1=" + server.address() +
               "/none.cab\nPlugin2=Two\nVer2=1\nAva2=1\nURL2=" + server.address() +
               "/none.cab\nPlugin3=Three\nVer3=1\nRel3=3\nAva3=1\nURL3=" + server.address() +
               "/three.cab\nSHA2563=" + FileSha256(cab) + "\n")
                  .toUtf8());
    TForm1& f = updating(server.address(), "[Two]\r\nVersion=1\r\nRelease=0\r\n");

    prompt.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm61*>(form);
        EXPECT_EQ(d->windowTitle(), "Select the programs that you want to update");
        EXPECT_EQ(d->CheckListBox1->count(), 3);
        EXPECT_EQ(d->CheckListBox1->item(1)->text(), "Two\tVersion 1.0\tVersion 1.0\t");
        EXPECT_EQ(d->CheckListBox1->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(d->CheckListBox1->item(0)->data(kRowStateRole).toInt(), 255);
        // Accepting the dialog with no row checked is allowed and downloads nothing.
        d->Button3->click(); // "Unselect all"
        d->Ok->click();
        return 1;
    });
    f.OnlineServicesPage->AllPelmItems1->trigger();
    EXPECT_TRUE(App.PendingUpdateScript.isEmpty());
    EXPECT_FALSE(QDir(dir.path() + "/plugins").exists("down0.cab"));

    prompt.expectModal([](QObject* form) {
        auto* d = qobject_cast<TForm61*>(form);
        // All rows are checked first and the first two then cleared, which leaves "Three" whatever
        // the dialog had preset.
        d->Button2->click(); // "Select All"
        d->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        d->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        d->Ok->click();
        return 1;
    });
    f.show();
    f.OnlineServicesPage->AllPelmItems1->trigger();
    EXPECT_EQ(status(), "Download done. Installing prog...!")
        << f.LogPage->LogLines().join("\n").toStdString();
    // The number is the row's place in the list, counted from 0, and not its place among the
    // checked ones: the only download is row 2 and gives down2.cab and .pelm-update2.
    EXPECT_TRUE(QFile::exists(dir.path() + "/plugins/down2.cab"));
    EXPECT_EQ(ReadFile(dir.path() + "/plugins/.pelm-update2/three.ppi"), "plug-in");
    ASSERT_FALSE(App.PendingUpdateScript.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(App.PendingUpdateScript)).contains("rm -f 'down2.cab'"));
    QFile::remove(App.PendingUpdateScript);
}

TEST(UpdateSelection, RowsAreDrawnInTheirColourAndTheButtonsCheckAll) {
    TForm61 d;
    // The state chooses the colour: the row with 255 has to show red and the one with 32768 green.
    // The text behind the third tab belongs to no drawn column.
    for (const auto& [text, state] : {std::pair{"Newer\tVersion 1.0\tVersion 1.1\tnot drawn", 255},
                                      std::pair{"Same\tVersion 1.1\tVersion 1.1\t", 32768}}) {
        auto* row = new QListWidgetItem(QString::fromLatin1(text), d.CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        row->setData(kRowStateRole, state);
    }
    d.show();
    // The picture is taken of the viewport, because visualItemRect() counts from the viewport's
    // corner and not from the list's.
    const QImage shot = d.CheckListBox1->viewport()->grab().toImage();
    // One matching pixel in the row is enough, since thin letters with smoothed edges have few
    // pixels of the full colour.
    auto rowHas = [&](int row, auto colour) {
        const QRect r = d.CheckListBox1->visualItemRect(d.CheckListBox1->item(row));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (colour(QColor(shot.pixel(x, y))))
                    return true;
        return false;
    };
    // The ranges are wide enough for blended pixels, but they exclude each other, so a pixel is
    // never both red and green.
    auto red = [](QColor c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
    auto green = [](QColor c) { return c.green() > 80 && c.red() < 60 && c.blue() < 60; };
    EXPECT_TRUE(rowHas(0, red));
    EXPECT_FALSE(rowHas(0, green));
    EXPECT_TRUE(rowHas(1, green));
    EXPECT_FALSE(rowHas(1, red));

    d.Button2->click();
    EXPECT_EQ(d.CheckListBox1->item(1)->checkState(), Qt::Checked);
    d.Button3->click();
    EXPECT_EQ(d.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
}

TEST(UpdateScriptRun, TheScriptReplacesTheProgramAfterItEndedAndStartsIt) {
    QTemporaryDir root;
    const QString folder = root.filePath("my pelm's $dir");
    const QString appDir = root.filePath("home");
    QDir().mkpath(folder);
    QDir().mkpath(appDir);
    WriteFile(folder + "/pelm", "#!/bin/sh\necho old > started\n");
    // The new program creates its file a while before it writes its line, as
    // any writer may: the test waits for the line, not for the file.
    const QString cab = MakeCabinet(folder + "/Pelm.cab",
                                    {{"pelm", "#!/bin/sh\nexec > started\nsleep 0.5\necho new\n"}});
    const StagedFiles staged = UnpackCabinet(cab, folder + "/.pelm-update", RunPlainly);
    ASSERT_TRUE(staged.refusal.isEmpty()) << staged.refusal.toStdString();

    // The script needs the number of a process that has ended. `true` ends at once, and waiting
    // for it also collects it; an ended process that nobody collected would still answer "kill
    // -0".
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForStarted());
    // Read while the process object still has it, since QProcess reports 0 after the end.
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    UpdateScriptSpec s;
    s.pid = pid;
    s.folder = folder;
    s.staged = {{".pelm-update", staged.names}};
    s.cabinets = {"Pelm.cab"};
    s.backupName = "pelm2_5";
    s.program = folder + "/pelm";
    s.appDir = appDir;
    s.script = root.filePath("update.sh");
    s.waitSeconds = 5;
    // The script is written to disk and run by the real shell, so the quoting of the blank, the
    // apostrophe and the dollar sign in the folder name is tried as well.
    WriteFile(s.script, UpdateScript(s).toUtf8());
    // The shell returns 0 only if the wait, the copy and the moves did not exit early. It does not
    // wait for the new program, which runs on in the background.
    EXPECT_EQ(QProcess::execute("/bin/sh", {s.script}), 0);
    // The program writes to its working directory, so finding the line in appDir shows that the
    // script changed there before the start.
    EXPECT_EQ(WaitForWholeLines(appDir + "/started"), "new\n");
    EXPECT_EQ(ReadFile(folder + "/pelm2_5"), "#!/bin/sh\necho old > started\n");
    // Unpacked files need not carry the right to run, so the script's chmod has to give it.
    EXPECT_TRUE(QFileInfo(folder + "/pelm").isExecutable());
    // The cabinet, the staging folder and the script itself are gone after a complete run.
    EXPECT_FALSE(QFile::exists(folder + "/Pelm.cab"));
    EXPECT_FALSE(QFile::exists(folder + "/.pelm-update"));
    EXPECT_FALSE(QFile::exists(s.script));
}

TEST(UpdateScriptRun, TheUnpackRunsCabextractThroughTheRunnerItIsGiven) {
    QTemporaryDir root;
    // Blank and apostrophe in both paths show that they reach cabextract whole.
    const QString cab = MakeCabinet(root.filePath("my cab's.cab"), {{"pelm", "new\n"}});
    const QString stage = root.filePath("st age");
    QList<ToolCommand> handed;
    ToolRunResult answer;
    answer.refused = true;
    answer.error = ToolBusyMessage();
    // Stands for a program that is busy with another tool: it notes the command and hands back the
    // refusal without running anything.
    const ToolRunner refusing = [&](const ToolCommand& c) {
        handed << c;
        return answer;
    };
    // A refused run (another tool is going on) unpacks nothing and says why.
    const StagedFiles refused = UnpackCabinet(cab, stage, refusing);
    EXPECT_TRUE(refused.names.isEmpty());
    EXPECT_TRUE(refused.refusal.contains(ToolBusyMessage())) << refused.refusal.toStdString();
    // One attempt only: a refused run is not tried again.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].program, "cabextract");

    // The command the runner is given unpacks the cabinet when run.
    const StagedFiles staged = UnpackCabinet(cab, stage, [&](const ToolCommand& c) {
        handed << c;
        return RunTool(c);
    });
    EXPECT_TRUE(staged.refusal.isEmpty()) << staged.refusal.toStdString();
    EXPECT_EQ(staged.names, QStringList({"pelm"}));
    EXPECT_EQ(ReadFile(stage + "/pelm"), "new\n");
    // One more command than before, so each unpacking asks the runner exactly once.
    EXPECT_EQ(handed.size(), 2);
}

TEST(UpdateScriptRun, ACabinetWithAFolderIsRefused) {
    QTemporaryDir root;
    QDir().mkpath(root.filePath("src/sub"));
    WriteFile(root.filePath("src/sub/x"), "x");
    QProcess gcab;
    gcab.setWorkingDirectory(root.filePath("src"));
    // gcab is given the relative path "sub/x", so the cabinet keeps the folder. After unpacking,
    // the staging holds a subfolder and no plain file.
    gcab.start("gcab", {"-c", root.filePath("bad.cab"), "sub/x"});
    gcab.waitForFinished();
    const StagedFiles staged =
        UnpackCabinet(root.filePath("bad.cab"), root.filePath("stage"), RunPlainly);
    EXPECT_FALSE(staged.refusal.isEmpty());
    EXPECT_TRUE(staged.names.isEmpty());
    // A cabinet that does not exist is reported in the same way, through the refusal text.
    EXPECT_FALSE(UnpackCabinet(root.filePath("none.cab"), root.filePath("stage"), RunPlainly)
                     .refusal.isEmpty());

    // Without cabextract nothing is unpacked.
    ScopedEnv path("PATH", root.filePath("empty"));
    // PATH now leads to a folder that was never made, so cabextract cannot be found; the refusal
    // names the tool, which tells the user what is missing.
    const StagedFiles none =
        UnpackCabinet(root.filePath("bad.cab"), root.filePath("stage"), RunPlainly);
    EXPECT_TRUE(none.refusal.contains("cabextract")) << none.refusal.toStdString();
}

} // namespace pelm::testing

#include "OnlineWindowTest.moc"
