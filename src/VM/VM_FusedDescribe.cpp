/*
 * Renders a buffer's fast kinds and fused ops as text. VM_DescribeCodeKinds fetches or makes the
 * tables, then walks the bytecode by instruction size; where a fused statement starts it prints
 * that statement's ops through DescribeOp, otherwise the name of the kind. The walk does not skip
 * what a statement covers, so instructions inside one still get lines of their own. Names come
 * from tables indexed by the numeric kind or opcode, so those tables must stay in step with the
 * enums.
 */
#include "VM/VM_FusedDescribe.h"

#include <iterator>
#include <cstdio>
#include <cstring>

#include "VM/Code_VMBuffer.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_FastKind.h"
#include "VM/VM_Format.h"
#include "VM/VM_Fused.h"

namespace {

constexpr const char* kKindNames[] = {
    "handler", "push.slot8", "push.int", "push.e", "push.v", "pop.v", "conv", "branch",
    "arith.dd", "arith.di", "arith.dv", "arith.id", "arith.ii", "arith.iv", "arith.vd", "arith.vi", "arith.vv",
    "compare.dd", "compare.di", "compare.dv", "compare.id", "compare.ii", "compare.iv", "compare.vd",
    "compare.vi", "compare.vv", "call", "ret", "index.check", "popz.v",
};

constexpr const char* kOpNames[] = {
    "constant", "load.slot", "load.user", "load.builtin", "load.argument", "add", "sub", "mul", "div",
    "add.k", "mul.k", "div.k", "int.add", "int.sub", "int.mul", "truncate",
    "store.slot", "store.user", "store.builtin", "add.to.slot", "jump", "spill", "add.to.slot.jump",
    "load.element", "store.element", "given.up", "store.slot.read", "take", "call", "return",
    "store.read.add", "store.read.sub", "store.read.mul", "store.read.add.k", "store.read.mul.k",
    "load.field", "load.reader", "store.writer", "argument.add.k", "move", "leaf.return",
    "check.index", "truncate.index", "load.element.at", "store.element.at", "load.element.slot",
    "store.element.slot", "load.slot.index", "load.element.value", "load.element.value.slot",
    "load.slot.add.k", "load.slot.mul.k", "load.slot.truncate", "add.slot", "sub.slot", "mul.slot",
    "slot.add", "slot.sub", "slot.mul", "slot.add.into", "slot.sub.into", "slot.mul.into",
};

// These checks catch a missing or extra name but not a wrong order: two swapped entries still
// compile and mislabel the listing.
static_assert(std::size(kKindNames) == VM_FAST_KIND_COUNT, "a name for every kind");
static_assert(std::size(kOpNames) == VM_FUSED_COMPARE_FIRST, "a name for every op below the comparisons");

constexpr const char* kCompareNames[] = {"slt", "sle", "seq", "sne", "sge", "sgt"};
constexpr const char* kCompareForms[] = {"", ".k", ".slot", ".argument", ".guard", ".step", ".loop"};
static_assert(std::size(kCompareForms) == VM_FUSED_COMPARE_FORMS, "a name for every form of a comparison");

std::string OpName(uint8_t opcode)
{
    if (opcode < VM_FUSED_COMPARE_FIRST)
        return kOpNames[opcode];
    if (opcode > VM_FUSED_COMPARE_LAST)
        return "?";
    // Comparison opcodes run through all forms of one comparison before the next. With 7 forms,
    // offset 9 gives 9 / 7 = 1 and 9 % 7 = 2, so "sle.slot".
    const int index = opcode - VM_FUSED_COMPARE_FIRST;
    return std::string(kCompareNames[index / VM_FUSED_COMPARE_FORMS]) + kCompareForms[index % VM_FUSED_COMPARE_FORMS];
}

// One op: its name, registers, slot, constant, and where its statement's ends go.
std::string DescribeOp(const VMFusedOp& op)
{
    char text[160];
    // The three numbers are printed for every op, though not always registers: for a spill, call
    // or take, left is a count of stack items, and a call's right is its argument count.
    std::snprintf(text, sizeof text, "%s r%d=r%d,r%d", OpName(op.opcode).c_str(), op.target, op.left, op.right);
    std::string line = text;
    // For the step and loop forms k is still the amount added to the slot, since VM_FuseCode
    // changes only the opcode; the value compared with is in the comparison's own op.
    if (op.opcode == VM_FUSED_CONSTANT || op.opcode == VM_FUSED_ADD_CONSTANT || op.opcode == VM_FUSED_MUL_CONSTANT ||
        op.opcode == VM_FUSED_DIV_CONSTANT || op.opcode == VM_FUSED_ADD_TO_SLOT ||
        op.opcode == VM_FUSED_ADD_TO_SLOT_JUMP || op.opcode == VM_FUSED_ARGUMENT_ADD_CONSTANT ||
        op.opcode == VM_FUSED_LOAD_SLOT_ADD_CONSTANT || op.opcode == VM_FUSED_LOAD_SLOT_MUL_CONSTANT ||
        VM_FusedCompareForm(op.opcode) > VM_FUSED_FORM_REGISTERS) {
        std::snprintf(text, sizeof text, " k=%g", op.constant);
        line += text;
    }
    if (op.opcode == VM_FUSED_SPILL) {
        std::snprintf(text, sizeof text, " @%u", op.pcAfter);  // the instruction it leaves to its kind
        line += text;
        // LinkBuiltinResult leaves right nonzero when the result is taken or dropped. A spill @40
        // then shows ">@48" past the 8-byte call, or ">@52" when a popz.v is passed too.
        if (op.right != 0) {
            std::snprintf(text, sizeof text, ">@%u", op.next);  // where a builtin's result goes on
            line += text;
        }
    } else if (VM_FusedEndsStatement(op.opcode) && op.opcode != VM_FUSED_RETURN && op.opcode != VM_FUSED_GIVEN_UP) {
        std::snprintf(text, sizeof text, " @%u", op.next);
        line += text;
        const int32_t form = VM_FusedCompareForm(op.opcode);
        // For a plain comparison the second position is where it goes when it holds, for bt and bf
        // alike, as the parser swaps the two ends for bf.
        if (op.opcode == VM_FUSED_JUMP || op.opcode == VM_FUSED_ADD_TO_SLOT_JUMP ||
            (form >= 0 && form != VM_FUSED_FORM_STEP)) {  // a step's form has no jump of its own
            std::snprintf(text, sizeof text, "/@%u", op.jump);
            line += text;
        }
    }
    return line;
}

}  // namespace

std::string VM_DescribeCodeKinds(VMBuffer* buffer)
{
    if (buffer == nullptr)
        return "";
    const uint8_t* kinds = VM_MadeCodeKinds(buffer);
    if (kinds == nullptr)
        kinds = VM_MakeCodeKinds(buffer);
    if (kinds == nullptr)
        return "";
    const VMFusedCode* fused = buffer->kinds.fused.get();
    const uint32_t length = static_cast<uint32_t>(buffer->size) & ~3u;
    std::string text;
    char head[32];
    for (uint32_t at = 0; at < length;) {
        uint32_t word;
        memcpy(&word, buffer->data + at, 4);
        std::snprintf(head, sizeof head, "@%u ", at);
        text += head;
        const uint8_t kind = kinds[at / 4];
        // The kind is tested before statementAt is indexed, because that table stays empty when no
        // statement was kept.
        if (kind == VM_FAST_FUSED && fused != nullptr && fused->statementAt[at / 4] >= 0) {
            text += "fused:";
            for (size_t k = static_cast<size_t>(fused->statementAt[at / 4]); k < fused->ops.size(); ++k) {
                text += " " + DescribeOp(fused->ops[k]) + ";";
                if (VM_FusedEndsStatement(fused->ops[k].opcode))
                    break;
            }
        } else {
            text += kind < std::size(kKindNames) ? kKindNames[kind] : "?";
        }
        text += "\n";
        const uint32_t operand = VM_WordOperandBytes(word);
        // An operand running past the end is cut to what is left, so the walk stops exactly at
        // length: with length 12, at 8 and an 8-byte operand, it advances by 4.
        at += operand > length - at - 4 ? length - at : 4 + operand;
    }
    return text;
}
