/*
 * Draws the open and save forms: a path field, a filter list, the entries of the current folder
 * and a row of buttons. DialogChooser_Draw runs once a frame and works on the DialogFormState,
 * where a press waits in scriptPress until the matching button is drawn. The path field and the
 * list come before the buttons, so Enter or a double click on a file can reach OK in the same
 * frame. OK goes to Confirm, which enters a folder, shows a problem, asks about replacing a file
 * or closes the form with the chosen path.
 */
#include "Dialog/ImGui/Dialog_FormsImGui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr float kChooserButtonWidth = 100.0f;

enum class PathKind { Missing, File, Folder };

PathKind KindOf(const std::string& path)
{
    // The error_code overload does not throw, so a path that cannot be examined counts as missing.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error)
        return PathKind::Missing;
    if (std::filesystem::is_directory(status))
        return PathKind::Folder;
    // Whatever exists and is not a folder counts as a file.
    return std::filesystem::exists(status) ? PathKind::File : PathKind::Missing;
}

// A bare name has an empty parent path, which counts as missing.
bool ParentExists(const std::string& path)
{
    return KindOf(std::filesystem::path(path).parent_path().string()) == PathKind::Folder;
}

void EnterFolder(DialogFormState* state, const std::string& folder)
{
    state->folder = folder;
    // Makes DrawEntries read the folder again on its next run.
    state->listed = false;
    state->problem.clear();
}

// OK: the typed path read in the shown folder. A folder is entered; open takes an existing file;
// save appends the default extension and asks before replacing a file.
void Confirm(DialogForm* form, DialogFormState* state)
{
    // With a scripted form nobody is there to correct the path, so the failures below end it as
    // cancelled instead of showing a problem and waiting.
    const bool scripted = state->scriptApplied && form->scripted;
    std::string path = DialogPath_Resolve(state->folder, state->text);
    // The folder test comes first, so typing the name of an existing folder enters it instead of
    // making a file name of it.
    if (form->kind == DialogKind::Save && KindOf(path) != PathKind::Folder)
        path = DialogPath_WithDefaultExtension(path, form->defaultExtension);
    // Looked up after the extension is added, so the replace question is about the final name. An
    // empty field counts as the current folder, which is then listed afresh.
    const PathKind kind = state->text.empty() ? PathKind::Folder : KindOf(path);
    if (kind == PathKind::Folder) {
        if (scripted)
            return DialogForms_CancelUnapplied(form, state, "no file named");
        EnterFolder(state, state->text.empty() ? state->folder : path);
        state->text.clear();
        return;
    }
    if (form->kind == DialogKind::Open && kind != PathKind::File) {
        if (scripted)
            return DialogForms_CancelUnapplied(form, state, "no such file");
        state->problem = "The file does not exist.";
        return;
    }
    if (form->kind == DialogKind::Save && !ParentExists(path)) {
        if (scripted)
            return DialogForms_CancelUnapplied(form, state, "no such folder");
        state->problem = "The folder does not exist.";
        return;
    }
    // Must be set before the form closes: DialogForms_Close hands out `chosen`, not the typed
    // text, and the replace question shows its name.
    state->chosen = path;
    if (form->kind == DialogKind::Save && kind == PathKind::File) {
        state->confirmReplace = true;
        // The script's OK stands for the answer to the question too.
        if (scripted)
            state->scriptPress = DialogButton::Yes;
        return;
    }
    DialogForms_Close(form, state, DialogButton::Ok);
}

void DrawEntries(DialogForm* form, DialogFormState* state, float height, float width)
{
    // The list is kept between frames and read again only after a change of folder or filter.
    // filterIndex must be a valid index into `filters`.
    if (!state->listed) {
        const int index = state->filterIndex;
        state->entries = DialogFolder_List(state->folder, state->filters[static_cast<size_t>(index)].pattern);
        state->listed = true;
    }
    ImGui::BeginChild("entries", ImVec2(width, height), true);
    ImGui::TextDisabled("%s", state->folder.c_str());
    // A clicked folder is only noted here and entered after the loop; its entries are read on the
    // next draw.
    std::string enter;
    for (const DialogFolderEntry& entry : state->entries) {
        const std::string label = entry.folder ? entry.name + "/" : entry.name;
        const bool selected = !entry.folder && entry.name == state->text;
        if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
            if (entry.folder) {
                enter = entry.name;
            } else {
                state->text = entry.name;
                state->problem.clear();
                // The press is taken by the OK button drawn later in this frame. While the replace
                // question is up there is no OK button, and a press left over would make
                // DialogForms_Draw cancel the form.
                if (ImGui::IsMouseDoubleClicked(0) && !state->confirmReplace)
                    state->scriptPress = DialogButton::Ok;
            }
        }
    }
    ImGui::EndChild();
    if (!enter.empty()) {
        EnterFolder(state, DialogPath_Resolve(state->folder, enter));
        (void)form;
    }
}

}  // namespace

void DialogChooser_Draw(DialogForm* form, DialogFormState* state, float fieldsTop, float buttonsTop, float width)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float pad = style.WindowPadding.x;
    const float inner = width - 2 * pad;
    const float row = ImGui::GetFrameHeightWithSpacing();

    ImGui::SetCursorPos(ImVec2(pad, fieldsTop));
    // Focus is asked for once; repeating it on each frame would keep pulling it back to the path
    // field.
    if (state->focusPending) {
        ImGui::SetKeyboardFocusHere();
        state->focusPending = false;
    }
    ImGui::SetNextItemWidth(inner);
    const bool entered = ImGui::InputText("##path", &state->text, ImGuiInputTextFlags_EnterReturnsTrue);
    if (entered)
        state->scriptPress = DialogButton::Ok;

    ImGui::SetCursorPos(ImVec2(pad, fieldsTop + row));
    ImGui::SetNextItemWidth(inner);
    const DialogFilterEntry& current = state->filters[static_cast<size_t>(state->filterIndex)];
    if (ImGui::BeginCombo("##filter", current.description.c_str())) {
        for (size_t i = 0; i < state->filters.size(); ++i) {
            // ImGui takes the id from "###" on, so filters with the same description stay separate
            // items.
            const std::string label = state->filters[i].description + "###filter" + std::to_string(i);
            if (ImGui::Selectable(label.c_str(), static_cast<int>(i) == state->filterIndex)) {
                state->filterIndex = static_cast<int>(i);
                // The entries are drawn after this list, so the new pattern applies in the same
                // frame.
                state->listed = false;
            }
        }
        ImGui::EndCombo();
    }

    ImGui::SetCursorPos(ImVec2(pad, fieldsTop + 2 * row));
    // The list fills the space from two rows below fieldsTop down to one padding above the
    // buttons.
    DrawEntries(form, state, buttonsTop - style.WindowPadding.y - (fieldsTop + 2 * row), inner);

    const float spacing = style.ItemSpacing.x;
    // Left edge of the first of two right-aligned buttons: width 500, padding 8 and spacing 8 give
    // 500 - 8 - 200 - 8 = 284; the second starts at 392 and ends at 492.
    const float right = width - pad - 2 * kChooserButtonWidth - spacing;
    ImGui::SetCursorPos(ImVec2(pad, buttonsTop + style.FramePadding.y));
    // Yes and No stand in for OK and Cancel while the question is up, and the return below keeps
    // Escape from closing the form.
    if (state->confirmReplace) {
        const std::string question = "Replace " + std::filesystem::path(state->chosen).filename().string() + "?";
        ImGui::TextUnformatted(question.c_str());
        ImGui::SetCursorPos(ImVec2(right, buttonsTop));
        // Yes is reported as OK, the same answer as for a file that needs no question.
        if (DialogForms_Button("Yes", DialogButton::Yes, state, kChooserButtonWidth))
            return DialogForms_Close(form, state, DialogButton::Ok);
        ImGui::SetCursorPos(ImVec2(right + kChooserButtonWidth + spacing, buttonsTop));
        // No only takes the question away; the form stays open with its text and folder.
        if (DialogForms_Button("No", DialogButton::No, state, kChooserButtonWidth))
            state->confirmReplace = false;
        return;
    }
    if (!state->problem.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", state->problem.c_str());
    ImGui::SetCursorPos(ImVec2(right, buttonsTop));
    if (DialogForms_Button("OK", DialogButton::Ok, state, kChooserButtonWidth))
        return Confirm(form, state);
    ImGui::SetCursorPos(ImVec2(right + kChooserButtonWidth + spacing, buttonsTop));
    // The focus test includes child windows, so Escape also works from the entry list; `false`
    // ignores key repeat.
    const bool escape = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
                        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    if (DialogForms_Button("Cancel", DialogButton::Cancel, state, kChooserButtonWidth) || escape)
        DialogForms_Close(form, state, DialogButton::Cancel);
}
