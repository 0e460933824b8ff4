// Slot arrays: creation, copy and the saved record.
#include "Variable/Variable_SlotArray.h"

#include <cmath>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Record.h"

namespace {

// Fewest bytes a value's record takes (its kind word).
constexpr int64_t kMinValueBytes = 4;

}  // namespace

// The header states the contract. On return m_count equals the slots in m_values, or the array is
// empty with a null pointer, and the other methods loop on m_count without testing the pointer.
void CSlotArray::Create(int32_t count)
{
    Free();
    if (count <= 0)
        return;
    m_values = std::make_unique<ScriptValue[]>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_values[i] = ScriptValue::Real(0.0);
    // Set last, so the count never covers a slot that is not yet a real.
    m_count = count;
}

void CSlotArray::Free()
{
    // The values are released while their storage still exists. On an array that is already empty
    // the loop does nothing, so a repeated Free does no harm.
    for (int32_t i = 0; i < m_count; ++i)
        ScriptValue::Free(&m_values[i]);
    m_values.reset();
    m_count = 0;
}

void CSlotArray::CopyFrom(const CSlotArray& source)
{
    // Without this test Create would free the very values that are about to be copied.
    if (&source == this)
        return;
    Create(source.m_count);
    for (int32_t i = 0; i < m_count; ++i)
        ScriptValue::Assign(&m_values[i], &source.m_values[i]);
}

void CSlotArray::Save(IBuffer* buffer) const
{
    if (buffer == nullptr)
        return;
    // The count is written as a value record like the slots, so Load reads it back with the same
    // Deserialise.
    const ScriptValue count = ScriptValue::Real(m_count);
    ScriptValue::Serialise(&count, buffer);
    for (int32_t i = 0; i < m_count; ++i)
        ScriptValue::Serialise(&m_values[i], buffer);
}

bool CSlotArray::Load(IBuffer* buffer)
{
    if (buffer == nullptr)
        return false;
    ScriptValue countValue = ScriptValue::Undefined();
    const bool read = ScriptValue::Deserialise(&countValue, buffer);
    // A count of any other kind becomes -1, which the test below rejects.
    const double real = countValue.Kind() == VALUE_REAL ? countValue.real : -1.0;
    ScriptValue::Free(&countValue);
    // A count the rest of the record cannot hold is damage, not a mismatch.
    if (!read || !std::isfinite(real) || real < 0 || real != std::floor(real) ||
        real > static_cast<double>(Buffer_BytesLeft(buffer) / kMinValueBytes))
        return false;
    const auto stored = static_cast<int32_t>(real);
    if (stored != m_count)
        DebugConsole.Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    // The loop follows the stored count so the buffer ends just past the record. With 5 stored and
    // 3 slots, records 3 and 4 go to `dropped`. A failure midway leaves the earlier slots already
    // overwritten.
    for (int32_t i = 0; i < stored; ++i) {
        ScriptValue dropped = ScriptValue::Undefined();
        const bool ok = ScriptValue::Deserialise(i < m_count ? &m_values[i] : &dropped, buffer);
        ScriptValue::Free(&dropped);
        if (!ok)
            return false;
    }
    return true;
}
