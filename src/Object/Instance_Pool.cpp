// Instance records come from their record pool.
#include "Object/Instance_Main.h"
#include "Support/Support_RecordPool.h"

void* CGameInstance::operator new(std::size_t size)
{
    return RecordPool_Of<CGameInstance>().Take(size);
}

void CGameInstance::operator delete(void* record, std::size_t size)
{
    RecordPool_Of<CGameInstance>().Give(record, size);
}
