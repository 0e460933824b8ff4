/*
 * Walks what the loaded game binds to code ids and compares it use by use with the installed
 * program's table, stopping at the first mismatch. Runner_CheckCodeBindings passes one
 * CBindingCheck through the scripts, objects, rooms and time lines; each walk describes what it
 * finds as a CompiledCodeUse and hands it to Use, which marks the table entry as bound. Complete
 * has to come last, because its count is final only after all four walks. The text of the mismatch
 * stays in the checker until it is copied out.
 */
#include "Runner/Runner_CodeBindings.h"

#include <cstdio>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Object/Instance_World.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"

namespace {

constexpr size_t kNameSize = 256;

// Compares the uses of the loaded game one by one with the program's table.
class CBindingCheck {
public:
    // Keeps a reference to the program, which must outlive the checker, and starts with one unset
    // mark per table entry.
    explicit CBindingCheck(const CompiledProgram& program)
        : m_program(program), m_bound(static_cast<size_t>(program.tableCount), false)
    {
    }

    // One use bound to `codeId`; false (with the difference) when it is not the table's.
    bool Use(const CompiledCodeUse& use, int32_t codeId)
    {
        char name[kNameSize];
        // The expected name is made before the id is tested, so that the message for an id out of
        // range can still say which use had it.
        m_program.nameUse(use, name, sizeof name);
        if (codeId < 0 || codeId >= m_program.tableCount)
            return Differ("code entry %d is \"%s\", %s has entries 0 to %d", codeId, name, ProgramName(),
                          m_program.tableCount - 1);
        const CompiledCodeEntry& entry = m_program.table[codeId];
        // A matching name is not enough: a script needs an entry with a script function, the other
        // kinds one with an event function.
        const bool kindFits = use.kind == COMPILED_USE_SCRIPT ? entry.script != nullptr : entry.function != nullptr;
        // The null test must stay ahead of the comparison, since a std::string cannot be built
        // from nullptr.
        if (!kindFits || entry.name == nullptr || std::string(entry.name) != name)
            return Differ("code entry %d is \"%s\", %s expects \"%s\"", codeId, name, ProgramName(),
                          entry.name != nullptr ? entry.name : "");
        // Several uses may share an id, so only the first one counts. With a table of 3 entries
        // and uses bound to 0, 0 and 2, the count ends at 2 and Complete reports a difference.
        if (!m_bound[static_cast<size_t>(codeId)]) {
            m_bound[static_cast<size_t>(codeId)] = true;
            ++m_boundCount;
        }
        return true;
    }

    // After every use: the table's every entry must be bound.
    bool Complete()
    {
        if (m_boundCount == m_program.tableCount)
            return true;
        return Differ("the file binds %d code entries, %s has %d", m_boundCount, ProgramName(), m_program.tableCount);
    }

    const std::string& Difference() const { return m_difference; }

private:
    const char* ProgramName() const { return m_program.name != nullptr ? m_program.name : "the program"; }

    // Formats the message and returns false, so that a caller can return the result directly. A
    // message longer than the buffer is cut, not overrun.
    template <typename... Args> bool Differ(const char* format, Args... args)
    {
        char line[3 * kNameSize];
        std::snprintf(line, sizeof line, format, args...);
        m_difference = line;
        return false;
    }

    const CompiledProgram& m_program;
    std::vector<bool> m_bound;
    int32_t m_boundCount = 0;
    std::string m_difference;
};

// Turns a missing name into an empty one, so the use never carries nullptr from these lookups.
const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

bool CheckScripts(CBindingCheck& check)
{
    for (int32_t i = 0; i < Script_Count(); ++i) {
        const CScript* script = Script_GetScript(i);
        if (script != nullptr && !check.Use({COMPILED_USE_SCRIPT, Text(Script_GetName(i)), 0, 0}, script->codeId))
            return false;
    }
    return true;
}

bool CheckObjects(CBindingCheck& check)
{
    for (int32_t i = 0; i < Object_Count(); ++i) {
        const CObjectType* object = Object_FindByIndex(i);
        if (object == nullptr)
            continue;
        for (int32_t type = 0; type < OBJECT_EVENT_TYPES; ++type) {
            for (int32_t subtype = 0; subtype < object->SubtypeCount(type); ++subtype) {
                const CEvent* event = object->FindEvent(type, subtype);
                // An event without code binds no id, so it is passed over and does not count
                // towards the table.
                if (event != nullptr && event->code != nullptr &&
                    !check.Use({COMPILED_USE_EVENT, Text(object->GetName()), type, subtype}, event->code->codeId))
                    return false;
            }
        }
    }
    return true;
}

// A creation code of the creation-code table (index -1: none).
bool CheckCreationCode(CBindingCheck& check, int32_t index, const CompiledCodeUse& use)
{
    // An index that leads to no code counts as nothing to compare and passes; only code that is
    // found reaches Use.
    const CCode* code = index >= 0 ? Code_GetCode(index) : nullptr;
    return code == nullptr || check.Use(use, code->codeId);
}

bool CheckRooms(CBindingCheck& check)
{
    for (int32_t i = 0; i < Room_Count(); ++i) {
        const CGameRoom* room = Room_Get(i);
        if (room == nullptr)
            continue;
        if (!CheckCreationCode(check, room->creationCode, {COMPILED_USE_ROOM, room->name.c_str(), 0, 0}))
            return false;
        // The room's own creation code is already checked here; without an entry there are no
        // instances left to look at.
        if (room->Entry() == nullptr)
            continue;
        for (const RoomEntryInstance& instance : room->Entry()->instances) {
            if (!CheckCreationCode(check, instance.creationCode,
                                   {COMPILED_USE_INSTANCE, room->name.c_str(), 0, instance.id}))
                return false;
        }
    }
    return true;
}

bool CheckTimeLines(CBindingCheck& check)
{
    for (int32_t i = 0; i < TimeLine_Count(); ++i) {
        const CTimeLine* timeline = TimeLine_Get(i);
        if (timeline == nullptr)
            continue;
        for (int32_t k = 0; k < timeline->GetMomentCount(); ++k) {
            // The moment is looked up by its position k but named by its time: a first moment at
            // step 30 is described with 30, not 0.
            const TimeLineAction action = timeline->GetMomentEvent(k);
            if (action.event != nullptr && action.event->code != nullptr &&
                !check.Use({COMPILED_USE_MOMENT, Text(TimeLine_GetName(i)), 0, timeline->GetMomentTime(k)},
                           action.event->code->codeId))
                return false;
        }
    }
    return true;
}

}  // namespace

bool Runner_CheckCodeBindings(std::string* difference)
{
    const CompiledProgram* program = Code_GetCompiledProgram();
    if (program == nullptr || program->nameUse == nullptr)
        return true;
    CBindingCheck check(*program);
    if (CheckScripts(check) && CheckObjects(check) && CheckRooms(check) && CheckTimeLines(check) && check.Complete())
        return true;
    // The caller may pass nullptr when only the verdict matters; on success the string is left
    // untouched.
    if (difference != nullptr)
        *difference = check.Difference();
    return false;
}
