// Declarations added to a SPIR-V module in place, each where the module's layout wants it: types and
// constants (one the module has is used again), output variables of the entry point with a name and
// a semantic, decorations, and stores made as the entry point's function starts. The translation's
// edits between glslang and SPIRV-Cross (render target 0, the vertex outputs a fragment stage reads
// and its vertex stage leaves unwritten) are made of these.
#pragma once

#include "Graphics_API/Graphics_SpirvModule.h"

#include <cstdint>
#include <string>
#include <vector>

class CSpirvEditor {
public:
    explicit CSpirvEditor(std::vector<uint32_t>& words);

    // Whether the module reads whole and has an entry point.
    bool Ok() const { return m_module.Valid() && m_hasEntry; }
    const CSpirvModule& Module() const { return m_module; }

    // The id of a type declared by `opcode` with `operands` after its id (OpTypeVector: the
    // component type and the count), declared when the module has none.
    uint32_t Type(uint32_t opcode, const std::vector<uint32_t>& operands);
    // The id of a 32-bit integer constant of type `type`, declared when the module has none.
    uint32_t Constant(uint32_t type, uint32_t value);
    // The id of the zero (OpConstantNull) of a type, declared when the module has none.
    uint32_t Zero(uint32_t type);
    // A new output variable of `type`, named and given a semantic, in the entry point's interface.
    uint32_t DeclareOutput(uint32_t type, const std::string& name, const std::string& semantic);
    // Decorates `id` with a decoration that takes no operands.
    void Decorate(uint32_t id, uint32_t decoration);
    // Stores `value` in `variable` before anything else the entry point's function does; false
    // when the function has no body to store in.
    bool StoreAtStart(uint32_t variable, uint32_t value);

private:
    const std::vector<SpirvInstruction>& Instructions() const { return m_module.Instructions(); }
    uint32_t Operand(size_t index, uint32_t i) const { return m_module.Operand(Instructions()[index], i); }
    size_t FirstFunction() const;
    size_t FirstAnnotation() const;
    size_t FunctionStart() const;

    CSpirvModule m_module;
    bool m_hasEntry = false;
    size_t m_entry = 0;  // the OpEntryPoint instruction
    uint32_t m_function = 0;
};
