#pragma once
// Small MPEG files for disc tests, made once with the real encoders and kept in
// PELM_TEST_CACHE, and the dummy CD-i folder that a VideoCD description names.
#include "DiscFixtures.h"

#include <QString>

namespace pelm::testing {

enum class Media {
    VcdMovie,   // MPEG-1 PAL VideoCD movie, a few seconds
    VcdStill,   // VideoCD still picture (segment)
    SvcdMovie,  // MPEG-2 PAL SVCD movie
    SvcdStill,  // SVCD still picture (segment)
    SvcdAudio,  // SVCD audio-only stream for a still menu
    SvcdMotion, // short SVCD motion menu
};

// Path of the medium, made when it is not in the cache yet. Fails the current
// test (and answers an empty text) when a tool fails.
QString TestMedium(Media medium);

// Makes `appDir`/CDI with dummy cdi_imag.rtf (a multiple of 2336 bytes),
// cdi_text.fnt and cdi_vcd.app.
void MakeCdiFolder(const QString& appDir);

// An empty VideoCD 2.0 project whose image the real vcdxbuild can build: its
// program folder `appDir` gets the CD-i folder, its volume is `volumeId`.
Fixture VcdImageProject(const QString& appDir, const QString& volumeId);

// Runs `program` with `arguments` in `workDir`; answers the exit code (-1 when it
// did not start) and gives its merged output.
int RunTool(const QString& program, const QStringList& arguments, const QString& workDir,
            QString* output = nullptr);

// Fails the current test unless the playback control of the description text
// is whole: every link known, every list reached from the first.
void ExpectWholePlayback(const QString& descriptionText);

// Writes the description of `f` into `dir`, checks its playback control and
// builds x.cue/x.bin there with the real vcdxbuild; false (with the reason in
// the test log) when the write or the build fails.
bool BuildImage(const Fixture& f, const QString& dir);
// Has vcdxrip read `dir`/x.bin back into `ripDir` (made when missing); false
// (with the tool's output in the test log) when it fails.
bool RipImage(const QString& dir, const QString& ripDir);

} // namespace pelm::testing
