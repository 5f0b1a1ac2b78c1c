#include "menugen/MenuGenState.h"

namespace pelm {

MenuGenState MenuGen;

} // namespace pelm
