// A SPIR-V module's words read and edited in place (see Graphics_SpirvModule.h).
#include "Graphics_API/Graphics_SpirvModule.h"

#include <algorithm>

namespace {

// Splits a stream of 32-bit words into a list that holds each instruction's position, opcode and
// length, and answers questions by scanning that list. An edit changes the words and the list
// together, so no second read is needed. The words stay the caller's, so that vector must outlive
// the object and must not be changed behind its back. An object made from a const vector has no
// edit pointer, and its edits then do nothing.
constexpr uint32_t kSpirvMagic = 0x07230203;
constexpr size_t kHeaderWords = 5;
constexpr size_t kBoundWord = 3;

}  // namespace

CSpirvModule::CSpirvModule(std::vector<uint32_t>& words) : m_words(words), m_edited(&words)
{
    Read();
}

CSpirvModule::CSpirvModule(const std::vector<uint32_t>& words) : m_words(words), m_edited(nullptr)
{
    Read();
}

void CSpirvModule::Read()
{
    m_instructions.clear();
    m_names.clear();
    m_valid = m_words.size() >= kHeaderWords && m_words[0] == kSpirvMagic;
    if (!m_valid)
        return;
    for (size_t at = kHeaderWords; at < m_words.size();) {
        const uint32_t count = m_words[at] >> 16;
        // The high half of the first word is the length: 0x00040015 is opcode 21 in 4 words. A
        // length of 0 would keep the loop in place for ever. Comparing with the words left, not
        // with a sum, cannot overflow because `at` is below the size here.
        if (count == 0 || count > m_words.size() - at) {
            m_valid = false;
            m_instructions.clear();
            m_names.clear();
            return;
        }
        m_instructions.push_back({at, m_words[at] & 0xFFFFu, count});
        if (m_instructions.back().opcode == kSpvOpName)
            m_names.emplace(Operand(m_instructions.back(), 0), String(m_instructions.back(), 1));
        at += count;
    }
}

uint32_t CSpirvModule::Operand(const SpirvInstruction& instruction, uint32_t i) const
{
    // An instruction of 4 words has operands 0 to 2; asking for operand 3 gives 0 instead of a
    // word of the next instruction.
    return i + 1 < instruction.count ? m_words[instruction.at + 1 + i] : 0;
}

std::string CSpirvModule::String(const SpirvInstruction& instruction, uint32_t i) const
{
    std::string text;
    // Each word holds four characters, lowest byte first: 0x64636261 reads as "abcd". Text without
    // a terminator ends with the instruction.
    for (uint32_t w = i; w + 1 < instruction.count; ++w) {
        const uint32_t word = m_words[instruction.at + 1 + w];
        for (int byte = 0; byte < 4; ++byte) {
            const char c = static_cast<char>((word >> (8 * byte)) & 0xFF);
            if (c == '\0')
                return text;
            text += c;
        }
    }
    return text;
}

const std::string& CSpirvModule::Name(uint32_t id) const
{
    // The empty string is static because the function returns a reference.
    static const std::string kNone;
    const auto found = m_names.find(id);
    return found != m_names.end() ? found->second : kNone;
}

std::string CSpirvModule::Semantic(uint32_t id) const
{
    std::string semantic = Name(id);
    for (const SpirvInstruction& i : m_instructions) {
        if (i.opcode == kSpvOpDecorateString && Operand(i, 0) == id && Operand(i, 1) == kSpvDecorationUserSemantic) {
            semantic = String(i, 2);
            break;
        }
    }
    for (char& c : semantic)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return semantic;
}

bool CSpirvModule::Decorated(uint32_t id, uint32_t decoration) const
{
    return std::any_of(m_instructions.begin(), m_instructions.end(), [&](const SpirvInstruction& i) {
        return i.opcode == kSpvOpDecorate && Operand(i, 0) == id && Operand(i, 1) == decoration;
    });
}

// The globals come before the first function.
std::vector<SpirvInstruction> CSpirvModule::Variables(uint32_t storage) const
{
    // The entries are copies, so their positions hold only until words are inserted before them.
    std::vector<SpirvInstruction> variables;
    for (const SpirvInstruction& i : m_instructions) {
        if (i.opcode == kSpvOpFunction)
            break;
        if (i.opcode == kSpvOpVariable && Operand(i, 2) == storage && !Decorated(Operand(i, 1), kSpvDecorationBuiltIn))
            variables.push_back(i);
    }
    return variables;
}

// The result points into the instruction list, so it must not be kept across Insert, which can
// move the list.
const SpirvInstruction* CSpirvModule::TypeDeclaration(uint32_t id) const
{
    constexpr uint32_t kFirstType = 19, kLastType = 39;  // OpTypeVoid to OpTypePipe
    for (const SpirvInstruction& i : m_instructions)
        if (i.opcode >= kFirstType && i.opcode <= kLastType && Operand(i, 0) == id)
            return &i;
    return nullptr;
}

bool CSpirvModule::ConstantValue(uint32_t id, uint32_t& type, uint32_t& value) const
{
    for (const SpirvInstruction& i : m_instructions) {
        // Four words are the opcode word, the type, the id and one value word, which rules out
        // 64-bit constants. A 32-bit float has the same length, so the type is looked up as well.
        // On false, `type` and `value` are left as they were.
        if ((i.opcode == kSpvOpConstant || i.opcode == kSpvOpSpecConstant) && i.count == 4 && Operand(i, 1) == id) {
            const SpirvInstruction* declaration = TypeDeclaration(Operand(i, 0));
            if (declaration == nullptr || declaration->opcode != kSpvOpTypeInt || Operand(*declaration, 1) != 32)
                return false;
            type = Operand(i, 0);
            value = Operand(i, 2);
            return true;
        }
    }
    return false;
}

uint32_t CSpirvModule::Pointee(uint32_t pointer) const
{
    const SpirvInstruction* declaration = TypeDeclaration(pointer);
    return declaration != nullptr && declaration->opcode == kSpvOpTypePointer ? Operand(*declaration, 2) : 0;
}

uint32_t CSpirvModule::NewId()
{
    // The bound is one above the highest id, so its old value is free: a bound of 120 gives id 120
    // and becomes 121.
    return m_edited != nullptr && m_valid ? (*m_edited)[kBoundWord]++ : 0;
}

// The instructions from `index` on move `words` on; the list is kept, not read again.
void CSpirvModule::Shift(size_t index, uint32_t words)
{
    for (size_t i = index; i < m_instructions.size(); ++i)
        m_instructions[i].at += words;
}

void CSpirvModule::Insert(size_t index, uint32_t opcode, const std::vector<uint32_t>& operands)
{
    // The length field has 16 bits: 65534 operands and the opcode word just fill it.
    if (m_edited == nullptr || !m_valid || operands.size() >= 0xFFFF)
        return;
    index = std::min(index, m_instructions.size());
    const size_t at = index < m_instructions.size() ? m_instructions[index].at : m_words.size();
    const auto count = static_cast<uint32_t>(operands.size() + 1);
    std::vector<uint32_t> instruction{(count << 16) | opcode};
    instruction.insert(instruction.end(), operands.begin(), operands.end());
    m_edited->insert(m_edited->begin() + static_cast<std::ptrdiff_t>(at), instruction.begin(), instruction.end());
    // The old entries move before the new one joins the list, or it would be moved too. With 3
    // words inserted at word 20, the instruction that was there moves to 23 and the new one keeps
    // 20.
    Shift(index, count);
    m_instructions.insert(m_instructions.begin() + static_cast<std::ptrdiff_t>(index), {at, opcode, count});
    if (opcode == kSpvOpName)
        m_names.emplace(Operand(m_instructions[index], 0), String(m_instructions[index], 1));
}

void CSpirvModule::SetOperand(const SpirvInstruction& instruction, uint32_t i, uint32_t value)
{
    // The word is found through the position in `instruction`, so a copy taken before an insertion
    // ahead of it would write elsewhere.
    if (m_edited != nullptr && i + 1 < instruction.count)
        (*m_edited)[instruction.at + 1 + i] = value;
}

void CSpirvModule::Append(size_t index, uint32_t value)
{
    if (m_edited == nullptr || index >= m_instructions.size() || m_instructions[index].count >= 0xFFFF)
        return;
    // The copy keeps the old length: an instruction of 5 words at word 10 gets its new operand at
    // word 15.
    const SpirvInstruction instruction = m_instructions[index];
    m_edited->insert(m_edited->begin() + static_cast<std::ptrdiff_t>(instruction.at + instruction.count), value);
    (*m_edited)[instruction.at] += 1u << 16;
    ++m_instructions[index].count;
    Shift(index + 1, 1);
}
