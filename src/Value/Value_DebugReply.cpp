/*
 * Encodes script values into a debugger packet, numbers at fixed width and texts through the
 * debugger's string writer. The stack reply walks the id table and sends each stored item through
 * the single-value writer, whose leading kind word tells the reader which payload follows.
 */
#include "Value/Value_DebugReply.h"

#include <cstring>

#include "Buffer/Buffer_Interface.h"
#include "Services/Debug.h"
#include "Support/Support_DSStack.h"
#include "Value/Code_Value.h"

namespace {

// Little-endian whatever the host's order.
template <typename T> void WriteLittle(IBuffer* packet, T value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof(T));
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    packet->WriteBytes(bytes, 1, static_cast<int32_t>(sizeof(T)));
}

}  // namespace

void Value_DebugWrite(IBuffer* packet, const ScriptValue* value)
{
    // The tag bits are dropped here, so a real that owns a ds_map goes out as kind 0 followed by
    // its index.
    const uint32_t kind = value->Kind();
    WriteLittle<uint32_t>(packet, kind);
    switch (kind) {
    case VALUE_REAL:
        WriteLittle<double>(packet, value->real);
        break;
    case VALUE_STRING:
        Debug_WriteString(packet, value->text != nullptr ? value->text : "");
        break;
    case VALUE_INT64:
        WriteLittle<int64_t>(packet, value->i64);
        break;
    case VALUE_INT32:
        WriteLittle<int32_t>(packet, value->i32);
        break;
    case VALUE_ARRAY:
    case VALUE_PTR:
        // The payload is a union, so reading ptr also yields an array's record address, widened to
        // 64 bits on every platform.
        WriteLittle<uint64_t>(packet, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value->ptr)));
        break;
    default:
        break;
    }
}

void Value_DebugWriteDsStacks(IBuffer* packet, const CDsIdTable<CDS_Stack>& stacks)
{
    const int32_t count = stacks.Count();
    WriteLittle<uint32_t>(packet, static_cast<uint32_t>(count));
    for (int32_t id = 0; id < count; ++id) {
        const CDS_Stack* stack = stacks.Get(id);
        if (stack == nullptr) {
            // Keeps a missing stack distinct from an empty one, which writes 0, and keeps the
            // reader's position equal to the id.
            WriteLittle<uint32_t>(packet, 0xFFFFFFFFu);
            continue;
        }
        const int32_t size = stack->Size();
        WriteLittle<uint32_t>(packet, static_cast<uint32_t>(size));
        const ScriptValue* slots = stack->Slots();
        // The top is the last slot, so three items go out as 2, 1, 0; an empty stack starts at -1
        // and sends none.
        for (int32_t i = size - 1; i >= 0; --i)
            Value_DebugWrite(packet, &slots[i]);
    }
}
