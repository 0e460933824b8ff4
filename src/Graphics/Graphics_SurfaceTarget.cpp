// The surface target stack: setting a surface as drawing target saves the device targets, the
// viewport, the 2-D view projection and the culling flag, and resetting brings them back.
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"

#include <array>
#include <vector>

// Keeps a stack of drawing states beside the device's own stack of render targets. Setting slot 0
// pushes a device level and an entry with the old view, culling flag and all four target ids;
// GR_Surface_ResetTarget pops both and restores them. Slots 1 to 3 are only bound, without a push,
// and go back to the saved ids when slot 0's level is reset. SyncDepth has to follow each change
// of the stack or of slot 0, as it refreshes the public depth and the current target texture.
uint8_t GR_ViewCullingOff = 0;
int32_t GR_SurfaceStackDepth = 0;

namespace {

constexpr size_t kStackEntries = 36;

struct SurfaceStackEntry {
    int32_t viewport[4];
    int32_t viewArea[5];  // x, y, width, height, angle, each truncated
    int32_t cullingOff;
    int32_t targets[4];
};

std::array<int32_t, 4> s_targets = {-1, -1, -1, -1};
std::vector<SurfaceStackEntry> s_surfaceStack;

// The view area loses its fractions here: an x of 10.75 is restored as 10.
SurfaceStackEntry CurrentState()
{
    const GraphicsDeviceState& d = g_GraphicsDevice;
    SurfaceStackEntry entry{};
    for (int32_t i = 0; i < 4; ++i)
        entry.viewport[i] = d.viewport[i];
    for (int32_t i = 0; i < 5; ++i)
        entry.viewArea[i] = static_cast<int32_t>(d.viewArea[i]);
    entry.cullingOff = GR_ViewCullingOff;
    for (int32_t i = 0; i < 4; ++i)
        entry.targets[i] = s_targets[i];
    return entry;
}

void SyncDepth()
{
    GR_SurfaceStackDepth = static_cast<int32_t>(s_surfaceStack.size());
    Graphics::CurrentTargetTexture = s_targets[0] >= 0 ? GR_Surface_GetDeviceTexture(s_targets[0]) : nullptr;
}

// A scene's end drops every level the device saved; entries saved with them are dropped too.
void ReconcileTargets()
{
    // Only a device depth of 0 counts as dropped; entries stay while any device level remains.
    if (Graphics::GetRenderTargetStackDepth() == 0 && !s_surfaceStack.empty())
        GR_Surface_DropTargets();
}

}  // namespace

int32_t GR_Surface_GetTarget(int32_t index)
{
    return index >= 0 && index < 4 ? s_targets[index] : -1;
}

bool GR_Surface_SetTargetExt(int32_t index, int32_t id)
{
    if (index < 0 || index > 3 || !Graphics::IsOpen())
        return false;
    Graphics::Flush();
    ReconcileTargets();
    const SurfaceRecord* record = GR_Surface_Find(id);
    if (record == nullptr)
        return false;
    // Setting the surface that the slot already holds pushes nothing, so it needs no reset of its
    // own.
    if (s_targets[index] == id)
        return true;
    if (record->texture == nullptr || s_surfaceStack.size() >= kStackEntries)
        return false;
    if (index != 0) {
        if (!Graphics::SetRenderTarget(index, record->texture))
            return false;
        s_targets[index] = id;
        return true;
    }
    if (!Graphics::PushRenderTargets()) {
        Error_Show(kSurfaceStackFullError, false);
        return false;
    }
    // Taken before the new target, view and id are set, so the entry describes what was drawn to
    // before.
    const SurfaceStackEntry saved = CurrentState();
    if (!Graphics::SetRenderTarget(0, record->texture)) {
        // Nothing was bound: the saved level goes again so the stacks stay balanced.
        Graphics::PopRenderTargets();
        return false;
    }
    s_surfaceStack.push_back(saved);
    const int32_t width = record->width;
    const int32_t height = record->height;
    GR_SetViewport(0, 0, width, height);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    s_targets[0] = id;
    GR_ViewCullingOff = 1;
    SyncDepth();
    return true;
}

bool GR_Surface_SetTarget(int32_t id)
{
    return GR_Surface_SetTargetExt(0, id);
}

bool GR_Surface_ResetTarget()
{
    if (!Graphics::IsOpen())
        return false;
    Graphics::Flush();
    ReconcileTargets();
    const int32_t depth = Graphics::GetRenderTargetStackDepth();
    Graphics::PopRenderTargets();
    // An unchanged depth means that the device had nothing to pop, so no entry may be taken off
    // either.
    if (Graphics::GetRenderTargetStackDepth() == depth)
        return false;
    // The device popped a level that has no entry here: slot 0 is cleared, but there is no view to
    // restore.
    if (s_surfaceStack.empty()) {
        s_targets[0] = -1;
        SyncDepth();
        return false;
    }
    const SurfaceStackEntry entry = s_surfaceStack.back();
    s_surfaceStack.pop_back();
    GR_ViewCullingOff = entry.cullingOff != 0 ? 1 : 0;
    // With surface 5 set and then surface 8, the first reset puts 5 back in slot 0 and the second
    // puts back -1.
    for (int32_t i = 0; i < 4; ++i)
        s_targets[i] = entry.targets[i];
    SyncDepth();
    GR_SetViewport(entry.viewport[0], entry.viewport[1], entry.viewport[2], entry.viewport[3]);
    GR_SetViewProjection(static_cast<float>(entry.viewArea[0]), static_cast<float>(entry.viewArea[1]),
                         static_cast<float>(entry.viewArea[2]), static_cast<float>(entry.viewArea[3]),
                         static_cast<float>(entry.viewArea[4]));
    return true;
}

// Pops no device level and restores no view; when ReconcileTargets calls it, the device's levels
// are already gone.
void GR_Surface_DropTargets()
{
    s_surfaceStack.clear();
    s_targets = {-1, -1, -1, -1};
    SyncDepth();
}
