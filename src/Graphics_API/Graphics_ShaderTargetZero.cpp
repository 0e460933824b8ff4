// Render target 0 set as the fragment stage starts, in its SPIR-V (see Graphics_ShaderTranslate.h).
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include "Graphics_API/Graphics_SpirvModule.h"

#include <set>
#include <unordered_map>

namespace {

// Instructions of a module's head and debug section, before its annotations.
bool BeforeAnnotations(uint32_t opcode)
{
    // OpSourceContinued, OpSource, OpSourceExtension, OpName, OpMemberName, OpString, OpExtension,
    // OpExtInstImport, OpMemoryModel, OpEntryPoint, OpExecutionMode, OpCapability, OpModuleProcessed.
    static const std::set<uint32_t> kHead = {2, 3, 4, 5, 6, 7, 10, 11, 14, 15, 16, 17, 330};
    return kHead.count(opcode) != 0;
}

std::vector<uint32_t> StringWords(const std::string& text)
{
    std::vector<uint32_t> words((text.size() + 4) / 4, 0);
    for (size_t i = 0; i < text.size(); ++i)
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
    return words;
}

class CTargetZero {
public:
    explicit CTargetZero(std::vector<uint32_t>& words) : m_module(words) {}

    bool Set()
    {
        if (!m_module.Valid() || !FindEntry())
            return false;
        uint32_t variable = 0, type = 0;
        if (!FindTargetZero(variable, type) && !DeclareTargetZero(variable, type))
            return false;
        const uint32_t zero = Zero(type);
        const size_t start = FunctionStart();
        if (zero == 0 || start == 0)
            return false;
        m_module.Insert(start, kSpvOpStore, {variable, zero});
        return true;
    }

private:
    const std::vector<SpirvInstruction>& Instructions() const { return m_module.Instructions(); }
    uint32_t Operand(size_t index, uint32_t i) const { return m_module.Operand(Instructions()[index], i); }

    bool FindEntry()
    {
        for (size_t i = 0; i < Instructions().size(); ++i) {
            if (Instructions()[i].opcode == kSpvOpEntryPoint) {
                m_entry = i;
                m_function = Operand(i, 1);
                return true;
            }
        }
        return false;
    }

    // The output the stage's render target 0 is: the first whose semantic (or, without one, name)
    // has the index 0, as the GLSL step places it.
    bool FindTargetZero(uint32_t& variable, uint32_t& type)
    {
        std::set<uint32_t> builtIns;
        std::unordered_map<uint32_t, std::string> semantics;
        std::unordered_map<uint32_t, uint32_t> pointees;
        for (const SpirvInstruction& i : Instructions()) {
            const uint32_t target = m_module.Operand(i, 0);
            if (i.opcode == kSpvOpDecorate && m_module.Operand(i, 1) == kSpvDecorationBuiltIn)
                builtIns.insert(target);
            else if (i.opcode == kSpvOpDecorateString && m_module.Operand(i, 1) == kSpvDecorationUserSemantic)
                semantics[target] = m_module.String(i, 2);
            else if (i.opcode == kSpvOpTypePointer)
                pointees[target] = m_module.Operand(i, 2);
            else if (i.opcode == kSpvOpFunction)
                break;  // the outputs are global
            else if (i.opcode == kSpvOpVariable && m_module.Operand(i, 2) == kSpvStorageOutput &&
                     builtIns.count(m_module.Operand(i, 1)) == 0) {
                const uint32_t id = m_module.Operand(i, 1);
                const std::string semantic = semantics.count(id) != 0 ? semantics[id] : m_module.Name(id);
                if (Graphics_SemanticIndex(semantic) == 0) {
                    variable = id;
                    type = pointees[m_module.Operand(i, 0)];
                    return type != 0;
                }
            }
        }
        return false;
    }

    // Where types, constants and global variables end: the first function.
    size_t FirstFunction() const
    {
        for (size_t i = 0; i < Instructions().size(); ++i)
            if (Instructions()[i].opcode == kSpvOpFunction)
                return i;
        return Instructions().size();
    }

    // The id of a type declared by `opcode` with `operands` after its id, declared before the first
    // function when the module has none.
    uint32_t Declared(uint32_t opcode, const std::vector<uint32_t>& operands)
    {
        for (size_t i = 0; i < Instructions().size(); ++i) {
            if (Instructions()[i].opcode != opcode || Instructions()[i].count != operands.size() + 2)
                continue;
            bool same = true;
            for (uint32_t o = 0; o < operands.size() && same; ++o)
                same = Operand(i, o + 1) == operands[o];
            if (same)
                return Operand(i, 0);
        }
        const uint32_t id = m_module.NewId();
        std::vector<uint32_t> declaration{id};
        declaration.insert(declaration.end(), operands.begin(), operands.end());
        m_module.Insert(FirstFunction(), opcode, declaration);
        return id;
    }

    // A stage with no output there gets one, a float4 of semantic COLOR0 named cx_Target0.
    bool DeclareTargetZero(uint32_t& variable, uint32_t& type)
    {
        const uint32_t floatType = Declared(kSpvOpTypeFloat, {32});
        type = Declared(kSpvOpTypeVector, {floatType, 4});
        const uint32_t pointer = Declared(kSpvOpTypePointer, {kSpvStorageOutput, type});
        variable = m_module.NewId();
        m_module.Insert(FirstFunction(), kSpvOpVariable, {pointer, variable, kSpvStorageOutput});
        size_t head = 0;
        while (head < Instructions().size() && BeforeAnnotations(Instructions()[head].opcode))
            ++head;
        std::vector<uint32_t> name{variable};
        for (uint32_t word : StringWords("cx_Target0"))
            name.push_back(word);
        m_module.Insert(head, kSpvOpName, name);
        std::vector<uint32_t> semantic{variable, kSpvDecorationUserSemantic};
        for (uint32_t word : StringWords("COLOR0"))
            semantic.push_back(word);
        m_module.Insert(head + 1, kSpvOpDecorateString, semantic);
        m_module.Append(m_entry, variable);  // an output of the entry point's interface
        return true;
    }

    uint32_t Zero(uint32_t type)
    {
        for (size_t i = 0; i < Instructions().size(); ++i)
            if (Instructions()[i].opcode == kSpvOpConstantNull && Operand(i, 0) == type)
                return Operand(i, 1);
        const uint32_t id = m_module.NewId();
        m_module.Insert(FirstFunction(), kSpvOpConstantNull, {type, id});
        return id;
    }

    // The entry function's first instruction after its first block's variables.
    size_t FunctionStart() const
    {
        size_t i = 0;
        while (i < Instructions().size() &&
               !(Instructions()[i].opcode == kSpvOpFunction && Operand(i, 1) == m_function))
            ++i;
        while (i < Instructions().size() && Instructions()[i].opcode != kSpvOpLabel)
            ++i;
        if (i == Instructions().size())
            return 0;
        ++i;
        while (i < Instructions().size() && (Instructions()[i].opcode == kSpvOpVariable ||
                                             Instructions()[i].opcode == kSpvOpLine || Instructions()[i].opcode == kSpvOpNoLine))
            ++i;
        return i < Instructions().size() ? i : 0;
    }

    CSpirvModule m_module;
    size_t m_entry = 0;
    uint32_t m_function = 0;
};

}  // namespace

bool Graphics_SpirvSetTargetZero(std::vector<uint32_t>& words, std::string& errors)
{
    if (CTargetZero(words).Set())
        return true;
    errors = "fragment: render target 0 could not be set (the stage's SPIR-V has no entry point to set it in)";
    return false;
}
