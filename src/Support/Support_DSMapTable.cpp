// The ds_map id table, shared by the main thread and the HTTP worker threads.
#include "Support/Support_DSMapTable.h"

#include "Support/Support_DSMapTable.h"

constinit CDsMapTable g_DsMapTable;

int32_t Ds_MapNewIndex()
{
    return Ds_MapTable().NewIndex();
}

bool Ds_MapStore(int32_t index, CDS_Map* map)
{
    return Ds_MapTable().Store(index, map);
}

CDS_Map* Ds_MapGet(int32_t index)
{
    return Ds_MapTable().Get(index);
}

CDS_Map* Ds_MapRelease(int32_t index)
{
    return Ds_MapTable().Release(index);
}

int32_t Ds_MapCount()
{
    return Ds_MapTable().Count();
}
