// The engine's message boxes are shown by a helper: the program started again in its box part
// (Base_MessageBox.h), a fresh process with a display connection of its own, so the runner's
// window and connection are never touched by the box (nor by its end) and the runner keeps
// running while the box is up. The box (its title, text and buttons) goes to the helper over its
// socket, so a text of any size is shown.
#pragma once

#include <SDL.h>

#include "Support/Posix/Support_ModalHelperPosix.h"

// The helper's answer when the box was closed without a button.
constexpr int kMessageBoxClosed = -1;

// Shows `box` (its window is not used) in the helper and waits for the button pressed, into
// *pressed; kMessageBoxClosed when it was closed without one. MODAL_HELPER_FAILED when no box could
// be shown; MODAL_HELPER_ENDED when keepWaiting ended the wait.
ModalHelperOutcome MessageBox_ShowInHelper(const SDL_MessageBoxData& box, int* pressed, bool (*keepWaiting)());
