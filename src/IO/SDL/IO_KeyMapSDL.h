// SDL key codes to the engine's key numbers (the Windows virtual-key numbering games use).
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

// The engine's key number of an SDL key, 0 when it has none. The left and right modifier keys
// answer their sided numbers (160-165); the unsided number comes from Key_UnsidedModifier.
int Key_FromSDL(SDL_Keycode key);
// The engine's key number of a physical key, for key codes the table does not know (layouts whose
// keys type other characters): the key at that place on a US keyboard. 0 when it has none.
int Key_FromScancode(SDL_Scancode scancode);
// 16 (Shift), 17 (Ctrl) or 18 (Alt) for a sided modifier number, else 0.
int Key_UnsidedModifier(int engineKey);
