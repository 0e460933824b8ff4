// What the machine offers the debugger: breakpoints taken only at instruction starts of live code
// units and dropped when a unit is freed, a call under a breakpoint that runs once, one stop where
// a stop is due before a breakpoint, source lines under "#line" directives and long line texts,
// and the disassembly of single instructions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Variable/VariableTestSupport.h"
#include "VM/VMCallSupport.h"
#include "VM/VM_CodeUnits.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Disassemble.h"
#include "VM/VM_Format.h"
#include "VM/VM_Lines.h"

namespace {

uint64_t AddressAt(const VMBuffer* buffer, uint32_t offset)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(buffer->data + offset));
}

uint32_t WordAt(const VMBuffer* buffer, uint32_t offset)
{
    uint32_t word;
    memcpy(&word, buffer->data + offset, 4);
    return word;
}

int s_debuggerStops = 0;

void CountDebuggerStop(VMContext*)
{
    ++s_debuggerStops;
}

class VMDebuggerTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();  // registered before the memory count starts
        VMTest::SetUp();
    }
    void TearDown() override
    {
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
        VM_SetStepMode(VM_STEP_OFF);
        VM_SetStopHandler(nullptr);
        VMTest::TearDown();
    }
};

// push.d (12 bytes), push.e (4), add (4), popz (4): starts at 0, 12, 16, 20.
VMBuffer* MakeRegisteredUnit()
{
    CVMAssembler code;
    code.Add("push.d 1.5\npush.e 2\nadd.e.d\npopz.d");
    VMBuffer* buffer = code.MakeBuffer();
    VM_RegisterCodeUnit(buffer);
    return buffer;
}

TEST_F(VMDebuggerTest, BreakpointsOnlyAtInstructionStartsOfLiveUnits)
{
    std::unique_ptr<VMBuffer> unit(MakeRegisteredUnit());
    CVMAssembler other;
    other.Add("push.e 1\npopz.i");
    std::unique_ptr<VMBuffer> unlisted(other.MakeBuffer());

    const struct {
        uint64_t address;
        bool accepted;
    } cases[] = {
        {AddressAt(unit.get(), 0), true},
        {AddressAt(unit.get(), 4), false},   // inside the double operand
        {AddressAt(unit.get(), 8), false},   // inside the double operand
        {AddressAt(unit.get(), 12), true},
        {AddressAt(unit.get(), 14), false},  // misaligned
        {AddressAt(unit.get(), 20), true},
        {AddressAt(unit.get(), 24), false},  // just past the end
        {AddressAt(unlisted.get(), 0), false},
        {0, false},
        {0xDEADBEEF00ull, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VM_SetBreakpointAt(c.address), c.accepted) << std::hex << c.address;
    EXPECT_EQ(VM_BreakpointCount(), 3);
    // The same address again takes no second slot.
    EXPECT_TRUE(VM_SetBreakpointAt(AddressAt(unit.get(), 12)));
    EXPECT_EQ(VM_BreakpointCount(), 3);
    // With the break words applied the walk still sees the covered instructions.
    VM_ApplyBreakpoints();
    EXPECT_TRUE(VM_SetBreakpointAt(AddressAt(unit.get(), 16)));
    EXPECT_FALSE(VM_SetBreakpointAt(AddressAt(unit.get(), 4)));
    VM_ClearBreakpointAt(AddressAt(unit.get(), 0));
    EXPECT_EQ(WordAt(unit.get(), 0), VM_MakeWord(VM_OP_PUSH, VM_TYPE_DOUBLE));
    EXPECT_EQ(VM_BreakpointCount(), 3);
}

TEST_F(VMDebuggerTest, AFreedUnitLosesItsBreakpointsAndHandle)
{
    VMBuffer* unit = MakeRegisteredUnit();
    const uint64_t handle = AddressAt(unit, 0);
    EXPECT_EQ(VM_FindCodeUnit(handle), unit);
    const int32_t units = VM_CodeUnitCount();
    ASSERT_TRUE(VM_SetBreakpointAt(AddressAt(unit, 12)));
    VM_ApplyBreakpoints();
    delete unit;
    EXPECT_EQ(VM_BreakpointCount(), 0);
    EXPECT_EQ(VM_CodeUnitCount(), units - 1);
    EXPECT_EQ(VM_FindCodeUnit(handle), nullptr);
    EXPECT_FALSE(VM_SetBreakpointAt(handle));
    VM_ApplyBreakpoints();  // writes nowhere
}

// A view over bytes that outlive it (the game data) gets its instructions back when freed.
TEST_F(VMDebuggerTest, AFreedViewGivesItsInstructionsBack)
{
    CVMAssembler code;
    code.Add("push.e 1\npopz.i");
    std::vector<uint32_t> words = code.Words();
    auto* view = new VMBuffer(reinterpret_cast<uint8_t*>(words.data()), 8, false);
    VM_RegisterCodeUnit(view);
    ASSERT_TRUE(VM_SetBreakpointAt(AddressAt(view, 4)));
    VM_ApplyBreakpoints();
    EXPECT_EQ(words[1], VM_BREAKPOINT_WORD);
    delete view;
    EXPECT_EQ(words[1], VM_MakeWord(VM_OP_POPZ, VM_TYPE_INT));
    EXPECT_EQ(VM_BreakpointCount(), 0);
}

TEST_F(VMDebuggerTest, ACallUnderABreakpointStopsBeforeItAndRunsOnce)
{
    const VMTestBuiltins& builtins = TestBuiltins();
    SeenInstances().clear();
    CVMAssembler code;
    code.Add("%s", Call(builtins.selfTrace, 0).c_str());
    code.Add("popz.v\npush.e 3\nconv.i.v\npop.v.v global %d", Var(0));
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    VM_RegisterCodeUnit(buffer.get());
    s_debuggerStops = 0;
    VM_SetStopHandler(CountDebuggerStop);
    ASSERT_TRUE(VM_SetBreakpointAt(AddressAt(buffer.get(), 0)));
    VM_ApplyBreakpoints();
    EXPECT_TRUE(VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr)) << ErrorText();
    EXPECT_EQ(s_debuggerStops, 1);
    EXPECT_EQ(SeenInstances().size(), 1u);
    EXPECT_EQ(GlobalReal(Var(0)), 3);
    // Still set for the next run.
    EXPECT_EQ(WordAt(buffer.get(), 0), VM_BREAKPOINT_WORD);
    SeenInstances().clear();
}

// A stop due before an instruction under a breakpoint (a step landing there) is the breakpoint's
// one stop, not a second one before the same instruction.
TEST_F(VMDebuggerTest, AStopDueBeforeABreakpointStopsOnce)
{
    CVMAssembler code;
    code.Add("push.e 3\nconv.i.v\npop.v.v global %d", Var(0));
    std::unique_ptr<VMBuffer> unit(code.MakeBuffer());
    VM_RegisterCodeUnit(unit.get());
    s_debuggerStops = 0;
    VM_SetStopHandler(CountDebuggerStop);
    ASSERT_TRUE(VM_SetBreakpointAt(AddressAt(unit.get(), 0)));
    VM_ApplyBreakpoints();
    VM_RequestBreak();
    EXPECT_TRUE(VM_Execute("test", nullptr, nullptr, unit.get(), nullptr, nullptr, nullptr)) << ErrorText();
    EXPECT_EQ(s_debuggerStops, 1);
    EXPECT_EQ(GlobalReal(Var(0)), 3);
    EXPECT_FALSE(g_VMDebugActive);
}

TEST(VMSourceLines, LineDirectivesAndLongLineTexts)
{
    const char source[] = "a = 1;\nb = 2;\n#line x 10\nc = 3;";
    const VMLineRecord fourth{0, static_cast<uint32_t>(strlen(source) - 2)};
    std::string name;
    EXPECT_EQ(VM_GetSourceLine(&fourth, source, &name), 10);
    EXPECT_EQ(name, "x");
    const VMLineRecord second{0, 8};
    EXPECT_EQ(VM_GetSourceLine(&second, source), 2);
    EXPECT_EQ(VM_GetSourceLine(nullptr, source), -1);
    EXPECT_EQ(VM_GetSourceLineText(&second, source), "b = 2;");
    EXPECT_EQ(VM_GetSourceLineText(nullptr, source), "<unknown source line>");

    // A line far longer than any fixed buffer comes back cut at the limit, nothing read past it.
    const std::string longLine = "x = \"" + std::string(5000, 'q') + "\";\r\nnext";
    const VMLineRecord inside{0, 100};
    const std::string text = VM_GetSourceLineText(&inside, longLine.c_str());
    EXPECT_EQ(text.size(), VM_LINE_TEXT_LIMIT);
    EXPECT_EQ(text, longLine.substr(0, VM_LINE_TEXT_LIMIT));
}

std::string DisassembledLine(const char* assembly)
{
    CVMAssembler code;
    code.Add("%s", assembly);
    const std::vector<uint32_t> words = code.Words();
    TextConsole console;
    const auto* bytes = reinterpret_cast<const uint8_t*>(words.data());
    const uint32_t size = static_cast<uint32_t>(words.size() * 4);
    EXPECT_EQ(VM_Disassemble(bytes, size, 0, &console), size) << assembly;
    return console.text;
}

TEST(VMDisassembler, OneInstructionALine)
{
    const struct {
        const char* assembly;
        const char* line;
    } cases[] = {
        {"push.e 5", "00000000 : 05000fc0                 push.e    5\n"},
        {"push.b 1", "00000000 : 000004c001000000         push.b    true\n"},
        {"push.b 0", "00000000 : 000004c000000000         push.b    false\n"},
        {"push.i -7", "00000000 : 000002c0f9ffffff         push.i    -7\n"},
        {"push.d 2.5", "00000000 : 000000c00000000000000440 push.d    2.500000\n"},
        {"push.l 1000000000000", "00000000 : 000003c00010a5d4e8000000 push.l    1000000000000\n"},
        {"add.i.d", "00000000 : 00000208                 add.i.d   \n"},
        {"b 2", "00000000 : 020000b7                 b         0x00000008\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisassembledLine(c.assembly), c.line) << c.assembly;
}

TEST(VMDisassembler, CallsNameTheirBuiltinAndListingsWalkEveryInstruction)
{
    const VMTestBuiltins& builtins = TestBuiltins();
    const std::string call = DisassembledLine(Call(builtins.real, 1).c_str());
    EXPECT_NE(call.find("call.i    __vm_real"), std::string::npos) << call;
    EXPECT_NE(DisassembledLine(Call(kScript + 3, 0).c_str()).find("100003"), std::string::npos);

    CVMAssembler code;
    code.Add("push.d 1.5\npush.e 2\nadd.e.d\npopz.d");
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    TextConsole console;
    VM_DisassembleAll(buffer.get(), &console);
    EXPECT_EQ(std::count(console.text.begin(), console.text.end(), '\n'), 4);
    EXPECT_NE(console.text.find("0000000c : "), std::string::npos);
    EXPECT_NE(console.text.find("00000014 : "), std::string::npos);

    // Code cut inside an operand shows what is there and ends.
    TextConsole cut;
    EXPECT_EQ(VM_Disassemble(buffer->data, 6, 0, &cut), 6u);
    EXPECT_NE(cut.text.find("<cut short>"), std::string::npos);
}

}  // namespace
