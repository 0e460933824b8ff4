#include "Veldora_Program.h"

#include "Veldora_Assets.h"
#include "Veldora_CodeTable.h"
#include "Veldora_EmbeddedData.h"
#include "Veldora_Names.h"

static_assert(VELDORA_INSTANCE_SLOT_COUNT == 115 && VELDORA_GLOBAL_SLOT_COUNT == 42);

const CompiledProgram& Veldora_Program()
{
    // Made at first use: the size word of the data file is read, not folded in at compile time.
    static const CompiledProgram program = {
        g_VeldoraCodeTable,
        VELDORA_CODE_COUNT,
        VELDORA_INSTANCE_SLOT_COUNT,
        VELDORA_GLOBAL_SLOT_COUNT,
        kVeldoraVariableNames,
        kVeldoraFunctionNames,
        veldora_data_start,
        static_cast<size_t>(veldora_data_size),
        "veldora",
        Veldora_NameCodeUse,
    };
    return program;
}

void Veldora_InstallProgram()
{
    Code_SetCompiledProgram(&Veldora_Program());
}
