// Small utilities of the base module: an owning text holder, trimming, substring position and
// the double-to-integer conversion.
#pragma once

#include <cstdint>

// Owns one zero-terminated text allocated by the memory manager, or none.
class StringHolder {
public:
    StringHolder() = default;
    ~StringHolder();
    StringHolder(const StringHolder&) = delete;
    StringHolder& operator=(const StringHolder&) = delete;
    StringHolder(StringHolder&& other) noexcept;
    StringHolder& operator=(StringHolder&& other) noexcept;

    const char* Get() const { return m_text; }
    // The owned block itself, for reuse by the routines that fill the holder.
    char* Block() const { return m_text; }
    // Takes ownership of a block of the memory manager; the previous block is freed unless it is
    // the same one.
    void Adopt(char* block);
    void Clear() { Adopt(nullptr); }

private:
    char* m_text = nullptr;
};

// Sets the holder to a copy of text without its leading and trailing blanks and control bytes
// (unsigned value at most 0x20; bytes of UTF-8 characters are kept) and answers the holder's text.
// An empty or all-blank text gives the empty string; a null text clears the holder and answers
// nullptr. The holder's old block is reused when it is large enough; text may point into it.
const char* VCL_Trim(StringHolder& holder, const char* text);

// 1-based position of the first occurrence of sub in text; 0 when absent, when either is null
// or when sub is empty.
int VCL_Pos(const char* sub, const char* text);

// Called by the shutdown sequence; the base module holds nothing to release.
void VCL_Shutdown();

// The double truncated toward zero; NaN and values outside the int32 range give INT32_MIN, the
// processor's "integer indefinite" answer, instead of undefined behaviour.
int32_t VCL_Truncate(double x);
