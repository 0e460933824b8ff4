#include "packgame/Pack_NameCheck.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Code/Code_Tree.h"
#include "Code/Code_Variable.h"
#include "Function/Function_MediaInterface.h"
#include "Support/Support_NearestName.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_BuiltIn.h"
#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

// The names of the builtin variables, from the registration's lists (the instance and game
// variables, then the operating system's): the compile does not register the table, and the check
// leaves it as it is.
std::vector<const char*> BuiltinVariableNameList()
{
    std::vector<const char*> names;
    for (int32_t i = 0; i < Variable_BuiltInNameCount(); ++i)
        names.push_back(Variable_BuiltInNameAt(i));
    for (int32_t i = 0; i < Zuka_OsVariableCount(); ++i)
        names.push_back(Zuka_OsVariableName(i));
    return names;
}

std::set<std::string> BuiltinVariableNames()
{
    const std::vector<const char*> list = BuiltinVariableNameList();
    return std::set<std::string>(list.begin(), list.end());
}

struct SRead {
    size_t piece;
    int32_t position;
};

// What the trees define and read, by user-variable id.
struct SNameUses {
    std::set<int32_t> defined;
    std::set<std::string> definedByName;  // names given to variable_*_set as text
    std::map<int32_t, std::vector<SRead>> reads;
};

bool IsUserVariable(int32_t id)
{
    return id >= USER_VARIABLE_FIRST_ID;
}

// A builtin that sets a variable named by a text argument.
bool SetsVariableByName(int32_t functionId)
{
    const BuiltinEntry* entry =
        functionId >= 0 && functionId < FUNCTION_SCRIPT_BASE ? Code_Function_Get(functionId) : nullptr;
    if (entry == nullptr)
        return false;
    const std::string name = entry->name;
    return name.rfind("variable_", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, "_set") == 0;
}

class CUseCollector {
public:
    CUseCollector(SNameUses& uses, size_t piece) : m_uses(uses), m_piece(piece) {}

    void Walk(const CodeNode& node)
    {
        switch (node.kind) {
        case NODE_ASSIGN:
            if (!node.children.empty()) {
                Define(node.children[0].id);
                WalkChildrenOf(node.children[0]);
            }
            for (size_t i = 1; i < node.children.size(); ++i)
                Walk(node.children[i]);
            return;
        case NODE_VAR:
        case NODE_GLOBALVAR:
            for (const CodeNode& name : node.children)
                Define(name.id);
            return;
        case NODE_VARIABLE:
        case NODE_PLAIN_VARIABLE:
            if (IsUserVariable(node.id))
                m_uses.reads[node.id].push_back(SRead{m_piece, node.position});
            WalkChildrenOf(node);
            return;
        case NODE_CALL:
            if (SetsVariableByName(node.id)) {
                for (const CodeNode& argument : node.children) {
                    if (argument.IsConstant() && argument.value.Kind() == VALUE_STRING &&
                        argument.value.text != nullptr)
                        m_uses.definedByName.insert(argument.value.text);
                }
            }
            WalkChildrenOf(node);
            return;
        default:
            WalkChildrenOf(node);
            return;
        }
    }

private:
    void WalkChildrenOf(const CodeNode& node)
    {
        for (const CodeNode& child : node.children)
            Walk(child);
    }
    void Define(int32_t id)
    {
        if (IsUserVariable(id))
            m_uses.defined.insert(id);
    }

    SNameUses& m_uses;
    size_t m_piece;
};

// Every name a read could have meant: what the game defines and what the engine knows.
std::vector<std::string> DefinedNames(const CPackContext& ctx, const SNameUses& uses)
{
    std::vector<std::string> names;
    for (const int32_t id : uses.defined)
        names.emplace_back(Code_Variable_GetName(id));
    names.insert(names.end(), uses.definedByName.begin(), uses.definedByName.end());
    for (int kind = 0; kind < static_cast<int>(EPackKind::Count); ++kind) {
        const std::vector<std::string>& kindNames = ctx.Names(static_cast<EPackKind>(kind));
        names.insert(names.end(), kindNames.begin(), kindNames.end());
    }
    for (int32_t i = 0; i < Code_Constant_Count(); ++i) {
        if (Code_Constant_NameAt(i) != nullptr)
            names.emplace_back(Code_Constant_NameAt(i));
    }
    for (const char* name : BuiltinVariableNameList())
        names.emplace_back(name);
    return names;
}

}  // namespace

std::string Pack_DidYouMean(const std::string& name, const std::vector<std::string>& candidates)
{
    const std::string nearest = Support_NearestName(name, candidates);
    // The nearest may be a resource's name from game.json: shown as every such name is.
    return nearest.empty() ? std::string() : "; did you mean " + Support_ShownText(nearest) + "?";
}

void Pack_CheckNames(CPackContext& ctx, const std::vector<const CodeNode*>& trees)
{
    SNameUses uses;
    for (size_t i = 0; i < trees.size(); ++i) {
        if (trees[i] != nullptr)
            CUseCollector(uses, i).Walk(*trees[i]);
    }
    const std::set<std::string> builtins = BuiltinVariableNames();
    const std::vector<CPackContext::SCodePiece>& pieces = ctx.CodePieces();
    // The first read of each name never set in each code text, by its place, so that the warnings
    // come in the order of the game's code.
    std::map<std::pair<size_t, int32_t>, int32_t> places;
    for (const auto& [id, reads] : uses.reads) {
        const char* name = Code_Variable_GetName(id);
        if (uses.defined.count(id) != 0 || uses.definedByName.count(name) != 0 || builtins.count(name) != 0)
            continue;
        std::set<size_t> warnedPieces;
        for (const SRead& read : reads) {
            if (read.piece < pieces.size() && warnedPieces.insert(read.piece).second)
                places.emplace(std::make_pair(read.piece, read.position), id);
        }
    }
    // Each name's text, made at its first warning: the first kPackNearestNamesSought names that
    // can get one are given the nearest name, each search costing the game's names once.
    std::vector<std::string> candidates;
    size_t sought = 0;
    std::map<int32_t, std::string> texts;
    auto textOf = [&](int32_t id) -> const std::string& {
        auto known = texts.find(id);
        if (known != texts.end())
            return known->second;
        const char* name = Code_Variable_GetName(id);
        std::string text = Pack_Quoted(name) + " is read but nothing in the game assigns or defines it";
        // A builtin function's name without a call reads a variable too.
        int32_t function = -1;
        if (Code_Function_Find(name, &function) && function < FUNCTION_SCRIPT_BASE) {
            text += "; " + std::string(name) + " is a builtin function: call it as " + name + "(...)";
        } else if (sought < kPackNearestNamesSought) {
            ++sought;
            if (candidates.empty())
                candidates = DefinedNames(ctx, uses);
            text += Pack_DidYouMean(name, candidates);
        }
        return texts.emplace(id, std::move(text)).first->second;
    };
    // The warnings come by piece and position: one cursor walks each piece's text once.
    std::optional<CPackCodeCursor> cursor;
    size_t cursorPiece = pieces.size();
    for (const auto& [place, id] : places) {
        if (place.first != cursorPiece) {
            cursor.emplace(pieces[place.first].source);
            cursorPiece = place.first;
        }
        ctx.WarnInCode(pieces[place.first], *cursor, place.second, textOf(id));
    }
}

}  // namespace packgame
