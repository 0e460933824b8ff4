#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Variable.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "VM/VM_Shuffle.h"
#include "VM/VM_Variable.h"
#include "VM/VM_Verify.h"
#include "VM/VMCallSupport.h"
#include "Option/Option_Main.h"
#include "Runner/Runner_Load.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

// The global's value (the caller releases it).
ScriptValue Global(int32_t id, int32_t index = -1)
{
    ScriptValue value = ScriptValue::Real(0);
    Variable_GetGlobal(id, index, &value);
    return value;
}

// A builtin variable without setter, registered once.
bool ReadSeven(CGameInstance*, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(7);
    return true;
}
int32_t ReadOnlyBuiltin()
{
    static const int32_t id = Variable_AddBuiltIn("__vm_read_only", ReadSeven, nullptr);
    return id;
}

// The read-only builtin registered before the memory count starts.
class VMVariableTest : public VMTest {
protected:
    void SetUp() override
    {
        ReadOnlyBuiltin();
        VMTest::SetUp();
    }
};

TEST_F(VMVariableTest, PopStoresEveryValueTypeAsAVariable)
{
    const int32_t g = Var(0);
    const struct {
        const char* code;  // leaves one item of the type named by the pop
        const char* type;
        double real;
        const char* text;
    } cases[] = {
        {"push.d 1.5", "d", 1.5, nullptr},
        {"push.e 7", "i", 7, nullptr},
        {"push.l 9000000000", "l", 9e9, nullptr},
        {"push.b 1", "b", 1, nullptr},
        {"push.e 5\nconv.i.s", "s", 0, "5"},
        {"push.e 6\nconv.i.v", "v", 6, nullptr},
        {"push.e 6\nconv.i.s\nconv.s.v", "v", 0, "6"},
    };
    for (const auto& c : cases) {
        CVMAssembler code;
        code.Add("%s\npop.v.%s global %d", c.code, c.type, g);
        EXPECT_TRUE(Run(code)) << c.code << ": " << VM_LastErrorText();
        CValueHolder value(Global(g));
        if (c.text != nullptr) {
            ASSERT_EQ(value->Kind(), VALUE_STRING) << c.code;
            EXPECT_STREQ(value->text, c.text) << c.code;
        } else {
            ASSERT_EQ(value->Kind(), VALUE_REAL) << c.code;
            EXPECT_EQ(value->real, c.real) << c.code;
        }
    }
}

TEST_F(VMVariableTest, PushReadsByInstanceCode)
{
    const int32_t g = Var(0);
    const ScriptValue five = ScriptValue::Real(5);
    Variable_SetGlobal(g, -1, &five);
    const struct {
        const char* instance;
        double expected;
    } cases[] = {
        {"global", 5}, {"noone", 0},  // nothing is read
        {"ns", 0},                    // not declared global: self, which has no variables here
        {"local", 0},                 // never set
        {"self", 0},   {"other", 0},
    };
    for (const auto& c : cases) {
        CVMAssembler code;
        code.Add("push.v %s %d", c.instance, g);
        CValueHolder result(ScriptValue::Real(-1));
        EXPECT_TRUE(Run(code, result.get())) << c.instance << ": " << VM_LastErrorText();
        EXPECT_EQ(result->real, c.expected) << c.instance;
    }
    // Declared by globalvar: "not specified" is the global variable.
    ASSERT_NE(Variable_AddGlobal(g), nullptr);
    CVMAssembler declared;
    declared.Add("push.e 8\npop.v.i ns %d\npush.v ns %d", g, g);
    CValueHolder result;
    EXPECT_TRUE(Run(declared, result.get()));
    EXPECT_EQ(result->real, 8);
    CValueHolder stored(Global(g));
    EXPECT_EQ(stored->real, 8);
}

TEST_F(VMVariableTest, InstanceCodeAndIndexFromTheStack)
{
    const int32_t g = Var(0);
    // g[1, 2] = 4.5 with the instance (global) and the packed index on the stack above the value.
    CVMAssembler code;
    code.Add("push.d 4.5\npush.e -5\npush.i 32002\npop.v.d stack %d indexed", g);
    // The value on top instead (first type i): g[0, 3] = 6.
    code.Add("push.e 3\npush.e 6\npop.i.i global %d indexed", g);
    code.Add("push.e -5\npush.i 32002\npush.v stack %d indexed", g);
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get())) << VM_LastErrorText();
    EXPECT_EQ(result->real, 4.5);
    CValueHolder element(Global(g, 3));
    EXPECT_EQ(element->real, 6);
}

TEST_F(VMVariableTest, AccessErrors)
{
    const int32_t g = Var(0);
    const int32_t readOnly = ReadOnlyBuiltin();
    ASSERT_GE(readOnly, 0);
    const std::string name = Code_Variable_GetName(g);
    const std::string builtinName = Code_Variable_GetName(readOnly);
    const ScriptValue one = ScriptValue::Real(1);
    const std::string id = std::to_string(g);
    const struct {
        std::string code;
        std::string error;
    } cases[] = {
        {"push.e 1\npop.v.i noone " + id, "Pop :: Execution Error - Variable references invalid object (-4)." + name},
        {"push.e 1\npop.v.i all " + id, "Pop :: Execution Error - Variable references invalid object (-3)." + name},
        {"push.e 1\npop.v.i -9 " + id, "Pop :: Execution Error - Variable references invalid object (-9)." + name},
        {"push.e 1\npop.v.i self " + std::to_string(readOnly),
         "Pop :: Execution Error - Variable set failed " + builtinName + " - read only variable?"},
        {"push.e 1\npush.e -5\npop.v.i global " + id + " indexed", "Array index must be +'ve"},
        {"push.e 4\npush.v global " + id + " indexed",
         "Push :: Execution Error - Variable Index [0,4] out of range [1,2] - -5." + name + "(" + id + ",4)"},
        {"push.v id:5 " + id, "Push :: Execution Error - instance 100005 does not exist (reading " + name + ")"},
        {"push.v 3 " + id, "Push :: Execution Error - no instance of object 3 exists (reading " + name + ")"},
        {"push.e 1\nword 0x41200000\nword 0\nword 0", "Pop :: Execution Error - Instruction malformed"},
        {"push.f 1\npop.v.f global " + id, "Pop :: Execution Engine"},
    };
    for (const auto& c : cases) {
        // g holds the array [1, 1] for the out-of-range read.
        Variable_SetGlobal(g, 0, &one);
        Variable_SetGlobal(g, 1, &one);
        CVMAssembler code;
        code.Add("%s", c.code.c_str());
        EXPECT_FALSE(Run(code)) << c.code;
        EXPECT_EQ(ErrorText(), c.error) << c.code;
        g_WatchError = false;
    }
}

TEST_F(VMVariableTest, AStoredStringIsTheVariablesOwn)
{
    const int32_t g = Var(0);
    CVMAssembler code;
    code.Add("push.e 12\nconv.i.s\npop.v.s global %d\npush.e 3\nconv.i.s\ndup.s 0\npop.v.s global %d\npopz.s", g, g);
    EXPECT_TRUE(Run(code)) << VM_LastErrorText();
    CValueHolder value(Global(g));
    ASSERT_EQ(value->Kind(), VALUE_STRING);
    EXPECT_STREQ(value->text, "3");
    // The memory check of the fixture finds any text left behind.
}

TEST_F(VMVariableTest, DupCopiesABlockOrTheTopVariable)
{
    const int32_t a = Var(0);
    const int32_t b = Var(1);
    const int32_t c = Var(2);
    const int32_t d = Var(3);
    // dup.i 1 duplicates the two integers on top as a block: 1 2 -> 1 2 1 2.
    CVMAssembler block;
    block.Add("push.e 1\npush.e 2\ndup.i 1");
    block.Add("pop.v.i global %d\npop.v.i global %d\npop.v.i global %d\npop.v.i global %d", a, b, c, d);
    EXPECT_TRUE(Run(block)) << VM_LastErrorText();
    const double expected[] = {2, 1, 2, 1};
    const int32_t ids[] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        CValueHolder value(Global(ids[k]));
        EXPECT_EQ(value->real, expected[k]) << k;
    }

    // dup.v 1 pushes two copies of the top variable; a text is copied for each.
    CVMAssembler copies;
    copies.Add("push.e 5\nconv.i.v\npush.e 7\nconv.i.s\nconv.s.v\ndup.v 1\nadd.v.v\nadd.v.v\npopz.v\npopz.v");
    EXPECT_TRUE(Run(copies)) << VM_LastErrorText();
}

TEST_F(VMVariableTest, PopzOfAnArrayGivesUpItsReference)
{
    const int32_t g = Var(0);
    const ScriptValue one = ScriptValue::Real(1);
    Variable_SetGlobal(g, 3, &one);
    CVMAssembler code;
    code.Add("push.v global %d\npopz.v\npush.v global %d\npopz.v", g, g);
    EXPECT_TRUE(Run(code));
    CValueHolder value(Global(g));
    ASSERT_EQ(value->Kind(), VALUE_ARRAY);
    EXPECT_EQ(value->array->refCount, 2);  // the global's and this copy's
}

// An item of a shuffle case: its type letter and the number it holds (booleans hold 0 or 1).
struct ShuffleItem {
    char type;
    int value;
};

std::string PushItem(const ShuffleItem& item)
{
    switch (item.type) {
    case 'd':
        return "push.d " + std::to_string(item.value) + ".5\n";
    case 's':
        return "push.i " + std::to_string(item.value) + "\nconv.i.s\n";
    case 'v':
        return "push.i " + std::to_string(item.value) + "\nconv.i.v\n";
    default:
        return std::string("push.") + item.type + " " + std::to_string(item.value) + "\n";
    }
}

// 4-byte units an item takes in the data file's layout.
int FileUnits(char type)
{
    return type == 'v' ? 4 : (type == 'd' || type == 'l') ? 2 : 1;
}

// The value an item leaves in a variable: its number (reals with their half), or its text.
std::string Stored(const ShuffleItem& item)
{
    return item.type == 'd' ? std::to_string(item.value) + ".5" : std::to_string(item.value);
}

std::string ValueText(const ScriptValue& value)
{
    if (value.Kind() == VALUE_STRING)
        return std::string("'") + (value.text != nullptr ? value.text : "") + "'";
    char text[64];
    snprintf(text, sizeof(text), "%g", value.real);
    return text;
}

std::string ExpectedText(const ShuffleItem& item)
{
    return item.type == 's' ? "'" + Stored(item) + "'" : Stored(item);
}

struct ShuffleCase {
    std::vector<ShuffleItem> below;  // bottom to top
    ShuffleItem moved;
    int units;  // passed
    int drop;   // dropped afterwards
};

// What the stack holds after the shuffle, bottom to top, by the data file's layout.
std::vector<ShuffleItem> Shuffled(const ShuffleCase& c)
{
    std::vector<ShuffleItem> items = c.below;
    size_t at = items.size();
    for (int units = 0; units < c.units;)
        units += FileUnits(items[--at].type);
    items.insert(items.begin() + static_cast<ptrdiff_t>(at), c.moved);
    for (int units = 0; units < c.drop; items.pop_back())
        units += FileUnits(items.back().type);
    return items;
}

const ShuffleCase kShuffles[] = {
    {{{'i', 1}, {'i', 2}}, {'v', 3}, 2, 0},  // a value below an instance and an index
    {{{'i', 1}, {'i', 2}}, {'d', 3}, 2, 0},
    {{{'i', 1}, {'d', 2}}, {'i', 3}, 2, 0},  // past a real: two units, one slot here
    {{{'i', 1}, {'v', 2}}, {'i', 3}, 4, 0},  // past a variable: four units, two slots here
    {{{'v', 1}, {'v', 2}}, {'v', 3}, 4, 0},
    {{{'i', 9}, {'l', 1}, {'b', 1}}, {'s', 3}, 3, 0},
    {{{'d', 1}, {'i', 2}, {'v', 4}}, {'v', 5}, 7, 0},
    {{{'i', 1}, {'v', 2}}, {'d', 3}, 4, 4},  // then the variable on top is dropped
    {{{'i', 1}, {'i', 2}, {'d', 6}}, {'i', 3}, 2, 3},
    {{{'i', 1}}, {'v', 3}, 0, 0},  // passes nothing
    {{{'v', 1}, {'i', 2}}, {'f', 3}, 1, 0},
    {{{'i', 1}, {'s', 2}}, {'l', 3}, 2, 0},
    {{{'d', 1}, {'f', 2}}, {'b', 1}, 3, 1},  // then the float on top is dropped
};

class VMShuffleTest : public VMVariableTest {
protected:
    // Runs the case (verified first when asked) and answers what each remaining item holds,
    // top first.
    std::vector<std::string> RunShuffle(const ShuffleCase& c, bool verified)
    {
        std::string code;
        for (const ShuffleItem& item : c.below)
            code += PushItem(item);
        code += PushItem(c.moved);
        code +=
            std::string("pop.e.") + c.moved.type + " " + std::to_string(c.units) + " " + std::to_string(c.drop) + "\n";
        const size_t left = Shuffled(c).size();
        for (size_t k = 0; k < left; ++k) {
            // Each item is stored as a variable of its own type: booleans and integers as reals;
            // a float, which no variable holds, as the real it widens to.
            const char type = Shuffled(c)[left - 1 - k].type;
            code += std::string(type == 'f' ? "conv.f.d\npop.v.d" : std::string("pop.v.") + type) + " global " +
                    std::to_string(Var(static_cast<int>(k))) + "\n";
        }
        CVMAssembler assembler;
        assembler.Add("%s", code.c_str());
        std::unique_ptr<VMBuffer> buffer(assembler.MakeBuffer());
        EXPECT_TRUE(assembler.Ok()) << assembler.Error();
        if (verified) {
            char error[256];
            EXPECT_TRUE(VM_VerifyCode(buffer->data, buffer->size, VMVerifyLimits{}, error, sizeof(error))) << error;
        }
        EXPECT_TRUE(VM_Execute("shuffle", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr))
            << VM_LastErrorText();
        std::vector<std::string> values;
        for (size_t k = 0; k < left; ++k) {
            CValueHolder value(Global(Var(static_cast<int>(k))));
            values.push_back(ValueText(value.value));
        }
        return values;
    }
};

TEST_F(VMShuffleTest, AShuffleMovesPastWholeItemsOfEveryKind)
{
    for (bool verified : {false, true}) {
        for (const ShuffleCase& c : kShuffles) {
            const std::vector<ShuffleItem> items = Shuffled(c);
            std::vector<std::string> expected;
            for (size_t k = items.size(); k-- > 0;)
                expected.push_back(ExpectedText(items[k]));
            std::string label = std::string(verified ? "verified " : "") + c.moved.type + " past";
            for (const ShuffleItem& item : c.below)
                label += std::string(" ") + item.type;
            EXPECT_EQ(RunShuffle(c, verified), expected) << label;
        }
    }
}

TEST_F(VMShuffleTest, VerifiedCodeKeepsItsShufflesResolved)
{
    CVMAssembler code;
    code.Add("push.e 1\npush.e 2\npush.e 3\nconv.i.v\npop.e.v 2 0\npop.v.v global %d\npopz.i\npopz.i", Var(0));
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    uint32_t word;
    memcpy(&word, buffer->data + 16, 4);
    VMShuffle shuffle{};
    EXPECT_FALSE(VM_FindShuffle(buffer->data + 16, word, &shuffle));
    char error[256];
    ASSERT_TRUE(VM_VerifyCode(buffer->data, buffer->size, VMVerifyLimits{}, error, sizeof(error))) << error;
    ASSERT_TRUE(VM_FindShuffle(buffer->data + 16, word, &shuffle));
    EXPECT_EQ(shuffle.distance, 16u);  // two integers: two slots
    EXPECT_EQ(shuffle.lift, 0u);
    // An entry holds only for the word it was made for.
    EXPECT_FALSE(VM_FindShuffle(buffer->data + 16, word + 1, &shuffle));
}

// A comparison leaves a boolean whatever its operands: a shuffle passes the one of two
// variables as its four bytes of the data file's layout, verified or not.
TEST_F(VMShuffleTest, AShufflePassesTheBooleanOfAComparisonOfVariables)
{
    for (bool verified : {false, true}) {
        CVMAssembler code;
        code.Add("push.i 1\nconv.i.v\npush.i 2\nconv.i.v\nslt.v.v\npush.i 7\nconv.i.v\npop.e.v 1 0\n"
                 "pop.v.b global %d\npop.v.v global %d",
                 Var(0), Var(1));
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        char error[256] = "";
        if (verified) {
            EXPECT_TRUE(VM_VerifyCode(buffer->data, buffer->size, VMVerifyLimits{}, error, sizeof(error))) << error;
        }
        EXPECT_TRUE(VM_Execute("shuffle", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr))
            << VM_LastErrorText();
        EXPECT_EQ(ValueText(CValueHolder(Global(Var(0))).value), "1") << verified;  // 1 < 2
        EXPECT_EQ(ValueText(CValueHolder(Global(Var(1))).value), "7") << verified;
        g_WatchError = false;
    }
}

TEST_F(VMShuffleTest, AShuffleThatCannotBeResolvedIsRefused)
{
    const char* programs[] = {
        "push.e 1\npush.d 2\npop.e.d 3 0",   // past the code's items
        "push.d 1\npush.d 2\npop.e.d 1 0",   // ends inside the real
        "push.e 1\npush.d 2\npop.e.v 1 0",   // the top item is no variable
        "push.e 1\npush.e 2\npop.e.i 1 3",   // drops below the code's floor
        "push.e 1\npush.e 2\npop.e.i -1 0",  // a negative distance
    };
    for (const char* program : programs) {
        CVMAssembler code;
        code.Add("%s", program);
        EXPECT_FALSE(Run(code)) << program;
        EXPECT_EQ(ErrorText(), "Pop :: Execution Error - Instruction malformed") << program;
        g_WatchError = false;
    }
}

TEST_F(VMVariableTest, TheArrayIndexCheckWord)
{
    const struct {
        int index;
        const char* error;
    } cases[] = {{-1, "Array index must be +'ve"}, {32000, "Array index must be < 32000"}, {31999, ""}};
    for (const auto& c : cases) {
        CVMAssembler code;
        code.Add("push.i %d\nword 0xFF0FFFFF\nconv.i.v", c.index);
        CValueHolder result;
        Run(code, result.get());
        EXPECT_EQ(ErrorText(), c.error) << c.index;
        if (*c.error == '\0') {
            EXPECT_EQ(result->real, c.index);  // the index stays on the stack
        }
        g_WatchError = false;
    }
}

TEST_F(VMVariableTest, PushOfStringTableEntries)
{
    // A small image with a string table of two entries, each text after its 4-byte length.
    alignas(4) uint8_t image[64] = {};
    const uint32_t offsets[2] = {16, 28};
    const uint32_t lengths[2] = {5, 6};
    memcpy(image + 4, offsets, sizeof(offsets));
    memcpy(image + 16, &lengths[0], 4);
    memcpy(image + 20, "first", 6);
    memcpy(image + 28, &lengths[1], 4);
    memcpy(image + 32, "second", 7);
    const RunnerImage saved = g_RunnerImage;
    g_RunnerImage.base = image;
    g_RunnerImage.end = image + sizeof(image);
    g_RunnerImage.stringList = image + 4;
    g_RunnerImage.stringCount = 2;
    CVMAssembler code;
    code.Add("push.s 1\npush.s 0\nadd.s.s\nconv.s.v");
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get()));
    g_RunnerImage = saved;
    ASSERT_EQ(result->Kind(), VALUE_STRING);
    EXPECT_STREQ(result->text, "secondfirst");

    // The watch code's own table.
    const char* watch[2] = {"w0", nullptr};
    VM_SetWatchStrings(watch, 2);
    CVMAssembler watchCode;
    watchCode.Add("push.7 0\npush.7 1\nadd.7.7\nconv.s.v");
    CValueHolder watchResult;
    EXPECT_TRUE(Run(watchCode, watchResult.get()));
    VM_SetWatchStrings(nullptr, 0);
    ASSERT_EQ(watchResult->Kind(), VALUE_STRING);
    EXPECT_STREQ(watchResult->text, "w0");
}

}  // namespace
