/*
 * Turns lines of assembly text into 32-bit words collected in m_words. Add() formats the text and
 * hands it line by line to AssembleLine(), which appends words, records a label or notes an error.
 * A branch to a named label is emitted with offset 0 and a fixup, and Words() fills in the offset
 * once the labels are known. Errors don't stop assembly: the first one is kept, and the words are
 * meaningful only while Ok() holds. MakeBuffer() goes through Words(), so Ok() has to be checked
 * again after it.
 */
#include "VMAssembler.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "VM/Code_VMBuffer.h"
#include "VM/VM_Format.h"
#include "Platform/MemoryManager.h"

namespace {

struct Mnemonic {
    const char* name;
    uint8_t opcode;
};

constexpr Mnemonic kMnemonics[] = {
    {"conv", VM_OP_CONV},       {"mul", VM_OP_MUL},       {"div", VM_OP_DIV},   {"rem", VM_OP_REM},
    {"mod", VM_OP_MOD},         {"add", VM_OP_ADD},       {"sub", VM_OP_SUB},   {"and", VM_OP_AND},
    {"or", VM_OP_OR},           {"xor", VM_OP_XOR},       {"neg", VM_OP_NEG},   {"not", VM_OP_NOT},
    {"shl", VM_OP_SHL},         {"shr", VM_OP_SHR},       {"slt", VM_OP_SLT},   {"sle", VM_OP_SLE},
    {"seq", VM_OP_SEQ},         {"sne", VM_OP_SNE},       {"sge", VM_OP_SGE},   {"sgt", VM_OP_SGT},
    {"pop", VM_OP_POP},         {"dup", VM_OP_DUP},       {"ret", VM_OP_RET},   {"exit", VM_OP_EXIT},
    {"popz", VM_OP_POPZ},       {"b", VM_OP_B},           {"bt", VM_OP_BT},     {"bf", VM_OP_BF},
    {"pushenv", VM_OP_PUSHENV}, {"popenv", VM_OP_POPENV}, {"push", VM_OP_PUSH}, {"call", VM_OP_CALL},
};

bool ParseType(const std::string& text, uint8_t* type)
{
    // A letter's position is its type number, so the order matters: "d" gives 0, "i" gives 2, "s"
    // gives 6.
    static const char kLetters[] = "dfilbvs";
    if (text.size() == 1) {
        const char* found = strchr(kLetters, text[0]);
        // strchr also matches the terminating null, which would otherwise pass as type 7.
        if (found != nullptr && text[0] != '\0') {
            *type = static_cast<uint8_t>(found - kLetters);
            return true;
        }
        if (text[0] == 'e') {
            *type = VM_TYPE_E;
            return true;
        }
    }
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 10);
    // For an empty text strtol leaves end on the terminator, so emptiness needs its own test. The
    // range is that of one nibble.
    if (text.empty() || *end != '\0' || value < 0 || value > 15)
        return false;
    *type = static_cast<uint8_t>(value);
    return true;
}

bool ParseLong(const std::string& text, int64_t* value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old value would reject
    // a good number.
    errno = 0;
    // Base 0 accepts prefixes: "0x10" is 16, and "010" is octal 8.
    const long long parsed = strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0)
        return false;
    *value = parsed;
    return true;
}

bool ParseInstance(const std::string& text, int32_t* code, bool* fromStack, bool* instanceId)
{
    static const struct {
        const char* name;
        int32_t code;
    } kNames[] = {{"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"ns", -6}, {"local", -7}};
    *fromStack = false;
    *instanceId = false;
    if (text == "stack") {
        *fromStack = true;
        *code = 0;
        return true;
    }
    for (const auto& entry : kNames) {
        if (text == entry.name) {
            *code = entry.code;
            return true;
        }
    }
    int64_t value = 0;
    // "id:5" yields code 5 with instanceId set; a plain "5" yields the same code without the flag.
    if (text.rfind("id:", 0) == 0) {
        *instanceId = true;
        if (!ParseLong(text.substr(3), &value))
            return false;
    } else if (!ParseLong(text, &value)) {
        return false;
    }
    // The code travels in the instruction word as a signed 16-bit immediate, so wider values are
    // refused rather than cut.
    if (value < INT16_MIN || value > INT16_MAX)
        return false;
    *code = static_cast<int32_t>(value);
    return true;
}

}  // namespace

CVMAssembler& CVMAssembler::Add(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // The first vsnprintf uses up its argument list, so measuring works on a copy and args stays
    // fresh for the real formatting.
    va_copy(measure, args);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is room for the terminator, which lands on the string's own null; without it
    // the last character would be lost.
    if (length > 0)
        vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        AssembleLine(line);
    return *this;
}

void CVMAssembler::Fail(const std::string& line, const std::string& why)
{
    // Later errors are dropped, since they may merely follow from the first.
    if (m_error.empty())
        m_error = why + ": \"" + line + "\"";
}

void CVMAssembler::AssembleLine(const std::string& rawLine)
{
    // Without a ";" find() gives npos, and substr then takes the whole line.
    std::string line = rawLine.substr(0, rawLine.find(';'));
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    if (tokens.empty())
        return;
    // A label has to stand alone on its line; "loop: ret.v" ends as an unknown mnemonic. The label
    // gets the index of the next word to be emitted, so after three words it is 3.
    if (tokens.size() == 1 && tokens[0].back() == ':') {
        m_labels.push_back({tokens[0].substr(0, tokens[0].size() - 1), static_cast<int32_t>(m_words.size())});
        return;
    }
    const std::string& head = tokens[0];
    int64_t number = 0;
    if (head == "word" || head == "break") {
        if (tokens.size() != 2 || !ParseLong(tokens[1], &number))
            return Fail(rawLine, "expected one number");
        // The cast keeps the low 32 bits, so "word -1" emits 0xFFFFFFFF; a break code keeps its
        // low 16 bits.
        Emit(head == "word" ? static_cast<uint32_t>(number)
                            : VM_BREAK_FIRST_WORD | (static_cast<uint32_t>(number) & 0xFFFF));
        return;
    }
    // mnemonic[.type[.type]]
    std::vector<std::string> parts;
    // "add.i.d" splits into "add", "i" and "d". The head is a non-empty token, so parts[0] exists.
    std::istringstream dotted(head);
    for (std::string part; std::getline(dotted, part, '.');)
        parts.push_back(part);
    uint8_t opcode = 0;
    bool known = false;
    for (const Mnemonic& entry : kMnemonics) {
        if (parts[0] == entry.name) {
            opcode = entry.opcode;
            known = true;
        }
    }
    if (!known)
        return Fail(rawLine, "unknown mnemonic");
    const std::vector<std::string> operands(tokens.begin() + 1, tokens.end());

    if ((opcode & VM_OPCODE_BRANCH) != 0) {
        // This form has no target: a fixed type pattern takes the place of the offset, so it must
        // be caught before the operand check.
        if (opcode == VM_OP_POPENV && parts.size() == 2 && parts[1] == "break") {
            Emit(static_cast<uint32_t>(VM_OP_POPENV) << 24 | VM_POPENV_BREAK_TYPES << 16);
            return;
        }
        if (operands.size() != 1)
            return Fail(rawLine, "a branch takes one target");
        // Numbers are tried first and used as word offsets unchanged, so a label named like a
        // number can't be reached by name.
        if (ParseLong(operands[0], &number)) {
            Emit(VM_MakeBranch(opcode, static_cast<int32_t>(number)));
            return;
        }
        // Record the fixup before emitting: m_words.size() is then the index of the branch word
        // itself.
        m_fixups.push_back({m_words.size(), operands[0], rawLine});
        Emit(VM_MakeBranch(opcode, 0));
        return;
    }

    // A missing suffix stays 0, the number of "d", so "conv.i" assembles like "conv.i.d".
    uint8_t types[2] = {0, 0};
    for (size_t i = 1; i < parts.size() && i <= 2; ++i) {
        if (!ParseType(parts[i], &types[i - 1]))
            return Fail(rawLine, "unknown type");
    }
    if (parts.size() > 3)
        return Fail(rawLine, "too many types");
    const uint8_t first = types[0];
    const uint8_t second = types[1];

    const bool variableForm = (opcode == VM_OP_PUSH && first == VM_TYPE_VAR) ||
                              (opcode == VM_OP_POP && (first == VM_TYPE_VAR || first == VM_TYPE_INT));
    if (variableForm) {
        if (operands.size() < 2 || operands.size() > 3 || (operands.size() == 3 && operands[2] != "indexed"))
            return Fail(rawLine, "expected <instance> <id> [indexed]");
        int32_t instance = 0;
        bool fromStack = false;
        bool instanceId = false;
        int64_t id = 0;
        if (!ParseInstance(operands[0], &instance, &fromStack, &instanceId) || !ParseLong(operands[1], &id))
            return Fail(rawLine, "bad variable operand");
        // The flags describe where the operands come from. "push.v self 3" sets the
        // immediate-instance and no-index flags beside id 3, while "push.v stack 3 indexed" sets
        // neither.
        uint32_t operandWord = static_cast<uint32_t>(id) & VM_VAR_ID_MASK;
        if (!fromStack)
            operandWord |= VM_VAR_IMMEDIATE_INSTANCE;
        if (instanceId)
            operandWord |= VM_VAR_INSTANCE_ID;
        if (operands.size() == 2)
            operandWord |= VM_VAR_NO_INDEX;
        Emit(VM_MakeWord(opcode, first, second, instance));
        Emit(operandWord);
        return;
    }
    if (opcode == VM_OP_POP && first == VM_TYPE_E) {
        int64_t below = 0;
        int64_t raise = 0;
        if (operands.size() != 2 || !ParseLong(operands[0], &below) || !ParseLong(operands[1], &raise))
            return Fail(rawLine, "a shuffle takes two counts");
        // Both counts share the immediate, the second in the high byte: "pop.e.v 2 1" gives
        // 0x0102.
        Emit(VM_MakeWord(opcode, first, second, static_cast<int32_t>((raise & 0xFF) << 8 | (below & 0xFF))));
        return;
    }
    if (opcode == VM_OP_CALL) {
        int64_t id = 0;
        int64_t count = 0;
        if (operands.size() != 2 || !ParseLong(operands[0], &id) || !ParseLong(operands[1], &count))
            return Fail(rawLine, "call takes a function id and an argument count");
        // The argument count sits in the instruction word and the function id in the word after
        // it.
        Emit(VM_MakeWord(opcode, first, 0, static_cast<int32_t>(count)));
        Emit(static_cast<uint32_t>(id));
        return;
    }
    if (opcode == VM_OP_DUP) {
        if (operands.size() != 1 || !ParseLong(operands[0], &number))
            return Fail(rawLine, "dup takes a count");
        Emit(VM_MakeWord(opcode, first, 0, static_cast<int32_t>(number)));
        return;
    }
    if (opcode == VM_OP_PUSH) {
        // The value is part of the instruction word here, so no operand word follows.
        if (first == VM_TYPE_E) {
            if (operands.size() != 1 || !ParseLong(operands[0], &number))
                return Fail(rawLine, "push.e takes a number");
            Emit(VM_MakeWord(opcode, first, 0, static_cast<int32_t>(number)));
            return;
        }
        if (operands.size() != 1)
            return Fail(rawLine, "push takes one value");
        Emit(VM_MakeWord(opcode, first));
        const std::string& value = operands[0];
        if (first == VM_TYPE_DOUBLE || first == VM_TYPE_FLOAT) {
            char* end = nullptr;
            const double real = strtod(value.c_str(), &end);
            if (*end != '\0')
                return Fail(rawLine, "bad real");
            if (first == VM_TYPE_DOUBLE) {
                uint32_t halves[2];
                // Copying the bytes keeps the double's memory layout across the two words,
                // whatever the byte order.
                memcpy(halves, &real, 8);
                Emit(halves[0]);
                Emit(halves[1]);
            } else {
                const float narrow = static_cast<float>(real);
                uint32_t bits;
                memcpy(&bits, &narrow, 4);
                Emit(bits);
            }
            return;
        }
        if (!ParseLong(value, &number))
            return Fail(rawLine, "bad number");
        // The low half goes first: "push.l 1000000000000" emits 0xD4A51000, then 0xE8. Types whose
        // inline operand isn't 8 bytes get the low word alone.
        Emit(static_cast<uint32_t>(number));
        if (g_VMInlineOperandSize[first] == 8)
            Emit(static_cast<uint32_t>(static_cast<uint64_t>(number) >> 32));
        return;
    }
    // Everything else: the word alone; one-type words carry their type in the first nibble.
    if (!operands.empty())
        return Fail(rawLine, "no operand expected");
    Emit(VM_MakeWord(opcode, first, second));
}

std::vector<uint32_t> CVMAssembler::Words()
{
    for (const Fixup& fixup : m_fixups) {
        const int32_t target = LabelOffset(fixup.label);
        if (target < 0) {
            Fail(fixup.line, "unknown label");
            continue;
        }
        // Offsets count words from the branch word itself. A branch at word 5 to a label at byte 8
        // gives 8 / 4 - 5 = -3, stored in the low 24 bits as 0xFFFFFD; the opcode byte is kept.
        const int32_t offset = target / 4 - static_cast<int32_t>(fixup.word);
        m_words[fixup.word] = (m_words[fixup.word] & 0xFF000000u) | (static_cast<uint32_t>(offset) & 0xFFFFFF);
    }
    // Branches are resolved once, so a second call returns the same words. An unknown label isn't
    // retried if it is defined later.
    m_fixups.clear();
    return m_words;
}

VMBuffer* CVMAssembler::MakeBuffer()
{
    const std::vector<uint32_t> words = Words();
    const size_t bytes = words.size() * 4;
    auto* data = static_cast<uint8_t*>(MEM_ALLOC(bytes));
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (bytes != 0)
        memcpy(data, words.data(), bytes);
    return new VMBuffer(data, static_cast<int32_t>(bytes), true);
}

int32_t CVMAssembler::LabelOffset(const std::string& label) const
{
    // With duplicate labels the first definition wins.
    for (const Label& entry : m_labels) {
        if (entry.name == label)
            return entry.word * 4;
    }
    return -1;
}
