/*
 * Holds what the data-structure kinds have in common: the liveness test by kind code, the
 * reservation of list ids, and the two builtins tied to no single kind. The script handlers read
 * their arguments through CDsCall and reach scripts through the rows given to Ds_Register.
 */
#include "Function/Function_Data_Structures_Pools.h"

#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"

#include <cmath>

bool Ds_Exists(int32_t kind, int32_t id)
{
    // Ids of different kinds overlap, so the kind code must pick the table before the id means
    // anything.
    switch (kind) {
    case DS_KIND_MAP:
        return Ds_MapTable().Get(id) != nullptr;
    case DS_KIND_LIST:
        return Ds_ListTable().Get(id) != nullptr;
    case DS_KIND_STACK:
        return Ds_StackTable().Get(id) != nullptr;
    case DS_KIND_QUEUE:
        return Ds_QueueTable().Get(id) != nullptr;
    case DS_KIND_GRID:
        return Ds_GridTable().Get(id) != nullptr;
    case DS_KIND_PRIORITY:
        return Ds_PriorityTable().Get(id) != nullptr;
    default:
        return false;
    }
}

// Ds_PoolAdd shows the duties that come with a reserved id: a negative one is a failure, and one
// that is not stored has to be released.
int32_t Ds_ListNewIndex()
{
    return Ds_ListTable().NewIndex();
}

namespace {

// ds_set_precision(x): |x| becomes the epsilon of every container's real comparison.
void F_DsSetPrecision(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    double x = 0.0;
    // The sign is dropped, so -0.01 and 0.01 set the same precision.
    if (call.Expect(1) && call.Real(0, &x))
        DS_SetPrecision(std::fabs(x));
}

// ds_exists(id, kind): 1 when id names a live structure of that kind; never the missing-id error.
void F_DsExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    int32_t kind = 0;
    // Both arguments are rounded, so a kind of 2.4 asks about lists.
    if (call.Expect(2) && call.Rounded(0, &id) && call.Rounded(1, &kind))
        call.SetReal(Ds_Exists(kind, id) ? 1.0 : 0.0);
}

}  // namespace

void Ds_RegisterShared()
{
    static constexpr DsBuiltin kRows[] = {
        {"ds_set_precision", F_DsSetPrecision, 1},
        {"ds_exists", F_DsExists, 2},
    };
    Ds_Register(kRows);
}
