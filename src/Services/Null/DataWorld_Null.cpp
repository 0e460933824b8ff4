// Stand-ins for the builtin library of data and world functions until it exists; each
// definition moves to that library when it is built. The registrars register nothing and the
// container pools other than the map table are empty.
#include "Services/DataWorld.h"

namespace {
bool g_GridAccessChecked = true;
}

void SetGridAccessMode(bool checked)
{
    g_GridAccessChecked = checked;
}

bool GridAccessChecked()
{
    return g_GridAccessChecked;
}

void File_CloseAll() {}

void InitActionFunctions() {}
void InitFileFunctions() {}
void InitPhysicsFunctions() {}

namespace {
template <typename T> T** EmptyPool(int32_t* count)
{
    if (count != nullptr)
        *count = 0;
    return nullptr;
}
}  // namespace

CDS_Stack** Ds_StackPool(int32_t* count)
{
    return EmptyPool<CDS_Stack>(count);
}
CDS_Queue** Ds_QueuePool(int32_t* count)
{
    return EmptyPool<CDS_Queue>(count);
}
CDS_Priority** Ds_PriorityPool(int32_t* count)
{
    return EmptyPool<CDS_Priority>(count);
}
CDS_Grid** Ds_GridPool(int32_t* count)
{
    return EmptyPool<CDS_Grid>(count);
}
