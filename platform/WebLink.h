#pragma once
// Links that come from settings files or other editable text go to the
// desktop only when they are web pages or mail: a link may not start a
// program, open a local file or reach any other handler of the desktop.
#include <QString>
#include <QUrl>
#include <functional>

namespace pelm {

// The link `address` stands for when its scheme is https, http or mailto (an
// address without a scheme, "www.example.org", is a web page); an empty URL
// for everything else.
QUrl WebLinkUrl(const QString& address);
// Hands `address` to the desktop when WebLinkUrl accepts it; false when it is
// refused or the desktop cannot open it. The desktop's opener (xdg-open)
// starts at once and may find no program for the link only later: then, once
// it has ended, `failed` is called (when given).
bool OpenWebLink(const QString& address, const std::function<void()>& failed = nullptr);

} // namespace pelm
