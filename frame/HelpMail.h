#pragma once
// Help: mails to the help authors (the link handed to the desktop's mail
// program); there is no help system to open here.
#include <QString>
#include <QUrl>
#include <cstdint>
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

// There is no HTML help system here: HtmlHelpLoaded() is false and HtmlHelp
// does nothing and returns 0.
bool HtmlHelpLoaded();
intptr_t HtmlHelp(intptr_t Window, const QString& FileName, int Command, intptr_t Data);

} // namespace pelm
