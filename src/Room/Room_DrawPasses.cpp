// Drawing one room area: the clear, the backgrounds, the depth-ordered merge of instances, tiles
// and particle systems, the foregrounds and the draw-event passes.
#include "Base/Base_Numeric.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics_API/Graphics_Device.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_Snapshot.h"
#include "Object/Object_Main.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kNoParticleDepth = -100000000.0f;

// The room area being drawn; sprite drawing skips what lies wholly outside it.
void StoreViewRect(const RoomDrawRect& rect)
{
    Sprite_SetCullRect(rect.left, rect.top, rect.right, rect.bottom);
}

bool Drawable(const CGameInstance* instance)
{
    return instance != nullptr && !instance->i_marked && !instance->i_deactivated && instance->i_visible;
}

bool HasEvent(const CGameInstance* instance, int32_t type, int32_t subtype)
{
    const CObjectType* object = Object_FindByIndex(instance->i_objindex);
    return object != nullptr && object->HasEvent(type, subtype);
}

// The active list from the last to the first, read from its array (no walk along the links);
// `drawableOnly` leaves out what is not drawable now. Draw events may create or destroy
// instances: once one has run, each instance is looked up again by its id; until then the
// pointers taken are still the instances.
void TakeActiveDeepestFirst(std::vector<InstanceTaken>* out, bool drawableOnly = false)
{
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    InstanceList& active = room->instances.active;
    // A crowd found without a drawable instance stays so while neither the list nor a flag
    // changes: it is not looked over again.
    if (drawableOnly && room->instances.noneDrawable.Holds(active.version))
        return;
    const std::vector<CGameInstance*>& items = InstanceList_Items(&active);
    if (!drawableOnly)
        out->reserve(items.size());
    const size_t before = out->size();
    for (auto at = items.rbegin(); at != items.rend(); ++at) {
        if (!drawableOnly || Drawable(*at))
            out->push_back({(*at)->i_id, *at});
    }
    if (drawableOnly && out->size() == before)
        room->instances.noneDrawable.Note(active.version);
}

CGameInstance* TakenInstance(const InstanceTaken& taken, bool eventRan)
{
    return eventRan ? Instance_FindById(taken.id) : taken.instance;
}

void SetItemDepth(float depth)
{
    GR_3D_SetDepth(std::min(depth, 11000.0f));
}

// Draws the instance by its Draw event, answering true, or by its sprite.
bool DrawInstance(CGameInstance* instance)
{
    SetItemDepth(instance->i_depth);
    if (HasEvent(instance, EVENT_DRAW, DRAW_NORMAL)) {
        Event_Perform(instance, instance, EVENT_DRAW, DRAW_NORMAL);
        return true;
    }
    CSprite* sprite = Sprite_Get(instance->i_spriteindex);
    if (sprite == nullptr)
        return false;
    // Skeleton sprites draw the animation state of the instance being drawn.
    Sprite_SetDrawingInstance(instance);
    if (instance->i_imagescalex == 1 && instance->i_imagescaley == 1 && instance->i_imageangle == 0 &&
        (instance->i_imageblend & 0xFFFFFF) == 0xFFFFFF && instance->i_imagealpha == 1) {
        sprite->Draw(Num_TruncateToInt32(std::floor(instance->i_imageindex)), instance->i_x, instance->i_y);
    } else {
        sprite->DrawExt(Num_TruncateToInt32(std::floor(instance->i_imageindex)), instance->i_x, instance->i_y,
                        instance->i_imagescalex, instance->i_imagescaley, instance->i_imageangle,
                        static_cast<uint32_t>(instance->i_imageblend), instance->i_imagealpha);
    }
    Sprite_SetDrawingInstance(nullptr);
    return false;
}

bool TileOverlaps(const RoomTile& tile, const RoomDrawRect& rect)
{
    const float x2 = tile.x + static_cast<float>(tile.width) * tile.xscale;
    const float y2 = tile.y + static_cast<float>(tile.height) * tile.yscale;
    const float left = std::min(tile.x, x2);
    const float right = std::max(tile.x, x2);
    const float top = std::min(tile.y, y2);
    const float bottom = std::max(tile.y, y2);
    return right >= static_cast<float>(rect.left) && left <= static_cast<float>(rect.right) &&
           bottom >= static_cast<float>(rect.top) && top <= static_cast<float>(rect.bottom);
}

void DrawTile(const RoomTile& tile, const RoomDrawRect& rect)
{
    SetItemDepth(tile.depth);
    CBackgroundImage* background = Background_Get(tile.background);
    if (background == nullptr || !TileOverlaps(tile, rect))
        return;
    background->DrawPart(static_cast<float>(tile.left), static_cast<float>(tile.top), static_cast<float>(tile.width),
                         static_cast<float>(tile.height), tile.x, tile.y, tile.xscale, tile.yscale,
                         static_cast<uint32_t>(tile.blend), tile.alpha);
}

// The merge of instances, tiles and particle depths, each deepest first. At equal depths particle
// systems come before tiles, instances before tiles, and an instance before particle systems.
void DrawMerged(const RoomDrawRect& rect, bool withTiles, bool withParticles)
{
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    // Without a Draw event no code runs while the room is drawn, so what is not drawable now stays
    // so: a crowd of invisible instances is not even taken.
    CInstanceTakenList taken;
    TakeActiveDeepestFirst(&taken.Items(), !Object_AnyHasEvent(EVENT_DRAW, DRAW_NORMAL));
    bool eventRan = false;
    size_t nextInstance = 0;
    int32_t nextTile = 0;
    float particleDepth = withParticles ? ParticleSystem_MaxDepth() : kNoParticleDepth;
    auto skipToLiveInstance = [&]() -> CGameInstance* {
        while (nextInstance < taken.size()) {
            CGameInstance* instance = TakenInstance(taken[nextInstance], eventRan);
            if (Drawable(instance))
                return instance;
            ++nextInstance;
        }
        return nullptr;
    };
    auto skipToVisibleTile = [&]() -> const RoomTile* {
        while (withTiles && nextTile < room->TileCount()) {
            const RoomTile* tile = room->GetTile(nextTile);
            if (tile != nullptr && tile->visible != 0)
                return tile;
            ++nextTile;
        }
        return nullptr;
    };
    for (;;) {
        CGameInstance* instance = skipToLiveInstance();
        const RoomTile* tile = skipToVisibleTile();
        const bool particles = particleDepth > kNoParticleDepth;
        if (instance == nullptr && tile == nullptr && !particles)
            break;
        if (particles && (instance == nullptr || particleDepth > instance->i_depth) &&
            (tile == nullptr || particleDepth >= tile->depth)) {
            SetItemDepth(particleDepth);
            ParticleSystem_DrawAtDepth(particleDepth);
            particleDepth = ParticleSystem_NextDepthBelow(particleDepth);
        } else if (tile != nullptr && (instance == nullptr || tile->depth > instance->i_depth)) {
            const RoomTile copy = *tile;  // drawing must not see the array move
            ++nextTile;
            DrawTile(copy, rect);
        } else if (instance != nullptr) {
            ++nextInstance;
            eventRan = DrawInstance(instance) || eventRan;
        }
    }
    Graphics::Flush();
}

void DrawBackgrounds(CGameRoom& room, const RoomDrawRect& rect, bool foreground)
{
    for (const RoomBackground& slot : room.backgrounds) {
        if (slot.visible == 0 || (slot.foreground != 0) != foreground)
            continue;
        CBackgroundImage* background = Background_Get(slot.index);
        if (background == nullptr)
            continue;
        background->DrawTiled(slot.x, slot.y, slot.xscale, slot.yscale, slot.tileHorizontally != 0,
                              slot.tileVertically != 0, static_cast<float>(rect.left), static_cast<float>(rect.top),
                              static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top),
                              static_cast<uint32_t>(slot.blend), slot.alpha);
    }
}

}  // namespace

bool Room_PerformDrawEventCleared(const RoomDrawRect& rect, int32_t type, int32_t subtype, bool clear)
{
    StoreViewRect(rect);
    bool cleared = false;
    if (!Object_AnyHasEvent(type, subtype))
        return cleared;
    CInstanceTakenList taken;
    TakeActiveDeepestFirst(&taken.Items());
    bool eventRan = false;
    for (const InstanceTaken& entry : taken) {
        CGameInstance* instance = TakenInstance(entry, eventRan);
        if (!Drawable(instance) || !HasEvent(instance, type, subtype))
            continue;
        if (clear && !cleared) {
            GR_DrawClear(GR_Window_GetColour());
            cleared = true;
        }
        Event_Perform(instance, instance, type, subtype);
        eventRan = true;
    }
    return cleared;
}

void Room_PerformDrawEvent(const RoomDrawRect& rect, int32_t type, int32_t subtype)
{
    Room_PerformDrawEventCleared(rect, type, subtype, false);
}

void Room_DrawView(const RoomDrawRect& rect)
{
    ProfilerScope profile(6, 12);
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    StoreViewRect(rect);
    uint32_t flags = 0;
    uint32_t colour = 0;
    if (GR_3DMode != 0)
        flags |= 2;
    if (room->showColour != 0) {
        flags |= 1;
        colour = 0xFF000000u | (room->colour & 0xFFFFFFu);
    }
    if (flags != 0)
        Graphics::Clear(colour, 1.0f, 0, flags | 2 | 4);

    Room_PerformDrawEvent(rect, EVENT_DRAW, DRAW_BEGIN);
    GR_3D_SetDepth(12000.0f);
    DrawBackgrounds(*room, rect, false);
    const bool particles = ParticleSystem_MaxDepth() > kNoParticleDepth;
    DrawMerged(rect, room->TileCount() > 0, particles);
    GR_3D_SetDepth(-12000.0f);
    DrawBackgrounds(*room, rect, true);
    GR_3D_SetDepth(-13000.0f);
    Room_PerformDrawEvent(rect, EVENT_DRAW, DRAW_END);
}
