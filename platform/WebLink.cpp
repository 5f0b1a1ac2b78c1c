#include "platform/WebLink.h"

#include <QDesktopServices>

namespace pelm {

QUrl WebLinkUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // fromUserInput would turn a path into a file link: only a name with a
    // scheme of its own, or a bare host, is taken.
    const QUrl url = text.contains(u':') ? QUrl(text, QUrl::TolerantMode)
                                         : QUrl(QStringLiteral("http://") + text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http") &&
                           scheme != QLatin1String("mailto"))) {
        return {};
    }
    if (scheme != QLatin1String("mailto") && url.host().isEmpty()) {
        return {};
    }
    return url;
}

bool OpenWebLink(const QString& address) {
    const QUrl url = WebLinkUrl(address);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace pelm
