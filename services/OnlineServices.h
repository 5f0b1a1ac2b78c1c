#pragma once
// The online service's window-side routines that other forms reach.
#include <QString>
#include <functional>

namespace pelm {

class TForm1;
class TForm2;

// The hosts of [Internet] "ServiceHost" and "UpdateHost" as address prefixes
// (https:// when no scheme is given); empty when not set.
QString ServiceHost();
QString UpdateHost();

// Where the connection flags come from (the system's by default; tests put
// their own here).
std::function<int()>& ConnectionProbe();

// Applies the uploaded matrix chosen in the menu generator's WebMatrix list.
void WebMatrixChange(TForm2& form);

// Posts `text` as a question or, in "PostA" mode, as an answer to the help
// tree's selected entry, and adds it to the list and the tree.
void PostToDEZO(TForm1& form, const QString& user, const QString& text);

} // namespace pelm
