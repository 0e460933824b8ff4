// The text forms of the stack, queue, list, priority queue and grid over the shared record stream
// (Support_DSText.h). Each reader builds the new content apart and takes it only once the whole
// text was accepted, so a refused text leaves the container as it was.
#include <utility>

#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSOwnership.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"
#include "Support/Support_DSText.h"

namespace {

// The records shared by the stack and the list: a count, then that many values.
char* WriteCountedSlots(int32_t magic, const CDsSlots& slots, int32_t count)
{
    CDsTextWriter writer(magic);
    writer.Field(count);
    for (int32_t i = 0; i < count; ++i)
        writer.Value(&slots[i]);
    return writer.Finish();
}

bool ReadCountedSlots(const char* text, int32_t magic, CDsSlots* slots, int32_t* count)
{
    CDsTextReader reader(text);
    if (!reader.Magic(magic))
        return false;
    *count = reader.Field();
    return reader.Expect(*count) && reader.ReadSlots(slots, *count);
}

}  // namespace

char* CDS_Stack::WriteToText() const
{
    return WriteCountedSlots(DS_TEXT_STACK, m_slots, m_count);
}

bool CDS_Stack::ReadFromText(const char* text)
{
    CDsSlots slots;
    int32_t count = 0;
    if (!ReadCountedSlots(text, DS_TEXT_STACK, &slots, &count))
        return false;
    m_slots.SwapBlocks(slots);  // the old values go with `slots`
    m_count = count;
    return true;
}

char* CDS_List::WriteToText() const
{
    return WriteCountedSlots(DS_TEXT_LIST, m_slots, m_count);
}

bool CDS_List::ReadFromText(const char* text)
{
    CDsSlots slots;
    int32_t count = 0;
    if (!ReadCountedSlots(text, DS_TEXT_LIST, &slots, &count))
        return false;
    CDsBusy busy(m_busy);
    const int32_t oldCount = m_count;
    m_slots.SwapBlocks(slots);
    m_count = count;
    for (int32_t i = 0; i < oldCount; ++i)
        DS_ReleaseOwned(&slots[i]);
    return true;
}

char* CDS_Queue::WriteToText() const
{
    CDsTextWriter writer(DS_TEXT_QUEUE);
    writer.Field(m_tail);
    writer.Field(m_head);
    writer.Field(m_slots.Capacity());
    for (int32_t i = 0; i < m_slots.Capacity(); ++i)
        writer.Value(&m_slots[i]);
    return writer.Finish();
}

bool CDS_Queue::ReadFromText(const char* text)
{
    CDsTextReader reader(text);
    if (!reader.Magic(DS_TEXT_QUEUE))
        return false;
    const int32_t tail = reader.Field();
    const int32_t head = reader.Field();
    const int32_t capacity = reader.Field();
    if (head < 0 || head > tail || tail > capacity)
        return false;
    CDsSlots slots;
    if (!reader.Expect(capacity) || !reader.ReadSlots(&slots, capacity))
        return false;
    // Slots outside the live range hold the real 0 whatever the text put there: compaction moves
    // over them without releasing.
    slots.Release(0, head);
    slots.Release(tail, capacity);
    m_slots.SwapBlocks(slots);
    m_head = head;
    m_tail = tail;
    return true;
}

char* CDS_Priority::WriteToText() const
{
    CDsTextWriter writer(DS_TEXT_PRIORITY);
    writer.Field(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        writer.Value(&m_priorities[i]);
    for (int32_t i = 0; i < m_count; ++i)
        writer.Value(&m_values[i]);
    return writer.Finish();
}

bool CDS_Priority::ReadFromText(const char* text)
{
    CDsTextReader reader(text);
    if (!reader.Magic(DS_TEXT_PRIORITY))
        return false;
    const int32_t count = reader.Field();
    CDsSlots priorities;
    CDsSlots values;
    if (!reader.Expect(int64_t{count} * 2) || !reader.ReadSlots(&priorities, count) ||
        !reader.ReadSlots(&values, count))
        return false;
    m_priorities.SwapBlocks(priorities);
    m_values.SwapBlocks(values);
    m_count = count;
    return true;
}

char* CDS_Grid::WriteToText() const
{
    CDsTextWriter writer(DS_TEXT_GRID);
    writer.Field(m_width);
    writer.Field(m_height);
    if (m_cells != nullptr) {
        for (int32_t x = 0; x < m_width; ++x) {
            for (int32_t y = 0; y < m_height; ++y)
                writer.Value(CellAt(x, y));
        }
    }
    return writer.Finish();
}

bool CDS_Grid::ReadFromText(const char* text)
{
    CDsTextReader reader(text);
    if (!reader.Magic(DS_TEXT_GRID))
        return false;
    const int32_t width = reader.Field();
    const int32_t height = reader.Field();
    CDS_Grid read(0, 0);
    if (!SizeAllowed(width, height) || !reader.Expect(int64_t{width} * height) || !read.SetSize(width, height))
        return false;
    if (read.m_cells != nullptr) {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                if (!reader.Value(read.CellAt(x, y)))
                    return false;
            }
        }
    }
    // The old cells go with `read`.
    std::swap(m_cells, read.m_cells);
    std::swap(m_width, read.m_width);
    std::swap(m_height, read.m_height);
    return true;
}
