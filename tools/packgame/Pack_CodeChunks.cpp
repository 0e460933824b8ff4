// "CODE", "VARI" and "FUNC" from the compiled code pieces.
#include <map>
#include <string>

#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Format.h"
#include "packgame/Pack_Extensions.h"
#include "packgame/Pack_Compile.h"
#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

constexpr uint32_t kFlagBits = ~VM_VAR_ID_MASK;
// A variable operand keeps its top three bits: the distance to the next use has 29, signed.
constexpr int64_t kVariableDistanceLimit = int64_t{1} << 28;

// The places (payload positions of instruction words) that name each thing, by name; a map so
// that the records come out in the same order for the same game.
using UseChains = std::map<std::string, std::vector<uint32_t>>;

struct SUses {
    UseChains variables;
    UseChains functions;
};

bool IsVariableUse(uint32_t word)
{
    const uint8_t opcode = VM_WordOpcode(word);
    const uint8_t type = VM_WordFirstType(word);
    return (opcode == VM_OP_PUSH && type == VM_TYPE_VAR) ||
           (opcode == VM_OP_POP && (type == VM_TYPE_VAR || type == VM_TYPE_INT));
}

// The name a function id has for the runner's lookup.
bool FunctionName(const CPackContext& ctx, int32_t id, std::string* name)
{
    if (id >= 0 && id < FUNCTION_SCRIPT_BASE) {
        const BuiltinEntry* entry = Code_Function_Get(id);
        if (entry == nullptr)
            return false;
        *name = entry->name;
        return true;
    }
    const std::vector<std::string>& scripts = ctx.Names(EPackKind::Script);
    if (id >= FUNCTION_SCRIPT_BASE && id < FUNCTION_EXTENSION_BASE &&
        static_cast<size_t>(id - FUNCTION_SCRIPT_BASE) < scripts.size()) {
        *name = scripts[static_cast<size_t>(id - FUNCTION_SCRIPT_BASE)];
        return true;
    }
    if (id >= FUNCTION_EXTENSION_BASE)
        return Pack_ExtensionFunctionName(ctx, id - FUNCTION_EXTENSION_BASE, name);
    return false;
}

// Collects the uses of one piece's code, written at `base` of the code chunk.
bool CollectUses(CPackContext& ctx, const PackBytecode& code, uint32_t base, const std::string& key, SUses& uses)
{
    for (size_t k = 0; k < code.size();) {
        const uint32_t word = code[k];
        const uint8_t opcode = VM_WordOpcode(word);
        const size_t operandWords =
            (opcode & VM_OPCODE_HAS_OPERAND) != 0 ? g_VMInlineOperandSize[VM_WordFirstType(word)] / 4 : 0;
        if (operandWords > 0 && k + 1 < code.size()) {
            const uint32_t operand = code[k + 1];
            const auto at = static_cast<uint32_t>(base + 4 * k);
            if (IsVariableUse(word)) {
                uses.variables[Code_Variable_GetName(static_cast<int32_t>(operand & VM_VAR_ID_MASK))].push_back(at);
            } else if (opcode == VM_OP_CALL) {
                std::string name;
                if (!FunctionName(ctx, static_cast<int32_t>(operand), &name))
                    return ctx.Fail(key, "internal error: a call names function id " + std::to_string(operand) +
                                             ", which has no name");
                uses.functions[name].push_back(at);
            }
        }
        k += 1 + operandWords;
    }
    return true;
}

// Reads a word of the chunk's payload.
uint32_t WordAt(const CPackChunk& chunk, uint32_t pos)
{
    const std::vector<uint8_t>& data = chunk.Data();
    return static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
           static_cast<uint32_t>(data[pos + 2]) << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
}

// One record per name; each use's operand becomes the distance to the next use (the last one's
// stays 0), variables keeping the operand's flag bits.
bool WriteChains(CPackContext& ctx, CPackChunk& code, const UseChains& chains, const char* id, bool variables)
{
    CPackChunk& records = ctx.Chunk(id);
    for (const auto& [name, places] : chains) {
        for (size_t i = 0; i < places.size(); ++i) {
            const int64_t distance = i + 1 < places.size() ? int64_t{places[i + 1]} - places[i] : 0;
            const uint32_t operandAt = places[i] + 4;
            uint32_t operand = static_cast<uint32_t>(distance);
            if (variables) {
                if (distance >= kVariableDistanceLimit)
                    return ctx.FailText("the compiled code is too large for the data file");
                operand = (WordAt(code, operandAt) & kFlagBits) | (operand & VM_VAR_ID_MASK);
            }
            code.SetU32(operandAt, operand);
        }
        records.String(name);
        records.U32(static_cast<uint32_t>(places.size()));
        records.Offset(code.At(places.front()));
    }
    return true;
}

}  // namespace

bool Pack_WriteCodeChunks(CPackContext& ctx, const std::vector<PackBytecode>& code)
{
    const std::vector<CPackContext::SCodePiece>& pieces = ctx.CodePieces();
    CPackChunk& chunk = ctx.Chunk("CODE");
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(code.size()));
    SUses uses;
    for (size_t i = 0; i < code.size(); ++i) {
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        chunk.String(pieces[i].name);
        chunk.U32(static_cast<uint32_t>(code[i].size() * 4));
        const uint32_t base = chunk.Size();
        for (const uint32_t word : code[i])
            chunk.U32(word);
        if (!CollectUses(ctx, code[i], base, pieces[i].key, uses))
            return false;
    }
    return WriteChains(ctx, chunk, uses.variables, "VARI", true) &&
           WriteChains(ctx, chunk, uses.functions, "FUNC", false);
}

}  // namespace packgame
