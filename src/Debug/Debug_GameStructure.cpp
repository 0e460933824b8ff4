// The game-structure packet: the code units with their bytecode, the objects and their events, the
// scripts, the builtin and user names, the room and instance creation codes and the timelines.
#include <cstdint>

#include "Buffer/Buffer_Interface.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "Base/Base_Console.h"
#include "Debug/Debug_Link.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Code/Code_DataFile.h"
#include "Runner/Runner_GameFile.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Object/Instance_World.h"
#include "Script/Script_Main.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"
#include "VM/VM_DebugWrite.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// Stands in the code id's place for a room without creation code. It has the same bits as a signed
// -1, and no address follows it.
constexpr uint32_t kNoCode = 0xFFFFFFFFu;

// The text of record `index` of the debug information's instance list; nullptr when it has none.
const char* InstanceText(uint32_t index)
{
    // Both checks come before the lookup, so an index past the list or a game without debug
    // information yields no text instead of a bad read.
    if (index >= Runner_DebugInstanceCount() || g_DebugInfo.data == nullptr)
        return nullptr;
    const uint32_t offset = Runner_DebugInstance(index);
    return offset != 0 ? Code_FileText(g_DebugInfo.data, g_DebugInfo.size, offset) : nullptr;
}

// The bytecode's address in this process, widened to 64 bits so the field has one size on 32-bit
// and 64-bit builds. Code without bytecode gives 0.
uint64_t CodeAddress(const CCode* code)
{
    return code != nullptr && code->bytecode != nullptr ? static_cast<uint64_t>(reinterpret_cast<uintptr_t>(code->bytecode->data)) : 0;
}

// The count goes out before the walk and is not patched afterwards, so it has to equal the number
// of units linked in the list. A unit without bytecode still gets its record, with size 0.
void WriteCodeUnits(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagCode);
    VM_DebugWriteU32(reply, static_cast<uint32_t>(Code_ListCount()));
    for (const CCode* code = Code_ListHead(); code != nullptr; code = code->next) {
        VM_DebugWriteS32(reply, code->codeId);
        VM_DebugWriteText(reply, code->name);
        const int32_t size = code->bytecode != nullptr ? code->bytecode->size : 0;
        VM_DebugWriteU32(reply, static_cast<uint32_t>(size));
        if (size > 0)
            reply->WriteBytes(code->bytecode->data, 1, size);
        // Zero bytes round the bytecode up to a multiple of four. The size word sent earlier
        // excludes them: a size of 10 is followed by 12 bytes, and a reader must skip the last 2.
        static const uint8_t kPad[3] = {};
        if (size % 4 != 0)
            reply->WriteBytes(kPad, 1, 4 - size % 4);
    }
}

// Object indices can have gaps, so the number of records is known only after the walk. A word is
// reserved for it up front and patched at the end; the same is done for the events of each type.
void WriteObjects(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagObjects);
    const int32_t countAt = VM_DebugReserveU32(reply);
    uint32_t written = 0;
    for (int32_t index = 0; index < Object_Count(); ++index) {
        const CObjectType* object = Object_FindByIndex(index);
        if (object == nullptr)
            continue;
        ++written;
        VM_DebugWriteS32(reply, object->index);
        // The flags share one word: a solid, persistent object that is not visible sends 1 + 4 =
        // 5.
        VM_DebugWriteU32(reply, (object->IsSolid() ? 1u : 0u) | (object->IsVisible() ? 2u : 0u) |
                                    (object->IsPersistent() ? 4u : 0u));
        VM_DebugWriteS32(reply, object->spriteIndex);
        VM_DebugWriteS32(reply, object->maskIndex);
        VM_DebugWriteS32(reply, object->depth);
        VM_DebugWriteS32(reply, object->parentIndex);
        VM_DebugWriteText(reply, object->GetName());
        for (int32_t type = 0; type < kDebugSentEventTypes; ++type) {
            // An event count is written for every type in the range, even when it is 0, because
            // the type number itself is not sent: a reader knows it only by position.
            const int32_t eventsAt = VM_DebugReserveU32(reply);
            uint32_t events = 0;
            for (int32_t subtype = 0; subtype < object->SubtypeCount(type); ++subtype) {
                const CEvent* event = object->FindEvent(type, subtype);
                // Events without code are left out. The subtype is therefore sent with each entry,
                // since its place in the list does not tell it.
                if (event == nullptr || event->code == nullptr)
                    continue;
                ++events;
                VM_DebugWriteS32(reply, subtype);
                VM_DebugWriteS32(reply, event->code->codeId);
                VM_DebugWriteU64(reply, CodeAddress(event->code));
                VM_DebugWriteText(reply, event->code->name);
            }
            VM_DebugPatchU32(reply, eventsAt, events);
        }
    }
    VM_DebugPatchU32(reply, countAt, written);
}

// Scripts without a usable code unit are dropped, so a script's place in this section can differ
// from its script index. The code id is what ties an entry to its unit in the code section.
void WriteScripts(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagScripts);
    const int32_t countAt = VM_DebugReserveU32(reply);
    uint32_t written = 0;
    for (int32_t index = 0; index < Script_Count(); ++index) {
        const CScript* script = Script_GetScript(index);
        if (script == nullptr || script->code == nullptr || script->code->codeId < 0)
            continue;
        ++written;
        VM_DebugWriteS32(reply, script->code->codeId);
        VM_DebugWriteU64(reply, CodeAddress(script->code));
        VM_DebugWriteText(reply, script->name);
    }
    VM_DebugPatchU32(reply, countAt, written);
}

}  // namespace

// Three name lists and the string table, one after another under a single tag. It relies on
// nothing written by the other sections, so it can also be sent by itself.
void DebugLink_WriteFunctions(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagFunctions);
    VM_DebugWriteU32(reply, static_cast<uint32_t>(Code_Function_Count()));
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const BuiltinEntry* entry = Code_Function_Get(i);
        // An empty slot still writes a text. Leaving it out would shift later names, and the
        // position is the only function number sent.
        VM_DebugWriteText(reply, entry != nullptr ? entry->name : nullptr);
    }
    VM_DebugWriteU32(reply, static_cast<uint32_t>(Variable_BuiltInNameCount()));
    for (int32_t i = 0; i < Variable_BuiltInNameCount(); ++i)
        VM_DebugWriteText(reply, Variable_BuiltInNameAt(i));
    const int32_t userCount = Code_Variable_Count();
    VM_DebugWriteU32(reply, static_cast<uint32_t>(userCount));
    for (int32_t i = 0; i < userCount; ++i) {
        const char* name = Code_Variable_GetUserName(USER_VARIABLE_FIRST_ID + i);
        const int32_t builtin = Variable_FindBuiltIn(name);
        // A user name that is also a builtin's is sent under the builtin's index. Otherwise the id
        // is the first user id plus the position, so the fourth name gets USER_VARIABLE_FIRST_ID +
        // 3.
        VM_DebugWriteS32(reply, builtin >= 0 ? builtin : USER_VARIABLE_FIRST_ID + i);
        VM_DebugWriteText(reply, name);
    }
    // The game's string table: its address, then every text (an absent entry as "<null>").
    const RunnerImage& image = g_RunnerImage;
    VM_DebugWriteU64(reply, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(image.stringList)));
    // The count drops to 0 together with the loop when there is no table, so the two agree
    // whatever stringCount holds.
    VM_DebugWriteU32(reply, image.stringList != nullptr ? image.stringCount : 0);
    for (uint32_t i = 0; image.stringList != nullptr && i < image.stringCount; ++i)
        VM_DebugWriteText(reply, Runner_GetString(static_cast<int32_t>(i)));
}

namespace {

void WriteCreationCode(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagCreationCode);
    VM_DebugWriteU32(reply, static_cast<uint32_t>(Room_Count()));
    // Runs on across rooms and is not reset. If the first room writes two instances, the next
    // room's first one takes record 2 of the debug information's instance list.
    uint32_t record = 0;
    for (int32_t index = 0; index < Room_Count(); ++index) {
        const CGameRoom* room = Room_Get(index);
        // A missing or unnamed room keeps its place in the list, so the position remains the room
        // index and the total written above stays right.
        VM_DebugWriteText(reply, room != nullptr && !room->name.empty() ? room->name.c_str() : nullptr);
        const CCode* code = room != nullptr ? Code_GetCode(room->creationCode) : nullptr;
        // The two branches differ in length: an id is followed by an eight-byte address, the
        // no-code word by nothing. A reader has to test the id before reading on.
        if (code != nullptr && code->codeId >= 0) {
            VM_DebugWriteS32(reply, code->codeId);
            VM_DebugWriteU64(reply, CodeAddress(code));
        } else {
            VM_DebugWriteU32(reply, kNoCode);
        }
        const int32_t countAt = VM_DebugReserveU32(reply);
        uint32_t written = 0;
        if (room != nullptr && room->Entry() != nullptr) {
            for (const RoomEntryInstance& placed : room->Entry()->instances) {
                const CCode* creation = Code_GetCode(placed.creationCode);
                // An instance skipped here does not advance the record number either. Changing
                // this condition would pair the later instances with the wrong texts.
                if (placed.object < 0 || creation == nullptr || creation->codeId == -1)
                    continue;
                ++written;
                VM_DebugWriteS32(reply, creation->codeId);
                VM_DebugWriteU64(reply, CodeAddress(creation));
                VM_DebugWriteText(reply, InstanceText(record));
                VM_DebugWriteS32(reply, placed.object);
                ++record;
            }
        }
        VM_DebugPatchU32(reply, countAt, written);
    }
}

void WriteTimelines(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagTimelines);
    VM_DebugWriteU32(reply, static_cast<uint32_t>(TimeLine_Count()));
    for (int32_t index = 0; index < TimeLine_Count(); ++index) {
        const CTimeLine* timeline = TimeLine_Get(index);
        // A missing timeline writes an explicit zero count, so the records after it stay in step
        // with the timeline index.
        if (timeline == nullptr) {
            VM_DebugWriteText(reply, nullptr);  // "<null>", no moments
            VM_DebugWriteU32(reply, 0);
            continue;
        }
        VM_DebugWriteText(reply, TimeLine_GetName(index));
        // Reserved because GetMomentCount may be higher than the number sent: of five moments, two
        // without a code unit leave a count of 3.
        const int32_t countAt = VM_DebugReserveU32(reply);
        uint32_t written = 0;
        for (int32_t m = 0; m < timeline->GetMomentCount(); ++m) {
            const TimeLineAction action = timeline->GetMomentEvent(m);
            if (action.event == nullptr || action.event->code == nullptr)
                continue;  // a script moment has no code unit of its own
            ++written;
            VM_DebugWriteS32(reply, timeline->GetMomentTime(m));
            VM_DebugWriteS32(reply, action.event->code->codeId);
            VM_DebugWriteU64(reply, CodeAddress(action.event->code));
        }
        VM_DebugPatchU32(reply, countAt, written);
    }
}

}  // namespace

// Writes the sections back to back, each opened by its tag but carrying no byte length. A reader
// has to parse one fully to find the next, so a field added, dropped or reordered in a writer
// needs the same change on the reading side.
void DebugLink_WriteGameStructure(IBuffer* reply)
{
    VM_DebugWriteU32(reply, kDebugTagVersion);
    VM_DebugWriteU32(reply, 4);
    VM_DebugWriteU32(reply, 0);  // the platform number
    WriteCodeUnits(reply);
    WriteObjects(reply);
    WriteScripts(reply);
    DebugLink_WriteFunctions(reply);
    WriteCreationCode(reply);
    WriteTimelines(reply);
    // The position counts from the buffer's start, so the figure includes whatever was in the
    // reply before this packet.
    DebugConsole.Output("Debug_SendGameStructure: packet size %d\n", reply->position);
}
