/*
 * Turns the entries of a generated menu's record into pages, and the pages into the file names and
 * selection ids that depend on them. GeneratedPagesOf parses entry after entry with
 * ParseGeneratedPage; GeneratedPageIds builds on that list, while GeneratedZoomMovie builds on the
 * stem from GeneratedPageStem.
 */
#include "project/GeneratedPages.h"

#include "platform/StrUtils.h"

namespace pelm {

GeneratedPage ParseGeneratedPage(const QString& entry) {
    GeneratedPage page;
    page.zoom = entry.startsWith('Z');
    const QString rest = page.zoom && entry.startsWith("Z:") ? entry.mid(2) : entry;
    // Searching from the end keeps folder parentheses in the path: "Z:a(b)/p1a.mpg(menu-2)" gives
    // the picture "a(b)/p1a.mpg" and the target "menu-2".
    const qsizetype open = rest.lastIndexOf('(');
    if (open < 0) {
        page.picture = rest;
        return page;
    }
    page.picture = rest.left(open);
    page.target = rest.mid(open + 1);
    page.target.chop(1);
    return page;
}

std::vector<GeneratedPage> GeneratedPagesOf(const aDetail& menu) {
    std::vector<GeneratedPage> pages;
    for (int i = 1; i <= kSelectCount && !menu.Select[i].isEmpty(); ++i) {
        pages.push_back(ParseGeneratedPage(menu.Select[i]));
    }
    return pages;
}

QString GeneratedPageStem(const GeneratedPage& page) {
    QString stem = ChangeFileExt(ExtractFileName(page.picture), "");
    // Drops the page letter: "p1a.mpg" becomes "p1a", then "p1".
    stem.chop(1);
    return stem;
}

QString GeneratedZoomMovie(const GeneratedPage& page, const QString& appDir) {
    QString folder = ExtractFilePath(page.picture);
    if (folder.isEmpty()) {
        folder = appDir + "/menues/";
    }
    return folder + "gsc" + GeneratedPageStem(page) + ".mpg";
}

QStringList GeneratedPageIds(const aDetail& menu) {
    QStringList ids;
    for (const GeneratedPage& page : GeneratedPagesOf(menu)) {
        if (page.target.isEmpty()) {
            continue;
        }
        ids << "g" + page.target;
        if (page.zoom) {
            ids << "sg" + page.target;
        }
    }
    return ids;
}

} // namespace pelm
