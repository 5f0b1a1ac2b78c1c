#pragma once
// The pages of a generated select menu as its record stores them: Select 1,
// 2, ... up to the first empty entry, each "[Z:]<page file>(<target id>)".
// The disc description turns each page into the selection "g" + target (and,
// with a zoom movie, "sg" + target); the project replaces and removes such
// menus by the same reading.
#include "project/ProjectModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pelm {

// One page of a generated select menu.
struct GeneratedPage {
    bool zoom = false;
    QString picture; // the page's still picture
    QString target;  // id of the button's target, also the page's name
};

// The page of one entry "[Z:]path(target)"; a folder may hold parentheses
// too: the target is the last parenthesised part.
GeneratedPage ParseGeneratedPage(const QString& entry);

// The pages of a generated menu's record, in key order.
std::vector<GeneratedPage> GeneratedPagesOf(const aDetail& menu);

// The stem of a page's file "<stem>a.mpg".
QString GeneratedPageStem(const GeneratedPage& page);

// The zoom movie of a page: gsc<stem>.mpg beside its picture (in
// `appDir`/menues when the entry names no folder).
QString GeneratedZoomMovie(const GeneratedPage& page, const QString& appDir);

// The selection ids the disc description gives the pages of `menu`: "g" +
// target for each page, "sg" + target for each zoom clip.
QStringList GeneratedPageIds(const aDetail& menu);

} // namespace pelm
