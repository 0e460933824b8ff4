#include "Debug/ImGui/Debug_FormImGui.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <memory>

#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_Console.h"
#include "Debug/Debug_FormEntries.h"
#include "Debug/SDL/Debug_WindowSDL.h"
#include "LoadSave/LoadSave.h"
#include "Object/Instance_Main.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Profiler.h"
#include "Run/Run_State.h"

namespace {

constexpr const char* kSettingsFile = "Debug.ini";
constexpr const char* kTitle = "Corvantix Debugger";
constexpr int32_t kFormWidth = 480;
constexpr int32_t kFormHeight = 420;
// An info window's size when Debug.ini holds none.
constexpr int32_t kInfoWidth = 300;
constexpr int32_t kInfoHeight = 260;

std::unique_ptr<DebugFormRecord> s_form;

// Makes the form's drawing context current for a scope and puts the previous one back.
class FormContext {
public:
    explicit FormContext(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    ~FormContext() { ImGui::SetCurrentContext(m_previous); }
    FormContext(const FormContext&) = delete;
    FormContext& operator=(const FormContext&) = delete;

private:
    ImGuiContext* m_previous;
};

void FormHide()
{
    if (!s_form)
        return;
    DebugWindow_Show(false);
    s_form->visible = false;
}

void LoadSettings(DebugFormRecord* form)
{
    form->settingsLoaded = true;
    form->visible = true;
    form->scratch = new CGameInstance(0, 0, 0, 0, false);
    // The info windows live inside the form's window: they cascade from its top left corner.
    form->state.form = DebugRect{0, 0, kInfoWidth, kInfoHeight};
    form->state.LoadSettings(form->ini);
    if (!form->state.fpsVisible)
        g_Options.debugDisplayFlags &= ~kOverlayFrameRate;
}

void Refresh(DebugFormRecord* form)
{
    const CDebugFormState& state = form->state;
    if (state.windows[kDebugGlobalsWindow].visible)
        form->globals = DebugForm_GlobalRows(form->scratch);
    if (state.windows[kDebugInstancesWindow].visible)
        form->instances = DebugForm_InstanceRows();
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        if (state.windows[record].visible)
            form->locals[record] = DebugForm_LocalRows(state.windows[record].instanceId);
    }
}

void DrawFrame(DebugFormRecord* form)
{
    FormContext context(form->imgui);
    if (!DebugWindow_Enter())
        return;
    form->drawing = true;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DebugFormImGui_Draw(form);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    DebugWindow_Leave();
    form->drawing = false;
}

// The commands of the frame just drawn, in order; one may end the game and the form with it.
void RunChosenCommands()
{
    while (s_form && !s_form->commands.empty()) {
        const int32_t command = s_form->commands.front();
        s_form->commands.erase(s_form->commands.begin());
        DebugFormImGui_Command(s_form.get(), command);
    }
}

void FormUpdateWatches()
{
    if (s_form && s_form->scratch != nullptr)
        DebugForm_EvaluateWatches(&s_form->state.watches, s_form->scratch);
}

void FormCreate()
{
    if (s_form)
        return;
    if (!DebugWindow_Open(kTitle, kFormWidth, kFormHeight))
        return;
    auto form = std::make_unique<DebugFormRecord>();
    form->ini.OpenFile(kSettingsFile, false);
    form->state.fpsVisible = (g_Options.debugDisplayFlags & kOverlayFrameRate) != 0;
    {
        FormContext context(ImGui::CreateContext());
        form->imgui = ImGui::GetCurrentContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(DebugWindow_Handle()), DebugWindow_Context());
        if (DebugWindow_Enter()) {
            ImGui_ImplOpenGL3_Init("#version 150");
            DebugWindow_Leave();
        }
    }
    s_form = std::move(form);
}

void FormUpdate()
{
    // Code run while the form draws (a watch added at its prompt) may report an error, which
    // updates the form: the frame under way is not begun again.
    if (!s_form || s_form->drawing || g_Run.runFlag == 0 || Run_CurrentRoom() == nullptr)
        return;
    DebugFormRecord* form = s_form.get();
    if (!form->settingsLoaded)
        LoadSettings(form);
    if (!form->visible)
        return;
    form->labels = DebugForm_Labels(form->scratch);
    // The game's input is read at each step: while paused it is not, and a click held when the
    // game paused must not keep opening windows.
    if (g_Run.paused == 0)
        form->mouseLabel = DebugForm_UpdateMouseInfo(&form->state, form->scratch);
    DebugForm_EvaluateWatches(&form->state.watches, form->scratch);
    Refresh(form);
    DrawFrame(form);
    RunChosenCommands();
}

void FormClose()
{
    if (!s_form || s_form->drawing)
        return;
    FormHide();
    if (g_Run.paused != 0)
        g_Run.paused = 0;
    DebugFormRecord* form = s_form.get();
    // The settings go to the save folder whether or not they changed.
    form->state.SaveSettings(&form->ini);
    size_t size = 0;
    char* text = form->ini.Serialise(&size);
    if (!LoadSave_WriteSaveFile(kSettingsFile, text, size))
        DebugConsole.Output("%s cannot be written\n", kSettingsFile);
    MEM_FREE(text);
    {
        FormContext context(form->imgui);
        if (DebugWindow_Enter()) {
            ImGui_ImplOpenGL3_Shutdown();
            DebugWindow_Leave();
        }
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(form->imgui);
    delete form->scratch;
    DebugWindow_Close();
    s_form.reset();
}

void FormFilterMessage(const SDL_Event* event)
{
    if (!s_form || !DebugWindow_OwnsEvent(event))
        return;
    if (DebugWindow_IsCloseRequest(event)) {
        FormClose();
        return;
    }
    DebugFormRecord* form = s_form.get();
    // The wheel over a list moves its selection; the list does not scroll by itself.
    int32_t wheel = 0;
    if (DebugWindow_WheelValue(event, &wheel) && form->prompt == DEBUG_PROMPT_NONE && DebugFormImGui_Wheel(form, wheel))
        return;
    {
        FormContext context(form->imgui);
        ImGui_ImplSDL2_ProcessEvent(event);
    }
    if (DebugWindow_IsCopyKey(event) && form->messagesFocused)
        DebugWindow_SetClipboard(DebugFormImGui_CopyText(*form).c_str());
    else if (DebugWindow_IsDeleteKey(event) && form->prompt == DEBUG_PROMPT_NONE && form->formFocused)
        DebugFormImGui_Command(form, kDebugCommandDelete);
}

bool FormExists()
{
    return s_form != nullptr;
}

void FormEcho(const char* line)
{
    if (!s_form || line == nullptr)
        return;
    DebugForm_AddMessage(&s_form->state.messages, &s_form->selectedMessages, line);
}

constexpr DebugFormEntries kEntries = {FormCreate,        FormUpdate, FormClose,  FormHide,
                                       FormUpdateWatches, FormFilterMessage, FormExists, FormEcho};

}  // namespace

const DebugFormEntries* DebugForm_Entries()
{
    return &kEntries;
}
