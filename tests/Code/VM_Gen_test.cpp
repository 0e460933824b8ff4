// The bytecode generator: the code it makes for the forms where the shape matters (constants,
// variable targets, packed indices, instance codes that do not fit the immediate, the stack kept
// sound by continue, exit and return), its string constants, line records and the unit kinds.
// What the code does when it runs is Code_Paths_test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/CodePathSupport.h"
#include "Code/Code_Tree.h"
#include "VM/VMAssembler.h"
#include "Code/VM_Gen.h"
#include "Script/Script_GameString.h"

namespace {

// Replaces every "{name}" by the variable id the compiler gives the name.
std::string WithIds(const std::string& text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find('{', at);
        if (open == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const size_t close = text.find('}', open);
        out += text.substr(at, open - at);
        out += std::to_string(Code_Variable_GetId(text.substr(open + 1, close - open - 1).c_str()));
        at = close + 1;
    }
    return out;
}

std::vector<uint32_t> Assemble(const std::string& text)
{
    CVMAssembler assembler;
    assembler.Add("%s", WithIds(text).c_str());
    std::vector<uint32_t> words = assembler.Words();
    EXPECT_TRUE(assembler.Ok()) << assembler.Error();
    return words;
}

std::vector<uint32_t> WordsOf(const VMBuffer* buffer)
{
    std::vector<uint32_t> words;
    if (buffer != nullptr)
        words.assign(reinterpret_cast<const uint32_t*>(buffer->data),
                     reinterpret_cast<const uint32_t*>(buffer->data) + buffer->size / 4);
    return words;
}

std::string Hex(const std::vector<uint32_t>& words)
{
    std::string text;
    char word[16];
    for (uint32_t w : words) {
        std::snprintf(word, sizeof word, "%08x ", w);
        text += word;
    }
    return text;
}

class VMGenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_runner = std::make_unique<CodePathRunner>(CodePath::Bytecode);
        std::string error;
        ASSERT_TRUE(m_runner->InstallScripts(&error)) << error;
    }
    void TearDown() override { m_runner.reset(); }

    // The bytecode of a compiled program (empty when it has none).
    static std::vector<uint32_t> Compile(const char* source)
    {
        CCode unit(source, false);
        EXPECT_TRUE(unit.Compile("shape")) << Error_GetLastText();
        return WordsOf(unit.bytecode);
    }

    std::unique_ptr<CodePathRunner> m_runner;
};

struct ShapeCase {
    const char* source;
    const char* code;  // assembler text; {name} stands for the variable id of name
};

const ShapeCase kShapes[] = {
    {"x = 1;", "push.e 1\npop.v.i ns {x}"},
    {"x = 1.5;", "push.d 1.5\npop.v.d ns {x}"},
    {"x = 100000;", "push.i 100000\npop.v.i ns {x}"},
    {"x = 10000000000;", "push.l 10000000000\npop.v.l ns {x}"},
    {"x = y;", "push.v ns {y}\npop.v.v ns {x}"},
    {"global.x = 1;", "push.e 1\npop.v.i global {x}"},
    {"x += 2;", "push.v ns {x}\npush.e 2\nadd.i.v\npop.v.v ns {x}"},
    // A compound bitwise assignment takes its variable as a 32-bit integer, as | in an expression.
    {"x |= y > 1;", "push.v ns {x}\nconv.v.i\npush.v ns {y}\npush.e 1\nsgt.i.v\nconv.b.i\nor.i.i\npop.v.i ns {x}"},
    // A single index goes to the access as it is (which refuses a negative one); a compound
    // store works it out twice.
    {"x = a[i];", "push.e -6\npush.v ns {i}\nconv.v.i\npush.v stack {a} indexed\npop.v.v ns {x}"},
    {"a[2] += 1;",
     "push.e -6\npush.e 2\npush.v stack {a} indexed\npush.e 1\nadd.i.v\npush.e -6\npush.e 2\n"
     "pop.v.v stack {a} indexed"},
    // The packed index of two indices: first * 32000 + second, each checked by the array check
    // word before they are packed.
    {"a[i, j] = v;",
     "push.v ns {v}\npush.e -6\npush.v ns {i}\nconv.v.i\nword 0xFF0FFFFF\npush.i 32000\nmul.i.i\npush.v ns {j}\n"
     "conv.v.i\nword 0xFF0FFFFF\nadd.i.i\npop.v.v stack {a} indexed"},
    // Arithmetic on two integers is a real's: the right one becomes a real, so the sum does not
    // wrap at 32 bits; an integer is negated as a real, so 0 gives -0.
    {"x = (y | 1) + (z & 2);",
     "push.v ns {y}\nconv.v.i\npush.e 1\nor.i.i\npush.v ns {z}\nconv.v.i\npush.e 2\nand.i.i\nconv.i.d\nadd.d.i\n"
     "pop.v.d ns {x}"},
    {"x = (y < 1) * (y > 2);",
     "push.v ns {y}\npush.e 1\nslt.i.v\nconv.b.i\npush.v ns {y}\npush.e 2\nsgt.i.v\nconv.b.i\nconv.i.d\nmul.d.i\n"
     "pop.v.d ns {x}"},
    {"x = -(y | 0);", "push.v ns {y}\nconv.v.i\npush.e 0\nor.i.i\nconv.i.d\nneg.d\npop.v.d ns {x}"},
    {"x = o.y;", "push.v ns {o}\nconv.v.i\npush.v stack {y}\npop.v.v ns {x}"},
    // Instance ids up to 132767 fit the immediate; larger ones and objects past 32767 go on the
    // stack.
    {"(100005).x = 1;", "push.e 1\npop.v.i id:5 {x}"},
    {"(132767).x = 1;", "push.e 1\npop.v.i id:32767 {x}"},
    {"(132768).x = 1;", "push.e 1\npush.i 132768\npop.v.i stack {x}"},
    {"x = (32767).y;", "push.v 32767 {y}\npop.v.v ns {x}"},
    {"x = (40000).y;", "push.i 40000\npush.v stack {y}\npop.v.v ns {x}"},
    {"x = (-40000).y;", "push.i -40000\npush.v stack {y}\npop.v.v ns {x}"},
    {"f = scr_add(1, 'a');", "push.s 0\nconv.s.v\npush.e 1\nconv.i.v\ncall.i 100000 2\npop.v.v ns {f}"},
    {"x = !y;", "push.v ns {y}\nconv.v.b\nnot.b\npop.v.b ns {x}"},
    // A boolean is negated and complemented as a number.
    {"x = ~(y < 1);", "push.v ns {y}\npush.e 1\nslt.i.v\nconv.b.i\nnot.i\npop.v.i ns {x}"},
    // A continue out of a switch drops the switched value first.
    {"while (c) { switch (s) { case 1: continue; } }",
     "top:\npush.v ns {c}\nconv.v.b\nbf end\npush.v ns {s}\ndup.v 0\npush.e 1\nseq.i.v\nbt clause\nb swend\n"
     "clause:\npopz.v\nb top\nswend:\npopz.v\nb top\nend:"},
    {"repeat (n) { switch (s) { case 1: continue; } }",
     "push.v ns {n}\nconv.v.i\ndup.i 0\npush.i 0\nsle.i.i\nbt end\nbody:\npush.v ns {s}\ndup.v 0\npush.e 1\n"
     "seq.i.v\nbt clause\nb swend\nclause:\npopz.v\nb step\nswend:\npopz.v\nstep:\npush.i 1\nsub.i.i\ndup.i 0\n"
     "conv.i.b\nbt body\nend:\npopz.i"},
    // exit ends the with blocks around it, and drops the values of switches.
    {"with (o) switch (s) { case 1: exit; }",
     "push.v ns {o}\nconv.v.i\npushenv pop\nstart:\npush.v ns {s}\ndup.v 0\npush.e 1\nseq.i.v\nbt clause\n"
     "b swend\nclause:\npopz.v\npopenv.break\nexit.i\nswend:\npopz.v\npop:\npopenv start"},
    // return computes its value inside the with block, then ends the block.
    {"with (o) return y;",
     "push.v ns {o}\nconv.v.i\npushenv pop\nstart:\npush.v ns {y}\npop.v.v local {$return}\npopenv.break\n"
     "push.v local {$return}\nret.v\npop:\npopenv start"},
    {"repeat (2) return y;",
     "push.e 2\ndup.i 0\npush.i 0\nsle.i.i\nbt end\nbody:\npopz.i\npush.v ns {y}\nret.v\npush.i 1\nsub.i.i\n"
     "dup.i 0\nconv.i.b\nbt body\nend:\npopz.i"},
    {"with (o) { x = 1; break; }",
     "push.v ns {o}\nconv.v.i\npushenv pop\nstart:\npush.e 1\npop.v.i ns {x}\nb end\npop:\npopenv start\n"
     "b cleanup\nend:\npopenv.break\ncleanup:"},
};

TEST_F(VMGenTest, MakesTheExpectedCode)
{
    for (const ShapeCase& shape : kShapes) {
        // The string constant of the call case must be the first of the run-time texts.
        const std::vector<uint32_t> got = Compile(shape.source);
        std::vector<uint32_t> want = Assemble(shape.code);
        if (std::string(shape.source).find('\'') != std::string::npos && got.size() > 1)
            want[1] = got[1];
        EXPECT_EQ(Hex(got), Hex(want)) << shape.source;
    }
}

TEST_F(VMGenTest, StringConstantsLiveAsLongAsTheirCode)
{
    const int32_t before = VMGen_RuntimeStringCount();
    auto first = std::make_unique<CCode>("r = 'gen test text'; s = 'gen test other';", false);
    ASSERT_TRUE(first->Compile("first"));
    auto second = std::make_unique<CCode>("r = 'gen test text';", false);
    ASSERT_TRUE(second->Compile("second"));
    EXPECT_EQ(VMGen_RuntimeStringCount(), before + 2);  // equal texts share their entry

    const std::vector<uint32_t> words = WordsOf(second->bytecode);
    ASSERT_GE(words.size(), 2u);
    const auto index = static_cast<int32_t>(words[1]);
    EXPECT_GE(index, VMGEN_RUNTIME_STRING_BASE);
    EXPECT_STREQ(Script_GameString(index), "gen test text");

    first.reset();
    EXPECT_EQ(VMGen_RuntimeStringCount(), before + 1);
    EXPECT_STREQ(Script_GameString(index), "gen test text");
    second.reset();
    EXPECT_EQ(VMGen_RuntimeStringCount(), before);
    EXPECT_EQ(Script_GameString(index), nullptr);
}

TEST_F(VMGenTest, UnitKindsTakeTheirCode)
{
    CCode empty("", false);
    ASSERT_TRUE(empty.Compile("empty"));
    EXPECT_EQ(empty.bytecode, nullptr);
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &empty, nullptr));

    CCode onlyDeclarations("var a; globalvar b;;", false);
    ASSERT_TRUE(onlyDeclarations.Compile("declarations"));
    EXPECT_EQ(onlyDeclarations.bytecode, nullptr);

    CCode constant("2 + 3 * 4", true);
    ASSERT_TRUE(constant.Compile("constant"));
    EXPECT_EQ(constant.kind, CODE_KIND_CONSTANT);
    EXPECT_EQ(constant.bytecode, nullptr);

    const ScriptValue two = ScriptValue::Real(2);
    m_runner->Self().variables.SetVar(Code_Variable_FindOrAdd("a"), -1, &two);
    CCode expression("a * 10 + 1", true);
    ASSERT_TRUE(expression.Compile("expression"));
    ASSERT_NE(expression.bytecode, nullptr);
    ScriptValue result = ScriptValue::Real(0);
    EXPECT_TRUE(Code_Execute(m_runner->Self().Handle(), m_runner->Other().Handle(), &expression, &result));
    EXPECT_EQ(CodeValueText(result), "21");
    ScriptValue::Free(&result);
}

TEST_F(VMGenTest, TreeInterpreterChoiceMakesNoCode)
{
    g_Options.useBytecode = 0;
    CCode unit("x = 1;", false);
    ASSERT_TRUE(unit.Compile("tree only"));
    EXPECT_NE(unit.tree, nullptr);
    EXPECT_EQ(unit.bytecode, nullptr);
    g_Options.useBytecode = 1;
}

TEST_F(VMGenTest, EachStatementGetsALineRecord)
{
    CCode unit("a = 1;\nif (a)\n  b = 2;", false);
    ASSERT_TRUE(unit.Compile("lines"));
    ASSERT_NE(unit.lineInfo, nullptr);
    const std::vector<uint32_t> records = WordsOf(unit.lineInfo);
    // a = 1 at 0; the if (its position is its condition's) at 12; b = 2 after push.v, conv, bf.
    const std::vector<uint32_t> expected = {0, 0, 12, 10, 28, 16};
    EXPECT_EQ(records, expected);

    // A declaration makes no code: the statement after it owns the place.
    CCode declared("var a;\nx = 1;", false);
    ASSERT_TRUE(declared.Compile("declared"));
    EXPECT_EQ(WordsOf(declared.lineInfo), (std::vector<uint32_t>{0, 7}));
}

TEST_F(VMGenTest, GlobalVarMakesLaterUnitsUseTheGlobal)
{
    CCode declare("globalvar gen_shared;", false);
    ASSERT_TRUE(declare.Compile("declare"));
    EXPECT_TRUE(Variable_GlobalExists(Code_Variable_FindOrAdd("gen_shared")));
    EXPECT_EQ(m_runner->Run("gen_shared = 4; r = global.gen_shared;"), "");
    EXPECT_EQ(m_runner->SelfText("r"), "4");
    g_GameOptions.reportUnsetVariables = 1;  // so that a missing variable reads as such
    EXPECT_EQ(m_runner->SelfText("gen_shared"), "unset");
}

TEST_F(VMGenTest, DeclaredGlobalsCanBeAddressedAsGlobal)
{
    CCode unit("globalvar gen_stored; gen_stored = 1; gen_plain = 2;", false);
    ASSERT_TRUE(Code_CompileTree(&unit));
    VMGen gen(&unit);
    gen.declaredGlobalsAsGlobal = true;
    ASSERT_TRUE(VMGen_Program(&gen, *unit.tree));
    VMGen_Finish(&gen, &unit);
    EXPECT_EQ(Hex(WordsOf(unit.bytecode)),
              Hex(Assemble("push.e 1\npop.v.i global {gen_stored}\npush.e 2\npop.v.i ns {gen_plain}")));
}

// An object index past the immediate's range names its instances through the stack.
TEST_F(VMGenTest, LargeObjectIndexReachesItsInstances)
{
    FakeInstance& far = m_runner->World().Add(40000);
    EXPECT_EQ(m_runner->Run("(40000).v = 5; r = (40000).v + 1;"), "");
    EXPECT_EQ(m_runner->SelfText("r"), "6");
    EXPECT_EQ(CodePathRunner::VariableText(far, "v"), "5");
}

// A continue inside a switch inside a with block over several instances: the switched value
// must be gone before popenv, which checks that the block's state is on top.
TEST_F(VMGenTest, ContinueOutOfSwitchKeepsWithBlocksSound)
{
    EXPECT_EQ(m_runner->Run("global.n = 0; with (all) { switch (1) { case 1: global.n += 1; continue; } }"
                            "r = global.n;"),
              "");
    EXPECT_EQ(m_runner->SelfText("r"), "5");
}

// Continues out of a switch on a string, many times over: nothing piles up on the stack.
TEST_F(VMGenTest, ContinueOutOfStringSwitchGivesEverythingBack)
{
    const std::string source =
        "r = 0; s = 'k'; for (i = 0; i < 20000; i += 1) { switch (s + '') { case 'k': r += 1; continue; } }";
    EXPECT_EQ(m_runner->Run(source), "");  // registers the names
    const int64_t before = MemoryManager::TotalUsed();
    EXPECT_EQ(m_runner->Run(source), "");
    EXPECT_EQ(m_runner->SelfText("r"), "20000");
    EXPECT_EQ(MemoryManager::TotalUsed(), before);
}

}  // namespace
