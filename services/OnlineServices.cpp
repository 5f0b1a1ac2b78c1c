/*
 * Reads the online addresses from the settings, turns hosts into prefixes to which a path
 * beginning with "/" can be added, and holds the replaceable source of the connection flags.
 */
#include "services/OnlineServices.h"

#include "frame/AppState.h"
#include "platform/IniFile.h"
#include "services/Connection.h"

namespace pelm {

namespace {

// A host given without a scheme is reached over https.
QString WithScheme(const QString& host) {
    QString h = host;
    // The request paths bring their own leading "/", so any number of trailing ones is removed
    // here.
    while (h.endsWith(u'/')) {
        h.chop(1);
    }
    if (!h.isEmpty() && !h.contains(QLatin1String("://"))) {
        h.prepend(QStringLiteral("https://"));
    }
    return h;
}

} // namespace

QString InternetSetting(const char* key) {
    return GetPrivateProfileString(QStringLiteral("Internet"), QString::fromLatin1(key), QString(),
                                   App.AppDir + QStringLiteral("/pelm.ini"))
        .trimmed();
}

QString ServiceHost() {
    return WithScheme(InternetSetting("ServiceHost"));
}

QString UpdateHost() {
    return WithScheme(InternetSetting("UpdateHost"));
}

// The result is a reference, so assigning to it replaces the probe for all later calls.
std::function<int()>& ConnectionProbe() {
    static std::function<int()> probe = SystemConnectionFlags;
    return probe;
}

} // namespace pelm
