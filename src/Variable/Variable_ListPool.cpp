// Variable lists come from their record pool.
#include "Support/Support_RecordPool.h"
#include "Variable/Variable_Main.h"

void* CVariableList::operator new(std::size_t size)
{
    return RecordPool_Of<CVariableList>().Take(size);
}

void CVariableList::operator delete(void* record, std::size_t size)
{
    RecordPool_Of<CVariableList>().Give(record, size);
}
