#pragma once
// Mails to the help authors: the link handed to the desktop's mail program.
#include <QString>
#include <QUrl>
#include <vector>

namespace pelm {

struct HelpAuthor {
    const char* item;    // menu item name
    const char* caption; // its caption
    const char* address; // recipient
};

// The authors of "Send help infos to", in menu order.
const std::vector<HelpAuthor>& HelpAuthors();

// "mailto:<address>?subject=From <version> Help Infos", percent-encoded.
QUrl HelpMailUrl(const QString& address, const QString& version);

} // namespace pelm
