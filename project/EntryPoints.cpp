/*
 * Works out whether two chapters would enter a movie at the same picture. AccessPointsParameters
 * gives the arguments for the listing tool, and ReadAccessPoints turns its output into times.
 * ChapterAtSamePlace maps chapters onto those times through EntryAccessPoint and returns the first
 * that clashes, which SamePlaceMessage then names to the user.
 */
#include "project/EntryPoints.h"

#include "platform/StrUtils.h"
#include "project/ProjectModel.h"

#include <QRegularExpression>
#include <cmath>

namespace pelm {

namespace {

// Milliseconds is the part beyond the whole seconds: 75 and 500 give 75.5.
double ChapterSeconds(const aDetail& c) {
    return c.Seconds + c.Milliseconds / 1000.0;
}

} // namespace

std::vector<double> ReadAccessPoints(const QStringList& lines) {
    // Takes an unsigned decimal number between the tags, with blanks around it allowed; the \b
    // keeps out longer tag names that begin with "aps". One match is taken per line, so a second
    // point on the same line would not be read.
    static const QRegularExpression aps(
        QStringLiteral(R"(<aps\b[^>]*>\s*([0-9]+(?:\.[0-9]*)?)\s*</aps>)"));
    std::vector<double> points;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = aps.match(line);
        if (!m.hasMatch()) {
            continue;
        }
        bool ok = false;
        const double t = m.captured(1).toDouble(&ok);
        if (ok && std::isfinite(t)) {
            points.push_back(t);
        }
    }
    return points;
}

QString AccessPointsParameters(const QString& movie) {
    // The name as an absolute path is never taken for an option.
    return QuoteArgument(ToolFileOperand(movie)) + QStringLiteral(" -i -a");
}

// With points 1.0 and 2.0 and seconds 1.5, both lie 0.5 away and 1.0 stays. The rule that the
// earlier point wins therefore needs the list in rising order.
std::optional<double> EntryAccessPoint(const std::vector<double>& points, double seconds) {
    std::optional<double> best;
    for (double p : points) {
        // Only a nearer point wins: of two as near, the one listed first.
        if (!best || std::abs(p - seconds) < std::abs(*best - seconds)) {
            best = p;
        }
    }
    return best;
}

const aDetail* ChapterAtSamePlace(const aDetail& movie, const aDetail& chapter,
                                  const std::optional<std::vector<double>>& points) {
    // Stays empty both when the points are unknown and when their list is empty; the frames are
    // compared then.
    const std::optional<double> place =
        points ? EntryAccessPoint(*points, ChapterSeconds(chapter)) : std::nullopt;
    for (size_t i = 1; i < movie.Chapters.size(); ++i) {
        const aDetail* other = movie.Chapters[i].get();
        // The chapter may already be in the movie's list and must not clash with itself.
        if (!other || other == &chapter) {
            continue;
        }
        // Comparing the doubles exactly is sound, as both are copies out of the same list. With
        // points 0.68 and 1.2, chapters at 0.7 and 0.9 both give 0.68 and so clash.
        const bool same = place ? EntryAccessPoint(*points, ChapterSeconds(*other)) == place
                                : other->Frame == chapter.Frame;
        if (same) {
            return other;
        }
    }
    return nullptr;
}

QString SamePlaceMessage(const aDetail& chapter, const aDetail& other) {
    return QStringLiteral("The chapter at %1 seconds would start where the chapter at %2 seconds "
                          "starts: the disc enters the movie at the same picture for both. No "
                          "chapter was added.")
        .arg(chapter.TimeText, other.TimeText);
}

} // namespace pelm
