// The element writers of the vertex buffers, each in two forms: checked (every argument, the
// buffer and the element checked, elements found by type and usage in any order) and quiet
// (elements taken in the format's order; a bad buffer id or a buffer without a format is skipped
// silently).
#include "Function/Function_VertexHandlers.h"

#include "Buffer/Buffer_Vertex.h"
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Colour.h"

#include <cmath>
#include <cstring>

namespace {

// Turns script numbers into the bytes of one vertex element and passes them to a vertex buffer. A
// WriterSpec constant describes each kind of element, and the macro at the end makes a checked and
// a quiet builtin from it. Both forms gather the values, look up the buffer, pack the bytes with
// Encode and then write. They differ in how strictly they validate and in the last step: the
// checked form passes type and usage along so the element can be searched for, the quiet form
// passes only bytes and size.
enum class Pack { Floats, Colour, Argb, Bytes };

// The type and usage matter to the checked form alone. The values count must not exceed 4, since
// both writers collect into a double[4] and Encode fills a 16-byte array.
struct WriterSpec {
    int32_t values;  // arguments after the buffer
    int32_t type;
    int32_t usage;  // 0: any
    Pack pack;
};

constexpr WriterSpec kPosition{2, 2, 1, Pack::Floats};
constexpr WriterSpec kPosition3d{3, 3, 1, Pack::Floats};
// Two arguments, a colour and an alpha, shrink to one 4-byte word. Type and usage equal those of
// kArgb, so a checked call of either kind looks for the same element.
constexpr WriterSpec kColour{2, 5, 2, Pack::Colour};
constexpr WriterSpec kArgb{1, 5, 2, Pack::Argb};
constexpr WriterSpec kTexcoord{2, 2, 4, Pack::Floats};
constexpr WriterSpec kNormal{3, 3, 3, Pack::Floats};
// With usage 0 only the type narrows the search: kFloat2 has type 2, as kPosition and kTexcoord
// do, so it can match an element of either usage.
constexpr WriterSpec kFloat1{1, 1, 0, Pack::Floats};
constexpr WriterSpec kFloat2{2, 2, 0, Pack::Floats};
constexpr WriterSpec kFloat3{3, 3, 0, Pack::Floats};
constexpr WriterSpec kFloat4{4, 4, 0, Pack::Floats};
constexpr WriterSpec kUbyte4{4, 6, 0, Pack::Bytes};

// The low 32 bits of x truncated toward zero; 0 for NaN and values beyond 64 bits.
uint32_t LowBits(double x)
{
    const double t = std::trunc(x);
    // The range test must precede the cast, because converting a double that does not fit int64_t
    // is undefined. Written as a negation it also catches NaN, for which both comparisons are
    // false.
    if (!(t > -9.2e18 && t < 9.2e18))
        return 0;
    // Going through the signed 64-bit type makes values wrap: -1 gives 0xFFFFFFFF and 4294967296
    // gives 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
}

// The element's bytes from the values; answers their count.
int32_t Encode(const WriterSpec& spec, const double* values, uint8_t out[16])
{
    uint32_t word = 0;
    switch (spec.pack) {
    case Pack::Floats:
        for (int32_t i = 0; i < spec.values; ++i) {
            const auto f = static_cast<float>(values[i]);
            // Floats are packed without gaps, so kPosition3d yields 12 bytes and kFloat4 fills all
            // 16.
            std::memcpy(out + i * 4, &f, 4);
        }
        return spec.values * 4;
    case Pack::Colour:
        word = ColourAlphaToARGB(LowBits(values[0]), AlphaToByte(values[1]));
        break;
    case Pack::Argb:
        word = LowBits(values[0]);
        break;
    case Pack::Bytes:
        // Each value keeps its low byte, so 256 is stored as 0 and -1 as 255.
        for (int32_t i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(LowBits(values[i]) & 0xFF);
        return 4;
    }
    // Both colour packings end here, with the word stored in the machine's own byte order.
    std::memcpy(out, &word, 4);
    return 4;
}

void ReportBuilder(const char* message)
{
    Error_ShowAction(message, true);
}

void WriteChecked(const WriterSpec& spec, int32_t argc, const ScriptValue* args)
{
    // The extra one is the buffer id in args[0]: kPosition, with two values, needs three
    // arguments.
    if (argc != spec.values + 1) {
        ReportBuilder("VERTEX BUILDER: Illegal argument count");
        return;
    }
    double values[4] = {};
    // The id is type-checked along with the values but not copied, hence the shift by one.
    for (int32_t i = 0; i < argc; ++i) {
        if (args[i].Kind() != VALUE_REAL) {
            ReportBuilder("VERTEX BUILDER: Illegal argument type");
            return;
        }
        if (i > 0)
            values[i - 1] = args[i].real;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(Function_TruncInt32(args[0].real));
    if (buffer == nullptr || buffer->frozen) {
        ReportBuilder("VERTEX BUILDER: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->buildFormat == nullptr) {
        ReportBuilder("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return;
    }
    uint8_t bytes[16];
    const int32_t size = Encode(spec, values, bytes);
    switch (VertexBuffer_WriteChecked(buffer, spec.type, spec.usage, bytes, size)) {
    case VERTEX_WRITE_NO_ELEMENT:
        ReportBuilder("VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
        break;
    case VERTEX_WRITE_ALREADY_WRITTEN:
        ReportBuilder("VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
        break;
    case VERTEX_WRITE_TOO_LARGE:
        ReportBuilder("VERTEX BUILDER: the vertex buffer cannot grow any further");
        break;
    default:
        break;
    }
}

void WriteQuiet(const WriterSpec& spec, int32_t argc, const ScriptValue* args)
{
    if (argc != spec.values + 1)
        return;
    double values[4] = {};
    // An argument that is not a real counts as 0 here, where the checked form refuses the call.
    for (int32_t i = 1; i < argc; ++i)
        values[i - 1] = args[i].Kind() == VALUE_REAL ? args[i].real : 0.0;
    CVertexBuffer* buffer =
        args[0].Kind() == VALUE_REAL ? VertexBuffer_Get(Function_TruncInt32(args[0].real)) : nullptr;
    // Unlike in the checked form, buildFormat is not tested before the buffer goes on to
    // VertexBuffer_WriteNext.
    if (buffer == nullptr || buffer->frozen)
        return;
    uint8_t bytes[16];
    const int32_t size = Encode(spec, values, bytes);
    VertexBuffer_WriteNext(buffer, bytes, size);
}

}  // namespace

// The pasted names must match the handlers declared in the header, so a new element kind needs a
// spec, a line below and two declarations there.
#define VERTEX_WRITER(Name, spec)                                                                                      \
    FUNCTION_BUILTIN(F_##Name)                                                                                         \
    {                                                                                                                  \
        WriteChecked(spec, argc, args);                                                                                \
    }                                                                                                                  \
    FUNCTION_BUILTIN(F_##Name##Quiet)                                                                                  \
    {                                                                                                                  \
        WriteQuiet(spec, argc, args);                                                                                  \
    }

VERTEX_WRITER(VertexPosition, kPosition)
VERTEX_WRITER(VertexPosition3d, kPosition3d)
VERTEX_WRITER(VertexColour, kColour)
VERTEX_WRITER(VertexArgb, kArgb)
VERTEX_WRITER(VertexTexcoord, kTexcoord)
VERTEX_WRITER(VertexNormal, kNormal)
VERTEX_WRITER(VertexFloat1, kFloat1)
VERTEX_WRITER(VertexFloat2, kFloat2)
VERTEX_WRITER(VertexFloat3, kFloat3)
VERTEX_WRITER(VertexFloat4, kFloat4)
VERTEX_WRITER(VertexUbyte4, kUbyte4)
