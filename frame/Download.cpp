#include "frame/Download.h"

#include "frame/AppState.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace pelm {

namespace {

// Where the answer goes, and how much of it may come.
struct DownloadTarget {
    QFile* file = nullptr; // null: the answer is dropped
    qint64 written = 0;
    qint64 maxBytes = 0;
};

size_t writeToFile(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<DownloadTarget*>(target);
    const qint64 n = qint64(size * count);
    t->written += n;
    // Returning less than was given ends the transfer with an error.
    if (t->written > t->maxBytes) {
        return 0;
    }
    if (!t->file) {
        return size * count;
    }
    return t->file->write(data, n) == n ? size * count : 0;
}

} // namespace

namespace {

// One transfer of `url` into `file` (null: the answer is dropped).
bool Transfer(const QUrl& url, QFile* file, const QString& caFile, qint64 maxBytes) {
    // Redirects are followed over https only.
    const char* protocols = "https";
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) {
        return false;
    }
    const QByteArray urlBytes = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    const QByteArray ca = QFile::encodeName(caFile);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // No overall limit (large files on slow lines), but a stalled transfer ends.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "PELM/" PELM_VERSION_TEXT);
    // A stated length above the limit ends the transfer before it starts; an
    // unstated one is counted as it comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    DownloadTarget target{file, 0, maxBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    return result == CURLE_OK && status < 400 && (!file || file->flush());
}

bool Download(const QString& URL, const QString& FileName, const QString& caFile, qint64 maxBytes) {
    const QUrl url(URL);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || maxBytes <= 0) {
        return false;
    }
    if (FileName.isEmpty()) {
        return Transfer(url, nullptr, caFile, maxBytes);
    }
    // The answer replaces the file only once it arrived whole.
    try {
        WriteFileAtomically(FileName, [&](const QString& part) {
            QFile file(part);
            return file.open(QIODevice::WriteOnly) && Transfer(url, &file, caFile, maxBytes);
        });
    } catch (const Exception&) {
        return false;
    }
    return true;
}

} // namespace

bool DownloadFile(const QString& URL, const QString& FileName, qint64 maxBytes) {
    return Download(URL, FileName, App.UpdateCAFile, maxBytes);
}

bool DownloadFileHttps(const QString& URL, const QString& FileName, const QString& caFile,
                       qint64 maxBytes) {
    return Download(URL, FileName, caFile, maxBytes);
}

} // namespace pelm
