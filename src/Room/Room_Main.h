// Rooms: the templates read from the "ROOM" chunk (or made at run time), and the room states the
// frame loop runs, each a copy of its template with the instances the room places. A room holds
// its size, speed, caption, colour, eight backgrounds, eight views, tiles, creation code, physics
// settings and its two instance lists. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Object/Instance_Room.h"
#include "Room/Room_TileArray.h"
#include "Services/Physics.h"

class CGameInstance;
class IBuffer;

constexpr int32_t ROOM_SLOTS = 8;  // backgrounds and views per room

struct RoomBackground {
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t index = -1;
    float x = 0;
    float y = 0;
    uint8_t tileHorizontally = 1;
    uint8_t tileVertically = 1;
    float hspeed = 0;
    float vspeed = 0;
    float xscale = 1;
    float yscale = 1;
    int32_t blend = 0xFFFFFF;
    float alpha = 1;
};

struct RoomView {
    uint8_t visible = 0;
    int32_t viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32;
    int32_t hspeed = -1, vspeed = -1;
    int32_t object = -1;
    int32_t surface = -1;  // not copied with the room
};

// A placed instance of a room entry; `creationCode` indexes the creation-code table (-1 none).
struct RoomEntryInstance {
    int32_t x = 0, y = 0;
    int32_t object = -1;
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
};

struct RoomEntryTile {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};

// What a room state is built from: the placed instances and tiles. The states made from a template
// share its entry, which lives as long as the last of them; a template made by duplication or
// assignment has a copy of its own.
struct RoomEntry {
    std::vector<RoomEntryInstance> instances;
    std::vector<RoomEntryTile> tiles;
};

class CGameRoom {
public:
    // The defaults of Clear.
    CGameRoom();
    ~CGameRoom();
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;

    // 640 by 480 at speed 30, colour 0xC0C0C0 shown, default backgrounds and views, no entry,
    // caption, creation code or physics; frees both instance lists, the pending ids and the tiles.
    void Clear();
    // Makes this room a copy of `source` (nullptr leaves it cleared). With `createFromEntry`, the
    // entry's instances are created (their ids become the pending creation ids) and its tiles
    // built, the entry shared; otherwise the source's tiles and a copy of its entry are taken.
    // The source's instances are copied too.
    void Assign(const CGameRoom* source, bool createFromEntry);
    // Gives the room an entry of its own, empty.
    void CreateEmptyEntry();
    // Appends a placed instance (next instance id) to the entry; answers the id.
    int32_t AddInstanceEntry(float x, float y, int32_t object);
    // Appends the ids of the entry's placed instances and of the instances of both lists.
    void CollectInstanceIds(std::vector<int32_t>* ids) const;
    // Appends a tile (next tile id) to the entry; answers the id, -1 when the ids are used up.
    int32_t AddTileEntry(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x, float y,
                         int32_t depth, float xscale, float yscale, uint32_t colour);
    void SetCaption(const char* text);
    // A new instance of `object` with the next id in the active list and the id table, with its
    // body in the room's physics world when its object uses physics.
    CGameInstance* AddInstance(float x, float y, int32_t object);
    void DeleteInstance(CGameInstance* instance) { instances.DeleteInstance(instance); }
    void PurgeDeleted() { instances.PurgeDeleted(); }
    void ApplyActivation() { instances.ApplyActivation(); }

    RoomBackground* GetBackground(int32_t i) { return i >= 0 && i < ROOM_SLOTS ? &backgrounds[i] : nullptr; }
    RoomView* GetView(int32_t i) { return i >= 0 && i < ROOM_SLOTS ? &views[i] : nullptr; }
    const std::shared_ptr<RoomEntry>& Entry() const { return m_entry; }
    PhysicsWorldHandle* PhysicsWorld() const { return m_physicsWorld.get(); }
    void SetPhysicsWorld(PhysicsWorldHandle* world);

    // The saved-game record (Room_Save.cpp): caption, size, speed, flags, colour, creation-code
    // text, backgrounds, views, tiles, then the active and the deactivated instances. A room using
    // a physics world cannot be saved: that is reported as a fatal error.
    void Save(IBuffer* buffer) const;
    // Reads a record into this newly constructed room. Tiles keep their saved ids (the tile id
    // counter is not touched). The instances join no object list; with `addToHash` both lists'
    // instances enter the id table and the active ones join their object lists. False for a
    // damaged or truncated record (the room then holds what was read).
    bool Restore(IBuffer* buffer, bool addToHash);

    // Once a step: every background, shown or not, moves by its speed.
    void ScrollBackgrounds();

    // Tiles (Room_Tiles.cpp), in drawing order. Positions change as tiles are added, removed and
    // sorted; ids do not. A tile covers x..x + width * xscale and y..y + height * yscale, whichever
    // way round (a mirrored tile covers the same area as its unmirrored form). A tile pointer
    // holds until the tiles next change.
    // Appends a copy with a new id; nullptr when the ids are used up.
    RoomTile* AddTile(const RoomTile& tile);
    // The tile with `id` (the first in order when several have it), nullptr when none.
    RoomTile* FindTile(int32_t id);
    // The first tile holding the point (right and bottom edges excluded) whose depth is negative
    // (`foreground`) or 0 or more (otherwise); nullptr when none. Visibility does not matter.
    const RoomTile* FindTileAt(int32_t x, int32_t y, bool foreground) const;
    // Of the tiles of exactly `depth` holding the point (right and bottom edges excluded), the
    // one whose centre is nearest; the first of equal distances; nullptr when none.
    const RoomTile* FindTileInLayer(float depth, float x, float y) const;
    // Removes the tile FindTile(id) answers; false when there is none. Later tiles move down one.
    bool DeleteTile(int32_t id);
    // Removes every tile holding the point with all edges included whose depth is 0 or less
    // (`foreground`) or 0 or more (otherwise).
    void DeleteTilesAt(int32_t x, int32_t y, bool foreground);
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    void SetTileLayerDepth(float depth, float newDepth);
    void DeleteTileLayer(float depth);
    // Removes every tile of `depth` holding the point (right and bottom edges excluded).
    void DeleteTileLayerAt(float depth, float x, float y);
    void ClearTiles();
    // Puts the tiles in order of descending depth, equal depths keeping their order; an array
    // already in order is left untouched.
    void SortTiles();
    // The tile at a position (0 drawn first), nullptr outside the array.
    RoomTile* GetTile(int32_t index);
    int32_t TileCount() const { return tiles.Count(); }

    std::string caption;
    bool hasCaption = false;
    int32_t speed = 30;
    int32_t width = 640;
    int32_t height = 480;
    uint8_t persistent = 0;
    uint32_t colour = 0xC0C0C0;
    uint8_t showColour = 1;
    RoomBackground backgrounds[ROOM_SLOTS];
    uint8_t viewsEnabled = 0;
    uint8_t clearViewAreas = 0;
    uint8_t clearDisplay = 0;
    RoomView views[ROOM_SLOTS];
    // The creation code runs only when there is a text (possibly empty) and a unit.
    std::string creationText;
    bool hasCreationText = false;
    int32_t creationCode = -1;  // index into the creation-code table
    uint8_t physicsEnabled = 0;
    int32_t gravityX = 0;
    int32_t gravityY = 0;
    float pixelsToMetres = 0.1f;
    CRoomInstances instances;
    std::vector<int32_t> pendingCreationIds;
    CRoomTileArray tiles;
    std::string name;

private:
    std::shared_ptr<RoomEntry> m_entry;
    PhysicsWorldPtr m_physicsWorld;
};

// ---------------------------------------------------------------------------------------------
// The room table and the room order

// Empties the room table (before the chunks are read) and resets the port scales to 1.
void Room_InitTables();
// Reads a "ROOM" payload lying in an image of `imageSize` bytes, for a data file of layout
// `version`. Every entry is checked first: one that reaches outside the image, names a text that
// does not end in it, holds more than eight backgrounds or views, or names a code id the code chunk
// does not hold refuses the whole chunk with a line naming the chunk and the entry, and the table
// is left as it was.
bool Room_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize, uint8_t version);
// The chunk reader form, for the registered game image.
bool Room_Load(uint8_t* payload, size_t size, uint8_t* image);
// Compiles creation codes given as source text ("Room.<name>", "Instance.<name>.<position>");
// false when a room's own creation code does not compile.
bool Room_Prepare();
// Frees every template and the creation-code table (shutdown).
void Room_FreeAll();

int32_t Room_Count();
CGameRoom* Room_Get(int32_t index);
bool Room_Exists(int32_t index);
const char* Room_GetName(int32_t index);
int32_t Room_Find(const char* name);
int32_t Room_Add();
int32_t Room_Duplicate(int32_t index);
bool Room_Assign(int32_t index, int32_t source);

// The room order (the general information's).
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

int32_t Room_GetLastTileId();
void Room_SetLastTileId(int32_t id);
// The next tile id (the last one plus 1). Tile ids end at INT32_MAX: past it the tile is refused
// with a run-time error that is not fatal, and the answer is -1.
int32_t Room_NextTileId();
