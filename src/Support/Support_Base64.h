// Standard Base64 (RFC 4648 alphabet, "=" padding).
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes Base64_Encode writes for `length` input bytes, terminator included.
size_t Base64_EncodedSize(size_t length);

// Encodes length bytes into out (at least Base64_EncodedSize(length) bytes) and zero-terminates
// it. Answers the characters written, terminator excluded; empty or null input writes only the
// terminator and answers 0.
size_t Base64_Encode(const uint8_t* data, size_t length, char* out);

// Decodes a zero-terminated text into out, stopping at "=", at a character outside the alphabet
// or at the end. Writes at most size - 1 bytes, then a zero byte when `terminate` is set (so never
// more than size bytes in all). Answers the bytes decoded, terminator excluded.
size_t Base64_Decode(const char* text, size_t size, uint8_t* out, bool terminate);

// True for letters, digits, "+" and "/".
bool Base64_IsChar(char c);
// c's position in the alphabet, -1 when absent.
int Base64_IndexOf(char c);
