/*
 * Builds and tears down code blocks; teardown drops the unit's breakpoints, which may write into
 * the bytes, before freeing them.
 */
#include "VM/Code_VMBuffer.h"

#include "Platform/MemoryManager.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CodeUnits.h"

VMBuffer::VMBuffer(uint8_t* bytes, int32_t length, bool owns)
    : size(length > 0 ? length : 0), data(bytes), ownsData(owns)
{
}

VMBuffer::~VMBuffer()
{
    VM_ForgetCodeUnit(this);
    VM_CodeUnitsChanged();
    if (ownsData)
        MEM_FREE(data);
}
