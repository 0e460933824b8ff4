// From a code position to its source line: the line table of a code unit (8-byte records
// {code offset, text position} in ascending code offset) and the line of a text position, which
// honours "#line <name> <number>" directives that code built from several pieces carries.
#pragma once

#include <cstdint>
#include <string>

struct VMBuffer;

struct VMLineRecord {
    uint32_t codeOffset;
    uint32_t textPosition;
};

// The last record whose code offset is not above `offset`; false without a table or when the
// offset precedes the first record.
bool VMBuffer_FindLine(const VMBuffer* lineTable, uint32_t offset, VMLineRecord* record);

// The line (1 for the first) of the record's text position, -1 without a record or a text. A
// position past the text counts as its last character. Below a "#line <name> <number>" directive
// the line after the directive is <number>, and `name` (when given) receives <name>; it is left
// as it is when no directive applies.
int32_t VM_GetSourceLine(const VMLineRecord* record, const char* source, std::string* name = nullptr);

// The text of the record's line, up to its line end (at most VM_LINE_TEXT_LIMIT bytes);
// "<unknown source line>" without a record or a text.
constexpr size_t VM_LINE_TEXT_LIMIT = 1023;
std::string VM_GetSourceLineText(const VMLineRecord* record, const char* source);
