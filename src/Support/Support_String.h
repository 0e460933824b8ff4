// Text helpers shared across the engine: concatenation into a managed block, UTF-8 / UTF-16
// conversion, the "#" line-break convention of texts shown to the user, and a power-of-two test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Joins up to ten texts, skipping null and empty ones, into `block` (a memory-manager block or
// nullptr), which is resized with MemoryManager::ReAlloc: it may move and never shrinks. Any text
// may be the block itself or lie inside it. Answers the joined text, or nullptr (with the block
// untouched) when every text is null or empty.
char* String_Concat(char* block, const char* s1, const char* s2 = nullptr, const char* s3 = nullptr,
                    const char* s4 = nullptr, const char* s5 = nullptr, const char* s6 = nullptr,
                    const char* s7 = nullptr, const char* s8 = nullptr, const char* s9 = nullptr,
                    const char* s10 = nullptr);

// UTF-8 to UTF-16. Each ill-formed part of the input becomes U+FFFD. A null text gives "".
std::u16string String_ToWide(const char* text);
std::u16string String_ToWide(std::string_view text);
// UTF-16 to UTF-8. Each unpaired surrogate becomes U+FFFD. A null text gives "".
std::string String_FromWide(const char16_t* wide);
std::string String_FromWide(std::u16string_view wide);

// Rewrites a zero-terminated UTF-8 text in place: "#" becomes a carriage return, "\#" becomes "#".
// Answers the number of characters written; ill-formed UTF-8 is kept byte for byte and each
// ill-formed part counts as one character. The text never grows. A null text answers 0.
int String_HashToNewline(char* text);

// True when n is not 0 and has a single bit set.
bool Util_IsPowerOfTwo(uint32_t n);
