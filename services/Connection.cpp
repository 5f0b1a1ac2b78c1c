/*
 * Works out the kind of Internet connection from the kernel's routing table and the proxy
 * variables. SystemConnectionFlags() gathers both and passes them to ConnectionFlagsFromRoutes(),
 * which depends on its arguments alone; ConnectionText() words the resulting flags.
 */
#include "services/Connection.h"

#include <QFile>
#include <QList>
#include <cstdlib>

namespace pelm {

int ConnectionFlagsFromRoutes(const QByteArray& route, bool proxy) {
    constexpr unsigned kRouteUp = 0x1;
    int flags = 0;
    const QList<QByteArray> lines = route.split('\n');
    // The first line names the columns: Iface Destination Gateway Flags ... Mask ...
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // The mask is field 7, so shorter lines, such as the empty one after the final newline,
        // are passed over.
        if (f.size() < 8) {
            continue;
        }
        bool ok = false;
        const unsigned routeFlags = f[3].toUInt(&ok, 16);
        // A default route has zero as both destination and mask. The flags are hexadecimal: "0003"
        // includes the up bit, "0002" does not.
        if (!ok || !(routeFlags & kRouteUp) || f[1] != "00000000" || f[7] != "00000000") {
            continue;
        }
        const QByteArray& iface = f[0];
        flags |=
            iface.startsWith("ppp") || iface.startsWith("wwan") ? ConnectionModem : ConnectionLan;
    }
    // A proxy counts only beside a default route; without one the result stays 0.
    if (flags && proxy) {
        flags |= ConnectionProxy;
    }
    return flags;
}

QString ConnectionText(int flags) {
    QString text = QStringLiteral("No Internet");
    const std::pair<int, const char*> order[] = {
        {1, "Modem"}, {2, "LAN"}, {4, "Proxy"}, {8, "Modem"}};
    for (const auto& [flag, name] : order) {
        if (flags & flag) {
            // There is no break, so later rows overwrite earlier ones: flags 6 give "Proxy".
            text = QString::fromLatin1(name);
        }
    }
    return text;
}

int SystemConnectionFlags() {
    QFile route(QStringLiteral("/proc/net/route"));
    QByteArray text;
    if (route.open(QIODevice::ReadOnly)) {
        // If the file could not be opened, the text stays empty and the result is 0.
        text = route.read(1 << 20);
    }
    bool proxy = false;
    for (const char* name :
         {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = std::getenv(name);
        proxy = proxy || (value && *value);
    }
    return ConnectionFlagsFromRoutes(text, proxy);
}

} // namespace pelm
