// The transitions defined by scripts with transition_define, for the graphics layer that draws
// room transitions.
#pragma once

#include <cstdint>

// The function id (a script's index + 100000, or a builtin row) bound to the kind; -1 when none.
int32_t Game_TransitionFunction(int32_t kind);
// Forgets every definition.
void Game_TransitionClear();
