// The register form as text: one line per instruction, for tests and for reading a translation.
#include <cstdio>

#include "VM/VM_Format.h"
#include "VM/VM_RegForm.h"

// Gives the name from a table indexed by op; a value outside the table yields "?" and reads
// nothing beyond its end.
const char* VM_RegOpName(uint8_t op)
{
    // The order must follow the numbering of the VMR_ operations, because the position in the
    // array is the only link between them.
    static const char* const kNames[] = {"handlers",
                                         "push.int",
                                         "push.real",
                                         "push.local",
                                         "store.local",
                                         "arith",
                                         "arith.k",
                                         "compare",
                                         "jump",
                                         "jump.if",
                                         "compare.jump",
                                         "update.local",
                                         "compare.local.jump",
                                         "update.by.local",
                                         "end"};
    // Catches an operation added without a name, but not two names in the wrong order.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == VMR_OP_COUNT);
    return op < VMR_OP_COUNT ? kNames[op] : "?";
}

// Picks a layout by operation and fills it from the fields that operation uses. In the output s
// stands before a number from a, b or c, v before a masked variable id, @ before a jump target,
// and t or f shows the sense of a condition. With a = 2 and whole = 7, a VMR_PUSH_INT prints
// "push.int s2=7".
std::string VM_RegDescribe(const VMRegInstr& in)
{
    // snprintf never writes past this size; a longer line would be cut short.
    char text[160];
    // Operators and comparisons name their operation; the rest their first bytecode word's.
    const char* opcode = VM_OpcodeName(in.opcode != 0 ? in.opcode : VM_WordOpcode(in.word));
    switch (in.op) {
    case VMR_PUSH_INT:
        std::snprintf(text, sizeof text, "%s s%d=%d", VM_RegOpName(in.op), in.a, in.whole);
        break;
    case VMR_PUSH_REAL:
        // %g keeps six significant digits, so 0.12345678 prints as 0.123457 and the text cannot
        // restore the exact constant.
        std::snprintf(text, sizeof text, "%s s%d=%g", VM_RegOpName(in.op), in.a, in.real);
        break;
    case VMR_PUSH_LOCAL:
        // The mask drops the bits of the operand word that are not part of the id.
        std::snprintf(text, sizeof text, "%s s%d=v%u", VM_RegOpName(in.op), in.a, in.operandWord & VM_VAR_ID_MASK);
        break;
    case VMR_STORE_LOCAL:
        std::snprintf(text, sizeof text, "%s v%u=s%d", VM_RegOpName(in.op), in.operandWord & VM_VAR_ID_MASK, in.b);
        break;
    case VMR_ARITH:
    case VMR_COMPARE:
        std::snprintf(text, sizeof text, "%s.%s s%d=s%d,s%d", VM_RegOpName(in.op), opcode, in.a, in.b, in.c);
        break;
    // The second operand is the constant in real, where VMR_ARITH prints c.
    case VMR_ARITH_K:
        std::snprintf(text, sizeof text, "%s.%s s%d=s%d,%g", VM_RegOpName(in.op), opcode, in.a, in.b, in.real);
        break;
    case VMR_JUMP:
        std::snprintf(text, sizeof text, "%s @%d", VM_RegOpName(in.op), in.target);
        break;
    case VMR_JUMP_IF:
        // Only b and the target are printed: the condition is a value already computed, so no
        // operator is named.
        std::snprintf(text, sizeof text, "%s.%s s%d @%d", VM_RegOpName(in.op), in.sense ? "t" : "f", in.b, in.target);
        break;
    case VMR_COMPARE_JUMP:
        std::snprintf(text, sizeof text, "%s.%s.%s s%d,s%d @%d", VM_RegOpName(in.op), opcode, in.sense ? "t" : "f",
                      in.b, in.c, in.target);
        break;
    case VMR_UPDATE_LOCAL:
        std::snprintf(text, sizeof text, "%s.%s v%u,%g", VM_RegOpName(in.op), opcode, in.operandWord & VM_VAR_ID_MASK,
                      in.real);
        break;
    case VMR_COMPARE_LOCAL_JUMP:
        std::snprintf(text, sizeof text, "%s.%s.%s v%u,%g @%d", VM_RegOpName(in.op), opcode, in.sense ? "t" : "f",
                      in.operandWord & VM_VAR_ID_MASK, in.real, in.target);
        break;
    case VMR_UPDATE_BY_LOCAL:
        // Both ids come from operand words: the first is the updated variable, the second supplies
        // the amount.
        std::snprintf(text, sizeof text, "%s.%s v%u,v%u", VM_RegOpName(in.op), opcode, in.operandWord & VM_VAR_ID_MASK,
                      in.operandWord2 & VM_VAR_ID_MASK);
        break;
    case VMR_END:
        std::snprintf(text, sizeof text, "%s", VM_RegOpName(in.op));
        break;
    // Takes VMR_HANDLERS-style entries and unknown operations alike, adding the opcode name to
    // tell them apart.
    default:
        std::snprintf(text, sizeof text, "%s %s", VM_RegOpName(in.op), opcode);
        break;
    }
    // The conversion to std::string copies the characters before the local buffer goes away.
    return text;
}
