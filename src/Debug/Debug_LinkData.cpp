// The debugger's payload requests that read or change the game's data: instances, array rows,
// data-structure windows, buffer bytes, one value, and the breakpoint list. A reply of many items
// ends with the items written when the link's turn is spent (Debug_LinkTurn.h) or when one more
// would take it past what the link sends in one reply (Debug_LinkReply.h); its count says how many.
// The items after them are not sent: a debugger that wants them asks for them in a request of its
// own (debugclient does not ask again).
#include <algorithm>
#include <iterator>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Debug/Debug_Link.h"
#include "Debug/Debug_LinkReply.h"
#include "Debug/Debug_LinkTurn.h"
#include "Debug/Debug_Request.h"
#include "Debug/Debug_VMState.h"
#include "Object/Instance_World.h"
#include "VM/VM_Debug.h"
#include "VM/VM_DebugData.h"
#include "VM/VM_DebugWrite.h"
#include "Value/Code_Value.h"
#include "Value/Value_LiveArrays.h"

namespace {

constexpr int32_t kArrayWindowRows = 10;
constexpr int32_t kBufferWindowBytes = 1024;
constexpr uint32_t kNoSuchThing = 0xFFFFFFFFu;

// By data-structure kind (0 list, 1 map, 2 stack, 3 queue, 4 priority queue, 5 grid): its window
// writer and its setter of one element (a grid's by column and row, the others by position).
using WindowWriter = void (*)(IBuffer* packet, int32_t id, int32_t start);
constexpr WindowWriter kWindowWriters[] = {GetDSList, GetDSMap, GetDSStack, GetDSQueue, GetDSPriority, GetDSGrid};

using ElementSetter = bool (*)(int32_t id, int32_t index1, int32_t index2, const ScriptValue* value);
template <bool (*Set)(int32_t, int32_t, const ScriptValue*)>
bool SetByPosition(int32_t id, int32_t position, int32_t, const ScriptValue* value)
{
    return Set(id, position, value);
}
constexpr ElementSetter kElementSetters[] = {SetByPosition<SetDSList>,  SetByPosition<SetDSMap>,
                                             SetByPosition<SetDSStack>, SetByPosition<SetDSQueue>,
                                             SetByPosition<SetDSPriority>, SetDSGrid};
constexpr uint32_t kDataStructureKinds = std::size(kWindowWriters);
static_assert(std::size(kElementSetters) == kDataStructureKinds, "one setter a kind");

void WriteArray(IBuffer* reply, uint64_t reference, int32_t start)
{
    VM_DebugWriteU64(reply, reference);
    const ScriptArray* array = Value_FindLiveArray(reinterpret_cast<const void*>(static_cast<uintptr_t>(reference)));
    const int32_t rows = array != nullptr && array->rows != nullptr ? std::max(array->rowCount, 0) : 0;
    int32_t count;
    if (start >= 0) {
        count = std::clamp(rows - std::min(start, rows), 0, kArrayWindowRows);
    } else {
        start = 0;
        count = rows <= kArrayWindowRows ? rows : 0;
    }
    VM_DebugWriteU32(reply, static_cast<uint32_t>(rows));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(start));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(count));
    for (int32_t r = start; r < start + count; ++r) {
        const ScriptArrayRow& row = array->rows[r];
        const int32_t length = row.values != nullptr ? std::max(row.length, 0) : 0;
        VM_DebugWriteU32(reply, static_cast<uint32_t>(length));
        for (int32_t c = 0; c < length; ++c)
            VM_DebugWriteValue(reply, &row.values[c]);
    }
}

void WriteBuffer(IBuffer* reply, int32_t id, uint32_t kib)
{
    VM_DebugWriteS32(reply, id);
    const IBuffer* buffer = Buffer_Get(id);
    if (buffer == nullptr || buffer == reply) {
        VM_DebugWriteU32(reply, kNoSuchThing);
        return;
    }
    const int64_t size = std::max(buffer->size, 0);
    int64_t offset = static_cast<int64_t>(kib) * kBufferWindowBytes;
    if (offset >= size)
        offset = size > 0 ? ((size - 1) / kBufferWindowBytes) * kBufferWindowBytes : 0;
    const int64_t count = std::clamp<int64_t>(size - offset, 0, kBufferWindowBytes);
    VM_DebugWriteU32(reply, static_cast<uint32_t>(size));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(buffer->kind));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(buffer->alignment));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(buffer->position));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(offset));
    VM_DebugWriteU32(reply, static_cast<uint32_t>(count));
    if (count > 0)
        reply->WriteBytes(buffer->data + offset, 1, static_cast<int32_t>(count));
}

// The items of a reply: `writeItem` reads one from the request and writes it (false when the request
// ran short); the count written before them is patched to those that fit.
template <typename WriteItem> void WriteItems(IBuffer* reply, uint32_t count, WriteItem writeItem)
{
    const CDebugTurn turn;
    const int32_t countAt = VM_DebugReserveU32(reply);
    uint32_t written = 0;
    for (uint32_t i = 0; i < count && !CDebugTurn::Spent(); ++i) {
        const int32_t before = reply->position;
        if (!writeItem())
            break;
        if (static_cast<size_t>(reply->position) > kDebugReplyLimit) {
            reply->position = before;
            break;
        }
        ++written;
    }
    VM_DebugPatchU32(reply, countAt, written);
}

}  // namespace

void DebugLink_SendInstances(CDebugRequest* request, IBuffer* reply)
{
    WriteItems(reply, request->U32(), [&] {
        const int32_t id = request->S32();
        if (request->Failed())
            return false;
        CGameInstance* instance = World_FindInstance(id);
        if (instance == nullptr) {
            VM_DebugWriteU32(reply, kNoSuchThing);
            return true;
        }
        VM_DebugWriteS32(reply, id);
        VM_DebugWriteInstance(reply, instance);
        return true;
    });
}

void DebugLink_SendArrays(CDebugRequest* request, IBuffer* reply)
{
    WriteItems(reply, request->U32(), [&] {
        const uint64_t reference = request->U64();
        const int32_t start = request->S32();
        if (request->Failed())
            return false;
        WriteArray(reply, reference, start);
        return true;
    });
}

void DebugLink_SendDataStructures(CDebugRequest* request, IBuffer* reply)
{
    WriteItems(reply, request->U32(), [&] {
        const uint32_t kind = request->U32();
        const int32_t id = request->S32();
        const int32_t start = request->S32();
        if (request->Failed())
            return false;
        VM_DebugWriteU32(reply, kind);
        VM_DebugWriteS32(reply, id);
        VM_DebugWriteS32(reply, std::max(start, 0));
        if (kind < kDataStructureKinds)
            kWindowWriters[kind](reply, id, start);
        return true;
    });
}

void DebugLink_SendBuffers(CDebugRequest* request, IBuffer* reply)
{
    const int32_t count = request->S32();
    WriteItems(reply, static_cast<uint32_t>(std::max(count, 0)), [&] {
        const int32_t id = request->S32();
        const uint32_t kib = request->U32();
        if (request->Failed())
            return false;
        WriteBuffer(reply, id, kib);
        return true;
    });
}

void DebugLink_SetValue(CDebugRequest* request, IBuffer* reply)
{
    const uint32_t kind = request->U32();
    const int32_t id = request->S32();
    const int32_t index1 = request->S32();
    const int32_t index2 = request->S32();
    const uint32_t type = request->U32();
    ScriptValue value = type == 1 ? ScriptValue::String(request->String().c_str()) : ScriptValue::Real(request->F64());
    bool done = false;
    if (!request->Failed() && kind < kDataStructureKinds)
        done = kElementSetters[kind](id, index1, index2, &value);
    ScriptValue::Free(&value);
    VM_DebugWriteU32(reply, done ? 1 : 0);
}

void DebugLink_SetBreakpoints(CDebugRequest* request)
{
    const uint32_t count = request->U32();
    for (uint32_t i = 0; i < count && !request->Failed(); ++i) {
        const uint64_t address = request->U64();
        const uint32_t set = request->U32();
        if (request->Failed())
            break;
        if (set != 0)
            VM_SetBreakpointAt(address);
        else
            VM_ClearBreakpointAt(address);
    }
}
