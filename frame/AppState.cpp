/*
 * Works out the default project file name and the temporary folder from the program state.
 */
#include "frame/AppState.h"

#include "platform/AppFolders.h"

namespace pelm {

QString AppState::defaultProjectFileName() const {
    return AppDir + QStringLiteral("/Noname.ppf");
}

QString AppState::privateTempDir() const {
    return TempDir.isEmpty() ? MakePrivateTempDir() : TempDir;
}

} // namespace pelm
