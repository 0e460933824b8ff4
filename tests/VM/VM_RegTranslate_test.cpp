// The translation into the register form: each instruction kind and each statement shape the
// compiler emits becomes the register instructions expected, with slots that agree with the
// stack the handlers keep; and the bytecode of packed fixture games translates whole, every
// instruction covered once.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Code/CodePathSupport.h"
#include "Code/Code_Main.h"
#include "Run/RunTestSupport.h"
#include "VM/VM_Disassemble.h"
#include "VM/VM_RegForm.h"

namespace {

// The register form of a compiled program, one instruction a line.
std::string RegFormText(const std::string& source)
{
    CodePathRunner runner(CodePath::Register);
    CCode unit(source.c_str(), false);
    if (!unit.Compile("case") || unit.bytecode == nullptr)
        return std::string("error: ") + Error_GetLastText();
    VMRegCode form;
    VM_RegTranslate(unit.bytecode->data, static_cast<uint32_t>(unit.bytecode->size), &form);
    std::string text;
    for (const VMRegInstr& in : form.code)
        text += VM_RegDescribe(in) + "\n";
    return text;
}

struct ShapeCase {
    const char* name;
    const char* source;
    const char* form;  // a run of the register form's lines (variable ids shown as v#)
};

const ShapeCase kShapes[] = {
    // Constants of each width, stored into a local (the store of an int takes the fast store).
    {"StoreConstants", "var a, b; a = 1; b = 1.5; b = 100000;",
     "push.int s8=1\nstore.local v#=s8\npush.real s8=1.5\nstore.local v#=s8\npush.int s8=100000\nstore.local v#=s8\n"},
    // A constant joins the operator that takes it; variables sit in 16-byte slots.
    {"ExpressionOfLocals", "var a, b; a = 2; b = a * 3 + a;",
     "push.local s16=v#\narith.k.mul s16=s16,3\npush.local s32=v#\narith.add s16=s16,s32\nstore.local v#=s16\n"},
    // A comparison joins the conditional jump after it; the back jump goes to the test; a
    // variable changed by a constant is one update.
    {"CountingLoop", "var i, n; n = 0; for (i = 0; i < 10; i += 1) n += i;",
     "compare.local.jump.slt.f v#,10 @8\nupdate.by.local.add v#,v#\nupdate.local.add v#,1\njump @4\nend\n"},
    // A comparison of two variables is a comparison joined with its jump.
    {"LoopToAVariable", "var i, n; n = 3; i = 0; while (i < n) i += 1;",
     "push.local s16=v#\npush.local s32=v#\ncompare.jump.slt.f s16,s32 @9\nupdate.local.add v#,1\njump @4\n"},
    {"WhileAndIf", "var i; i = 0; while (i < 5) { if (i == 2) i += 2; else i += 1; }",
     "compare.local.jump.slt.f v#,5 @8\ncompare.local.jump.seq.f v#,2 @6\nupdate.local.add v#,2\njump @7\n"
     "update.local.add v#,1\njump @2\n"},
    {"DoUntil", "var i; i = 0; do i += 1; until (i >= 3);",
     "update.local.add v#,1\ncompare.local.jump.sge.f v#,3 @2\n"},
    // The repeat counter stays on the stack below the body's items.
    {"Repeat", "var n; n = 0; repeat (4) n += 2;",
     "push.int s24=0\ncompare.jump.sle.t s16,s24 @11\nupdate.local.add v#,2\narith.k.sub s8=s8,1\nhandlers dup\n"
     "handlers conv\njump.if.t s16 @6\nhandlers popz\n"},
    // The switch value stays below the cases' items; the dup of it runs by its handler.
    {"SwitchKeepsItsValue", "var n; n = 1; switch (n) { case 1: n = 5; break; default: n = 6; }",
     "push.local s16=v#\nhandlers dup\npush.int s40=1\ncompare.jump.seq.t s32,s40 @8\njump @11\n"},
    // A with block's body counts its slots from the block's own floor.
    {"WithBlock", "with (other) x = 1;",
     "push.int s8=-2\nhandlers pushenv\npush.int s8=1\nstore.local v#=s8\nhandlers popenv\n"},
    {"CallsAndTargets", "a[2] = path_real(1); other.y = global.z;",
     "handlers call\npush.int s24=-6\npush.int s32=2\nhandlers pop\n"},
    {"Bitwise", "var a; a = 6; a = (a | 1) & 3; a = -a;", "push.local s16=v#\nhandlers neg\nstore.local v#=s16\n"},
    {"ExitAndReturn", "var a; a = 1; if (a) exit; return a;", "handlers exit\npush.local s16=v#\nhandlers ret\n"},
};

// Variable ids depend on the names the game met before: shown as v#.
std::string WithoutIds(const std::string& text)
{
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        out += text[k];
        if (text[k] == 'v' && k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k + 1]))) {
            out += '#';
            while (k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k + 1])))
                ++k;
        }
    }
    return out;
}

class RegTranslateShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RegTranslateShapes, Translates)
{
    const std::string text = WithoutIds(RegFormText(GetParam().source));
    EXPECT_NE(text.find(GetParam().form), std::string::npos) << GetParam().source << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegTranslateShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// What holds for any translation: every instruction of the code starts one register instruction
// or lies inside a joined one, fast instructions know their slots, and jumps land on
// instructions.
std::string FormFaults(const uint8_t* bytes, uint32_t length, const VMRegCode& form)
{
    std::string faults;
    const auto count = static_cast<int32_t>(form.code.size());
    if (count == 0 || form.code.back().op != VMR_END || form.IndexAt(length & ~3u) != count - 1)
        faults += "the end maps to no end instruction; ";
    uint32_t covered = 0;
    for (int32_t k = 0; k + 1 < count; ++k) {
        const VMRegInstr& in = form.code[k];
        if (in.offset != covered)
            faults += "a gap before " + std::to_string(in.offset) + "; ";
        covered = in.end;
        if (form.IndexAt(in.offset) != k)
            faults += "instruction " + std::to_string(k) + " not found at its offset; ";
        if (in.op != VMR_HANDLERS && (in.entry < 0 || in.exit < 0 || in.a > form.deepest || in.b > form.deepest))
            faults += "instruction " + std::to_string(k) + " has unknown slots; ";
        if ((in.op == VMR_JUMP || in.op == VMR_JUMP_IF || in.op == VMR_COMPARE_JUMP ||
             in.op == VMR_COMPARE_LOCAL_JUMP) &&
            (in.target < 0 || in.target >= count))
            faults += "a jump out of the form; ";
    }
    (void)bytes;
    return faults;
}

class RegTranslateGames : public PackedGameTest {};

TEST_F(RegTranslateGames, FixtureBytecodeTranslatesWhole)
{
    int32_t units = 0, fast = 0;
    for (const char* game : {"rooms", "movers", "minimal", "passes", "interaction"}) {
        ASSERT_TRUE(Load(Pack(false, 13, game))) << game << m_output;
        for (int32_t i = 0; i < Code_CodeCount(); ++i) {
            CCode* unit = Code_GetCode(i);
            if (unit == nullptr || unit->bytecode == nullptr)
                continue;
            VMRegCode form;
            VM_RegTranslate(unit->bytecode->data, static_cast<uint32_t>(unit->bytecode->size), &form);
            EXPECT_EQ(FormFaults(unit->bytecode->data, static_cast<uint32_t>(unit->bytecode->size), form), "")
                << game << " unit " << i;
            ++units;
            fast += form.translated;
        }
        TearDown();
    }
    EXPECT_GE(units, 5);
    EXPECT_GT(fast, units);
}

// Damaged code: a branch out of the code and an operand past the end stay with the handlers,
// which report them.
TEST(RegTranslate, DamagedCodeStaysWithTheHandlers)
{
    const uint32_t jumpOut[] = {0xB7000010u};
    VMRegCode form;
    VM_RegTranslate(reinterpret_cast<const uint8_t*>(jumpOut), sizeof jumpOut, &form);
    ASSERT_EQ(form.code.size(), 2u);
    EXPECT_EQ(form.code[0].op, VMR_HANDLERS);
    const uint32_t cutOperand[] = {0xC0000000u, 0};  // push.d missing half its operand
    VM_RegTranslate(reinterpret_cast<const uint8_t*>(cutOperand), sizeof cutOperand, &form);
    ASSERT_EQ(form.code.size(), 2u);
    EXPECT_EQ(form.code[0].op, VMR_HANDLERS);
    EXPECT_EQ(form.code[0].end, 8u);
    VM_RegTranslate(nullptr, 0, &form);
    ASSERT_EQ(form.code.size(), 1u);
    EXPECT_EQ(form.code[0].op, VMR_END);
    EXPECT_EQ(form.IndexAt(0), 0);
}

}  // namespace
