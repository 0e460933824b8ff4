/*
 * Carries out the debugger's commands, one text line at a time, over the link to the runner. Run
 * splits the line and picks a handler, which sends a request, decodes the reply in wire order and
 * prints the answer. A handler returns false, with an error text, when the link or a reply failed,
 * and true for a mere mistake by the user, so the session goes on. Status and update replies also
 * carry console output, and status replies a profile; both are collected in members until a
 * command asks for them.
 */
#include "DebugClient_Session.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

#include "Debug/Debug_Link.h"
#include "DebugClient_Say.h"
#include "DebugClient_Values.h"
#include "DebugClient_Watch.h"
#include "Support/Support_ShownText.h"

namespace {

// Sent in place of a code address when the game is paused outside code.
constexpr uint64_t kNotInCode = ~0ull;
// Why the session ends when the runner closed the link (it ended, or dropped this debugger).
constexpr char kGone[] = "the runner is gone: it closed the link";
// An instance record: id, object index, then 62 four-byte fields (x and y first) and its variables.
constexpr int kInstanceFields = 62;
constexpr int kWaitTurnMs = 20;
// A profile id is a category times this step plus an index: 600003 is category 6, index 3.
constexpr uint32_t kCategoryStep = 100000;

constexpr uint32_t kProfilePhaseCategory = 6;

// The position in this table is the phase index from the profile id, so the order must stay as it
// is.
const char* const kPhaseNames[16] = {
    "Run_CollisionEvents", "CGameInstance::Collides", "CGameInstance::ComputeBoundingBox", "Run_StepEvents",
    "Run_MotionStep", "CPhysicsWorld::Step", "Run_ApplyDeferredChanges", "Run_AlarmEvents", "Run_MouseEvents",
    "Run_OtherEvents", "Particle_UpdateAll", "Room_Draw", "Room_DrawView", "Graphics::Flush", "CSprite::DrawExt",
    "CSprite::Draw",
};

// Reads a count and then an id and a value for each variable. A failed read ends the loop and
// returns what was read so far, so the caller has to test Failed itself.
ClientVariables ReadVariables(CWireReader* reply)
{
    ClientVariables variables;
    const uint32_t count = reply->U32();
    for (uint32_t i = 0; i < count && !reply->Failed(); ++i) {
        ClientVariable variable;
        variable.id = reply->S32();
        variable.text = DebugClient_ReadValue(reply, &variable.array);
        variables.push_back(std::move(variable));
    }
    return variables;
}

// One record of an instances reply: the id (all ones for an instance the game does not have), the
// id again and the object, the fields from x and y on, then the variables.
bool ReadInstance(CWireReader* reply, InstanceRecord* record)
{
    // For an instance that was not found this one word is the whole record, and the next record
    // follows at once.
    record->found = reply->U32() != 0xFFFFFFFFu;
    if (record->found) {
        reply->Skip(4);  // the id again
        record->object = reply->S32();
        record->x = reply->F32();
        record->y = reply->F32();
        // Of the 62 fields x and y are already read, so 60 * 4 = 240 bytes remain before the
        // variables.
        reply->Skip(4 * (kInstanceFields - 2));
        record->variables = ReadVariables(reply);
    }
    return !reply->Failed();
}

// What the user typed, quoted as an answer shows it.
std::string Quoted(const std::string& typed)
{
    return "\"" + Support_ShownText(typed) + "\"";
}

// Values without ids, unlike those of ReadVariables. They are decoded and dropped, because what
// follows them is reached by reading each one to its end.
void SkipValues(CWireReader* reply)
{
    const uint32_t count = reply->U32();
    for (uint32_t i = 0; i < count && !reply->Failed(); ++i)
        DebugClient_ReadValue(reply);
}

// The first line of a report that says something (not blank, not a rule of one character).
std::string FirstTextLine(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // A line made of one repeated character, such as "-----", has nothing differing from its
        // first character and is passed over, unless that character is a letter or digit, as in
        // "aaa". An empty line fails both tests.
        if (line.find_first_not_of(line.empty() ? ' ' : line[0]) != std::string::npos ||
            (!line.empty() && std::isalnum(static_cast<unsigned char>(line[0]))))
            return line;
    }
    return std::string();
}

// "NAME:LINE" split; false when it is not that.
bool SplitPlace(const std::string& where, std::string* name, int32_t* line)
{
    // The last colon splits the text, so the name may hold colons itself.
    const size_t colon = where.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    char* end = nullptr;
    const long value = std::strtol(where.c_str() + colon + 1, &end, 10);
    // Refuses a missing number, as in "name:", and trailing text, as in "name:12x". The outputs
    // are written after all tests have passed.
    if (end == where.c_str() + colon + 1 || *end != '\0' || value <= 0 || value > INT32_MAX)
        return false;
    *name = where.substr(0, colon);
    *line = static_cast<int32_t>(value);
    return true;
}

}  // namespace

std::string CDebugSession::WithinTimeout() const
{
    return "within " + DebugClient_FormatReal(m_options.timeoutS) + " s (--timeout)";
}

// Wait compares an error with this text to recognise a timeout, so Reply has to report one in
// exactly these words.
std::string CDebugSession::NoReply() const
{
    return "no reply from the runner " + WithinTimeout();
}

bool CDebugSession::Sent(bool sent, std::string* error)
{
    if (!sent)
        *error = kGone;
    return sent;
}

// Waits for the reply to one command. A waitS of 0 or less means the session's own timeout, so a
// caller with no time left must not call this. A closed link is told apart from a slow runner by
// the error text.
bool CDebugSession::Reply(uint32_t command, CWireReader* body, std::string* error, double waitS)
{
    if (m_link.Reply(command, waitS > 0 ? waitS : m_options.timeoutS, body))
        return true;
    *error = m_link.Closed() ? kGone : NoReply();
    return false;
}

// Fills whichever game object it is given: Attach passes the session's own, KnowNames a temporary
// one. On failure the object may be partly filled.
bool CDebugSession::ReadStructure(CClientGame* game, std::string* error)
{
    CWireReader packet({});
    if (!Sent(m_link.SendPlain(DEBUG_GAME_STRUCTURE), error) || !Reply(DEBUG_GAME_STRUCTURE, &packet, error))
        return false;
    if (!game->ReadStructure(&packet)) {
        *error = "the game structure is damaged";
        return false;
    }
    return true;
}

bool CDebugSession::Attach(std::string* error)
{
    if (!m_link.Attach(m_options.host, m_options.port, m_options.timeoutS)) {
        *error = "cannot attach to " + Support_ShownText(m_options.host) + ":" + std::to_string(m_options.port) + " " +
                 WithinTimeout();
        return false;
    }
    if (!ReadStructure(&m_game, error))
        return false;
    // Without the option the session goes on and merely knows no lines; a file that was named but
    // cannot be used makes the attach fail.
    if (!m_options.debugInfo.empty() && !m_game.ReadDebugInfo(m_options.debugInfo, error))
        return false;
    DebugClient_DeclareGame(m_game);
    DebugClient_Say("attached: " + std::to_string(m_game.UnitCount()) + " code units, " +
                    std::to_string(m_game.ObjectCount()) + " objects, " + std::to_string(m_game.ScriptCount()) +
                    " scripts");
    return true;
}

bool CDebugSession::Status(uint32_t profiling, CWireReader* reply, std::string* error)
{
    if (!Sent(m_link.SendPlain(DEBUG_STATUS, 0, profiling), error) || !Reply(DEBUG_STATUS, reply, error))
        return false;
    // The first four words are dropped here; the status command in Run reads the same reply itself
    // because it shows three of them.
    reply->U32();
    reply->U32();
    reply->U32();
    reply->U32();
    m_output += reply->String();
    // The runner starts its profile over with every status reply: what it carries is kept.
    if (!m_profile.Read(reply)) {
        *error = "the profile is damaged";
        return false;
    }
    return true;
}

// Fetches the contents of arrays and writes each over the text it belongs to. texts and arrays run
// in parallel, entry for entry, and the strings pointed to must outlive the call.
bool CDebugSession::ShowArrays(std::vector<std::string*> texts, const std::vector<uint64_t>& arrays,
                               std::string* error)
{
    CWireWriter payload;
    payload.U32(static_cast<uint32_t>(arrays.size()));
    for (const uint64_t array : arrays)
        payload.U64(array).U32(0);
    CWireReader reply({});
    if (!Sent(m_link.SendPayload(DEBUG_ARRAYS, payload.Bytes()), error) || !Reply(DEBUG_ARRAYS, &reply, error))
        return false;
    const uint32_t count = reply.U32();
    for (uint32_t i = 0; i < count && i < texts.size() && !reply.Failed(); ++i)
        *texts[i] = DebugClient_ReadArray(&reply);
    // More arrays than were asked for cannot be matched to a text and count as damage; fewer are
    // accepted and handled below.
    if (reply.Failed() || count > texts.size()) {
        *error = "the arrays reply is damaged";
        return false;
    }
    // A reply the runner ended early (its turn spent, or its size at the link's bound) holds the
    // first arrays asked for; the others are shown as not sent rather than losing the session.
    for (size_t i = count; i < texts.size(); ++i)
        *texts[i] = "(not sent: the runner's reply ended before this array)";
    return true;
}

// Asks for the game's state and reads the reply strictly in wire order, including parts nobody
// wants, since their lengths vary. The globals and instances pointers may be null; their data is
// then read and dropped.
bool CDebugSession::Update(bool withInstances, Stop* stop, std::vector<std::pair<int32_t, int32_t>>* instances,
                           ClientVariables* globals, std::string* error, double waitS)
{
    CWireReader reply({});
    if (!Sent(m_link.SendPlain(DEBUG_UPDATE, withInstances ? 1 : 0), error) || !Reply(DEBUG_UPDATE, &reply, error, waitS))
        return false;
    stop->paused = reply.U32() != 0;
    reply.U32();
    // For a running game the rest is not read, and the globals and instances of the caller stay as
    // they were.
    if (!stop->paused)
        return !reply.Failed();
    const uint64_t code = reply.U64();
    stop->inCode = code != kNotInCode;
    if (stop->inCode) {
        // The unit is null when the address is not in the structure; Wait treats that as an error.
        stop->unit = m_game.UnitByAddress(code);
        stop->pc = reply.U32();
        stop->self = reply.S32();
        reply.U32();
        stop->locals = ReadVariables(&reply);
        // One more instance record: 8 bytes for id and object and 62 * 4 = 248 for the fields, 256
        // in all, followed by its variables.
        reply.Skip(8 + 4 * kInstanceFields);
        ReadVariables(&reply);
        SkipValues(&reply);
        const uint32_t frames = reply.U32();
        for (uint32_t f = 0; f < frames && !reply.Failed(); ++f) {
            reply.Skip(20);
            SkipValues(&reply);
            ReadVariables(&reply);
        }
    }
    // Read even when the caller wants no globals, because the console output, the instance list
    // and the error text come after them.
    ClientVariables allGlobals = ReadVariables(&reply);
    if (globals != nullptr)
        *globals = std::move(allGlobals);
    m_output += reply.String();
    reply.Skip(24);
    const uint32_t count = reply.U32();
    for (uint32_t i = 0; i < count && !reply.Failed(); ++i) {
        const int32_t id = reply.S32();
        const int32_t object = reply.S32();
        if (instances != nullptr)
            instances->emplace_back(id, object);
    }
    stop->error = reply.String();
    if (reply.Failed()) {
        *error = "the update is damaged";
        return false;
    }
    return true;
}

// Asks for updates again and again until the game is paused in code or the deadline passes. A
// pause outside code does not count, and the polling goes on.
bool CDebugSession::Wait(std::string* error)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_options.timeoutS));
    const std::string didNotStop = "the game did not stop in code " + WithinTimeout();
    for (;;) {
        // Each update's reply is waited for only until the wait's own end; one still owed then
        // means the game did not stop in time.
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        Stop stop;
        // The test of left comes first because Reply would take 0 or less as the full timeout.
        // With a timeout of 5 s and 4.9 s gone, the update gets 0.1 s.
        if (left <= 0 || !Update(false, &stop, nullptr, nullptr, error, left)) {
            // A timeout at the deadline is reported as the game not stopping; other errors, such
            // as a closed link, keep their own text.
            if (left <= 0 || (*error == NoReply() && Clock::now() >= deadline))
                *error = didNotStop;
            return false;
        }
        if (stop.paused && stop.inCode) {
            if (stop.unit == nullptr) {
                *error = "stopped in code the game structure does not name";
                return false;
            }
            // Without the debug information no line is known, and none is shown.
            const int32_t line = m_game.LineAt(*stop.unit, stop.pc);
            DebugClient_Say("stopped " + stop.unit->name + (line > 0 ? ":" + std::to_string(line) : ""));
            if (!stop.error.empty())
                DebugClient_Say("error: " + FirstTextLine(stop.error));
            return true;
        }
        // Sleeps one turn, cut short at the deadline so that the wait does not overrun it.
        std::this_thread::sleep_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(kWaitTurnMs)));
    }
}

// Sets or clears a breakpoint on a source line in each unit of that name. Mistakes in the request
// are answered and leave the session running; no reply from the runner is awaited after sending.
bool CDebugSession::Breakpoint(const std::string& where, bool set, std::string* error)
{
    std::string name;
    int32_t line = 0;
    if (!SplitPlace(where, &name, &line))
        return DebugClient_Answer("expected NAME:LINE, not " + Quoted(where));
    const std::vector<const ClientCodeUnit*> units = m_game.UnitsByName(name);
    if (units.empty())
        return DebugClient_Answer("no such code unit " + Support_ShownText(name) + " (units lists them)");
    if (!m_game.HasDebugInfo())
        return DebugClient_Answer("lines need the debug-information file: --debuginfo FILE.zkdebug, written by packgame beside "
                      "the data file");
    // Units that share a name (the draw events of one object) each take the breakpoint.
    CWireWriter places;
    // The entries are built apart from the payload because their count goes first and is known
    // after the loop, which leaves out units without code on the line.
    std::vector<int64_t> offsets;
    for (const ClientCodeUnit* unit : units) {
        const int64_t offset = m_game.LineOffset(*unit, line);
        if (offset < 0)
            continue;
        // The runner is given the unit's address plus the offset within its code, then 1 to set or
        // 0 to clear.
        places.U64(unit->address + static_cast<uint64_t>(offset)).U32(set ? 1 : 0);
        offsets.push_back(offset);
    }
    if (offsets.empty())
        return DebugClient_Answer("no code on line " + std::to_string(line) + " of " + Support_ShownText(name));
    CWireWriter payload;
    payload.U32(static_cast<uint32_t>(offsets.size())).Raw(places.Bytes());
    if (!Sent(m_link.SendPayload(DEBUG_BREAKPOINTS, payload.Bytes()), error))
        return false;
    const std::string place = Support_ShownText(name) + ":" + std::to_string(line);
    for (const int64_t offset : offsets) {
        char hex[24];
        // The offset is shown in hexadecimal, 28 as +0x1c, with a line for each unit that took the
        // breakpoint. Clearing prints a single line for them all.
        std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(offset));
        if (set)
            DebugClient_Say("breakpoint " + place + " at +0x" + hex);
    }
    if (!set)
        DebugClient_Say("cleared " + place);
    return true;
}

// Makes sure that variable ids can be shown by name. The structure is requested again if at least
// one id is unknown, and just its variable names are taken over, so unit pointers into m_game stay
// valid. An id still unknown afterwards is shown as "?" and is no error.
bool CDebugSession::KnowNames(const ClientVariables& variables, std::string* error)
{
    const auto unknown = [this](const ClientVariable& variable) { return !m_game.KnowsVariable(variable.id); };
    if (std::none_of(variables.begin(), variables.end(), unknown))
        return true;
    CClientGame later;
    if (!ReadStructure(&later, error))
        return false;
    m_game.TakeVariableNames(later);
    return true;
}

// Compares by name, so ids the game has added since attaching must have gone through KnowNames
// first, as InstanceRecords does.
bool CDebugSession::HasVariable(const InstanceRecord& record, const std::string& name) const
{
    const auto named = [&](const ClientVariable& held) { return m_game.VariableName(held.id) == name; };
    return DebugClient_IsInstanceBuiltin(name) || std::any_of(record.variables.begin(), record.variables.end(), named);
}

// Requests several instances at once and appends their records in the order of the ids. The reply
// may hold fewer records than were asked for, so callers must check the size before they index.
bool CDebugSession::InstanceRecords(const std::vector<int32_t>& ids, std::vector<InstanceRecord>* records,
                                    std::string* error)
{
    CWireWriter payload;
    payload.U32(static_cast<uint32_t>(ids.size()));
    for (const int32_t id : ids)
        payload.U32(static_cast<uint32_t>(id));
    CWireReader reply({});
    if (!Sent(m_link.SendPayload(DEBUG_INSTANCES, payload.Bytes()), error) || !Reply(DEBUG_INSTANCES, &reply, error))
        return false;
    const uint32_t count = reply.U32();
    for (uint32_t i = 0; i < count && i < ids.size(); ++i) {
        InstanceRecord record;
        if (!ReadInstance(&reply, &record)) {
            *error = "the instance reply is damaged";
            return false;
        }
        records->push_back(std::move(record));
    }
    for (const InstanceRecord& record : *records) {
        if (!KnowNames(record.variables, error))
            return false;
    }
    return true;
}

bool CDebugSession::Instances(std::string* error)
{
    Stop stop;
    std::vector<std::pair<int32_t, int32_t>> instances;
    if (!Update(true, &stop, &instances, nullptr, error))
        return false;
    if (!stop.paused)
        return DebugClient_Answer("the game is running: pause it first");
    // Pairs sort by their first member, so the list is ordered by instance id.
    std::sort(instances.begin(), instances.end());
    for (const auto& [id, object] : instances)
        DebugClient_Say("instance " + std::to_string(id) + " " + m_game.ObjectName(object));
    return true;
}

// Takes its own copy because array texts are replaced in place: texts points into the variables,
// which must not grow or move until ShowArrays is done.
bool CDebugSession::PrintVariables(ClientVariables variables, std::string* error)
{
    std::vector<std::string*> texts;
    std::vector<uint64_t> arrays;
    for (ClientVariable& variable : variables) {
        if (variable.array != 0) {
            texts.push_back(&variable.text);
            arrays.push_back(variable.array);
        }
    }
    if (!arrays.empty() && !ShowArrays(texts, arrays, error))
        return false;
    // The map orders the output by name; of variables that share a name the last one is shown.
    std::map<std::string, std::string> byName;
    for (const ClientVariable& variable : variables)
        byName[m_game.VariableName(variable.id)] = variable.text;
    for (const auto& [name, value] : byName)
        DebugClient_Say(name + " = " + value);
    return true;
}

bool CDebugSession::Vars(const std::string& which, std::string* error)
{
    char* end = nullptr;
    long id = std::strtol(which.c_str(), &end, 10);
    // "12" is read to its end and is an id; "12a" or "wall" stops early and is taken as an object
    // name. Empty text needs its own test, as it also ends at the zero byte.
    if (which.empty() || *end != '\0') {
        Stop stop;
        std::vector<std::pair<int32_t, int32_t>> instances;
        if (!Update(true, &stop, &instances, nullptr, error))
            return false;
        const int32_t object = m_game.ObjectIndex(which);
        std::sort(instances.begin(), instances.end());
        id = -1;
        for (const auto& [instance, of] : instances) {
            if (of == object) {
                // The list was sorted just before, so the first match is the object's instance
                // with the lowest id.
                id = instance;
                break;
            }
        }
        if (id < 0)
            return DebugClient_Answer("no instance of " + Support_ShownText(which));
    }
    std::vector<InstanceRecord> records;
    if (!InstanceRecords({static_cast<int32_t>(id)}, &records, error))
        return false;
    if (records.empty()) {
        *error = "the instance reply is damaged";
        return false;
    }
    InstanceRecord& record = records.front();
    if (!record.found)
        return DebugClient_Answer("no instance " + Support_ShownText(which));
    // x and y come from the record's fixed fields, not its variables, and are therefore printed
    // apart and first.
    DebugClient_Say("x = " + DebugClient_FormatReal(record.x));
    DebugClient_Say("y = " + DebugClient_FormatReal(record.y));
    return PrintVariables(std::move(record.variables), error);
}

bool CDebugSession::Globals(std::string* error)
{
    Stop stop;
    ClientVariables globals;
    if (!Update(false, &stop, nullptr, &globals, error))
        return false;
    if (!stop.paused)
        return DebugClient_Answer("the game is running: pause it first");
    if (!KnowNames(globals, error))
        return false;
    return PrintVariables(std::move(globals), error);
}

bool CDebugSession::Profile(const std::string& argument, std::string* error)
{
    if (argument == "on" || argument == "off") {
        m_profiling = argument == "on";
        CWireReader reply({});
        if (!Status(m_profiling ? 1 : 0, &reply, error))
            return false;
        // Switched on, the profile starts from here.
        if (m_profiling)
            m_profile.Clear();
        DebugClient_Say("profiling " + argument);
        return true;
    }
    if (!argument.empty())
        return DebugClient_Answer("profile takes on, off or nothing");
    CWireReader reply({});
    // The current setting is sent along because each status request carries it; a plain 0 would
    // ask for profiling to be off.
    if (!Status(m_profiling ? 1 : 0, &reply, error))
        return false;
    m_profile.PrintAndClear([this](uint32_t id) {
        const uint32_t category = id / kCategoryStep;
        const auto index = static_cast<int32_t>(id % kCategoryStep);
        // Category 0 is a built-in function and 6 a phase; the remainder of any other category is
        // looked up as a code unit id. Thus 600011 gives category 6 and index 11, shown as "phase
        // Room_Draw".
        if (category == 0)
            return m_game.BuiltinName(index);
        if (category == kProfilePhaseCategory)
            return std::string("phase ") + (index < 16 ? kPhaseNames[index] : "?");
        return m_game.UnitNameById(index);
    });
    return true;
}

bool CDebugSession::Sleep(const std::string& milliseconds)
{
    constexpr long kLongestSleepMs = 24L * 3600 * 1000;
    char* end = nullptr;
    // strtol sets errno when the number overflows but does not reset it, so an old value has to be
    // cleared first.
    errno = 0;
    const long wait = std::strtol(milliseconds.c_str(), &end, 10);
    if (milliseconds.empty() || *end != '\0' || errno != 0 || wait < 0 || wait > kLongestSleepMs)
        return DebugClient_Answer("sleep takes milliseconds from 0 to " + std::to_string(kLongestSleepMs) + ", not " +
                      Quoted(milliseconds));
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    return true;
}

// Lists the units that have an address, sorted by name. Where LineRange finds no lines, the name
// stands alone.
bool CDebugSession::Units()
{
    for (const ClientCodeUnit* unit : m_game.NamedUnits()) {
        int32_t first = 0, last = 0;
        const bool lines = m_game.LineRange(*unit, &first, &last);
        DebugClient_Say("unit " + unit->name +
                        (lines ? " lines " + std::to_string(first) + "-" + std::to_string(last) : ""));
    }
    return true;
}

// Splits a command line into its first word and the trimmed rest, then runs the matching handler.
// False ends in an error text for the caller; an empty line or an unknown command returns true.
bool CDebugSession::Run(const std::string& line, std::string* error)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words, rest);
    rest.erase(0, rest.find_first_not_of(" \t"));
    // Also strips a carriage return from input with Windows line ends. If nothing but blanks is
    // left, npos + 1 wraps to 0 and the whole text is erased.
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    if (command.empty())
        return true;
    if (command == "attach")
        return Attach(error);
    if (command == "sleep")
        return Sleep(rest);
    // The commands above work without a link; those below need one, so a new command belongs on
    // the right side of this test.
    if (!m_link.IsAttached())
        return DebugClient_Answer("not attached");
    // Sends a command that has no reply. The text is printed as soon as the send succeeds, so
    // "paused" means that the request went out.
    auto plain = [&](uint32_t code, uint32_t argument, const char* said) {
        if (!Sent(m_link.SendPlain(code, argument), error))
            return false;
        if (said != nullptr)
            DebugClient_Say(said);
        return true;
    };
    if (command == "run")
        return plain(DEBUG_RUN, 0, "running");
    if (command == "pause")
        return plain(DEBUG_PAUSE, 0, "paused");
    if (command == "restart")
        return plain(DEBUG_RESTART, 0, "restarting");
    if (command == "break" || command == "clear")
        return Breakpoint(rest, command == "break", error);
    if (command == "wait")
        return Wait(error);
    if (command == "step") {
        static const std::map<std::string, uint32_t> kKinds = {{"into", 0}, {"over", 1}, {"out", 2}};
        const auto kind = kKinds.find(rest);
        if (kind == kKinds.end())
            return DebugClient_Answer("step takes into, over or out");
        // Nothing is said here, as Wait prints the place where the step ends.
        return plain(DEBUG_STEP, kind->second, nullptr) && Wait(error);
    }
    if (command == "watch")
        return Watch(rest, error);
    if (command == "instances")
        return Instances(error);
    if (command == "vars")
        return Vars(rest, error);
    if (command == "globals")
        return Globals(error);
    if (command == "profile")
        return Profile(rest, error);
    if (command == "units")
        return Units();
    if (command == "status") {
        CWireReader reply({});
        if (!Sent(m_link.SendPlain(DEBUG_STATUS, 0, m_profiling ? 1 : 0), error) || !Reply(DEBUG_STATUS, &reply, error))
            return false;
        const uint32_t paused = reply.U32();
        reply.U32();
        const int32_t fps = reply.S32();
        const uint32_t memory = reply.U32();
        // Output and profile are kept here as in Status, so asking for the frame rate loses
        // neither.
        m_output += reply.String();
        if (!m_profile.Read(&reply)) {
            *error = "the status reply is damaged";
            return false;
        }
        DebugClient_Say("paused " + std::to_string(paused) + " fps " + std::to_string(fps) + " memory " +
                        std::to_string(memory));
        return true;
    }
    if (command == "output") {
        CWireReader reply({});
        if (!Status(m_profiling ? 1 : 0, &reply, error))
            return false;
        // Prints what earlier status and update replies left behind together with the text just
        // fetched, then empties the store so that nothing is shown twice.
        std::istringstream lines(m_output);
        for (std::string text; std::getline(lines, text);) {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            DebugClient_Say(text);
        }
        m_output.clear();
        return true;
    }
    if (command == "detach") {
        m_link.Detach();
        DebugClient_Say("detached");
        return true;
    }
    return DebugClient_Answer("unknown command " + Quoted(command) + " (debugclient --help lists them)");
}

// Returns a string literal, which the caller must not free. The text is kept by hand beside Run,
// so a command added or changed there needs its line here too.
const char* CDebugSession::CommandHelp()
{
    return "commands, one a line on the standard input:\n"
           "  attach                 connect and read the game's structure\n"
           "  units                  the game's code units: \"unit NAME lines FIRST-LAST\"\n"
           "  run, pause, restart    let the game run, pause it, restart it\n"
           "  break NAME:LINE        a breakpoint on a line of a code unit; clear NAME:LINE removes it\n"
           "  wait                   wait until the game stops in code: \"stopped NAME:LINE\"\n"
           "                         (\"stopped NAME\" without --debuginfo)\n"
           "  step into|over|out     step, then wait\n"
           "  watch EXPR             evaluate EXPR in the game: \"EXPR = VALUE\"\n"
           "  instances              the active instances (paused)\n"
           "  vars ID|OBJECT         an instance's variables\n"
           "  globals                the global variables (paused)\n"
           "  profile on|off         switch the profiler: \"profiling on\", \"profiling off\"\n"
           "  profile                the frames measured since the last profile command, as a call tree\n"
           "  status                 \"paused P fps F memory M\"\n"
           "  output                 the console text the game wrote since it was last asked\n"
           "  sleep MS               wait MS milliseconds (at most a day)\n"
           "  detach                 leave; the game runs on\n";
}
