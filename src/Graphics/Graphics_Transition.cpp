// Room transitions between two captured pictures. The room drawing refuses to compose into a
// bound surface (it reports an unbalanced surface stack), so each picture is drawn to the back
// buffer as a frame would be and copied from there into its surface.
#include "Graphics/Graphics_Transition.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Draw.h"
#include "Run/Run_State.h"

#include <cmath>
#include <map>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kStartSteps = 80;

// A function of -1 means none, the same answer GR_Transition_GetUser gives for a kind that is not
// registered.
struct UserKind {
    int32_t function = -1;
    std::string name;
};

// Carries a transition from GR_Transition_Start to GR_Transition_Finish. Kind 0 means idle and -1
// means the surfaces could not be made; neither is built in, so Finish then only presents the
// frame. The surfaces from and to are owned here and are -1 when absent.
struct TransitionState {
    int32_t kind = 0;
    int32_t from = -1;
    int32_t to = -1;
    int32_t steps = kStartSteps;
    // User kinds by kind: what scripts see is a table indexed by kind.
    std::map<int32_t, UserKind> user;
    std::function<void(int32_t)> observer;
};

TransitionState s_transition;

int32_t RoundStep(float x)
{
    return static_cast<int32_t>(std::lround(x));
}

// Resetting the id to -1 makes a second call do nothing, so Start, Finish and Reset can each free
// without asking who did it before.
void FreeSurface(int32_t* id)
{
    if (*id >= 0)
        GR_Surface_Free(*id, true);
    *id = -1;
}

// Copies the back buffer into a surface of its size.
void CopyBackBufferInto(int32_t surface)
{
    const SurfaceRecord* record = GR_Surface_Find(surface);
    if (record == nullptr)
        return;
    // Vertices still waiting in the batch must reach the back buffer before it is read.
    Graphics::Flush();
    int32_t width = record->width;
    int32_t height = record->height;
    uint32_t* pixels = Graphics::GrabScreenRect(record->width, record->height, 0, 0, &width, &height);
    // The grab writes back the size it obtained. A picture of another size is dropped, since the
    // update takes its pixels to be the surface's size.
    if (pixels != nullptr && width == record->width && height == record->height)
        GR_Texture_Update(record->slot, pixels);
    MEM_FREE(pixels);
}

void DrawWhole(int32_t surface, float x, float y)
{
    GR_Surface_Draw(surface, x, y);
}

// The part (left, top, width, height) of a surface drawn at its own position.
void DrawPartInPlace(int32_t surface, int32_t left, int32_t top, int32_t width, int32_t height)
{
    GR_Surface_DrawPart(surface, static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                        static_cast<float>(height), static_cast<float>(left), static_cast<float>(top), 1, 1, kWhite, 1);
}

// The revealed span of one axis: from the near edge (1), from the far edge (-1), or all (0).
void RevealSpan(int32_t direction, int32_t size, float t, int32_t* start, int32_t* length)
{
    // With size 640 and t 0.25, 160 pixels show: from 0 for direction 1, from 480 for -1.
    // Direction 0 ignores t and gives all 640.
    const int32_t shown = RoundStep(static_cast<float>(size) * t);
    *start = direction == -1 ? size - shown : 0;
    *length = direction == 0 ? size : shown;
}

// The back buffer size and the two surface ids that the drawing helpers need for one frame.
struct Frame {
    int32_t w, h;
    int32_t from, to;
};

// One of dx and dy is 0, so that axis is shown in full and the other opens with t. Neither picture
// moves: the new one is uncovered over the old.
void Reveal(const Frame& f, int32_t dx, int32_t dy, float t)
{
    DrawWhole(f.from, 0, 0);
    int32_t left = 0, width = 0, top = 0, height = 0;
    RevealSpan(dx, f.w, t, &left, &width);
    RevealSpan(dy, f.h, t, &top, &height);
    DrawPartInPlace(f.to, left, top, width, height);
}

// The new picture starts one full size outside the screen and arrives at 0 when t is 1. With width
// 640, dx 1 and t 0.25 it stands at -480; with push the old one stands at 160, so their edges
// meet.
void Slide(const Frame& f, int32_t dx, int32_t dy, float t, bool push)
{
    const int32_t sw = RoundStep(static_cast<float>(f.w) * t);
    const int32_t sh = RoundStep(static_cast<float>(f.h) * t);
    DrawWhole(f.from, push ? static_cast<float>(sw * dx) : 0.0f, push ? static_cast<float>(sh * dy) : 0.0f);
    DrawWhole(f.to, static_cast<float>((sw - f.w) * dx), static_cast<float>((sh - f.h) * dy));
}

// Opens a centred window on the new picture without scaling it: 640 by 480 at t 0.5 shows 320 by
// 240 from (160, 120).
void Grow(const Frame& f, float t)
{
    DrawWhole(f.from, 0, 0);
    const int32_t left = RoundStep((static_cast<float>(f.w) - static_cast<float>(f.w) * t) / 2.0f);
    const int32_t top = RoundStep((static_cast<float>(f.h) - static_cast<float>(f.h) * t) / 2.0f);
    DrawPartInPlace(f.to, left, top, RoundStep(static_cast<float>(f.w) * t), RoundStep(static_cast<float>(f.h) * t));
}

// The first half of the steps lays strips of the new picture over the old, leaving gaps; the
// second half fills the gaps with a Reveal beneath the strips. With 80 steps and width 640 the
// strips are 8 wide and 16 apart, and at t 0.75 the Reveal has opened 320 pixels.
void Interlace(const Frame& f, int32_t dx, int32_t dy, float t)
{
    const int32_t steps = s_transition.steps;
    const int32_t c = RoundStep(static_cast<float>(steps) * t);
    const int32_t n = steps / 2;
    // The end draws the new picture whole, because rounded strips need not add up to the full size
    // and an odd step count would take the Reveal fraction past 1 (81 steps give 41/40).
    if (c >= steps) {
        DrawWhole(f.to, 0, 0);
        return;
    }
    if (c > n && n > 0)
        Reveal(f, dx, dy, static_cast<float>(c - n) / static_cast<float>(n));
    else
        DrawWhole(f.from, 0, 0);
    const int32_t direction = dx != 0 ? dx : dy;
    const int32_t size = dx != 0 ? f.w : f.h;
    const int32_t strip = RoundStep(static_cast<float>(size) / static_cast<float>(steps));
    for (int32_t i = 0; i <= n; ++i) {
        // Direction 1 adds strips from the near edge, -1 from the far one. At c 20 of n 40 these
        // are strips 0 to 20 or 20 to 40; from c = n on, none is skipped.
        if (direction == 1 ? i > c : i < n - c)
            continue;
        const int32_t at = RoundStep(2.0f * static_cast<float>(i) * static_cast<float>(size) / static_cast<float>(steps));
        if (dx != 0)
            DrawPartInPlace(f.to, at, 0, strip, f.h);
        else
            DrawPartInPlace(f.to, 0, at, f.w, strip);
    }
}

void Rotate(const Frame& f, bool second, float t)
{
    // The angle reaches a full turn at t 1, so the picture ends upright; the square root makes it
    // turn faster early on, with half a turn done at t 0.25.
    float a = std::sqrt(t) * 6.2831855f;
    if (second)
        a = -a;
    DrawWhole(f.from, 0, 0);
    const float hw = static_cast<float>(f.w / 2);
    const float hh = static_cast<float>(f.h / 2);
    // The corner is moved so that the centre of the turned and scaled picture stays at (hw, hh).
    // At t 1 it comes to 0, 0, and the new picture fills the screen.
    const float x = hw - std::sin(a) * t * hh - std::cos(a) * t * hw;
    const float y = hh - std::cos(a) * t * hh + std::sin(a) * t * hw;
    GR_Surface_DrawExt(f.to, x, y, t, t, a * 180.0f / 3.1415927f, kWhite, 1);
}

}  // namespace

void GR_Transition_SetSteps(int32_t steps)
{
    // Kept at 1 or more because Finish and Interlace divide by it.
    s_transition.steps = steps > 0 ? steps : 1;
}

int32_t GR_Transition_GetSteps()
{
    return s_transition.steps;
}

bool GR_Transition_IsBuiltIn(int32_t kind)
{
    return kind >= kTransitionFirstBuiltIn && kind <= kTransitionLastBuiltIn;
}

// Answers for built-in kinds only: a kind registered with GR_Transition_SetUser also gives false,
// so Start takes no picture for it.
bool TransFunctionExists(int32_t kind)
{
    if (GR_Transition_IsBuiltIn(kind))
        return true;
    DebugConsole.Output("TransFunctionExists()\n");
    return false;
}

// Registering a kind again replaces its entry. Numbers 1 to 21 are accepted too, but
// GR_Transition_DrawKind still draws the built-in kind for them.
void GR_Transition_SetUser(int32_t kind, const char* name, int32_t function)
{
    if (kind < 1 || kind > kTransitionLastUserKind)
        return;
    if (name == nullptr) {
        s_transition.user.erase(kind);
        return;
    }
    s_transition.user[kind] = UserKind{function, name};
}

int32_t GR_Transition_GetUser(int32_t kind)
{
    // Uses find because indexing the map would add an empty entry for each unknown kind asked
    // about.
    const auto found = s_transition.user.find(kind);
    return found != s_transition.user.end() ? found->second.function : -1;
}

void GR_Transition_ClearUser()
{
    s_transition.user.clear();
}

bool GR_Transition_Define(int32_t kind, const char* name)
{
    int32_t function = -1;
    // The name is resolved to a function id now; when that fails, an earlier registration of the
    // kind stays.
    if (name == nullptr || !Code_Function_Find(name, &function))
        return false;
    GR_Transition_SetUser(kind, name, function);
    return true;
}

void GR_Transition_UserMissing()
{
    DebugConsole.Output("TransFunctionExists()\n");
    Error_Show("Transition Function does not exist.", false);
}

void GR_Transition_DrawKind(int32_t kind, float t)
{
    Frame f{0, 0, s_transition.from, s_transition.to};
    GR_GetBackBufferSize(&f.w, &f.h);
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4: {
        static constexpr int32_t kReveal[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        Reveal(f, kReveal[kind - 1][0], kReveal[kind - 1][1], t);
        break;
    }
    case 5:
        Grow(f, t);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 17: {
        static constexpr int32_t kSlide[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // Kinds 6 to 9 and 14 to 17 share one direction table, the latter also pushing the old
        // picture out: 8 and 16 both give index 2, down from the top.
        const int32_t i = (kind >= 14 ? kind - 14 : kind - 6);
        Slide(f, kSlide[i][0], kSlide[i][1], t, kind >= 14);
        break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {
        static constexpr int32_t kInterlace[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        Interlace(f, kInterlace[kind - 10][0], kInterlace[kind - 10][1], t);
        break;
    }
    case 18:
    case 19:
        Rotate(f, kind == 19, t);
        break;
    // The old picture stays opaque underneath, so only the new one's alpha has to follow t.
    case 20:
        DrawWhole(f.from, 0, 0);
        GR_Surface_DrawExt(f.to, 0, 0, 1, 1, 0, kWhite, t);
        break;
    // The clear is needed because a single, partly transparent picture is drawn each frame. The
    // old one has alpha 0.5 at t 0.25 and 0 at t 0.5; the new one has 0.5 at t 0.75.
    case 21:
        GR_DrawClear(0);
        if (t <= 0.5f)
            GR_Surface_DrawExt(f.from, 0, 0, 1, 1, 0, kWhite, 1.0f - 2.0f * t);
        else
            GR_Surface_DrawExt(f.to, 0, 0, 1, 1, 0, kWhite, 2.0f * t - 1.0f);
        break;
    default:
        break;
    }
}

bool GR_Transition_Start(int32_t kind)
{
    // Stored before the check, so Finish sees an unknown kind as well and takes its plain path.
    s_transition.kind = kind;
    if (!TransFunctionExists(kind))
        return true;
    int32_t w = 0;
    int32_t h = 0;
    GR_GetBackBufferSize(&w, &h);
    // Surfaces left by a transition that was started but not finished are freed here, before their
    // ids are overwritten.
    FreeSurface(&s_transition.from);
    FreeSurface(&s_transition.to);
    s_transition.from = GR_Surface_Create(w, h, -1);
    s_transition.to = s_transition.from >= 0 ? GR_Surface_Create(w, h, -1) : -1;
    // The second surface is tried only after the first succeeds, so this one test covers both
    // failures.
    if (s_transition.to < 0) {
        FreeSurface(&s_transition.from);
        s_transition.kind = -1;
        return true;
    }
    // The old room as it stands, without the room change that is pending.
    const int32_t pending = g_Run.pendingRoom;
    // Put back straight after the draw, so the room change itself still goes ahead.
    g_Run.pendingRoom = ROOM_NONE;
    Room_Draw();
    g_Run.pendingRoom = pending;
    CopyBackBufferInto(s_transition.from);
    return true;
}

// Expects the new room already drawn in the back buffer. It plays the whole transition before
// returning, presenting each frame itself.
bool GR_Transition_Finish()
{
    DebugConsole.Output("GR_Transition_Finish\n");
    if (!GR_Transition_IsBuiltIn(s_transition.kind)) {
        DebugConsole.Output("TransFunctionExists()\n");
        DebugConsole.Output("FALSE: GR_D3D_Finish_Frame\n");
        const bool result = GR_D3D_Finish_Frame(true);
        DebugConsole.Output("return FALSE\n");
        return result;
    }
    DebugConsole.Output("TF: 1\n");
    // Must come before the loop, whose first frame draws over the back buffer.
    CopyBackBufferInto(s_transition.to);
    const int32_t steps = s_transition.steps;
    DebugConsole.Output("TF: 2  - %d\n", steps);
    // Both ends are included so that t runs from exactly 0 to exactly 1: 80 steps make 81 frames,
    // and frame 20 has t 0.25.
    for (int32_t i = 0; i <= steps; ++i) {
        DebugConsole.Output("TF: 2.1\n");
        GR_D3D_Start_Frame();
        DebugConsole.Output("TF: 2.2\n");
        DebugConsole.Output("TransFunctionExists()\n");
        DebugConsole.Output("TF: 2.3 -2\n");
        GR_Transition_DrawKind(s_transition.kind, static_cast<float>(i) / static_cast<float>(steps));
        DebugConsole.Output("TF: 2.4\n");
        // Submits the frame's batch first, so an observer that reads the back buffer finds this
        // frame in it.
        Graphics::Flush();
        if (s_transition.observer)
            s_transition.observer(i);
        GR_D3D_Finish_Frame(true);
    }
    DebugConsole.Output("TF: 3\n");
    FreeSurface(&s_transition.from);
    DebugConsole.Output("TF: 4\n");
    FreeSurface(&s_transition.to);
    // Back to idle, so a Finish without a new Start only presents.
    s_transition.kind = 0;
    DebugConsole.Output("TF: 5\n");
    return false;
}

int32_t GR_Transition_FromSurface()
{
    return s_transition.from;
}

int32_t GR_Transition_ToSurface()
{
    return s_transition.to;
}

void GR_Transition_SetFrameObserver(std::function<void(int32_t frame)> observer)
{
    s_transition.observer = std::move(observer);
}

void GR_Transition_Reset()
{
    // Both must be freed before the assignment, which forgets their ids. It also drops the user
    // kinds and the observer and sets the steps back to 80.
    FreeSurface(&s_transition.from);
    FreeSurface(&s_transition.to);
    s_transition = TransitionState{};
}
