// Declarations added to a SPIR-V module in place (see Graphics_SpirvEditor.h).
#include "Graphics_API/Graphics_SpirvEditor.h"

#include <set>

namespace {

// Instructions of a module's head and debug section, before its annotations.
bool SpirvBeforeAnnotations(uint32_t opcode)
{
    // OpSourceContinued, OpSource, OpSourceExtension, OpName, OpMemberName, OpString, OpExtension,
    // OpExtInstImport, OpMemoryModel, OpEntryPoint, OpExecutionMode, OpCapability, OpModuleProcessed.
    static const std::set<uint32_t> kHead = {2, 3, 4, 5, 6, 7, 10, 11, 14, 15, 16, 17, 330};
    return kHead.count(opcode) != 0;
}

// A literal string's words: its bytes, then at least one zero byte.
std::vector<uint32_t> SpirvStringWords(const std::string& text)
{
    // Adding 4 rather than 3 keeps room for the closing zero: 3 bytes take one word, but 4 bytes
    // take two, the second all zero. The first character goes in the lowest byte of its word.
    std::vector<uint32_t> words((text.size() + 4) / 4, 0);
    for (size_t i = 0; i < text.size(); ++i)
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
    return words;
}

}  // namespace

CSpirvEditor::CSpirvEditor(std::vector<uint32_t>& words) : m_module(words)
{
    for (size_t i = 0; i < Instructions().size() && !m_hasEntry; ++i) {
        if (Instructions()[i].opcode == kSpvOpEntryPoint) {
            m_hasEntry = true;
            // This is an index, so it holds only while nothing is inserted ahead of the entry
            // point. The insertions below keep to that: they go after the head, which includes
            // entry points, or further on.
            m_entry = i;
            // Operand 0 is the execution model, operand 1 the id of the entry function.
            m_function = Operand(i, 1);
        }
    }
}

// Where types, constants and global variables end: the first function.
size_t CSpirvEditor::FirstFunction() const
{
    for (size_t i = 0; i < Instructions().size(); ++i)
        if (Instructions()[i].opcode == kSpvOpFunction)
            return i;
    return Instructions().size();
}

size_t CSpirvEditor::FirstAnnotation() const
{
    size_t head = 0;
    while (head < Instructions().size() && SpirvBeforeAnnotations(Instructions()[head].opcode))
        ++head;
    return head;
}

// Reuses an equal declaration, since SPIR-V allows no two declarations of the same scalar, vector,
// matrix or pointer type. An instruction's count includes its first word and the result id, hence
// the + 2: a float4 has two operands, the component type and 4, and a count of 4.
uint32_t CSpirvEditor::Type(uint32_t opcode, const std::vector<uint32_t>& operands)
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
    // Placed last before the functions, a new type follows the declarations its operands name, as
    // SPIR-V requires.
    m_module.Insert(FirstFunction(), opcode, declaration);
    return id;
}

uint32_t CSpirvEditor::Constant(uint32_t type, uint32_t value)
{
    // A count of 4 limits the match to constants with a one-word value; a 64-bit one has a count
    // of 5 and its low word alone could match by chance.
    for (size_t i = 0; i < Instructions().size(); ++i)
        if (Instructions()[i].opcode == kSpvOpConstant && Instructions()[i].count == 4 && Operand(i, 0) == type &&
            Operand(i, 2) == value)
            return Operand(i, 1);
    const uint32_t id = m_module.NewId();
    m_module.Insert(FirstFunction(), kSpvOpConstant, {type, id, value});
    return id;
}

// One null constant is zero for a scalar, vector, matrix or array alike, so no zero has to be
// built part by part.
uint32_t CSpirvEditor::Zero(uint32_t type)
{
    for (size_t i = 0; i < Instructions().size(); ++i)
        if (Instructions()[i].opcode == kSpvOpConstantNull && Operand(i, 0) == type)
            return Operand(i, 1);
    const uint32_t id = m_module.NewId();
    m_module.Insert(FirstFunction(), kSpvOpConstantNull, {type, id});
    return id;
}

uint32_t CSpirvEditor::DeclareOutput(uint32_t type, const std::string& name, const std::string& semantic)
{
    // The pointer type is made first because the variable's declaration names its id and must come
    // after it.
    const uint32_t pointer = Type(kSpvOpTypePointer, {kSpvStorageOutput, type});
    const uint32_t variable = m_module.NewId();
    m_module.Insert(FirstFunction(), kSpvOpVariable, {pointer, variable, kSpvStorageOutput});
    // OpName belongs to the head, so once the name is inserted at this index the first annotation
    // position is head + 1, where the semantic goes.
    const size_t head = FirstAnnotation();
    std::vector<uint32_t> naming{variable};
    for (uint32_t word : SpirvStringWords(name))
        naming.push_back(word);
    m_module.Insert(head, kSpvOpName, naming);
    std::vector<uint32_t> decoration{variable, kSpvDecorationUserSemantic};
    for (uint32_t word : SpirvStringWords(semantic))
        decoration.push_back(word);
    m_module.Insert(head + 1, kSpvOpDecorateString, decoration);
    // The entry point lists the input and output variables of its stage, so the new one has to
    // join that list for the module to be valid.
    m_module.Append(m_entry, variable);
    return variable;
}

void CSpirvEditor::Decorate(uint32_t id, uint32_t decoration)
{
    m_module.Insert(FirstAnnotation(), kSpvOpDecorate, {id, decoration});
}

// The entry function's first instruction after its first block's variables (0: none).
size_t CSpirvEditor::FunctionStart() const
{
    size_t i = 0;
    while (i < Instructions().size() && !(Instructions()[i].opcode == kSpvOpFunction && Operand(i, 1) == m_function))
        ++i;
    while (i < Instructions().size() && Instructions()[i].opcode != kSpvOpLabel)
        ++i;
    // 0 can stand for none because a function's body never starts at a module's first instruction.
    if (i == Instructions().size())
        return 0;
    // SPIR-V wants a function's variables at the start of its first block, so a store must come
    // after them. Line markers can lie between variables and are passed over too.
    ++i;
    while (i < Instructions().size() &&
           (Instructions()[i].opcode == kSpvOpVariable || Instructions()[i].opcode == kSpvOpLine ||
            Instructions()[i].opcode == kSpvOpNoLine))
        ++i;
    return i < Instructions().size() ? i : 0;
}

bool CSpirvEditor::StoreAtStart(uint32_t variable, uint32_t value)
{
    // Found anew at each call, since declarations inserted since then shift the function. A later
    // store lands ahead of an earlier one, and both precede the stage's own code, whose writes
    // therefore win.
    const size_t start = FunctionStart();
    if (!Ok() || start == 0 || variable == 0 || value == 0)
        return false;
    m_module.Insert(start, kSpvOpStore, {variable, value});
    return true;
}
