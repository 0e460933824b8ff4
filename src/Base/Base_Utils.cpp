/*
 * Holds texts in memory manager blocks and trims them, with substring search and real truncation
 * beside. Moves empty their source and Adopt is where a held block gets replaced, so each block
 * keeps one owner; VCL_Trim fills a holder through the same rule.
 */
#include "Base/Base_Utils.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Base/Base_Numeric.h"
#include "Platform/MemoryManager.h"

StringHolder::~StringHolder()
{
    MEM_FREE(m_text);
}

StringHolder::StringHolder(StringHolder&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}

StringHolder& StringHolder::operator=(StringHolder&& other) noexcept
{
    // On a self-move the exchange would null m_text before Adopt saw it, and the block would leak.
    if (this != &other)
        Adopt(std::exchange(other.m_text, nullptr));
    return *this;
}

void StringHolder::Adopt(char* block)
{
    // Freeing the block already held would leave m_text dangling.
    if (block == m_text)
        return;
    MEM_FREE(m_text);
    m_text = block;
}

namespace {

bool IsTrimmedByte(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

const char* VCL_Trim(StringHolder& holder, const char* text)
{
    if (text == nullptr) {
        holder.Clear();
        return nullptr;
    }
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsTrimmedByte(*begin))
        ++begin;
    while (end > begin && IsTrimmedByte(end[-1]))
        --end;
    size_t length = static_cast<size_t>(end - begin);

    char* block = holder.Block();
    if (block == nullptr || MemoryManager::GetSize(block) < length + 1) {
        // Fill the new block before the old one goes: text may lie inside it.
        block = static_cast<char*>(MEM_ALLOC(length + 1));
        std::memcpy(block, begin, length);
        block[length] = '\0';
        holder.Adopt(block);
    } else {
        // The ranges can overlap when text points into this block, as when "  ab" moves down two
        // bytes.
        std::memmove(block, begin, length);
        block[length] = '\0';
    }
    return holder.Get();
}

int VCL_Pos(const char* sub, const char* text)
{
    if (sub == nullptr || text == nullptr || sub[0] == '\0')
        return 0;
    const char* found = std::strstr(text, sub);
    // Finding "b" in "abc" gives offset 1, so position 2.
    return found == nullptr ? 0 : static_cast<int>(found - text) + 1;
}

void VCL_Shutdown() {}

int32_t VCL_Truncate(double x)
{
    return Num_TruncateOrLowest32(x);
}
