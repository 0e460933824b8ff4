/*
 * Stores named constants in two growing arrays and resolves names to values. Start-up fills the
 * table with builtin and platform constants; the game's own follow through Code_Constant_Prepare,
 * which trims and checks each name, evaluates its text with the compiler and appends the result.
 * Entries are not checked for duplicates when added: lookups run from the end, so the newest one
 * wins. The table owns copies of its names and values, which Code_Constant_Truncate and
 * Code_Constant_Free release. Everything works on unlocked file-level state.
 */
#include "Code/Code_Constant.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"
#include "Base/Base_Utils.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_ConstantTable.h"
#include "Code/Code_Error.h"
#include "Script/Script_Host.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Support/Support_ShownText.h"

namespace {

// Name i belongs to value i, so both arrays must grow, shrink and be freed together. Entries 0 to
// s_count - 1 are in use, and s_capacity is the allocated length of both.
char** s_names = nullptr;
ScriptValue* s_values = nullptr;
int32_t s_count = 0;
int32_t s_capacity = 0;
CodeResourceLookup s_resourceLookup = nullptr;

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    // Equal bytes that are both zero end the loop, so neither text is read past its end: "ab"
    // against "abc" fails at the third byte, 0 against 'c'.
    for (;; ++a, ++b) {
        const unsigned char x = AsciiLower(static_cast<unsigned char>(*a));
        if (x != AsciiLower(static_cast<unsigned char>(*b)))
            return false;
        if (x == '\0')
            return true;
    }
}

// The value text as a constant expression, when a compiler can evaluate it.
ScriptValue EvaluateValueText(const char* name, const char* valueText)
{
    // Real 0 is the answer on every failure. The caller owns the returned value and has to free
    // it.
    ScriptValue value = ScriptValue::Real(0);
    if (!Code_CompilerAvailable()) {
        DebugConsole.Output("Constant %s: no script compiler to evaluate \"%s\"; it holds 0\n",
                            Support_ShownText(name).c_str(), Support_ShownText(valueText).c_str());
        return value;
    }
    CCode unit(valueText, true);
    // Compiling is not enough: an expression that is valid but does not reduce to a constant keeps
    // another kind and is refused too. The value is copied out because the unit ends with this
    // function.
    if (unit.Compile("constant") && unit.kind == CODE_KIND_CONSTANT) {
        ScriptValue::Copy(&value, &unit.constant);
    } else {
        DebugConsole.Output("Constant %s: \"%s\" is not a constant expression; it holds 0\n",
                            Support_ShownText(name).c_str(), Support_ShownText(valueText).c_str());
        // The failure has been reported as a console warning and must not stay behind as a pending
        // compile error.
        Error_ClearFlag();
    }
    return value;
}

}  // namespace

void Code_Constant_Add(const char* name, const ScriptValue* value)
{
    // Grows from 512 entries to 1024, 2048 and so on. The arrays may move, so a pointer from
    // Code_Constant_ValueAt or Code_Constant_Find must not be kept across an add.
    if (s_count == s_capacity) {
        const int32_t capacity = s_capacity == 0 ? 512 : s_capacity * 2;
        s_names = static_cast<char**>(MEM_REALLOC(s_names, sizeof(char*) * static_cast<size_t>(capacity)));
        s_values =
            static_cast<ScriptValue*>(MEM_REALLOC(s_values, sizeof(ScriptValue) * static_cast<size_t>(capacity)));
        s_capacity = capacity;
    }
    s_names[s_count] = MEM_STRDUP(name);
    // The slot holds no valid value yet; it becomes real 0 before Copy writes to it, and stays so
    // when no value is given.
    s_values[s_count] = ScriptValue::Real(0);
    if (value != nullptr)
        ScriptValue::Copy(&s_values[s_count], value);
    ++s_count;
}

void Code_Constant_AddReal(const char* name, double value)
{
    const ScriptValue real = ScriptValue::Real(value);
    Code_Constant_Add(name, &real);
}

void Code_Constant_AddString(const char* name, const char* text)
{
    ScriptValue string = ScriptValue::String(text);
    Code_Constant_Add(name, &string);
    // The table has made its own copy, so the temporary string is released here.
    ScriptValue::Free(&string);
}

// The platform's constants are added last and therefore shadow builtin ones of the same name.
// g_ScriptWorld has to be set before this runs.
void Code_Constant_Init()
{
    const BuiltinConstant* table = Code_Constant_BuiltinTable();
    for (int32_t i = 0; i < CODE_BUILTIN_CONSTANT_COUNT; ++i)
        Code_Constant_AddReal(table[i].name, table[i].value);
    g_ScriptWorld->registerOsConstants();
}

int32_t Code_Constant_Count()
{
    return s_count;
}

const char* Code_Constant_NameAt(int32_t index)
{
    return index >= 0 && index < s_count ? s_names[index] : nullptr;
}

const ScriptValue* Code_Constant_ValueAt(int32_t index)
{
    return index >= 0 && index < s_count ? &s_values[index] : nullptr;
}

bool Code_Constant_IsValidName(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    // Bytes are compared as unsigned ASCII ranges, independent of the locale, so any byte of a
    // multi-byte UTF-8 character is refused. "_a1" passes, "1a" does not.
    const auto first = static_cast<unsigned char>(text[0]);
    if (!IsAsciiLetter(first) && first != '_')
        return false;
    for (const char* c = text + 1; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (!IsAsciiLetter(byte) && !(byte >= '0' && byte <= '9') && byte != '_')
            return false;
    }
    return true;
}

bool Code_Constant_TakesName(const char* name)
{
    StringHolder trimmed;
    return Code_Constant_IsValidName(VCL_Trim(trimmed, name != nullptr ? name : ""));
}

// The name is checked before the text is evaluated, so an invalid name adds nothing. A text that
// cannot be evaluated still adds an entry, holding 0, and counts as success.
bool Code_Constant_Define(const char* name, const char* valueText)
{
    StringHolder trimmed;
    const char* clean = VCL_Trim(trimmed, name != nullptr ? name : "");
    if (!Code_Constant_IsValidName(clean)) {
        std::string message = std::string("Constant name ") + Support_ShownText(clean) + "  is not valid.";
        VCL_ShowMessage(message.c_str());
        return false;
    }
    ScriptValue value = EvaluateValueText(clean, valueText);
    Code_Constant_Add(clean, &value);
    ScriptValue::Free(&value);
    return true;
}

bool Code_Constant_Prepare(const char* const* names, const char* const* valueTexts, int32_t count)
{
    // Constants defined before a failure stay in the table: if the third of five names is invalid,
    // the first two remain and the last two are never tried.
    for (int32_t i = 0; i < count; ++i) {
        if (!Code_Constant_Define(names[i], valueTexts != nullptr ? valueTexts[i] : nullptr))
            return false;
    }
    return true;
}

bool Code_Constant_Prepare()
{
    const int32_t count = g_ScriptWorld->constantCount();
    // These hold only the host's pointers, which must stay valid until every constant has been
    // defined.
    std::vector<const char*> names;
    std::vector<const char*> values;
    for (int32_t i = 0; i < count; ++i) {
        names.push_back(g_ScriptWorld->constantName(i));
        values.push_back(g_ScriptWorld->constantValue(i));
    }
    return Code_Constant_Prepare(names.data(), values.data(), count);
}

const ScriptValue* Code_Constant_Find(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (int32_t i = s_count - 1; i >= 0; --i) {
        if (s_names[i] != nullptr && EqualsIgnoringAsciiCase(s_names[i], name))
            return &s_values[i];
    }
    return nullptr;
}

bool Code_Constant_Resolve(const char* name, ScriptValue* out)
{
    // Resource names come first, each table with its own exact lookup.
    using Lookup = int32_t (*)(const char*);
    const ScriptWorldHost& world = *g_ScriptWorld;
    const Lookup kResources[] = {world.objectFind, world.spriteFind, world.soundFind,    world.audioFind,
                                 world.backgroundFind, world.pathFind, world.fontFind, world.timelineFind,
                                 Script_Find,       world.roomFind,  world.shaderFind};
    // Whatever `out` held is released first, so the caller must pass an initialised value.
    ScriptValue::Free(out);
    *out = ScriptValue::Real(0);
    if (name == nullptr)
        return false;
    // An installed lookup replaces all the tables: when it answers a negative index, the search
    // goes on to the constants without trying them.
    if (s_resourceLookup != nullptr) {
        const int32_t index = s_resourceLookup(name);
        if (index >= 0) {
            out->real = index;
            return true;
        }
    }
    const std::span<const Lookup> tables =
        s_resourceLookup == nullptr ? std::span<const Lookup>(kResources) : std::span<const Lookup>();
    // The first table that knows the name wins, and index 0 is a hit: a sprite and a sound of one
    // name resolve to the sprite.
    for (const Lookup lookup : tables) {
        const int32_t index = lookup(name);
        if (index >= 0) {
            out->real = index;
            return true;
        }
    }
    // Case matters here, unlike in Code_Constant_Find: a constant "Speed" is found there as
    // "speed" but not here.
    for (int32_t i = s_count - 1; i >= 0; --i) {
        if (s_names[i] != nullptr && std::strcmp(s_names[i], name) == 0) {
            ScriptValue::Copy(out, &s_values[i]);
            return true;
        }
    }
    return false;
}

void Code_Constant_SetResourceLookup(CodeResourceLookup lookup)
{
    s_resourceLookup = lookup;
}

void Code_Constant_Truncate(int32_t count)
{
    if (count <= 0) {
        Code_Constant_Free();
        return;
    }
    // Frees from the end: cutting 8 entries to 5 releases 7, 6 and 5. The capacity is kept for
    // later adds, and a count at or above s_count changes nothing.
    for (; s_count > count; --s_count) {
        MEM_FREE(s_names[s_count - 1]);
        ScriptValue::Free(&s_values[s_count - 1]);
    }
}

void Code_Constant_Free()
{
    for (int32_t i = 0; i < s_count; ++i) {
        MEM_FREE(s_names[i]);
        ScriptValue::Free(&s_values[i]);
    }
    MEM_FREE(s_names);
    MEM_FREE(s_values);
    // Back to the initial state, so a later add allocates anew from 512 entries instead of using
    // freed arrays.
    s_names = nullptr;
    s_values = nullptr;
    s_count = 0;
    s_capacity = 0;
}
