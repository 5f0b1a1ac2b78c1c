#include "frame/AppState.h"

namespace pelm {

AppState App;

QString AppState::defaultProjectFileName() const {
    return AppDir + QStringLiteral("/Noname.ppf");
}

} // namespace pelm
