// What the machine makes of a code unit's bytecode before it runs it: each instruction kind and
// each statement shape the compiler emits becomes the fast kind or the fused statement expected,
// and the bytecode of packed fixture games is covered whole, every position by a kind or a
// statement whose ends land on instructions of the code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Code/CodePathSupport.h"
#include "Code/Code_Main.h"
#include "Run/RunTestSupport.h"
#include "VM/Code_VMBuffer.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_FastKind.h"
#include "VM/VM_Format.h"
#include "VM/VM_Fused.h"
#include "VM/VM_FusedDescribe.h"

namespace {

// The listing of a compiled program's tables.
std::string FormText(const std::string& source)
{
    CodePathRunner runner(CodePath::Bytecode);
    CCode unit(source.c_str(), false);
    if (!unit.Compile("case") || unit.bytecode == nullptr)
        return std::string("error: ") + Error_GetLastText();
    return VM_DescribeCodeKinds(unit.bytecode);
}

struct ShapeCase {
    const char* name;
    const char* source;
    const char* form;  // a run of the listing's lines, without their offsets
};

const ShapeCase kShapes[] = {
    // A constant stored: one statement, its pop covered.
    {"StoreConstants", "var a, b; a = 1; b = 1.5; b = 100000;",
     "fused: constant r0=r0,r0 k=1.5; store.slot r0=r0,r0 @32;\npop.v\n"},
    // An expression's values stay in registers; a constant joins the operation that takes it, and a
    // variable read only to be multiplied by a constant or to have one added is read by that op.
    {"ExpressionOfLocals", "var a, b; a = 2; b = a * 3 + a;",
     "fused: load.slot.mul.k r0=r0,r0 k=3; add.slot r0=r0,r1; store.slot r0=r0,r0 @48;\n"
     "push.e\narith.vi\npush.v\narith.vv\npop.v\n"},
    {"ConstantAddedToARead", "var a, b; a = 2; b = a * (a + 0.5);",
     "fused: load.slot.add.k r1=r0,r0 k=0.5; slot.mul r0=r0,r1; store.slot r0=r0,r0 @56;\n"},
    // A variable read only to be an operand of +, - or * is read by that op: its right operand
    // just before it, its left one past the ops computing the right one, in the order written.
    {"SlotOperands", "var a, b, c; a = 2; b = 3; c = a - b * 2; c = b * 2 - a; c = a - b;",
     "fused: load.slot.mul.k r1=r0,r0 k=2; slot.sub r0=r0,r1; store.slot r0=r0,r0 @"},
    {"SlotAsRightOperand", "var a, b, c; a = 2; b = 3; c = b * 2 - a;",
     "fused: load.slot.mul.k r0=r0,r0 k=2; sub.slot r0=r0,r1; store.slot r0=r0,r0 @"},
    // A store of what is computed from the variable stored into reads it itself; into another
    // variable, the read stays.
    {"StoreIntoTheVariableRead", "var a, b, c; a = 2; b = 3; a = a - b * 2; c = a * b; a *= 2; ",
     "fused: load.slot.mul.k r1=r0,r0 k=2; slot.sub.into r0=r0,r1 @"},
    {"StoreIntoAnotherVariable", "var a, b, c; a = 2; b = 3; c = a * b;",
     "fused: load.slot r1=r0,r0; slot.mul r0=r0,r1; store.slot r0=r0,r0 @"},
    {"SlotsAsBothOperands", "var a, b, c; a = 2; b = 3; c = a - b;",
     "fused: load.slot r1=r0,r0; slot.sub r0=r0,r1; store.slot r0=r0,r0 @"},
    // A constant applied to a computed value stays an op of its own.
    {"ConstantAddedToASum", "var a, b; a = 2; b = (a + a) * 2;",
     "fused: load.slot r1=r0,r0; slot.add r0=r0,r1; mul.k r0=r0,r1 k=2; store.slot r0=r0,r0 @"},
    // A loop's test compares the slot with its constant; its step goes through the jump back and
    // compares again as one op.
    {"CountingLoop", "var i, n; n = 0; for (i = 0; i < 10; i += 1) n += i;",
     "fused: slt.slot r0=r0,r1 k=10 @100/@44;\npush.e\ncompare.vi\nbranch\n"
     "fused: load.slot r1=r0,r0; slot.add.into r0=r0,r1 @72;\npush.v\narith.vv\npop.v\n"
     "fused: slt.loop r0=r0,r0 k=1 @96/@24;\n"},
    {"LoopToAVariable", "var i, n; n = 3; i = 0; while (i < n) i += 1;",
     "fused: load.slot r0=r0,r0; load.slot r1=r0,r0; slt r0=r0,r1 @76/@48;\npush.v\ncompare.vv\nbranch\n"},
    {"WhileAndIf", "var i; i = 0; while (i < 5) { if (i == 2) i += 2; else i += 1; }",
     "fused: seq.slot r0=r0,r1 k=2 @80/@52;\npush.e\ncompare.vi\nbranch\nfused: add.to.slot.jump r0=r0,r0 k=2 @76/@104;\n"},
    {"DoUntil", "var i; i = 0; do i += 1; until (i >= 3);",
     "fused: sge.step r0=r0,r0 k=1 @36;\npush.e\narith.vi\npop.v\nfused: sge.slot r0=r0,r1 k=3 @12/@56;\n"},
    // The repeat counter stays on the stack: its dup is the handler's, the count's operands are
    // written for it.
    {"Repeat", "var n; n = 0; repeat (4) n += 2;",
     "fused: constant r0=r0,r0 k=4; spill r0=r1,r0 @16;\nhandler\npush.int\ncompare.ii\nbranch\n"},
    {"SwitchKeepsItsValue", "var n; n = 1; switch (n) { case 1: n = 5; break; default: n = 6; }",
     "fused: load.slot r0=r0,r0; spill r0=r1,r0 @20;\nhandler\npush.e\ncompare.vi\nbranch\nfused: jump r0=r0,r0 @40/@60;\n"},
    // Code that names other instances runs by its kinds and handlers.
    {"WithBlock", "with (other) x = 1;", "push.e\nhandler\npush.e\npop.v\nhandler\n"},
    // What a builtin's call leaves is taken by the statement after it.
    {"CallsAndTargets", "a[2] = path_real(1); other.y = global.z;",
     "push.e\nconv\ncall\nfused: take r0=r1,r0; constant r1=r0,r0 k=-6; constant r2=r0,r0 k=2; store.element r0=r0,r2 "
     "@32;\npush.e\npop.v\npush.v\npop.v\n"},
    {"BuiltinResultInAnExpression", "var s, i; s = 0; for (i = 0; i < 3; i += 1) s = s + path_real(i) * 2;",
     "spill r0=r2,r1 @60>@68;\npush.v\ncall\nfused: take r0=r2,r0; mul.k r1=r1,r2 k=2; add r0=r0,r1; store.slot r0=r0,r0 @88;"},
    // A builtin's result dropped by popz.v: the statement goes on past it.
    {"BuiltinResultDropped", "var i; for (i = 0; i < 3; i += 1) path_real(i);",
     "fused: load.slot r0=r0,r0; spill r0=r1,r2 @40>@52;\ncall\npopz.v\nfused: slt.loop"},
    // A 2-D element of a local's array: its row and column unpacked, the array's variable kept.
    {"Arrays", "var a, i; for (i = 0; i < 3; i += 1) a[i, 1] = i * 2; x = a[1, 1];",
     "load.slot.index r2=r0,r0; constant r3=r0,r0 k=1; store.element.slot r0=r0,r2 @100;\n"},
    // An element only handed on to a builtin is read whatever its kind: a text does not decline.
    {"ElementHandedOn", "var a, i; a[0] = 'k'; i = 0; path_print(a[i]);",
     "fused: load.slot.truncate r1=r0,r0; load.element.value.slot r0=r0,r1; spill"},
    // A global's array is looked for at every read.
    {"GlobalElementHandedOn", "var i; global.g[0] = 'k'; i = 0; path_print(global.g[i]);",
     "fused: constant r0=r0,r0 k=-5; load.slot.truncate r1=r0,r0; load.element.value r0=r0,r1; spill"},
    {"StepAndScale", "x = x + 1; y = y * 2;",
     "fused: add.to.slot r0=r0,r0 k=1 @24;\npush.e\narith.vi\npop.v\nfused: load.slot r0=r0,r0; store.read.mul.k r0=r0,r1 @48;\n"},
    {"Bitwise", "var a; a = 6; a = (a | 1) & 3; a = -a;",
     "fused: load.slot.truncate r0=r0,r0; constant r1=r0,r0 k=1; spill r0=r2,r0 @28;\nconv\npush.e\nhandler\n"},
    {"Texts", "var s; s = \"a\"; s = s + \"b\";", "handler\npop.v\npush.v\nhandler\nhandler\npop.v\n"},
    {"ExitAndReturn", "var a; a = 1; if (a) exit; return a;",
     "conv\nbranch\nhandler\nfused: load.slot r0=r0,r0; return r0=r1,r0;\nret\n"},
};

// The listing without its offsets, which move with any change of the compiler's output.
std::string WithoutOffsets(const std::string& text)
{
    std::string out;
    bool head = true;
    for (size_t k = 0; k < text.size(); ++k) {
        if (head && text[k] == '@') {
            while (k < text.size() && text[k] != ' ')
                ++k;
            head = false;
            continue;
        }
        out += text[k];
        head = text[k] == '\n';
    }
    return out;
}

class FusedFormShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FusedFormShapes, Translates)
{
    const std::string text = WithoutOffsets(FormText(GetParam().source));
    EXPECT_NE(text.find(GetParam().form), std::string::npos) << GetParam().source << "\n" << FormText(GetParam().source);
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FusedFormShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The positions where the code's instructions start (an operand cut short by the end runs to it).
std::vector<bool> InstructionStarts(const VMBuffer* buffer)
{
    const uint32_t length = static_cast<uint32_t>(buffer->size) & ~3u;
    std::vector<bool> starts(length / 4 + 1, false);
    for (uint32_t at = 0; at < length;) {
        starts[at / 4] = true;
        uint32_t word;
        memcpy(&word, buffer->data + at, 4);
        const uint32_t operand = VM_WordOperandBytes(word);
        at += operand > length - at - 4 ? length - at : 4 + operand;
    }
    starts[length / 4] = true;  // the end, where a statement may go on
    return starts;
}

// What holds for any code's tables: every instruction has a kind or starts a statement, the end
// has its own entry, every statement's ops end, and its ends land on instructions, with the
// statements that start there.
std::string TableFaults(VMBuffer* buffer)
{
    const uint8_t* kinds = VM_MakeCodeKinds(buffer);
    if (kinds == nullptr)
        return "no table; ";
    const uint32_t length = static_cast<uint32_t>(buffer->size) & ~3u;
    const std::vector<bool> starts = InstructionStarts(buffer);
    const VMFusedCode* fused = buffer->kinds.fused.get();
    std::string faults;
    if (kinds[length / 4] != VM_FAST_END)
        faults += "no end entry; ";
    auto lands = [&](uint32_t to, const VMFusedOp* first) {
        if (to > length || !starts[to / 4])
            return false;
        const int32_t at = fused->statementAt[to / 4];
        return first == (at >= 0 ? &fused->ops[static_cast<size_t>(at)] : nullptr);
    };
    for (uint32_t at = 0; at < length; at += 4) {
        if (!starts[at / 4])
            continue;
        const uint8_t kind = kinds[at / 4];
        if (kind != VM_FAST_FUSED) {
            if (kind >= VM_FAST_KIND_COUNT)
                faults += "a bad kind at " + std::to_string(at) + "; ";
            continue;
        }
        if (fused == nullptr || fused->statementAt[at / 4] < 0) {
            faults += "a fused position without a statement at " + std::to_string(at) + "; ";
            continue;
        }
        size_t k = static_cast<size_t>(fused->statementAt[at / 4]);
        while (k < fused->ops.size() && !VM_FusedEndsStatement(fused->ops[k].opcode))
            ++k;
        if (k >= fused->ops.size()) {
            faults += "the statement at " + std::to_string(at) + " runs off its ops; ";
            continue;
        }
        const VMFusedOp& end = fused->ops[k];
        const bool branches = end.opcode == VM_FUSED_JUMP || end.opcode == VM_FUSED_ADD_TO_SLOT_JUMP ||
                              end.opcode >= VM_FUSED_COMPARE_FIRST;
        if (end.opcode == VM_FUSED_SPILL) {
            if (end.pcAfter >= length || !starts[end.pcAfter / 4])
                faults += "a spill of no instruction at " + std::to_string(at) + "; ";
        } else if (end.opcode != VM_FUSED_RETURN && end.opcode != VM_FUSED_CALL &&
                   (!lands(end.next, end.nextOp) || (branches && !lands(end.jump, end.jumpOp)))) {
            faults += "an end of the statement at " + std::to_string(at) + " lands amiss; ";
        }
    }
    return faults;
}

class FusedFormGames : public PackedGameTest {};

TEST_F(FusedFormGames, FixtureBytecodeIsCoveredWhole)
{
    int32_t units = 0, statements = 0, fast = 0;
    for (const char* game : {"rooms", "movers", "minimal", "passes", "interaction"}) {
        ASSERT_TRUE(Load(Pack(false, 13, game))) << game << m_output;
        for (int32_t i = 0; i < Code_CodeCount(); ++i) {
            CCode* unit = Code_GetCode(i);
            if (unit == nullptr || unit->bytecode == nullptr)
                continue;
            EXPECT_EQ(TableFaults(unit->bytecode), "") << game << " unit " << i << "\n"
                                                       << VM_DescribeCodeKinds(unit->bytecode);
            ++units;
            const VMFusedCode* fused = unit->bytecode->kinds.fused.get();
            for (size_t at = 0; fused != nullptr && at < fused->statementAt.size(); ++at)
                statements += fused->statementAt[at] >= 0 ? 1 : 0;
            const uint8_t* kinds = unit->bytecode->kinds.table.get();
            for (int32_t at = 0; at < unit->bytecode->size / 4; ++at)
                fast += kinds[at] != VM_FAST_NONE ? 1 : 0;
        }
        TearDown();
    }
    EXPECT_GE(units, 5);
    EXPECT_GT(statements, 0);
    EXPECT_GT(fast, units);
}

// Damaged code: a branch out of the code and an operand past the end are left to the handlers,
// which report them; the listing of no code is empty.
TEST(FusedForm, DamagedCodeStaysWithTheHandlers)
{
    uint32_t jumpOut[] = {0xB7000010u};
    VMBuffer jumping(reinterpret_cast<uint8_t*>(jumpOut), sizeof jumpOut, false);
    EXPECT_EQ(VM_DescribeCodeKinds(&jumping).find("fused"), std::string::npos) << VM_DescribeCodeKinds(&jumping);
    EXPECT_EQ(TableFaults(&jumping), "");
    uint32_t cutOperand[] = {0xC0000000u, 0};  // push.d missing half its operand
    VMBuffer cut(reinterpret_cast<uint8_t*>(cutOperand), sizeof cutOperand, false);
    EXPECT_EQ(VM_DescribeCodeKinds(&cut), "@0 handler\n");
    EXPECT_EQ(TableFaults(&cut), "");
    VMBuffer empty(nullptr, 0, false);
    EXPECT_EQ(VM_DescribeCodeKinds(&empty), "");
}

}  // namespace
