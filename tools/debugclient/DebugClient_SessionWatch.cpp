// The watch command: an expression compiled here and run in the game, and what its line adds about
// the instance variables it read (the instance stopped in lacking one, or a scratch instance read
// outside code and the object whose instances have the variable).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DebugClient_Session.h"
#include "DebugClient_Values.h"
#include "DebugClient_Watch.h"

bool CDebugSession::Watch(const std::string& expression, std::string* error)
{
    Stop stop;
    std::vector<std::pair<int32_t, int32_t>> instances;
    if (!Update(true, &stop, &instances, nullptr, error))
        return false;
    const std::vector<std::string> locals =
        stop.inCode && stop.unit != nullptr ? m_game.Locals(*stop.unit) : std::vector<std::string>();
    CWireWriter record;
    std::string constant;
    std::vector<std::string> instanceNames;
    std::string compileError;
    if (!DebugClient_CompileWatch(expression, locals, 1, &record, &constant, &instanceNames, &compileError)) {
        std::printf("%s = Unable to evaluate\n", expression.c_str());
        return true;
    }
    if (!constant.empty()) {
        std::printf("%s = %s\n", expression.c_str(), constant.c_str());
        return true;
    }
    CWireWriter payload;
    payload.U32(1).Raw(record.Bytes());
    CWireReader reply({});
    if (!m_link.SendPayload(DEBUG_WATCHES, payload.Bytes()) || !Reply(DEBUG_WATCHES, &reply, error))
        return false;
    reply.U32();
    reply.U32();
    uint64_t array = 0;
    std::string value = DebugClient_ReadValue(&reply, &array);
    if (reply.Failed()) {
        *error = "the watch reply is damaged";
        return false;
    }
    if (value == "\"Unable to evaluate\"")
        value = "Unable to evaluate";
    if (array != 0 && !ShowArrays({&value}, {array}, error))
        return false;
    std::string note;
    if (!WatchNote(stop, instanceNames, std::move(instances), &note, error))
        return false;
    std::printf("%s = %s%s\n", expression.c_str(), value.c_str(), note.c_str());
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
                    " has no variable " + name + ")";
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
    *note = " (no instance is running code: read in a scratch instance; " +
            (object.empty() ? "no instance has a variable " + names.front() : "write " + object + "." + names.front()) +
            ")";
    return true;
}

bool CDebugSession::FirstInstancesRunning(std::vector<std::pair<int32_t, int32_t>>* instances, std::string* error)
{
    CWireWriter records;
    uint32_t count = 0;
    for (const int32_t object : m_game.ObjectIndices()) {
        CWireWriter record;
        std::string constant;
        std::vector<std::string> names;
        std::string compileError;
        if (!DebugClient_CompileWatch("instance_find(" + std::to_string(object) + ", 0)", {},
                                      static_cast<uint32_t>(object), &record, &constant, &names, &compileError))
            continue;
        records.Raw(record.Bytes());
        ++count;
    }
    if (count == 0)
        return true;
    CWireWriter payload;
    payload.U32(count).Raw(records.Bytes());
    CWireReader reply({});
    if (!m_link.SendPayload(DEBUG_WATCHES, payload.Bytes()) || !Reply(DEBUG_WATCHES, &reply, error))
        return false;
    const uint32_t answered = reply.U32();
    for (uint32_t i = 0; i < answered && !reply.Failed(); ++i) {
        const auto object = static_cast<int32_t>(reply.U32());
        const std::string id = DebugClient_ReadValue(&reply);
        char* end = nullptr;
        const long value = std::strtol(id.c_str(), &end, 10);
        // noone (-4) when the object has no instance, "Unable to evaluate" when the call failed.
        if (end != id.c_str() && *end == '\0' && value > 0 && value <= INT32_MAX)
            instances->emplace_back(static_cast<int32_t>(value), object);
    }
    if (reply.Failed()) {
        *error = "the watch reply is damaged";
        return false;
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
