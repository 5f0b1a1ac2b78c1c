#pragma once
// Where the disc enters a movie at a chapter. vcdxbuild puts a chapter's entry
// point on the movie's access point (a picture a player can start at) nearest
// to the chapter's time, the earlier of two as near; two chapters on one
// access point share one sector, and a player's Next from the one goes
// nowhere. vcdxminfo lists those access points ("-i -a"), in seconds from
// the stream's start, as vcdxbuild finds them.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pelm {

struct aDetail;

// The access-point times of vcdxminfo's output lines ("<aps packet-no="2">
// 0.680000</aps>"), in the order given; other lines are passed over.
std::vector<double> ReadAccessPoints(const QStringList& lines);

// vcdxminfo's parameters that list the access points of `movie`.
QString AccessPointsParameters(const QString& movie);

// The access point a chapter at `seconds` enters at; nothing without points.
std::optional<double> EntryAccessPoint(const std::vector<double>& points, double seconds);

// The chapter of `movie` (its entry chapter left out) at which the disc would
// enter the movie where it enters at `chapter`: on the same access point when
// `points` are known, else at the same frame. nullptr when there is none.
const aDetail* ChapterAtSamePlace(const aDetail& movie, const aDetail& chapter,
                                  const std::optional<std::vector<double>>& points);

// Why `chapter` is not added beside `other`, which the disc enters at the
// same place.
QString SamePlaceMessage(const aDetail& chapter, const aDetail& other);

} // namespace pelm
