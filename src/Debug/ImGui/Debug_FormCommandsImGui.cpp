/*
 * Carries out what the user asks of the debugger form: menu and toolbar commands, wheel turns and
 * copying the messages. Game commands act on g_Run and the Run_ functions, while watch and window
 * commands change the form's state. A command that needs text only records a prompt, which the
 * drawing code opens and answers later. The wheel works from the hover and view data that the last
 * draw left in form->lists.
 */
#include <algorithm>
#include <climits>

#include "Debug/ImGui/Debug_FormImGui.h"
#include "Debug/SDL/Debug_WindowSDL.h"
#include "Run/Run_State.h"

namespace {

bool GameRuns()
{
    return g_Run.runFlag != 0;
}

// The pending flag makes the next draw open the popup once; the text is what its input field
// starts with.
void AskFor(DebugFormRecord* form, DebugPromptKind kind, const std::string& text)
{
    form->prompt = kind;
    form->promptText = text;
    form->promptPending = true;
}

template <typename T> int32_t RowCount(const std::vector<T>& rows)
{
    return static_cast<int32_t>(std::min<size_t>(rows.size(), INT32_MAX));
}

// The rows an info window other than the messages window shows.
const std::vector<DebugRow>* InfoRows(const DebugFormRecord* form, int32_t record)
{
    if (record == kDebugGlobalsWindow)
        return &form->globals;
    if (record == kDebugInstancesWindow)
        return &form->instances;
    // Any other record is taken as an index into the locals, so callers must deal with the
    // messages window and the watch list first.
    return &form->locals[record];
}

}  // namespace

void DebugFormImGui_Command(DebugFormRecord* form, int32_t command)
{
    CDebugFormState& state = form->state;
    switch (command) {
    case kDebugCommandRun:
        if (!GameRuns())
            Run_Quit();
        else if (g_Run.paused != 0)
            Run_Start();
        break;
    case kDebugCommandPause:
        if (GameRuns() && g_Run.paused == 0)
            Run_Pause();
        break;
    case kDebugCommandStep:
        Run_StepWhilePaused();
        break;
    case kDebugCommandRestart:
        if (!GameRuns())
            break;
        DebugWindow_Show(false);
        form->visible = false;
        g_Run.pendingRoom = ROOM_RESTART_GAME;
        // A paused game is started and given one frame at once instead of waiting for the main
        // loop. The run flag is tested again afterwards because it may have changed during that
        // frame.
        if (g_Run.paused != 0) {
            Run_Start();
            Run_Frame();
            if (!GameRuns())
                Run_EndGame();
        }
        break;
    case kDebugCommandStop:
        if (GameRuns())
            Run_Quit();
        break;
    case kDebugCommandAdd:
        AskFor(form, DEBUG_PROMPT_ADD, "");
        break;
    case kDebugCommandChange:
        if (form->selectedWatch >= 0 && form->selectedWatch < static_cast<int32_t>(state.watches.size()))
            AskFor(form, DEBUG_PROMPT_CHANGE, state.watches[static_cast<size_t>(form->selectedWatch)].expression);
        break;
    case kDebugCommandDelete:
        if (form->selectedWatch >= 0 && form->selectedWatch < static_cast<int32_t>(state.watches.size())) {
            state.watches.erase(state.watches.begin() + form->selectedWatch);
            // Keeps the selection on a row after the erase. With three watches and row 2 selected,
            // two remain and min gives 1. Erasing the only watch gives min(0, -1) = -1, which the
            // next line lifts to 0, so an empty list has selection 0 and users of it must check
            // the size.
            form->selectedWatch = std::min<int32_t>(form->selectedWatch, static_cast<int32_t>(state.watches.size()) - 1);
            form->selectedWatch = std::max(form->selectedWatch, 0);
        }
        break;
    case kDebugCommandClear:
        state.watches.clear();
        form->selectedWatch = 0;
        break;
    case kDebugCommandGlobals:
        state.ShowWindow(kDebugGlobalsWindow);
        break;
    case kDebugCommandLocals:
        AskFor(form, DEBUG_PROMPT_LOCALS, "");
        break;
    case kDebugCommandInstances:
        state.ShowWindow(kDebugInstancesWindow);
        break;
    case kDebugCommandMessages:
        state.ShowWindow(kDebugMessagesWindow);
        break;
    default:
        break;
    }
}

// The first hovered list takes the turn and the answer is true; false means that no list was under
// the mouse.
bool DebugFormImGui_Wheel(DebugFormRecord* form, int32_t wheel)
{
    for (int32_t list = 0; list < kDebugLists; ++list) {
        DebugListTrack& track = form->lists[list];
        if (!track.hovered)
            continue;
        int32_t row = -1;
        if (list == kDebugWatchList) {
            form->selectedWatch = DebugForm_WheelWatchRow(form->selectedWatch, RowCount(form->state.watches), wheel);
            row = form->selectedWatch;
        } else if (list == kDebugMessagesWindow) {
            row = DebugForm_WheelMessageRows(&form->selectedMessages, RowCount(form->state.messages), wheel);
        } else {
            int32_t& selected = form->state.windows[list].selectedRow;
            selected = DebugForm_WheelInfoRow(selected, RowCount(*InfoRows(form, list)), wheel);
            row = selected;
        }
        // The scrolling is only stored here; TrackList applies it in the next draw. A row of -1
        // means there is nothing to scroll to.
        track.scrollLines = row >= 0 ? DebugForm_WheelScrollLines(row, track.view) : 0;
        return true;
    }
    return false;
}

// An empty selection copies every message. Rows come out in list order, not in the order they were
// selected, each ending in a newline.
std::string DebugFormImGui_CopyText(const DebugFormRecord& form)
{
    const std::vector<std::string>& rows = form.state.messages;
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (form.selectedMessages.empty() || form.selectedMessages.count(static_cast<int32_t>(i)) != 0)
            text += rows[i] + "\n";
    }
    return text;
}
