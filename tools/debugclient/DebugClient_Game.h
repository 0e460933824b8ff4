// What the debugger knows of the game: from the game-structure reply the code units (id, name and
// the address the runner names them by), the objects and the scripts and the names of variables;
// from the debug-information file each code unit's line table and source, so that a source line
// becomes an instruction offset and back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CWireReader;

struct ClientCodeUnit {
    int32_t id = -1;
    std::string name;
    uint64_t address = 0;  // 0 until a section names it
    uint32_t size = 0;
};

class CClientGame {
public:
    // Reads the game-structure body; false when it is damaged.
    bool ReadStructure(CWireReader* packet);
    // Reads a ".zkdebug" file; false (with a message) when it cannot be used.
    bool ReadDebugInfo(const std::string& path, std::string* error);

    // Whether a debug-information file was read: without one no source line is known.
    bool HasDebugInfo() const { return !m_debugInfo.empty(); }
    // Every code unit of that name that the game names (the draw events of one object share one).
    std::vector<const ClientCodeUnit*> UnitsByName(const std::string& name) const;
    const ClientCodeUnit* UnitByAddress(uint64_t address) const;
    // The byte offset of the first instruction of a source line; -1 when the line has no code.
    int64_t LineOffset(const ClientCodeUnit& unit, int32_t line) const;
    // The source line of a code offset; -1 when unknown.
    int32_t LineAt(const ClientCodeUnit& unit, uint32_t offset) const;
    // The first and last source lines that hold code; false when the debug information has none.
    bool LineRange(const ClientCodeUnit& unit, int32_t* first, int32_t* last) const;
    // Every code unit the game names (those of its objects, scripts, rooms and timelines), by name.
    std::vector<const ClientCodeUnit*> NamedUnits() const;
    // The names a code unit's source declares with "var".
    std::vector<std::string> Locals(const ClientCodeUnit& unit) const;
    // The variable's name; "?" when the id is not known (KnowsVariable).
    std::string VariableName(int32_t id) const;
    bool KnowsVariable(int32_t id) const;
    // Takes the variable names of a game structure read later, which holds those the game made by
    // name since (variable_global_set, variable_local_set).
    void TakeVariableNames(const CClientGame& later) { m_userVariables = later.m_userVariables; }
    std::string ObjectName(int32_t index) const;
    // The index of every object, in order.
    std::vector<int32_t> ObjectIndices() const;
    // The first instance's object index by name, -1 when none.
    int32_t ObjectIndex(const std::string& name) const;
    std::string BuiltinName(int32_t index) const;
    std::string UnitNameById(int32_t id) const;

    size_t UnitCount() const { return m_units.size(); }
    size_t ObjectCount() const { return m_objects.size(); }
    size_t ScriptCount() const { return m_scriptCount; }
    // The names of the game's scripts, which watches may call.
    const std::vector<std::string>& ScriptNames() const { return m_scriptNames; }

private:
    struct LineRecord {
        uint32_t offset;
        uint32_t position;
    };
    void NameUnit(int32_t id, uint64_t address);
    // The u32 at a byte of the debug information; false past its end.
    bool WordAt(size_t at, uint32_t* out) const;
    // Entry `id` of a chunk's list (a byte offset), 0 when there is none.
    uint32_t EntryOf(size_t chunkAt, size_t chunkSize, int32_t id) const;
    std::vector<LineRecord> LinesOf(int32_t id) const;
    const char* SourceOf(int32_t id) const;

    std::vector<ClientCodeUnit> m_units;
    std::map<int32_t, std::string> m_objects;
    size_t m_scriptCount = 0;
    std::vector<std::string> m_scriptNames;
    std::vector<std::string> m_builtins;
    std::vector<std::string> m_builtinVariables;
    std::map<int32_t, std::string> m_userVariables;
    std::vector<uint8_t> m_debugInfo;
    size_t m_linesAt = 0, m_linesSize = 0, m_sourcesAt = 0, m_sourcesSize = 0;
};
