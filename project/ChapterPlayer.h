#pragma once
// The arithmetic behind the Chapters tab's player: the movie-length and
// position read-outs, the bars' ranges, the movie choice list, the file the
// player opens, and the geometry of chapter pictures.
#include "project/ProjectModel.h"

#include <QRect>
#include <QString>
#include <vector>

namespace pelm {

// "MM:SS" of trunc(frames / rate) seconds; minutes keep every digit (100:40).
QString MovieLengthText(int frames, double rate);

// "Frame F (MM:SS)" with F / rate rounded to whole seconds (halves to even).
// With `twoDigitMinutes` the minutes are held in two characters, so minutes of
// 100 and more show their first two digits (the track bar and the list click);
// otherwise they keep every digit (the scroll bar).
QString PositionReadout(int frame, double rate, bool twoDigitMinutes);

// Page size of the track bar: the frame rate rounded to a whole number.
int TrackBarPageSize(double rate);

// The file the player opens for a movie record: its frame-served AVI when
// `useVfapi` and the record has one, else its MPEG.
QString PlayerFileOf(const aDetail& movie, bool useVfapi);

// One line of the movie choice list: its text and the movie node it stands for.
// The node, not the text, tells which movie a line means, so a file name that
// is part of another never selects the wrong movie.
struct MovieChoice {
    QString text; // file name + " (" + selection id + ")"
    TreeNode* node = nullptr;
};
// Every movie node of the project tree, in the list's sorted order.
std::vector<MovieChoice> MovieChoices(const ProjectModel& m);
// Index of `node`'s line, -1 when it has none (not a movie, or nullptr).
int MovieChoiceIndex(const std::vector<MovieChoice>& choices, const TreeNode* node);

// Size and grab geometry of a chapter picture from the texts of the width and
// height fields and the "With Border" box.
struct ChapterPictureSize {
    enum Outcome {
        Grab,        // take the picture
        Nothing,     // an empty field or a size above the maximum: do nothing
        ResetWidth,  // the width is no positive number: the field becomes "244"
        ResetHeight, // the height is no positive number: the field becomes "180"
    };
    Outcome outcome = Nothing;
    bool defaultSize = false; // the video panel itself, else the scratch panel
    QSize video;              // the display rectangle's size (at left 2, top 2)
    QSize panel;              // the scratch panel's size (other sizes only)
    QRect source;             // the part of the panel window that is copied
};
inline constexpr int kChapterPictureMaxWidth = 400;
inline constexpr int kChapterPictureMaxHeight = 310;
ChapterPictureSize ChapterPictureGeometry(const QString& widthText, const QString& heightText,
                                          bool framed);

} // namespace pelm
