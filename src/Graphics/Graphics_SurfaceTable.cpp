// The natively built game's surface table: records reused lowest id first, four target slots and
// one saved viewport and projection. Textures are render-target slots of the texture table, so
// the surfaces draw like any texture slot.
#include "Graphics/Graphics_SurfaceTable.h"

#include "Code/Code_Compiled.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_FreeSlots.h"

#include <array>
#include <vector>

namespace {

// Hands out ids for records that each own one render-target texture, and switches drawing between
// those surfaces and the previous target. Ids index s_records, and Find turns an id into a record
// or nullptr, so a freed id names nothing until it is reused. The first SurfaceTable_SetTarget
// pushes one device level and saves the view; further slots share that level, and
// SurfaceTable_ResetTarget pops it and clears all four slots together. Both first compare s_target
// with the device's stack depth, because levels can vanish outside these functions.
struct SurfaceTableRecord {
    int32_t texture = -1;  // texture-table slot
    int32_t width = 0;
    int32_t height = 0;
    bool inUse = false;
};

struct TargetState {
    std::array<int32_t, 4> slots = {-1, -1, -1, -1};
    bool active = false;
    int32_t deviceDepth = 0;                // the device's saved levels once this table entered target mode
    D3DTexture* previousTexture = nullptr;  // what drawing went to before
    // ForgetTargets leaves viewport and viewArea alone, because SurfaceTable_ResetTarget still
    // reads them after calling it.
    int32_t viewport[4] = {0, 0, 0, 0};
    float viewArea[5] = {0, 0, 0, 0, 0};
};

std::vector<SurfaceTableRecord> s_records;
CLowestFreeSlots s_freeSurfaces;  // exactly the records not in use
TargetState s_target;

SurfaceTableRecord* Find(int32_t id)
{
    // The sign test must come before the cast: -1 as size_t would be a huge index. Pointers handed
    // out point into s_records, so an emplace_back can invalidate them.
    if (id < 0 || static_cast<size_t>(id) >= s_records.size() || !s_records[id].inUse)
        return nullptr;
    return &s_records[id];
}

D3DTexture* DeviceTexture(const SurfaceTableRecord* record)
{
    const TextureSlot* slot = record != nullptr ? GR_Texture_GetSlot(record->texture) : nullptr;
    return slot != nullptr ? slot->device : nullptr;
}

void ForgetTargets()
{
    // The previous texture is put back only while active, since otherwise previousTexture is left
    // over from an earlier use.
    if (s_target.active)
        Graphics::CurrentTargetTexture = s_target.previousTexture;
    s_target.slots = {-1, -1, -1, -1};
    s_target.active = false;
}

// The frame end drops every level the device saved; the slots go with them.
void ReconcileSlots()
{
    // With deviceDepth 1, a depth of 0 means this table's level is gone, while a depth of 2 means
    // that something else was pushed on top and the slots still hold.
    if (s_target.active && Graphics::GetRenderTargetStackDepth() < s_target.deviceDepth)
        ForgetTargets();
}

void SaveViewState()
{
    const GraphicsDeviceState& d = g_GraphicsDevice;
    for (int32_t i = 0; i < 4; ++i)
        s_target.viewport[i] = d.viewport[i];
    for (int32_t i = 0; i < 5; ++i)
        s_target.viewArea[i] = d.viewArea[i];
}

bool EnterTargetMode()
{
    // Already active means that the view was saved by an earlier slot; saving again would
    // overwrite it with a surface's own view.
    if (s_target.active)
        return true;
    if (!Graphics::PushRenderTargets())
        return false;
    SaveViewState();
    s_target.previousTexture = Graphics::CurrentTargetTexture;
    s_target.active = true;
    // Read after the push, so the recorded depth includes this table's own level.
    s_target.deviceDepth = Graphics::GetRenderTargetStackDepth();
    return true;
}

// Empties the record but does not return the id to s_freeSurfaces. SurfaceTable_Free does that
// afterwards, and SurfaceTable_Resize only when no new texture can be made.
void ReleaseTexture(int32_t id, SurfaceTableRecord* record)
{
    for (const int32_t held : s_target.slots) {
        if (held == id) {
            // One reset clears every slot, so the search can stop at the first match.
            SurfaceTable_ResetTarget();
            break;
        }
    }
    // The target may still name the surface when the device is gone: it is forgotten with it.
    for (const int32_t held : s_target.slots) {
        if (held == id)
            ForgetTargets();
    }
    // Pending drawing is flushed before the texture it may use is freed.
    Graphics::Flush();
    GR_Texture_Free(record->texture);
    *record = SurfaceTableRecord{};
}

}  // namespace

bool SurfaceTable_Selected()
{
    return Code_GetCompiledProgram() != nullptr;
}

int32_t SurfaceTable_Create(int32_t width, int32_t height)
{
    D3DTexture* device = nullptr;
    // The texture is made before an id is taken, so a failure leaves s_records and s_freeSurfaces
    // unchanged.
    const int32_t texture = GR_Surface_CreateTargetSlot(width, height, &device);
    if (texture < 0)
        return -1;
    const size_t id = s_freeSurfaces.Take(s_records.size());
    // An id equal to the size means that no freed record was available: with 3 records in use, id
    // 3 is appended.
    if (id == s_records.size())
        s_records.emplace_back();
    s_records[id] = SurfaceTableRecord{texture, width, height, true};
    return static_cast<int32_t>(id);
}

bool SurfaceTable_Resize(int32_t id, int32_t width, int32_t height)
{
    SurfaceTableRecord* record = Find(id);
    if (record == nullptr)
        return false;
    ReleaseTexture(id, record);
    D3DTexture* device = nullptr;
    const int32_t texture = GR_Surface_CreateTargetSlot(width, height, &device);
    if (texture < 0) {
        // ReleaseTexture has already emptied the record, so the id has to join the free ones to
        // keep s_freeSurfaces in step.
        s_freeSurfaces.GiveBack(static_cast<size_t>(id));
        return false;
    }
    *record = SurfaceTableRecord{texture, width, height, true};
    return true;
}

bool SurfaceTable_Exists(int32_t id)
{
    return Find(id) != nullptr;
}

int32_t SurfaceTable_GetWidth(int32_t id)
{
    const SurfaceTableRecord* record = Find(id);
    return record != nullptr ? record->width : -1;
}

int32_t SurfaceTable_GetHeight(int32_t id)
{
    const SurfaceTableRecord* record = Find(id);
    return record != nullptr ? record->height : -1;
}

int32_t SurfaceTable_GetTexture(int32_t id)
{
    const SurfaceTableRecord* record = Find(id);
    return record != nullptr ? record->texture : -1;
}

D3DTexture* SurfaceTable_GetDeviceTexture(int32_t id)
{
    return DeviceTexture(Find(id));
}

uint32_t SurfaceTable_GetPixel(int32_t id, int32_t x, int32_t y)
{
    const SurfaceTableRecord* record = Find(id);
    D3DTexture* texture = DeviceTexture(record);
    // Coordinates run from 0 to size - 1: on a 64 wide surface x = 63 is read and x = 64 gives 0.
    // A null record also gives a null texture, so record is not dereferenced then.
    if (texture == nullptr || !Graphics::IsOpen() || x < 0 || y < 0 || x >= record->width || y >= record->height)
        return 0;
    uint32_t* pixel = Graphics::ReadTextureRect(texture, x, y, 1, 1);
    if (pixel == nullptr)
        return 0;
    const uint32_t value = *pixel;
    // The buffer from ReadTextureRect belongs to the caller, so the value is copied out before it
    // is freed.
    MemoryManager::Free(pixel);
    return value;
}

bool SurfaceTable_SetTarget(int32_t slot, int32_t id)
{
    if (slot < 0 || slot > 3 || !Graphics::IsOpen())
        return false;
    ReconcileSlots();
    const SurfaceTableRecord* record = Find(id);
    D3DTexture* texture = DeviceTexture(record);
    if (texture == nullptr)
        return false;
    if (s_target.slots[slot] == id)
        return true;
    Graphics::Flush();
    // Replacing the surface in slot 0 leaves target mode first, which also empties slots 1 to 3.
    // The view from before target mode is thereby restored, and EnterTargetMode saves that one
    // again instead of the old surface's.
    if (slot == 0 && s_target.slots[0] >= 0)
        SurfaceTable_ResetTarget();
    const bool entered = !s_target.active;
    if (!EnterTargetMode())
        return false;
    if (!Graphics::SetRenderTarget(slot, texture)) {
        // Nothing was bound: a mode entered for this call is left again.
        if (entered)
            SurfaceTable_ResetTarget();
        return false;
    }
    // Only slot 0 decides the view and CurrentTargetTexture; the other slots are just bound beside
    // it.
    if (slot == 0) {
        GR_SetViewport(0, 0, record->width, record->height);
        GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(record->width), static_cast<float>(record->height), 0.0f);
        Graphics::CurrentTargetTexture = texture;
    }
    s_target.slots[slot] = id;
    return true;
}

bool SurfaceTable_ResetTarget()
{
    if (!Graphics::IsOpen())
        return false;
    ReconcileSlots();
    if (!s_target.active)
        return false;
    Graphics::Flush();
    const bool left = Graphics::PopRenderTargets();
    // The slots are forgotten even when the pop fails, but the saved view is only applied after a
    // successful pop.
    ForgetTargets();
    if (!left)
        return false;
    GR_SetViewport(s_target.viewport[0], s_target.viewport[1], s_target.viewport[2], s_target.viewport[3]);
    GR_SetViewProjection(s_target.viewArea[0], s_target.viewArea[1], s_target.viewArea[2], s_target.viewArea[3],
                         s_target.viewArea[4]);
    return true;
}

int32_t SurfaceTable_GetTarget(int32_t slot)
{
    return slot >= 0 && slot < 4 ? s_target.slots[slot] : -1;
}

void SurfaceTable_Free(int32_t id)
{
    SurfaceTableRecord* record = Find(id);
    if (record == nullptr)
        return;
    ReleaseTexture(id, record);
    s_freeSurfaces.GiveBack(static_cast<size_t>(id));
}

void SurfaceTable_FreeAll()
{
    // Free ids are skipped by Find inside SurfaceTable_Free. The surfaces go one by one so that
    // targets are reset and textures released before the records are cleared.
    for (size_t id = 0; id < s_records.size(); ++id)
        SurfaceTable_Free(static_cast<int32_t>(id));
    s_records.clear();
    s_freeSurfaces.Clear();
    ForgetTargets();
}

int32_t SurfaceTable_Count()
{
    return static_cast<int32_t>(s_records.size());
}
