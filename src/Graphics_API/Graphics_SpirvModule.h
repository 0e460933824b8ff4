// A SPIR-V module's words read and edited in place, for the few changes and checks the shader
// translation makes between glslang and SPIRV-Cross (sampler registers, render target 0, the
// resources a stage takes). The words come from glslang in this process; they are still checked
// for a sound header and instruction lengths before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The opcodes, storage classes and decorations used here (their numbers in the SPIR-V standard).
enum SpirvOp : uint32_t {
    kSpvOpName = 5,
    kSpvOpEntryPoint = 15,
    kSpvOpTypeBool = 20,
    kSpvOpTypeInt = 21,
    kSpvOpTypeFloat = 22,
    kSpvOpTypeVector = 23,
    kSpvOpTypeMatrix = 24,
    kSpvOpTypeImage = 25,
    kSpvOpTypeSampledImage = 27,
    kSpvOpTypeArray = 28,
    kSpvOpTypeStruct = 30,
    kSpvOpTypePointer = 32,
    kSpvOpConstant = 43,
    kSpvOpConstantComposite = 44,
    kSpvOpConstantNull = 46,
    kSpvOpSpecConstant = 50,
    kSpvOpFunction = 54,
    kSpvOpFunctionEnd = 56,
    kSpvOpFunctionCall = 57,
    kSpvOpVariable = 59,
    kSpvOpLoad = 61,
    kSpvOpStore = 62,
    kSpvOpCopyMemory = 63,
    kSpvOpAccessChain = 65,
    kSpvOpInBoundsAccessChain = 66,
    kSpvOpPtrAccessChain = 67,
    kSpvOpDecorate = 71,
    kSpvOpMemberDecorate = 72,
    kSpvOpLabel = 248,
    kSpvOpLine = 8,
    kSpvOpNoLine = 317,
    kSpvOpDecorateString = 5632,
};
enum SpirvStorage : uint32_t {
    kSpvStorageUniformConstant = 0,
    kSpvStorageInput = 1,
    kSpvStorageUniform = 2,
    kSpvStorageOutput = 3,
    kSpvStoragePrivate = 6,
    kSpvStorageFunction = 7,
};
enum SpirvDecoration : uint32_t {
    kSpvDecorationBuiltIn = 11,
    kSpvDecorationNoPerspective = 13,
    kSpvDecorationFlat = 14,
    kSpvDecorationCentroid = 16,
    kSpvDecorationSample = 17,
    kSpvDecorationLocation = 30,
    kSpvDecorationBinding = 33,
    kSpvDecorationUserSemantic = 5635,
};

struct SpirvInstruction {
    size_t at = 0;        // its first word
    uint32_t opcode = 0;
    uint32_t count = 0;   // its words, the first one included
};

class CSpirvModule {
public:
    // A module to edit, and one only read (whose edits do nothing).
    explicit CSpirvModule(std::vector<uint32_t>& words);
    explicit CSpirvModule(const std::vector<uint32_t>& words);

    // Whether the header and every instruction read whole.
    bool Valid() const { return m_valid; }
    const std::vector<SpirvInstruction>& Instructions() const { return m_instructions; }
    // Word `i` of an instruction (0 is the one after its opcode word); 0 past its end.
    uint32_t Operand(const SpirvInstruction& instruction, uint32_t i) const;
    // The literal string that starts at operand `i`.
    std::string String(const SpirvInstruction& instruction, uint32_t i) const;
    // The name OpName gives an id ("" when none), from a table made as the module is read.
    const std::string& Name(uint32_t id) const;
    // The semantic of a variable, upper case: its HLSL semantic, else its name.
    std::string Semantic(uint32_t id) const;
    // Whether an id has a decoration (one without operands, such as Flat).
    bool Decorated(uint32_t id, uint32_t decoration) const;
    // The global variables of a storage class that are not built-in values, in declaration order.
    std::vector<SpirvInstruction> Variables(uint32_t storage) const;
    // The instruction that declares type `id`; null when none does.
    const SpirvInstruction* TypeDeclaration(uint32_t id) const;
    // The value of the 32-bit integer constant `id`; false when `id` is no such constant.
    bool ConstantValue(uint32_t id, uint32_t& type, uint32_t& value) const;
    // The type a pointer type points to (0 when `pointer` is none).
    uint32_t Pointee(uint32_t pointer) const;

    // A new id, the module's bound raised past it.
    uint32_t NewId();
    // Inserts an instruction (its words after the opcode word) before instruction `index` (the
    // count of instructions: at the end); the instructions after it keep their indices plus one.
    void Insert(size_t index, uint32_t opcode, const std::vector<uint32_t>& operands);
    // Sets operand `i` of an instruction.
    void SetOperand(const SpirvInstruction& instruction, uint32_t i, uint32_t value);
    // Appends an operand to the instruction at `index`.
    void Append(size_t index, uint32_t value);

private:
    void Read();
    void Shift(size_t index, uint32_t words);

    const std::vector<uint32_t>& m_words;
    std::vector<uint32_t>* m_edited;
    std::vector<SpirvInstruction> m_instructions;
    bool m_valid = false;
    std::unordered_map<uint32_t, std::string> m_names;
};
