// Fused statements against the handlers: every program runs as the machine runs it (its loops'
// statements fused) and with every instruction through its handler (as
// under the debugger), and the runs must leave the same variables, errors, builtin calls and
// branch count. Each program also states how many fused statements its code must have, so that a
// change that stops fusing them does not pass unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Code/GameEndSupport.h"
#include "Support/Support_MessagePump.h"
#include "VM/VMCallSupport.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Locals.h"
#include "VM/VM_FastKind.h"
#include "VM/VM_Fused.h"
#include "Variable/BuiltinVariableSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// A builtin variable whose getter and setter count their calls; the setter refuses values above
// its limit and, at a chosen call, asks the code to stop as a signal would.
struct ProbeState {
    double value = 0;
    int32_t reads = 0;
    int32_t writes = 0;
    double limit = 1e9;
    int32_t stopAtWrite = -1;
    int32_t declaredGlobal = -1;  // a test variable declared by globalvar before the run
    uint32_t branchesToPump = 0;  // when not 0, the branch word of the run that pumps the messages
    double quiet = 0.25;          // the variable read and written in place
    int32_t quietByItem = 0;      // its reads and writes through the getter and setter
};
ProbeState s_probe;

bool ReadProbe(CGameInstance*, int32_t, ScriptValue* out)
{
    ++s_probe.reads;
    *out = ScriptValue::Real(s_probe.value);
    return true;
}

bool WriteProbe(CGameInstance*, int32_t, const ScriptValue* value)
{
    ++s_probe.writes;
    if (s_probe.writes == s_probe.stopAtWrite)
        Code_RequestStop(CODE_STOP_SIGNAL);
    if (value->Kind() != VALUE_REAL || value->real > s_probe.limit)
        return false;
    s_probe.value = value->real;
    return true;
}

// The id of a test row, registered again when the table no longer holds it (a test run before
// may have emptied the table).
int32_t TestRow(const char* name, BuiltinGetter getter, BuiltinSetter setter, BuiltinReader reader = nullptr,
                BuiltinWriter writer = nullptr)
{
    const int32_t id = Variable_FindBuiltIn(name);
    return id >= 0 ? id : Variable_AddBuiltIn(name, getter, setter, -1, reader, writer);
}

int32_t ProbeBuiltin()
{
    return TestRow("__fused_probe", ReadProbe, WriteProbe);
}

// A builtin variable with a reader and a writer, which count as the probe's reads and writes;
// its getter and setter are made of them and also count their own calls.
double ReadQuiet(CGameInstance*)
{
    ++s_probe.reads;
    return s_probe.quiet;
}

void WriteQuiet(CGameInstance*, double value)
{
    ++s_probe.writes;
    s_probe.quiet = value;
}

bool GetQuiet(CGameInstance* self, int32_t, ScriptValue* out)
{
    ++s_probe.quietByItem;
    *out = ScriptValue::Real(ReadQuiet(self));
    return true;
}

bool SetQuiet(CGameInstance* self, int32_t, const ScriptValue* value)
{
    ++s_probe.quietByItem;
    if (self == nullptr || value->Kind() != VALUE_REAL)
        return false;
    WriteQuiet(self, value->real);
    return true;
}

int32_t QuietBuiltin()
{
    return TestRow("__fused_quiet", GetQuiet, SetQuiet, ReadQuiet, WriteQuiet);
}

// The value as text: kind (with any tag) and contents.
std::string DescribeValue(const ScriptValue& value)
{
    char text[64];
    if ((value.kind & VALUE_TAG_MASK) != 0) {
        std::snprintf(text, sizeof text, "tagged %08x ", value.kind & VALUE_TAG_MASK);
        ScriptValue untagged = value;
        untagged.kind &= VALUE_KIND_MASK;
        return text + DescribeValue(untagged);
    }
    switch (value.Kind()) {
    case VALUE_REAL:
        std::snprintf(text, sizeof text, "%.17g", value.real);
        return text;
    case VALUE_STRING:
        return std::string("\"") + (value.text != nullptr ? value.text : "") + "\"";
    default:
        return "kind " + std::to_string(value.Kind());
    }
}

struct FusedOutcome {
    bool ran = false;
    std::string result;
    std::string error;
    std::string variables;
    uint32_t branches = 0;
    int32_t reads = 0;
    int32_t writes = 0;
    int32_t quietByItem = 0;
    int32_t fusedAfter = 0;  // positions still marked fused after the run
};

class VMFusedTest : public VMTest {
protected:
    void SetUp() override
    {
        ProbeBuiltin();
        QuietBuiltin();
        TestBuiltins();
        VMTest::SetUp();
        m_world = std::make_unique<CFakeWorld>();
        m_self = &m_world->Add(90);
    }
    void TearDown() override
    {
        Script_FreeAll();
        m_world.reset();
        g_VMDebugActive = false;
        s_probe = ProbeState{};
        VMTest::TearDown();
    }

    // The program with $Lk, $Sk, $Nk, $Gk standing for test variable k as a local, a variable of
    // self, of an unspecified instance and a global, $Ik for its id alone, $P for the probe and $Q
    // for the variable read and written in place.
    static std::string Expand(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '$') {
                out += text[i];
                continue;
            }
            const char what = text[++i];
            if (what == 'P' || what == 'Q') {
                out += "self " + std::to_string(what == 'P' ? ProbeBuiltin() : QuietBuiltin());
                continue;
            }
            const int k = text[++i] - '0';
            if (what == 'I') {
                out += std::to_string(Var(k));
                continue;
            }
            const char* instance = what == 'L' ? "local" : what == 'S' ? "self" : what == 'N' ? "ns" : "global";
            out += std::string(instance) + " " + std::to_string(Var(k));
        }
        return out;
    }

    // Positions of the code marked as fused statements.
    static int32_t FusedStatements(VMBuffer* buffer)
    {
        const uint8_t* kinds = VM_MakeCodeKinds(buffer);
        int32_t count = 0;
        for (int32_t at = 0; kinds != nullptr && at < buffer->size / 4; ++at)
            count += kinds[at] == VM_FAST_FUSED ? 1 : 0;
        return count;
    }

    FusedOutcome RunOnce(const std::string& text, bool handlersOnly, const ProbeState& probe, int32_t* fused)
    {
        Variable_CreateGlobals();
        if (probe.declaredGlobal >= 0) {
            EXPECT_NE(Variable_AddGlobal(Var(probe.declaredGlobal)), nullptr);
        }
        m_self->variables.Clear();
        if (m_taggedSelf.kind != VALUE_REAL)
            m_self->variables.SetVar(Var(1), -1, &m_taggedSelf);
        s_probe = probe;
        CVMAssembler code;
        code.Add("%s", Expand(text).c_str());
        EXPECT_TRUE(code.Ok()) << code.Error();
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        if (fused != nullptr)
            *fused = FusedStatements(buffer.get());
        g_WatchError = false;
        VM_ClearLastError();
        FusedOutcome outcome;
        if (probe.branchesToPump != 0)
            VM_SetBranchCount(VM_BRANCHES_PER_PUMP * 100 - probe.branchesToPump);
        const uint32_t before = VM_BranchCount();
        g_VMDebugActive = handlersOnly;
        ScriptValue result = ScriptValue::Real(-999);
        outcome.ran = VM_Execute("fused", m_self->Handle(), m_self->Handle(), buffer.get(), &result, nullptr, nullptr);
        outcome.result = DescribeValue(result);
        ScriptValue::Free(&result);
        g_VMDebugActive = false;
        // The table as the run left it (making it again would forget what the run gave up).
        const uint8_t* kinds = buffer->kinds.table.get();
        for (int32_t at = 0; kinds != nullptr && at < buffer->size / 4; ++at)
            outcome.fusedAfter += kinds[at] == VM_FAST_FUSED ? 1 : 0;
        outcome.branches = VM_BranchCount() - before;
        outcome.error = ErrorText();
        outcome.reads = s_probe.reads;
        outcome.writes = s_probe.writes;
        outcome.quietByItem = s_probe.quietByItem;
        for (int k = 0; k < 8; ++k) {
            ScriptValue global = ScriptValue::Real(0);
            Variable_GetGlobal(Var(k), -1, &global);
            ScriptValue own = ScriptValue::Real(0);
            m_self->variables.GetVar(Var(k), -1, &own);
            outcome.variables += "g" + std::to_string(k) + "=" + DescribeValue(global) + " s" + std::to_string(k) +
                                 "=" + DescribeValue(own) + " ";
            ScriptValue::Free(&global);
            ScriptValue::Free(&own);
        }
        outcome.variables += "probe=" + DescribeValue(ScriptValue::Real(s_probe.value)) +
                             " quiet=" + DescribeValue(ScriptValue::Real(s_probe.quiet));
        g_WatchError = false;
        Code_ClearStop();
        return outcome;
    }

    // Runs the program both ways and compares; answers the fused run's outcome. A store its setter refuses is tried
    // once more by the store's handler, which reports it (as after the store's own fast path):
    // `retried` such stores.
    FusedOutcome Compare(const std::string& text, int32_t fusedAtLeast, const ProbeState& probe = ProbeState{},
                         int32_t retried = 0)
    {
        int32_t fused = 0;
        const FusedOutcome reference = RunOnce(text, true, probe, nullptr);
        const FusedOutcome outcome = RunOnce(text, false, probe, &fused);
        EXPECT_GE(fused, fusedAtLeast) << text;
        EXPECT_EQ(outcome.ran, reference.ran) << text;
        EXPECT_EQ(outcome.error, reference.error) << text;
        EXPECT_EQ(outcome.result, reference.result) << text;
        EXPECT_EQ(outcome.variables, reference.variables) << text;
        EXPECT_EQ(outcome.branches, reference.branches) << text;
        EXPECT_EQ(outcome.reads, reference.reads) << text;
        EXPECT_EQ(outcome.writes, reference.writes + retried) << text;
        return outcome;
    }

    std::unique_ptr<CFakeWorld> m_world;
    FakeInstance* m_self = nullptr;
    ScriptValue m_taggedSelf = ScriptValue::Real(0);  // self's variable 1 before each run, when tagged
};

// The locals of a loop copied out to the globals of the same numbers.
std::string CopyOut(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "push.v $L" + std::to_string(k) + "\npop.v.v $G" + std::to_string(k) + "\n";
    return text;
}

// The body run `times` times by a loop counting in local 0 (a fused statement each: the test,
// the count and the jump back).
std::string CountedLoop(int times, const std::string& body)
{
    return "push.e 0\npop.v.i $L0\ntop:\npush.v $L0\npush.i " + std::to_string(times) + "\nslt.i.v\nbf done\n" + body +
           "push.v $L0\npush.e 1\nadd.i.v\npop.v.v $L0\nb top\ndone:\n";
}

// A counting loop with the shapes of the common statements: x += k, x = k, comparisons with a
// constant and with a variable, every arithmetic operator with constants on either side.
const char kCountingLoopSetUp[] = "push.d 0.5\npop.v.d $L1\npush.e 0\npop.v.i $L2\npush.i 7\npop.v.i $L5\n";
const char kCountingLoopBody[] = R"(push.v $L2
push.e 1
add.i.v
pop.v.v $L2
push.v $L2
push.v $L5
sge.v.v
bf skip
push.e 0
pop.v.i $L2
skip:
push.v $L1
push.v $L2
push.d 2.5
mul.d.v
add.v.v
push.e 1
add.i.v
pop.v.v $L1
push.v $L1
push.e 3
sub.i.v
push.d 1.5
div.d.v
pop.v.v $L3
push.e 10
push.v $L1
sub.v.i
push.v $L3
div.v.v
pop.v.v $L4
)";

TEST_F(VMFusedTest, LoopsLeaveWhatTheHandlersLeave)
{
    const FusedOutcome outcome = Compare(kCountingLoopSetUp + CountedLoop(300, kCountingLoopBody) + CopyOut(6), 8);
    EXPECT_TRUE(outcome.ran) << outcome.error;
    EXPECT_NE(outcome.variables.find("g0=300 "), std::string::npos) << outcome.variables;
}

// Every comparison with both branch senses, of two variables, of a variable with a constant,
// and of a variable held in a slot with a constant, on a sum of tenths whose third step lies
// within the comparison epsilon of 0.3 but not on it.
TEST_F(VMFusedTest, ComparisonsCountAsTheHandlersCount)
{
    const char* comparisons[] = {"slt", "sle", "seq", "sne", "sge", "sgt"};
    std::string text = "push.e 0\npop.v.i $L0\npush.d 0.3\npop.v.d $L1\n";
    for (int k = 2; k < 8; ++k)
        text += "push.e 0\npop.v.i $L" + std::to_string(k) + "\n";
    text += "top:\npush.v $L0\npush.d 0.95\nsgt.d.v\nbt done\n";
    int label = 0;
    for (const char* comparison : comparisons) {
        for (const char* branch : {"bt", "bf"}) {
            for (const char* right : {"push.v $L1\n", "push.d 0.3\n"}) {
                const std::string skip = "skip" + std::to_string(label++);
                const bool variable = right[5] == 'v';
                const std::string counter = "$L" + std::to_string(2 + label % 6);
                text += std::string("push.v $L0\n") + right + comparison + (variable ? ".v.v\n" : ".d.v\n") + branch +
                        " " + skip + "\n";
                text += "push.v " + counter + "\npush.e 1\nadd.i.v\npop.v.v " + counter + "\n" + skip + ":\n";
            }
        }
    }
    text += "push.v $L0\npush.d 0.1\nadd.d.v\npop.v.v $L0\nb top\ndone:\n" + CopyOut(8);
    const FusedOutcome outcome = Compare(text, 20);
    EXPECT_TRUE(outcome.ran) << outcome.error;
}

// Stores of a variable the statement read, whose value its last operator computes (each of them,
// with a variable and with a constant on the right), give what the operator and the store give one
// after the other.
TEST_F(VMFusedTest, AStoreThatComputesItsValueStoresWhatTheOperatorComputes)
{
    const std::string setUp = "push.d 0.25\npop.v.d $L1\npush.d 1.5\npop.v.d $L2\npush.e 7\npop.v.i $L3\n"
                              "push.d 2.5\npop.v.d $L4\npush.e 1\npop.v.i $L5\n";
    const std::string body = "push.v $L1\npush.v $L0\nadd.v.v\npop.v.v $L1\n"
                             "push.v $L2\npush.v $L0\npush.d 0.5\nmul.d.v\nsub.v.v\npop.v.v $L2\n"
                             "push.v $L3\npush.v $L4\nmul.v.v\npop.v.v $L3\n"
                             "push.v $L4\npush.d 1.01\nmul.d.v\npop.v.v $L4\n"
                             "push.v $L5\npush.e 3\ndiv.i.v\npush.d 0.75\nadd.d.v\npop.v.v $L5\n";
    const FusedOutcome outcome = Compare(setUp + CountedLoop(40, body) + CopyOut(6), 8);
    EXPECT_TRUE(outcome.ran) << outcome.error;
    EXPECT_NE(outcome.variables.find("g1=780.25 "), std::string::npos) << outcome.variables;
}

// Variables of self, named as self and as an unspecified instance: x += vx with wrap-around.
// Declared by globalvar, the unspecified name is the global's, which the statements leave to
// the handlers.
TEST_F(VMFusedTest, VariablesOfSelfAndDeclaredGlobals)
{
    const std::string text = "push.d 3.5\npop.v.d $S0\npush.d 2.75\npop.v.d $N1\n" + CountedLoop(50, R"(push.v $S0
push.v $N1
add.v.v
pop.v.v $N0
push.v $N0
push.e 10
sge.i.v
bf low
push.v $S0
push.e 10
sub.i.v
pop.v.v $S0
b next
low:
push.v $N0
push.e 0
slt.i.v
bf next
push.v $N0
push.e 10
add.i.v
pop.v.v $S0
next:
)");
    const FusedOutcome plain = Compare(text, 6);
    EXPECT_TRUE(plain.ran) << plain.error;
    EXPECT_EQ(CFakeWorld::Real(*m_self, Var(1)), 2.75);

    ProbeState declaring;
    declaring.declaredGlobal = 1;
    const FusedOutcome declared = Compare(text, 6, declaring);
    EXPECT_TRUE(declared.ran) << declared.error;
    EXPECT_NE(declared.variables, plain.variables);
    EXPECT_NE(declared.variables.find("g1=2.75"), std::string::npos) << declared.variables;
}

// A statement that meets anything but its common case leaves the whole of it to the handlers,
// which report what they report: a text where a number was read, a divisor below the epsilon, an
// array or a text stored over, a variable never set.
TEST_F(VMFusedTest, StatementsOutsideTheirCommonCaseGoToTheHandlers)
{
    const std::string setUp = "push.e 5\npop.v.i $L1\n";
    // At i = 4 the statement in the middle makes L1 a text, a zero, an array or forgets nothing.
    const std::string atFour = "push.v $L0\npush.e 4\nseq.i.v\nbf body\n";
    const struct {
        const char* name;
        std::string change;
        std::string body;
        bool runs;
    } cases[] = {
        {"a text read", "push.e 12\nconv.i.s\npop.v.s $L1\n", "push.v $L1\npush.e 1\nadd.i.v\npop.v.v $L2\n", false},
        {"a divisor near zero", "push.d 1e-12\npop.v.d $L1\n", "push.e 1\npush.v $L1\ndiv.v.i\npop.v.v $L2\n", false},
        {"an array stored over", "push.e 0\npush.e 3\npop.v.i $L2 indexed\n",
         "push.v $L1\npush.e 1\nadd.i.v\npop.v.v $L2\n", true},
        {"a text stored over", "push.e 7\nconv.i.s\npop.v.s $L2\n", "push.v $L0\npush.e 2\nmul.i.v\npop.v.v $L2\n",
         true},
        {"a variable never set", "", "push.v $L3\npush.e 1\nadd.i.v\npop.v.v $L2\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = setUp + CountedLoop(8, atFour + c.change + "body:\n" + c.body) + CopyOut(4);
        const FusedOutcome outcome = Compare(text, 3);
        EXPECT_EQ(outcome.ran, c.runs) << outcome.error;
    }
}

// A value returned from a statement computed fused is the handlers' result; a real carrying a
// tag (a map's index) is copied by the handlers with its tag, so no fused statement takes it.
TEST_F(VMFusedTest, ReturnsAndTaggedRealsGiveTheHandlersResult)
{
    const std::string sum = CountedLoop(10, "push.v $L1\npush.v $L0\nadd.v.v\npop.v.v $L1\n");
    const FusedOutcome returned =
        Compare("push.e 1\npop.v.i $L1\n" + sum + "push.v $L1\npush.e 2\nmul.i.v\nret.v\n", 3);
    EXPECT_EQ(returned.result, "92");

    ScriptValue tagged = ScriptValue::Real(3);
    tagged.kind |= VALUE_TAG_MAP;
    const std::string copy = CountedLoop(4, "push.v $S1\npop.v.v $S2\npush.v $S1\npush.v $L0\nadd.v.v\npop.v.v $S3\n");
    const std::string text = copy + "push.v $S2\npop.v.v $G2\npush.v $S2\nret.v\n";
    m_taggedSelf = tagged;  // set into self before each run
    const FusedOutcome copied = Compare(text, 2);
    m_taggedSelf = ScriptValue::Real(0);
    EXPECT_EQ(copied.result, "tagged 80000000 3") << copied.variables;
}

// Element accesses in statements, as the instructions take them: here the value and the packed
// index of a[i, j] = i + j and sum += a[i, j], with integer arithmetic that wraps.
TEST_F(VMFusedTest, OperandsLeftForAnInstructionNotFusedAreTheInstructions)
{
    const std::string index = "push.e -7\npush.v $L0\nconv.v.i\npush.i 32000\nmul.i.i\npush.v $L1\nconv.v.i\nadd.i.i\n";
    const std::string text = "push.e 0\npop.v.i $L3\npush.e 0\npop.v.i $L0\notop:\npush.v $L0\npush.e 6\nslt.i.v\nbf odone\n"
                             "push.e 0\npop.v.i $L1\nitop:\npush.v $L1\npush.e 7\nslt.i.v\nbf idone\n"
                             "push.v $L0\npush.v $L1\nadd.v.v\n" + index + "pop.v.v stack $I2 indexed\n"
                             "push.v $L3\n" + index + "push.v stack $I2 indexed\nadd.v.v\npop.v.v $L3\n"
                             "push.i 2000000000\npush.v $L1\nconv.v.i\npush.i 2000000000\nmul.i.i\nadd.i.i\nconv.i.v\npop.v.v $L4\n"
                             "push.v $L1\npush.e 1\nadd.i.v\npop.v.v $L1\nb itop\nidone:\n"
                             "push.v $L0\npush.e 1\nadd.i.v\npop.v.v $L0\nb otop\nodone:\n" +
                             CopyOut(5);
    const FusedOutcome outcome = Compare(text, 8);
    EXPECT_TRUE(outcome.ran) << outcome.error;
    // The sum of i + j over 6 x 7; 2e9 + 6 * 2e9 wrapped to 32 bits.
    EXPECT_NE(outcome.variables.find("g3=231 "), std::string::npos) << outcome.variables;
    EXPECT_NE(outcome.variables.find("g4=1115098112 "), std::string::npos) << outcome.variables;
}

// A program, whether it runs to its end, and how many fused statements its code has at least.
struct ProgramCase {
    const char* name;
    std::string program;
    bool ran;
    int32_t fused;
};

// The packed index of [L0, L1] of an array that the instance code's variable holds; `checked`,
// each index checked by the array check word as generated code checks it.
std::string ElementIndex(int instance, bool checked = false)
{
    const std::string check = checked ? "word 0xFF0FFFFF\n" : "";
    return "push.e " + std::to_string(instance) + "\npush.v $L0\nconv.v.i\n" + check +
           "push.i 32000\nmul.i.i\npush.v $L1\nconv.v.i\n" + check + "add.i.i\n";
}

// 1 stored at [row, column] (locals 0 and 1) of the array of local 2, each index checked unless
// `checked` is false.
std::string StoreAt(int row, int column, int instance, bool checked = true)
{
    return "push.i " + std::to_string(row) + "\npop.v.i $L0\npush.i " + std::to_string(column) +
           "\npop.v.i $L1\npush.e 1\n" + ElementIndex(instance, checked) + "pop.v.i stack $I2 indexed\n";
}

// 1 stored at [column + 0] (local 1) of the array of local 2: the index checked is the integer
// sum, not a conversion.
std::string StoreAtSum(int column, int instance)
{
    return "push.i " + std::to_string(column) + "\npop.v.i $L1\npush.e 1\npush.e " + std::to_string(instance) +
           "\npush.v $L1\nconv.v.i\npush.e 0\nadd.i.i\nword 0xFF0FFFFF\npop.v.i stack $I2 indexed\n";
}

// Rows 0 to `rows` - 1 of columns 0 to `columns` - 1 (locals 0 and 1), running the body on each.
std::string Grid(int rows, int columns, const std::string& body, const std::string& name)
{
    return "push.e 0\npop.v.i $L0\n" + name + "r:\npush.v $L0\npush.e " + std::to_string(rows) +
           "\nslt.i.v\nbf " + name + "rd\npush.e 0\npop.v.i $L1\n" + name + "c:\npush.v $L1\npush.e " +
           std::to_string(columns) + "\nslt.i.v\nbf " + name + "cd\n" + body + "push.v $L1\npush.e 1\nadd.i.v\npop.v.v $L1\nb " +
           name + "c\n" + name + "cd:\npush.v $L0\npush.e 1\nadd.i.v\npop.v.v $L0\nb " + name + "r\n" + name + "rd:\n";
}

// Element accesses that meet anything but an existing real of an array their variable owns go to
// the handlers, which copy a shared array before a store, read texts, grow the rows and report
// indices out of range.
TEST_F(VMFusedTest, ElementsOutsideTheirCommonCaseGoToTheHandlers)
{
    const int local = -7;
    const int self = -1;
    // a[i, j] = i * 10 + j, for an array of local 2 or of self's variable 2.
    const auto fill = [](int instance, int rows, int columns, const std::string& name, bool checked = false) {
        return Grid(rows, columns,
                    "push.v $L0\npush.e 10\nmul.i.v\npush.v $L1\nadd.v.v\n" + ElementIndex(instance, checked) +
                        "pop.v.v stack $I2 indexed\n",
                    name);
    };
    // L3 += v[i, j] over the rows and columns given, for the array of local `variable`; the sum
    // copied out to global `out`.
    const auto sum = [](int instance, int rows, int columns, const std::string& name, int variable = 2, int out = 3,
                        bool checked = false) {
        return "push.e 0\npop.v.i $L3\n" +
               Grid(rows, columns,
                    "push.v $L3\n" + ElementIndex(instance, checked) + "push.v stack $I" + std::to_string(variable) +
                        " indexed\nadd.v.v\npop.v.v $L3\n",
                    name) +
               "push.v $L3\npop.v.v $G" + std::to_string(out) + "\n";
    };
    // Local 5 shares local 2's array: a store into it copies the array first.
    const std::string shared = fill(local, 3, 4, "f") + "push.v $L2\npop.v.v $L5\n" +
                               Grid(3, 4, "push.e 7\n" + ElementIndex(local) + "pop.v.i stack $I5 indexed\n", "g") +
                               sum(local, 3, 4, "s", 2, 3) + sum(local, 3, 4, "t", 5, 4);
    // A text in the array: reading it declines, and the handlers add it as they do.
    const std::string text = fill(local, 2, 3, "f") + "push.e 12\nconv.i.s\npush.e -7\npush.e 1\npop.v.s stack $I2 indexed\n" +
                             sum(local, 2, 3, "s");
    const ProgramCase cases[] = {
        {"filled and summed, rows grown", fill(local, 5, 6, "f") + sum(local, 5, 6, "s"), true, 4},
        {"self's array", fill(self, 4, 3, "f") + sum(self, 4, 3, "s"), true, 4},
        {"a shared array copied before a store", shared, true, 4},
        {"a text read", text, false, 4},
        {"a read past the last column", fill(local, 3, 3, "f") + sum(local, 3, 4, "s"), false, 4},
        {"a read past the last row", fill(local, 3, 3, "f") + sum(local, 4, 3, "s"), false, 4},
        {"a negative index", "push.e -1\npop.v.i $L0\npush.e 0\npop.v.i $L1\npush.e 1\n" + ElementIndex(local) +
                                 "pop.v.i stack $I2 indexed\n", false, 1},
        // The check words pass indices in range inside the statement and stop at the others.
        {"checked indices", fill(local, 5, 6, "f", true) + sum(local, 5, 6, "s", 2, 3, true), true, 4},
        {"a negative column, checked", fill(local, 2, 2, "f") + StoreAt(1, -1, local), false, 2},
        {"a column past 31999, checked", fill(local, 2, 2, "f") + StoreAt(1, 32000, local), false, 2},
        {"an integer sum as the index, checked", fill(local, 2, 2, "f") + StoreAtSum(3, local), true, 2},
        {"a negative integer sum as the index, checked", fill(local, 2, 2, "f") + StoreAtSum(-1, local), false, 2},
        {"an integer sum past 31999 as the index, checked", fill(local, 2, 2, "f") + StoreAtSum(32000, local), false,
         2},
        // Indices the packing alone would take: the unpacked access declines, and the handlers
        // split the packed index as they always do.
        {"a row past 31999, unchecked", fill(local, 2, 2, "f") + StoreAt(32000, 0, local, false), true, 2},
        {"a column past 31999, unchecked", fill(local, 2, 2, "f") + StoreAt(1, 32001, local, false), true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FusedOutcome outcome = Compare(c.program, c.fused);
        EXPECT_EQ(outcome.ran, c.ran) << outcome.error;
    }
    // The shared array kept its values; the copy has the sevens.
    const FusedOutcome copied = Compare(shared, 4);
    EXPECT_NE(copied.variables.find("g3=138 "), std::string::npos) << copied.variables;
    EXPECT_NE(copied.variables.find("g4=84 "), std::string::npos) << copied.variables;
}

// An access of a[i, j] takes its row and column as they are, without the packing's mul and add
// (the access splits nothing), and the array's variable from a slot when a constant names a
// local's or self's; an instance code computed at run time finds the variable every time. The
// programs' runs are compared with the handlers' in ElementsOutsideTheirCommonCaseGoToTheHandlers.
TEST_F(VMFusedTest, TwoIndexAccessesTakeTheRowAndColumnUnpacked)
{
    const auto opcodes = [](const std::string& text) {
        CVMAssembler code;
        code.Add("%s", Expand(text).c_str());
        EXPECT_TRUE(code.Ok()) << code.Error();
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        VM_MakeCodeKinds(buffer.get());
        std::vector<int> seen;
        if (buffer->kinds.fused != nullptr) {
            for (const VMFusedOp& op : buffer->kinds.fused->ops)
                seen.push_back(op.opcode);
        }
        return seen;
    };
    const auto has = [](const std::vector<int>& ops, int opcode) {
        return std::find(ops.begin(), ops.end(), opcode) != ops.end();
    };
    const std::string store = "pop.v.v stack $I2 indexed\n";
    const std::string read = "push.v stack $I2 indexed\npop.v.v $L3\n";
    const struct {
        const char* name;
        std::string instance;  // the code pushing the instance code
        bool checked;
        int load;
        int storeOp;
    } cases[] = {
        {"a local's array, checked", "push.e -7\n", true, VM_FUSED_LOAD_ELEMENT_SLOT, VM_FUSED_STORE_ELEMENT_SLOT},
        {"self's array, unchecked", "push.e -1\n", false, VM_FUSED_LOAD_ELEMENT_SLOT, VM_FUSED_STORE_ELEMENT_SLOT},
        {"an instance code from a variable", "push.v $L4\nconv.v.i\n", true, VM_FUSED_LOAD_ELEMENT_AT,
         VM_FUSED_STORE_ELEMENT_AT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string check = c.checked ? "word 0xFF0FFFFF\n" : "";
        const std::string index = c.instance + "push.v $L0\nconv.v.i\n" + check + "push.i 32000\nmul.i.i\npush.v $L1\nconv.v.i\n" +
                                  check + "add.i.i\n";
        const std::vector<int> ops = opcodes("push.v $L0\npush.v $L1\nadd.v.v\n" + index + store + index + read +
                                             "push.v $L3\npush.e 1\nadd.i.v\npop.v.v $L3\n");
        EXPECT_TRUE(has(ops, c.load));
        EXPECT_TRUE(has(ops, c.storeOp));
        EXPECT_FALSE(has(ops, VM_FUSED_INT_MUL));
        EXPECT_FALSE(has(ops, VM_FUSED_INT_ADD));
        // A checked index read from a variable is one op; the constant instance code is no op
        // once the array's variable has a slot.
        EXPECT_EQ(has(ops, VM_FUSED_LOAD_SLOT_INDEX), c.checked);
        if (c.load == VM_FUSED_LOAD_ELEMENT_SLOT)
            EXPECT_FALSE(has(ops, VM_FUSED_CONSTANT));
    }
}

// A statement that declines on every pass (here it reads a text) is given up after a few dozen
// passes and its position runs by its own kind again; one that declines only on its first pass
// (a variable not yet set) stays fused.
TEST_F(VMFusedTest, AStatementThatKeepsDecliningIsGivenUp)
{
    const std::string doubled = "push.v $L1\npush.v $L1\nadd.v.v\npop.v.v $L2\n";
    const struct {
        const char* name;
        std::string body;
        int32_t givenUp;
    } cases[] = {
        {"a text read on every pass", doubled, 1},
        {"a text read on the first pass only", doubled + "push.e 3\npop.v.i $L1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "push.e 12\nconv.i.s\npop.v.s $L1\n" + CountedLoop(200, c.body) + CopyOut(3);
        int32_t fused = 0;
        const FusedOutcome outcome = RunOnce(text, false, ProbeState{}, &fused);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.fusedAfter, fused - c.givenUp);
        const FusedOutcome reference = RunOnce(text, true, ProbeState{}, nullptr);
        EXPECT_EQ(outcome.variables, reference.variables);
    }
}

// A builtin variable read through its getter and stored through its setter, every time, with
// the setter's refusal reported as the handler reports it.
TEST_F(VMFusedTest, BuiltinVariablesCallTheirGetterAndSetter)
{
    const std::string text = CountedLoop(40, "push.v $P\npush.v $L0\nadd.v.v\npop.v.v $P\n");
    const FusedOutcome all = Compare(text, 3);
    EXPECT_TRUE(all.ran) << all.error;
    EXPECT_EQ(all.writes, 40);

    ProbeState limited;
    limited.limit = 100;
    const FusedOutcome refused = Compare(text, 3, limited, 1);
    EXPECT_FALSE(refused.ran);
    EXPECT_NE(refused.error.find("Variable set failed"), std::string::npos) << refused.error;
}

// A builtin variable with a reader and a writer is read and written in place, never through an
// item, between reads and stores of variables of self that the run keeps finding where they are.
TEST_F(VMFusedTest, BuiltinVariablesWithReaderAndWriterAreTakenInPlace)
{
    const std::string body = "push.v $S1\npush.v $Q\nadd.v.v\npop.v.v $S1\n"
                             "push.v $Q\npush.v $S1\nsub.v.v\npop.v.v $Q\n"
                             "push.v $S1\npush.v $Q\nsgt.v.v\nbf skip\npush.v $S2\npush.e 1\nadd.i.v\npop.v.v $S2\n"
                             "push.v $Q\npush.d 0.5\nadd.d.v\npop.v.v $Q\nskip:\n";
    const std::string text = "push.d 0.5\npop.v.d $S1\npush.e 0\npop.v.i $S2\n" + CountedLoop(30, body);
    const FusedOutcome outcome = Compare(text, 5);
    EXPECT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.quietByItem, 0);
    EXPECT_GE(outcome.writes, 30) << outcome.variables;
}

// A stop requested while a loop of fused statements runs ends it at its next backward jump.
TEST_F(VMFusedTest, AStopRequestEndsAFusedLoop)
{
    const CGameEndGuard guard;
    // An endless loop: the count's test is never false.
    const std::string text = CountedLoop(1 << 30, "push.v $P\npush.e 1\nadd.i.v\npop.v.v $P\n");
    ProbeState stopping;
    stopping.stopAtWrite = 25;
    const FusedOutcome outcome = Compare(text, 3, stopping);
    Code_ClearStop();
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(outcome.writes, 25);
}

// A call of script k (function id 100000 + k) with `count` arguments.
std::string CallScript(int k, int count)
{
    return "call.i " + std::to_string(100000 + k) + " " + std::to_string(count) + "\n";
}

// Local `local` = argument slot k, read through the test builtin.
std::string ArgumentToLocal(int k, int local)
{
    return "push.e " + std::to_string(k) + "\nconv.i.v\ncall.i " + std::to_string(TestBuiltins().argument) +
           " 1\npop.v.v $L" + std::to_string(local) + "\n";
}

// Script calls in statements, made and returned from without the dispatch loop, leave what the
// handlers leave: arguments in their slots, results taken by the statement after the call, with
// operands of every type below them, recursion, and every call or result outside the common
// case (a result that is not a real, a script without code or ending without ret, a recursion
// too deep) left to the handlers.
TEST_F(VMFusedTest, ScriptCallsAndReturnsGiveTheHandlersResults)
{
    // s0(a, b, c) = a + b * c
    const std::string add3 = ArgumentToLocal(0, 0) + ArgumentToLocal(1, 1) + ArgumentToLocal(2, 2) +
                             "push.v $L0\npush.v $L1\npush.v $L2\nmul.v.v\nadd.v.v\nret.v\n";
    // s1(n) = n < 2 ? n : s1(n - 1) + s1(n - 2)
    const std::string fib = ArgumentToLocal(0, 0) + "push.v $L0\npush.e 2\nslt.i.v\nbf more\npush.v $L0\nret.v\n"
                            "more:\npush.v $L0\npush.e 1\nsub.i.v\n" + CallScript(1, 1) +
                            "push.v $L0\npush.e 2\nsub.i.v\n" + CallScript(1, 1) + "add.v.v\nret.v\n";
    // s2() = "12", s3() has no code, s4() ends without ret, s5() recurses without end.
    const std::string text = "push.e 12\nconv.i.s\nconv.s.v\nret.v\n";
    const std::string noRet = "push.e 7\npop.v.i $S3\n";
    const std::string endless = "push.v $L0\npush.e 1\nadd.i.v\n" + CallScript(5, 1) + "ret.v\n";
    // L1 += the call, 30 times, the call's operands first set by `arguments`.
    const auto summed = [](const std::string& arguments, int k, int count) {
        return "push.e 0\npop.v.i $L1\n" +
               CountedLoop(30, "push.v $L1\n" + arguments + CallScript(k, count) + "add.v.v\npop.v.v $L1\n") +
               CopyOut(2);
    };
    const ProgramCase cases[] = {
        {"three arguments", summed("push.e 3\nconv.i.v\npush.e 2\nconv.i.v\npush.v $L0\n", 0, 3), true, 5},
        {"recursion", "push.e 15\nconv.i.v\n" + CallScript(1, 1) + "pop.v.v $G1\n", true, 1},
        {"a real operand below the call",
         "push.e 0\npop.v.i $L1\n" +
             CountedLoop(20, "push.d 0.5\npush.e 2\nconv.i.v\npush.e 2\nconv.i.v\npush.v $L0\n" + CallScript(0, 3) +
                                 "add.v.d\npush.v $L1\nadd.v.v\npop.v.v $L1\n") +
             CopyOut(2),
         true, 5},
        {"a text result", summed("", 2, 0), false, 4},
        {"a script without code", summed("", 3, 0), true, 4},
        {"a script ending without ret", summed("", 4, 0), true, 4},
        {"a recursion too deep", "push.e 0\nconv.i.v\n" + CallScript(5, 1) + "pop.v.v $G1\n", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallScripts({{"s0", Expand(add3)},
                        {"s1", Expand(fib)},
                        {"s2", Expand(text)},
                        {"s3", ""},
                        {"s4", Expand(noRet)},
                        {"s5", Expand(ArgumentToLocal(0, 0) + endless)}});
        const FusedOutcome outcome = Compare(c.program, c.fused);
        EXPECT_EQ(outcome.ran, c.ran) << outcome.error;
        EXPECT_EQ(g_ArgumentCount, 0);
        EXPECT_EQ(VM_LocalsLevel(), 0);
    }
    // The sums themselves: 30 * 6 + 29 * 30 / 2; 20 * (4.5 + 4.5 + 9.5) / 2 + the i's.
    InstallScripts({{"s0", Expand(add3)}, {"s1", Expand(fib)}});
    EXPECT_NE(Compare(cases[0].program, 5).variables.find("g1=615 "), std::string::npos);
    EXPECT_NE(Compare(cases[1].program, 1).variables.find("g1=610 "), std::string::npos);
}

// A caller run again: L1 += s0(5), 10 times, into global 1.
class VMFusedCallerTest : public VMFusedTest {
protected:
    void SetUp() override
    {
        VMFusedTest::SetUp();
        CVMAssembler code;
        code.Add("%s", Expand("push.e 0\npop.v.i $L1\n" +
                              CountedLoop(10, "push.v $L1\npush.e 5\nconv.i.v\n" + CallScript(0, 1) +
                                                  "add.v.v\npop.v.v $L1\n") +
                              CopyOut(2))
                           .c_str());
        ASSERT_TRUE(code.Ok()) << code.Error();
        m_caller.reset(code.MakeBuffer());
    }
    void TearDown() override
    {
        m_caller.reset();
        VMFusedTest::TearDown();
    }
    double Sum()
    {
        Variable_CreateGlobals();
        EXPECT_TRUE(VM_Execute("fused", m_self->Handle(), m_self->Handle(), m_caller.get(), nullptr, nullptr, nullptr))
            << ErrorText();
        EXPECT_GT(FusedStatements(m_caller.get()), 0);
        ScriptValue global = ScriptValue::Real(0);
        Variable_GetGlobal(Var(1), -1, &global);
        return global.real;
    }
    std::unique_ptr<VMBuffer> m_caller;
};

bool GetSeven(CGameInstance*, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(7);
    return true;
}

// A call keeps what its script resolved to only while that stands: the same caller run again sees
// its script given other code and the callee's tables made again (their old statements freed).
TEST_F(VMFusedCallerTest, CallsFollowTheirScriptsAsTheyChange)
{
    const auto returning = [](int value) { return "push.e " + std::to_string(value) + "\nconv.i.v\nret.v\n"; };
    InstallScripts({{"s0", returning(2)}});
    EXPECT_EQ(Sum(), 20);
    InstallScripts({{"s0", returning(3)}});
    EXPECT_EQ(Sum(), 30);
    VM_MakeCodeKinds(Script_GetScript(0)->code->bytecode);
    EXPECT_EQ(Sum(), 30);
}

// The builtin rows registered before a test that empties the table, registered again after it.
class CKeptBuiltinRows {
public:
    CKeptBuiltinRows()
    {
        for (int32_t id = 0; id < Variable_BuiltInCount(); ++id) {
            const BuiltinVariable& row = *Variable_GetBuiltIn(id);
            m_names.emplace_back(row.name != nullptr ? row.name : "");
            m_rows.push_back(row);
        }
    }
    ~CKeptBuiltinRows()
    {
        Variable_ClearBuiltIns();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const BuiltinVariable& row = m_rows[i];
            Variable_AddBuiltIn(m_names[i].c_str(), row.getter, row.setter, row.floatOffset, row.reader, row.writer);
        }
    }
    CKeptBuiltinRows(const CKeptBuiltinRows&) = delete;
    CKeptBuiltinRows& operator=(const CKeptBuiltinRows&) = delete;

private:
    std::vector<std::string> m_names;
    std::vector<BuiltinVariable> m_rows;
};

// Emptying the builtin table makes the code's tables again: an argument read fused by the old
// table reads whatever row has its id now.
TEST_F(VMFusedCallerTest, ArgumentReadsFollowTheBuiltinTable)
{
    const CKeptBuiltinRows kept;
    int32_t id = -1;
    {
        CBuiltinTable table;
        id = Variable_FindBuiltIn("argument0");
        ASSERT_GE(id, 0);
        InstallScripts({{"s0", "push.v self " + std::to_string(id) + "\nret.v\n"}});
        EXPECT_EQ(Sum(), 50);
    }
    int32_t last = -1;
    for (int32_t k = 0; k <= id; ++k)
        last = Variable_AddBuiltIn("__fused_seven", GetSeven, nullptr);
    EXPECT_EQ(last, id);
    EXPECT_EQ(Sum(), 70);
}

// A script whose first statement returns what it computes from its arguments and constants runs
// in its caller's registers, and leaves what the handlers leave: its arguments as the call passes
// them (one not passed reads 0), the statement after the call taking the result, also when that
// statement declines (self's variable 1 holds a tagged real) until it is given up, and with
// operands of other types below the call.
TEST_F(VMFusedTest, ScriptsThatOnlyComputeGiveTheHandlersResults)
{
    const CKeptBuiltinRows kept;
    const CBuiltinTable table;
    const auto argument = [](int k) {
        return "push.v self " + std::to_string(BuiltinId(("argument" + std::to_string(k)).c_str())) + "\n";
    };
    // s0(a, b, c) = a + b * c; s1(a) = (a - 1) * 0.5 + (argument3 + 4).
    const std::string add3 = argument(0) + argument(1) + argument(2) + "mul.v.v\nadd.v.v\nret.v\n";
    const std::string half = argument(0) + "push.e 1\nsub.i.v\npush.d 0.5\nmul.d.v\n" + argument(3) +
                             "push.e 4\nadd.i.v\nadd.v.v\nret.v\n";
    // L1 = L1 + the call `after`, 40 times, the call's operands set by `arguments`.
    const auto summed = [](const std::string& arguments, int k, int count, const std::string& after) {
        return "push.e 0\npop.v.i $L1\n" +
               CountedLoop(40, "push.v $L1\n" + arguments + CallScript(k, count) + after + "add.v.v\npop.v.v $L1\n") +
               CopyOut(2);
    };
    const std::string three = "push.e 3\nconv.i.v\npush.e 2\nconv.i.v\npush.v $L0\n";
    const struct {
        const char* name;
        std::string program;
        bool taggedSelf;
        const char* sum;  // g1 after the loop
    } cases[] = {
        {"three arguments", summed(three, 0, 3, ""), false, "g1=1020 "},
        {"an argument not passed", summed("push.v $L0\n", 1, 1, ""), false, "g1=530 "},
        {"a statement after the call that declines", summed(three, 0, 3, "push.v $S1\nmul.v.v\n"), true, "g1=3060 "},
        {"a real operand below the call",
         "push.e 0\npop.v.i $L1\n" +
             CountedLoop(40, "push.d 0.5\n" + three + CallScript(0, 3) + "add.v.d\npush.v $L1\nadd.v.v\npop.v.v $L1\n") +
             CopyOut(2),
         false, "g1=1040 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallScripts({{"s0", Expand(add3)}, {"s1", Expand(half)}});
        if (c.taggedSelf) {
            m_taggedSelf = ScriptValue::Real(3);
            m_taggedSelf.kind |= VALUE_TAG_MAP;
        }
        const FusedOutcome outcome = Compare(c.program, 4);
        m_taggedSelf = ScriptValue::Real(0);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        EXPECT_NE(outcome.variables.find(c.sum), std::string::npos) << outcome.variables;
        EXPECT_EQ(g_ArgumentCount, 0);
    }
}

// A statement comparing an argument with a constant branches as the handlers do, for every
// comparison and on either side of the constant, in a recursion; an argument that is not a real
// (a text) leaves the comparison, and the sum of an argument and a constant, to the handlers.
TEST_F(VMFusedTest, ComparisonsOfAnArgumentGiveTheHandlersResults)
{
    const CKeptBuiltinRows kept;
    const CBuiltinTable table;
    const std::string first = "push.v self " + std::to_string(BuiltinId("argument0")) + "\n";
    // s0(n) = n < 2 ? n : s0(n - 1) + s0(n - 2)
    const std::string fib = first + "push.e 2\nslt.i.v\nbf more\n" + first + "ret.v\nmore:\n" + first +
                            "push.e 1\nsub.i.v\n" + CallScript(0, 1) + first + "push.e 2\nsub.i.v\n" + CallScript(0, 1) +
                            "add.v.v\nret.v\n";
    for (const char* comparison : {"slt", "sle", "seq", "sne", "sge", "sgt"}) {
        SCOPED_TRACE(comparison);
        // s1(a) = a <op> 2 ? 10 : 20; G1 = s1(1) + s1(2) * 100 + s1(3) * 10000
        const std::string compared = first + "push.e 2\n" + comparison +
                                     ".i.v\nbf no\npush.e 10\nconv.i.v\nret.v\nno:\npush.e 20\nconv.i.v\nret.v\n";
        InstallScripts({{"s0", Expand(fib)}, {"s1", Expand(compared)}});
        std::string program;
        for (int a = 1; a <= 3; ++a)
            program += "push.e " + std::to_string(a) + "\nconv.i.v\n" + CallScript(1, 1) + "pop.v.v $G" +
                       std::to_string(a) + "\n";
        const FusedOutcome outcome = Compare(program, 1);
        EXPECT_TRUE(outcome.ran) << outcome.error;
    }
    InstallScripts({{"s0", Expand(fib)}});
    const FusedOutcome recursion = Compare("push.e 15\nconv.i.v\n" + CallScript(0, 1) + "pop.v.v $G1\n", 1);
    EXPECT_NE(recursion.variables.find("g1=610 "), std::string::npos) << recursion.variables;
    InstallScripts({{"s0", Expand(fib)}, {"s1", Expand(first + "push.e 1\nadd.i.v\nret.v\n")}});
    for (int k = 0; k < 2; ++k)
        Compare("push.e 12\nconv.i.s\nconv.s.v\n" + CallScript(k, 1) + "pop.v.v $G1\n", 0);
}

// A caller's variables found before a call are found again after it only where that is sound: a
// callee without variables of its own leaves them be, while one that keeps places (its locals
// die with each call) or that calls one that does makes the caller find them afresh; and a
// callee naming a local only through an instance code on the stack still has its locals.
TEST_F(VMFusedTest, CallsLeaveTheCallersVariablesFoundOnlyWhileTheyHold)
{
    // s0() = 2.5; s1(): S2 += 1, S4 = S2 * 10, return S4; s2() = s1() * 2; s3(): L0 = 4 and
    // return L0, both through the local's instance code on the stack; s4() = s1() + s5(), s5() =
    // S2 + S3 (its S3 numbered as s1's S4).
    const std::string constant = "push.d 2.5\nconv.d.v\nret.v\n";
    const std::string counting = "push.v $S2\npush.e 1\nadd.i.v\npop.v.v $S2\npush.v $S2\npush.e 10\nmul.i.v\n"
                                 "pop.v.v $S4\npush.v $S4\nret.v\n";
    const std::string doubling = CallScript(1, 0) + "push.e 2\nmul.i.v\nret.v\n";
    const std::string onStack = "push.e 4\nconv.i.v\npush.e -7\npop.v.v stack $I0\npush.e -7\npush.v stack $I0\nret.v\n";
    const std::string both = CallScript(1, 0) + CallScript(5, 0) + "add.v.v\nret.v\n";
    const std::string own = "push.v $S2\npush.v $S3\nadd.v.v\nret.v\n";
    // L1 += s`k`(), 6 times. The caller's L1 takes the number s1 gives its S4 (variables are
    // numbered in the order they come in the code).
    const auto summed = [](int k) {
        return "push.e 0\npop.v.i $S2\npush.e 0\npop.v.i $L1\npush.e 1000\npop.v.i $S3\n" +
               CountedLoop(6, "push.v $L1\n" + CallScript(k, 0) + "add.v.v\npop.v.v $L1\n") + CopyOut(2);
    };
    const struct {
        const char* name;
        int script;
        const char* sum;  // g1 after the loop
    } cases[] = {
        {"a callee without variables", 0, "g1=15 "},
        {"a callee keeping places of its own", 1, "g1=210 "},
        {"a callee keeping none that calls one keeping places", 2, "g1=420 "},
        {"a local named through an instance code on the stack", 3, "g1=24 "},
        {"a callee keeping none that calls two keeping places", 4, "g1=6231 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallScripts({{"s0", Expand(constant)},
                        {"s1", Expand(counting)},
                        {"s2", Expand(doubling)},
                        {"s3", Expand(onStack)},
                        {"s4", Expand(both)},
                        {"s5", Expand(own)}});
        const FusedOutcome outcome = Compare(summed(c.script), 4);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        EXPECT_NE(outcome.variables.find(c.sum), std::string::npos) << outcome.variables;
        EXPECT_EQ(VM_LocalsLevel(), 0);
    }
}

// A run whose code names a local only through an instance code on the stack still has its list
// of locals (a run of code naming none takes none).
TEST_F(VMFusedTest, ARunNamingALocalThroughTheStackHasItsLocals)
{
    const FusedOutcome outcome =
        Compare("push.e 5\nconv.i.v\npush.e -7\npop.v.v stack $I0\npush.e -7\npush.v stack $I0\npop.v.v $G0\n", 0);
    EXPECT_TRUE(outcome.ran) << outcome.error;
    EXPECT_NE(outcome.variables.find("g0=5 "), std::string::npos) << outcome.variables;
    EXPECT_EQ(VM_LocalsLevel(), 0);
    EXPECT_TRUE(Compare("push.e 5\nconv.i.v\npop.v.v $G0\n", 0).ran);
    EXPECT_EQ(VM_LocalsLevel(), 0);
}

int32_t s_pumps = 0;
void StoppingPump()
{
    ++s_pumps;
    Code_RequestStop(CODE_STOP_SIGNAL);
}

// The messages are pumped at the same branch word whichever of a loop's branches it is (the
// test, or the jump back after the step), and a stop the pump asks for ends the loop at the same
// place.
TEST_F(VMFusedTest, PumpsFallOnTheSameBranchWords)
{
    const CGameEndGuard guard;
    const SupportMessagePump previous = Support_SetMessagePump(StoppingPump);
    const uint32_t count = VM_BranchCount();
    const std::string text = CountedLoop(1000, "push.v $L0\npop.v.v $G1\n");
    for (uint32_t branches = 1; branches <= 6; ++branches) {
        SCOPED_TRACE("pumping at branch word " + std::to_string(branches));
        s_pumps = 0;
        ProbeState pumping;
        pumping.branchesToPump = branches;
        const FusedOutcome outcome = Compare(text, 2, pumping);
        EXPECT_EQ(s_pumps, 2) << branches;  // once a run: the handlers, the fused run
        EXPECT_EQ(outcome.variables.find("g1=999 "), std::string::npos) << outcome.variables;
        Code_ClearStop();
    }
    VM_SetBranchCount(count);
    Support_SetMessagePump(previous);
}

int32_t s_fusedStops = 0;
void CountFusedStop(VMContext*)
{
    ++s_fusedStops;
}

// A breakpoint set inside a loop of fused statements after the code has run stops there at
// every pass, and the run still gives the handlers' result.
TEST_F(VMFusedTest, ABreakpointInAFusedLoopStopsAtEveryPass)
{
    const std::string text =
        Expand("push.e 0\npop.v.i $L1\n" + CountedLoop(6, "push.v $L1\npush.v $L0\nadd.v.v\npop.v.v $L1\n") +
               "push.v $L1\npop.v.v $G1\n");
    CVMAssembler code;
    code.Add("%s", text.c_str());
    ASSERT_TRUE(code.Ok()) << code.Error();
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    ASSERT_GE(FusedStatements(buffer.get()), 3);
    ASSERT_TRUE(VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr)) << ErrorText();

    // The add of L1 + L0: after two stores of a push.e (4 + 8 bytes each), the loop's test
    // (8 + 8 + 4 + 4) and two reads (8 each).
    const uint32_t addAt = 24 + 24 + 16;
    s_fusedStops = 0;
    VM_SetStopHandler(CountFusedStop);
    VM_SetBreakpoint(buffer->data + addAt);
    VM_ApplyBreakpoints();
    const bool ran = VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr);
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    VM_SetStepMode(VM_STEP_OFF);
    VM_SetStopHandler(nullptr);
    EXPECT_TRUE(ran) << ErrorText();
    EXPECT_EQ(s_fusedStops, 6);
    ScriptValue sum = ScriptValue::Real(0);
    Variable_GetGlobal(Var(1), -1, &sum);
    EXPECT_EQ(sum.real, 15);
}

}  // namespace
