// The surface table: ids, creation, re-creation, resizing and freeing of render-target surfaces,
// and the application surface's size kept in step with its surface.
#include "Graphics/Graphics_Surface.h"

#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_WrappingIds.h"

#include <map>

GR_ApplicationSurfaceState GR_ApplicationSurface;

namespace {

// Ordered by id; records are owned here.
std::map<int32_t, SurfaceRecord> s_surfaces;
// Only a starting point for the search, not a promise that the id is free.
int32_t s_nextId = 0;
// Past INT32_MAX the ids start at 0 again; either way an id still in use is passed over.
constexpr WrappingIdRange kSurfaceIds{0, INT32_MAX};

bool IsApplicationSurface(int32_t id)
{
    // The first test matters when no application surface exists: its id is then -1, and a caller's
    // -1 must not match it.
    return GR_ApplicationSurface.id >= 0 && id == GR_ApplicationSurface.id;
}

void SetApplicationSize(int32_t id, int32_t width, int32_t height)
{
    if (!IsApplicationSurface(id))
        return;
    GR_ApplicationSurface.width = width;
    GR_ApplicationSurface.height = height;
}

void FreeTexture(SurfaceRecord& record)
{
    // Clearing both fields makes a second call harmless. GR_Surface_Resize depends on that, since
    // it releases the texture and GR_Surface_Create then comes through here again.
    if (record.slot >= 0)
        GR_Texture_Free(record.slot);
    record.texture = nullptr;
    record.slot = -1;
}

}  // namespace

int32_t GR_ApplicationSurface_ScriptId()
{
    return GR_ApplicationSurface.id >= 0 ? GR_ApplicationSurface.id : kApplicationSurfaceUnmade;
}

int32_t GR_Surface_CreateTargetSlot(int32_t width, int32_t height, D3DTexture** texture)
{
    *texture = nullptr;
    if (width <= 0 || height <= 0)
        return -1;
    const int32_t slot = GR_Texture_CreateRenderTarget(width, height, true);
    const TextureSlot* record = GR_Texture_GetSlot(slot);
    // A slot that got no device texture is given back, so a refused creation leaves nothing in the
    // texture table.
    if (record == nullptr || record->device == nullptr) {
        GR_Texture_Free(slot);
        return -1;
    }
    *texture = record->device;
    return slot;
}

int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id)
{
    // A negative id asks for a new surface. Any other id must already have a record, so this
    // function re-creates surfaces but never makes one under an id of the caller's choice.
    if (id < 0) {
        id = kSurfaceIds.FirstFree(s_nextId, [](int32_t held) { return s_surfaces.count(held) != 0; });
        if (id < 0)
            return -1;
        // The next search starts behind the id just given: if 5 is taken and 6 is free, this
        // surface gets 6 and the search goes on from 7.
        s_nextId = kSurfaceIds.After(id);
        s_surfaces[id].id = id;
    } else if (s_surfaces.count(id) == 0) {
        return -1;
    }
    SurfaceRecord& record = s_surfaces[id];
    // Re-creating a surface that still has a texture must not lose it.
    FreeTexture(record);
    D3DTexture* texture = nullptr;
    const int32_t slot = GR_Surface_CreateTargetSlot(width, height, &texture);
    if (slot < 0) {
        // This destroys `record`, so nothing after it on this path may use the reference. A failed
        // re-creation loses the surface altogether, and an application surface keeps its id but
        // reports 1 x 1.
        s_surfaces.erase(id);
        SetApplicationSize(id, 1, 1);
        return -1;
    }
    record.slot = slot;
    record.texture = texture;
    record.width = width;
    record.height = height;
    SetApplicationSize(id, width, height);
    return id;
}

int32_t GR_Surface_GetNextId()
{
    return s_nextId;
}

void GR_Surface_SetNextId(int32_t id)
{
    s_nextId = id < 0 ? 0 : id;
}

// The pointer stays valid while other surfaces come and go, because map nodes do not move. It ends
// when this id is erased.
SurfaceRecord* GR_Surface_Find(int32_t id)
{
    auto found = s_surfaces.find(id);
    return found != s_surfaces.end() ? &found->second : nullptr;
}

bool GR_Surface_Exists(int32_t id)
{
    return GR_Surface_Find(id) != nullptr;
}

int32_t GR_Surface_GetWidth(int32_t id)
{
    // Answered from the application state without looking for a record, so after a failed
    // re-creation the answer is 1 and not -1.
    if (IsApplicationSurface(id))
        return GR_ApplicationSurface.width;
    const SurfaceRecord* record = GR_Surface_Find(id);
    return record != nullptr ? record->width : -1;
}

int32_t GR_Surface_GetHeight(int32_t id)
{
    if (IsApplicationSurface(id))
        return GR_ApplicationSurface.height;
    const SurfaceRecord* record = GR_Surface_Find(id);
    return record != nullptr ? record->height : -1;
}

int32_t GR_Surface_GetTexture(int32_t id)
{
    const SurfaceRecord* record = GR_Surface_Find(id);
    return record != nullptr ? record->slot : -1;
}

D3DTexture* GR_Surface_GetDeviceTexture(int32_t id)
{
    const SurfaceRecord* record = GR_Surface_Find(id);
    return record != nullptr ? record->texture : nullptr;
}

SurfaceRecord* GR_Surface_Release(int32_t id)
{
    SurfaceRecord* record = GR_Surface_Find(id);
    if (record == nullptr)
        return nullptr;
    // One reset at most, even if several target indexes hold the surface. It comes before the
    // texture is freed, so the current target is not left on a freed one.
    for (int32_t index = 0; index < 4; ++index) {
        if (GR_Surface_GetTarget(index) == id) {
            GR_Surface_ResetTarget();
            break;
        }
    }
    // Stack levels saved while the surface was bound keep their own reference to its target,
    // so a later reset never binds a freed texture.
    FreeTexture(*record);
    return record;
}

bool GR_Surface_Free(int32_t id, bool force)
{
    if (IsApplicationSurface(id) && !force)
        return false;
    if (GR_Surface_Find(id) == nullptr)
        return false;
    // Drawing already queued may still use this surface's texture, so it is flushed before the
    // texture goes.
    Graphics::Flush();
    GR_Surface_Release(id);
    s_surfaces.erase(id);
    return true;
}

bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height)
{
    Graphics::Flush();
    SurfaceRecord* record = GR_Surface_Release(id);
    if (record == nullptr)
        return false;
    // No texture exists between the release and the creation below, so the old size must not
    // remain.
    record->width = 0;
    record->height = 0;
    SetApplicationSize(id, 1, 1);
    // On failure the create call has erased the record, so resizing to a width of 0, for example,
    // returns false and leaves no surface under this id.
    return GR_Surface_Create(width, height, id) == id;
}

void GR_Surface_FreeAll()
{
    // GR_Surface_Release keeps the records in the map, so the loop's iterators stay valid; the
    // clear afterwards removes them.
    for (auto& [id, record] : s_surfaces)
        GR_Surface_Release(id);
    s_surfaces.clear();
    GR_ApplicationSurface.id = -1;
}

void GR_Surface_FreeGameSurfaces()
{
    if (s_surfaces.empty())
        return;
    Graphics::Flush();
    for (auto at = s_surfaces.begin(); at != s_surfaces.end();) {
        if (IsApplicationSurface(at->first)) {
            ++at;
            continue;
        }
        GR_Surface_Release(at->first);
        // Erasing invalidates the current iterator, so the loop goes on from the one erase
        // returns. The release has to come first, since it finds the record by its id.
        at = s_surfaces.erase(at);
    }
}
