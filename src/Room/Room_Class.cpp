// The room record: defaults, the template copy and the entry additions.
#include <climits>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Services/Physics.h"

namespace {

// The last id handed out. Room_NextTileId increments before returning, so the first new tile gets
// 10000001 unless Room_SetLastTileId has moved the counter.
int32_t s_lastTileId = 10000000;

// Alpha is the top byte, scaled to 0..1: 0x80FFFFFF gives 128 / 255, about 0.502.
float AlphaOf(uint32_t colour)
{
    return static_cast<float>(colour >> 24) / 255.0f;
}

// Drops the alpha byte, so the result is never negative: 0xFF102030 becomes 0x102030.
int32_t BlendOf(uint32_t colour)
{
    return static_cast<int32_t>(colour & 0xFFFFFFu);
}

int32_t Truncate(float value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, ends here too;
    // casting NaN or an out-of-range float to an integer is undefined.
    if (!(value > static_cast<float>(INT32_MIN)))
        return INT32_MIN;
    // As a float INT32_MAX rounds up to 2147483648, so the largest value that passes is
    // 2147483520, which fits.
    if (!(value < static_cast<float>(INT32_MAX)))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t Room_GetLastTileId()
{
    return s_lastTileId;
}

void Room_SetLastTileId(int32_t id)
{
    s_lastTileId = id;
}

int32_t Room_NextTileId()
{
    // Tested before the increment, which would overflow. The counter stays where it is, so later
    // calls fail too until Room_SetLastTileId lowers it.
    if (s_lastTileId == INT32_MAX) {
        Error_ShowAction("Tile ids are used up: no more tiles can be added.", false);
        return -1;
    }
    return ++s_lastTileId;
}

CGameRoom::CGameRoom()
{
    Clear();
}

CGameRoom::~CGameRoom() = default;

// The room takes over the world and gives up its hold on the earlier one; nullptr leaves it
// without a world.
void CGameRoom::SetPhysicsWorld(PhysicsWorldHandle* world)
{
    m_physicsWorld.reset(world);
}

void CGameRoom::Clear()
{
    m_entry.reset();
    caption.clear();
    hasCaption = false;
    width = 640;
    height = 480;
    speed = 30;
    persistent = 0;
    colour = 0xC0C0C0;
    showColour = 1;
    creationText.clear();
    hasCreationText = false;
    creationCode = -1;
    physicsEnabled = 0;
    for (RoomBackground& background : backgrounds)
        background = RoomBackground{};
    viewsEnabled = 0;
    clearViewAreas = 0;
    clearDisplay = 0;
    for (RoomView& view : views) {
        // Resetting the view would lose its surface, so it is saved and put back. Assign does the
        // same, so a copied room never takes over the source's surfaces.
        const int32_t surface = view.surface;
        view = RoomView{};
        view.surface = surface;
    }
    instances.FreeActiveInstances();
    instances.FreeDeactivatedInstances();
    pendingCreationIds.clear();
    tiles.Clear();
}

// Rebuilds this room from source, or leaves it at the defaults when source is nullptr. With
// createFromEntry and an entry present, instances and tiles are built from the entry's records;
// otherwise the source's tiles are copied. The source's live instances are copied either way. The
// source must be another room, since Clear runs before anything is read from it.
void CGameRoom::Assign(const CGameRoom* source, bool createFromEntry)
{
    Clear();
    if (source == nullptr)
        return;
    caption = source->caption;
    hasCaption = source->hasCaption;
    creationText = source->creationText;
    hasCreationText = source->hasCreationText;
    width = source->width;
    height = source->height;
    speed = source->speed;
    persistent = source->persistent;
    colour = source->colour;
    showColour = source->showColour;
    creationCode = source->creationCode;
    physicsEnabled = source->physicsEnabled;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    pixelsToMetres = source->pixelsToMetres;
    for (int32_t i = 0; i < ROOM_SLOTS; ++i)
        backgrounds[i] = source->backgrounds[i];
    viewsEnabled = source->viewsEnabled;
    clearViewAreas = source->clearViewAreas;
    clearDisplay = source->clearDisplay;
    for (int32_t i = 0; i < ROOM_SLOTS; ++i) {
        const int32_t surface = views[i].surface;
        views[i] = source->views[i];
        views[i].surface = surface;
    }
    // Copied before any instance is built, because CreatePhysicsBody below is handed this room's
    // own world.
    if (source->m_physicsWorld)
        m_physicsWorld.reset(g_PhysicsDriver->worldCopy(source->m_physicsWorld.get()));
    // A room state built from its template shares the template's entry; a template copied from
    // another gets an entry of its own, so that adding to one leaves the other as it was.
    if (createFromEntry || !source->m_entry)
        m_entry = source->m_entry;
    else
        m_entry = std::make_shared<RoomEntry>(*source->m_entry);

    if (createFromEntry && m_entry) {
        pendingCreationIds.reserve(m_entry->instances.size());
        for (const RoomEntryInstance& placed : m_entry->instances) {
            // A record with a negative object makes no instance and leaves no pending id.
            if (placed.object < 0)
                continue;
            auto* instance = new CGameInstance(static_cast<float>(placed.x), static_cast<float>(placed.y), placed.id,
                                               placed.object, true);
            instance->creationCode = Code_GetCode(placed.creationCode);
            instance->SetXScale(placed.xscale);
            instance->SetYScale(placed.yscale);
            instance->i_imageblend = BlendOf(placed.colour);
            instance->i_imagealpha = AlphaOf(placed.colour);
            instance->SetAngle(placed.rotation);
            instance->CreatePhysicsBody(m_physicsWorld.get());
            InstanceList_InsertByDepth(&instances.active, instance);
            InstanceHash_Insert(instance->i_id, instance);
            // Keeps the order of the entry's records, whatever place the instance took in the
            // active list.
            pendingCreationIds.push_back(instance->i_id);
        }
        for (const RoomEntryTile& entry : m_entry->tiles) {
            RoomTile tile;
            tile.x = static_cast<float>(entry.x);
            tile.y = static_cast<float>(entry.y);
            tile.background = entry.background;
            tile.left = entry.left;
            tile.top = entry.top;
            tile.width = entry.width;
            tile.height = entry.height;
            tile.depth = static_cast<float>(entry.depth);
            tile.id = entry.id;
            tile.xscale = entry.xscale;
            tile.yscale = entry.yscale;
            tile.blend = BlendOf(entry.colour);
            tile.alpha = AlphaOf(entry.colour);
            tiles.Append(tile);
        }
    } else {
        // Also reached when createFromEntry is set but the source has no entry.
        tiles = source->tiles;
    }

    // The copies keep their originals' ids and are entered in the id table under them. They join
    // whatever instances the entry has just produced.
    for (CGameInstance* at = source->instances.active.first; at != nullptr; at = at->next) {
        auto* copy = new CGameInstance(at->i_x, at->i_y, at->i_id, at->i_objindex, false);
        copy->CopyFrom(*at, true);
        InstanceList_InsertByDepth(&instances.active, copy);
        InstanceHash_Insert(copy->i_id, copy);
    }
    // Deactivated instances are appended, so they keep the source's order instead of being placed
    // by depth.
    for (CGameInstance* at = source->instances.deactivated.first; at != nullptr; at = at->next) {
        auto* copy = new CGameInstance(at->i_x, at->i_y, at->i_id, at->i_objindex, false);
        copy->CopyFrom(*at, false);
        InstanceList_Append(&instances.deactivated, copy);
        InstanceHash_Insert(copy->i_id, copy);
    }
}

// Replaces only this room's pointer; a room that shared the old entry keeps it.
void CGameRoom::CreateEmptyEntry()
{
    m_entry = std::make_shared<RoomEntry>();
}

CGameInstance* CGameRoom::AddInstance(float x, float y, int32_t object)
{
    CGameInstance* instance = instances.AddInstance(x, y, object);
    instance->CreatePhysicsBody(m_physicsWorld.get());
    return instance;
}

int32_t CGameRoom::AddInstanceEntry(float x, float y, int32_t object)
{
    if (!m_entry)
        CreateEmptyEntry();
    RoomEntryInstance placed;
    placed.id = Instance_TakeNextId();
    // Held by the entry now, outside the id table until the room starts.
    Instance_NoteHeldIdsChanged();
    placed.object = object;
    placed.x = Truncate(x);
    placed.y = Truncate(y);
    m_entry->instances.push_back(placed);
    return placed.id;
}

// Appends without clearing ids first. An instance built from a record still in the entry is listed
// twice, once from the entry and once from its list, so callers must accept duplicates.
void CGameRoom::CollectInstanceIds(std::vector<int32_t>* ids) const
{
    if (m_entry) {
        for (const RoomEntryInstance& placed : m_entry->instances)
            ids->push_back(placed.id);
    }
    for (const InstanceList* list : {&instances.active, &instances.deactivated}) {
        for (const CGameInstance* at = list->first; at != nullptr; at = at->next)
            ids->push_back(at->i_id);
    }
}

int32_t CGameRoom::AddTileEntry(int32_t background, int32_t left, int32_t top, int32_t tileWidth, int32_t tileHeight,
                                float x, float y, int32_t depth, float xscale, float yscale, uint32_t tileColour)
{
    if (!m_entry)
        CreateEmptyEntry();
    RoomEntryTile tile;
    tile.id = Room_NextTileId();
    // The id is taken before the record is stored, so running out of ids leaves the tile list
    // unchanged.
    if (tile.id < 0)
        return -1;
    tile.background = background;
    tile.left = left;
    tile.top = top;
    tile.width = tileWidth;
    tile.height = tileHeight;
    tile.x = Truncate(x);
    tile.y = Truncate(y);
    tile.depth = depth;
    tile.xscale = xscale;
    tile.yscale = yscale;
    tile.colour = tileColour;
    m_entry->tiles.push_back(tile);
    return tile.id;
}

void CGameRoom::SetCaption(const char* text)
{
    // The flag tells a caption of no characters from nullptr, since both leave the string empty.
    hasCaption = text != nullptr;
    caption = text != nullptr ? text : "";
}
