// Script variables by id: the variable list (one per instance, one for the globals, one per
// script frame for locals), the reads and writes that the interpreters and builtins make, the
// flags of the ids that a globalvar declaration named, and the saved records of the lists.
//
// Ids below 10000 are rows of the builtin-variable table; 10000 and above are user variables,
// given out from 100000 by the variable-name table. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Code/Code_Variable.h"
#include "Value/Code_Value.h"

class CGameInstance;
class IBuffer;
struct tagIConsole;

// One variable of a list. Nodes come from a shared free list and never move while in a list, so
// an array record may name a node's value as its owner.
struct VariableNode {
    VariableNode* bucketNext;  // next node of the same bucket
    VariableNode* allNext;     // next node of the list, most recently added first
    ScriptValue value;
    int32_t id;

    // Nodes come from a pool of large blocks (Variable_NodePool.cpp): the nodes of a crowd made
    // together lie together, as their instances and lists do.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);
};

class CVariableList {
public:
    static constexpr int32_t BUCKETS = 64;

    CVariableList();
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;
    // Lists come from a pool of large blocks (Variable_ListPool.cpp), as every instance has one.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    // Reads the variable (index -1: the whole value) into the released `out`. An id never set
    // answers as Variable_ReadUnset does.
    bool GetVar(int32_t id, int32_t index, ScriptValue* out);
    // Stores the value (index -1) or an element with copy-on-write, creating the variable.
    void SetVar(int32_t id, int32_t index, const ScriptValue* value);
    // The node of the id, created holding real 0 when absent.
    VariableNode* FindOrAdd(int32_t id);
    // The node of the id, or nullptr. Inline: every variable access of the interpreters starts here.
    // The first few variables are answered from the list record itself, without the bucket array.
    // Every one of those slots is compared, whatever the count (a fixed number of compares): a
    // slot not in use holds no node, so an id matching it is absent, as the list then has no more.
    VariableNode* Find(int32_t id) const
    {
        for (int32_t i = 0; i < FIRST; ++i) {
            if (m_firstIds[i] == id)
                return m_first[i];
        }
        if (m_count <= FIRST)
            return nullptr;
        for (VariableNode* node = m_buckets[BucketOf(id)]; node != nullptr; node = node->bucketNext) {
            if (node->id == id)
                return node;
        }
        return nullptr;
    }
    static int32_t BucketOf(int32_t id) { return id & (BUCKETS - 1); }
    bool Exists(int32_t id) const { return Find(id) != nullptr; }
    // Releases every value and gives the nodes back to the free list.
    void Clear();
    // Clear, then a deep copy of every variable of `source` (arrays become private copies).
    void CopyFrom(const CVariableList& source);
    // One line per variable, "name(id) = value", buckets in order.
    void Print(tagIConsole* console) const;
    // The saved record: the count, then per variable its name and value record.
    void Save(IBuffer* buffer) const;
    // Clears the list and reads a saved record. Names the game does not know are skipped with a
    // warning. False for a damaged or truncated record; the list then keeps what was read.
    bool Load(IBuffer* buffer);

    int32_t Count() const { return m_count; }
    // Every node, most recently added first.
    VariableNode* First() const { return m_all; }
    // The most recently added node of the bucket; its chain follows bucketNext.
    VariableNode* BucketHead(int32_t bucket) const;

private:
    // Variables held in the record (ids and nodes in the order they were added) before the list
    // needs its bucket array.
    static constexpr int32_t FIRST = 4;

    // A node from the free list, linked at the front of its bucket and of the list.
    VariableNode* AddNode(int32_t id);

    int32_t m_count;
    int32_t m_firstIds[FIRST];
    VariableNode* m_first[FIRST];  // nullptr in the slots not in use
    // Made with the variable after the first FIRST: most instances have no more than that, and a
    // list without its buckets stays a few words.
    std::unique_ptr<VariableNode*[]> m_buckets;
    VariableNode* m_all;
};

// The answer for a variable that was never set: real 0 and true; with the game option that
// reports such reads, real 12345678.9 and false.
bool Variable_ReadUnset(ScriptValue* out);
constexpr double VARIABLE_UNSET_VALUE = 12345678.9;

// Prints a value as dumps and trace lines show it.
void Variable_PrintValue(tagIConsole* console, const ScriptValue* value);

// Spare nodes kept for reuse by every list.
int32_t Variable_NodePoolCount();
// Gives the spare nodes back to the block pool (also done at process end).
void Variable_FreeNodePool();

// Access by id: user ids through the instance's variable list, builtin ids through the table's
// getter and setter. A builtin id outside the table or without getter reads real 0 and answers
// false; a write without setter answers false and changes nothing.
bool Variable_GetValue(CGameInstance* instance, int32_t id, int32_t index, ScriptValue* out);
bool Variable_SetValue(CGameInstance* instance, int32_t id, int32_t index, const ScriptValue* value);

// The global variables.
CVariableList* Variable_Globals();
bool Variable_GetGlobal(int32_t id, int32_t index, ScriptValue* out);
void Variable_SetGlobal(int32_t id, int32_t index, const ScriptValue* value);
// For a globalvar declaration: flags the id as a declared global and answers its node in the
// global list; nullptr for an id that is not a user variable of the name table.
VariableNode* Variable_AddGlobal(int32_t id);
// One byte per user id (index = id - USER_VARIABLE_FIRST_ID): 1 when a globalvar declaration
// named it. Read through Variable_GlobalExists.
extern std::vector<uint8_t> g_VariableGlobalAssigned;
// Whether any flag is set: until a globalvar declaration runs, no id needs its flag looked up.
extern bool g_VariableAnyGlobalAssigned;
// True when a globalvar declaration named the id. Inline: every variable access without an
// instance asks it.
inline bool Variable_GlobalExists(int32_t id)
{
    if (!g_VariableAnyGlobalAssigned || id < USER_VARIABLE_FIRST_ID)
        return false;
    const size_t slot = static_cast<size_t>(id - USER_VARIABLE_FIRST_ID);
    return slot < g_VariableGlobalAssigned.size() && g_VariableGlobalAssigned[slot] != 0;
}
// Entries of the global-assigned flags.
int32_t Variable_GlobalFlagCount();

// Access on a target that names instances: -3 all, 0 to 99999 an object index, 100000 and above
// an instance id (live instances only: neither marked for destruction nor deactivated; an
// instance named by its id is found while deactivated). A read takes the first such instance of
// all or of the object (then those that changed to the object or were activated during the
// current pass), or the instance of the id; false when there is none or for any other target. A
// write goes to every such instance of all or of the object (and those that changed to it during
// the pass), or to the instance of the id; the last write's result, true when nothing was
// written, false for any other negative target.
bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* out);
bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value);
// The instance a read on the target takes (nullptr when there is none), and a write that calls
// `writer` on every instance the target names, as the two above do for variables by id.
CGameInstance* Variable_FirstOnTarget(int32_t target);
using VariableInstanceWriter = bool (*)(CGameInstance* instance, int32_t key, int32_t index, const ScriptValue* value);
bool Variable_WriteOnTarget(int32_t target, VariableInstanceWriter writer, int32_t key, int32_t index,
                            const ScriptValue* value);

// Game preparation: a new empty global list and 10000 cleared flags.
void Variable_CreateGlobals();
// Shutdown: the builtin table, the global list and the flags.
void Variable_Free();

// The globals' saved record: the global list, then the flags.
void Variable_SaveGlobals(IBuffer* buffer);
// False for a damaged record: the running globals and flags are then left as they were.
bool Variable_LoadGlobals(IBuffer* buffer);
