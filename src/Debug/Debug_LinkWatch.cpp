// The debugger's watches: bytecode compiled by the debugger with the names it refers to, patched
// with this game's ids, checked and run on the instance and locals of the code the game is stopped
// in (a scratch instance when it is not). A watch whose references point outside its code, names
// an unknown function or fails the bytecode check is not run: its value is "Unable to evaluate".
// So is the value of one that raised an error as it ran, and of one that ran past what was left of
// the link's turn (a loop that never ends, a builtin that works for minutes): it is stopped then,
// as a request to end the game stops code, and the game goes on; the watches after it in the turn
// are not run. A value that would take the reply past what the link sends in one reply is not
// sent: "Unable to evaluate" too, and when not even that fits, the reply ends with the watches
// answered so far (its count says how many). After the values the reply gives each watch's reason,
// in order: why it could not be evaluated ("" when it was), the error's message for one that
// failed as it ran.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Buffer/Buffer_Interface.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_RunBound.h"
#include "Code/Code_Variable.h"
#include "Debug/Debug_Link.h"
#include "Debug/Debug_LinkReply.h"
#include "Debug/Debug_LinkTurn.h"
#include "Debug/Debug_Request.h"
#include "Debug/Debug_WatchScope.h"
#include "Networking/Networking_Framing.h"
#include "Networking/ZKSocket.h"
#include "Object/Instance_Main.h"
#include "Script/Script_Main.h"
#include "Services/Extension.h"
#include "VM/Code_VMBuffer.h"
#include "VM/VM_DebugWrite.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Variable.h"
#include "VM/VM_Verify.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

constexpr char kUnableToEvaluate[] = "Unable to evaluate";
constexpr uint32_t kWatchStringPush = 0xC0070000u;
constexpr uint32_t kVariableIdMask = 0x1FFFFFFFu;

constexpr char kOutsideTheCode[] = "a reference points outside the watch's code";


struct WatchCode {
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
    std::string unusable;  // why it is not run; the first reason met
};

void MarkUnusable(WatchCode* watch, const std::string& reason)
{
    if (watch->unusable.empty())
        watch->unusable = reason;
}

// The word after the instruction at `offset` (its operand): false when it lies outside the code.
bool OperandInside(const WatchCode& watch, uint32_t offset)
{
    return static_cast<uint64_t>(offset) + 8 <= watch.code.size();
}

// Names and their offsets: each name resolved, then each offset patched by `patch`. A name that
// does not resolve is an unknown `kind`.
template <typename Resolve, typename Patch>
void ApplyReferences(CDebugRequest* request, WatchCode* watch, const char* kind, Resolve resolve, Patch patch)
{
    const uint32_t names = request->U32();
    for (uint32_t n = 0; n < names && !request->Failed(); ++n) {
        const std::string name = request->String();
        const int32_t id = request->Failed() ? -1 : resolve(name.c_str());
        const uint32_t offsets = request->U32();
        for (uint32_t k = 0; k < offsets && !request->Failed(); ++k) {
            const uint32_t offset = request->U32();
            if (request->Failed())
                break;
            if (id == -1 || !OperandInside(*watch, offset)) {
                MarkUnusable(watch, id == -1 ? std::string("unknown ") + kind + " " + name : kOutsideTheCode);
                continue;
            }
            patch(watch, offset, id);
        }
    }
}

int32_t FunctionId(const char* name)
{
    int32_t id = -1;
    return Code_Function_Find(name, &id) ? id : -1;
}

void ReadWatch(CDebugRequest* request, WatchCode* watch)
{
    request->String();  // the expression's text
    const uint32_t size = request->U32();
    if (size > request->Left()) {
        request->Skip(size);  // fails
        return;
    }
    watch->code = request->Bytes(size);
    ApplyReferences(request, watch, "variable", Code_Variable_GetId, [](WatchCode* w, uint32_t offset, int32_t id) {
        const uint32_t word = Net_ReadWord(w->code.data() + offset + 4);
        Net_WriteWord(w->code.data() + offset + 4,
                      (word & ~kVariableIdMask) | (static_cast<uint32_t>(id) & kVariableIdMask));
    });
    ApplyReferences(request, watch, "function", FunctionId, [](WatchCode* w, uint32_t offset, int32_t id) {
        Net_WriteWord(w->code.data() + offset + 4, static_cast<uint32_t>(id));
    });
    const uint32_t strings = request->U32();
    for (uint32_t s = 0; s < strings && !request->Failed(); ++s)
        watch->strings.push_back(request->String());
    const uint32_t references = request->U32();
    for (uint32_t r = 0; r < references && !request->Failed(); ++r) {
        const uint32_t offset = request->U32();
        if (request->Failed())
            break;
        if (offset < 4 || !OperandInside(*watch, offset)) {
            MarkUnusable(watch, kOutsideTheCode);
            continue;
        }
        Net_WriteWord(watch->code.data() + offset - 4, kWatchStringPush);
    }
}

bool Verified(const WatchCode& watch)
{
    if (watch.code.empty() || watch.code.size() % 4 != 0 || watch.code.size() > INT32_MAX)
        return false;
    VMVerifyLimits limits;
    limits.watchStringCount = static_cast<int32_t>(watch.strings.size());
    limits.builtinCount = Code_Function_Count();
    limits.scriptCount = Script_Count();
    limits.builtinVariableCount = Variable_BuiltInCount();
    limits.userVariableCount = Code_Variable_Count();
    return VM_VerifyCode(watch.code.data(), static_cast<int32_t>(watch.code.size()), limits, nullptr, 0);
}

// The bytes of a string value's text (0 for any other kind, which VM_DebugWriteValue writes in a
// few bytes).
size_t TextSize(const ScriptValue& value)
{
    return value.Kind() == VALUE_STRING && value.text != nullptr ? std::strlen(value.text) : 0;
}

CGameInstance* ScratchInstance()
{
    static CGameInstance* scratch = new CGameInstance(0, 0, 0, 0, false);  // kept for the run
    return scratch;
}

std::string TurnText()
{
    return Debug_TurnBudgetText();
}

// Why a watch was stopped that ran `given` (what was left of the turn when it started).
std::string RanLong(std::chrono::milliseconds given)
{
    return Debug_RanLongText(given, "sent together");
}

// Why a watch was not run: the turn was spent.
std::string NotRun()
{
    return "not run: the watches before it took the " + TurnText() + " the watches sent together may run";
}

// Runs the code as an expression, for at most what is left of the turn; the string "Unable to
// evaluate" when it raised an error or ran out of time, whose reason it answers ("" when it ran to
// its value).
std::string RunWatch(VMBuffer* code, const std::vector<std::string>& strings, VMContext* stopped, ScriptValue* result)
{
    *result = ScriptValue::Real(0);
    const CDebugWatchScope quiet;

    std::vector<const char*> texts;
    for (const std::string& text : strings)
        texts.push_back(text.c_str());
    VM_SetWatchStrings(texts.data(), static_cast<int32_t>(texts.size()));
    CGameInstance* self = stopped != nullptr ? stopped->self : ScratchInstance();
    CGameInstance* other = stopped != nullptr ? stopped->other : ScratchInstance();
    VM_LendLocalsToNextRun(stopped != nullptr ? stopped->locals : nullptr);
    const std::chrono::milliseconds given = CDebugTurn::Left();
    CCodeRunBound bound{given};
    const bool ran = VM_Execute("watch", self, other, code, result, nullptr, nullptr);
    const bool ranOut = bound.Drop();
    VM_LendLocalsToNextRun(nullptr);
    VM_SetWatchStrings(nullptr, 0);
    if (ran && !g_WatchError)
        return std::string();
    ScriptValue::Free(result);
    *result = ScriptValue::String(kUnableToEvaluate);
    if (ranOut)
        return RanLong(given);
    const std::string message = Error_WatchErrorMessage();
    return message.empty() ? "its run was stopped" : message;
}

// The bytes a reason takes in the reply: its length, its text and the zero.
size_t ReasonSize(const std::string& reason)
{
    return 4 + reason.size() + 1;
}

// The reason of a value that does not fit in the reply.
std::string TooLarge(size_t text)
{
    const std::string limit = std::to_string(ZKSocket::kMaxQueued >> 20) + " MiB";
    return text > 0 ? "the string is " + std::to_string(text) + " bytes, more than the debugger's link sends in one reply (" +
                          limit + ")"
                    : "the values before it fill what the debugger's link sends in one reply (" + limit + ")";
}

}  // namespace

void DebugLink_EvaluateWatches(CDebugRequest* request, IBuffer* reply)
{
    const CDebugTurn turn;
    const uint32_t count = request->U32();
    const int32_t countAt = VM_DebugReserveU32(reply);
    uint32_t answered = 0;
    VMContext* const stopped = VM_CurrentContext();
    std::vector<std::string> reasons;
    size_t reasonBytes = 0;
    for (uint32_t i = 0; i < count && !request->Failed(); ++i) {
        const uint32_t tag = request->U32();
        WatchCode watch;
        ReadWatch(request, &watch);
        if (request->Failed())
            break;
        ScriptValue result = ScriptValue::String(kUnableToEvaluate);
        std::string reason = watch.unusable;
        if (reason.empty() && !Verified(watch))
            reason = "the watch's code does not pass the bytecode check";
        if (reason.empty() && CDebugTurn::Spent())
            reason = NotRun();
        if (reason.empty()) {
            ScriptValue::Free(&result);
            VMBuffer code(watch.code.data(), static_cast<int32_t>(watch.code.size()), false);
            reason = RunWatch(&code, watch.strings, stopped, &result);
        }
        // A value the connection cannot send would drop it: the watch says why instead, and when
        // not even that fits, the watches answered so far are the reply.
        constexpr size_t kValueWords = 16;  // the tag, the kind, the length and the zero, with room
        const auto fits = [&](size_t text, const std::string& why) {
            return static_cast<size_t>(reply->position) + kValueWords + text + reasonBytes + ReasonSize(why) <=
                   kDebugReplyLimit;
        };
        const size_t text = TextSize(result);
        if (!fits(text, reason)) {
            reason = TooLarge(text);
            ScriptValue::Free(&result);
            result = ScriptValue::String(kUnableToEvaluate);
            if (!fits(TextSize(result), reason)) {
                ScriptValue::Free(&result);
                break;
            }
        }
        VM_DebugWriteU32(reply, tag);
        VM_DebugWriteValue(reply, &result);
        ScriptValue::Free(&result);
        reasonBytes += ReasonSize(reason);
        reasons.push_back(std::move(reason));
        ++answered;
    }
    VM_DebugPatchU32(reply, countAt, answered);
    for (const std::string& reason : reasons)
        VM_DebugWriteText(reply, reason.c_str());
}

void DebugLink_RunWatchCode(VMBuffer* code, ScriptValue* result)
{
    const CDebugTurn turn;
    RunWatch(code, {}, VM_CurrentContext(), result);
}
