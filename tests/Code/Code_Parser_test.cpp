/*
 * Compiles short sources and compares the printed tree, or the whole error text, with what is
 * expected. A source is cut into tokens, its names are resolved, the parser builds a tree, and a
 * post-pass then binds local names and folds constants; most tests look at the end of that path,
 * and one stops between the last two steps. The later tests push nesting, chain length and name
 * counts to their limits, on a small stack where recursion matters, and check node positions,
 * copying and what a unit holds after compiling.
 */
#include "Code/Code_Phase3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

#include "Code/CompilerTestSupport.h"
#include "Code/Code_Phase1.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Phase4.h"
#include "Code/Code_Variable.h"
#include "Base/Base_CommandLineOptions.h"

namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// In the printed trees a@-6 is a plain variable with its instance: -1 is self, -2 other, -3 all,
// -4 noone, -5 global, -6 not specified and -7 a local made by var. The longer form (v a -6 1) has
// an index after the instance, and (v b a@-6) takes its instance from an expression, as in a.b.
struct TreeCase {
    const char* text;
    const char* tree;
};

std::string Repeated(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// ---- programs and expressions to trees

class ProgramTreeTest : public CompilerTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(ProgramTreeTest, ParsesAndBinds)
{
    EXPECT_EQ(Tree(GetParam().text), GetParam().tree) << GetParam().text;
}

// Separators are optional, so a statement ends where the next token cannot continue it: "if a b =
// 1" is a condition and its body. An else goes to the nearest if, which is why the inner one has
// three children in the nested case. A label that folds to a constant prints as case#, so "case 2
// * 3" gives (case# 6), while "case b" keeps its expression. Empty brackets count as no index.
// Binding follows the order of the text: a is -6 before "var a" and -7 after it, and self.a stays
// -1 even then.
INSTANTIATE_TEST_SUITE_P(
    Statements, ProgramTreeTest,
    ::testing::Values(
        TreeCase{"", "<empty>"}, TreeCase{" ; ", "{;}"}, TreeCase{"a = 1", "{(:= a@-6 1)}"},
        TreeCase{"a := 1;;; b = 2", "{(:= a@-6 1) (:= b@-6 2)}"}, TreeCase{"a = 1 b = 2", "{(:= a@-6 1) (:= b@-6 2)}"},
        // A braced program is that block.
        TreeCase{"{ a = 1 }", "{(:= a@-6 1)}"}, TreeCase{"begin a = 1; end;", "{(:= a@-6 1)}"},
        TreeCase{"a += 1; a -= 2; a *= 3; a /= 4; a |= 5; a &= 6; a ^= 7",
                 "{(+= a@-6 1) (-= a@-6 2) (*= a@-6 3) (/= a@-6 4) (|= a@-6 5) (&= a@-6 6) (^= a@-6 7)}"},
        // "=" inside an expression compares.
        TreeCase{"a = b = c", "{(:= a@-6 (= b@-6 c@-6))}"}, TreeCase{"if a = 1 b = 2", "{(if (= a@-6 1) (:= b@-6 2))}"},
        TreeCase{"if a b = 1", "{(if a@-6 (:= b@-6 1))}"},
        TreeCase{"if (a) then b = 1; else { b = 2 }", "{(if a@-6 (:= b@-6 1) {(:= b@-6 2)})}"},
        TreeCase{"if a if b c = 1 else c = 2", "{(if a@-6 (if b@-6 (:= c@-6 1) (:= c@-6 2)))}"},
        TreeCase{"while a < 3 do a += 1", "{(while (< a@-6 3) (+= a@-6 1))}"},
        TreeCase{"do a += 1; until (a > 3)", "{(do (+= a@-6 1) (> a@-6 3))}"},
        TreeCase{"for (i = 0; i < 3; i += 1) s += i", "{(for (:= i@-6 0) (< i@-6 3) (+= i@-6 1) (+= s@-6 i@-6))}"},
        TreeCase{"for (i = 0 i < 3 i += 1) {}", "{(for (:= i@-6 0) (< i@-6 3) (+= i@-6 1) {})}"},
        TreeCase{"repeat (3) a += 1", "{(repeat 3 (+= a@-6 1))}"},
        TreeCase{"switch (a) { case 1: b = 1; break; case 2 * 3: default: exit }",
                 "{(switch a@-6 (case# 1) (:= b@-6 1) break (case# 6) default exit)}"},
        TreeCase{"switch a begin case b: continue end", "{(switch a@-6 (case b@-6) continue)}"},
        TreeCase{"case 1: default:", "{(case# 1) default}"}, TreeCase{"with (other) x = 1", "{(with -2 (:= x@-6 1))}"},
        TreeCase{"with obj do exit", "{(with obj@-6 exit)}"},
        TreeCase{"with (a.b) x = c_red", "{(with (v b a@-6) (:= x@-6 255))}"},
        TreeCase{"return a + 1", "{(return (+ a@-6 1))}"}, TreeCase{"exit; break; continue", "{exit break continue}"},
        // Calls of builtins and scripts; a comma before ")" adds nothing.
        TreeCase{"tfn_two(1, 2); tfn_any(1,); tfn_none()", "{(call tfn_two 1 2) (call tfn_any 1) (call tfn_none)}"},
        TreeCase{"scr_first(); scr_second(1, 2, 3)", "{(call scr_first) (call scr_second 1 2 3)}"},
        TreeCase{"a = tfn_two(1 + 2, 'a' + 'b')", "{(:= a@-6 (call tfn_two 3 \"ab\"))}"},
        // Arrays and targets.
        TreeCase{"a[1] = b[2, 3]", "{(:= (v a -6 1) (v b -6 2 3))}"}, TreeCase{"a[] = 1", "{(:= a@-6 1)}"},
        TreeCase{"other.a = self.b + global.c + noone.d + all.e", "{(:= a@-2 (+ (+ (+ b@-1 c@-5) d@-4) e@-3))}"},
        TreeCase{"a.b.c = 1", "{(:= (v c (v b a@-6)) 1)}"}, TreeCase{"global.a[2] = 1", "{(:= (v a -5 2) 1)}"},
        TreeCase{"(123456789).a = 2.5", "{(:= a@123456789 2.5)}"},
        // var makes a name local in what follows it; globalvar names stay unbound.
        TreeCase{"var a, b c; a = 1; d = b", "{(var a b c) (:= a@-7 1) (:= d@-6 b@-7)}"},
        TreeCase{"a = 1; var a; a = 2", "{(:= a@-6 1) (var a) (:= a@-7 2)}"},
        TreeCase{"var a; a[1] = self.a", "{(var a) (:= (v a -7 1) a@-1)}"},
        TreeCase{"globalvar g, h; g = 1", "{(globalvar g h) (:= g@-6 1)}"}, TreeCase{"var x_speed", "{(var x_speed)}"},
        TreeCase{"var;", "{(var)}"}));

class ExpressionTreeTest : public CompilerTest, public ::testing::WithParamInterface<TreeCase> {};

// The second argument makes Tree read the text as an expression. There a single "=" compares even
// at the start, an empty text is 0, and what follows a complete expression is ignored, so "1 2"
// gives 1.
TEST_P(ExpressionTreeTest, ParsesBindsAndFolds)
{
    EXPECT_EQ(Tree(GetParam().text, true), GetParam().tree) << GetParam().text;
}

// Folding has to give the values expected of the operators. Bit operators cut fractions off, so
// 3.5 | 0 is 3, and work in 32 bits, so 2147483648 | 0 wraps to -2147483648; a shift by 33 acts as
// a shift by 1. Division with div goes toward zero, -5 div 2 being -2, and mod keeps the sign of
// the left side. A number is true from 0.5 up, as 0.5 && 1 and 0.4 || 0 show. The bit operators
// share one level: 6 & 3 | 8 ^ 1 goes 2, 10, 11.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionTreeTest,
    ::testing::Values(
        TreeCase{"", "0"}, TreeCase{"1 2", "1"}, TreeCase{"(a)", "a@-6"}, TreeCase{"a = b", "(= a@-6 b@-6)"},
        // Precedence, loosest first; every level is left-associative.
        TreeCase{"a && b = c | d << e + f * -g", "(&& a@-6 (= b@-6 (| c@-6 (<< d@-6 (+ e@-6 (* f@-6 (- g@-6)))))))"},
        TreeCase{"a < b < c", "(< (< a@-6 b@-6) c@-6)"},
        TreeCase{"a || b && c ^^ d", "(^^ (&& (|| a@-6 b@-6) c@-6) d@-6)"},
        TreeCase{"a or b and c xor d", "(^^ (&& (|| a@-6 b@-6) c@-6) d@-6)"},
        TreeCase{"a == b != c <> d >= e > f <= g", "(<= (> (>= (!= (!= (== a@-6 b@-6) c@-6) d@-6) e@-6) f@-6) g@-6)"},
        TreeCase{"a | b & c ^ d", "(^ (& (| a@-6 b@-6) c@-6) d@-6)"},
        TreeCase{"a << 1 + 2 >> b", "(>> (<< a@-6 3) b@-6)"},
        TreeCase{"a + b * c - d", "(- (+ a@-6 (* b@-6 c@-6)) d@-6)"},
        TreeCase{"a * b / c div d mod e % f", "(mod (mod (div (/ (* a@-6 b@-6) c@-6) d@-6) e@-6) f@-6)"},
        // Prefix operators bind tighter than any binary one, and apply to a whole postfix chain.
        TreeCase{"!a && b", "(&& (! a@-6) b@-6)"}, TreeCase{"not a + ~b - +c", "(- (+ (! a@-6) (~ b@-6)) (+ c@-6))"},
        TreeCase{"-a.b", "(- (v b a@-6))"}, TreeCase{"-(-a)", "(- (- a@-6))"},
        TreeCase{"tfn_two(a, 1 + 1)", "(call tfn_two a@-6 2)"},
        // Folding.
        TreeCase{"1 + 2 * 3", "7"}, TreeCase{"'ab' + \"cd\"", "\"abcd\""}, TreeCase{"$FF + .5", "255.5"},
        TreeCase{"- - 3", "3"}, TreeCase{"~0", "-1"}, TreeCase{"!0", "1"}, TreeCase{"not 0.5", "0"},
        TreeCase{"5 div 2", "2"}, TreeCase{"-5 div 2", "-2"}, TreeCase{"-5 mod 3", "-2"}, TreeCase{"5.5 mod 2", "1.5"},
        TreeCase{"3 * 'ab'", "\"ababab\""}, TreeCase{"0 * 'ab'", "\"\""}, TreeCase{"1 << 33", "2"},
        TreeCase{"-8 >> 1", "-4"}, TreeCase{"6 & 3 | 8 ^ 1", "11"}, TreeCase{"2.5 | 0", "2"}, TreeCase{"3.5 | 0", "3"},
        TreeCase{"'b' > 'a'", "1"}, TreeCase{"2 = 2", "1"}, TreeCase{"0.5 && 1", "1"}, TreeCase{"0.4 || 0", "0"},
        TreeCase{"1 ^^ 1", "0"}, TreeCase{"2147483648 | 0", "-2147483648"},
        // Strings too long to build at compile time are left for run time.
        TreeCase{"200000 * 'a'", "(* 200000 \"a\")"}));

// ---- malformed sources

struct ErrorCase {
    std::string text;
    bool isExpression;
    std::string error;
};

// A one-line program failing at a (1-based) position.
ErrorCase ProgramError(const std::string& text, int position, const std::string& message)
{
    // The line is fixed at 1 and the whole text is quoted, so a source with a line end needs its
    // message written out. In "x++" the first plus is byte 1, hence position 2. Errors in
    // expressions have another form, which quotes the whole text and names no line.
    return {text, false,
            "Error in code at line 1:\n   " + text + "\n\nat position " + std::to_string(position) + ": " + message};
}

class CompileErrorTest : public CompilerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CompileErrorTest, IsReportedWithLineAndPosition)
{
    const ErrorCase& c = GetParam();
    EXPECT_EQ(ErrorOf(c.text, c.isExpression), c.error) << c.text;
}

// A missing symbol is reported at the token found in its place, or one past the text: "if a" has 4
// bytes and fails at 5. A wrong argument count is found at the closing bracket, but the
// seventeenth argument is refused where it starts, at 48, before the call is closed. In "for (;;)"
// both semicolons are gone before the condition is looked for, so the error is at the bracket,
// position 8. Expression errors count from the start of their line too: "1 +", a line end and "("
// fail at position 2.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompileErrorTest,
    ::testing::Values(
        ProgramError("x++", 2, "Assignment operator expected."),
        ProgramError("{ a = 1 } b = 2", 11, "Program ends before end of the code."),
        ProgramError("a = 1; }", 8, "Unexpected symbol in expression."),
        ProgramError("{ a = 1", 8, "Symbol  } expected."), ProgramError("do a = 1", 9, "Keyword until expected."),
        ProgramError("for i = 0", 5, "Symbol ( expected."),
        ProgramError("for (i = 0; i < 1; i += 1 a = 1", 27, "Symbol ) expected."),
        ProgramError("for (;;) a = 1", 8, "Unexpected symbol in expression."),
        ProgramError("switch a b = 1", 10, "Symbol {  expected."),
        ProgramError("switch a { case 1:", 19, "Symbol  } expected."),
        ProgramError("case 1 a = 1", 8, "Symbol : expected."), ProgramError("default a = 1", 9, "Symbol : expected."),
        ProgramError("var x", 5, "Cannot redeclare a builtin variable."),
        ProgramError("globalvar a, x", 14, "Cannot redeclare a builtin variable."),
        ProgramError("tfn_two(1)", 10,
                     "Wrong number of arguments to function or script. tfn_two takes 2 arguments, not 1."),
        ProgramError("tfn_none(1)", 11,
                     "Wrong number of arguments to function or script. tfn_none takes 0 arguments, not 1."),
        ProgramError("tfn_any(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", 48,
                     "Wrong number of arguments to function or script."),
        ProgramError("tfn_two(1 2)", 11, "Symbol , or ) expected."),
        ProgramError("tfn_two(1, 2", 13, "Symbol ) expected."),
        ProgramError("tfn_two(,)", 9, "Unexpected symbol in expression."),
        ProgramError("a = b[1 2]", 9, "Symbol , or ] expected."), ProgramError("a = b[1", 8, "Symbol ] expected."),
        ProgramError("a = b[1, 2, 3]", 13, "Only 1- and 2-dimensional arrays are supported."),
        ProgramError("a = (1 + 2", 11, "Symbol ) expected."), ProgramError("a = b.", 7, "Variable name expected."),
        ProgramError("a = b.tfn_none()", 7, "Variable name expected."),
        ProgramError("a = b.c_red", 7, "Variable name expected."), ProgramError("5 = 3", 3, "Variable name expected."),
        ProgramError("tfn_none().a = 1", 11, "Unexpected symbol in expression."),
        ProgramError("if a", 5, "Unexpected end of code reached."),
        ProgramError("'abc'.x = 1", 7, "Left hand side must be a real value."),
        ProgramError("no_fn(1)", 1, "Unknown function or script: no_fn"),
        // Folding errors are the operators' own, at the right (or only) operand.
        ProgramError("a = 1 / 0", 9, "Division by 0."), ProgramError("a = 1 mod 0", 11, "Modulo by 0."),
        ProgramError("a = 5 div 0.5", 11, "Division by 0."),
        ProgramError("a = 'a' - 1", 11, "Wrong type of arguments to -."),
        ProgramError("a = -'a'", 7, "Wrong type of arguments to unary operator."),
        ProgramError("a = 'a' < 1", 11, "Cannot compare arguments."),
        ProgramError("a = 'ab' * 3", 12, "Wrong type of arguments to *."),
        // The first error wins.
        ProgramError("a = 1 / 0; b = 'x' - 1", 9, "Division by 0."),
        ErrorCase{"a = 1;\r\nb = 2 # 3", false,
                  "Error in code at line 2:\n   b = 2 # 3\n\nat position 7: Unexpected symbol."},
        ErrorCase{"a = 1;\nif (b\n  c = 2", false,
                  "Error in code at line 3:\n     c = 2\n\nat position 3: Symbol ) expected."},
        // Columns count bytes (a tab or each byte of a multi-byte character is one); a carriage
        // return takes none and stays at the end of the line text; the end of the text is the
        // place after its last byte.
        ErrorCase{"a = 1;\n\tb = 2 # 3", false,
                  "Error in code at line 2:\n   \tb = 2 # 3\n\nat position 8: Unexpected symbol."},
        ErrorCase{"s = '\xC3\xA9' # 1", false,
                  "Error in code at line 1:\n   s = '\xC3\xA9' # 1\n\nat position 10: Unexpected symbol."},
        ErrorCase{"a = 1 #\r\nb = 2", false,
                  "Error in code at line 1:\n   a = 1 #\r\n\nat position 7: Unexpected symbol."},
        ErrorCase{"a = 1;\nif a", false,
                  "Error in code at line 2:\n   if a\n\nat position 5: Unexpected end of code reached."},
        ErrorCase{"a = 1;\nif a\n", false,
                  "Error in code at line 3:\n   \n\nat position 1: Unexpected end of code reached."},
        ErrorCase{"1 +\n(", true, "Error in expression: 1 +\n(\n position 2: Unexpected symbol in expression."},
        ErrorCase{"1 +", true, "Error in expression: 1 +\n position 4: Unexpected symbol in expression."},
        ErrorCase{"(1", true, "Error in expression: (1\n position 3: Symbol ) expected."}));

// ---- limits

class ParserLimitTest : public CompilerTest {};

// Brackets, signs, calls and indices run into the expression limit, braces and ifs into the
// statement limit. Several of these sources are never closed, so the limit has to stop the parser
// before it gets to the missing end, which would give another message.
TEST_F(ParserLimitTest, DeepNestingIsACompileErrorNotACrash)
{
    EXPECT_THAT(ErrorOf("a = " + Repeated("(", 3000) + "1" + Repeated(")", 3000)),
                EndsWith(": Expression too complex."));
    EXPECT_THAT(ErrorOf("a = " + Repeated("-", 3000) + "1"), EndsWith(": Expression too complex."));
    EXPECT_THAT(ErrorOf(Repeated("{", 3000)), EndsWith(": Statements nested too deeply."));
    EXPECT_THAT(ErrorOf(Repeated("if a ", 3000) + "b = 1"), EndsWith(": Statements nested too deeply."));
    EXPECT_THAT(ErrorOf("a = " + Repeated("tfn_any(", 3000)), EndsWith(": Expression too complex."));
    EXPECT_THAT(ErrorOf("a = " + Repeated("b[", 3000)), EndsWith(": Expression too complex."));
    // Both limits at once stay within the stack.
    EXPECT_EQ(ErrorOf(Repeated("if a ", 500) + "b = " + Repeated("-(", 250) + "1" + Repeated(")", 250)), "");
    // Well inside the limit is fine.
    EXPECT_EQ(Tree("a = " + Repeated("(", 200) + "1" + Repeated(")", 200)), "{(:= a@-6 1)}");
    // The braces of the source are the program's own block, so the printed tree equals the source.
    EXPECT_EQ(Tree(Repeated("{", 200) + Repeated("}", 200)), Repeated("{", 200) + Repeated("}", 200));
}

// Runs `body` on a thread of its own whose stack holds `bytes`.
void RunOnStack(size_t bytes, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    // A lambda without captures can be passed as a plain function pointer; the body travels
    // through the void pointer instead.
    const auto run = [](void* function) -> void* {
        (*static_cast<const std::function<void()>*>(function))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    // The body belongs to the caller and may refer to its locals, so the thread must end before
    // this function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(ParserLimitTest, TheDeepestSourcesFitInAFewMegabytesOfStack)
{
    // The heaviest frames per level: calls and indices inside statements nested just inside both
    // limits, and the tallest tree the post-pass and the freeing walk take (the
    // three compile fully).
    const int inside = CODE_PARSE_MAX_NESTING - 2;
    // Gives "if a if a ... b = ", with the assignment as the innermost statement, so the
    // expression is parsed on top of all the statement frames.
    const std::string statements = Repeated("if a ", inside) + "b = ";
    const std::string calls = statements + Repeated("tfn_any(", inside) + "1" + Repeated(")", inside);
    const std::string indices = statements + Repeated("c[", inside) + "1" + Repeated("]", inside);
    // Each " + b" puts one more node above the tree so far. With the program, the assignment, the
    // first b and its instance constant, this comes to CODE_TREE_MAX_HEIGHT levels; one more
    // addition, tried below, is refused.
    const std::string chain = "a = b" + Repeated(" + b", CODE_TREE_MAX_HEIGHT - 4);
    // The front end alone: the bytecode generator has limits of its own.
    const uint8_t useBytecode = g_Options.useBytecode;
    g_Options.useBytecode = 0;
    // A sanitised debug build needs about 1.5 MB for these; the main thread has 8 MB.
    RunOnStack(4 * 1024 * 1024, [&] {
        EXPECT_EQ(ErrorOf(calls), "");
        EXPECT_EQ(ErrorOf(indices), "");
        EXPECT_EQ(ErrorOf(chain), "");
        EXPECT_THAT(ErrorOf(chain + " + b"), EndsWith(": Expression too complex."));
        // Both limits are exceeded here, and the statements come first in the text, so theirs is
        // the error reported.
        EXPECT_THAT(ErrorOf(Repeated("if a ", 3000) + "b = " + Repeated("tfn_any(", 3000)),
                    EndsWith(": Statements nested too deeply."));
        EXPECT_THAT(ErrorOf("b = " + Repeated("tfn_any(c[", 3000)), EndsWith(": Expression too complex."));
    });
    g_Options.useBytecode = useBytecode;
}

// A chain adds no brackets, yet it makes the tree one level higher per link, and later walks go
// down that tree. Hence 1500 additions pass and 3000 do not, and a chain of dots is bounded in the
// same way.
TEST_F(ParserLimitTest, LongChainsAreBoundedByTheTreeHeight)
{
    EXPECT_THAT(ErrorOf("a = b" + Repeated(" + b", 3000)), EndsWith(": Expression too complex."));
    EXPECT_THAT(ErrorOf("a = b" + Repeated(".c", 3000)), EndsWith(": Expression too complex."));
    EXPECT_THAT(Tree("a = b" + Repeated(" + b", 1500)), StartsWith("{(:= a@-6 (+ (+ (+ "));
    // Chains inside parentheses inside chains: the height counts, not the nesting alone.
    std::string nested = "b";
    // Thirty rounds of 100 additions make a tree about 3000 high with brackets only 30 deep, so a
    // limit on nesting alone would miss it.
    for (int i = 0; i < 30; ++i)
        nested = "(" + nested + Repeated(" + b", 100) + ")";
    EXPECT_THAT(ErrorOf("a = " + nested), EndsWith(": Expression too complex."));
    // Siblings are not nesting.
    EXPECT_EQ(ErrorOf(Repeated("a = 1; ", 5000)), "");
}

// Declares lv0 to lv10049 in one var and then uses the last and the first. Both must print with
// -7: a name lost while the table grew would come out as -6.
TEST_F(ParserLimitTest, TheLocalNameTableGrowsPastTenThousandNames)
{
    std::string text = "var";
    for (int i = 0; i < 10050; ++i)
        text += " lv" + std::to_string(i);
    text += "; lv10049 = lv0";
    const std::string tree = Tree(text);
    EXPECT_THAT(tree, EndsWith("(:= lv10049@-7 lv0@-7)}"));
}

// ---- the tree itself

class TreeShapeTest : public CompilerTest {};

// Runs the steps one by one instead of through Code_CompileUnit, to see the tree before and after
// the post-pass. Each step needs the output of the one before it, and the post-pass changes the
// tree in place.
TEST_F(TreeShapeTest, ParsingAloneKeepsVariablesAndOperationsForThePostPass)
{
    const std::string text = "a[1] = -2; var a; b = a";
    CCode unit(text.c_str(), false);
    CodeTokenList tokens;
    CodeResolvedList resolved;
    CodeNode root;
    ASSERT_TRUE(Code_Lex(&unit, &tokens));
    ASSERT_TRUE(Code_ResolveTokens(&unit, tokens, &resolved));
    ASSERT_TRUE(Code_ParseProgram(&unit, resolved, &root));
    // Nothing is settled yet: the minus is still an operation on 2, and the a after "var a" still
    // has -6. The post-pass turns these into -2 and a@-7, while a[1], which comes before the var,
    // keeps -6.
    EXPECT_EQ(Code_Tree_Print(root), "{(:= (v a -6 1) (- 2)) (var a) (:= (v b -6) (v a -6))}");
    ASSERT_TRUE(Code_PostPass(&unit, &root));
    EXPECT_EQ(Code_Tree_Print(root), "{(:= (v a -6 1) -2) (var a) (:= b@-6 a@-7)}");
    // A plain variable keeps its instance constant as its child.
    const CodeNode& b = root.children[2].children[0];
    EXPECT_EQ(b.kind, NODE_PLAIN_VARIABLE);
    EXPECT_EQ(b.instance, INSTANCE_NOT_SPECIFIED);
    ASSERT_EQ(b.ChildCount(), 1);
    EXPECT_TRUE(b.children[0].IsRealConstant());
}

// Positions are byte offsets into the whole text, starting at 0, unlike the columns in messages.
// An assignment is placed at its target, so the += node has 19, where b stands, and not 21; a
// comparison is placed at its operator, 15, and a call at its name, 24.
TEST_F(TreeShapeTest, NodesCarryIdsAndSourcePositions)
{
    CCode unit("x = 1;\nwhile a < 2 b += tfn_two(scr_first, c)", false);
    ASSERT_TRUE(Code_CompileUnit(&unit));
    const CodeNode& root = *unit.tree;
    ASSERT_EQ(root.ChildCount(), 2);
    const CodeNode& assign = root.children[0];
    EXPECT_EQ(assign.kind, NODE_ASSIGN);
    EXPECT_EQ(assign.id, TOKEN_ASSIGN);
    EXPECT_EQ(assign.position, 0);
    EXPECT_EQ(assign.children[0].id, Variable_FindBuiltIn("x"));
    const CodeNode& loop = root.children[1];
    EXPECT_EQ(loop.kind, NODE_WHILE);
    EXPECT_EQ(loop.position, 13);  // the token after the keyword
    EXPECT_EQ(loop.children[0].kind, NODE_BINARY);
    EXPECT_EQ(loop.children[0].id, TOKEN_LESS);
    EXPECT_EQ(loop.children[0].position, 15);
    EXPECT_EQ(loop.children[0].children[0].id, Code_Variable_Find("a"));
    const CodeNode& add = loop.children[1];
    EXPECT_EQ(add.id, TOKEN_ADD_ASSIGN);
    EXPECT_EQ(add.position, 19);
    const CodeNode& call = add.children[1];
    EXPECT_EQ(call.kind, NODE_CALL);
    EXPECT_EQ(call.id, FunctionId("tfn_two"));
    EXPECT_EQ(call.position, 24);
    EXPECT_TRUE(call.children[0].IsRealConstant());
    // Without a bracket after it, scr_first is a number and not a call.
    EXPECT_EQ(call.children[0].value.real, 0.0);  // the script's index
    EXPECT_EQ(call.children[1].kind, NODE_PLAIN_VARIABLE);
}

// The tree holds strings as well as child nodes, and the original is destroyed before the copies
// are printed, so anything still shared with it would be read after being freed. Copy construction
// and assignment are separate paths and both are tried.
TEST_F(TreeShapeTest, CopiesAreDeep)
{
    CCode unit("s = 'text' + t; u[1, 2] = 'more'", false);
    ASSERT_TRUE(Code_CompileUnit(&unit));
    const std::string printed = Code_Tree_Print(*unit.tree);
    auto original = std::make_unique<CodeNode>(*unit.tree);
    CodeNode copy(*original);
    CodeNode assigned;
    assigned = *original;
    original.reset();
    EXPECT_EQ(Code_Tree_Print(copy), printed);
    EXPECT_EQ(Code_Tree_Print(assigned), printed);
    // Moving a child over its own parent keeps the child whole.
    CodeNode parent = copy;
    // The source lives inside the target. An assignment that dropped the old children first would
    // destroy the node it is about to take.
    parent = std::move(parent.children[1]);
    EXPECT_EQ(Code_Tree_Print(parent), "(:= (v u -6 1 2) \"more\")");
}

// An expression that folds completely turns its unit into a constant, 2 + 3 * 4 giving 14, and
// this holds for strings too. One with a variable in it stays an expression and keeps its tree. A
// null text compiles as an empty program.
TEST_F(TreeShapeTest, UnitsBecomeConstantsOrKeepTheirTree)
{
    CCode constant("2+3*4", true);
    ASSERT_TRUE(constant.Compile("constant"));
    EXPECT_EQ(constant.kind, CODE_KIND_CONSTANT);
    EXPECT_EQ(constant.constant.real, 14.0);
    CCode text("'a' + 'b'", true);
    ASSERT_TRUE(text.Compile("constant"));
    EXPECT_EQ(text.kind, CODE_KIND_CONSTANT);
    ASSERT_EQ(text.constant.Kind(), VALUE_STRING);
    EXPECT_STREQ(text.constant.text, "ab");
    CCode expression("a + 1", true);
    ASSERT_TRUE(expression.Compile("expression"));
    EXPECT_EQ(expression.kind, CODE_KIND_EXPRESSION);
    ASSERT_NE(expression.tree, nullptr);
    CCode empty(nullptr, false);
    ASSERT_TRUE(empty.Compile("empty"));
    EXPECT_EQ(empty.tree->kind, NODE_EMPTY_PROGRAM);
    // After a failed compile the unit stays uncompiled and keeps no partly built tree.
    CCode broken("a = (", false);
    EXPECT_FALSE(broken.Compile("broken"));
    EXPECT_EQ(broken.compiled, 0);
    EXPECT_EQ(broken.tree, nullptr);
}

}  // namespace
