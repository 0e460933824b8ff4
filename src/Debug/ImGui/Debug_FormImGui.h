// The local debug form drawn with Dear ImGui in its own window: the form with its menu, tool bar,
// labels and watch list, and the info windows inside it. The form's record is shared by its entry
// points and its drawing. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Base/IniFile.h"
#include "Debug/Debug_FormLabels.h"
#include "Debug/Debug_FormRows.h"
#include "Debug/Debug_FormState.h"
#include "Debug/Debug_FormWheel.h"

class CGameInstance;
struct ImGuiContext;

enum DebugPromptKind : int32_t {
    DEBUG_PROMPT_NONE = 0,
    DEBUG_PROMPT_ADD,
    DEBUG_PROMPT_CHANGE,
    DEBUG_PROMPT_LOCALS,
};

// The lists' entries in DebugFormRecord::lists: the info-window records, then the watch list.
constexpr int32_t kDebugWatchList = kDebugWindowRecords;
constexpr int32_t kDebugLists = kDebugWindowRecords + 1;

// A list as last drawn: where it was scrolled and whether the mouse was over it, and the lines
// the wheel asked it to scroll when next drawn.
struct DebugListTrack {
    DebugListView view;
    bool hovered = false;
    int32_t scrollLines = 0;
};

struct DebugFormRecord {
    CDebugFormState state;
    IniFile ini;
    ImGuiContext* imgui = nullptr;
    CGameInstance* scratch = nullptr;
    bool settingsLoaded = false;
    bool visible = false;
    int32_t selectedWatch = 0;
    // The prompt on screen, its text, and whether it is still to be opened.
    DebugPromptKind prompt = DEBUG_PROMPT_NONE;
    std::string promptText;
    bool promptPending = false;
    // The rows of the info windows, refilled each update.
    std::vector<DebugRow> globals;
    std::vector<DebugRow> instances;
    std::vector<DebugRow> locals[kDebugWindowRecords];
    std::set<int32_t> selectedMessages;
    bool messagesFocused = false;
    // The form itself (its watch list) has the keyboard.
    bool formFocused = false;
    DebugListTrack lists[kDebugLists];
    DebugFormLabels labels;
    std::string mouseLabel;
    // Commands chosen in the menu or tool bar, run once the frame is drawn: a step or a restart
    // runs the game, which draws the form again.
    std::vector<int32_t> commands;
    bool drawing = false;
};

// Draws one frame of the form and its windows (the form's GL context is current); the commands
// chosen go to `commands`.
void DebugFormImGui_Draw(DebugFormRecord* form);
// The form's commands (menu and tool bar ids as the form's resources number them).
void DebugFormImGui_Command(DebugFormRecord* form, int32_t command);
// The wheel turned over the form's window: over a list it moves that list's selection (true);
// elsewhere it is left to the window (false).
bool DebugFormImGui_Wheel(DebugFormRecord* form, int32_t wheel);
// The messages to copy: the selected rows, or all when none is selected, each ended by "\n".
std::string DebugFormImGui_CopyText(const DebugFormRecord& form);

constexpr int32_t kDebugCommandRun = 32771;
constexpr int32_t kDebugCommandPause = 32772;
constexpr int32_t kDebugCommandStep = 32773;
constexpr int32_t kDebugCommandRestart = 32774;
constexpr int32_t kDebugCommandStop = 32775;
constexpr int32_t kDebugCommandAdd = 32776;
constexpr int32_t kDebugCommandDelete = 32777;
constexpr int32_t kDebugCommandClear = 32778;
constexpr int32_t kDebugCommandChange = 32779;
constexpr int32_t kDebugCommandGlobals = 32786;
constexpr int32_t kDebugCommandLocals = 32787;
constexpr int32_t kDebugCommandInstances = 32788;
constexpr int32_t kDebugCommandMessages = 32789;
