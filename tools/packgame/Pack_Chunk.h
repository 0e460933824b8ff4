// One chunk of the data file being built: an id, a growing little-endian payload and the
// places in it that hold string references or offsets, filled in when the file is laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace packgame {

class CPackChunk;

// A position inside a chunk's payload; it becomes an absolute file offset once the file is laid
// out. A label without a chunk stands for "none" and is written as offset 0.
struct SPackLabel {
    const CPackChunk* chunk = nullptr;
    uint32_t pos = 0;
};

class CPackChunk {
public:
    explicit CPackChunk(const char* id);

    const char* Id() const { return m_id; }
    uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }
    const std::vector<uint8_t>& Data() const { return m_data; }
    SPackLabel Here() const { return SPackLabel{this, Size()}; }
    SPackLabel At(uint32_t pos) const { return SPackLabel{this, pos}; }

    void U8(uint8_t value);
    void U16(uint16_t value);
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U64(uint64_t value);
    void F32(float value);
    void F64(double value);
    void Bytes(const void* data, size_t size);
    // Zero bytes until the payload size is a multiple of `alignment`.
    void Align(uint32_t alignment);

    // u32: the offset of the first character of `text` in the string chunk.
    void String(const std::string& text);
    // u32: the absolute file offset of `target` (0 for a label without a chunk).
    void Offset(SPackLabel target);
    // u32 placeholder; returns its position for SetU32 / SetOffset.
    uint32_t Reserve32();
    void SetU32(uint32_t pos, uint32_t value);
    void SetOffset(uint32_t pos, SPackLabel target);

    // Resource list: u32 count, then count u32 offsets (0 until set). Returns the position of the
    // first slot; SetListEntry(first, i) points slot i at the current end of the payload.
    uint32_t BeginList(uint32_t count);
    void SetListEntry(uint32_t firstSlot, uint32_t index) { SetOffset(firstSlot + 4 * index, Here()); }

    struct SStringRef {
        uint32_t pos;
        std::string text;
    };
    struct SOffsetRef {
        uint32_t pos;
        SPackLabel target;
    };
    const std::vector<SStringRef>& StringRefs() const { return m_strings; }
    const std::vector<SOffsetRef>& OffsetRefs() const { return m_offsets; }
    // Used by the layout pass to write resolved values.
    void Patch32(uint32_t pos, uint32_t value) { SetU32(pos, value); }

private:
    char m_id[5];
    std::vector<uint8_t> m_data;
    std::vector<SStringRef> m_strings;
    std::vector<SOffsetRef> m_offsets;
};

}  // namespace packgame
