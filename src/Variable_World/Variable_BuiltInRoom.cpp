// The builtin variables of the current room: the room itself, its instances, its eight
// backgrounds and its eight views. Without a current room the reads give the values of a new
// room and the writes change nothing.

#include "Code/Code_Error.h"
#include "Object/Instance_Room.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

using G = CGameInstance;

// The id instance_id reads past the list.
constexpr int32_t kNoInstance = -4;

// What a room reads as before the first room starts.
const CGameRoom& DefaultRoom()
{
    // Created by the first read that finds no current room and not deleted, so references to it
    // stay valid until the process ends.
    static const CGameRoom* room = new CGameRoom();  // kept for the process
    return *room;
}

// For reads only. Setters ask Run_CurrentRoom themselves and skip the write on nullptr; if they
// wrote to the fallback, the change would show up in each later read made without a room.
const CGameRoom& ReadRoom()
{
    const CGameRoom* room = Run_CurrentRoom();
    return room != nullptr ? *room : DefaultRoom();
}

// --- The room

bool GetRoom(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, Run_CurrentRoomIndex());
}

// A room change at the end of the step, requested as room_goto does; a room that does not exist
// ends the game.
bool SetRoom(G*, int32_t, const ScriptValue* value)
{
    Run_RoomGoto(BuiltIn_Round(value));
    return true;
}

bool GetRoomFirst(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, Room_First());
}

bool GetRoomLast(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, Room_Last());
}

bool GetInstanceCount(G*, int32_t, ScriptValue* out)
{
    const CRoomInstances* room = Instance_CurrentRoom();
    // Counts the active list alone, the same list that instance_id indexes, so a script can loop
    // from 0 to instance_count - 1.
    return BuiltIn_Result(out, room != nullptr ? room->active.count : 0);
}

bool GetInstanceId(G*, int32_t index, ScriptValue* out)
{
    // By position in the list's array: a loop over instance_id reads each in constant time.
    CRoomInstances* room = Instance_CurrentRoom();
    // The negative check must come before the cast to size_t below, which would turn -1 into a
    // huge position.
    if (room == nullptr || index < 0)
        return BuiltIn_Result(out, kNoInstance);
    const std::vector<CGameInstance*>& active = InstanceList_Items(&room->active);
    const auto at = static_cast<size_t>(index);
    // With three active instances, index 2 gives the third one's id and index 3 gives -4. The list
    // is read afresh on each call, so a position can name another instance once the list has
    // changed.
    return BuiltIn_Result(out, at < active.size() ? active[at]->i_id : kNoInstance);
}

// Room fields read as a real and written rounded / on-off by rounding.
// The reader, which the machine also calls directly, and the getter on it.
template <typename T, T CGameRoom::*Field> double ReadRoomField(G*)
{
    // The conversion to double is exact for the field types used here: uint8_t, int32_t and
    // uint32_t all fit without loss.
    return static_cast<double>(ReadRoom().*Field);
}

// Goes through the reader so that a read by the getter and a direct read by the machine cannot
// give different values.
template <typename T, T CGameRoom::*Field> bool GetRoomField(G* self, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, ReadRoomField<T, Field>(self));
}

// The number is rounded first, so 0.3 becomes 0 and switches the flag off. The instance flags use
// BuiltIn_NonZero instead, so the two helpers should not be swapped.
template <uint8_t CGameRoom::*Field> bool SetRoomFlag(G*, int32_t, const ScriptValue* value)
{
    if (CGameRoom* room = Run_CurrentRoom())
        room->*Field = BuiltIn_ByRounding(value) ? 1 : 0;
    // Reports success even without a room: the write is dropped without an error, unlike the
    // instance setters, which return false when they have no instance.
    return true;
}

bool GetCaption(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, ReadRoom().caption.c_str());
}

bool SetCaption(G*, int32_t, const ScriptValue* value)
{
    // Uses the room's own SetCaption and does not assign the field, while GetCaption reads the
    // caption field directly.
    if (CGameRoom* room = Run_CurrentRoom())
        room->SetCaption(BuiltIn_Text(value));
    return true;
}

// Rounds before checking, so 0.4 becomes 0 and is refused. The check also comes before the room
// lookup, so a bad value shows the message and returns false even when there is no room to change.
bool SetSpeed(G*, int32_t, const ScriptValue* value)
{
    const int32_t speed = BuiltIn_Round(value);
    if (speed < 1) {
        Error_ShowAction("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (CGameRoom* room = Run_CurrentRoom())
        room->speed = speed;
    return true;
}

bool SetColour(G*, int32_t, const ScriptValue* value)
{
    // Rounded as a signed number and then reinterpreted as unsigned, so -1 is stored as 4294967295
    // and reads back as that positive number.
    if (CGameRoom* room = Run_CurrentRoom())
        room->colour = static_cast<uint32_t>(BuiltIn_Round(value));
    return true;
}

// --- Backgrounds and views: the array index picks one of eight (anything else the first).

template <typename Slot> const Slot& ReadSlot(int32_t index);
// Backgrounds and views are separate arrays of the room, so each slot type has its own
// specialisation, and the templates below work for both. BuiltIn_Slot limits the index before the
// array is touched.
template <> const RoomBackground& ReadSlot<RoomBackground>(int32_t index)
{
    return ReadRoom().backgrounds[BuiltIn_Slot(index, ROOM_SLOTS)];
}
template <> const RoomView& ReadSlot<RoomView>(int32_t index)
{
    return ReadRoom().views[BuiltIn_Slot(index, ROOM_SLOTS)];
}

template <typename Slot> Slot* WriteSlot(int32_t index);
// Returns nullptr without a room where ReadSlot falls back to the default room. Callers must test
// the result, and that test is what keeps the default room unchanged.
template <> RoomBackground* WriteSlot<RoomBackground>(int32_t index)
{
    CGameRoom* room = Run_CurrentRoom();
    return room != nullptr ? &room->backgrounds[BuiltIn_Slot(index, ROOM_SLOTS)] : nullptr;
}
template <> RoomView* WriteSlot<RoomView>(int32_t index)
{
    CGameRoom* room = Run_CurrentRoom();
    return room != nullptr ? &room->views[BuiltIn_Slot(index, ROOM_SLOTS)] : nullptr;
}

// T must be the exact type of the field, since it is part of the member pointer's type. The result
// is passed on as a double whatever T is.
template <typename Slot, typename T, T Slot::*Field> bool GetSlot(G*, int32_t index, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(ReadSlot<Slot>(index).*Field));
}

// Keeps fractions: 10.5 written to background_x reads back as 10.5. Values that single precision
// cannot hold exactly are rounded to the nearest float.
template <typename Slot, float Slot::*Field> bool SetSlotFloat(G*, int32_t index, const ScriptValue* value)
{
    if (Slot* slot = WriteSlot<Slot>(index))
        slot->*Field = BuiltIn_Float(value);
    return true;
}

// For whole-number fields: 10.6 written to view_xview is stored, and read back, as 11.
template <typename Slot, int32_t Slot::*Field> bool SetSlotRounded(G*, int32_t index, const ScriptValue* value)
{
    if (Slot* slot = WriteSlot<Slot>(index))
        slot->*Field = BuiltIn_Round(value);
    return true;
}

template <typename Slot, uint8_t Slot::*Field> bool SetSlotFlag(G*, int32_t index, const ScriptValue* value)
{
    if (Slot* slot = WriteSlot<Slot>(index))
        slot->*Field = BuiltIn_ByRounding(value) ? 1 : 0;
    return true;
}

// The size of the background resource shown; 0 when there is none.
template <int32_t (CBackgroundImage::*Measure)() const> bool GetBackgroundSize(G*, int32_t index, ScriptValue* out)
{
    // The slot holds only an index, which is looked up on each read, so the size follows a change
    // of background_index at once. The slot's xscale and yscale are not applied.
    const CBackgroundImage* image = Background_Get(ReadSlot<RoomBackground>(index).index);
    return BuiltIn_Result(out, image != nullptr ? (image->*Measure)() : 0);
}

bool GetBackgroundBlend(G*, int32_t index, ScriptValue* out)
{
    // The field is signed, as its setter SetSlotRounded requires. Reading it through uint32_t
    // keeps a value with the top bit set positive: a stored -1 reads as 4294967295, where GetSlot
    // would give -1.
    return BuiltIn_Result(out, static_cast<uint32_t>(ReadSlot<RoomBackground>(index).blend));
}

bool GetViewCurrent(G*, int32_t, ScriptValue* out)
{
    // The current view is not a field of the room. Variable_ResetRunGlobals sets it back to 0, and
    // scripts cannot write it.
    return BuiltIn_Result(out, Room_GetCurrentView());
}

using R = CGameRoom;
using B = RoomBackground;
using W = RoomView;

// These macros name the field once for both getter and setter, so a row cannot read one field and
// write another. They rely on the aliases B, W and R above and are undefined again after the
// table.
#define BACKGROUND_FLAG(name, field)                                                                                   \
    {                                                                                                                  \
        name, GetSlot<B, uint8_t, &B::field>, SetSlotFlag<B, &B::field>                                                \
    }
// A room field, read by its reader.
#define ROOM_FIELD(name, type, field, setter)                                                                          \
    {                                                                                                                  \
        name, GetRoomField<type, &R::field>, setter, -1, ReadRoomField<type, &R::field>                                \
    }
#define BACKGROUND_FLOAT(name, field)                                                                                  \
    {                                                                                                                  \
        name, GetSlot<B, float, &B::field>, SetSlotFloat<B, &B::field>                                                 \
    }
// For int32_t view fields only. view_visible and view_angle have other types and are written out
// in full in the table.
#define VIEW_INT(name, field)                                                                                          \
    {                                                                                                                  \
        name, GetSlot<W, int32_t, &W::field>, SetSlotRounded<W, &W::field>                                             \
    }

// The color and colour rows share the same fields, so a write through one spelling is seen through
// the other. A nullptr setter makes a row read-only. Rows may stand in any order here, but each
// name must match its entry in the registration list exactly.
const BuiltinRow kRoomRows[] = {
    {"room", GetRoom, SetRoom},
    {"room_first", GetRoomFirst, nullptr},
    {"room_last", GetRoomLast, nullptr},
    {"instance_count", GetInstanceCount, nullptr},
    {"instance_id", GetInstanceId, nullptr},
    ROOM_FIELD("room_width", int32_t, width, nullptr),
    ROOM_FIELD("room_height", int32_t, height, nullptr),
    {"room_caption", GetCaption, SetCaption},
    ROOM_FIELD("room_speed", int32_t, speed, SetSpeed),
    ROOM_FIELD("room_persistent", uint8_t, persistent, SetRoomFlag<&R::persistent>),
    ROOM_FIELD("background_color", uint32_t, colour, SetColour),
    ROOM_FIELD("background_showcolor", uint8_t, showColour, SetRoomFlag<&R::showColour>),
    ROOM_FIELD("background_colour", uint32_t, colour, SetColour),
    ROOM_FIELD("background_showcolour", uint8_t, showColour, SetRoomFlag<&R::showColour>),
    BACKGROUND_FLAG("background_visible", visible),
    BACKGROUND_FLAG("background_foreground", foreground),
    {"background_index", GetSlot<B, int32_t, &B::index>, SetSlotRounded<B, &B::index>},
    BACKGROUND_FLOAT("background_x", x),
    BACKGROUND_FLOAT("background_y", y),
    {"background_width", GetBackgroundSize<&CBackgroundImage::GetWidth>, nullptr},
    {"background_height", GetBackgroundSize<&CBackgroundImage::GetHeight>, nullptr},
    BACKGROUND_FLAG("background_htiled", tileHorizontally),
    BACKGROUND_FLAG("background_vtiled", tileVertically),
    BACKGROUND_FLOAT("background_xscale", xscale),
    BACKGROUND_FLOAT("background_yscale", yscale),
    BACKGROUND_FLOAT("background_hspeed", hspeed),
    BACKGROUND_FLOAT("background_vspeed", vspeed),
    {"background_blend", GetBackgroundBlend, SetSlotRounded<B, &B::blend>},
    BACKGROUND_FLOAT("background_alpha", alpha),
    ROOM_FIELD("view_enabled", uint8_t, viewsEnabled, SetRoomFlag<&R::viewsEnabled>),
    {"view_current", GetViewCurrent, nullptr},
    {"view_visible", GetSlot<W, uint8_t, &W::visible>, SetSlotFlag<W, &W::visible>},
    VIEW_INT("view_xview", viewX),
    VIEW_INT("view_yview", viewY),
    VIEW_INT("view_wview", viewWidth),
    VIEW_INT("view_hview", viewHeight),
    VIEW_INT("view_xport", portX),
    VIEW_INT("view_yport", portY),
    VIEW_INT("view_wport", portWidth),
    VIEW_INT("view_hport", portHeight),
    {"view_angle", GetSlot<W, float, &W::angle>, SetSlotFloat<W, &W::angle>},
    VIEW_INT("view_hborder", hborder),
    VIEW_INT("view_vborder", vborder),
    VIEW_INT("view_hspeed", hspeed),
    VIEW_INT("view_vspeed", vspeed),
    VIEW_INT("view_object", object),
    VIEW_INT("view_surface_id", surface),
};

#undef ROOM_FIELD
#undef BACKGROUND_FLAG
#undef BACKGROUND_FLOAT
#undef VIEW_INT

}  // namespace

BuiltinRowSpan VariableRows_Room()
{
    return BuiltinRows(kRoomRows);
}
