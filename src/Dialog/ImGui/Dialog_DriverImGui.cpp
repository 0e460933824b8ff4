#include "Dialog/ImGui/Dialog_DriverImGui.h"

#include "Base/Base_Console.h"
#include "Code/Code_Stop.h"
#include "Dialog/ImGui/Dialog_FormsImGui.h"
#include "Dialog/ImGui/Dialog_RenderImGui.h"
#include "Dialog/SDL/Dialog_PumpSDL.h"
#include "Graphics_API/Graphics_Device.h"

#include <imgui.h>

#include <map>

namespace {

// Each shown form's own state, by form. A form seen for the first time (or shown anew) starts
// from its defaults.
std::map<const DialogForm*, DialogFormState> s_states;
// A queued form is on screen and open: its input is the form's alone. Only a flag: the module
// owns the form and may drop it between frames.
bool s_queuedOpen = false;

DialogFormState& StateOf(const DialogForm* form)
{
    auto found = s_states.find(form);
    if (found == s_states.end() || form->framesShown == 0)
        found = s_states.insert_or_assign(form, DialogForms_StartState(*form)).first;
    return found->second;
}

void Forget(const DialogForm* form)
{
    s_states.erase(form);
}

bool TakeModalEvent(const SDL_Event* event)
{
    return DialogImGui_TakeEvent(event);
}

bool CanShow()
{
    return DialogImGui_CanDraw();
}

// One frame of the modal loop into the back buffer: the game's last picture, then the form
// (none: the picture alone), inside a scene of its own unless the game's is open.
void DrawModalFrame(DialogForm* form, DialogFormState* state, const DialogBackground& background)
{
    const bool openScene = g_GraphicsDevice.sceneDepth == 0;
    if (openScene)
        Graphics::BeginScene();
    DialogImGui_NewFrame();
    if (form != nullptr)
        DialogForms_Draw(form, state);
    DialogImGui_Render(&background);
    if (openScene)
        Graphics::EndScene();
}

bool RunModal(DialogForm* form)
{
    if (form == nullptr || !DialogImGui_Ready())
        return false;
    DialogBackground background = DialogImGui_GrabBackground();
    form->framesShown = 0;
    form->answer = DialogButton::None;
    DialogFormState& state = StateOf(form);
    while (form->answer == DialogButton::None) {
        const uint64_t frameStart = DialogPump_Now();
        // The window was closed, or the runner is asked to end (SIGTERM, SIGINT): Cancel, and the
        // game ends after the form through the ordinary shutdown.
        if (DialogPump_Events(TakeModalEvent) || Code_StopRequested()) {
            DialogForms_Close(form, &state, DialogButton::Cancel);
            break;
        }
        DrawModalFrame(form, &state, background);
        Graphics::Present();
        if (form->answer == DialogButton::None)
            DialogPump_WaitFrame(frameStart);
    }
    // The game's picture as it was, without the form.
    if (background.texture != nullptr)
        DrawModalFrame(nullptr, nullptr, background);
    DialogImGui_FreeBackground(&background);
    Forget(form);
    // The window's events that came meanwhile, and a quit, are the game's.
    DialogPump_PutBack();
    return true;
}

void DrawQueued(DialogForm* form)
{
    if (form == nullptr || form->answer != DialogButton::None)
        return;
    if (!DialogImGui_Ready()) {
        DebugConsole.Output("DIALOG %s [%s]: the form cannot be shown; answered Cancel\n",
                            DialogForms_KindName(form->kind), form->caption.c_str());
        form->answer = DialogButton::Cancel;
        form->text.clear();
        form->password.clear();
        return;
    }
    DialogFormState& state = StateOf(form);
    DialogImGui_NewFrame();
    DialogForms_Draw(form, &state);
    DialogImGui_Render(nullptr);
    s_queuedOpen = form->answer == DialogButton::None;
    if (!s_queuedOpen)
        Forget(form);
}

bool FilterEvent(const SDL_Event* event)
{
    if (!s_queuedOpen)
        return false;
    return DialogImGui_TakeEvent(event);
}

void Shutdown()
{
    s_states.clear();
    s_queuedOpen = false;
    DialogImGui_Shutdown();
}

constexpr DialogFormDriver kImGuiForms{CanShow, RunModal, DrawQueued, FilterEvent, Shutdown};

}  // namespace

const DialogFormDriver* DialogForms_ImGuiDriver()
{
    return &kImGuiForms;
}
