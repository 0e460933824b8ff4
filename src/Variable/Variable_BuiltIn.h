// The table of builtin variables (x, speed, room and the rest). The row index is the variable's
// id; ids below 10000 are builtin variables. Rows are filled in registration order and stay until
// the table is cleared at shutdown.
#pragma once

#include <cstdint>

class CGameInstance;
struct ScriptValue;

constexpr int32_t BUILTIN_VARIABLE_MAX = 500;

// Reads the variable into `out`, which the caller has released; the index is the packed array
// index (-1 when the script wrote none).
using BuiltinGetter = bool (*)(CGameInstance* instance, int32_t index, ScriptValue* out);
// Writes the variable from `value`.
using BuiltinSetter = bool (*)(CGameInstance* instance, int32_t index, const ScriptValue* value);
// What the getter reads (index -1) as a plain real, for a row whose getter always reads a real
// and runs no game code (room_width and the like): the machine reads through it without an item,
// and what it found before the read stays where it was.
using BuiltinReader = double (*)(CGameInstance* instance);
// What the setter does with a real (index -1) for an instance (never nullptr), for a row whose
// setter always takes a real and runs no game code (x, y): the machine stores through it without
// an item, and what it found before the store stays where it was.
using BuiltinWriter = void (*)(CGameInstance* instance, double value);

struct BuiltinVariable {
    char* name;  // owned copy; nullptr when registered without a name
    BuiltinGetter getter;
    BuiltinSetter setter;  // nullptr for a read-only variable
    uint8_t canSet;        // 1 when there is a setter
    // The byte offset in self of the float field the getter reads as a real, when that is all
    // it does (x, speed and the like): the machine then reads the field without the call. -1
    // otherwise.
    int32_t floatOffset = -1;
    BuiltinReader reader = nullptr;  // nullptr: only the getter reads
    BuiltinWriter writer = nullptr;  // nullptr: only the setter writes
};

// Empties the table, resets the run state the variables keep, and registers every builtin
// variable in its fixed order: the instance variables from id 0, then the variables of the game,
// ending with the operating-system variables. Once per program cycle, before the data file is read.
void Variable_Init();
// The two halves of that registration.
void Variable_InitInstanceBuiltins();
void Variable_InitGlobalBuiltins();
// The names that registration gives the instance and game variables, in its order, whatever the
// table holds now (for tools that check names without registering): the count and name `index`
// (nullptr outside 0..count-1).
int32_t Variable_BuiltInNameCount();
const char* Variable_BuiltInNameAt(int32_t index);
// The first that many of those names are the variables each instance has of its own (x, y,
// speed ...); the others are the game's (room, fps ...).
int32_t Variable_InstanceBuiltInNameCount();

// Registers the next row and answers its id; when all rows are in use nothing is added, a
// console line says so and the answer is -1. Duplicate names are not checked.
int32_t Variable_AddBuiltIn(const char* name, BuiltinGetter getter, BuiltinSetter setter, int32_t floatOffset = -1,
                            BuiltinReader reader = nullptr, BuiltinWriter writer = nullptr);
// The registered rows, read through Variable_GetBuiltIn.
extern BuiltinVariable g_BuiltinVariableRows[BUILTIN_VARIABLE_MAX];
extern int32_t g_BuiltinVariableCount;
// Rows are only ever added after the last; this counts the times the table was emptied, after
// which an id may name another row.
extern uint32_t g_BuiltinTableGeneration;
// The row of an id in use; nullptr otherwise. Inline: every read and write of a builtin variable
// starts here.
inline const BuiltinVariable* Variable_GetBuiltIn(int32_t id)
{
    return (id >= 0 && id < g_BuiltinVariableCount) ? &g_BuiltinVariableRows[id] : nullptr;
}
// The id of the first builtin variable row whose name equals `name` exactly; -1 when none (or
// for nullptr).
int32_t Variable_FindBuiltIn(const char* name);
// The row's name; "<unknown built-in variable>" for an id outside the rows in use or a row
// without a name.
const char* Variable_GetBuiltInName(int32_t id);
// Rows in use.
int32_t Variable_BuiltInCount();
// Frees every row's name and empties the table.
void Variable_ClearBuiltIns();
// Writes the names to a text file, one line per row in table order, read-only rows marked with a
// trailing "*". False when the file cannot be written.
bool Variable_DumpNames(const char* path = "vnames.txt");
