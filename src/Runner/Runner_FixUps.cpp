// The name fix-ups of "VARI" and "FUNC". In the file, each operand word that names a variable or
// a function holds the distance in bytes to the next instruction naming the same thing; the walk
// follows that chain from the record's first use and writes the run-time id into every operand.
#include <cstring>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Format.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Support/Support_ShownText.h"

namespace {

constexpr uint32_t kRecordSize = 12;  // u32 name, u32 use count, u32 image offset of the first use
constexpr uint32_t kUseSize = 8;      // an instruction word and its operand word
constexpr uint32_t kFlagBits = ~VM_VAR_ID_MASK;

struct NameKind {
    uint32_t chunk;
    const char* noun;     // in "Unable to find %s %s"
    const char* unknown;  // what a name that finds no id is said to do
    // The run-time id of a name, or -1.
    int32_t (*lookup)(const char* name);
    // Whether the instruction word is one whose operand names this kind of thing.
    bool (*isUse)(uint32_t word);
    // The new operand: the id, with whatever bits of the old operand the kind keeps.
    uint32_t (*operand)(uint32_t old, int32_t id);
    // The distance to the next use, read from the old operand.
    int64_t (*distance)(uint32_t old);
};

int32_t VariableId(const char* name)
{
    return Code_Variable_GetId(name);
}

int32_t FunctionIndex(const char* name)
{
    int32_t id = -1;
    return Code_Function_Find(name, &id) ? id : -1;
}

bool IsVariableUse(uint32_t word)
{
    const uint8_t opcode = VM_WordOpcode(word);
    const uint8_t type = VM_WordFirstType(word);
    return (opcode == VM_OP_PUSH && type == VM_TYPE_VAR) ||
           (opcode == VM_OP_POP && (type == VM_TYPE_VAR || type == VM_TYPE_INT));
}

bool IsFunctionUse(uint32_t word)
{
    return VM_WordOpcode(word) == VM_OP_CALL;
}

uint32_t VariableOperand(uint32_t old, int32_t id)
{
    return (old & kFlagBits) | (static_cast<uint32_t>(id) & VM_VAR_ID_MASK);
}

uint32_t FunctionOperand(uint32_t, int32_t id)
{
    return static_cast<uint32_t>(id);
}

// The low 29 bits as a signed number.
int64_t VariableDistance(uint32_t old)
{
    return static_cast<int32_t>(old << 3) >> 3;
}

int64_t FunctionDistance(uint32_t old)
{
    return static_cast<int32_t>(old);
}

constexpr NameKind kVariables = {ChunkId("VARI"), "variable", "cannot be made a variable", VariableId,
                                 IsVariableUse,   VariableOperand, VariableDistance};
constexpr NameKind kFunctions = {ChunkId("FUNC"), "function", "names no builtin, script or extension function",
                                 FunctionIndex,   IsFunctionUse,   FunctionOperand, FunctionDistance};

// Follows one record's chain of `uses` instructions from `position`, writing `id` into each.
bool FixChain(CImageReader& reader, const NameKind& kind, int64_t position, uint32_t uses, int32_t id)
{
    const size_t codeFirst = g_RunnerImage.codeChunk != nullptr ? reader.OffsetOf(g_RunnerImage.codeChunk) : 0;
    const uint64_t codeEnd = static_cast<uint64_t>(codeFirst) + g_RunnerImage.codeChunkSize;
    for (uint32_t use = 0; use < uses; ++use) {
        if (position < 0)
            return reader.Fail("use %u at %lld lies before the file", use, static_cast<long long>(position));
        if (!reader.CheckWithin(static_cast<uint64_t>(position), kUseSize, codeFirst, codeEnd,
                                "use of the name in the code"))
            return false;
        const auto at = static_cast<size_t>(position);
        if (at % 4 != 0)
            return reader.Fail("use %u at %zu is not on a 4-byte boundary", use, at);
        if (!kind.isUse(reader.U32At(at)))
            return reader.Fail("use %u at %zu is not an instruction that names a %s", use, at, kind.noun);
        uint8_t* operand = reader.Base() + at + 4;
        const uint32_t old = reader.U32At(at + 4);
        const uint32_t fixed = kind.operand(old, id);
        std::memcpy(operand, &fixed, sizeof fixed);
        position += kind.distance(old);
    }
    return true;
}

bool ResolveNames(const NameKind& kind, uint8_t* payload, size_t size)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(kind.chunk);
    const size_t first = reader.OffsetOf(payload);
    if (!reader.Check(first, size, "name records"))
        return false;
    if (size % kRecordSize != 0)
        return reader.Fail("a size of %zu is not a whole number of %u-byte records", size, kRecordSize);
    // Every use is a distinct instruction with its operand, so all records together cannot name
    // more instructions than the code chunk holds.
    const uint64_t room = g_RunnerImage.codeChunkSize / kUseSize;
    uint64_t total = 0;
    for (size_t record = 0; record < size / kRecordSize; ++record) {
        reader.SetEntry(static_cast<int64_t>(record));
        const size_t at = first + record * kRecordSize;
        const char* name = nullptr;
        if (!reader.String(reader.U32At(at), &name, "name"))
            return false;
        if (name == nullptr)
            return reader.Fail("the record has no name");
        const uint32_t uses = reader.U32At(at + 4);
        total += uses;
        if (total > room)
            return reader.Fail("%llu uses are more than the code chunk can hold (%llu)",
                               static_cast<unsigned long long>(total), static_cast<unsigned long long>(room));
        const int32_t id = kind.lookup(name);
        if (id < 0) {
            const std::string shown = Support_ShownText(name);
            DebugConsole.Output("Error on load\nUnable to find %s %s\n", kind.noun, shown.c_str());
            return reader.Fail("%s %s", shown.c_str(), kind.unknown);
        }
        if (!FixChain(reader, kind, reader.U32At(at + 8), uses, id))
            return false;
    }
    return true;
}

}  // namespace

bool Runner_ResolveVariables(uint8_t* payload, size_t size, uint8_t*)
{
    return ResolveNames(kVariables, payload, size);
}

bool Runner_ResolveFunctions(uint8_t* payload, size_t size, uint8_t*)
{
    return ResolveNames(kFunctions, payload, size);
}
