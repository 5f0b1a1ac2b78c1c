#pragma once
// Menu button references that must never name a file or reach a command line
// as they are: each leaves its folder, splits an argument or breaks a line.
#include <array>

namespace pelm::testing {

inline constexpr std::array kHostileReferences = {
    "../../../outside/victim",
    "x\" -o \"evil",
    "/tmp/abs",
    "sub/name",
    "back\\slash",
    "..",
    ".",
    "two words",
    "line\nbreak",
    "tab\there",
};

} // namespace pelm::testing
