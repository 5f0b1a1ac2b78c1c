#pragma once
// Playback-control ids as names: a menu button's reference names the menu
// files made for it (<reference>a.mpg in the menu folder) and reaches the
// tools' command lines, so it must stay one plain name there.
#include <QString>

namespace pelm {

// True for the empty id (no target) and for a name of letters, digits, "-",
// "_" and "." other than "." and "..": no folder separator, quote, blank or
// control character, so it can neither leave its folder nor split an argument.
bool IsPlainId(const QString& id);

// Why a button's reference is refused, naming it; empty when it is plain.
QString ReferenceRefusal(const QString& reference);

} // namespace pelm
