/*
 * Checks that the chapter buttons of one menu page can name their menu files, and words the
 * refusal when they cannot. A shown button passes three tests in order: a plain name, not empty,
 * not used by another button of the page. The first refusal comes back as text, and empty text
 * means accepted.
 */
#include "menugen/ButtonReferences.h"
#include "project/PlainId.h"

#include <algorithm>
#include <cstddef>

namespace pelm {

namespace {

QString NoReference(int index, int page) {
    return QStringLiteral("Chapter button %1 on menu page %2 has no reference: a button's menu "
                          "files are named after its reference. Choose the item it leads to in "
                          "\"Reference\".")
        .arg(index + 1)
        .arg(page);
}

// The lower index is named first whatever order is passed: 5 and 2 give "buttons 3 and 6". The
// reference goes in last, so a "%1" inside it is not taken for a placeholder.
QString SameReference(int first, int second, int page, const QString& reference) {
    return QStringLiteral("Chapter buttons %1 and %2 on menu page %3 have the same reference "
                          "\"%4\": the menu files of one would be written over the other's. Give "
                          "each button of the page a reference of its own.")
        .arg(std::min(first, second) + 1)
        .arg(std::max(first, second) + 1)
        .arg(page)
        .arg(reference);
}

// `reference` of button `index` beside the buttons `others` of its page.
QString ButtonRefusal(const MenuGenState& state, int index, const QString& reference,
                      const std::vector<int>& others, int page) {
    if (QString why = ReferenceRefusal(reference); !why.isEmpty()) {
        return why;
    }
    if (reference.isEmpty()) {
        return NoReference(index, page);
    }
    for (int other : others) {
        // The list may hold the edited item itself with its stored reference; without the index
        // test, keeping that reference would be refused.
        if (other != index && state.ChapterItems[size_t(other)].Reference == reference) {
            return SameReference(other, index, page, reference);
        }
    }
    return QString();
}

} // namespace

QString EditedButtonRefusal(const MenuGenState& state, int lines, int index,
                            const QString& reference, bool visible, int page) {
    if (!visible) {
        return ReferenceRefusal(reference);
    }
    return ButtonRefusal(state, index, reference, TakingPartItems(state, lines, page), page);
}

QString PageButtonsRefusal(const MenuGenState& state, const std::vector<int>& items, int page) {
    for (size_t n = 0; n < items.size(); ++n) {
        // Only the buttons before this one, so each pair is compared once: with items {4, 7, 9}, 9
        // is checked against 4 and 7.
        const std::vector<int> earlier(items.begin(), items.begin() + std::ptrdiff_t(n));
        const int index = items[n];
        if (QString why = ButtonRefusal(state, index, state.ChapterItems[size_t(index)].Reference,
                                        earlier, page);
            !why.isEmpty()) {
            return why;
        }
    }
    return QString();
}

} // namespace pelm
