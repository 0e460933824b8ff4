/*
 * Lays out the debugger's reply fields byte by byte, so a packet reads the same whatever the
 * host's byte order. The fixed-width writers reduce a value to its unsigned bit pattern and pass
 * it to one helper, which appends it. The larger writers are built from these, and their order of
 * calls is the layout, since the fields carry no tags.
 */
#include "VM/VM_DebugWrite.h"

#include <cstring>

#include "Buffer/Buffer_Interface.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSTables.h"
#include "Value/Code_Value.h"
#include "Value/Value_DebugReply.h"
#include "Variable/Variable_Main.h"

namespace {

// `bytes` must not exceed 8, the size of the local field. The lowest byte goes first: 0x01020304
// in 4 bytes is sent as 04 03 02 01.
void WriteLittleEndian(IBuffer* packet, uint64_t value, int32_t bytes)
{
    uint8_t field[8];
    for (int32_t i = 0; i < bytes; ++i)
        field[i] = static_cast<uint8_t>(value >> (8 * i));
    packet->WriteBytes(field, 1, bytes);
}

}  // namespace

void VM_DebugWriteU32(IBuffer* packet, uint32_t value)
{
    WriteLittleEndian(packet, value, 4);
}

void VM_DebugWriteS32(IBuffer* packet, int32_t value)
{
    WriteLittleEndian(packet, static_cast<uint32_t>(value), 4);
}

void VM_DebugWriteF32(IBuffer* packet, float value)
{
    uint32_t bits;
    // Takes the bit pattern rather than converting the number: 1.0f is 0x3F800000, sent as 00 00
    // 80 3F.
    memcpy(&bits, &value, 4);
    WriteLittleEndian(packet, bits, 4);
}

void VM_DebugWriteF64(IBuffer* packet, double value)
{
    uint64_t bits;
    memcpy(&bits, &value, 8);
    WriteLittleEndian(packet, bits, 8);
}

void VM_DebugWriteU64(IBuffer* packet, uint64_t value)
{
    WriteLittleEndian(packet, value, 8);
}

void VM_DebugWriteText(IBuffer* packet, const char* text)
{
    if (packet == nullptr)
        return;
    if (text == nullptr)
        text = "<null>";
    const size_t length = strlen(text) + 1;
    // A text over the buffer's limit is replaced by an empty one, so the reader still finds a
    // well-formed field.
    if (length > static_cast<size_t>(kBufferMaxSize)) {
        VM_DebugWriteU32(packet, 1);
        packet->WriteBytes("", 1, 1);
        return;
    }
    VM_DebugWriteU32(packet, static_cast<uint32_t>(length));
    packet->WriteBytes(text, 1, static_cast<int32_t>(length));
}

int32_t VM_DebugReserveU32(IBuffer* packet)
{
    // An index rather than a pointer, so it still holds if the data moves as the buffer grows.
    const int32_t at = packet->position;
    VM_DebugWriteU32(packet, 0);
    return at;
}

void VM_DebugPatchU32(IBuffer* packet, int32_t at, uint32_t value)
{
    // With 10 bytes held, 6 is the last position accepted; with fewer than 4 the limit is negative
    // and every position is refused.
    if (at < 0 || packet->data == nullptr || at > packet->size - 4)
        return;
    for (int32_t i = 0; i < 4; ++i)
        packet->data[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void VM_DebugWriteValue(IBuffer* packet, const ScriptValue* value)
{
    Value_DebugWrite(packet, value);
}

void VM_DebugWriteVariables(IBuffer* packet, const CVariableList* variables)
{
    const int32_t countAt = VM_DebugReserveU32(packet);
    uint32_t count = 0;
    if (variables != nullptr) {
        for (int32_t bucket = 0; bucket < CVariableList::BUCKETS; ++bucket) {
            // Counting while writing keeps the count equal to the pairs sent.
            for (const VariableNode* node = variables->BucketHead(bucket); node != nullptr; node = node->bucketNext) {
                VM_DebugWriteU32(packet, static_cast<uint32_t>(node->id));
                VM_DebugWriteValue(packet, &node->value);
                ++count;
            }
        }
    }
    VM_DebugPatchU32(packet, countAt, count);
}

void VM_DebugWriteDsCounts(IBuffer* packet)
{
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_ListTable().Count()));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_StackTable().Count()));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_MapTable().Count()));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_QueueTable().Count()));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_PriorityTable().Count()));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(Ds_GridTable().Count()));
}
