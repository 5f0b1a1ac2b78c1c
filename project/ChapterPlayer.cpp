/*
 * Supplies the Chapters tab with display texts, movie choices and picture sizes, without touching
 * any widget. Frame numbers become seconds by division with the frame rate, and seconds become
 * minute texts through one shared helper. Movie choices pair a text with a tree node, so a chosen
 * line can be traced back to its movie.
 */
#include "project/ChapterPlayer.h"

#include "platform/StrUtils.h"

#include <algorithm>

namespace pelm {

namespace {

// Pads 0 to 9 with a zero; larger and negative values are left as they are.
QString TwoDigits(qint64 v) {
    return v < 10 && v >= 0 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

// Cutting happens after padding: 6000 seconds are 100 minutes, shown as "100:00", or as "10:00"
// with `twoDigitMinutes`.
QString MinutesSecondsText(qint64 seconds, bool twoDigitMinutes) {
    QString mm = TwoDigits(seconds / 60);
    if (twoDigitMinutes)
        mm = mm.left(2);
    return mm + QLatin1Char(':') + TwoDigits(seconds % 60);
}

} // namespace

// Part seconds are dropped: 1549 frames at 25 are 61.96 seconds and show as "01:01". The rate must
// not be 0, as it is the divisor.
QString MovieLengthText(int frames, double rate) {
    return MinutesSecondsText(Trunc(frames / rate), false);
}

QString PositionReadout(int frame, double rate, bool twoDigitMinutes) {
    return QStringLiteral("Frame ") + QString::number(frame) + QStringLiteral(" (") +
           MinutesSecondsText(Round(frame / rate), twoDigitMinutes) + QLatin1Char(')');
}

int TrackBarPageSize(double rate) {
    return int(Round(rate));
}

QString PlayerFileOf(const aDetail& movie, bool useVfapi) {
    return useVfapi && !movie.VfapiFile.isEmpty() ? movie.VfapiFile : movie.FileName;
}

std::vector<MovieChoice> MovieChoices(const ProjectModel& m) {
    std::vector<MovieChoice> out;
    for (TreeNode* node : m.Tree.nodes()) {
        if (!IsMovieNode(node) || !node->data())
            continue;
        const aDetail& d = *node->data();
        out.push_back({d.FileName + QStringLiteral(" (") + d.SelectionId + QLatin1Char(')'), node});
    }
    // The list is sorted; equal texts keep their tree order.
    std::stable_sort(out.begin(), out.end(), [](const MovieChoice& a, const MovieChoice& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Compares addresses without reading through `node`.
int MovieChoiceIndex(const std::vector<MovieChoice>& choices, const TreeNode* node) {
    if (!node)
        return -1;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].node == node)
            return int(i);
    return -1;
}

ChapterPictureSize ChapterPictureGeometry(const QString& widthText, const QString& heightText,
                                          bool framed) {
    ChapterPictureSize r;
    // A negative size cannot be typed into the digit-only fields; should one
    // arrive anyway it is treated like 0.
    if (widthText.isEmpty())
        return r;
    const int w = StrToIntDef(widthText, 0);
    if (w <= 0) {
        r.outcome = ChapterPictureSize::ResetWidth;
        return r;
    }
    // Returning here leaves the outcome at its initial Nothing, so an oversized value is neither
    // used nor reset.
    if (w > kChapterPictureMaxWidth)
        return r;
    if (heightText.isEmpty())
        return r;
    const int h = StrToIntDef(heightText, 0);
    if (h <= 0) {
        r.outcome = ChapterPictureSize::ResetHeight;
        return r;
    }
    if (h > kChapterPictureMaxHeight)
        return r;
    r.outcome = ChapterPictureSize::Grab;
    // The texts are compared, not the numbers: "0244" has the same width but goes through the
    // scratch panel.
    r.defaultSize = widthText == QLatin1String("244") && heightText == QLatin1String("180");
    r.video = QSize(w, h);
    // A 244 by 180 video gives a panel of 249 by 185. The copied part is 248 by 184 from (0, 0)
    // with the border, or 244 by 180 from (2, 2) without it.
    r.panel = QSize(w + 5, h + 5);
    // The video lies at (2, 2); the border is the two pixels around it.
    r.source = framed ? QRect(0, 0, w + 4, h + 4) : QRect(2, 2, w, h);
    return r;
}

} // namespace pelm
