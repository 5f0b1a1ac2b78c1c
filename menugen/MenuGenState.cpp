/*
 * Picks the chapter items that belong on a page and loads a downloaded layout into a generator
 * state. Both functions work on the state passed in, not directly on the shared MenuGen instance.
 */
#include "menugen/MenuGenState.h"
#include "menugen/MatrixFile.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/PictureFiles.h"

#include <QFile>

#include <algorithm>

namespace pelm {

MenuGenState MenuGen;

std::vector<int> TakingPartItems(const MenuGenState& state, int lines, int page) {
    std::vector<int> items;
    // A count of 500 is cut to 101 and a negative one to 0, so the index stays inside
    // ChapterItems.
    const int n = std::clamp(lines, 0, kMenuItems);
    for (int i = 0; i < n; ++i) {
        const pChapter& c = state.ChapterItems[size_t(i)];
        if (c.Visible && c.placed() && c.MenuPage == page) {
            items.push_back(i);
        }
    }
    return items;
}

void ApplyDownloadedMatrix(MenuGenState& state, const QString& picture, const QString& matrix,
                           int count) {
    if (!QFile::exists(picture)) {
        throw EInOutError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(picture));
    }
    const QImage back = LoadToBitmap(picture);
    if (back.isNull()) {
        throw EInOutError(QStringLiteral("%1 is no picture").arg(picture));
    }
    // Both picture checks come before this first write, so a missing or unreadable picture leaves
    // the state unchanged.
    state.BackBitmap = back;
    std::vector<pChapter> current(
        state.ChapterItems.begin(),
        state.ChapterItems.begin() +
            std::min<std::size_t>(std::size_t(std::max(count, 0)), state.ChapterItems.size()));
    const std::vector<pChapter> read = ReadDownloadedMatrix(IniFile(matrix), count, current);
    for (std::size_t i = 0; i < read.size() && i < state.ChapterItems.size(); ++i) {
        state.ChapterItems[i] = read[i];
    }
}

} // namespace pelm
