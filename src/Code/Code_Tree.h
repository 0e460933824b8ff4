// Statement trees: what the compiler makes of a code unit's source. The parser builds them, the
// post-pass binds locals and folds constants, the tree interpreter runs them and the bytecode
// generator translates them.
//
// Node kinds, their fields and their children (in order):
//
//   kind                     id                   children
//   NODE_EMPTY_PROGRAM  -2                        none
//   NODE_EMPTY          -1   (a lone ";")         none
//   NODE_CONSTANT        5                        none; `value` holds the real or string
//   NODE_CALL            6   function id          the arguments (at most 16)
//   NODE_VARIABLE        7   variable id          [0] instance expression (the constant -6 when
//                                                 none was written), [1] first index, [2] second
//   NODE_PLAIN_VARIABLE  8   variable id          [0] the instance constant; `instance` holds it
//                                                 rounded (post-pass only: no index, real target)
//   NODE_ASSIGN        101   assignment token     [0] target (kind 7 or 8), [1] value
//                            (TOKEN_ASSIGN, TOKEN_ADD_ASSIGN .. TOKEN_XOR_ASSIGN)
//   NODE_BLOCK        1000                        the statements
//   NODE_UNARY        1010   operator token       [0] operand (TOKEN_NOT, TOKEN_PLUS,
//                                                 TOKEN_MINUS, TOKEN_BIT_NOT)
//   NODE_BINARY       1011   operator token       [0] left, [1] right (TOKEN_ASSIGN is equality)
//   NODE_IF             13                        [0] condition, [1] then, [2] else (optional)
//   NODE_WHILE          16                        [0] condition, [1] body
//   NODE_DO             17                        [0] body, [1] condition (do ... until)
//   NODE_FOR            18                        [0] initial statement, [1] condition,
//                                                 [2] step statement, [3] body
//   NODE_REPEAT         20                        [0] count, [1] body
//   NODE_EXIT / NODE_BREAK / NODE_CONTINUE        none
//   NODE_WITH           24                        [0] instance expression, [1] body
//   NODE_RETURN         25                        [0] the returned expression
//   NODE_SWITCH         26                        [0] the switched value, then the body's
//                                                 statements with the labels among them
//   NODE_CASE           27                        [0] the case expression
//   NODE_CASE_CONSTANT  31                        [0] the constant (post-pass)
//   NODE_DEFAULT        28                        none
//   NODE_VAR            29                        one constant node per name, its id the
//   NODE_GLOBALVAR      30                        variable id
//
// Statement kinds are the token codes of their keywords (Code_Phase1.h). `position` is the byte
// offset in the source used for error positions: a statement's first token, or for a keyword
// statement the token after the keyword; an operator node the operator token's.
//
// Instance values (variable targets, with): INSTANCE_SELF .. INSTANCE_LOCAL below, 0 .. 99999 an
// object index, 100000 and above an instance id. A variable node's target may be any real; the
// full value is kept, whatever a consumer can encode.
//
// The parser bounds nesting and tree height (CODE_TREE_MAX_HEIGHT), so recursive walkers over a
// compiled tree need no depth checks of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Value/Code_Value.h"

enum CodeNodeKind : int32_t {
    NODE_EMPTY_PROGRAM = -2,
    NODE_EMPTY = -1,
    NODE_CONSTANT = 5,
    NODE_CALL = 6,
    NODE_VARIABLE = 7,
    NODE_PLAIN_VARIABLE = 8,
    NODE_IF = 13,
    NODE_WHILE = 16,
    NODE_DO = 17,
    NODE_FOR = 18,
    NODE_REPEAT = 20,
    NODE_EXIT = 21,
    NODE_BREAK = 22,
    NODE_CONTINUE = 23,
    NODE_WITH = 24,
    NODE_RETURN = 25,
    NODE_SWITCH = 26,
    NODE_CASE = 27,
    NODE_DEFAULT = 28,
    NODE_VAR = 29,
    NODE_GLOBALVAR = 30,
    NODE_CASE_CONSTANT = 31,
    NODE_ASSIGN = 101,
    NODE_BLOCK = 1000,
    NODE_UNARY = 1010,
    NODE_BINARY = 1011,
};

enum CodeInstance : int32_t {
    INSTANCE_SELF = -1,
    INSTANCE_OTHER = -2,
    INSTANCE_ALL = -3,
    INSTANCE_NOONE = -4,
    INSTANCE_GLOBAL = -5,
    INSTANCE_NOT_SPECIFIED = -6,  // the global variable when declared with globalvar, else self
    INSTANCE_LOCAL = -7,
};

// Highest tree a compile produces (a leaf has height 1); deeper sources are a compile error.
constexpr int32_t CODE_TREE_MAX_HEIGHT = 2048;

struct CodeNode {
    int32_t kind = NODE_EMPTY_PROGRAM;
    int32_t id = 0;                            // function id, variable id or operator token; see the table above
    int32_t instance = 0;                      // NODE_PLAIN_VARIABLE only
    ScriptValue value = ScriptValue::Real(0);  // NODE_CONSTANT only; owned (a string's text)
    std::vector<CodeNode> children;            // owned, held by value
    int32_t position = 0;

    CodeNode() = default;
    CodeNode(int32_t nodeKind, int32_t nodePosition, int32_t nodeId = 0)
        : kind(nodeKind), id(nodeId), position(nodePosition)
    {
    }
    // A constant node taking over `constant` (the caller no longer owns it).
    static CodeNode Constant(const ScriptValue& constant, int32_t nodePosition);
    static CodeNode Real(double real, int32_t nodePosition) { return Constant(ScriptValue::Real(real), nodePosition); }

    ~CodeNode() { ScriptValue::Free(&value); }
    // Deep copies: the children and the value (a string's text is duplicated).
    CodeNode(const CodeNode& other);
    CodeNode& operator=(const CodeNode& other);
    CodeNode(CodeNode&& other) noexcept;
    CodeNode& operator=(CodeNode&& other) noexcept;

    bool IsConstant() const { return kind == NODE_CONSTANT; }
    bool IsRealConstant() const { return kind == NODE_CONSTANT && value.Kind() == VALUE_REAL; }
    int32_t ChildCount() const { return static_cast<int32_t>(children.size()); }
    // Turns the node into a constant holding `constant` (taken over); its children are freed.
    void BecomeConstant(const ScriptValue& constant);
};

// A compact one-line form of a tree, for tests and debugging: a block is "{s1 s2}", a constant
// 7 or "text", a plain variable name@instance, a variable with an expression target or indices
// (v name target index...), a call (call name args...), an operation (op operands...), an
// assignment (:= target value) or (+= target value) and so on, statements (if c t e),
// (while c b), (do b c), (for i c s b), (repeat n b), (with i b), (return x), (switch v ...),
// (case x), (case# x) for a constant label, default, exit, break, continue, (var a b),
// (globalvar a b), ";" for an empty statement and <empty> for an empty program.
std::string Code_Tree_Print(const CodeNode& node);
// The spelling of an operator or assignment token ("+", "div", "+=", ...); "?" when unknown.
const char* Code_Tree_OperatorText(int32_t token);
