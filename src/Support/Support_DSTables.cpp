/*
 * Holds one id table per container type as a function-local static, built on the first call and
 * shared by later callers. Ds_DestroyAll hands each table the same deleting lambda, which is
 * instantiated for that table's item type. The container headers are included because delete needs
 * the complete class to run its destructor.
 */
#include "Support/Support_DSTables.h"

#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"

CDsIdTable<CDS_Stack>& Ds_StackTable()
{
    static CDsIdTable<CDS_Stack> table;
    return table;
}

CDsIdTable<CDS_Queue>& Ds_QueueTable()
{
    static CDsIdTable<CDS_Queue> table;
    return table;
}

CDsIdTable<CDS_Priority>& Ds_PriorityTable()
{
    static CDsIdTable<CDS_Priority> table;
    return table;
}

CDsIdTable<CDS_Grid>& Ds_GridTable()
{
    static CDsIdTable<CDS_Grid> table;
    return table;
}

void Ds_DestroyAll()
{
    // Lists and maps first: what they own goes with them.
    const auto destroy = [](auto* item) { delete item; };
    Ds_ListTable().DestroyAll(destroy);
    Ds_MapTable().DestroyAll(destroy);
    Ds_StackTable().DestroyAll(destroy);
    Ds_QueueTable().DestroyAll(destroy);
    Ds_GridTable().DestroyAll(destroy);
    Ds_PriorityTable().DestroyAll(destroy);
}
