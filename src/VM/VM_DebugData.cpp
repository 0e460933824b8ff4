/*
 * Writes the contents of script containers into a debugger packet, a window at a time, and
 * replaces single entries in them. Each getter looks its container up by id and writes
 * kDebugNoContainer alone when there is none. Otherwise the sizes come first, then the number of
 * entries or columns that follow, then the values, so a reader can tell where the reply ends. The
 * setters look up the same tables and answer false when the container is missing or the change is
 * refused.
 */
#include "VM/VM_DebugData.h"

#include "Buffer/Buffer_Interface.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"
#include "Support/Support_DSTables.h"
#include "VM/VM_DebugWrite.h"

namespace {

// The run of positions to send. `first` may lie past the end of the container, but then `count` is
// 0.
struct Window {
    int32_t first;
    int32_t count;
};

// The elements of a container of `size` a start selects.
Window WindowOf(int32_t size, int32_t start)
{
    // A negative start asks for the whole container, which is sent only if it fits one window. A
    // larger one gives no entries, and the size written ahead of them shows why.
    if (start < 0)
        return Window{0, size <= kDebugWindowLength ? size : 0};
    if (start >= size)
        return Window{start, 0};
    // The last window is cut to what is left: with windows of W entries, a container of W + 5 read
    // from W gives 5.
    const int32_t left = size - start;
    return Window{start, left < kDebugWindowLength ? left : kDebugWindowLength};
}

// Size and window length; answers the window.
Window WriteHead(IBuffer* packet, int32_t size, int32_t start)
{
    const Window window = WindowOf(size, start);
    // The second number is a promise: the caller must write exactly `window.count` entries after
    // it.
    VM_DebugWriteU32(packet, static_cast<uint32_t>(size));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(window.count));
    return window;
}

// The map's entry at a walk position; nullptr past its end.
CDS_MapEntry* MapEntryAt(const CDS_Map* map, int32_t position)
{
    if (position < 0)
        return nullptr;
    CHashIterator<CDS_MapEntry> walk;
    int32_t index = 0;
    // Counts along the same walk GetDSMap uses, so a position seen there finds the same entry here
    // while the walk order is unchanged. The cost grows with the position.
    for (CDS_MapEntry* entry = walk.Begin(&map->Table()); entry != nullptr; entry = walk.Next(), ++index) {
        if (index == position)
            return entry;
    }
    return nullptr;
}

}  // namespace

void GetDSList(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_List* list = Ds_ListTable().Get(id);
    if (list == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    const Window window = WriteHead(packet, list->Size(), start);
    for (int32_t i = 0; i < window.count; ++i)
        VM_DebugWriteValue(packet, list->Get(window.first + i));
}

void GetDSStack(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_Stack* stack = Ds_StackTable().Get(id);
    if (stack == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    const int32_t size = stack->Size();
    const Window window = WriteHead(packet, size, start);
    // Position 0 is the last slot and positions count down from there: with 3 items, position 0
    // reads slot 2 and position 2 reads slot 0.
    for (int32_t i = 0; i < window.count; ++i)
        VM_DebugWriteValue(packet, &stack->Slots()[size - 1 - (window.first + i)]);
}

void GetDSQueue(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_Queue* queue = Ds_QueueTable().Get(id);
    if (queue == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    const Window window = WriteHead(packet, queue->Size(), start);
    // Positions count from the head, not from slot 0: with the head at 4, position 2 reads slot 6.
    for (int32_t i = 0; i < window.count; ++i)
        VM_DebugWriteValue(packet, &queue->Slots()[queue->HeadIndex() + window.first + i]);
}

void GetDSPriority(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_Priority* queue = Ds_PriorityTable().Get(id);
    if (queue == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    const Window window = WriteHead(packet, queue->Size(), start);
    for (int32_t i = 0; i < window.count; ++i) {
        VM_DebugWriteValue(packet, queue->ValueAt(window.first + i));
        const ScriptValue* priority = queue->PriorityAt(window.first + i);
        // Each entry is a value followed by its priority as a plain double. A priority that is not
        // a real is sent as 0, which keeps the layout fixed.
        VM_DebugWriteF64(packet, priority->Kind() == VALUE_REAL ? priority->real : 0.0);
    }
}

void GetDSMap(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_Map* map = Ds_MapTable().Get(id);
    if (map == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    // WriteHead is not used because the number of entries is known only after the walk; its field
    // is reserved now and filled in at the end.
    const Window window = WindowOf(map->Size(), start);
    VM_DebugWriteU32(packet, static_cast<uint32_t>(map->Size()));
    const int32_t lengthAt = VM_DebugReserveU32(packet);
    uint32_t written = 0;
    CHashIterator<CDS_MapEntry> walk;
    int32_t index = 0;
    // Entries before the window are walked but not written, as the table is reached here only by
    // iteration. The loop ends once the window is full.
    for (CDS_MapEntry* entry = walk.Begin(&map->Table()); entry != nullptr && written < static_cast<uint32_t>(window.count);
         entry = walk.Next(), ++index) {
        if (index < window.first)
            continue;
        VM_DebugWriteValue(packet, &entry->key);
        VM_DebugWriteValue(packet, &entry->value);
        ++written;
    }
    // The walk may find fewer entries than the size promised: the length tells what follows.
    VM_DebugPatchU32(packet, lengthAt, written);
}

void GetDSGrid(IBuffer* packet, int32_t id, int32_t start)
{
    const CDS_Grid* grid = Ds_GridTable().Get(id);
    if (grid == nullptr) {
        VM_DebugWriteU32(packet, kDebugNoContainer);
        return;
    }
    const int32_t width = grid->Width();
    const int32_t height = grid->Height();
    int32_t first = 0;
    int32_t columns = 0;
    if (start < 0) {
        // The product is taken in 64 bits: 50000 by 50000 is 2500000000 cells, more than an
        // int32_t holds.
        columns = static_cast<int64_t>(width) * height <= kDebugGridWindowCells ? width : 0;
    } else if (start < width) {
        // A start inside the grid selects that one column in full, however tall it is. A start at
        // or past the width leaves 0 columns, and the dimensions are still sent.
        first = start;
        columns = 1;
    }
    VM_DebugWriteU32(packet, static_cast<uint32_t>(width));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(height));
    VM_DebugWriteU32(packet, static_cast<uint32_t>(columns));
    // Values go out column by column, top to bottom, so the reader expects columns times height of
    // them.
    for (int32_t x = first; x < first + columns; ++x) {
        for (int32_t y = 0; y < height; ++y)
            VM_DebugWriteValue(packet, grid->Get(x, y));
    }
}

// The position is not checked here; what Replace answers is passed back.
bool SetDSList(int32_t id, int32_t position, const ScriptValue* value)
{
    CDS_List* list = Ds_ListTable().Get(id);
    return list != nullptr && list->Replace(position, value);
}

bool SetDSStack(int32_t id, int32_t position, const ScriptValue* value)
{
    CDS_Stack* stack = Ds_StackTable().Get(id);
    return stack != nullptr && stack->ReplaceAt(position, value);
}

bool SetDSQueue(int32_t id, int32_t position, const ScriptValue* value)
{
    CDS_Queue* queue = Ds_QueueTable().Get(id);
    return queue != nullptr && queue->ReplaceAt(position, value);
}

// Replaces the value alone; no priority is passed along.
bool SetDSPriority(int32_t id, int32_t position, const ScriptValue* value)
{
    CDS_Priority* queue = Ds_PriorityTable().Get(id);
    return queue != nullptr && queue->ReplaceValueAt(position, value);
}

bool SetDSMap(int32_t id, int32_t position, const ScriptValue* value)
{
    CDS_Map* map = Ds_MapTable().Get(id);
    // A missing map and a position outside the walk both end as a null entry and answer false.
    const CDS_MapEntry* entry = map != nullptr ? MapEntryAt(map, position) : nullptr;
    if (entry == nullptr)
        return false;
    // The key is copied first: replacing the value may not touch the entry's own key.
    ScriptValue key = ScriptValue::Undefined();
    ScriptValue::Copy(&key, &entry->key);
    const bool replaced = map->Replace(&key, value);
    ScriptValue::Free(&key);
    return replaced;
}

bool SetDSGrid(int32_t id, int32_t column, int32_t row, const ScriptValue* value)
{
    CDS_Grid* grid = Ds_GridTable().Get(id);
    // Cells outside the grid are refused here, before Set is called.
    if (grid == nullptr || column < 0 || row < 0 || column >= grid->Width() || row >= grid->Height())
        return false;
    return grid->Set(column, row, value);
}
