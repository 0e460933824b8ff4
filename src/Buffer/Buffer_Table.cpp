/*
 * Keeps the id table as a vector of pointers in which a null entry is a free id. Creation builds a
 * buffer and passes it to Buffer_Add, which takes the slot Buffer_FindFreeSlot picks, and deletion
 * empties the entry so that the id is given out again.
 */
#include "Buffer/Buffer_Table.h"

#include <vector>

#include "Buffer/Buffer_Fast.h"
#include "Buffer/Buffer_Standard.h"

namespace {

constexpr size_t kFirstTableSize = 32;

// Built on the first call, so the table exists whenever it is first asked for.
std::vector<IBuffer*>& Table()
{
    static std::vector<IBuffer*> table;
    return table;
}

}  // namespace

IBuffer* Buffer_Get(int32_t id)
{
    const std::vector<IBuffer*>& table = Table();
    return id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)] : nullptr;
}

// The entry stays null until it is filled, so two calls in a row give the same id. With 32 entries
// all taken, the table grows to 64 and the answer is 32.
int32_t Buffer_FindFreeSlot()
{
    std::vector<IBuffer*>& table = Table();
    for (size_t k = 0; k < table.size(); ++k) {
        if (table[k] == nullptr)
            return static_cast<int32_t>(k);
    }
    const size_t first = table.size();
    table.resize(first == 0 ? kFirstTableSize : first * 2, nullptr);
    return static_cast<int32_t>(first);
}

int32_t Buffer_Add(IBuffer* buffer)
{
    if (buffer == nullptr)
        return -1;
    const int32_t id = Buffer_FindFreeSlot();
    Table()[static_cast<size_t>(id)] = buffer;
    return id;
}

int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment)
{
    if (size < 0 || size > kBufferMaxSize)
        return -1;
    if (kind == BUFFER_FAST)
        return Buffer_Add(new Buffer_Fast(size, alignment));
    return Buffer_Add(new Buffer_Standard(size, kind, alignment));
}

int32_t Buffer_CreateWrapper(uint8_t* bytes, int32_t size, bool owns)
{
    return Buffer_Add(new Buffer_Standard(bytes, size, BUFFER_FIXED, 1, owns));
}

void Buffer_Delete(int32_t id)
{
    IBuffer* buffer = Buffer_Get(id);
    if (buffer == nullptr)
        return;
    // The entry is emptied before the destructor runs, so the id never leads to a half-destroyed
    // buffer.
    Table()[static_cast<size_t>(id)] = nullptr;
    delete buffer;
}

void Buffer_DeleteAll()
{
    std::vector<IBuffer*>& table = Table();
    for (IBuffer*& buffer : table) {
        delete buffer;
        buffer = nullptr;
    }
    table.clear();
}

int32_t Buffer_TableSize()
{
    return static_cast<int32_t>(Table().size());
}
