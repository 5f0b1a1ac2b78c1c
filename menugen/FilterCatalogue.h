#pragma once
// The effects as the filter dialogs offer them: their names in the picker's
// order, the description shown for each, which parameter controls each one
// shows with which labels, start values and limits, and the call that the
// live preview makes for a name.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelm {

struct FilterParameter {
    bool shown = false;
    QString label;
    int start = 0;
    int minimum = 0;
    int maximum = 32000;
};

struct FilterSetup {
    bool colourBox = false;
    bool styleList = false;
    FilterParameter first;
    FilterParameter second;
};

// The nineteen names, in the order the picker lists them.
const QStringList& FilterNames();
// The picker's description lines for a name (empty for an unknown name).
QStringList FilterDescription(const QString& name);
// The parameter dialog's set-up for a name; nothing for an unknown name.
std::optional<FilterSetup> SetupOfFilter(const QString& name);
// The style list of "Buttonize Oval" and the style it opens with.
const QStringList& ButtonizeOvalStyles();
QString DefaultButtonizeOvalStyle();

struct FilterValues {
    int first = 0;
    int second = 0;
    QString style;
    QColor colour = Qt::black;
};

// Applies the effect `name` to `picture` as the preview does. Each value is
// first held to its arrows' range, so that a typed number cannot make the
// preview run for minutes; the edits keep what was typed. Returns false, with
// the picture untouched, for a name that is none of the nineteen.
bool ApplyNamedFilter(const QString& name, QImage& picture, const FilterValues& values);

// The test picture the parameter dialog shows: our own colour chart, 249 x 201.
QImage MakeFilterTestPicture();
// Writes it as `appDir` + "/testpic.bmp" when that file is missing (a picture
// the user put there stays). False when it could not be written.
bool PlaceFilterTestPicture(const QString& appDir);

} // namespace pelm
