#include "DebugClient_Watch.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Tree.h"
#include "Code/Code_Variable.h"
#include "Code/VM_Gen.h"
#include "DebugClient_Game.h"
#include "DebugClient_Values.h"
#include "Networking/Networking_Framing.h"
#include "VM/VM_Format.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// The watch's own string table.
class CWatchStrings : public IVMGenStrings {
public:
    int32_t Intern(const char* text) override
    {
        texts.emplace_back(text != nullptr ? text : "");
        return static_cast<int32_t>(texts.size() - 1);
    }
    std::vector<std::string> texts;
};

void NoBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(0);
}

// A name of the code stopped in's locals, indexed or not, reads the local only when no instance is
// written before it, as in the code itself: global.hp, self.hp and obj_hero.hp read the variable
// of the scope they name.
void MarkLocals(CodeNode* node, const std::vector<std::string>& locals)
{
    const bool variable = node->kind == NODE_PLAIN_VARIABLE || node->kind == NODE_VARIABLE;
    if (variable && !node->children.empty() && node->children[0].IsRealConstant() &&
        node->children[0].value.real == static_cast<double>(INSTANCE_NOT_SPECIFIED) &&
        node->id >= USER_VARIABLE_FIRST_ID &&
        std::find(locals.begin(), locals.end(), Code_Variable_GetUserName(node->id)) != locals.end()) {
        node->children[0].value.real = INSTANCE_LOCAL;
        if (node->kind == NODE_PLAIN_VARIABLE)
            node->instance = INSTANCE_LOCAL;
    }
    for (CodeNode& child : node->children)
        MarkLocals(&child, locals);
}

// Whether a variable of that name is the instance's own: a name of the game's (user) variables or
// of the instance's builtins, not of the game's builtins.
bool IsInstanceVariable(const char* name)
{
    for (int32_t i = Variable_InstanceBuiltInNameCount(); i < Variable_BuiltInNameCount(); ++i) {
        if (std::strcmp(Variable_BuiltInNameAt(i), name) == 0)
            return false;
    }
    return true;
}

// The instance a variable node reads from when a constant names it (self, global ...); false for
// other nodes and for an instance the expression computes.
bool ConstantTarget(const CodeNode& node, double* target)
{
    if (node.kind == NODE_PLAIN_VARIABLE) {
        *target = node.instance;
        return true;
    }
    if (node.kind == NODE_VARIABLE && !node.children.empty() && node.children[0].IsRealConstant()) {
        *target = node.children[0].value.real;
        return true;
    }
    return false;
}

void AddOnce(std::vector<std::string>* names, const std::string& name)
{
    if (std::find(names->begin(), names->end(), name) == names->end())
        names->push_back(name);
}

// The variables the tree reads of the instance it runs in and of the global instance, each once.
void CollectNames(const CodeNode& node, CompiledWatch* out)
{
    double target = 0;
    if (ConstantTarget(node, &target)) {
        const auto is = [target](CodeInstance instance) { return target == static_cast<double>(instance); };
        const std::string name = Code_Variable_GetName(node.id);
        if ((is(INSTANCE_SELF) || is(INSTANCE_NOT_SPECIFIED)) && IsInstanceVariable(name.c_str()))
            AddOnce(&out->instanceNames, name);
        else if (is(INSTANCE_GLOBAL) && node.id >= USER_VARIABLE_FIRST_ID)
            AddOnce(&out->globalNames, name);
    }
    for (const CodeNode& child : node.children)
        CollectNames(child, out);
}

// The last compile error on one line: its position in the expression (from 1) and its message.
std::string CompileReason()
{
    const int32_t position = Error_GetLastCompilePosition();
    const std::string message = Error_GetLastCompileMessage();
    if (position >= 0 && !message.empty())
        return "position " + std::to_string(position + 1) + ": " + message;
    const std::string text = Error_GetLastText();
    return text.empty() ? "it does not compile" : text.substr(0, text.find('\n'));
}

const CClientGame* s_game = nullptr;

int32_t ObjectByName(const char* name)
{
    return s_game != nullptr ? s_game->ObjectIndex(name) : -1;
}

// Names (in first-use order) with the offsets of the words that name them.
using References = std::vector<std::pair<std::string, std::vector<uint32_t>>>;

void AddReference(References* references, const std::string& name, uint32_t offset)
{
    for (auto& [known, offsets] : *references) {
        if (known == name) {
            offsets.push_back(offset);
            return;
        }
    }
    references->push_back({name, {offset}});
}

void WriteReferences(CWireWriter* record, const References& references)
{
    record->U32(static_cast<uint32_t>(references.size()));
    for (const auto& [name, offsets] : references) {
        record->String(name).U32(static_cast<uint32_t>(offsets.size()));
        for (uint32_t offset : offsets)
            record->U32(offset);
    }
}

}  // namespace

bool DebugClient_IsInstanceBuiltin(const std::string& name)
{
    for (int32_t i = 0; i < Variable_InstanceBuiltInNameCount(); ++i) {
        if (name == Variable_BuiltInNameAt(i))
            return true;
    }
    return false;
}

void DebugClient_DeclareGame(const CClientGame& game)
{
    for (int32_t index = 0; game.BuiltinName(index) != "?"; ++index)
        Code_Function_Add(game.BuiltinName(index).c_str(), NoBuiltin, -1);
    // A script is called by name as a builtin is: the runner puts its own id in the call.
    int32_t known = 0;
    for (const std::string& script : game.ScriptNames()) {
        if (!Code_Function_Find(script.c_str(), &known))
            Code_Function_Add(script.c_str(), NoBuiltin, -1);
    }
    s_game = &game;
    Code_Constant_SetResourceLookup(ObjectByName);
}

bool DebugClient_CompileWatch(const std::string& expression, const std::vector<std::string>& locals, uint32_t tag,
                              CompiledWatch* out)
{
    Error_ClearFlag();
    Error_SetLastText(nullptr);
    CCode unit(expression.c_str(), true);
    unit.SetName("watch");
    if (!Code_CompileTree(&unit)) {
        out->error = CompileReason();
        return false;
    }
    if (unit.kind == CODE_KIND_CONSTANT || unit.tree == nullptr) {
        out->constant = DebugClient_FormatValue(unit.constant);
        return true;
    }
    MarkLocals(unit.tree, locals);
    CollectNames(*unit.tree, out);
    CWatchStrings strings;
    VMGen gen(&unit, &strings);
    if (!VMGen_Expression(&gen, *unit.tree)) {
        out->error = CompileReason();
        return false;
    }
    const uint8_t* code = gen.code->data;
    const auto size = static_cast<uint32_t>(gen.code->Written());
    References variables, functions;
    std::vector<uint32_t> stringOffsets;
    for (uint32_t at = 0; at + 4 <= size;) {
        const uint32_t word = Net_ReadWord(code + at);
        const uint8_t opcode = VM_WordOpcode(word);
        const uint8_t type = VM_WordFirstType(word);
        const uint32_t operand = (opcode & VM_OPCODE_HAS_OPERAND) != 0 ? static_cast<uint32_t>(VM_OperandSize(type)) : 0;
        if (operand >= 4 && at + 8 <= size) {
            const uint32_t value = Net_ReadWord(code + at + 4);
            if ((opcode == VM_OP_PUSH || opcode == VM_OP_POP) && type == VM_TYPE_VAR) {
                const int32_t id = static_cast<int32_t>(value & VM_VAR_ID_MASK);
                AddReference(&variables, id >= USER_VARIABLE_FIRST_ID ? Code_Variable_GetUserName(id) : Code_Variable_GetName(id), at);
            } else if (opcode == VM_OP_CALL) {
                const BuiltinEntry* entry = Code_Function_Get(static_cast<int32_t>(value));
                AddReference(&functions, entry != nullptr ? entry->name : "", at);
            } else if (opcode == VM_OP_PUSH && type == VM_TYPE_STRING) {
                stringOffsets.push_back(at + 4);
            }
        }
        at += 4 + operand;
    }
    CWireWriter* record = &out->record;
    record->U32(tag).String(expression).U32(size);
    record->Raw(WireBytes(code, code + size));
    WriteReferences(record, variables);
    WriteReferences(record, functions);
    record->U32(static_cast<uint32_t>(strings.texts.size()));
    for (const std::string& text : strings.texts)
        record->String(text);
    record->U32(static_cast<uint32_t>(stringOffsets.size()));
    for (uint32_t offset : stringOffsets)
        record->U32(offset);
    return true;
}
