/*
 * Keeps one table that ties each filter name to its description, its parameter set-up and the call
 * that runs it, and answers the lookups from that table. ApplyNamedFilter finds the entry, holds
 * the two numbers to the entry's limits and runs its call on the picture. The list of names is
 * kept apart because a QHash has no fixed order, so a new filter needs both a table entry and a
 * place in that list. The rest draws a colour chart and stores it as testpic.bmp.
 */
#include "menugen/FilterCatalogue.h"

#include "menugen/ImageFilters.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFileInfo>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace pelm {

namespace {

// Marks the parameter as shown. A default-made FilterParameter stays hidden, and HeldTo then
// leaves its value alone.
FilterParameter Param(const char* label, int start, int minimum, int maximum) {
    return FilterParameter{true, QString::fromLatin1(label), start, minimum, maximum};
}

// Whatever form the effect itself has, apply changes the picture it is given in place.
struct Entry {
    QStringList description;
    FilterSetup setup;
    std::function<void(QImage&, const FilterValues&)> apply;
};

FilterSetup FirstOnly(const char* label, int start, int minimum, int maximum) {
    FilterSetup s;
    s.first = Param(label, start, minimum, maximum);
    return s;
}

FilterSetup ColourOnly() {
    FilterSetup s;
    s.colourBox = true;
    return s;
}

FilterSetup Both(const char* first, int start1, int max1, const char* second, int start2,
                 int max2) {
    FilterSetup s;
    s.first = Param(first, start1, 0, max1);
    s.second = Param(second, start2, 0, max2);
    return s;
}

// An effect that writes a second picture: the preview hands it a copy and keeps it.
void ThroughCopy(QImage& picture, const std::function<void(const QImage&, QImage&)>& effect) {
    // The target starts as a deep copy, so it already has the right size and format, and the
    // effect reads untouched source pixels while it writes.
    QImage target = picture.copy();
    effect(picture, target);
    picture = target;
}

QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) {
        out << QString::fromLatin1(l);
    }
    return out;
}

// The table is built by the lambda on the first call and never changes afterwards. Each call
// returns the same object, which lets the lookups compare an iterator from one call with
// constEnd() from another.
const QHash<QString, Entry>& Catalogue() {
    static const QHash<QString, Entry> entries = [] {
        QHash<QString, Entry> e;
        // Takes the same two numbers as "Buttonize" and adds the style list.
        FilterSetup oval = Both("Depth", 30, 32000, "Height", 100, 32000);
        oval.styleList = true;
        e.insert("Oval Mask",
                 {Lines({"Adds a colored oval mask around the chapter picture"}), ColourOnly(),
                  [](QImage& p, const FilterValues& v) { OvalMask(p, v.colour); }});
        e.insert("Buttonize", {Lines({"Makes the chapter picture look like a Button"}),
                               Both("Depth", 30, 32000, "Height", 100, 32000),
                               [](QImage& p, const FilterValues& v) {
                                   // The arrows go up to 32000, but only the low byte of the depth
                                   // is passed on: 30 stays 30, while 300 arrives as 44.
                                   Buttonize(p, v.first & 0xFF, v.second);
                               }});
        e.insert("Buttonize Oval",
                 {Lines({"Makes the chapter picture look like a Button in different formats"}),
                  oval, [](QImage& p, const FilterValues& v) {
                      ButtonizeOval(p, v.first & 0xFF, v.second, v.style);
                  }});
        e.insert("Seamless",
                 {Lines({"Makes a diagonal copy-shadow"}), FirstOnly("Depth", 30, 0, 200),
                  [](QImage& p, const FilterValues& v) { Seamless(p, v.first & 0xFF); }});
        // Holding the values to 0 to 8 and 0 to 2 in ApplyNamedFilter keeps other typed numbers
        // away from ConvolveFilter.
        e.insert("Convolve",
                 {Lines({"Adds a convolve filter over the picture"}),
                  Both("Filter Nr", 0, 8, "Edge Nr", 0, 2),
                  [](QImage& p, const FilterValues& v) { ConvolveFilter(v.first, v.second, p); }});
        // Solorize takes a separate source and target, as Posterize does, so both go through
        // ThroughCopy.
        e.insert("Solorize",
                 {Lines({"Adds a sun-effect to the picture", "0 = white | 255 = black"}),
                  FirstOnly("Amount", 10, 0, 255), [](QImage& p, const FilterValues& v) {
                      ThroughCopy(p, [&](const QImage& s, QImage& d) { Solorize(s, d, v.first); });
                  }});
        // The range starts at 1, so a typed 0 reaches Posterize as 1. "Ripple Triangle" has the
        // same lower limit, and the parameter dialog also mends a "0" for these two names.
        e.insert("Posterize",
                 {Lines({"Adds a posterize-effect to the picture"}),
                  FirstOnly("Amount", 10, 1, 255), [](QImage& p, const FilterValues& v) {
                      ThroughCopy(p, [&](const QImage& s, QImage& d) { Posterize(s, d, v.first); });
                  }});
        e.insert("Extract Color",
                 {Lines({"Extracts a Color from the picture"}), ColourOnly(),
                  [](QImage& p, const FilterValues& v) { ExtractColor(p, v.colour); }});
        e.insert("Exclude Color",
                 {Lines({"Excludes a Color from the picture"}), ColourOnly(),
                  [](QImage& p, const FilterValues& v) { ExcludeColor(p, v.colour); }});
        e.insert("Height Map", {Lines({"Scrolls the Map up"}), FirstOnly("Amount", 10, 0, 255),
                                [](QImage& p, const FilterValues& v) { HeightMap(p, v.first); }});
        e.insert("Texturize Tile",
                 {Lines({"Texturize the picture in X-pixel-cubes"}),
                  FirstOnly("Amount", 100, 0, 3200),
                  [](QImage& p, const FilterValues& v) { TexturizeTile(p, v.first); }});
        e.insert("Texturize Overlap",
                 {Lines({"Texturize the picture with overlapping"}),
                  FirstOnly("Amount", 50, 0, 3200),
                  [](QImage& p, const FilterValues& v) { TexturizeOverlap(p, v.first); }});
        e.insert("Ripple Random",
                 {Lines({"Ripple Random"}), FirstOnly("Amount", 50, 0, 3200),
                  [](QImage& p, const FilterValues& v) { RippleRandom(p, v.first); }});
        e.insert("Ripple Tooth",
                 {Lines({"Ripple Tooth"}), FirstOnly("Amount", 50, 0, 3200),
                  [](QImage& p, const FilterValues& v) { RippleTooth(p, v.first); }});
        e.insert("Ripple Triangle",
                 {Lines({"Ripple Triangle"}), FirstOnly("Amount", 50, 1, 3200),
                  [](QImage& p, const FilterValues& v) { RippleTriangle(p, v.first); }});
        e.insert("Triangles", {Lines({"Triangles"}), FirstOnly("Amount", 50, 0, 3200),
                               [](QImage& p, const FilterValues& v) { Triangles(p, v.first); }});
        // The empty set-up shows no parameter controls, and the values are ignored.
        e.insert("Emboss", {Lines({"Emboss picture"}), FilterSetup{},
                            [](QImage& p, const FilterValues&) { Emboss(p); }});
        e.insert("MandelBrot", {Lines({"MandelBrots picture"}), FirstOnly("Factor", 0, 0, 32000),
                                [](QImage& p, const FilterValues& v) { MandelBrot(p, v.first); }});
        // The only range that goes below 0; it also starts at its minimum, -1.
        e.insert("Gaussian Blur",
                 {Lines({"Gaussian Blur"}), FirstOnly("Factor", -1, -1, 31000),
                  [](QImage& p, const FilterValues& v) { GaussianBlur(p, v.first); }});
        return e;
    }();
    return entries;
}

// With the limits 1 to 255 a value of 0 becomes 1 and 300 becomes 255. std::clamp needs minimum <=
// maximum, so a new table entry must keep to that.
int HeldTo(int value, const FilterParameter& p) {
    return p.shown ? std::clamp(value, p.minimum, p.maximum) : value;
}

} // namespace

const QStringList& FilterNames() {
    // Each name must match its key in the table exactly, including case and spaces, or the lookups
    // treat it as unknown.
    static const QStringList names = {
        "Buttonize",     "Buttonize Oval",    "Convolve",       "Emboss",          "Exclude Color",
        "Extract Color", "Gaussian Blur",     "Height Map",     "MandelBrot",      "Oval Mask",
        "Posterize",     "Ripple Random",     "Ripple Tooth",   "Ripple Triangle", "Seamless",
        "Solorize",      "Texturize Overlap", "Texturize Tile", "Triangles"};
    return names;
}

QStringList FilterDescription(const QString& name) {
    const auto it = Catalogue().constFind(name);
    return it == Catalogue().constEnd() ? QStringList() : it->description;
}

std::optional<FilterSetup> SetupOfFilter(const QString& name) {
    const auto it = Catalogue().constFind(name);
    if (it == Catalogue().constEnd()) {
        // Keeps an unknown name apart from a filter without parameters, such as "Emboss", which
        // has a set-up with nothing shown.
        return std::nullopt;
    }
    return it->setup;
}

const QStringList& ButtonizeOvalStyles() {
    static const QStringList styles = {"rimmed", "round", "doubleround"};
    return styles;
}

QString DefaultButtonizeOvalStyle() {
    // One of the entries of ButtonizeOvalStyles; the two should be changed together.
    return QStringLiteral("round");
}

bool ApplyNamedFilter(const QString& name, QImage& picture, const FilterValues& values) {
    const auto it = Catalogue().constFind(name);
    if (it == Catalogue().constEnd()) {
        return false;
    }
    // Works on a copy, so the caller's numbers stay as typed; style and colour go through
    // unchanged.
    FilterValues held = values;
    held.first = HeldTo(values.first, it->setup.first);
    held.second = HeldTo(values.second, it->setup.second);
    it->apply(picture, held);
    return true;
}

QImage MakeFilterTestPicture() {
    // The same size as the two picture labels in the parameter dialog.
    QImage img(249, 201, QImage::Format_RGB32);
    QPainter p(&img);
    // Eight colour bars over the top half, a hue sweep and a grey ramp below:
    // every effect has edges, flat areas and gradients to act on.
    const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                           Qt::magenta, Qt::red,    Qt::blue, Qt::black};
    for (int i = 0; i < 8; ++i) {
        // Each bar begins where the one before it ends, so rounding leaves no gap: the starts are
        // 0, 31, 62 and so on up to 217. Seven bars are 31 wide, and the last, from 217 to 249, is
        // 32.
        const int x0 = i * 249 / 8;
        const int x1 = (i + 1) * 249 / 8;
        p.fillRect(QRect(x0, 0, x1 - x0, 100), bars[i]);
    }
    QLinearGradient hue(0, 0, 249, 0);
    for (int i = 0; i <= 6; ++i) {
        // The stops lie 60 degrees apart. The last one, 360, wraps to 0, so the sweep ends on the
        // red it began with.
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    }
    p.fillRect(QRect(0, 100, 249, 60), hue);
    QLinearGradient grey(0, 0, 249, 0);
    grey.setColorAt(0, Qt::black);
    grey.setColorAt(1, Qt::white);
    // The three bands are 100, 60 and 41 high and together fill the 201 rows.
    p.fillRect(QRect(0, 160, 249, 41), grey);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(84, 40, 80, 80));
    // Ends the painting before the image is handed out.
    p.end();
    return img;
}

bool PlaceFilterTestPicture(const QString& appDir) {
    const QString file = appDir + QStringLiteral("/testpic.bmp");
    if (QFileInfo::exists(file)) {
        return true;
    }
    try {
        WriteFileAtomically(file, [](const QString& part) {
            // The format is named because save() would otherwise guess it from the suffix of the
            // path in part, which need not be that of the final file.
            return MakeFilterTestPicture().convertToFormat(QImage::Format_RGB888).save(part, "BMP");
        });
    } catch (const EInOutError&) {
        // Only EInOutError becomes false; another kind of exception goes on to the caller.
        return false;
    }
    return true;
}

} // namespace pelm
