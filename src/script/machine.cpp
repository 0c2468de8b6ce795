#include "script/machine.h"

namespace orvel {
void RunScript(GameState&) {}
}  // namespace orvel
