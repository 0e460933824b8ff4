// One game step as one table: the steps of Run_StepFrame and its event passes in the order they run,
// each with the profiler bar it is drawn in, the section of the debugger's profiler that times it
// and what it does. A pass is followed by the deferred changes, and a room change it asked for ends
// the step after it (the rest of the step, drawing included, is skipped). A step's name is the main
// thread's phase while it runs (Support_Phase.h).
#include <iterator>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "IO/IO_Main.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_Snapshot.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Host.h"
#include "Run/Run_Profiler.h"
#include "Run/Run_Save.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"
#include "Services/Network.h"
#include "Services/Online.h"
#include "Support/Support_Phase.h"
#include "Graphics/Graphics_Interface.h"

namespace {

bool s_anyTimeline = false;     // some instance's timeline ran at the animation step
bool s_physicsStepped = false;  // the motion pass stepped a physics world: no collision pass

// A bar of the on-screen profiler; the rows of one bar run inside it.
struct StepBar {
    const char* name;
    uint32_t colour;  // 0xAARRGGBB
};
constexpr StepBar kInputBar{"IO&Zuka", 0xFF00FF00};
constexpr StepBar kUpdateBar{"Update", 0xFF0000FF};
constexpr StepBar kDrawBar{"Draw", 0xFF00FFFF};
constexpr StepBar kScrollBar{"Scroll", 0xFF008080};

enum class StepKind : uint8_t {
    Step,  // runs; answering false ends the step
    Pass,  // runs, then the deferred changes; a pending room change ends the step
};

struct StepRow {
    const char* name;
    const StepBar* bar;  // nullptr: outside the profiler bars
    int32_t profilerId;  // section (6, id) of the debugger's profiler; -1: none
    StepKind kind;
    bool (*run)();
};

template <void (*Function)()> bool Always()
{
    Function();
    return true;
}

template <int32_t Subtype> bool StepEvents()
{
    Run_StepEvents(Subtype);
    return true;
}

bool QueuedLoad()
{
    Run_ApplyQueuedLoad();
    return true;
}

// The platform builtins' work of the step (the installed program's).
bool ServiceStep()
{
    g_RunHost->serviceStep();
    return true;
}

// The game stands still while its window is not the active one, when the game asks for it.
bool NotFrozen()
{
    return g_GameOptions.freezeWhenInactive == 0 || g_RunHost->windowHasFocus();
}

// The per-instance animation step without its event: previous positions kept, image_index
// advanced and wrapped; answers whether it wrapped (Animation End is due).
bool AdvanceImage(CGameInstance* instance)
{
    instance->i_xprevious = instance->i_x;
    instance->i_yprevious = instance->i_y;
    instance->i_pathpositionprevious = instance->i_pathposition;
    instance->i_imageindex =
        static_cast<float>(static_cast<double>(instance->i_imageindex) + static_cast<double>(instance->i_imagespeed));
    // Without frames there is nothing to wrap: an instance without a sprite raises no Animation End
    // (and needs no look-up to tell).
    const int32_t frames = instance->i_spriteindex < 0 ? 0 : instance->GetImageNumber();
    if (frames <= 0)
        return false;
    if (static_cast<int64_t>(instance->i_imageindex) >= frames) {
        instance->i_imageindex -= static_cast<float>(frames);
    } else if (instance->i_imageindex < 0) {
        instance->i_imageindex += static_cast<float>(frames);
    } else {
        return false;
    }
    return true;
}

bool Animation()
{
    s_anyTimeline = false;
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return true;
    auto animates = [](const CGameInstance* instance) {
        return instance != nullptr && !instance->i_marked && !instance->i_deactivated;
    };
    // Without an Animation End event in any object a wrap runs nothing, and nothing else can
    // change the list: it is walked in place.
    if (!Object_AnyHasEvent(EVENT_OTHER, 7)) {
        // Gathered in a local: a byte stored to the global would be stored at every instance.
        bool anyTimeline = false;
        for (CGameInstance* at : InstanceList_Items(&room->instances.active)) {
            if (!animates(at))
                continue;
            AdvanceImage(at);
            anyTimeline = anyTimeline || at->i_timelinerunning;
        }
        s_anyTimeline = anyTimeline;
        return true;
    }
    // Ids as well as pointers: an Animation End event may create or destroy instances, so once one
    // has run each instance is looked up again; until then the pointers taken are still the
    // instances.
    CInstanceTakenList taken;
    for (CGameInstance* at : InstanceList_Items(&room->instances.active))
        taken.Items().push_back({at->i_id, at});
    bool eventRaised = false;
    for (const InstanceTaken& entry : taken) {
        CGameInstance* instance = eventRaised ? Instance_FindById(entry.id) : entry.instance;
        if (!animates(instance))
            continue;
        if (AdvanceImage(instance)) {
            Event_Perform(instance, instance, EVENT_OTHER, 7);
            eventRaised = true;
        }
        s_anyTimeline = s_anyTimeline || instance->i_timelinerunning;
    }
    return true;
}

bool ServicesPoll()
{
    Network_Process();
    Steam_Update();
    return true;
}

bool Timelines()
{
    if (s_anyTimeline)
        Run_TimelineStep();
    return true;
}

bool Motion()
{
    s_physicsStepped = Run_MotionStep();
    return true;
}

bool Collisions()
{
    if (!s_physicsStepped)
        Run_CollisionEvents();
    return true;
}

bool Purge()
{
    if (CGameRoom* room = Run_CurrentRoom())
        room->PurgeDeleted();
    return true;
}

bool Draw()
{
    if (g_Run.drawEnable != 0) {
        Run_DrawRoom();
        Run_ApplyDeferredChanges();
    }
    return true;
}

bool Scroll()
{
    if (CGameRoom* room = Run_CurrentRoom())
        room->ScrollBackgrounds();
    Run_ApplyDeferredChanges();
    ++g_Run.stepCount;
    return true;
}

bool DebugFormRefresh()
{
    if (g_Options.debugMode != 0 && DebugForm_Exists())
        DebugForm::Update();
    return true;
}

using K = StepKind;

// clang-format off
constexpr StepRow kStep[] = {
    // name                      bar          profiler  kind     what it does
    {"delta time",               nullptr,     -1,       K::Step, Always<Run_TakeStepTime>},
    {"queued saved game",        nullptr,     -1,       K::Step, QueuedLoad},
    {"input",                    &kInputBar,  -1,       K::Step, Always<IO_Update>},
    {"service step",             &kInputBar,  -1,       K::Step, ServiceStep},      
    {"freeze when inactive",     nullptr,     -1,       K::Step, NotFrozen},
    {"animation",                &kUpdateBar, -1,       K::Pass, Animation},
    {"begin step",               &kUpdateBar,  3,       K::Pass, StepEvents<1>},
    {"network and Steam",        &kUpdateBar, -1,       K::Pass, ServicesPoll},
    {"timelines",                &kUpdateBar, -1,       K::Pass, Timelines},
    {"alarms",                   &kUpdateBar,  7,       K::Pass, Always<Run_AlarmEvents>},
    {"keyboard",                 &kUpdateBar, -1,       K::Pass, Always<Run_KeyboardEvents>},
    {"joysticks",                &kUpdateBar, -1,       K::Pass, Always<Run_JoystickEvents>},
    {"mouse",                    &kUpdateBar,  8,       K::Pass, Always<Run_MouseEvents>},
    {"step",                     &kUpdateBar,  3,       K::Pass, StepEvents<0>},
    {"motion",                   &kUpdateBar,  4,       K::Pass, Motion},
    {"other events",             &kUpdateBar,  9,       K::Pass, Always<Run_OtherEvents>},
    {"asynchronous events",      &kUpdateBar, -1,       K::Pass, Always<Run_AsyncEvents>},
    {"collisions",               &kUpdateBar,  0,       K::Pass, Collisions},
    {"end step",                 &kUpdateBar,  3,       K::Pass, StepEvents<2>},
    {"particles",                &kUpdateBar, -1,       K::Step, Always<Particle_UpdateAll>},
    {"purge",                    &kDrawBar,   -1,       K::Step, Purge},
    {"draw",                     &kDrawBar,   -1,       K::Step, Draw},  // Room_Draw times itself
    {"scroll",                   &kScrollBar, -1,       K::Step, Scroll},
    {"debug form",               &kScrollBar, -1,       K::Step, DebugFormRefresh},
};
// clang-format on

bool RunRow(const StepRow& row)
{
    Support_SetPhase(row.name);
    if (row.profilerId < 0)
        return row.run();
    ProfilerScope section(6, row.profilerId);
    return row.run();
}

}  // namespace

bool Run_AnimateInstance(CGameInstance* instance)
{
    if (!AdvanceImage(instance))
        return false;
    Event_Perform(instance, instance, EVENT_OTHER, 7);
    return true;
}

void Run_StepFrame()
{
    const StepBar* open = nullptr;
    for (const StepRow& row : kStep) {
        if (row.bar != open) {
            if (open != nullptr)
                Profiler_EndBar();
            open = row.bar;
            if (open != nullptr)
                Profiler_BeginBar(open->colour, open->name);
        }
        bool goOn = RunRow(row);
        if (row.kind == StepKind::Pass) {
            Run_ApplyDeferredChanges();
            goOn = goOn && g_Run.pendingRoom == ROOM_NONE;
        }
        if (!goOn)
            break;
    }
    if (open != nullptr)
        Profiler_EndBar();
}
