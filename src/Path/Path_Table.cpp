/*
 * Keeps the process-wide table of paths in one vector of slots, each owning a record and its name.
 * Lookups go through a range check and then the slot's record pointer, so a bad index and an
 * emptied slot look alike to most callers. Adding appends at the end and deleting clears a slot in
 * place, which keeps the other indexes valid. Loaders build their paths elsewhere and hand them
 * over in one go through Path_ReplaceTable.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Code/Code_Error.h"
#include "Path/Path_Main.h"
#include "Path/Path_Table.h"
#include "Platform/MemoryManager.h"

namespace {

// A null `path` marks the slot as empty.
struct PathSlot {
    std::unique_ptr<CPathData> path;
    std::unique_ptr<char, MemFree> name;
};

std::vector<PathSlot> s_paths;

constexpr const char* kUndefined = "<undefined>";

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_paths.size();
}

// The caller owns the returned copy. The longest text, 9 letters and signs plus 11 characters of
// number, fits the 32-byte buffer.
char* NewPathName(int32_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "__newpath%d", index);
    return MEM_STRDUP(name);
}

}  // namespace

void Path_Init()
{
    Path_FreeAll();
}

void Path_FreeAll()
{
    // Swapping with a temporary also gives the vector's storage back, which clear() would not do.
    std::vector<PathSlot>().swap(s_paths);
}

// The old table goes first, so the names in `loaded` must not point into it. Records are moved and
// names duplicated.
void Path_ReplaceTable(std::vector<PathLoaded>&& loaded)
{
    Path_FreeAll();
    s_paths.resize(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i].path == nullptr)
            continue;
        s_paths[i].path = std::move(loaded[i].path);
        s_paths[i].name.reset(MEM_STRDUP(loaded[i].name != nullptr ? loaded[i].name : ""));
    }
}

int32_t Path_Count()
{
    return static_cast<int32_t>(s_paths.size());
}

bool Path_Exists(int32_t index)
{
    return Path_Get(index) != nullptr;
}

CPathData* Path_Get(int32_t index)
{
    return InRange(index) ? s_paths[static_cast<size_t>(index)].path.get() : nullptr;
}

const char* Path_GetName(int32_t index)
{
    if (!Path_Exists(index) || s_paths[static_cast<size_t>(index)].name == nullptr)
        return kUndefined;
    return s_paths[static_cast<size_t>(index)].name.get();
}

int32_t Path_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_paths.size(); ++i) {
        const PathSlot& slot = s_paths[i];
        if (slot.path != nullptr && slot.name != nullptr && std::strcmp(slot.name.get(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The new index is the old size, so emptied slots are not reused: after deleting index 1 of 3, the
// next path gets index 3.
int32_t Path_Add()
{
    const auto index = static_cast<int32_t>(s_paths.size());
    PathSlot slot;
    slot.path = std::make_unique<CPathData>();
    slot.name.reset(NewPathName(index));
    s_paths.push_back(std::move(slot));
    return index;
}

bool Path_Delete(int32_t index)
{
    if (!Path_Exists(index))
        return false;
    // Assigning an empty slot frees the record and the name while the vector keeps its length.
    s_paths[static_cast<size_t>(index)] = PathSlot{};
    return true;
}

int32_t Path_Duplicate(int32_t index)
{
    if (!Path_Exists(index))
        return -1;
    const int32_t copy = Path_Add();
    // Path_Add may have moved the slots: look the source up again.
    Path_Get(copy)->Assign(*Path_Get(index));
    return copy;
}

bool Path_Assign(int32_t target, int32_t source)
{
    if (!Path_Exists(source) || !InRange(target))
        return false;
    if (target == source) {
        Error_ShowAction("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    PathSlot& slot = s_paths[static_cast<size_t>(target)];
    // Filling an empty target does not resize the vector, so the `slot` reference stays valid
    // through the copy below. An emptied slot has lost its name too and gets the default one for
    // its index.
    if (slot.path == nullptr) {
        slot.path = std::make_unique<CPathData>();
        if (slot.name == nullptr)
            slot.name.reset(NewPathName(target));
    }
    slot.path->Assign(*Path_Get(source));
    return true;
}
