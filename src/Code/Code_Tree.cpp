/*
 * Carries out the ownership rules of tree nodes and renders trees as text. Plain assignment of a
 * value hands over its text without duplicating it, so each move resets the source to real 0, and
 * the source's destructor then has nothing to free. Printing is a mutual recursion: Print chooses
 * the form by kind, and PrintList writes a head and calls Print for each child. All of it appends
 * to one string.
 */
#include "Code/Code_Tree.h"

#include <cstdio>

#include "Code/Code_Compiler.h"
#include "Code/Code_Function.h"
#include "Code/Code_Phase1.h"
#include "Code/Code_Variable.h"
#include "Script/Script_Main.h"

CodeNode CodeNode::Constant(const ScriptValue& constant, int32_t nodePosition)
{
    CodeNode node(NODE_CONSTANT, nodePosition);
    node.value = constant;
    return node;
}

CodeNode::CodeNode(const CodeNode& other)
    : kind(other.kind), id(other.id), instance(other.instance), children(other.children), position(other.position)
{
    // `value` is left out of the initialiser list and so starts as real 0, a valid value for Copy
    // to write over.
    ScriptValue::Copy(&value, &other.value);
}

CodeNode& CodeNode::operator=(const CodeNode& other)
{
    if (this != &other) {
        // The copy is complete before anything here changes, so `other` may be one of our own
        // descendants, and a copy that throws leaves this node as it was.
        CodeNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Being noexcept matters: a growing vector of nodes then moves its elements, where it would
// otherwise deep-copy whole subtrees.
CodeNode::CodeNode(CodeNode&& other) noexcept
    : kind(other.kind), id(other.id), instance(other.instance), value(other.value), children(std::move(other.children)),
      position(other.position)
{
    other.value = ScriptValue::Real(0);
}

CodeNode& CodeNode::operator=(CodeNode&& other) noexcept
{
    if (this != &other) {
        // Everything is taken from `other` before our children go: it may be one of them.
        kind = other.kind;
        id = other.id;
        instance = other.instance;
        position = other.position;
        ScriptValue::Free(&value);
        value = other.value;
        other.value = ScriptValue::Real(0);
        // Assigning to `children` destroys the old ones. In node = std::move(node.children[0])
        // that includes `other` itself, so its list is first brought out into a local that
        // outlives it.
        std::vector<CodeNode> taken = std::move(other.children);
        children = std::move(taken);
    }
    return *this;
}

void CodeNode::BecomeConstant(const ScriptValue& constant)
{
    // The old value and all children are freed here, so `constant` must not share its text with
    // either; a caller that takes it from a child empties that child first.
    ScriptValue::Free(&value);
    value = constant;
    kind = NODE_CONSTANT;
    id = 0;
    instance = 0;
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<CodeNode>().swap(children);
}

void Code_FreeTree(CodeNode* tree)
{
    // The destructor frees the whole subtree through the children vectors; a null tree is allowed.
    delete tree;
}

const char* Code_Tree_OperatorText(int32_t token)
{
    switch (token) {
    case TOKEN_ASSIGN:
        return "=";
    case TOKEN_ADD_ASSIGN:
        return "+=";
    case TOKEN_SUB_ASSIGN:
        return "-=";
    case TOKEN_MUL_ASSIGN:
        return "*=";
    case TOKEN_DIV_ASSIGN:
        return "/=";
    case TOKEN_OR_ASSIGN:
        return "|=";
    case TOKEN_AND_ASSIGN:
        return "&=";
    case TOKEN_XOR_ASSIGN:
        return "^=";
    case TOKEN_AND:
        return "&&";
    case TOKEN_OR:
        return "||";
    case TOKEN_NOT:
        return "!";
    case TOKEN_LESS:
        return "<";
    case TOKEN_LESS_EQUAL:
        return "<=";
    case TOKEN_EQUAL:
        return "==";
    case TOKEN_NOT_EQUAL:
        return "!=";
    case TOKEN_GREATER_EQUAL:
        return ">=";
    case TOKEN_GREATER:
        return ">";
    case TOKEN_PLUS:
        return "+";
    case TOKEN_MINUS:
        return "-";
    case TOKEN_TIMES:
        return "*";
    case TOKEN_DIVIDE:
        return "/";
    case TOKEN_DIV:
        return "div";
    case TOKEN_MOD:
        return "mod";
    case TOKEN_XOR:
        return "^^";
    case TOKEN_BIT_OR:
        return "|";
    case TOKEN_BIT_AND:
        return "&";
    case TOKEN_BIT_XOR:
        return "^";
    case TOKEN_BIT_NOT:
        return "~";
    case TOKEN_SHIFT_LEFT:
        return "<<";
    case TOKEN_SHIFT_RIGHT:
        return ">>";
    default:
        return "?";
    }
}

namespace {

std::string FunctionName(int32_t id)
{
    // The extension range is tested first, so an id in it never reaches the script lookup below.
    if (id >= FUNCTION_EXTENSION_BASE)
        return "extension#" + std::to_string(id - FUNCTION_EXTENSION_BASE);
    if (id >= FUNCTION_SCRIPT_BASE)
        return Script_GetName(id - FUNCTION_SCRIPT_BASE);
    // An id without a table row is printed by number, such as builtin#7, so printing still works
    // on a tree with a bad id.
    const BuiltinEntry* row = Code_Function_Get(id);
    return row != nullptr ? row->name : "builtin#" + std::to_string(id);
}

void PrintConstant(const ScriptValue& value, std::string* out)
{
    if (value.Kind() == VALUE_STRING) {
        *out += '"';
        *out += value.text != nullptr ? value.text : "";
        *out += '"';
        return;
    }
    char text[40];
    // Fifteen significant digits print 0.1 as 0.1 and 3.0 as 3; `real` is read only when the value
    // holds one.
    std::snprintf(text, sizeof(text), "%.15g", value.Kind() == VALUE_REAL ? value.real : 0.0);
    *out += value.Kind() == VALUE_REAL ? text : "<value>";
}

const char* StatementName(int32_t kind)
{
    switch (kind) {
    case NODE_IF:
        return "if";
    case NODE_WHILE:
        return "while";
    case NODE_DO:
        return "do";
    case NODE_FOR:
        return "for";
    case NODE_REPEAT:
        return "repeat";
    case NODE_WITH:
        return "with";
    case NODE_RETURN:
        return "return";
    case NODE_SWITCH:
        return "switch";
    case NODE_CASE:
        return "case";
    case NODE_CASE_CONSTANT:
        return "case#";
    default:
        // Null tells Print to fall back on the kind's number.
        return nullptr;
    }
}

// Declared ahead because PrintList and Print call each other.
void Print(const CodeNode& node, std::string* out);

// "(head child child ...)"
void PrintList(const std::string& head, const CodeNode& node, size_t firstChild, std::string* out)
{
    *out += '(';
    *out += head;
    for (size_t i = firstChild; i < node.children.size(); ++i) {
        *out += ' ';
        Print(node.children[i], out);
    }
    *out += ')';
}

// The children are constant nodes that carry the name in `id`; Print would show their value
// instead, so they are written here.
void PrintNames(const char* head, const CodeNode& node, std::string* out)
{
    *out += '(';
    *out += head;
    for (const CodeNode& name : node.children) {
        *out += ' ';
        *out += Code_Variable_GetName(name.id);
    }
    *out += ')';
}

void Print(const CodeNode& node, std::string* out)
{
    switch (node.kind) {
    case NODE_EMPTY_PROGRAM:
        *out += "<empty>";
        return;
    case NODE_EMPTY:
        *out += ';';
        return;
    case NODE_CONSTANT:
        PrintConstant(node.value, out);
        return;
    case NODE_CALL:
        PrintList("call " + FunctionName(node.id), node, 0, out);
        return;
    case NODE_VARIABLE:
        // The target is child 0 and prints before the indices: x[2] with no written target gives
        // (v x -6 2).
        PrintList(std::string("v ") + Code_Variable_GetName(node.id), node, 0, out);
        return;
    // The target child is not printed, since `instance` already holds it rounded: a local x gives
    // x@-7.
    case NODE_PLAIN_VARIABLE:
        *out += Code_Variable_GetName(node.id);
        *out += '@';
        *out += std::to_string(node.instance);
        return;
    case NODE_ASSIGN:
        // Plain assignment gets its own spelling because TOKEN_ASSIGN in a binary node means
        // equality and prints as "=".
        PrintList(node.id == TOKEN_ASSIGN ? ":=" : Code_Tree_OperatorText(node.id), node, 0, out);
        return;
    case NODE_UNARY:
    case NODE_BINARY:
        PrintList(Code_Tree_OperatorText(node.id), node, 0, out);
        return;
    case NODE_BLOCK:
        *out += '{';
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                *out += ' ';
            Print(node.children[i], out);
        }
        *out += '}';
        return;
    case NODE_EXIT:
        *out += "exit";
        return;
    case NODE_BREAK:
        *out += "break";
        return;
    case NODE_CONTINUE:
        *out += "continue";
        return;
    case NODE_DEFAULT:
        *out += "default";
        return;
    case NODE_VAR:
        PrintNames("var", node, out);
        return;
    case NODE_GLOBALVAR:
        PrintNames("globalvar", node, out);
        return;
    default:
        break;
    }
    // Statements share the list form, and an unknown kind such as 99 prints as (kind99 ...) with
    // its children still shown.
    const char* name = StatementName(node.kind);
    PrintList(name != nullptr ? name : "kind" + std::to_string(node.kind), node, 0, out);
}

}  // namespace

std::string Code_Tree_Print(const CodeNode& node)
{
    std::string out;
    Print(node, &out);
    return out;
}
