#pragma once
// The folder one menu run writes its work files into: a fresh folder of its
// own in the generator's work folder (`AppDir`/seq), so that neither the
// user's files there (a background sequence, pictures, notes) nor what a run
// that was killed left behind are ever in the way, and the run's end takes
// the whole folder away. The folder is an OwnedFolder: when the program dies
// during a run, the next start removes it (RemoveEndedMenuRuns).
#include "platform/OwnedFolder.h"

#include <QString>
#include <QStringList>

namespace pelm {

class WorkFiles {
public:
    // The run's folder with a trailing "/", made in `parent` (created when
    // missing) on the first call; later calls give the same folder until
    // removeAll(). Raises EInOutError when it cannot be made.
    QString folder(const QString& parent);

    // The folder made, with a trailing "/"; empty when none is.
    QString path() const { return folder_.path(); }

    // Takes the folder away with everything the run wrote into it, however
    // the run ended.
    void removeAll();

private:
    OwnedFolder folder_;
};

// The work folders of menu runs in `AppDir`/seq whose program no longer
// lives; called at the start. Returns the folders removed.
QStringList RemoveEndedMenuRuns(const QString& appDir);

} // namespace pelm
