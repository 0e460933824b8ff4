// Particle data records written into a script's buffer at its position, which is left where it
// was: the data lies after the position for the script to read.
#include <vector>

#include "Buffer/Buffer_Interface.h"
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/Physics_World.h"

namespace {

// Writes the records of particles first to end - 1 as aligned 32-bit elements (each field is
// one or two of them); nothing for a range outside 0..count.
void FillParticleData(const CParticleSystem& system, float scale, IBuffer* buffer, uint32_t fields, int32_t first,
                      int32_t end)
{
    if (buffer == nullptr || first < 0 || first >= system.Count() || end < first || end > system.Count())
        return;
    std::vector<uint8_t> bytes(ParticleData_RecordSize(fields) * static_cast<size_t>(end - first));
    const size_t written = ParticleData_Write(system, fields, first, end, scale, bytes);
    const int32_t position = buffer->position;
    const int32_t wrapOffset = buffer->wrapOffset;
    for (size_t at = 0; at + 4 <= written; at += 4) {
        const uint32_t word = bytes[at] | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
                              (uint32_t{bytes[at + 3]} << 24);
        const ScriptValue value = ScriptValue::Real(word);
        if (buffer->Write(BUFFER_U32, &value) != kBufferOk)
            break;
    }
    buffer->Seek(0, position);
    buffer->wrapOffset = wrapOffset;
}

}  // namespace

void CPhysicsWorld::GetParticleData(IBuffer* buffer, uint32_t fields) const
{
    FillParticleData(m_particles, m_scale, buffer, fields, 0, m_particles.Count());
}

void CPhysicsWorld::GetParticleDataParticle(int32_t index, IBuffer* buffer, uint32_t fields) const
{
    if (index < 0 || index >= m_particles.Count())
        return;
    FillParticleData(m_particles, m_scale, buffer, fields, index, index + 1);
}

void CPhysicsWorld::GetParticleGroupData(int32_t group, IBuffer* buffer, uint32_t fields) const
{
    if (!m_particles.GroupExists(group))
        return;
    const int32_t first = m_particles.GroupFirst(group);
    FillParticleData(m_particles, m_scale, buffer, fields, first, first + m_particles.GroupCount(group));
}
