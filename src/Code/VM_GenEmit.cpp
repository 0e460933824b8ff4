/*
 * Appends instruction words to the generator's code buffer while a static type stack follows what
 * those words do to the machine's stack. Emitting a word leaves the type stack alone; apart from
 * VMGen_Convert, which does both, callers push and pop types themselves. A branch to an unresolved
 * label is written without an offset and noted in the label, and VMGen_Resolve fills it in later.
 * The first failure sets a flag that makes later appends do nothing, so callers can carry on and
 * test it at the end.
 */
#include "Code/VM_GenEmit.h"

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"

namespace {

// Branch offsets are signed 24-bit counts of words, from -8388608 to 8388607, held below the
// opcode byte.
constexpr int32_t kBranchMin = -(1 << 23);
constexpr int32_t kBranchMax = (1 << 23) - 1;
constexpr uint32_t kOffsetMask = 0xFFFFFF;
constexpr const char* kTooLarge = "The code is too large to compile.";

void Append(VMGen* gen, VMWriteBuffer* buffer, uint32_t word)
{
    if (gen->failed)
        return;
    if (!buffer->Append(word))
        VMGen_Fail(gen, 0, kTooLarge);
}

// The branch word with the offset from `at` to `target` in words; false when it does not fit.
bool BranchWord(uint32_t word, int32_t at, int32_t target, uint32_t* out)
{
    // Positions are in bytes and the offset in words, counted from the branch word itself: from 24
    // back to 8 gives -4, stored as 0xFFFFFC.
    const int32_t offset = (target - at) / 4;
    if (offset < kBranchMin || offset > kBranchMax)
        return false;
    *out = (word & ~kOffsetMask) | (static_cast<uint32_t>(offset) & kOffsetMask);
    return true;
}

}  // namespace

void VMGen_EmitWord(VMGen* gen, uint32_t word)
{
    Append(gen, gen->code.get(), word);
}

void VMGen_Emit(VMGen* gen, uint8_t opcode, uint8_t firstType, uint8_t secondType, int32_t immediate)
{
    VMGen_EmitWord(gen, VM_MakeWord(opcode, firstType, secondType, immediate));
}

void VMGen_EmitOperand32(VMGen* gen, uint32_t value)
{
    VMGen_EmitWord(gen, value);
}

void VMGen_EmitOperand64(VMGen* gen, uint64_t value)
{
    // The low half goes first: 0x0000000100000002 is written as 2, then 1.
    VMGen_EmitWord(gen, static_cast<uint32_t>(value));
    VMGen_EmitWord(gen, static_cast<uint32_t>(value >> 32));
}

void VMGen_PushType(VMGen* gen, uint8_t type)
{
    gen->types.push_back(type);
    if (gen->types.size() > gen->highestMark)
        gen->highestMark = gen->types.size();
}

uint8_t VMGen_PopType(VMGen* gen)
{
    if (gen->types.empty())
        return VM_TYPE_E;
    const uint8_t type = gen->types.back();
    gen->types.pop_back();
    return type;
}

uint8_t VMGen_TopType(const VMGen* gen)
{
    return gen->types.empty() ? static_cast<uint8_t>(VM_TYPE_E) : gen->types.back();
}

void VMGen_Convert(VMGen* gen, uint8_t wanted)
{
    const uint8_t type = VMGen_TopType(gen);
    if (type == wanted)
        return;
    VMGen_Emit(gen, VM_OP_CONV, type, wanted);
    VMGen_PopType(gen);
    VMGen_PushType(gen, wanted);
}

// Only the right operand can be converted, being on top. A bool against a left long becomes an
// int; a long against a left long or bool becomes a double.
void VMGen_AdjustCompared(VMGen* gen, uint8_t left)
{
    const uint8_t right = VMGen_TopType(gen);
    if (left == VM_TYPE_LONG && right == VM_TYPE_BOOL)
        VMGen_Convert(gen, VM_TYPE_INT);
    else if (right == VM_TYPE_LONG && (left == VM_TYPE_LONG || left == VM_TYPE_BOOL))
        VMGen_Convert(gen, VM_TYPE_DOUBLE);
}

int32_t VMGen_NewLabel(VMGen* gen, const char* name)
{
    VMLabel label;
    label.name = name;
    gen->labels.push_back(std::move(label));
    return static_cast<int32_t>(gen->labels.size()) - 1;
}

void VMGen_Branch(VMGen* gen, uint8_t opcode, int32_t index)
{
    VMLabel& label = gen->labels[static_cast<size_t>(index)];
    const int32_t at = gen->code->Written();
    const uint32_t word = static_cast<uint32_t>(opcode) << 24;
    if (!label.resolved) {
        // The position was read before the word is appended, so it names the branch word that
        // VMGen_Resolve will patch.
        label.waiting.push_back(at);
        VMGen_EmitWord(gen, word);
        return;
    }
    uint32_t branch = 0;
    if (!BranchWord(word, at, label.position, &branch)) {
        VMGen_Fail(gen, 0, kTooLarge);
        return;
    }
    VMGen_EmitWord(gen, branch);
}

void VMGen_Resolve(VMGen* gen, int32_t index)
{
    VMLabel& label = gen->labels[static_cast<size_t>(index)];
    label.position = gen->code->Written();
    label.resolved = true;
    for (const int32_t at : label.waiting) {
        uint32_t branch = 0;
        // Each waiting word is read back to keep its opcode, and gets an offset from its own
        // place.
        if (!BranchWord(gen->code->WordAt(at), at, label.position, &branch)) {
            VMGen_Fail(gen, 0, kTooLarge);
            return;
        }
        gen->code->Patch(at, branch);
    }
    label.waiting.clear();
}

void VMGen_MarkLine(VMGen* gen, int32_t textPosition)
{
    const int32_t at = gen->code->Written();
    const int32_t written = gen->lines->Written();
    const auto position = static_cast<uint32_t>(textPosition > 0 ? textPosition : 0);
    // A statement that made no code (or whose first part is the next statement) gives its place
    // to the statement whose code starts there.
    if (written >= 8 && static_cast<int32_t>(gen->lines->WordAt(written - 8)) == at) {
        // With a last record of {8, 40}, marking position 55 while the code still ends at 8 turns
        // it into {8, 55}, so no two neighbouring records share an offset.
        gen->lines->Patch(written - 4, position);
        return;
    }
    Append(gen, gen->lines.get(), static_cast<uint32_t>(at));
    Append(gen, gen->lines.get(), position);
}

void VMGen_Fail(VMGen* gen, int32_t position, const char* message)
{
    if (gen->failed)
        return;
    gen->failed = true;
    if (gen->unit != nullptr)
        Error_CompileError(gen->unit->source, gen->unit->kind, position, message);
    else
        Error_CompileError(nullptr, CODE_KIND_PROGRAM, position, message);
}
