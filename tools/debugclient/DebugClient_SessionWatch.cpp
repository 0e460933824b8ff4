// The watch command: an expression compiled here and run in the game (or why it does not compile),
// and what its line adds about the variables it read: the instance stopped in lacking one, or a
// scratch instance read outside code and the object whose instances have the variable; a global
// variable the game does not have.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DebugClient_Say.h"
#include "DebugClient_Session.h"
#include "DebugClient_Values.h"
#include "DebugClient_Watch.h"
#include "Support/Support_ShownText.h"

bool CDebugSession::Watch(const std::string& expression, std::string* error)
{
    Stop stop;
    std::vector<std::pair<int32_t, int32_t>> instances;
    if (!Update(true, &stop, &instances, nullptr, error))
        return false;
    const std::vector<std::string> locals =
        stop.inCode && stop.unit != nullptr ? m_game.Locals(*stop.unit) : std::vector<std::string>();
    const std::string shown = Support_ShownText(expression);
    CompiledWatch compiled;
    if (!DebugClient_CompileWatch(expression, locals, 1, &compiled))
        return DebugClient_Answer(shown + " = Unable to evaluate (" + Support_ShownText(compiled.error) + ")");
    if (!compiled.constant.empty())
        return DebugClient_Answer(shown + " = " + compiled.constant);
    // Asked before the watch runs, so that nothing the watch does can change the answer.
    std::string globalNote;
    if (!GlobalNote(compiled.globalNames, &globalNote, error))
        return false;
    CWireWriter payload;
    payload.U32(1).Raw(compiled.record.Bytes());
    CWireReader reply({});
    if (!Sent(m_link.SendPayload(DEBUG_WATCHES, payload.Bytes()), error) || !Reply(DEBUG_WATCHES, &reply, error))
        return false;
    reply.U32();
    reply.U32();
    uint64_t array = 0;
    std::string value = DebugClient_ReadValue(&reply, &array);
    // After the values, why each watch could not be evaluated ("" when it was).
    const std::string reason = reply.String();
    if (reply.Failed()) {
        *error = "the watch reply is damaged";
        return false;
    }
    if (!reason.empty())
        return DebugClient_Answer(shown + " = Unable to evaluate (" + Support_ShownText(reason) + ")");
    if (array != 0 && !ShowArrays({&value}, {array}, error))
        return false;
    std::string note;
    if (!WatchNote(stop, compiled.instanceNames, std::move(instances), &note, error))
        return false;
    return DebugClient_Answer(shown + " = " + value + note + globalNote);
}

bool CDebugSession::AskGame(const std::vector<std::pair<uint32_t, std::string>>& expressions, GameAnswers* answers,
                            std::string* error)
{
    CWireWriter records;
    uint32_t count = 0;
    for (const auto& [tag, expression] : expressions) {
        CompiledWatch watch;
        if (!DebugClient_CompileWatch(expression, {}, tag, &watch))
            continue;
        records.Raw(watch.record.Bytes());
        ++count;
    }
    if (count == 0)
        return true;
    CWireWriter payload;
    payload.U32(count).Raw(records.Bytes());
    CWireReader reply({});
    if (!Sent(m_link.SendPayload(DEBUG_WATCHES, payload.Bytes()), error) || !Reply(DEBUG_WATCHES, &reply, error))
        return false;
    const uint32_t answered = reply.U32();
    for (uint32_t i = 0; i < answered && !reply.Failed(); ++i) {
        const uint32_t tag = reply.U32();
        answers->emplace_back(tag, DebugClient_ReadValue(&reply));
    }
    if (reply.Failed()) {
        *error = "the watch reply is damaged";
        return false;
    }
    return true;
}

bool CDebugSession::GlobalNote(const std::vector<std::string>& names, std::string* note, std::string* error)
{
    note->clear();
    std::vector<std::pair<uint32_t, std::string>> checks;
    // A name is an identifier: quoted, it is a string constant.
    for (uint32_t i = 0; i < names.size(); ++i)
        checks.emplace_back(i, "variable_global_exists(\"" + names[i] + "\")");
    GameAnswers answers;
    if (!AskGame(checks, &answers, error))
        return false;
    for (const auto& [tag, exists] : answers) {
        if (exists == "0" && tag < names.size()) {
            *note = " (the game has no global variable " + Support_ShownText(names[tag]) + ")";
            break;
        }
    }
    return true;
}

bool CDebugSession::WatchNote(const Stop& stop, const std::vector<std::string>& names,
                              std::vector<std::pair<int32_t, int32_t>> instances, std::string* note, std::string* error)
{
    note->clear();
    if (names.empty())
        return true;
    if (stop.inCode) {
        // An instance variable the instance lacks reads as 0: the line says it is not there.
        std::vector<InstanceRecord> records;
        if (!InstanceRecords({stop.self}, &records, error))
            return false;
        if (records.empty() || !records.front().found)
            return true;
        const InstanceRecord& record = records.front();
        for (const std::string& name : names) {
            if (HasVariable(record, name))
                continue;
            *note = " (instance " + std::to_string(stop.self) + " of " + m_game.ObjectName(record.object) +
                    " has no variable " + Support_ShownText(name) + ")";
            return true;
        }
        return true;
    }
    // Outside code the runner reads the instance's variables in a scratch instance, whose values
    // are nobody's: the line says so and how to read a real instance's.
    if (!stop.paused && !FirstInstancesRunning(&instances, error))
        return false;
    std::string object;
    if (!HolderOf(names.front(), std::move(instances), &object, error))
        return false;
    const std::string name = Support_ShownText(names.front());
    *note = " (no instance is running code: read in a scratch instance; " +
            (object.empty() ? "no instance has a variable " + name : "write " + object + "." + name) + ")";
    return true;
}

bool CDebugSession::FirstInstancesRunning(std::vector<std::pair<int32_t, int32_t>>* instances, std::string* error)
{
    std::vector<std::pair<uint32_t, std::string>> finds;
    for (const int32_t object : m_game.ObjectIndices())
        finds.emplace_back(static_cast<uint32_t>(object), "instance_find(" + std::to_string(object) + ", 0)");
    GameAnswers answers;
    if (!AskGame(finds, &answers, error))
        return false;
    for (const auto& [object, id] : answers) {
        char* end = nullptr;
        const long value = std::strtol(id.c_str(), &end, 10);
        // noone (-4) when the object has no instance, "Unable to evaluate" when the call failed.
        if (end != id.c_str() && *end == '\0' && value > 0 && value <= INT32_MAX)
            instances->emplace_back(static_cast<int32_t>(value), static_cast<int32_t>(object));
    }
    return true;
}

bool CDebugSession::HolderOf(const std::string& variable, std::vector<std::pair<int32_t, int32_t>> instances,
                             std::string* object, std::string* error)
{
    object->clear();
    // The first instance of each object, by id: an object's instances have the same variables.
    std::sort(instances.begin(), instances.end());
    std::vector<std::pair<int32_t, int32_t>> firsts;
    for (const auto& instance : instances) {
        const auto sameObject = [&](const auto& first) { return first.second == instance.second; };
        if (std::none_of(firsts.begin(), firsts.end(), sameObject))
            firsts.push_back(instance);
    }
    if (firsts.empty())
        return true;
    if (DebugClient_IsInstanceBuiltin(variable)) {
        *object = m_game.ObjectName(firsts.front().second);
        return true;
    }
    std::vector<int32_t> ids;
    for (const auto& [id, of] : firsts)
        ids.push_back(id);
    std::vector<InstanceRecord> records;
    if (!InstanceRecords(ids, &records, error))
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].found && HasVariable(records[i], variable)) {
            *object = m_game.ObjectName(firsts[i].second);
            return true;
        }
    }
    return true;
}
