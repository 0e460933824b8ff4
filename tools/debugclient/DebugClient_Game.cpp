/*
 * Turns the runner's structure reply and a debug-information file into lookups between names, ids,
 * addresses, source lines and instruction offsets. ReadStructure fills the unit list first and
 * then gives units their addresses as later sections name them by id, so the order of the sections
 * matters. ReadDebugInfo keeps the file in memory and notes where two chunks lie; the line and
 * source lookups read that buffer anew on each call through EntryOf and WordAt. Pointers handed
 * out lead into the unit list or the buffer and hold as long as those stay unchanged.
 */
#include "DebugClient_Game.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Code/Code_Variable.h"
#include "DebugClient_Wire.h"
#include "Debug/Debug_Link.h"
#include "Runner/Runner_Container.h"
#include "Runner/Runner_ImageReader.h"
#include "Support/Support_ShownText.h"
#include "VM/VM_Lines.h"

namespace {

// Counts above this are taken for damage rather than read.
constexpr uint32_t kMostRecords = 1u << 24;

// Tests plain ASCII, so the result does not depend on the locale and a negative char is simply no
// word character.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Gives the address to each unit with this id and ignores an id that no unit has. The units must
// have been read by then; a later section naming the same id replaces the address.
void CClientGame::NameUnit(int32_t id, uint64_t address)
{
    for (ClientCodeUnit& unit : m_units) {
        if (unit.id == id)
            unit.address = address;
    }
}

bool CClientGame::ReadStructure(CWireReader* packet)
{
    if (packet->U32() != kDebugTagVersion)
        return false;
    packet->Skip(packet->U32());
    if (packet->U32() != kDebugTagCode)
        return false;
    const uint32_t units = packet->U32();
    for (uint32_t u = 0; u < units && u < kMostRecords && !packet->Failed(); ++u) {
        ClientCodeUnit unit;
        unit.id = packet->S32();
        unit.name = packet->String();
        unit.size = packet->U32();
        // The unit's code is stepped over, padded to whole words: a size of 10 skips (10 + 3) / 4
        // * 4 = 12 bytes, a size of 8 skips 8.
        packet->Skip((static_cast<size_t>(unit.size) + 3) / 4 * 4);
        m_units.push_back(unit);
    }
    if (packet->U32() != kDebugTagObjects)
        return false;
    const uint32_t objects = packet->U32();
    for (uint32_t o = 0; o < objects && o < kMostRecords && !packet->Failed(); ++o) {
        const int32_t index = packet->S32();
        packet->Skip(20);
        m_objects[index] = packet->String();
        for (int type = 0; type < kDebugSentEventTypes; ++type) {
            const uint32_t events = packet->U32();
            for (uint32_t e = 0; e < events && e < kMostRecords && !packet->Failed(); ++e) {
                packet->U32();
                // The id is read in a statement of its own because C++ does not fix the order in
                // which arguments are evaluated, and on the wire it stands before the address.
                const int32_t id = packet->S32();
                NameUnit(id, packet->U64());
                packet->String();
            }
        }
    }
    if (packet->U32() != kDebugTagScripts)
        return false;
    m_scriptCount = packet->U32();
    for (size_t s = 0; s < m_scriptCount && s < kMostRecords && !packet->Failed(); ++s) {
        const int32_t id = packet->S32();
        NameUnit(id, packet->U64());
        m_scriptNames.push_back(packet->String());
    }
    if (packet->U32() != kDebugTagFunctions)
        return false;
    for (uint32_t n = packet->U32(), i = 0; i < n && i < kMostRecords && !packet->Failed(); ++i)
        m_builtins.push_back(packet->String());
    for (uint32_t n = packet->U32(), i = 0; i < n && i < kMostRecords && !packet->Failed(); ++i)
        m_builtinVariables.push_back(packet->String());
    for (uint32_t n = packet->U32(), i = 0; i < n && i < kMostRecords && !packet->Failed(); ++i) {
        const int32_t id = packet->S32();
        m_userVariables[id] = packet->String();
    }
    packet->U64();
    // Nothing here is kept, but each string has its own length and must be read to reach the next
    // tag.
    for (uint32_t n = packet->U32(), i = 0; i < n && i < kMostRecords && !packet->Failed(); ++i)
        packet->String();
    if (packet->U32() != kDebugTagCreationCode)
        return false;
    for (uint32_t rooms = packet->U32(), r = 0; r < rooms && r < kMostRecords && !packet->Failed(); ++r) {
        packet->String();
        const int32_t id = packet->S32();
        // With an id of -1 no address follows; reading one would shift everything after it.
        if (id != -1)
            NameUnit(id, packet->U64());
        for (uint32_t n = packet->U32(), i = 0; i < n && i < kMostRecords && !packet->Failed(); ++i) {
            const int32_t instanceCode = packet->S32();
            NameUnit(instanceCode, packet->U64());
            packet->String();
            packet->U32();
        }
    }
    if (packet->U32() != kDebugTagTimelines)
        return false;
    for (uint32_t timelines = packet->U32(), t = 0; t < timelines && t < kMostRecords && !packet->Failed(); ++t) {
        packet->String();
        for (uint32_t n = packet->U32(), m = 0; m < n && m < kMostRecords && !packet->Failed(); ++m) {
            packet->U32();
            const int32_t id = packet->S32();
            NameUnit(id, packet->U64());
        }
    }
    return !packet->Failed();
}

bool CClientGame::ReadDebugInfo(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read " + Support_ShownText(path);
        return false;
    }
    // The whole file is kept, since the chunk offsets below and the offsets stored inside the
    // chunks are used as positions in it.
    m_debugInfo.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    CImageReader reader(m_debugInfo.data(), m_debugInfo.size(), "debug information");
    std::vector<ContainerChunk> chunks;
    if (!Container_Read(reader, &chunks)) {
        *error = Support_ShownText(path) + " is not a debug-information file";
        return false;
    }
    for (const ContainerChunk& chunk : chunks) {
        // An absent chunk leaves its size at the initial 0, for which EntryOf finds no entry, so
        // the file is still accepted.
        if (chunk.id == ChunkId("DBGI")) {
            m_linesAt = chunk.offset;
            m_linesSize = chunk.size;
        } else if (chunk.id == ChunkId("SCPT")) {
            m_sourcesAt = chunk.offset;
            m_sourcesSize = chunk.size;
        }
    }
    return true;
}

bool CClientGame::WordAt(size_t at, uint32_t* out) const
{
    // Comparing with the size first keeps the subtraction from wrapping. In a buffer of 10 bytes,
    // position 6 leaves 4 and is read, position 7 leaves 3 and is refused.
    if (at > m_debugInfo.size() || m_debugInfo.size() - at < 4)
        return false;
    std::memcpy(out, m_debugInfo.data() + at, 4);
    return true;
}

uint32_t CClientGame::EntryOf(size_t chunkAt, size_t chunkSize, int32_t id) const
{
    uint32_t count = 0, entry = 0;
    // A chunk begins with its count, followed by one word per id: entry 2 of a chunk at 100 is
    // read at 100 + 4 + 8 = 112. Negative ids are refused before the cast to unsigned.
    if (id < 0 || chunkSize < 4 || !WordAt(chunkAt, &count) || static_cast<uint32_t>(id) >= count ||
        !WordAt(chunkAt + 4 + 4 * static_cast<size_t>(id), &entry))
        return 0;
    return entry;
}

std::vector<CClientGame::LineRecord> CClientGame::LinesOf(int32_t id) const
{
    std::vector<LineRecord> records;
    auto word = [this](size_t at, uint32_t* out) { return WordAt(at, out); };
    const uint32_t entry = EntryOf(m_linesAt, m_linesSize, id);
    uint32_t words = 0;
    if (entry == 0 || !word(entry, &words))
        return records;
    // The entry's first word counts the words after it, two to a record. A count of 4 takes w = 0
    // and 2; testing w + 1 drops an odd last word and copes with a count of 0. A record past the
    // end of the file ends the list with what was read so far.
    for (uint32_t w = 0; w + 1 < words; w += 2) {
        LineRecord record{};
        if (!word(entry + 4 + 4 * static_cast<size_t>(w), &record.offset) ||
            !word(entry + 8 + 4 * static_cast<size_t>(w), &record.position))
            break;
        records.push_back(record);
    }
    return records;
}

// Follows the unit's entry to a word that holds the text's offset. The search for a zero byte
// makes sure the text ends inside the file, since callers use the result as a C string. The memory
// stays with m_debugInfo.
const char* CClientGame::SourceOf(int32_t id) const
{
    const size_t size = m_debugInfo.size();
    const uint32_t entry = EntryOf(m_sourcesAt, m_sourcesSize, id);
    uint32_t text = 0;
    if (entry == 0 || !WordAt(entry, &text) || text >= size ||
        std::memchr(m_debugInfo.data() + text, 0, size - text) == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(m_debugInfo.data() + text);
}

std::vector<const ClientCodeUnit*> CClientGame::UnitsByName(const std::string& name) const
{
    std::vector<const ClientCodeUnit*> units;
    for (const ClientCodeUnit& unit : m_units) {
        if (unit.name == name && unit.address != 0)
            units.push_back(&unit);
    }
    return units;
}

std::vector<const ClientCodeUnit*> CClientGame::NamedUnits() const
{
    std::vector<const ClientCodeUnit*> units;
    for (const ClientCodeUnit& unit : m_units) {
        if (unit.address != 0)
            units.push_back(&unit);
    }
    // A stable sort keeps units that share a name in the order the structure listed them.
    std::stable_sort(units.begin(), units.end(),
                     [](const ClientCodeUnit* a, const ClientCodeUnit* b) { return a->name < b->name; });
    return units;
}

// Takes the smallest and largest line over all records, which need not be in line order. Records
// at or past the unit's size do not count. Without a source the outputs are left untouched; with a
// source but no usable line both are -1.
bool CClientGame::LineRange(const ClientCodeUnit& unit, int32_t* first, int32_t* last) const
{
    const char* source = SourceOf(unit.id);
    if (source == nullptr)
        return false;
    *first = -1;
    *last = -1;
    for (const LineRecord& record : LinesOf(unit.id)) {
        const VMLineRecord at{record.offset, record.position};
        const int32_t line = record.offset < unit.size ? VM_GetSourceLine(&at, source) : -1;
        if (line <= 0)
            continue;
        if (*first < 0 || line < *first)
            *first = line;
        if (line > *last)
            *last = line;
    }
    return *first > 0;
}

const ClientCodeUnit* CClientGame::UnitByAddress(uint64_t address) const
{
    for (const ClientCodeUnit& unit : m_units) {
        // Address 0 marks a unit that no section has named, so it must not match.
        if (unit.address != 0 && unit.address == address)
            return &unit;
    }
    return nullptr;
}

int64_t CClientGame::LineOffset(const ClientCodeUnit& unit, int32_t line) const
{
    const char* source = SourceOf(unit.id);
    if (source == nullptr)
        return -1;
    int64_t best = -1;
    for (const LineRecord& record : LinesOf(unit.id)) {
        const VMLineRecord at{record.offset, record.position};
        // Several records may lie on one line and the lowest offset wins: 40 and 12 give 12. The
        // 64-bit result keeps -1 apart from every 32-bit offset.
        if (record.offset < unit.size && VM_GetSourceLine(&at, source) == line &&
            (best < 0 || record.offset < best))
            best = record.offset;
    }
    return best;
}

int32_t CClientGame::LineAt(const ClientCodeUnit& unit, uint32_t offset) const
{
    const char* source = SourceOf(unit.id);
    if (source == nullptr)
        return -1;
    const LineRecord* found = nullptr;
    // Held in a named vector because found points into it after the loop.
    const std::vector<LineRecord> records = LinesOf(unit.id);
    for (const LineRecord& record : records) {
        // Looks for the last record starting at or before the offset: with records at 0, 12 and
        // 40, offset 20 belongs to 12. Of equal offsets the later record is taken.
        if (record.offset <= offset && (found == nullptr || record.offset >= found->offset))
            found = &record;
    }
    if (found == nullptr)
        return -1;
    const VMLineRecord at{found->offset, found->position};
    return VM_GetSourceLine(&at, source);
}

std::vector<std::string> CClientGame::Locals(const ClientCodeUnit& unit) const
{
    std::vector<std::string> names;
    const char* source = SourceOf(unit.id);
    if (source == nullptr)
        return names;
    const std::string text = source;
    for (size_t at = text.find("var"); at != std::string::npos; at = text.find("var", at + 3)) {
        // The word must stand alone: "variable" and "myvar" are passed over, as is a "var" that
        // ends the text.
        if ((at > 0 && IsWordChar(text[at - 1])) || at + 3 >= text.size() || IsWordChar(text[at + 3]))
            continue;
        // The names up to the end of the declaration, separated by commas.
        const size_t end = text.find_first_of(";\n", at);
        // "var a, b = 2;" leaves " a, b = 2", which gives a and b. The end is at least at + 3, as
        // no letter of "var" is a separator, so the length cannot wrap.
        std::string declared = text.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
        std::stringstream parts(declared);
        for (std::string part; std::getline(parts, part, ',');) {
            const size_t first = part.find_first_not_of(" \t");
            if (first == std::string::npos)
                continue;
            size_t last = first;
            while (last < part.size() && IsWordChar(part[last]))
                ++last;
            if (last > first)
                names.push_back(part.substr(first, last - first));
        }
    }
    return names;
}

bool CClientGame::KnowsVariable(int32_t id) const
{
    // Ids from 0 up to USER_VARIABLE_FIRST_ID are positions in the built-in list; others, negative
    // ones included, are looked up in the map. VariableName splits them the same way, and the two
    // must agree.
    if (id >= 0 && id < USER_VARIABLE_FIRST_ID)
        return static_cast<size_t>(id) < m_builtinVariables.size();
    return m_userVariables.count(id) != 0;
}

std::string CClientGame::VariableName(int32_t id) const
{
    if (id >= 0 && id < USER_VARIABLE_FIRST_ID)
        return static_cast<size_t>(id) < m_builtinVariables.size() ? m_builtinVariables[static_cast<size_t>(id)] : "?";
    const auto found = m_userVariables.find(id);
    return found != m_userVariables.end() ? found->second : "?";
}

std::string CClientGame::ObjectName(int32_t index) const
{
    const auto found = m_objects.find(index);
    return found != m_objects.end() ? found->second : "?";
}

std::vector<int32_t> CClientGame::ObjectIndices() const
{
    std::vector<int32_t> indices;
    for (const auto& [index, name] : m_objects)
        indices.push_back(index);
    return indices;
}

int32_t CClientGame::ObjectIndex(const std::string& name) const
{
    // The map is walked by rising index, so of objects that share a name the lowest index is
    // returned.
    for (const auto& [index, objectName] : m_objects) {
        if (objectName == name)
            return index;
    }
    return -1;
}

std::string CClientGame::BuiltinName(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_builtins.size() ? m_builtins[static_cast<size_t>(index)] : "?";
}

std::string CClientGame::UnitNameById(int32_t id) const
{
    for (const ClientCodeUnit& unit : m_units) {
        if (unit.id == id)
            return unit.name;
    }
    return "?";
}
