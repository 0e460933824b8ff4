/*
 * Turns a code offset into a source line in two steps. VMBuffer_FindLine searches the line table
 * for the record covering the offset, and the other two functions take that record with the source
 * text to give the line's number or its characters. Both clamp the text position the same way, so
 * number and text refer to the same line.
 */
#include "VM/VM_Lines.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Code/Code_DataFile.h"
#include "VM/Code_VMBuffer.h"

namespace {

constexpr char kLineDirective[] = "#line ";
constexpr size_t kLineDirectiveLength = sizeof(kLineDirective) - 1;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads "#line <name> <number>" at `text`; false when the text there is no such directive.
bool ReadDirective(const char* text, std::string* name, int32_t* number)
{
    // The comparison stops at the terminator, so text shorter than the directive is not read past
    // its end.
    if (strncmp(text, kLineDirective, kLineDirectiveLength) != 0)
        return false;
    const char* p = text + kLineDirectiveLength;
    while (IsBlank(*p))
        ++p;
    const char* nameStart = p;
    while (*p != '\0' && !IsBlank(*p) && *p != '\r' && *p != '\n')
        ++p;
    const char* nameEnd = p;
    // A blank must follow the name; a line that ends right after it has no number and is no
    // directive.
    if (nameEnd == nameStart || !IsBlank(*p))
        return false;
    while (IsBlank(*p))
        ++p;
    if (std::isdigit(static_cast<unsigned char>(*p)) == 0)
        return false;
    const long value = strtol(p, nullptr, 10);
    // The upper half of the range is refused to leave room for the line feeds the caller adds to
    // the number.
    if (value > INT32_MAX / 2)
        return false;
    name->assign(nameStart, nameEnd);
    *number = static_cast<int32_t>(value);
    return true;
}

// The record's position inside the text: a position past it counts as its last character.
size_t ClampedPosition(const VMLineRecord* record, const char* source)
{
    const size_t length = strlen(source);
    const size_t position = record->textPosition;
    // An empty text gives 0, the index of its terminator.
    return position < length ? position : (length > 0 ? length - 1 : 0);
}

}  // namespace

bool VMBuffer_FindLine(const VMBuffer* lineTable, uint32_t offset, VMLineRecord* record)
{
    if (lineTable == nullptr || lineTable->data == nullptr || lineTable->size < 8)
        return false;
    // Bytes after the last full record are ignored.
    const int32_t count = lineTable->size / 8;
    int32_t low = 0;
    int32_t high = count - 1;
    int32_t found = -1;
    // Binary search for the last offset not above the target. With offsets 0, 8, 20 and target 10,
    // record 1 matches and is kept, record 2 is too high, and the search ends with found = 1.
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        if (Code_ReadU32(lineTable->data + middle * 8) <= offset) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (found < 0)
        return false;
    record->codeOffset = Code_ReadU32(lineTable->data + found * 8);
    record->textPosition = Code_ReadU32(lineTable->data + found * 8 + 4);
    return true;
}

int32_t VM_GetSourceLine(const VMLineRecord* record, const char* source, std::string* name)
{
    if (record == nullptr || source == nullptr)
        return -1;
    const size_t position = ClampedPosition(record, source);
    // Line feeds before the position; a directive (never on the first line) ends the walk.
    int32_t feeds = 0;
    // Starts one before the position, so a line feed at the position itself belongs to the line it
    // ends.
    for (size_t i = position; i-- > 0;) {
        if (source[i] != '\n')
            continue;
        std::string directiveName;
        int32_t number = 0;
        if (ReadDirective(source + i + 1, &directiveName, &number)) {
            if (name != nullptr)
                *name = directiveName;
            // The line feed ending the directive's own line is counted too, hence the -1: just
            // below "#line a 10" feeds is 1 and the result 10.
            return number + feeds - 1;
        }
        ++feeds;
    }
    return feeds + 1;
}

std::string VM_GetSourceLineText(const VMLineRecord* record, const char* source)
{
    if (record == nullptr || source == nullptr)
        return "<unknown source line>";
    const size_t position = ClampedPosition(record, source);
    size_t start = position;
    while (start > 0 && source[start - 1] != '\n')
        --start;
    size_t end = start;
    while (source[end] != '\0' && source[end] != '\r' && source[end] != '\n' && end - start < VM_LINE_TEXT_LIMIT)
        ++end;
    return std::string(source + start, end - start);
}
