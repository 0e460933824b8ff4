// The figures of the local debug form's labels, each the text shown (numbers as unsigned
// decimal), and the instance under the mouse in the game, which a Ctrl+click opens in a locals
// window. Main thread only.
#pragma once

#include <string>

class CDebugFormState;
class CGameInstance;

struct DebugFormLabels {
    std::string roomSpeed;      // the builtin fps
    std::string frameRate;      // fps_real truncated
    std::string textureSwaps;   // texture changes of the last frame
    std::string vertexBatches;  // batch draws of the last frame
    std::string instances;      // live active instances of the current room
};

DebugFormLabels DebugForm_Labels(CGameInstance* scratch);
// The mouse label, "mouse id: " and the id of the first live instance under the mouse (nothing
// after the text without one). While a mouse button is held (mouse_button above 0) with Ctrl
// down, that instance's locals window opens.
std::string DebugForm_UpdateMouseInfo(CDebugFormState* state, CGameInstance* scratch);
