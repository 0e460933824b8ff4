#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Code/CodeImageBuilder.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "TreeRun/Code_TreeRun.h"
#include "Code/GameEndSupport.h"
#include "Code/Code_Arguments.h"
#include "VM/VMCallSupport.h"
#include "Base/Base_CommandLineOptions.h"
#include "Option/Option_Main.h"
#include "Platform/MemoryManager.h"
#include "Script/ScriptTestSupport.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

// One program and what running it gives: the returned value as text (a real in its shortest
// exact form, "2" or "2.5"; a string in double quotes) or "error: " and the error's message.
struct TreeRunCase {
    const char* source;
    const char* expected;
};

// Programs whose result follows the same rules on either execution path. The fixture's self is an
// instance of object 10 and other one of object 11; object 1 has three instances, object 2 one.
// Scripts: scr_add(a, b) returns a + b; scr_fact(n) n!; scr_exit sets global.r to 3 and exits
// from inside a loop; scr_break sets global.r to 5, breaks outside any loop, then sets it to 6;
// scr_none sets global.r to 7 and returns nothing. __tree_real(x) is x + 1; __tree_ro is a
// read-only variable (42).
const TreeRunCase kTreeRunCases[] = {
    // literals
    {"return 42;", "42"},
    {"return 1.25;", "1.25"},
    {"return $1F;", "31"},
    {"return 'single';", "\"single\""},
    {"return \"double\";", "\"double\""},
    {"return '';", "\"\""},
    {"return true + false;", "1"},
    // var and globalvar
    {"var a; a = 3; return a;", "3"},
    {"var a, b c; a = 1; b = 2; c = 3; return a * 100 + b * 10 + c;", "123"},
    {"a = 3; var a; a = 4; return self.a * 10 + a;", "34"},
    {"globalvar gv; gv = 4; return global.gv;", "4"},
    {"global.gw = 5; globalvar gw; return gw;", "5"},
    // if / else
    {"a = 0.5; if (a) return 1; else return 2;", "2"},
    {"a = 0.51; if (a) return 1; else return 2;", "1"},
    {"a = 1; if a > 0 then return 'yes';", "\"yes\""},
    {"a = 0; if (a) return 1; return 3;", "3"},
    {"a = 0; if (a) ; return 2;", "2"},
    // while
    {"i = 0; while (i < 5) i += 1; return i;", "5"},
    {"i = 0; n = 0; while (i < 10) { i += 1; if (i mod 2 == 0) continue; n += 1; } return n;", "5"},
    {"i = 0; while i < 3 do i += 1; return i;", "3"},
    // do ... until
    {"i = 0; do i += 1; until (i >= 3); return i;", "3"},
    {"i = 10; do i += 1; until (1); return i;", "11"},
    {"i = 0; do { i += 1; if (i == 2) break; } until (i > 5); return i;", "2"},
    {"i = 0; n = 0; do { i += 1; if (i < 3) continue; n += 1; } until (i >= 4); return n;", "2"},
    // for
    {"n = 0; for (i = 0; i < 4; i += 1) n += i; return n;", "6"},
    {"n = 0; for (i = 0; i < 10; i += 1) { if (i == 3) break; n += 1; } return n;", "3"},
    {"n = 0; for (i = 0; i < 5; i += 1) { if (i mod 2) continue; n += 1; } return n;", "3"},
    {"for (i = 0; i < 3; i += 1) {} return i;", "3"},
    // repeat: the count rounded to the nearest integer, ties to even
    {"n = 0; repeat (2.5) n += 1; return n;", "2"},
    {"n = 0; c = -1; repeat (c) n += 1; return n;", "0"},
    {"n = 0; repeat (5) { n += 1; if (n == 2) break; } return n;", "2"},
    {"n = 0; m = 0; repeat (4) { n += 1; if (n > 2) continue; m += 1; } return m;", "2"},
    // switch
    {"a = 2; r = ''; switch (a) { case 1: r += 'a'; case 2: r += 'b'; case 3: r += 'c'; break; case 4: r += 'd'; } "
     "return r;",
     "\"bc\""},
    {"a = 9; r = 0; switch (a) { case 1: r = 1; break; default: r = 2; } return r;", "2"},
    {"a = 3; r = 0; switch (a) { default: r = 1; break; case 3: r = 2; break; } return r;", "1"},
    {"a = 5; r = 7; switch (a) { case 1: r = 1; } return r;", "7"},
    {"a = 4; b = 2; r = 0; switch (a) { case b * 2: r = 1; break; case 4: r = 2; } return r;", "1"},
    {"a = 6; r = 0; switch (a) { case 2 * 3: r = 1; } return r;", "1"},
    {"i = 0; n = 0; while (i < 4) { i += 1; switch (i) { case 2: continue; } n += 1; } return n;", "3"},
    {"switch (1) { case 1: return 5; } return 0;", "5"},
    // break, continue and exit outside loops, return
    {"scr_exit(); return global.r;", "3"},
    {"return scr_none() + global.r;", "7"},
    {"a = 2; return a * 3; a = 9;", "6"},
    // with
    {"global.c = 0; with (1) global.c += 1; return global.c;", "3"},
    {"with (1) n = 4; global.c = 0; with (1) global.c += n; return global.c;", "12"},
    {"global.c = 0; with (1) { global.c += 1; break; } return global.c;", "1"},
    {"global.c = 0; with (1) { global.c += 1; continue; global.c += 10; } return global.c;", "3"},
    {"k = 0; with (1) other.k += 1; return k;", "3"},
    {"global.c = 0; with (all) global.c += 1; return global.c;", "6"},
    {"global.c = 0; with (noone) global.c += 1; return global.c;", "0"},
    {"global.c = 0; with (99) global.c += 1; return global.c;", "0"},
    {"with (other) mark = 2; return other.mark;", "2"},
    {"with (100004) q = 8; return (100004).q;", "8"},
    {"global.c = 0; with (100999) global.c += 1; return global.c;", "0"},
    {"with (1) { with (other) t = 5; } return t;", "5"},
    // variables on targets
    {"o = 1; o.v = 3; global.c = 0; with (1) global.c += v; return global.c;", "9"},
    {"(100004).v = 5; return (100004).v;", "5"},
    {"other.v = 6; return other.v;", "6"},
    {"self.v = 6; return v;", "6"},
    {"global.v = 1; v = 2; return global.v * 10 + v;", "12"},
    {"return __tree_ro;", "42"},
    // arrays
    {"a[3] = 7; return a[3];", "7"},
    {"a[1, 2] = 5; return a[1, 2];", "5"},
    {"a[4] = 9; return a[0, 4];", "9"},
    {"a[2] = 'x'; a[2] += 'y'; return a[2];", "\"xy\""},
    {"a[1.5] = 3; a[2.5] = 4; return a[2];", "4"},
    {"a[0] = 1; b = a; b[0] = 2; return a[0] * 10 + b[0];", "12"},
    {"var l; l[2] = 4; l[1, 1] = 5; return l[2] * 10 + l[1, 1];", "45"},
    {"o = 1; o.w[2] = 6; return (1).w[2];", "6"},
    // operators and precedence
    {"a = 1; b = 2; c = 3; return a + b * c;", "7"},
    {"a = 1; b = 2; c = 3; return (a + b) * c;", "9"},
    {"a = 10; b = 4; return a - b - 3;", "3"},
    {"a = 2; return -a * 3;", "-6"},
    {"a = 1; b = 2; c = 3; return a < b < c;", "1"},
    {"a = 3; b = 2; c = 1; return a > b > c;", "0"},
    {"a = 1; b = 1; c = a = b; return c;", "1"},
    {"a = 0; b = 1; return !a && b;", "1"},
    {"a = 1; b = 0; return a || b && b;", "0"},
    {"a = 1; b = 1; return a ^^ b;", "0"},
    {"a = 1; b = 0; return a xor b;", "1"},
    {"a = 0.5; b = 0.4; return a and b;", "0"},
    {"a = 6; b = 3; return (a | b) * 100 + (a & b) * 10 + (a ^ b);", "725"},
    {"a = 1; return a | 2 & 3;", "3"},
    {"a = 1; return a << 4;", "16"},
    {"a = -16; return a >> 2;", "-4"},
    {"a = 1; b = 33; return a << b;", "2"},
    {"a = 1; return a + 2 << 1;", "6"},
    {"a = 1; return a << 1 | 1;", "3"},
    {"a = 7; b = 2; return a / b;", "3.5"},
    {"a = 7; b = 2; return a div b;", "3"},
    {"a = -7; b = 2; return a div b;", "-3"},
    {"a = 5; b = 2; return a div b;", "2"},
    {"a = -5; b = 2; return a div b;", "-2"},
    {"a = 7; b = 3; return a mod b;", "1"},
    {"a = -5; b = 3; return a mod b;", "-2"},
    {"a = 5.5; b = 2; return a % b;", "1.5"},
    {"a = 0.4; return !a;", "1"},
    {"a = 5; return ~a;", "-6"},
    {"a = 2.5; return ~a;", "-3"},
    {"a = 3; return +a;", "3"},
    {"a = 3; return - -a;", "3"},
    {"a = 'ab'; b = 'cd'; return a + b;", "\"abcd\""},
    {"a = 3; b = 'ab'; return a * b;", "\"ababab\""},
    {"a = 0; b = 'ab'; return a * b;", "\"\""},
    {"a = 'abc'; b = 'abd'; return a < b;", "1"},
    {"a = 'b'; b = 'B'; return a > b;", "1"},
    {"a = 2; b = 2; return (a == b) + (a != b) * 10 + (a <> b) * 100 + (a >= b) * 1000;", "1001"},
    {"a = 1; b = 2; return (a <= b) + (a > b) * 10 + (a = b) * 100;", "1"},
    {"a = 5; a -= 2; a *= 4; a /= 3; return a;", "4"},
    {"a = 5; a |= 2; b = 6; b &= 3; c = 6; c ^= 3; return a * 100 + b * 10 + c;", "725"},
    {"a = 'x'; a += 'y'; return a;", "\"xy\""},
    // calls
    {"return __tree_real(2);", "3"},
    {"return scr_add(2, 3);", "5"},
    {"return scr_add('a', 'b');", "\"ab\""},
    {"return scr_fact(6);", "720"},
    {"a = scr_add(1, scr_add(2, 3)); return a;", "6"},
    // mended: div on 64-bit integers; mod as the real remainder
    {"a = -2147483648; b = -1; return a div b;", "2147483648"},
    {"a = 30000000000; b = 7; return a div b;", "4285714285"},
    {"a = 30000000007; b = 10; return a mod b;", "7"},
    {"a = -30000000007; b = 10; return a mod b;", "-7"},
    {"a = 30000000000.5; b = 2; return a mod b;", "0.5"},
    // mended: a variable never set reads as 0 (the unset-variable option off), also in a compound
    // assignment, whose store is kept
    {"return never_set;", "0"},
    {"never_a += 5; return never_a;", "5"},
    {"var l; l += 2; l *= 3; return l;", "6"},
    {"a = local_first; var local_first; return local_first + a;", "0"},
    {"never_b[3] += 4; return never_b[3];", "4"},
};

// Cases whose texts or results belong to the tree interpreter: its error messages and the
// rules it keeps of its own.
const TreeRunCase kTreeOnlyCases[] = {
    // rules of the tree interpreter's own: globalvar takes effect when it runs; loop conditions
    // and the logical operators count 0.5 as true; a repeat count is rounded (ties to even); a
    // switch label of another kind never matches; break outside a loop ends the run
    {"gx = 1; global.gx = 2; globalvar gx; gx += 10; return self.gx * 100 + global.gx;", "112"},
    {"a = 0.5; n = 0; while (a) { n += 1; if (n >= 3) break; } return n;", "3"},
    {"n = 0; repeat (3.5) n += 1; return n;", "4"},
    {"a = 'x'; r = 0; switch (a) { case 1: r = 1; break; case 'x': r = 2; break; } return r;", "2"},
    {"scr_break(); return global.r;", "5"},
    {"a = 0.5; return a or 0;", "1"},
    {"a = 0.5; return not a;", "0"},
    // a store to all reaches every instance
    {"all.v = 2; global.c = 0; with (all) global.c += v; return global.c;", "12"},
    // mended: div saturates what lies beyond the 64-bit range
    {"a = -10000000000000000000; b = -1; return a div b;", "9.223372036854776e+18"},
    {"a = 1000000000000000000000; b = 3; return a div b;", "3.0744573456182584e+18"},
    // run-time errors of statements
    {"a = 's'; if (a) return 1;", "error: Expression expected"},
    {"a = 1; if (a) ; return 2;", "error: Statement expected."},
    {"a = 'x'; while (a) {} return 1;", "error: bool expression expected"},
    {"a = 'x'; do {} until (a);", "error: bool expression expected"},
    {"for (i = 0; 'x'; i += 1) {}", "error: Expression expected"},
    {"c = 'x'; repeat (c) {} return 1;", "error: Repeat count must be a number"},
    {"case 1: a = 1;", "error: Case statement only allowed inside switch statement."},
    {"default: a = 1;", "error: Default statement only allowed inside switch statement."},
    {"a = 1; switch (a) { case 1: { case 2: b = 1; } }", "error: Case statement only allowed inside switch statement."},
    {"a = 1; switch (a) { case b: c = 1; }", "0"},
    {"with (global) a = 1;", "error: Cannot use global in with statement."},
    {"with (local) a = 1;", "error: Cannot use local in with statement."},
    {"with ('x') a = 1;", "error: Object id expected"},
    // the statement result: a run without return gives what the last call statement gave
    {"__tree_real(4);", "5"},
    {"__tree_real(4); a = 1;", "0"},
    // break inside a with over one instance passes on to the loop around it; continue does not
    {"i = 0; while (i < 10) { i += 1; with (self) break; } return i;", "1"},
    {"i = 0; n = 0; while (i < 3) { i += 1; with (self) { continue; } n += 1; } return n;", "3"},
    // a loop condition counts from 0.5 once rounded to single precision
    {"a = 0.49999999; n = 0; while (a) { n += 1; break; } return n;", "1"},
    {"a = 0.4999; n = 0; while (a) { n += 1; break; } return n;", "0"},
    // variables
    {"o = noone; return o.zz;", "error: Unknown variable zz"},
    {"o = noone; o.zz = 1;", "error: Cannot assign to the variable"},
    {"o = -8; return o.zz;", "error: Unknown variable zz"},
    {"return (99).v;", "error: Unknown variable v"},
    {"o = 'x'; return o.v;", "error: Wrong type of variable index"},
    {"__tree_ro = 1;", "error: Cannot assign to the variable"},
    {"__tree_ro += 1;", "error: Cannot assign to the variable"},
    {"a[0] = 1; return a[5];", "error: Unknown variable a or array index out of bounds"},
    {"a[0] = 1; return a[0, 0] + a[1, 0];", "error: Unknown variable a or array index out of bounds"},
    {"a[-1] = 1;", "error: Negative array index"},
    {"a[32000] = 1;", "error: Array index >= 32000"},
    {"a[0, 32000] = 1;", "error: Array index >= 32000"},
    {"a[-0.5] = 1; return a[0];", "1"},
    {"i = 's'; a[i] = 1;", "error: Wrong type of array index"},
    // operator errors
    {"a = 'ab'; b = 3; return a * b;", "error: Wrong type of arguments to *."},
    {"a = 'a'; b = 1; return a + b;", "error: Wrong type of arguments to +."},
    {"a = 'a'; b = 1; return a - b;", "error: Wrong type of arguments to -."},
    {"a = 1; b = 0; return a / b;", "error: Division by 0."},
    {"a = 5; b = 0.5; return a div b;", "error: Division by 0."},
    {"a = 5; b = 0; return a mod b;", "error: Modulo by 0."},
    {"a = 's'; return a mod 2;", "error: Wrong type of arguments to mod."},
    {"a = 's'; b = 1; return a < b;", "error: Cannot compare arguments."},
    {"a = 's'; return -a;", "error: Wrong type of arguments to unary operator."},
    {"a = 's'; return a && 1;", "error: Wrong type of arguments for &&."},
    {"a = 's'; a -= 1;", "error: Wrong type of arguments to -."},
    {"a = 5; a /= 0;", "error: Division by 0."},
    // && and || evaluate both operands
    {"a = 0; return a && scr_fail();", "error: Division by 0."},
    // mended: "*" caps the text it builds
    {"a = 1200000000; b = 'ab'; return a * b;", "error: The resulting string is too long."},
    {"a = 1000000; a = a * a * a * a; b = 'ab'; return a * b;", "error: The resulting string is too long."},
};

// Argument slot k of the running script call.
void ArgumentBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t slot = Arg_GetInt32(&args[0], 1);
    if (slot >= 0 && slot < CODE_ARGUMENT_SLOTS)
        ScriptValue::Copy(result, &g_ArgumentSlots[slot]);
}

// x + 1.
void RealBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    *result = ScriptValue::Real(Arg_GetReal(&args[0], 1) + 1);
}

// Marks self for destruction, as instance_destroy would.
void DestroyBuiltin(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*)
{
    FakeInstance::Of(self)->marked = true;
}

// Runs a unit that fails and hands on "ERROR", as a builtin that runs code for a value does.
void NestedFailureBuiltin(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue*)
{
    CCode unit("var s; s = 'x'; a = s - 1;", false);
    if (unit.Compile("nested"))
        Code_ExecuteOrErrorText(self, other, &unit, result);
}

bool ReadOnlyGetter(CGameInstance*, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(42);
    return true;
}

// Registered again whenever another test emptied the tables.
void RegisterTestNames()
{
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t argCount;
    } builtins[] = {
        {"__tree_argument", ArgumentBuiltin, 1},
        {"__tree_real", RealBuiltin, 1},
        {"__tree_destroy", DestroyBuiltin, 0},
        {"__tree_nested_failure", NestedFailureBuiltin, 0},
    };
    for (const auto& builtin : builtins) {
        int32_t id = -1;
        if (!Code_Function_Find(builtin.name, &id))
            Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
    }
    if (Variable_FindBuiltIn("__tree_ro") < 0)
        Variable_AddBuiltIn("__tree_ro", ReadOnlyGetter, nullptr);
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The shortest text of a real that reads back exactly.
std::string RealText(double value)
{
    char text[64];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(text, sizeof(text), "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

std::string ValueText(const ScriptValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
        return RealText(value.real);
    case VALUE_STRING:
        return "\"" + std::string(value.text != nullptr ? value.text : "") + "\"";
    case VALUE_ARRAY:
        return "array";
    default:
        return "kind " + std::to_string(value.Kind());
    }
}

// The message of a recorded error text, after its position.
std::string MessageOf(const std::string& text)
{
    size_t at = text.rfind("at position ");
    if (at == std::string::npos)
        at = text.rfind(" position ");
    const size_t colon = at == std::string::npos ? std::string::npos : text.find(": ", at);
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// The tree interpreter over a small world: self, other and instances of objects 1 and 2, and a
// few scripts compiled from source.
class TreeRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_useBytecode = g_Options.useBytecode;
        m_reportUnset = g_GameOptions.reportUnsetVariables;
        g_Options.useBytecode = 0;
        g_GameOptions.reportUnsetVariables = 0;
        Error_ResetState();
        Code_Constant_Free();
        Code_Constant_Init();
        RegisterTestNames();
        Variable_CreateGlobals();
        m_world = std::make_unique<CFakeWorld>();
        m_self = &m_world->Add(10);
        m_other = &m_world->Add(11);
        for (int i = 0; i < 3; ++i)
            m_world->Add(1);
        m_world->Add(2);
        LoadScripts();
    }
    void TearDown() override
    {
        Script_FreeAll();
        m_world.reset();
        Variable_CreateGlobals();
        Code_Constant_Free();
        Error_ResetState();
        g_Options.useBytecode = m_useBytecode;
        g_GameOptions.reportUnsetVariables = m_reportUnset;
    }

    // `withChain` adds scr_chain(n), a recursion n deep whose every level holds an expression
    // 1500 nodes high around the call (it takes a while to compile).
    void LoadScripts(bool withChain = false)
    {
        std::vector<ScriptDesc> scripts = {
            {true, "scr_add", "return __tree_argument(0) + __tree_argument(1);"},
            {true, "scr_fact", "var n; n = __tree_argument(0); if (n <= 1) return 1; return n * scr_fact(n - 1);"},
            {true, "scr_exit", "global.r = 3; while (1) { exit; } global.r = 4;"},
            {true, "scr_break", "global.r = 5; break; global.r = 6;"},
            {true, "scr_none", "global.r = 7;"},
            {true, "scr_fail", "var z; z = 0; return 1 / z;"},
            {true, "scr_forever", "return scr_forever() + 1;"},
            {true, "scr_self", "return self.id_mark;"},
        };
        if (withChain) {
            scripts.push_back({true, "scr_chain",
                               "var n; n = __tree_argument(0); if (n <= 0) return 0; return scr_chain(n - 1)" +
                                   Repeated(" + 1", 1500) + ";"});
        }
        const uint32_t payload = AddScriptChunk(m_image, scripts, false);
        ASSERT_TRUE(Script_LoadChunk(m_image.Data() + payload, ScriptChunkSize(scripts.size()), m_image.Data(),
                                     m_image.Size()));
        ASSERT_TRUE(Script_Prepare()) << Error_GetLastText();
    }

    // Compiles and runs a program for (self, other): the result as text, or "error: " and the
    // message. `full` receives the whole error text.
    std::string Run(const std::string& source, std::string* full = nullptr)
    {
        CCode unit(source.c_str(), false);
        if (!unit.Compile("test"))
            return "compile error: " + std::string(Error_GetLastText());
        ScriptValue result = ScriptValue::Real(0);
        const bool ok = Code_Execute(m_self->Handle(), m_other->Handle(), &unit, &result);
        std::string text = ok ? ValueText(result) : "error: " + MessageOf(Error_GetLastText());
        if (!ok && full != nullptr)
            *full = Error_GetLastText();
        ScriptValue::Free(&result);
        return text;
    }

    double SelfReal(const char* name) { return CFakeWorld::Real(*m_self, Code_Variable_FindOrAdd(name)); }

    std::unique_ptr<CFakeWorld> m_world;
    FakeInstance* m_self = nullptr;
    FakeInstance* m_other = nullptr;
    CImageBuilder m_image;
    uint8_t m_useBytecode = 1;
    uint8_t m_reportUnset = 0;
};

class TreeRunCaseTest : public TreeRunTest, public ::testing::WithParamInterface<TreeRunCase> {};

TEST_P(TreeRunCaseTest, GivesTheExpectedResult)
{
    EXPECT_EQ(Run(GetParam().source), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Statements, TreeRunCaseTest, ::testing::ValuesIn(kTreeRunCases));
INSTANTIATE_TEST_SUITE_P(TreeOnly, TreeRunCaseTest, ::testing::ValuesIn(kTreeOnlyCases));

// Every value a run makes is given back: the run's own, and the stored ones once the variable
// lists are cleared.
TEST_F(TreeRunTest, EveryCaseGivesBackTheMemoryItTook)
{
    for (const TreeRunCase& c : kTreeRunCases) {
        CCode unit(c.source, false);
        ASSERT_TRUE(unit.Compile("test")) << c.source;
        const int64_t before = MemoryManager::TotalUsed();
        ScriptValue result = ScriptValue::Real(0);
        Code_Execute(m_self->Handle(), m_other->Handle(), &unit, &result);
        ScriptValue::Free(&result);
        m_world.reset();
        Variable_Globals()->Clear();
        Error_ResetState();
        EXPECT_EQ(MemoryManager::TotalUsed(), before) << c.source;
        m_world = std::make_unique<CFakeWorld>();
        m_self = &m_world->Add(10);
        m_other = &m_world->Add(11);
        for (int i = 0; i < 3; ++i)
            m_world->Add(1);
        m_world->Add(2);
    }
}

TEST_F(TreeRunTest, StoresLandInTheInstancesTheyName)
{
    ASSERT_EQ(Run("a = 1; other.b = 2; global.c = 3; var d; d = 4; with (1) e = 5;"), "0");
    EXPECT_EQ(SelfReal("a"), 1);
    EXPECT_EQ(CFakeWorld::Real(*m_other, Code_Variable_FindOrAdd("b")), 2);
    ScriptValue global = ScriptValue::Real(0);
    EXPECT_TRUE(Variable_GetGlobal(Code_Variable_FindOrAdd("c"), -1, &global));
    EXPECT_EQ(global.real, 3);
    // The local went with the run.
    EXPECT_EQ(SelfReal("d"), 0);
    EXPECT_EQ(CFakeWorld::Real(*m_self, Code_Variable_FindOrAdd("e")), 0);
    EXPECT_EQ(Run("global.n = 0; with (1) global.n += e; return global.n;"), "15");
}

TEST_F(TreeRunTest, ExitEndsTheRunAndKeepsWhatWasDone)
{
    EXPECT_EQ(Run("a = 1; exit; a = 2;"), "0");
    EXPECT_EQ(SelfReal("a"), 1);
    EXPECT_EQ(Run("b = 1; continue; b = 2;"), "0");
    EXPECT_EQ(SelfReal("b"), 1);
}

TEST_F(TreeRunTest, WithListsTheInstancesBeforeTheBodyRuns)
{
    // Object 3: three instances; the second destroys itself, and all three still run the body.
    for (int i = 0; i < 3; ++i)
        m_world->Add(3);
    EXPECT_EQ(Run("global.c = 0; with (3) { global.c += 1; if (global.c == 2) __tree_destroy(); } return global.c;"),
              "3");
    // Destroyed instances are no longer visited.
    EXPECT_EQ(Run("global.c = 0; with (3) global.c += 1; return global.c;"), "2");
    // Self and other are the outer ones again afterwards.
    EXPECT_EQ(Run("s = 's'; with (3) q = other.s - 1;"), "error: Wrong type of arguments to -.");
    EXPECT_EQ(Run("id_mark = 9; with (3) { id_mark = 1; } return scr_self();"), "9");
}

TEST_F(TreeRunTest, WithInsideAScriptUsesTheCallersInstances)
{
    EXPECT_EQ(Run("with (other) id_mark = 4; id_mark = 2; with (other) x1 = scr_self(); return other.x1;"), "4");
}

TEST_F(TreeRunTest, ErrorsCarryTheLineAndColumnOfTheNodeThatFailed)
{
    std::string text;
    EXPECT_EQ(Run("xv = 1;\ny = xv / 0;", &text), "error: Division by 0.");
    EXPECT_EQ(text, "Error in code at line 2:\n   y = xv / 0;\n\nat position 10: Division by 0.");
    EXPECT_EQ(Run("a[0] = 1;\r\nb = never + a[2];", &text), "error: Unknown variable a or array index out of bounds");
    EXPECT_EQ(text, "Error in code at line 2:\n   b = never + a[2];\n\nat position 13: Unknown variable a or array "
                    "index out of bounds");
}

TEST_F(TreeRunTest, AFailedScriptNamesItselfBeforeItsError)
{
    std::string text;
    EXPECT_EQ(Run("a = 1; b = scr_fail();", &text), "error: Division by 0.");
    EXPECT_THAT(text, StartsWith("In script scr_fail:\nError in code at line 1:\n"));
    // The caller's argument slots are back.
    EXPECT_EQ(Run("return scr_add(scr_add(1, 2), scr_fact(3));"), "9");
}

TEST_F(TreeRunTest, AnErrorHandledInsideABuiltinDoesNotHideALaterOne)
{
    EXPECT_EQ(Run("v = __tree_nested_failure(); return v;"), "\"ERROR\"");
    std::string text;
    EXPECT_EQ(Run("v = __tree_nested_failure();\nz = 0; w = 1 / z;", &text), "error: Division by 0.");
    EXPECT_THAT(text, StartsWith("Error in code at line 2:"));
}

TEST_F(TreeRunTest, UnsetVariablesFailWhenTheGameReportsThem)
{
    g_GameOptions.reportUnsetVariables = 1;
    EXPECT_EQ(Run("return never_set;"), "error: Unknown variable never_set");
    EXPECT_EQ(Run("var l; return l;"), "error: Unknown variable l");
    EXPECT_EQ(Run("var l; l += 1;"), "error: Unknown variable l");
    EXPECT_EQ(Run("never_c += 1;"), "error: Unknown variable never_c");
    EXPECT_EQ(Run("global.never_g += 1;"), "error: Unknown variable never_g");
    // Set variables read as ever, and plain stores need no read.
    EXPECT_EQ(Run("var l; l = 2; l += 1; s = 4; s *= 2; return l + s;"), "11");
}

TEST_F(TreeRunTest, AnExpressionUnitRunsIntoItsResult)
{
    CCode unit("hp * 2 + 1", true);
    ASSERT_TRUE(unit.Compile("watch"));
    EXPECT_EQ(Run("hp = 20;"), "0");
    ScriptValue result = ScriptValue::String("old");
    EXPECT_TRUE(Code_Execute(m_self->Handle(), m_other->Handle(), &unit, &result));
    EXPECT_EQ(ValueText(result), "41");
    // A failure: Code_ExecuteOrErrorText gives "ERROR".
    CCode bad("hp - 'x'", true);
    ASSERT_TRUE(bad.Compile("watch"));
    EXPECT_FALSE(Code_ExecuteOrErrorText(m_self->Handle(), m_other->Handle(), &bad, &result));
    EXPECT_EQ(ValueText(result), "\"ERROR\"");
    EXPECT_THAT(std::string(Error_GetLastText()), StartsWith("Error in expression: hp - 'x'\n position 7:"));
    ScriptValue::Free(&result);
    // No result wanted.
    EXPECT_TRUE(Code_Execute(m_self->Handle(), m_other->Handle(), &unit, nullptr));
}

TEST_F(TreeRunTest, CodeForNoInstanceIsRefused)
{
    CCode unit("a = 1;", false);
    ASSERT_TRUE(unit.Compile("test"));
    EXPECT_FALSE(Code_Execute(nullptr, m_other->Handle(), &unit, nullptr));
    EXPECT_THAT(std::string(Error_GetLastText()), EndsWith("Internal Error: Executing code for nil instance."));
    CCode empty("", false);
    ASSERT_TRUE(empty.Compile("empty"));
    EXPECT_TRUE(Code_Execute(m_self->Handle(), m_other->Handle(), &empty, nullptr));
}

TEST_F(TreeRunTest, AStopRequestEndsAnEndlessLoopAndTheCodeAroundIt)
{
    const CGameEndGuard guard;
    StopAfterBuiltin();
    StopAfter() = {0, 3};
    EXPECT_EQ(Run("n = 0; while (true) { n += 1; __stop_after(); } n = -1;"), "0");
    EXPECT_EQ(SelfReal("n"), 3);
    EXPECT_EQ(StopAfter().calls, 3);
    // Until the request is cleared no statement runs.
    EXPECT_EQ(Run("n = 10; return 1;"), "0");
    EXPECT_EQ(SelfReal("n"), 3);
}

TEST_F(TreeRunTest, BuiltinCallsAreCounted)
{
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find("__tree_real", &id));
    const int32_t before = Code_Function_Get(id)->callCount;
    EXPECT_EQ(Run("repeat (3) __tree_real(1);"), "2");
    EXPECT_EQ(Code_Function_Get(id)->callCount, before + 3);
}

// ---- depth

TEST_F(TreeRunTest, TheDeepestTreesACompileAllowsRun)
{
    EXPECT_EQ(Run("b = 1; a = b" + Repeated(" + b", 2000) + "; return a;"), "2001");
    EXPECT_EQ(Run("b = 1; a = " + Repeated("-(", 250) + "b" + Repeated(")", 250) + "; return a;"), "1");
    EXPECT_EQ(Run("b = 1; " + Repeated("if b ", 500) + "c = 2; return c;"), "2");
    EXPECT_EQ(Run("b = 1; " + Repeated("{", 500) + "return 3;" + Repeated("}", 500)), "3");
    EXPECT_EQ(Run("b = 1; " + Repeated("while b { ", 250) + "return 4;" + Repeated("}", 250)), "4");
}

TEST_F(TreeRunTest, RunawayRecursionIsAnErrorNotAStackOverflow)
{
    std::string text;
    EXPECT_EQ(Run("return scr_forever();", &text), "error: " + std::string(CODE_RUN_TOO_DEEP));
    EXPECT_THAT(text, StartsWith("In script scr_forever:\nIn script scr_forever:\n"));
    // Deep but finite recursion is fine.
    EXPECT_EQ(Run("return scr_fact(150) > 100000;"), "1");
    // Deep trees inside a recursion: stopped when the stack runs short, wherever that is.
    Script_FreeAll();
    LoadScripts(true);
    EXPECT_EQ(Run("return scr_chain(3);"), "4500");
    EXPECT_EQ(Run("return scr_chain(100000);"), "error: " + std::string(CODE_RUN_TOO_DEEP));
    // The interpreter is usable afterwards.
    EXPECT_EQ(Run("return scr_fact(5);"), "120");
}

}  // namespace
