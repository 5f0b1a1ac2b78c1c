#include "menugen/MenuGenState.h"

#include <algorithm>

namespace pelm {

MenuGenState MenuGen;

std::vector<int> TakingPartItems(const MenuGenState& state, int lines, int page) {
    std::vector<int> items;
    const int n = std::clamp(lines, 0, kMenuItems);
    for (int i = 0; i < n; ++i) {
        const pChapter& c = state.ChapterItems[size_t(i)];
        if (c.Visible && c.placed() && c.MenuPage == page) {
            items.push_back(i);
        }
    }
    return items;
}

} // namespace pelm
