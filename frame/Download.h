#pragma once
// Downloads over https into a file that is replaced only by a whole answer.
#include <QString>
#include <QtGlobal>

namespace pelm {

// The most a list, a matrix or a picture of the online service may bring.
inline constexpr qint64 kServiceDownloadLimit = 4 * 1024 * 1024;

// Downloads an https URL into FileName, following redirects over https only.
// The data goes to a temporary file that replaces FileName only when the whole
// transfer succeeded; an HTTP status of 400 or more, a timeout, a refused
// connection, any other scheme (http included) or an answer of more than
// `maxBytes` gives false and leaves FileName as it was. With an empty FileName
// the request is sent and the answer dropped. The certificate bundle
// App.UpdateCAFile, when set, is trusted in place of the system's. Never
// raises.
bool DownloadFile(const QString& URL, const QString& FileName,
                  qint64 maxBytes = kServiceDownloadLimit);
// The same with the certificate bundle `caFile` (empty: the system's), for
// files that will be unpacked or run.
bool DownloadFileHttps(const QString& URL, const QString& FileName, const QString& caFile,
                       qint64 maxBytes);

} // namespace pelm
