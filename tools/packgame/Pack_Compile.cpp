#include "packgame/Pack_Extensions.h"
#include "packgame/Pack_Compile.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Stop.h"
#include "Code/Code_Tree.h"
#include "Code/Code_Variable.h"
#include "Code/VM_Gen.h"
#include "VM/VM_Verify.h"
#include "Platform/MemoryManager.h"
#include "Corvantix/Runner_Functions.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"
#include "packgame/Pack_CodeQuote.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_NameCheck.h"
#include "packgame/Pack_QuietStdout.h"
#include "packgame/Pack_Stop.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

// The context whose names answer resource lookups while a game compiles.
const CPackContext* s_names = nullptr;

// Resource names in the order the runner looks them up; sounds answer for audio assets too.
int32_t FindResource(const char* name)
{
    static constexpr EPackKind kOrder[] = {EPackKind::Object,     EPackKind::Sprite, EPackKind::Sound,
                                           EPackKind::Background, EPackKind::Path,   EPackKind::Font,
                                           EPackKind::Timeline,   EPackKind::Script, EPackKind::Room,
                                           EPackKind::Shader};
    if (s_names == nullptr || name == nullptr)
        return -1;
    for (const EPackKind kind : kOrder) {
        const int index = s_names->Find(kind, name);
        if (index >= 0)
            return index;
    }
    return -1;
}

// The builtin library, once for the process: again only when its first builtin is gone (the table
// was emptied since) or when it registered none.
void RegisterBuiltins()
{
    static std::string s_firstName;
    int32_t id = -1;
    if (!s_firstName.empty() && Code_Function_Find(s_firstName.c_str(), &id))
        return;
    const int32_t before = Code_Function_Count();
    {
        CQuietStdout quiet;
        InitCVLFunctions();
    }
    const BuiltinEntry* first = Code_Function_Count() > before ? Code_Function_Get(before) : nullptr;
    s_firstName = first != nullptr ? first->name : "";
}

// What the compiler binds names to while a game compiles; everything is put back afterwards.
class CCompileNames {
public:
    CCompileNames(const CPackContext& ctx, const SPackGameOptions& options) : m_constants(Code_Constant_Count())
    {
        RegisterBuiltins();
        if (m_constants == 0)
            Code_Constant_Init();
        s_names = &ctx;
        Code_Constant_SetResourceLookup(FindResource);
        std::vector<const char*> names;
        std::vector<const char*> values;
        for (const auto& [name, value] : options.constants) {
            names.push_back(name.c_str());
            values.push_back(value.c_str());
        }
        m_ok = Code_Constant_Prepare(names.data(), values.data(), static_cast<int32_t>(names.size()));
        InstallScripts(ctx.Names(EPackKind::Script));
        Variable_CreateGlobals();
        Error_ClearFlag();
    }
    ~CCompileNames()
    {
        Script_FreeAll();
        Variable_CreateGlobals();
        Code_Constant_SetResourceLookup(nullptr);
        s_names = nullptr;
        Code_Constant_Truncate(m_constants);
        Error_ClearFlag();
    }
    CCompileNames(const CCompileNames&) = delete;
    CCompileNames& operator=(const CCompileNames&) = delete;

    bool Ok() const { return m_ok; }

private:
    // Scripts without code: calls bind to them by index, as they will in the runner.
    static void InstallScripts(const std::vector<std::string>& scriptNames)
    {
        std::vector<CScript*> scripts;
        std::vector<char*> names;
        for (const std::string& name : scriptNames) {
            names.push_back(MEM_STRDUP(name.c_str()));
            scripts.push_back(new CScript());
            scripts.back()->name = names.back();
        }
        Script_ReplaceTable(scripts.data(), names.data(), static_cast<int32_t>(scripts.size()));
    }

    int32_t m_constants;
    bool m_ok = true;
};

// String constants become the first entries of the string chunk.
class CPackStrings : public IVMGenStrings {
public:
    explicit CPackStrings(CPackContext& ctx) : m_ctx(ctx) {}
    int32_t Intern(const char* text) override { return m_ctx.CodeString(text != nullptr ? text : ""); }

private:
    CPackContext& m_ctx;
};

// Every name a call may name: the builtins, the game's scripts and its extension functions.
std::vector<std::string> CallableNames(const CPackContext& ctx)
{
    std::vector<std::string> names = ctx.Names(EPackKind::Script);
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const BuiltinEntry* entry = Code_Function_Get(i);
        if (entry != nullptr && entry->name[0] != '\0')
            names.emplace_back(entry->name);
    }
    if (ctx.extensions) {
        for (const SPackExtensionPackage& package : ctx.extensions->packages) {
            for (const SPackExtensionFile& file : package.files) {
                for (const SPackExtensionFunction& function : file.functions)
                    names.push_back(function.name);
            }
        }
    }
    return names;
}

// A compile error of the piece: its place as the warnings give it (the file the code came from,
// line and column), the compiler's message, a likely name for an unknown function, and the line.
bool FailPiece(CPackContext& ctx, const CPackContext::SCodePiece& piece)
{
    const int32_t position = Error_GetLastCompilePosition();
    if (position < 0)
        return ctx.Fail(piece.key, Error_GetLastText());
    std::string message = Error_GetLastCompileMessage();
    static const std::string kUnknownCall = "Unknown function or script: ";
    if (message.compare(0, kUnknownCall.size(), kUnknownCall) == 0)
        message += Pack_DidYouMean(message.substr(kUnknownCall.size()), CallableNames(ctx));
    return ctx.FailInCode(piece, position, message + Pack_QuotedCodeLine(piece.source, position));
}

// The load-time check that the runner will run over the code, with the names known now.
bool CheckCode(CPackContext& ctx, const CPackContext::SCodePiece& piece, const VMWriteBuffer& code)
{
    VMVerifyLimits limits;
    limits.stringCount = static_cast<int32_t>(ctx.CodeStrings().size());
    limits.builtinVariableCount = Variable_BuiltInCount();
    limits.userVariableCount = Code_Variable_Count();
    limits.builtinCount = Code_Function_Count();
    limits.scriptCount = Script_Count();
    limits.extensionCount = ctx.extensions ? ctx.extensions->highestId + 1 : 0;
    char error[256] = "";
    if (VM_VerifyCode(code.data, code.Written(), limits, error, sizeof error))
        return true;
    return ctx.Fail(piece.key, std::string("internal error: the compiled code fails its check: ") + error);
}

}  // namespace

bool Pack_CompileCode(CPackContext& ctx, const SPackGameOptions& options, std::vector<PackBytecode>& code)
{
    code.clear();
    CCompileNames names(ctx, options);
    CPackExtensionNames extensionNames(ctx);
    if (!names.Ok())
        return ctx.Fail("constants", "a constant could not be defined");

    // Every tree first: a globalvar declaration in any piece makes the name global in all.
    const std::vector<CPackContext::SCodePiece>& pieces = ctx.CodePieces();
    std::vector<std::unique_ptr<CCode>> units;
    for (const CPackContext::SCodePiece& piece : pieces) {
        if (Code_StopRequested())
            return ctx.FailText(kPackStoppedText);
        units.push_back(std::make_unique<CCode>(piece.source.c_str(), false));
        units.back()->SetName(piece.name.c_str());
        if (!Code_CompileTree(units.back().get()))
            return FailPiece(ctx, piece);
        VMGen_DeclareGlobals(*units.back()->tree);
    }
    std::vector<const CodeNode*> trees;
    for (const std::unique_ptr<CCode>& unit : units)
        trees.push_back(unit->tree);
    Pack_CheckNames(ctx, trees);
    ctx.codeLines.clear();
    CPackStrings strings(ctx);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (Code_StopRequested())
            return ctx.FailText(kPackStoppedText);
        VMGen gen(units[i].get(), &strings);
        gen.declaredGlobalsAsGlobal = true;
        if (!VMGen_Program(&gen, *units[i]->tree))
            return FailPiece(ctx, pieces[i]);
        if (!CheckCode(ctx, pieces[i], *gen.code))
            return false;
        const auto* words = reinterpret_cast<const uint32_t*>(gen.code->data);
        code.emplace_back(words, words + gen.code->Written() / 4);
        const auto* lines = reinterpret_cast<const uint32_t*>(gen.lines->data);
        ctx.codeLines.emplace_back(lines, lines + gen.lines->Written() / 4);
    }
    return true;
}

bool Pack_WriteCode(CPackContext& ctx, const SPackGameOptions& options)
{
    std::vector<PackBytecode> code;
    return Pack_CompileCode(ctx, options, code) && Pack_WriteCodeChunks(ctx, code);
}

}  // namespace packgame
