#pragma once
// The main window as the menu generator's host: the one place where the
// generator's windows reach the main window's controls.
#include <memory>

namespace pelm {

class GeneratorHost;
class TForm1;

// A host that reads `window` while it lives and stands back once it is gone.
std::shared_ptr<GeneratorHost> MainWindowGeneratorHost(TForm1& window);

} // namespace pelm
