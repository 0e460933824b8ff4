/*
 * Draws one dialog form per call as an ImGui window in the middle of the screen and writes the
 * result into the DialogForm. DialogForms_StartState copies the form's defaults into a
 * DialogFormState, the fields edit that copy, and DialogForms_Close moves it back and sets the
 * answer. DialogForms_Draw applies a due script, computes the layout, then draws either the
 * chooser or the prompt with its fields and buttons. Scripted presses wait in scriptPress until
 * DialogForms_Button draws the matching button, so they take the same path as a click.
 */
#include "Dialog/ImGui/Dialog_FormsImGui.h"

#include "Base/Base_Console.h"
#include "Dialog/Dialog_FormLayout.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string_view>

namespace {

constexpr float kButtonWidth = 100.0f;
// Position and size are set anew on each frame, so the user may not change them. The window id
// holds the form's address, which is of no use in a saved settings file.
constexpr ImGuiWindowFlags kFormFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// Callback for DialogForm_Layout. The end pointer is passed on because a string_view need not end
// in a zero.
float MeasureLine(std::string_view line, void*)
{
    return ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
}

// CR LF, lone CR and LF all end a line on screen.
std::string ScreenLines(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back('\n');
            // Skips the LF of a CR LF, so "a\r\nb" becomes two lines and not three.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines.push_back(text[i]);
        }
    }
    return lines;
}

// The question's lines are centred; any text wraps at the form's text width.
void DrawPrompt(const DialogForm& form, const DialogFormLayout& layout, float textWidth)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetCursorPos(ImVec2(style.WindowPadding.x, layout.promptTop));
    ImGui::BeginChild("prompt", ImVec2(textWidth, layout.promptHeight), false);
    const std::string lines = ScreenLines(form.prompt);
    ImGui::PushTextWrapPos(textWidth - style.ScrollbarSize * 0.5f);
    size_t start = 0;
    // `<=` lets the empty piece after a final break be drawn too: "a\n" gives "a" and a blank
    // line, and an empty prompt gives one blank line.
    while (start <= lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        const char* begin = lines.data() + start;
        const float lineWidth = ImGui::CalcTextSize(begin, lines.data() + end).x;
        // A line wider than the text area starts at the left and wraps; centring it would give a
        // negative position.
        if (form.kind == DialogKind::Question && lineWidth < textWidth)
            ImGui::SetCursorPosX((textWidth - lineWidth) * 0.5f);
        ImGui::TextUnformatted(begin, lines.data() + end);
        start = end + 1;
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

// Buttons centred in a row at `top`.
float ButtonsLeft(float formWidth, int count)
{
    // For a form 400 wide, two buttons and spacing 8: (400 - 200 - 8) / 2 = 96, which leaves 96 on
    // the right as well.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    return (formWidth - count * kButtonWidth - (count - 1) * spacing) * 0.5f;
}

void PlaceButton(float top, float left, int index)
{
    ImGui::SetCursorPos(ImVec2(left + index * (kButtonWidth + ImGui::GetStyle().ItemSpacing.x), top));
}

// The first field drawn while focusPending is set takes the focus and clears the flag; in a login
// that is the user name.
void EditField(const char* id, std::string* text, DialogFormState* state, float width, ImGuiInputTextFlags flags)
{
    if (state->focusPending) {
        ImGui::SetKeyboardFocusHere();
        state->focusPending = false;
    }
    ImGui::SetNextItemWidth(width);
    ImGui::InputText(id, text, flags);
}

void ApplyScript(DialogForm* form, DialogFormState* state)
{
    // framesShown counts finished frames, so with scriptAfterFrames 2 the form is drawn twice and
    // the answer applied at the start of the third draw.
    if (!form->scripted || state->scriptApplied || form->framesShown < form->scriptAfterFrames)
        return;
    // Lets the script act only once, and tells the chooser's Confirm that the press came from it.
    state->scriptApplied = true;
    if (form->scriptHasText) {
        // An edit field being edited keeps its own copy of the text: let go of it, so the
        // fields show the scripted text and OK reads it.
        ImGui::ClearActiveID();
        if (form->kind == DialogKind::Login) {
            // "ann<TAB>pw" gives user name "ann" and password "pw". Without a tab the whole text
            // is the user name and the password is empty.
            const size_t tab = form->scriptText.find('\t');
            state->text = form->scriptText.substr(0, tab);
            state->password = tab == std::string::npos ? std::string() : form->scriptText.substr(tab + 1);
        } else {
            state->text = form->scriptText;
        }
    }
    // Only noted here: the button takes it later in this frame, after the fields have been drawn
    // with the scripted text.
    state->scriptPress = form->scriptButton;
}

// Counts only while the form's window or one of its children has the focus; `false` ignores key
// repeat, so a key held down counts once.
bool KeyPressed(ImGuiKey key)
{
    return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

void DrawSimpleForm(DialogForm* form, DialogFormState* state, const DialogFormLayout& layout, float textWidth)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float pad = style.WindowPadding.x;
    switch (form->kind) {
    case DialogKind::Input:
        ImGui::SetCursorPos(ImVec2(pad, layout.fieldsTop));
        EditField("##text", &state->text, state, textWidth, 0);
        break;
    // Takes four rows from fieldsTop: label, field, label, field. The layout's fieldsTop and
    // buttonsTop have to leave room for them.
    case DialogKind::Login: {
        const float row = ImGui::GetFrameHeightWithSpacing();
        ImGui::SetCursorPos(ImVec2(pad, layout.fieldsTop));
        ImGui::TextUnformatted("Username");
        ImGui::SetCursorPos(ImVec2(pad, layout.fieldsTop + row));
        EditField("##username", &state->text, state, textWidth, 0);
        ImGui::SetCursorPos(ImVec2(pad, layout.fieldsTop + 2 * row));
        ImGui::TextUnformatted("Password");
        ImGui::SetCursorPos(ImVec2(pad, layout.fieldsTop + 3 * row));
        ImGui::SetNextItemWidth(textWidth);
        ImGui::InputText("##password", &state->password, ImGuiInputTextFlags_Password);
        break;
    }
    default:
        break;
    }

    const bool enter = KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter);
    const bool escape = KeyPressed(ImGuiKey_Escape);
    if (form->kind == DialogKind::Question) {
        // Neither Escape nor the keyboard closes the question: only its two buttons.
        const float left = ButtonsLeft(layout.width, 2);
        PlaceButton(layout.buttonsTop, left, 0);
        if (DialogForms_Button("Yes", DialogButton::Yes, state, kButtonWidth))
            return DialogForms_Close(form, state, DialogButton::Yes);
        PlaceButton(layout.buttonsTop, left, 1);
        if (DialogForms_Button("No", DialogButton::No, state, kButtonWidth))
            return DialogForms_Close(form, state, DialogButton::No);
    } else if (form->kind == DialogKind::Message) {
        PlaceButton(layout.buttonsTop, ButtonsLeft(layout.width, 1), 0);
        // The button is called first, so it is drawn and takes a scripted press even when Enter is
        // down. Escape does nothing in a message.
        if (DialogForms_Button("OK", DialogButton::Ok, state, kButtonWidth) || enter)
            return DialogForms_Close(form, state, DialogButton::Ok);
    } else {
        const float left = ButtonsLeft(layout.width, 2);
        PlaceButton(layout.buttonsTop, left, 0);
        if (DialogForms_Button("OK", DialogButton::Ok, state, kButtonWidth) || enter)
            return DialogForms_Close(form, state, DialogButton::Ok);
        PlaceButton(layout.buttonsTop, left, 1);
        if (DialogForms_Button("Cancel", DialogButton::Cancel, state, kButtonWidth) || escape)
            return DialogForms_Close(form, state, DialogButton::Cancel);
    }
}

}  // namespace

const char* DialogForms_KindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return "message";
    case DialogKind::Question: return "question";
    case DialogKind::Input: return "input";
    case DialogKind::Login: return "login";
    case DialogKind::Open: return "open";
    case DialogKind::Save: return "save";
    }
    // Reached only by a value that is none of the enumerators.
    return "dialog";
}

DialogFormState DialogForms_StartState(const DialogForm& form)
{
    DialogFormState state;
    // The fields edit these copies, so the form keeps its defaults until it is closed.
    state.text = form.text;
    state.password = form.password;
    if (form.kind == DialogKind::Open || form.kind == DialogKind::Save) {
        // Only the chooser reads the folder and the filters, so the other kinds leave them as they
        // are.
        state.folder = DialogPath_Resolve(form.folder, ".");
        state.filters = DialogFilter_Parse(form.filter);
    }
    return state;
}

bool DialogForms_Button(const char* label, DialogButton button, DialogFormState* state, float width)
{
    // Drawn before the press is looked at, so the button is on screen in the frame that takes a
    // scripted press too.
    const bool clicked = ImGui::Button(label, ImVec2(width, 0));
    if (state->scriptPress == button) {
        // Taken once; left set, it would press again on the next frame or be reported as a button
        // the form lacks.
        state->scriptPress = DialogButton::None;
        return true;
    }
    return clicked;
}

void DialogForms_Close(DialogForm* form, DialogFormState* state, DialogButton button)
{
    // Drops a press still waiting, so nothing carries over past the answer.
    state->scriptPress = DialogButton::None;
    // Setting the answer is what ends the form: the modal loop stops on it and DialogForms_Draw
    // returns at once from then on.
    form->answer = button;
    const bool confirmed = button == DialogButton::Ok || button == DialogButton::Yes;
    if (form->kind == DialogKind::Open || form->kind == DialogKind::Save) {
        // A cancelled chooser returns an empty path, even when a file had been chosen and the
        // replace question was up.
        form->text = confirmed ? state->chosen : std::string();
        return;
    }
    // Cancel and No empty both fields, so typed text does not leave a form that was not confirmed.
    form->text = confirmed ? state->text : std::string();
    form->password = confirmed ? state->password : std::string();
}

// Ends the form instead of leaving it open, since a run without a user would wait on it forever.
// Cancel is the answer for each kind, also for a message or a question, which have no such button.
void DialogForms_CancelUnapplied(DialogForm* form, DialogFormState* state, const char* why)
{
    DebugConsole.Output("Dialog form %s [%s]: the scripted answer cannot be applied (%s); answered Cancel\n",
                        DialogForms_KindName(form->kind), form->caption.c_str(), why);
    DialogForms_Close(form, state, DialogButton::Cancel);
}

void DialogForms_Draw(DialogForm* form, DialogFormState* state)
{
    if (form->answer != DialogButton::None)
        return;
    ApplyScript(form, state);
    // Read after ApplyScript and compared at the end of the frame. A scripted Yes on an input form
    // finds no button, is still there and cancels the form; an OK that the chooser turned into Yes
    // differs and is kept for the next frame.
    const DialogButton pressAtStart = state->scriptPress;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiIO& io = ImGui::GetIO();
    DialogFormMetrics metrics;
    // Each prompt line advances by its height and the spacing between items.
    metrics.lineHeight = ImGui::GetTextLineHeightWithSpacing();
    metrics.titleHeight = ImGui::GetFrameHeight();
    metrics.rowHeight = ImGui::GetFrameHeightWithSpacing();
    metrics.padding = style.WindowPadding.y;
    metrics.maxHeight = io.DisplaySize.y;
    metrics.maxWidth = io.DisplaySize.x;
    // Computed on each frame from the current font and display size, so the form follows a resized
    // window.
    const DialogFormLayout layout = DialogForm_Layout(form->kind, form->prompt, metrics, MeasureLine, nullptr);
    const float textWidth = layout.width - 2 * style.WindowPadding.x;

    // The pivot of 0.5 puts the window's centre, not its corner, at the middle of the display.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(layout.width, layout.height), ImGuiCond_Always);
    // KeyPressed needs the window focused. Forms without an edit field never clear the flag, so
    // they ask again on each frame while it is set.
    if (state->focusPending)
        ImGui::SetNextWindowFocus();
    // The caption shows; the id after "###" keeps each form's window its own.
    const std::string title = form->caption + "###dialogform" + std::to_string(reinterpret_cast<uintptr_t>(form));
    if (ImGui::Begin(title.c_str(), nullptr, kFormFlags)) {
        if (form->kind == DialogKind::Open || form->kind == DialogKind::Save) {
            DialogChooser_Draw(form, state, layout.fieldsTop, layout.buttonsTop, layout.width);
        } else {
            DrawPrompt(*form, layout, textWidth);
            DrawSimpleForm(form, state, layout, textWidth);
        }
    }
    // ImGui wants End after each Begin, whatever Begin returned.
    ImGui::End();
    // Counted after drawing, so the first draw sees 0; the script's delay is measured with it.
    ++form->framesShown;
    // A scripted button the form does not have (a press made during the frame, such as the
    // chooser's replace question, is taken by the next one).
    if (form->answer == DialogButton::None && pressAtStart != DialogButton::None && state->scriptPress == pressAtStart)
        DialogForms_CancelUnapplied(form, state, "the form has no such button");
}
