// Vertex formats that scripts declare: an ordered list of typed elements, built one element at a
// time between a begin and an end, then kept in a table for the rest of the run. A finished
// format's id is its table index with bit 24 set, so ids never clash with vertex sizes or codes of
// the engine's own layouts.
//
// A finished format cannot change, and two with the same elements in the same order cannot be
// told apart, so ending one identical to a format in the table answers that format again: a game
// that builds its format in an event that runs again keeps one entry, not one per run of the
// event. The table holds at most 16,777,216 formats (indexes 0 to 0xFFFFFF), the last id that
// keeps bit 24 apart from the index; a further different format is refused.
#pragma once

#include <cstdint>

constexpr int32_t kVertexFormatIdBit = 0x1000000;
constexpr int32_t kVertexFormatMostElements = 32;
constexpr int32_t kVertexFormatMostFormats = kVertexFormatIdBit;

// Element types: 1..4 that many floats, 5 a colour word (0xAARRGGBB), 6 four unsigned bytes.
// Usages: 1 position, 2 colour, 3 normal, 4 texture coordinate, 5..14 for the game's own shaders.
struct VertexElement {
    int32_t offset = 0;  // bytes from the start of the vertex
    int32_t type = 0;
    int32_t usage = 0;
    int32_t bit = 0;  // 1 for the first element, 2 for the second, ...
};

struct VertexFormat {
    int32_t id = 0;
    int32_t elementCount = 0;
    VertexElement elements[kVertexFormatMostElements] = {};
    int32_t declaration = 0;  // nonzero once the device layout is made
    int32_t fullMask = 0;     // the bits of every element
    int32_t vertexSize = 0;   // bytes
};

// Bytes an element of the type takes; 0 for an unknown type.
int32_t VertexElement_Size(int32_t type);

enum VertexFormatStatus : int32_t {
    VERTEX_FORMAT_OK = 0,
    VERTEX_FORMAT_NOT_STARTED,  // no format is being built
    VERTEX_FORMAT_STILL_BUILDING,
    VERTEX_FORMAT_FULL,  // 32 elements already
    VERTEX_FORMAT_BAD_ELEMENT,
    VERTEX_FORMAT_TABLE_FULL,  // no id is left for another different format
};

VertexFormatStatus VertexFormat_Begin();
VertexFormatStatus VertexFormat_AddElement(int32_t type, int32_t usage);
// Ends the format being built and sets `format` to its entry in the table: the format of the same
// elements already there, else a new entry. With VERTEX_FORMAT_NOT_STARTED (none is being built)
// and VERTEX_FORMAT_TABLE_FULL (a new format with no id left; the one being built is dropped)
// `format` is nullptr.
VertexFormatStatus VertexFormat_End(VertexFormat*& format);
bool VertexFormat_Building();
// The format of an id (bit 24 set, index in the table); nullptr for anything else.
VertexFormat* VertexFormat_Get(int32_t id);
// Formats in the table.
int32_t VertexFormat_Count();
// Frees every format and the one being built (shutdown); ids start again from index 0.
void VertexFormat_FreeAll();

// The most formats the table takes (kVertexFormatMostFormats unless changed; for tests). Set to a
// count outside 0..kVertexFormatMostFormats, it is kVertexFormatMostFormats.
int32_t VertexFormat_MostFormats();
void VertexFormat_SetMostFormats(int32_t count);
