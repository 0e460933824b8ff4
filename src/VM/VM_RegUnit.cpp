// The register form kept with each bytecode buffer: translated on the buffer's first run on the
// register machine and again after any code word was patched (a breakpoint set or cleared).
#include "VM/Code_VMBuffer.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_RegForm.h"

const VMRegCode* VM_RegCodeOf(VMBuffer* buffer)
{
    if (buffer == nullptr || buffer->data == nullptr || buffer->size < 4)
        return nullptr;
    const uint32_t length = static_cast<uint32_t>(buffer->size) & ~3u;
    VMRegCode* form = buffer->registers.get();
    if (form != nullptr && form->data == buffer->data && form->length == length &&
        form->generation == g_VMCodeGeneration)
        return form;
    if (form == nullptr) {
        buffer->registers = std::make_unique<VMRegCode>();
        form = buffer->registers.get();
    }
    VM_RegTranslate(buffer->data, length, form);
    form->data = buffer->data;
    form->generation = g_VMCodeGeneration;
    return form;
}
