#pragma once
// The connection state shown in the status bar, read from the kernel's
// routing table and the proxy variables.
#include <QByteArray>
#include <QString>

namespace pelm {

// Flags of the connection: 1 a default route over a modem line (ppp, wwan),
// 2 a default route over any other interface, 4 a proxy is configured.
enum ConnectionFlag { ConnectionModem = 1, ConnectionLan = 2, ConnectionProxy = 4 };

// The flags that the routing table `route` (the text of /proc/net/route) and
// `proxy` (a proxy variable is set) give; 0 when there is no default route.
int ConnectionFlagsFromRoutes(const QByteArray& route, bool proxy);

// The status text of `flags`: tested in the order 1 "Modem", 2 "LAN", 4 "Proxy",
// 8 "Modem", the last one present wins; "No Internet" when none is.
QString ConnectionText(int flags);

// The flags of this machine now.
int SystemConnectionFlags();

} // namespace pelm
