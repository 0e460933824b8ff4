// A fixed array of values addressed by slot number: the own variables of an instance, or the
// globals, of a game whose code is compiled into the program. Every slot starts as real 0; the
// array owns what its values hold and frees it with itself. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Value/Code_Value.h"

class IBuffer;

class CSlotArray {
public:
    CSlotArray() = default;
    ~CSlotArray() { Free(); }
    CSlotArray(const CSlotArray&) = delete;
    CSlotArray& operator=(const CSlotArray&) = delete;

    // Frees what is held and makes `count` slots of real 0 (none for a count of 0 or less).
    void Create(int32_t count);
    // Frees every value and the array; the count becomes 0.
    void Free();
    // Makes this array as many slots as `source` holds, each a copy of its value (an array value
    // becomes a private copy, as an instance copy's variables do).
    void CopyFrom(const CSlotArray& source);
    // The saved record: the count as a real value, then every slot's value record.
    void Save(IBuffer* buffer) const;
    // Reads a record. A stored count that differs from ours is warned about on the debug console;
    // the slots both have are read, the rest of the record is read and dropped, and slots the
    // record does not hold are left as they were. False for a damaged or truncated record.
    bool Load(IBuffer* buffer);

    ScriptValue* Values() const { return m_values.get(); }
    int32_t Count() const { return m_count; }

private:
    std::unique_ptr<ScriptValue[]> m_values;
    int32_t m_count = 0;
};
