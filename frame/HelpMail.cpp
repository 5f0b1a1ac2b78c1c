/*
 * Supplies the recipients and links for help mails, plus help-viewer calls that do nothing.
 */
#include "frame/HelpMail.h"

#include <QUrlQuery>

namespace pelm {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<HelpAuthor>& HelpAuthors() {
    // The addresses are this installation's to set; they name no real mailbox.
    static const std::vector<HelpAuthor> authors = {
        {"Ostreva1", "Ostreva", "ostreva@pelm.example.org"},
        {"Brank1", "Brank", "brank@pelm.example.org"},
        {"Oskel1", "Oskel", "oskel@pelm.example.org"},
    };
    return authors;
}

QUrl HelpMailUrl(const QString& address, const QString& version) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // As a query item, an & in the version stays part of the subject instead of starting another
    // field.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QStringLiteral("From ") + version + QStringLiteral(" Help Infos"));
    url.setQuery(query);
    return url;
}

bool HtmlHelpLoaded() {
    return false;
}

intptr_t HtmlHelp(intptr_t, const QString&, int, intptr_t) {
    return 0;
}

} // namespace pelm
