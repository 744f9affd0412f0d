#pragma once
// Shows the running player: in a window when the options ask for one or a display exists,
// else headless. A window that cannot be opened falls back to headless unless --window
// demanded it. Returns the process exit code.
#include "engine/frontend/FrontEndOptions.hpp"

namespace Engine {

class Player;

int RunFrontEnd(Player& player, const FrontEndOptions& options);

}  // namespace Engine
