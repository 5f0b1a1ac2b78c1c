#pragma once
// The checks of every image build ("Create cue/bin" and the Tools tab's
// build), said to the user through the prompt layer before vcdxbuild runs.
#include <QString>

namespace pelm {

// A description holds a few lines per item of the disc: a file larger than
// this is no description, and is refused unread.
inline constexpr qint64 kMaxDiscDescriptionBytes = qint64(16) << 20;

// The checks of every image build, said to the user: reads the description
// file (raising EInOutError when it cannot, also when it is no regular file),
// shows what stops the build and asks whether to build anyway when lists are
// unreachable. True when the build may start; relative names count from
// `baseDir`.
bool ConfirmBuildChecks(const QString& descriptionPath, const QString& baseDir);

} // namespace pelm
