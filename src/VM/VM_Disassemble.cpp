/*
 * Decodes one instruction word at a time into a text line with aligned columns and sends it to the
 * console. The word alone decides how many operand bytes follow, so decoding must start on an
 * instruction boundary; each call answers the next one, which the whole-buffer listing feeds back
 * in. Nothing is kept between calls.
 */
#include "VM/VM_Disassemble.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "Script/Script_GameString.h"
#include "VM/Code_VMBuffer.h"
#include "VM/VM_Format.h"

namespace {

// The offset prefix takes 11 characters and a word with an 8-byte operand 24 hex digits, 35 in
// all, which leaves one space before the mnemonic.
constexpr size_t kMnemonicColumn = 36;
constexpr size_t kOperandColumn = 46;
// Function ids below this are builtins; scripts follow.
constexpr int32_t kFirstScriptFunction = 100000;

void AppendFormat(std::string* line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One piece holds at most 127 characters and the rest is cut; texts appended to the line directly
// have no such limit.
void AppendFormat(std::string* line, const char* format, ...)
{
    char piece[128];
    va_list args;
    va_start(args, format);
    vsnprintf(piece, sizeof(piece), format, args);
    va_end(args);
    line->append(piece);
}

void PadTo(std::string* line, size_t column)
{
    if (line->size() < column)
        line->append(column - line->size(), ' ');
}

// These opcodes keep a branch offset in the word itself, so their type bits must not be printed as
// type suffixes.
bool IsBranch(uint8_t opcode)
{
    return opcode == VM_OP_B || opcode == VM_OP_BT || opcode == VM_OP_BF || opcode == VM_OP_PUSHENV ||
           opcode == VM_OP_POPENV;
}

// Operand bytes after the word, chosen by its first type. Break words count as having none,
// whatever their type bits hold.
uint32_t OperandSize(uint32_t word)
{
    const uint8_t opcode = VM_WordOpcode(word);
    if ((opcode & VM_OPCODE_HAS_OPERAND) == 0 || opcode == VM_OP_BREAK)
        return 0;
    return g_VMInlineOperandSize[VM_WordFirstType(word)];
}

void AppendCallee(std::string* line, int32_t id)
{
    // Ids outside the builtin range are not looked up; they print as numbers, as does a builtin
    // without a name.
    const BuiltinEntry* entry = id >= 0 && id < kFirstScriptFunction ? Code_Function_Get(id) : nullptr;
    if (entry != nullptr && entry->name[0] != '\0')
        line->append(entry->name);
    else
        AppendFormat(line, "%d", id);
}

// The caller must have checked that the whole operand lies inside the code. The values are copied
// out with memcpy because an operand follows a 4-byte word and may not be aligned for an 8-byte
// read.
void AppendOperand(std::string* line, uint32_t word, const uint8_t* operand)
{
    const uint8_t opcode = VM_WordOpcode(word);
    switch (VM_WordFirstType(word)) {
    case VM_TYPE_DOUBLE: {
        double value;
        memcpy(&value, operand, 8);
        AppendFormat(line, "%f", value);
        break;
    }
    case VM_TYPE_FLOAT: {
        float value;
        memcpy(&value, operand, 4);
        AppendFormat(line, "%f", static_cast<double>(value));
        break;
    }
    case VM_TYPE_LONG: {
        int64_t value;
        memcpy(&value, operand, 8);
        AppendFormat(line, "%" PRId64, value);
        break;
    }
    case VM_TYPE_BOOL: {
        int32_t value;
        memcpy(&value, operand, 4);
        line->append(value != 0 ? "true" : "false");
        break;
    }
    case VM_TYPE_VAR: {
        uint32_t value;
        memcpy(&value, operand, 4);
        // The operand holds more than the id, so the other bits are masked off before the name is
        // looked up.
        AppendFormat(line, "$%s$", Code_Variable_GetName(static_cast<int32_t>(value & VM_VAR_ID_MASK)));
        break;
    }
    case VM_TYPE_STRING: {
        int32_t index;
        memcpy(&index, operand, 4);
        const char* text = Script_GameString(index);
        line->push_back('"');
        line->append(text != nullptr ? text : "");
        line->push_back('"');
        break;
    }
    default: {  // integers, and the watch code's string indices
        int32_t value;
        memcpy(&value, operand, 4);
        if (opcode == VM_OP_CALL)
            AppendCallee(line, value);
        else
            AppendFormat(line, "%d", value);
        break;
    }
    }
}

}  // namespace

uint32_t VM_Disassemble(const uint8_t* code, uint32_t size, uint32_t offset, tagIConsole* console)
{
    if (code == nullptr || offset >= size)
        return size;
    std::string line;
    AppendFormat(&line, "%08x : ", offset);
    // The check above guarantees offset < size, so this subtraction cannot wrap. With size 10 and
    // offset 8, the two bytes left are printed and 10 is answered.
    if (size - offset < 4) {
        for (uint32_t i = offset; i < size; ++i)
            AppendFormat(&line, "%02x", code[i]);
        PadTo(&line, kMnemonicColumn);
        line.append("<cut short>");
        console->Output("%s\n", line.c_str());
        return size;
    }
    uint32_t word;
    memcpy(&word, code + offset, 4);
    const uint32_t operandSize = OperandSize(word);
    // At least 4 bytes remain here, so the right side cannot wrap. With size 20, offset 12 and an
    // 8-byte operand, 8 > 4: the 8 bytes left are printed and the line is marked as cut.
    const bool whole = operandSize <= size - offset - 4;
    const uint32_t length = whole ? 4 + operandSize : size - offset;
    for (uint32_t i = 0; i < length; ++i)
        AppendFormat(&line, "%02x", code[offset + i]);
    PadTo(&line, kMnemonicColumn);

    const uint8_t opcode = VM_WordOpcode(word);
    line.append(VM_OpcodeName(opcode));
    if (!IsBranch(opcode)) {
        line.append(VM_TypeName(VM_WordFirstType(word)));
        if ((opcode & VM_OPCODE_ONE_TYPE) == 0)
            line.append(VM_TypeName(VM_WordSecondType(word)));
    }
    PadTo(&line, kOperandColumn);
    // A cut operand is never decoded. Branch offsets count 4-byte words from the branch itself: -3
    // at 0x20 adds -12 and shows 0x00000014, the unsigned sum wrapping as needed.
    if (!whole)
        line.append("<cut short>");
    else if (IsBranch(opcode))
        AppendFormat(&line, "0x%08x", offset + static_cast<uint32_t>(VM_WordBranchOffset(word) * 4));
    else if (operandSize > 0)
        AppendOperand(&line, word, code + offset + 4);
    else if (VM_WordFirstType(word) == VM_TYPE_E)
        AppendFormat(&line, "%d", VM_WordImmediate(word));
    console->Output("%s\n", line.c_str());
    return whole ? offset + length : size;
}

void VM_DisassembleAll(const VMBuffer* code, tagIConsole* console)
{
    if (code == nullptr || code->data == nullptr)
        return;
    const uint32_t size = static_cast<uint32_t>(code->size);
    // The loop needs no step of its own: each call answers an offset at least 4 further on, or
    // `size`, so it ends.
    for (uint32_t offset = 0; offset < size;)
        offset = VM_Disassemble(code->data, size, offset, console);
}
