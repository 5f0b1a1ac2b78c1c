#pragma once
// Checks a written disc description before vcdxbuild gets it: the playback
// control walked as a player walks it, from the first list, and the files the
// description names. What vcdxbuild would stop on is found here first and said
// in the user's terms (the item and its field), and content no list leads to is
// found at all (vcdxbuild builds such a disc without a word).
#include "platform/MpegProbe.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

struct PlaybackCheck {
    // One line per reference to an id that does not exist, naming the list
    // (the item's id), the field ("Next", "select ref 2", "play item") and the
    // missing id; also a description that is no well-formed XML. Each one
    // stops the build.
    QStringList Errors;
    // Ids of the lists (selections, play lists) that no list reaches from the
    // first one: a player cannot show them. The user may build anyway.
    QStringList Unreachable;
    bool ok() const { return Errors.isEmpty() && Unreachable.isEmpty(); }
};

// How the walk goes from list to list.
struct PlaybackWalk {
    // A Return takes the viewer to its list, as a player's Return button does.
    // Off: only keys, Next, Previous, Default and Timeout lead on, so a list
    // that nothing but a Return leads to (a page whose chapters come back to
    // it while no key leads to the page) counts as unreachable.
    bool returnLeadsOn = true;
};

// Reads the description text (as WriteDiscDescription writes it, as the user
// edited it, or as vcdxrip reads it back from an image) and checks its
// playback control. A description without a `pbc` section (VideoCD 1.1) has
// nothing to check.
PlaybackCheck CheckPlaybackControl(const QString& descriptionXml, PlaybackWalk walk = {});

// The files the description takes (every `src` attribute) that do not exist
// or are no regular file; relative names count from `baseDir`, the folder
// vcdxbuild runs in. Each named once, in the description's order.
QStringList MissingSourceFiles(const QString& descriptionXml, const QString& baseDir);

// Every file the description takes (its `src` attributes: movies, menus,
// stills, extra files), as absolute names with relative ones counted from
// `baseDir`; each once, in the description's order. What a build reads, so
// that none of them is taken as its output. A description that cannot be
// read names the files up to where it breaks.
QStringList DescriptionInputFiles(const QString& descriptionXml, const QString& baseDir);

// Reads the kind of a stream file.
using StreamKindReader = std::function<MpegVideoKind(const QString& file)>;

// The streams of the description (its segment and sequence items) whose kind
// does not fit the disc type its `videocd` element names: MPEG-2 on a VCD,
// MPEG-1 movies on an SVCD. vcdxbuild builds such a disc and only warns in
// its log. One line per file, "<file> is ...", in the description's order;
// relative names count from `baseDir`.
QStringList StreamKindMisfits(const QString& descriptionXml, const QString& baseDir,
                              const StreamKindReader& kindOf = MpegVideoKindOf);

// What the image build says before vcdxbuild runs on the description.
struct BuildCheckMessages {
    // Missing files, else links to ids that do not exist, named in one
    // message: the build must not start. Empty when there are none.
    QString Stop;
    // Streams of the wrong kind for the disc type and lists no player
    // reaches, as a question whether to build anyway. Empty when there are
    // none.
    QString Warning;
};
BuildCheckMessages CheckBeforeBuild(const QString& descriptionXml, const QString& baseDir,
                                    const StreamKindReader& kindOf = MpegVideoKindOf);

} // namespace pelm
