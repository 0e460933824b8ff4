/*
 * Recursive-descent parser that builds a statement tree, or a single expression tree, from
 * resolved tokens. Code_ParseProgram and Code_ParseExpression each run a fresh CParser, whose
 * rules share the cursor m_at and write their node through an out pointer. A height of 0 travels
 * up through the calling rules, which give up at once, so the first error ends the parse.
 * Oversized input is refused in two ways: CNesting counts levels while rules are running, and tree
 * heights are compared with CODE_TREE_MAX_HEIGHT as nodes are joined. After a failure the root may
 * hold part of a tree.
 */
#include "Code/Code_Phase3.h"

#include <algorithm>
#include <initializer_list>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"

namespace {

bool IsOneOf(int32_t kind, std::initializer_list<int32_t> set)
{
    return std::find(set.begin(), set.end(), kind) != set.end();
}

// The binary levels, loosest first.
const std::initializer_list<int32_t> kBinaryLevels[] = {
    {TOKEN_AND, TOKEN_OR, TOKEN_XOR},
    {TOKEN_ASSIGN, TOKEN_LESS, TOKEN_LESS_EQUAL, TOKEN_EQUAL, TOKEN_NOT_EQUAL, TOKEN_GREATER_EQUAL, TOKEN_GREATER},
    {TOKEN_BIT_OR, TOKEN_BIT_AND, TOKEN_BIT_XOR},
    {TOKEN_SHIFT_LEFT, TOKEN_SHIFT_RIGHT},
    {TOKEN_PLUS, TOKEN_MINUS},
    {TOKEN_TIMES, TOKEN_DIVIDE, TOKEN_DIV, TOKEN_MOD},
};

// The level of a binary operator (0 loosest), or -1.
int32_t BinaryLevel(int32_t kind)
{
    // The table index is the level: `+` gives 4 and `*` gives 5. `and`, `or` and `xor` share level
    // 0, so a mix of them groups from left to right.
    int32_t level = 0;
    for (const std::initializer_list<int32_t>& operators : kBinaryLevels) {
        if (IsOneOf(kind, operators))
            return level;
        ++level;
    }
    return -1;
}

bool IsPrefixOperator(int32_t kind)
{
    return IsOneOf(kind, {TOKEN_NOT, TOKEN_MINUS, TOKEN_PLUS, TOKEN_BIT_NOT});
}

// TOKEN_ASSIGN is also in the comparison level. The one right after a target assigns and later
// ones compare, so `a = b = c` stores the result of `b = c` in a.
bool IsAssignmentOperator(int32_t kind)
{
    return IsOneOf(kind, {TOKEN_ASSIGN, TOKEN_ADD_ASSIGN, TOKEN_SUB_ASSIGN, TOKEN_MUL_ASSIGN, TOKEN_DIV_ASSIGN,
                          TOKEN_OR_ASSIGN, TOKEN_AND_ASSIGN, TOKEN_XOR_ASSIGN});
}

// Every rule answers the height of the tree it built (a leaf is 1), or 0 after a compile error.
class CParser {
public:
    // Keeps a reference to the list, which must outlive the parser. m_endToken stands in when the
    // cursor is past the list, so even an empty list reads as an end token.
    CParser(const CCode* unit, const CodeResolvedList& tokens) : m_unit(unit), m_tokens(tokens)
    {
        m_endToken.position = tokens.empty() ? 0 : tokens.back().position;
    }

    int32_t Program(CodeNode* root)
    {
        if (Kind() == TOKEN_END) {
            *root = CodeNode(NODE_EMPTY_PROGRAM, Position());
            return 1;
        }
        // A unit that opens with a block must consist of that block alone: `{a = 1} b = 2` fails,
        // while `a = 1 {b = 2}` becomes a block of two statements.
        if (Kind() == TOKEN_BEGIN) {
            const int32_t height = Statement(root);
            if (height == 0)
                return 0;
            return Kind() == TOKEN_END ? height : Fail("Program ends before end of the code.");
        }
        *root = CodeNode(NODE_BLOCK, Position());
        int32_t height = 1;
        while (Kind() != TOKEN_END) {
            if (!AddChild(root, &CParser::Statement, &height))
                return 0;
        }
        return height;
    }

    int32_t ExpressionUnit(CodeNode* root)
    {
        if (Kind() == TOKEN_END) {
            *root = CodeNode::Real(0, Position());
            return 1;
        }
        return Expression(root);
    }

private:
    using Rule = int32_t (CParser::*)(CodeNode*);

    // Counts one level of nesting (of statements or of sub-expressions) for as long as it lives.
    class CNesting {
    public:
        // The destructor takes the level back on error returns too. Depth therefore measures calls
        // still running, not statements seen: three statements in a row at the top each run at
        // depth 1.
        explicit CNesting(int32_t& depth) : m_depth(depth) { ++m_depth; }
        ~CNesting() { --m_depth; }
        CNesting(const CNesting&) = delete;
        CNesting& operator=(const CNesting&) = delete;
        bool TooDeep() const { return m_depth > CODE_PARSE_MAX_NESTING; }

    private:
        int32_t& m_depth;
    };

    const CodeResolvedToken& Peek() const { return m_at < m_tokens.size() ? m_tokens[m_at] : m_endToken; }
    int32_t Kind() const { return Peek().kind; }
    int32_t Position() const { return Peek().position; }
    void Advance()
    {
        // Holds the cursor on the end token, so repeated calls there keep reading TOKEN_END.
        if (Kind() != TOKEN_END)
            ++m_at;
    }
    // Optional tokens such as `then` are parsed by ignoring the result.
    bool Accept(int32_t kind)
    {
        if (Kind() != kind)
            return false;
        Advance();
        return true;
    }

    // Returns 0 so that a rule can fail with a single return; bool rules write `Fail(...) != 0`,
    // which is false. The error lands on the current token, so where it is called relative to
    // Advance matters.
    int32_t Fail(const char* message) { return FailAt(Position(), message); }
    int32_t FailAt(int32_t position, const char* message)
    {
        Error_CompileError(m_unit->source, m_unit->kind, position, message);
        return 0;
    }

    // The height of a node over children of at most `childHeight`.
    int32_t Above(int32_t childHeight)
    {
        return childHeight < CODE_TREE_MAX_HEIGHT ? childHeight + 1 : Fail("Expression too complex.");
    }

    // Parses one child with `rule` onto the parent and raises `height` to cover it.
    bool AddChild(CodeNode* parent, Rule rule, int32_t* height)
    {
        // Built apart and attached only once its rule has succeeded. A bare node starts with
        // `height` 1, and a child of height 3 raises it to 4. Siblings do not add up, so a long
        // statement list stays low.
        CodeNode child;
        const int32_t childHeight = (this->*rule)(&child);
        if (childHeight == 0)
            return false;
        parent->children.push_back(std::move(child));
        *height = std::max(*height, childHeight + 1);
        return *height <= CODE_TREE_MAX_HEIGHT || Fail("Expression too complex.") != 0;
    }

    // A keyword statement: the node takes the position of the token after the keyword.
    void StartKeyword(int32_t kind, CodeNode* out)
    {
        // `kind` was passed by value before this step, so a caller's Kind() still names the
        // keyword.
        Advance();
        *out = CodeNode(kind, Position());
    }

    // ---- statements

    int32_t Statement(CodeNode* out)
    {
        const CNesting nesting(m_statementDepth);
        if (nesting.TooDeep())
            return Fail("Statements nested too deeply.");
        const int32_t height = StatementBody(out);
        if (height == 0)
            return 0;
        // Swallowing these here keeps `a = 1;;` from adding empty statements. It also lets `if (a)
        // b = 1; else c = 2` work, because the ";" is gone when If looks for `else`.
        while (Accept(TOKEN_SEMICOLON)) {
        }
        return height;
    }

    int32_t StatementBody(CodeNode* out)
    {
        switch (Kind()) {
        // Met where a statement is due, as for the empty body in `while (x);`.
        case TOKEN_SEMICOLON:
            *out = CodeNode(NODE_EMPTY, Position());
            Advance();
            return 1;
        case TOKEN_BEGIN:
            StartKeyword(NODE_BLOCK, out);
            return StatementsToBlockEnd(out, 1);
        case TOKEN_IF:
            return If(out);
        case TOKEN_WHILE:
        case TOKEN_WITH:
            return WhileOrWith(out);
        case TOKEN_DO:
            return DoUntil(out);
        case TOKEN_FOR:
            return For(out);
        case TOKEN_REPEAT:
            // The order of the rules is the order of the children: the count first, then the body.
            return Operands(NODE_REPEAT, {&CParser::Expression, &CParser::Statement}, out);
        case TOKEN_RETURN:
            return Operands(NODE_RETURN, {&CParser::Expression}, out);
        case TOKEN_EXIT:
        case TOKEN_BREAK:
        case TOKEN_CONTINUE:
            StartKeyword(Kind(), out);
            return 1;
        case TOKEN_SWITCH:
            return Switch(out);
        case TOKEN_CASE:
            // A label is a statement of its own, not a parent: `case 1: a = 2` adds two siblings
            // to the switch node.
            return Label(NODE_CASE, out);
        case TOKEN_DEFAULT:
            return Label(NODE_DEFAULT, out);
        case TOKEN_VAR:
        case TOKEN_GLOBALVAR:
            return Declaration(out);
        case RESOLVED_FUNCTION:
            return Call(out);
        // Reached when a rule needs a statement and the text is over, as after `while (x)`. The
        // loops over statements test for the end themselves.
        case TOKEN_END:
            return Fail("Unexpected end of code reached.");
        default:
            // Any other token may begin a target, including "(" as in `(a).b = 1`.
            return Assignment(out);
        }
    }

    // The keyword, then each rule in turn for the node's children.
    int32_t Operands(int32_t kind, std::initializer_list<Rule> rules, CodeNode* out)
    {
        StartKeyword(kind, out);
        int32_t height = 1;
        for (const Rule rule : rules) {
            if (!AddChild(out, rule, &height))
                return 0;
        }
        return height;
    }

    // Statements up to the block end, which is consumed.
    int32_t StatementsToBlockEnd(CodeNode* block, int32_t height)
    {
        while (!Accept(TOKEN_END_BLOCK)) {
            // Tested before the next statement so that a missing brace gets this message and not
            // the one from StatementBody. The incoming `height` already covers children the block
            // has, such as the expression of a switch.
            if (Kind() == TOKEN_END)
                return Fail("Symbol  } expected.");
            if (!AddChild(block, &CParser::Statement, &height))
                return 0;
        }
        return height;
    }

    int32_t If(CodeNode* out)
    {
        StartKeyword(NODE_IF, out);
        int32_t height = 1;
        if (!AddChild(out, &CParser::Expression, &height))
            return 0;
        Accept(TOKEN_THEN);
        if (!AddChild(out, &CParser::Statement, &height))
            return 0;
        // The child count, 2 or 3, shows whether there is an else branch. With nested ifs the
        // inner one looks first, so `else` goes to the nearest `if`.
        if (Accept(TOKEN_ELSE) && !AddChild(out, &CParser::Statement, &height))
            return 0;
        return height;
    }

    // while condition [do] statement; with instance [do] statement.
    int32_t WhileOrWith(CodeNode* out)
    {
        StartKeyword(Kind(), out);
        int32_t height = 1;
        if (!AddChild(out, &CParser::Expression, &height))
            return 0;
        Accept(TOKEN_DO);
        return AddChild(out, &CParser::Statement, &height) ? height : 0;
    }

    int32_t DoUntil(CodeNode* out)
    {
        StartKeyword(NODE_DO, out);
        int32_t height = 1;
        // The body is child 0 and the condition child 1, the reverse of `while`.
        if (!AddChild(out, &CParser::Statement, &height))
            return 0;
        if (!Accept(TOKEN_UNTIL))
            return Fail("Keyword until expected.");
        return AddChild(out, &CParser::Expression, &height) ? height : 0;
    }

    // for ( initial [;] condition [;] step ) body
    int32_t For(CodeNode* out)
    {
        StartKeyword(NODE_FOR, out);
        if (!Accept(TOKEN_OPEN))
            return Fail("Symbol ( expected.");
        int32_t height = 1;
        // The children are initial, condition, step and body, in that order. The initial part is a
        // statement and has consumed its own ";", so only the one after the condition is left to
        // accept below.
        if (!AddChild(out, &CParser::Statement, &height) || !AddChild(out, &CParser::Expression, &height))
            return 0;
        Accept(TOKEN_SEMICOLON);
        if (!AddChild(out, &CParser::Statement, &height))
            return 0;
        if (!Accept(TOKEN_CLOSE))
            return Fail("Symbol ) expected.");
        return AddChild(out, &CParser::Statement, &height) ? height : 0;
    }

    int32_t Switch(CodeNode* out)
    {
        StartKeyword(NODE_SWITCH, out);
        int32_t height = 1;
        if (!AddChild(out, &CParser::Expression, &height))
            return 0;
        if (!Accept(TOKEN_BEGIN))
            return Fail("Symbol {  expected.");
        // Child 0 is the switch expression; labels and statements follow it in one flat list.
        return StatementsToBlockEnd(out, height);
    }

    // case expression :   or   default :
    int32_t Label(int32_t kind, CodeNode* out)
    {
        StartKeyword(kind, out);
        int32_t height = 1;
        if (kind == NODE_CASE && !AddChild(out, &CParser::Expression, &height))
            return 0;
        return Accept(TOKEN_COLON) ? height : Fail("Symbol : expected.");
    }

    // var / globalvar: the names that follow, with or without commas between them.
    int32_t Declaration(CodeNode* out)
    {
        StartKeyword(Kind(), out);
        // Only a token that is not a variable ends the list. Without a ";" after `var a`, a
        // following `b = 1` would have its b taken as a second name.
        while (Kind() == RESOLVED_VARIABLE) {
            if (Peek().id < USER_VARIABLE_FIRST_ID)
                return Fail("Cannot redeclare a builtin variable.");
            // The name is a leaf whose constant 0 is a filler; the variable id sits in `id`.
            CodeNode name = CodeNode::Real(0, Position());
            name.id = Peek().id;
            out->children.push_back(std::move(name));
            Advance();
            Accept(TOKEN_COMMA);
        }
        return out->children.empty() ? 1 : 2;
    }

    int32_t Assignment(CodeNode* out)
    {
        const int32_t position = Position();
        CodeNode target;
        // Parsed with Postfix and not Expression, which would take the `=` as a comparison and
        // leave no operator to assign with.
        const int32_t targetHeight = Postfix(&target);
        if (targetHeight == 0)
            return 0;
        if (target.kind != NODE_VARIABLE)
            return Fail("Variable name expected.");
        const int32_t op = Kind();
        if (!IsAssignmentOperator(op))
            return Fail("Assignment operator expected.");
        Advance();
        *out = CodeNode(NODE_ASSIGN, position, op);
        out->children.push_back(std::move(target));
        int32_t height = targetHeight + 1;
        return AddChild(out, &CParser::Expression, &height) ? height : 0;
    }

    // ---- expressions

    int32_t Expression(CodeNode* out) { return Binary(0, out); }

    // Operators of `minLevel` and tighter over prefix operands (precedence climbing: one frame
    // per operator rather than one per level).
    int32_t Binary(int32_t minLevel, CodeNode* out)
    {
        // In `1 + 2 * 3 - 4` the `+` (level 4) asks for a right side of level 5 or tighter, which
        // takes `2 * 3` and stops at `-`. The loop then puts `-` over the sum, giving `(1 + (2 *
        // 3)) - 4`. A token that is no binary operator has level -1 and ends the loop.
        int32_t height = Unary(out);
        for (int32_t level = BinaryLevel(Kind()); height != 0 && level >= minLevel; level = BinaryLevel(Kind())) {
            CodeNode node(NODE_BINARY, Position(), Kind());
            Advance();
            node.children.reserve(2);
            // What has been parsed so far becomes the left child; `*out` is then filled with the
            // new node.
            node.children.push_back(std::move(*out));
            CodeNode right;
            // One level tighter, so an equal operator is left to this loop and groups to the left:
            // `8 - 3 - 2` is `(8 - 3) - 2`.
            const int32_t rightHeight = Binary(level + 1, &right);
            if (rightHeight == 0)
                return 0;
            node.children.push_back(std::move(right));
            *out = std::move(node);
            // Each operator in a chain adds a level on the left, so a sum of n plain constants has
            // height n and a very long one meets the height limit.
            height = Above(std::max(height, rightHeight));
        }
        return height;
    }

    int32_t Unary(CodeNode* out)
    {
        if (!IsPrefixOperator(Kind()))
            return Postfix(out);
        // Counted here because a run of prefix operators recurses through Unary without entering
        // Primary. Prefix operators bind tighter than binary ones but looser than ".": `-a.b * c`
        // is `(-(a.b)) * c`.
        const CNesting nesting(m_expressionDepth);
        if (nesting.TooDeep())
            return Fail("Expression too complex.");
        *out = CodeNode(NODE_UNARY, Position(), Kind());
        Advance();
        int32_t height = 1;
        return AddChild(out, &CParser::Unary, &height) ? height : 0;
    }

    // A primary followed by ". variable" links: what came before becomes the variable's target.
    int32_t Postfix(CodeNode* out)
    {
        int32_t height = Primary(out);
        while (height != 0 && Accept(TOKEN_DOT)) {
            if (Kind() != RESOLVED_VARIABLE)
                return Fail("Variable name expected.");
            CodeNode variable;
            const int32_t variableHeight = Variable(&variable);
            if (variableHeight == 0)
                return 0;
            // Child 0 is the slot Variable filled with the unspecified instance. In `a.b.c` the
            // node for b receives a, and the node for c then receives the one for b.
            variable.children[0] = std::move(*out);
            *out = std::move(variable);
            // Taking 1 off gives the height of the variable's tallest child, indexes included,
            // before the new target is compared. For `a.b` that is max(2 - 1, 2) = 2, so the
            // result is 3.
            height = Above(std::max(variableHeight - 1, height));
        }
        return height;
    }

    int32_t Primary(CodeNode* out)
    {
        // Parentheses and call arguments opened from here lead back to Primary while this call is
        // still running, so each adds a level.
        const CNesting nesting(m_expressionDepth);
        if (nesting.TooDeep())
            return Fail("Expression too complex.");
        switch (Kind()) {
        case RESOLVED_CONSTANT:
            *out = CodeNode(NODE_CONSTANT, Position());
            // The token list is const and owns its values, so the value goes through
            // ScriptValue::Copy and is not moved out.
            ScriptValue::Copy(&out->value, &Peek().value);
            Advance();
            return 1;
        case RESOLVED_FUNCTION:
            return Call(out);
        case RESOLVED_VARIABLE:
            return Variable(out);
        case TOKEN_OPEN: {
            Advance();
            // Parentheses leave no node of their own; they only restart parsing at the loosest
            // level.
            const int32_t height = Expression(out);
            if (height == 0)
                return 0;
            return Accept(TOKEN_CLOSE) ? height : Fail("Symbol ) expected.");
        }
        default:
            // Unary takes prefix operators before it calls Postfix, so one arrives here only at
            // the start of an assignment, which then rejects the result as not being a variable.
            return IsPrefixOperator(Kind()) ? Unary(out) : Fail("Unexpected symbol in expression.");
        }
    }

    // Expressions separated by commas up to `close`, which is consumed; a comma right before it
    // adds nothing. At most `limit` of them (`tooMany` beyond).
    bool List(CodeNode* out, int32_t close, size_t limit, const char* tooMany, const char* expected,
              const char* unclosed, int32_t* height)
    {
        for (;;) {
            // Tested at the start of each round, which is what accepts both `f()` and `f(1,)`.
            if (Accept(close))
                return true;
            if (Kind() == TOKEN_END)
                return Fail(unclosed) != 0;
            // Counts all children of the node, including those it had before the list began, so
            // `limit` must allow for them.
            if (out->children.size() >= limit)
                return Fail(tooMany) != 0;
            if (!AddChild(out, &CParser::Expression, height))
                return false;
            if (Accept(TOKEN_COMMA))
                continue;
            if (Accept(close))
                return true;
            return Fail(Kind() == TOKEN_END ? unclosed : expected) != 0;
        }
    }

    int32_t Call(CodeNode* out)
    {
        *out = CodeNode(NODE_CALL, Position(), Peek().id);
        Advance();
        if (!Accept(TOKEN_OPEN))
            return Fail("Symbol ( expected.");
        constexpr const char* kWrongCount = "Wrong number of arguments to function or script.";
        int32_t height = 1;
        if (!List(out, TOKEN_CLOSE, CODE_MAX_ARGUMENTS, kWrongCount, "Symbol , or ) expected.", "Symbol ) expected.",
                  &height))
            return 0;
        const int32_t expected = Code_Function_ArgCount(out->id);
        // A negative count from Code_Function_ArgCount turns this check off.
        if (expected >= 0 && expected != out->ChildCount()) {
            char message[160];
            Code_Function_CountMessage(out->id, out->ChildCount(), message, sizeof message);
            return FailAt(m_tokens[m_at - 1].position, message);  // at the ")"
        }
        return height;
    }

    // name, or name[i] / name[i, j]; the target is the constant -6 (not specified).
    int32_t Variable(CodeNode* out)
    {
        *out = CodeNode(NODE_VARIABLE, Position(), Peek().id);
        // Put in first so that the target is child 0 and indexes follow: `a[i, j]` has the
        // children target, i, j. Postfix relies on this slot.
        out->children.push_back(CodeNode::Real(INSTANCE_NOT_SPECIFIED, Position()));
        Advance();
        int32_t height = 2;
        if (!Accept(TOKEN_OPEN_BRACKET))
            return height;
        // The limit of 3 is the target plus two indexes.
        const bool listed = List(out, TOKEN_CLOSE_BRACKET, 3, "Only 1- and 2-dimensional arrays are supported.",
                                 "Symbol , or ] expected.", "Symbol ] expected.", &height);
        return listed ? height : 0;
    }

    const CCode* m_unit;
    const CodeResolvedList& m_tokens;
    CodeResolvedToken m_endToken;
    size_t m_at = 0;
    // Statements and expressions are counted apart, each against the full CODE_PARSE_MAX_NESTING.
    int32_t m_statementDepth = 0;
    int32_t m_expressionDepth = 0;
};

}  // namespace

bool Code_ParseProgram(const CCode* unit, const CodeResolvedList& tokens, CodeNode* root)
{
    Error_ClearFlag();
    CParser parser(unit, tokens);
    // The flag was cleared above, so it reflects this parse alone; an error recorded on the way
    // gives false even if a height came back.
    return parser.Program(root) != 0 && !Error_FlagIsSet();
}

// Follows the same steps as Code_ParseProgram, but a unit without tokens yields the constant 0
// here and not an empty program node.
bool Code_ParseExpression(const CCode* unit, const CodeResolvedList& tokens, CodeNode* root)
{
    Error_ClearFlag();
    CParser parser(unit, tokens);
    return parser.ExpressionUnit(root) != 0 && !Error_FlagIsSet();
}
