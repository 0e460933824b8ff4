/*
 * Builds joined and repeated texts, each builder testing the length before it allocates, so a
 * refusal leaves nothing to free and a returned text belongs to the caller.
 */
#include "Value/Code_ValueJoin.h"

#include <cstring>

#include "Value/Code_Value.h"
#include "Platform/MemoryManager.h"

bool Value_TextFits(uint64_t length)
{
    return length <= VALUE_TEXT_LIMIT;
}

bool Value_JoinFits(uint64_t left, uint64_t right)
{
    // The first test keeps the subtraction from wrapping below zero; adding the two sides instead
    // could overflow to a small sum.
    return left <= VALUE_TEXT_LIMIT && right <= VALUE_TEXT_LIMIT - left;
}

char* Value_JoinTexts(const char* left, size_t leftLength, const char* right, size_t rightLength)
{
    if (!Value_JoinFits(leftLength, rightLength))
        return nullptr;
    auto* text = static_cast<char*>(MEM_ALLOC(leftLength + rightLength + 1));
    if (leftLength != 0)
        std::memcpy(text, left, leftLength);
    if (rightLength != 0)
        std::memcpy(text + leftLength, right, rightLength);
    text[leftLength + rightLength] = '\0';
    return text;
}

char* Value_RepeatText(const char* text, size_t length, uint64_t count)
{
    if (count == 0 || length == 0)
        return MEM_STRDUP("");
    // Dividing avoids an overflowing product: for length 3 the quotient is 22369621, which passes
    // with 67108863 bytes, and one more copy is refused.
    if (count > VALUE_TEXT_LIMIT / length)
        return nullptr;
    const size_t total = length * static_cast<size_t>(count);
    auto* result = static_cast<char*>(MEM_ALLOC(total + 1));
    for (size_t at = 0; at < total; at += length)
        std::memcpy(result + at, text, length);
    result[total] = '\0';
    return result;
}
