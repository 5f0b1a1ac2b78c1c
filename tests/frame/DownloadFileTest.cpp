#include "frame/Download.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace pelm;

namespace {

// A small HTTP server on 127.0.0.1 that answers on its own thread:
// /page -> 200, /moved -> 302 to /page, anything else -> 404.
class TestServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reports. listen() comes
    // before the thread starts, so a client that connects at once waits in the queue.
    TestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The thread may use the socket until join() returns, so the socket is closed last.
    ~TestServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    QString url(const char* path) const {
        return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 50 ms at a time; a blocking accept() would never see stop_ when no
            // client comes.
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) {
                continue;
            }
            std::string request;
            char buf[1024];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers, or until the client closes.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                request.append(buf, size_t(n));
            }
            std::string reply;
            // rfind with position 0 tests only the beginning of the request. The space after the
            // path keeps longer names such as /pages from matching.
            if (request.rfind("GET /page ", 0) == 0) {
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n"
                        "new content";
            } else if (request.rfind("GET /moved ", 0) == 0) {
                reply = "HTTP/1.1 302 Found\r\nLocation: /page\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n";
            } else {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                        "not found";
            }
            (void)!::write(c, reply.data(), reply.size());
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port on which nobody listens.
int closedPort() {
    // The system picks a free port; since the socket never listens and is closed again, a
    // connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(DownloadFile, ReplacesTheFileOnlyOnSuccess) {
    TestServer server;
    QTemporaryDir dir;
    const QString target = dir.path() + "/list.txt";
    struct Case {
        const char* name;
        QString url;
        bool ok;
        QByteArray after;
    } cases[] = {
        {"404 keeps the old file", server.url("/missing"), false, "old"},
        {"refused connection", QString("http://127.0.0.1:%1/page").arg(closedPort()), false, "old"},
        {"other scheme", "file://" + dir.path() + "/source", false, "old"},
        // Plain http is never fetched, not even a page that is there.
        {"http 200", server.url("/page"), false, "old"},
        {"http redirect", server.url("/moved"), false, "old"},
    };
    QFile source(dir.path() + "/source");
    source.open(QIODevice::WriteOnly);
    source.write("local file");
    source.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the target anew for each case, so one case cannot spoil the next.
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write("old");
        f.close();
        EXPECT_EQ(DownloadFile(c.url, target), c.ok);
        EXPECT_EQ(contents(target), c.after);
    }
    // Nothing left behind but the target and the source.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A new file appears only on success; an empty name only sends the request.
    EXPECT_FALSE(DownloadFile(server.url("/missing"), dir.path() + "/new.txt"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/new.txt"));
    // Fails although the server has /page, because the address is still plain http.
    EXPECT_FALSE(DownloadFile(server.url("/page"), ""));
    EXPECT_FALSE(DownloadFile(server.url("/missing"), ""));
}
