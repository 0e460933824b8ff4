// Texts built by joining and repeating others, held to VALUE_TEXT_LIMIT (Code_Value.h). The
// operators of both interpreters, the text helpers of compiled code and the builtins that build a
// text from pieces go through these, so one bound holds everywhere and a caller only has to turn a
// refusal into its own script error.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether a text of `length` bytes may be built.
bool Value_TextFits(uint64_t length);
// Whether `left` + `right` bytes may be built (no overflow of the sum).
bool Value_JoinFits(uint64_t left, uint64_t right);
// A new text (memory manager block) of the `leftLength` bytes of `left` then the `rightLength`
// bytes of `right`; a side of length 0 may be nullptr. nullptr when the result would be longer
// than VALUE_TEXT_LIMIT (nothing is allocated then).
char* Value_JoinTexts(const char* left, size_t leftLength, const char* right, size_t rightLength);
// A new text of `count` copies of the `length` bytes of `text` ("" for a count or length of 0);
// nullptr when the result would be longer than VALUE_TEXT_LIMIT.
char* Value_RepeatText(const char* text, size_t length, uint64_t count);
