#pragma once
// A stand-in for submux, which does not exist for this system: it appends its
// arguments to `log` (one line a run) and writes input + subtitle bytes into the
// output; it fails (exit 3, no output) when the subtitle's name holds "bad".
#include "TestFiles.h"

namespace pelm::testing {

inline QString SubmuxStandIn(const QString& folder, const QString& log) {
    const QString path = folder + "/submux";
    WriteTestScript(path, ("printf '[%s]' \"$@\" >> '" + log + "'\necho >> '" + log +
                           "'\n"
                           "while [ $# -gt 3 ]; do shift; done\n"
                           "case \"$2\" in *bad*) echo 'cannot read subtitle'; exit 3;; esac\n"
                           "cat \"$1\" \"$2\" > \"$3\"\n")
                              .toUtf8());
    return path;
}

} // namespace pelm::testing
