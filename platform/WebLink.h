#pragma once
// Links that come from settings files or other editable text go to the
// desktop only when they are web pages or mail: a link may not start a
// program, open a local file or reach any other handler of the desktop.
#include <QString>
#include <QUrl>

namespace pelm {

// The link `address` stands for when its scheme is https, http or mailto (an
// address without a scheme, "www.example.org", is a web page); an empty URL
// for everything else.
QUrl WebLinkUrl(const QString& address);
// Hands `address` to the desktop when WebLinkUrl accepts it; false when it is
// refused or the desktop cannot open it.
bool OpenWebLink(const QString& address);

} // namespace pelm
