/*
 * Draws the debugger form and its info windows with Dear ImGui, rebuilding them from the form
 * record on each call and writing the user's input back into it. Menu and toolbar clicks only
 * queue commands in form->commands, while prompt answers, row selections and double clicks change
 * the state directly. Each list ends by storing its scroll position and hover state through
 * TrackList, which the wheel handler reads later. DebugFormImGui_Draw must run inside an ImGui
 * frame; it draws the main form first and the info windows after it.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "Base/Base_CommandLineOptions.h"
#include "Debug/Debug_FormRows.h"
#include "Debug/ImGui/Debug_FormImGui.h"
#include "Debug/SDL/Debug_WindowSDL.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Profiler.h"

namespace {

struct ToolButton {
    int32_t command;
    const char* label;
    const char* tooltip;
};

// The buttons appear in table order. A label is also the button's ImGui id, so two buttons must
// not share one.
constexpr ToolButton kToolBar[] = {
    {kDebugCommandRun, ">", "Run"},           {kDebugCommandPause, "||", "Pause"},
    {kDebugCommandStep, ">|", "Step"},        {kDebugCommandRestart, "<<", "Restart"},
    {kDebugCommandStop, "[]", "Stop"},        {kDebugCommandAdd, "+", "Add Watch"},
    {kDebugCommandChange, "~", "Change Watch"}, {kDebugCommandDelete, "-", "Delete Watch"},
    {kDebugCommandClear, "x", "Clear Watches"},
};

void MenuItem(DebugFormRecord* form, const char* label, int32_t command)
{
    // The command is queued, not run, so a Clear picked here cannot empty the watch list while the
    // same draw is still going on.
    if (ImGui::MenuItem(label))
        form->commands.push_back(command);
}

void DrawMenu(DebugFormRecord* form)
{
    // ImGui wants the matching End call for menu bars, menus, tables and popups only when Begin
    // returned true, hence the early return.
    if (!ImGui::BeginMenuBar())
        return;
    if (ImGui::BeginMenu("Game")) {
        MenuItem(form, "Run", kDebugCommandRun);
        MenuItem(form, "Pause", kDebugCommandPause);
        MenuItem(form, "Step", kDebugCommandStep);
        MenuItem(form, "Restart", kDebugCommandRestart);
        MenuItem(form, "Stop", kDebugCommandStop);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Watches")) {
        MenuItem(form, "Add", kDebugCommandAdd);
        MenuItem(form, "Change", kDebugCommandChange);
        MenuItem(form, "Delete", kDebugCommandDelete);
        MenuItem(form, "Clear", kDebugCommandClear);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Tools")) {
        MenuItem(form, "Show Global Variables", kDebugCommandGlobals);
        MenuItem(form, "Show Instance Variables", kDebugCommandLocals);
        MenuItem(form, "Show Instances", kDebugCommandInstances);
        MenuItem(form, "Show Messages", kDebugCommandMessages);
        ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
}

void DrawToolBar(DebugFormRecord* form)
{
    for (const ToolButton& button : kToolBar) {
        if (ImGui::Button(button.label))
            form->commands.push_back(button.command);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", button.tooltip);
        // Keeps the next button on the same line; the NewLine after the loop ends the row that the
        // last button leaves open.
        ImGui::SameLine();
    }
    ImGui::NewLine();
}

void DrawLabels(DebugFormRecord* form)
{
    const DebugFormLabels& labels = form->labels;
    ImGui::TextUnformatted(labels.roomSpeed.c_str());
    ImGui::SameLine(200);
    ImGui::TextUnformatted(labels.frameRate.c_str());
    ImGui::TextUnformatted(labels.textureSwaps.c_str());
    ImGui::SameLine(200);
    ImGui::TextUnformatted(labels.vertexBatches.c_str());
    ImGui::TextUnformatted(labels.instances.c_str());
    ImGui::SameLine(200);
    ImGui::TextUnformatted(form->mouseLabel.c_str());
    // The checkbox edits a local copy, and only a click writes back. Just the frame rate bit is
    // set or cleared, so the other overlay flags survive.
    bool fps = (g_Options.debugDisplayFlags & kOverlayFrameRate) != 0;
    if (ImGui::Checkbox("Display FPS", &fps)) {
        if (fps)
            g_Options.debugDisplayFlags |= kOverlayFrameRate;
        else
            g_Options.debugDisplayFlags &= ~kOverlayFrameRate;
    }
    // Copied on every draw, not just on a click, so the state also follows a flag changed
    // elsewhere.
    form->state.fpsVisible = fps;
}

// Where the first two rows of a list begin (content coordinates), for its row height.
struct RowMeasure {
    // A negative value means that the row was not drawn, which TrackList tests before using the
    // position.
    float first = -1;
    float second = -1;

    // Has to be called once the row's first column is set and before its first widget, because
    // every widget moves the cursor.
    void Note(size_t row)
    {
        if (row == 0)
            first = ImGui::GetCursorPosY();
        else if (row == 1)
            second = ImGui::GetCursorPosY();
    }
};

// Inside a list's scrolling table: scrolls by the lines the wheel asked for and notes where the
// list is scrolled and whether the mouse is over it, for the next wheel turn.
void TrackList(DebugFormRecord* form, int32_t list, const RowMeasure& rows)
{
    DebugListTrack& track = form->lists[list];
    const float padding = ImGui::GetStyle().CellPadding.y;
    // Two drawn rows give the real distance: rows at 25 and 46 make a height of 21. With fewer
    // rows it is estimated from the text height plus the padding above and below.
    const float height =
        rows.first >= 0 && rows.second > rows.first ? rows.second - rows.first : ImGui::GetTextLineHeight() + 2 * padding;
    if (track.scrollLines != 0) {
        // ImGui applies the new position when the window next begins, so the view stored below
        // still describes the old one until the following draw. Scrolling up is held at 0.
        ImGui::SetScrollY(std::max(0.0f, ImGui::GetScrollY() + static_cast<float>(track.scrollLines) * height));
        // Cleared so that one wheel turn scrolls once and not again on every frame.
        track.scrollLines = 0;
    }
    // The noted cursor sits below the cell's padding, so the row itself begins that much higher.
    const float firstTop = rows.first >= 0 ? rows.first - padding : 0;
    const float scroll = ImGui::GetScrollY();
    // Rounding up gives the first row that is wholly visible. With rows 20 high starting at 20, a
    // scroll of 50 gives 30 / 20 = 1.5, so row 2. At scroll 0 the quotient is -1, which is held at
    // 0.
    track.view.top = std::max(0, static_cast<int32_t>(std::ceil((scroll - firstTop) / height)));
    // The header scrolls with the rows, so it takes space only while it is in view. With the same
    // numbers and a window 200 high, scroll 0 leaves 180, or 9 rows, and scroll 50 leaves all 200,
    // or 10.
    const float shown = ImGui::GetWindowHeight() - std::max(0.0f, firstTop - scroll);
    track.view.page = std::max(0, static_cast<int32_t>(shown / height));
    // Inside a table with ScrollY the current window is the table's own scrolling child, so this
    // asks about the list alone. It must therefore run before EndTable.
    track.hovered = ImGui::IsWindowHovered();
}

void DrawWatches(DebugFormRecord* form)
{
    const std::vector<DebugWatch>& watches = form->state.watches;
    if (!ImGui::BeginTable("watches", 2, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY))
        return;
    ImGui::TableSetupColumn("Expressions");
    ImGui::TableSetupColumn("Values");
    ImGui::TableHeadersRow();
    RowMeasure measure;
    for (size_t i = 0; i < watches.size(); ++i) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        measure.Note(i);
        // The index becomes part of the id, so two watches with the same expression remain
        // separate rows.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(watches[i].expression.c_str(), form->selectedWatch == static_cast<int32_t>(i),
                              ImGuiSelectableFlags_SpanAllColumns))
            form->selectedWatch = static_cast<int32_t>(i);
        ImGui::PopID();
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(watches[i].value.c_str());
    }
    TrackList(form, kDebugWatchList, measure);
    ImGui::EndTable();
}

// The prompt of the form's commands, a modal popup with the caption and the prompt text.
void DrawPrompt(DebugFormRecord* form)
{
    // Both arrays are indexed by form->prompt, so their order must follow the DebugPromptKind
    // values. The caption also serves as the popup's id; the full stop is all that keeps the Add
    // and Change popups apart.
    static const char* const kCaptions[] = {"", "Provide an expression", "Provide an expression.",
                                            "Showing Local Variables."};
    static const char* const kPrompts[] = {"", "Please type in the expression", "Please type in the expression",
                                           "Please provide the instance id or object name."};
    if (form->prompt == DEBUG_PROMPT_NONE)
        return;
    const char* caption = kCaptions[form->prompt];
    // The popup is opened once per request. Opening it on every draw would bring it back after it
    // had been closed.
    if (form->promptPending) {
        ImGui::OpenPopup(caption);
        form->promptPending = false;
    }
    // When the popup is no longer open, the request is dropped with it, so no stale prompt kind is
    // left behind.
    if (!ImGui::BeginPopupModal(caption, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        form->prompt = DEBUG_PROMPT_NONE;
        return;
    }
    ImGui::TextUnformatted(kPrompts[form->prompt]);
    // Focus goes to the input field only on the popup's first frame; setting it every frame would
    // keep pulling it away from the buttons.
    if (ImGui::IsWindowAppearing())
        ImGui::SetKeyboardFocusHere();
    const bool entered = ImGui::InputText("##answer", &form->promptText, ImGuiInputTextFlags_EnterReturnsTrue);
    // The button is called first so that it is drawn even on the frame when Enter is pressed; the
    // other order would short-circuit past it.
    const bool ok = ImGui::Button("OK") || entered;
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel");
    if (ok) {
        CDebugFormState& state = form->state;
        if (form->prompt == DEBUG_PROMPT_ADD) {
            state.watches.push_back(DebugWatch{form->promptText, ""});
        } else if (form->prompt == DEBUG_PROMPT_CHANGE) {
            // The popup stays open over many frames, so the selection is checked again here and
            // not trusted from when the command was given.
            if (form->selectedWatch >= 0 && form->selectedWatch < static_cast<int32_t>(state.watches.size()))
                // A watch set again is run again, though it ran out before.
                state.watches[static_cast<size_t>(form->selectedWatch)] = DebugWatch{form->promptText, ""};
        } else {
            state.OpenLocals(form->promptText.c_str());
        }
        // A changed watch list is evaluated straight away, so the new entry has its value by the
        // next draw. Opening a locals window changes no watch.
        if (form->prompt != DEBUG_PROMPT_LOCALS)
            DebugForm_EvaluateWatches(&state.watches, form->scratch);
    }
    if (ok || cancel) {
        form->prompt = DEBUG_PROMPT_NONE;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Appends the watch with an empty value and, unlike the prompt, does not evaluate it here.
void AddWatch(DebugFormRecord* form, const std::string& expression)
{
    form->state.watches.push_back(DebugWatch{expression, ""});
}

// The rows of an info window; a double click answers the row's index.
int32_t DrawRows(DebugFormRecord* form, int32_t record, const std::vector<DebugRow>& rows, int32_t columns)
{
    // The selection lives in the window's state, where the wheel handler moves the same row.
    int32_t* selected = &form->state.windows[record].selectedRow;
    int32_t clicked = -1;
    if (!ImGui::BeginTable("rows", columns, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY))
        return clicked;
    RowMeasure measure;
    for (size_t i = 0; i < rows.size(); ++i) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        measure.Note(i);
        ImGui::PushID(static_cast<int>(i));
        // AllowDoubleClick makes the Selectable report the second press as well, which is why the
        // double click is tested inside this branch. The first press has already selected the row.
        if (ImGui::Selectable(rows[i].name.c_str(), *selected == static_cast<int32_t>(i),
                              ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
            *selected = static_cast<int32_t>(i);
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                clicked = static_cast<int32_t>(i);
        }
        ImGui::PopID();
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(rows[i].value.c_str());
        if (columns > 2) {
            ImGui::TableSetColumnIndex(2);
            ImGui::TextUnformatted(rows[i].extra.c_str());
        }
    }
    TrackList(form, record, measure);
    ImGui::EndTable();
    // The row is handed back only after the table is closed, so the caller acts on it when the
    // loop over the rows is done.
    return clicked;
}

void DrawMessages(DebugFormRecord* form)
{
    const std::vector<std::string>& rows = form->state.messages;
    if (!ImGui::BeginTable("rows", 1, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY))
        return;
    RowMeasure measure;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<int32_t>(i);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        measure.Note(i);
        ImGui::PushID(row);
        // Read before the clear below, so the click toggles the row's earlier state. With rows 1
        // and 3 selected, a plain click on 3 leaves nothing selected, Ctrl-click on 3 leaves row
        // 1, and a plain click on 5 leaves only row 5.
        const bool selected = form->selectedMessages.count(row) != 0;
        if (ImGui::Selectable(rows[i].c_str(), selected)) {
            if (!ImGui::GetIO().KeyCtrl)
                form->selectedMessages.clear();
            if (selected)
                form->selectedMessages.erase(row);
            else
                form->selectedMessages.insert(row);
        }
        ImGui::PopID();
    }
    TrackList(form, kDebugMessagesWindow, measure);
    ImGui::EndTable();
}

void DrawInfoWindow(DebugFormRecord* form, int32_t record)
{
    DebugInfoWindow& window = form->state.windows[record];
    if (!window.visible)
        return;
    const DebugRect& rect = window.rect;
    // The stored rectangle is applied only when the window appears. After that the user moves and
    // sizes it freely, and the result is stored again below.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(rect.left), static_cast<float>(rect.top)), ImGuiCond_Appearing);
    // A narrow or empty rectangle still opens at no less than 160 by 120.
    ImGui::SetNextWindowSize(
        ImVec2(static_cast<float>(std::max(rect.right - rect.left, 160)), static_cast<float>(std::max(rect.bottom - rect.top, 120))),
        ImGuiCond_Appearing);
    bool open = true;
    // ImGui takes the id from the part after ###, so the title can change while the window keeps
    // its identity. The names must therefore differ between windows.
    const std::string title = window.title + "###" + window.name;
    if (ImGui::Begin(title.c_str(), &open)) {
        // OK (Enter) or Cancel (Escape) hides the window, as its close box does.
        if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::GetIO().WantTextInput &&
            (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) ||
             ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
             ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false)))
            open = false;
        if (record == kDebugGlobalsWindow) {
            const int32_t clicked = DrawRows(form, record, form->globals, 2);
            if (clicked >= 0)
                AddWatch(form, form->globals[static_cast<size_t>(clicked)].name);
        } else if (record == kDebugInstancesWindow) {
            const int32_t clicked = DrawRows(form, record, form->instances, 3);
            if (clicked >= 0)
                form->state.OpenLocals(form->instances[static_cast<size_t>(clicked)].name.c_str());
        } else if (record == kDebugMessagesWindow) {
            // Updated only while the window's contents are drawn, so hiding the window has to
            // clear it separately below.
            form->messagesFocused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
            DrawMessages(form);
        } else {
            const int32_t clicked = DrawRows(form, record, form->locals[record], 2);
            if (clicked >= 0) {
                // Builds an expression tied to the instance: id 100003 and variable hp give
                // (100003).hp. A text longer than 319 characters is cut to fit the buffer.
                char watch[320];
                snprintf(watch, sizeof(watch), "(%d).%s", window.instanceId,
                         form->locals[record][static_cast<size_t>(clicked)].name.c_str());
                AddWatch(form, watch);
            }
        }
    }
    // Position and size refer to the current window, so they must be read before End.
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    window.rect = DebugRect{static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.x + size.x),
                            static_cast<int32_t>(at.y + size.y)};
    // Unlike tables and popups, a window needs End even when Begin returned false.
    ImGui::End();
    // Hiding comes last, after the rectangle has been stored, so a window shown again appears
    // where it was closed.
    if (!open) {
        window.visible = false;
        if (record == kDebugMessagesWindow)
            form->messagesFocused = false;
    }
}

}  // namespace

void DebugFormImGui_Draw(DebugFormRecord* form)
{
    const ImGuiIO& io = ImGui::GetIO();
    // Lists not drawn this frame are under no mouse.
    for (DebugListTrack& track : form->lists)
        track.hovered = false;
    // Cleared first because it is set only when the form's window is really drawn.
    form->formFocused = false;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // The form covers the whole display, so NoBringToFrontOnFocus is needed to keep a click on it
    // from covering the info windows.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_MenuBar |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("Corvantix Debugger", nullptr, flags)) {
        form->formFocused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
        DrawMenu(form);
        DrawToolBar(form);
        DrawLabels(form);
        DrawWatches(form);
        DrawPrompt(form);
    }
    ImGui::End();
    // Visibility is read as each record's turn comes, so a locals window opened by a double click
    // in this loop shows in the same draw if its record is still ahead, otherwise in the next.
    for (int32_t record = 0; record <= kDebugLastLocalsWindow; ++record)
        DrawInfoWindow(form, record);
}
