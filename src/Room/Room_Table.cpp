// The room table, the room order and the preparation of the rooms' creation codes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Code/Code_Compiled.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_UnitNames.h"
#include "Room/Room_Table.h"
#include "Room/Room_Views.h"
#include "Runner/Runner_GameInfo.h"
#include "Object/Object_ResourceFind.h"

namespace {

// A room's index is its position here, and a slot may be null, so loops test each one. The table
// owns the rooms; growing it moves only the pointers, so a CGameRoom* stays valid until its slot
// is replaced or the table is cleared.
std::vector<std::unique_ptr<CGameRoom>> s_rooms;

bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_rooms.size();
}

int32_t AppendNewRoom(std::unique_ptr<CGameRoom> room)
{
    const auto index = static_cast<int32_t>(s_rooms.size());
    // The index is taken before the push, so name and position agree: with five rooms in the table
    // the new one is "__newroom5" at index 5. A name the room already had is overwritten.
    room->name = "__newroom" + std::to_string(index);
    s_rooms.push_back(std::move(room));
    return index;
}

// Compiles a unit of the creation-code table that holds a text; true when there is nothing to do.
bool CompileCode(int32_t index, const char* name)
{
    CCode* code = Code_GetCode(index);
    if (code == nullptr || code->compiled || code->source == nullptr || code->source[0] == '\0')
        return true;
    if (code->Compile(name))
        return true;
    const std::string message = std::string("COMPILATION ERROR in room script\n") + Error_GetLastText();
    // Shown as not fatal; Room_Prepare decides what the failure means for the rest of the work.
    Error_Show(message.c_str(), false);
    return false;
}

const std::vector<int32_t>& Order()
{
    return g_GameInfo.roomOrder;
}

}  // namespace

// Replaces the whole table in one step and destroys the rooms it held, so pointers from Room_Get
// do not outlive this call.
void Room_SetTable(std::vector<std::unique_ptr<CGameRoom>> rooms)
{
    s_rooms = std::move(rooms);
}

void Room_InitTables()
{
    // Unlike Room_FreeAll, this leaves the creation-code table alone.
    s_rooms.clear();
    Room_SetPortScale(1, 1);
}

void Room_FreeAll()
{
    s_rooms.clear();
    Code_FreeCodeTable();
}

bool Room_Prepare()
{
    if (Code_HasBytecode() || Code_HasCompiledTable())
        return true;
    for (const std::unique_ptr<CGameRoom>& room : s_rooms) {
        if (!room)
            continue;
        const std::string roomName = Code_RoomUnitName(room->name);
        // A failure here ends the preparation, while one in an instance's code below never reaches
        // the answer: the function can return true with instance codes left uncompiled.
        if (room->hasCreationText && !room->creationText.empty() && !CompileCode(room->creationCode, roomName.c_str()))
            return false;
        if (!room->Entry())
            continue;
        const std::vector<RoomEntryInstance>& placed = room->Entry()->instances;
        for (size_t i = 0; i < placed.size(); ++i) {
            // The unit name uses the position in the entry, counted from 0, not the instance id.
            const std::string name = Code_InstanceUnitName(room->name, i);
            // The rest of this room's instances are left; the next room is tried.
            if (!CompileCode(placed[i].creationCode, name.c_str()))
                break;
        }
    }
    return true;
}

int32_t Room_Count()
{
    return static_cast<int32_t>(s_rooms.size());
}

CGameRoom* Room_Get(int32_t index)
{
    return InRange(index) ? s_rooms[static_cast<size_t>(index)].get() : nullptr;
}

bool Room_Exists(int32_t index)
{
    return Room_Get(index) != nullptr;
}

const char* Room_GetName(int32_t index)
{
    const CGameRoom* room = Room_Get(index);
    return room != nullptr ? room->name.c_str() : "<undefined>";
}

int32_t Room_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_rooms.size(); ++i) {
        if (s_rooms[i] && s_rooms[i]->name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Room_Add()
{
    auto room = std::make_unique<CGameRoom>();
    // A newly constructed room has no entry; this gives it one for placed instances and tiles.
    room->CreateEmptyEntry();
    // The natively built game's new rooms carry a caption of their own.
    if (Code_GetCompiledProgram() != nullptr)
        room->SetCaption("NewRoom");
    return AppendNewRoom(std::move(room));
}

int32_t Room_Duplicate(int32_t index)
{
    const CGameRoom* source = Room_Get(index);
    if (source == nullptr)
        return -1;
    auto room = std::make_unique<CGameRoom>();
    room->Assign(source, false);
    return AppendNewRoom(std::move(room));
}

bool Room_Assign(int32_t index, int32_t source)
{
    const CGameRoom* from = Room_Get(source);
    // Assigning a room to itself succeeds without a change if it exists: (3, 3) is true when room
    // 3 exists, false when it does not.
    if (from == nullptr || !Room_Exists(index) || index == source)
        return from != nullptr && index == source;
    auto room = std::make_unique<CGameRoom>();
    room->Assign(from, false);  // a template holds no live instances
    // The slot keeps its own name. It is copied before the next line destroys the old room, which
    // also ends any pointer to it.
    room->name = s_rooms[static_cast<size_t>(index)]->name;
    s_rooms[static_cast<size_t>(index)] = std::move(room);
    return true;
}

int32_t Room_First()
{
    return Order().empty() ? -1 : Order().front();
}

int32_t Room_Last()
{
    return Order().empty() ? -1 : Order().back();
}

// Searches from the front, so a room listed twice counts at its first place. In the order 4, 7, 2
// the answer for 7 is 4, and for 4 it is -1.
int32_t Room_Previous(int32_t room)
{
    const std::vector<int32_t>& order = Order();
    const auto found = std::find(order.begin(), order.end(), room);
    if (order.size() < 2 || found == order.end() || found == order.begin())
        return -1;
    return *(found - 1);
}

int32_t Room_Next(int32_t room)
{
    const std::vector<int32_t>& order = Order();
    // Searches from the back, so a room listed twice counts at its last place. One step back on a
    // reverse iterator is one step forward in the order: in 4, 7, 2 the answer for 7 is 2, and for
    // 2, found at rbegin, it is -1.
    const auto found = std::find(order.rbegin(), order.rend(), room);
    if (order.size() < 2 || found == order.rend() || found == order.rbegin())
        return -1;
    return *(found - 1);
}
