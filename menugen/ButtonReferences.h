#pragma once
// The references of a page's chapter buttons. A select menu names each
// button's menu files after its reference (<reference>a.mpg, gsc<reference>.mpg)
// and each page of the generated menu after it too, so a button without one,
// or two buttons of a page with the same one, would write one page over the
// other. Both are refused where the reference is typed and again before a
// select menu writes anything.
#include "menugen/MenuGenState.h"

#include <QString>
#include <vector>

namespace pelm {

// Why chapter item `index`, shown (`visible`) on menu page `page` with
// `reference`, cannot be a button there beside the items of the first `lines`
// that take part in that page: a reference that is no plain name, an empty
// one, or one that another button of the page has. A hidden item is checked
// for a plain name only. Empty when it can.
QString EditedButtonRefusal(const MenuGenState& state, int lines, int index,
                            const QString& reference, bool visible, int page);

// The first refusal among the buttons `items` (ChapterItems indices, in list
// order) of menu page `page`; empty when every button can name its files.
QString PageButtonsRefusal(const MenuGenState& state, const std::vector<int>& items, int page);

} // namespace pelm
