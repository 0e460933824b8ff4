// The id pools of the script data structures, one per kind. Ids of different kinds are
// independent; a new container takes the lowest free id, the pools never
// shrink, and they live for the whole run. Lists and maps use the tables the containers' ownership
// marks refer to (Support/Support_DSListTable.h, Support/Support_DSMapTable.h).
#pragma once

#include <cstdint>

#include "Function/Function_DataInterface.h"
#include "Support/Support_DSIdTable.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"

// Kind codes of ds_exists.
enum DsKind : int32_t {
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};

// True when the id names a live container of that kind; false for any other kind code.
bool Ds_Exists(int32_t kind, int32_t id);

// Reserves a list id for a list the caller stores next (as Ds_MapNewIndex does for maps).
int32_t Ds_ListNewIndex();

// Enters a new container in the pool and answers its id; when the pool cannot take it the
// container is deleted and the answer is -1.
template <typename T> int32_t Ds_PoolAdd(CDsIdTable<T>& table, T* item)
{
    const int32_t id = table.NewIndex();
    if (id < 0 || !table.Store(id, item)) {
        if (id >= 0)
            table.Release(id);
        delete item;
        return -1;
    }
    return id;
}

// Deletes the container of an id and frees its entry; false when the entry holds none, or when
// the container is in the middle of an operation of its own.
template <typename T> bool Ds_PoolDestroy(CDsIdTable<T>& table, int32_t id)
{
    T* item = table.Get(id);
    if (item == nullptr)
        return false;
    if constexpr (requires { item->IsBusy(); }) {
        if (item->IsBusy())
            return false;
    }
    table.Release(id);
    delete item;
    return true;
}
