// Creating, deleting, beginning and ending the scripts' vertex buffers, and the registration of
// the vertex buffer builtins with the form of the swappable handlers in use.
#include "Function/Function_Vertex.h"
#include "Function/Function_VertexHandlers.h"

#include "Buffer/Buffer_Vertex.h"
#include "Buffer/Buffer_VertexFormat.h"
#include "Graphics_API/Graphics_Device.h"

#include <cmath>

namespace {

constexpr uint32_t kDefaultBytes = 32768;
constexpr int32_t kLeastBytes = 256;

// Shared by registration and Vertex_SelectHandlers, so both install the same form whichever runs
// last.
bool s_checkedHandlers = true;

// The count and every argument a real, else the builtin's two argument errors.
bool CheckReals(int32_t argc, const ScriptValue* args, int32_t expected, const char* countError,
                const char* typeError)
{
    // The count comes first because callers index args up to expected - 1 once this has passed.
    if (argc != expected)
        return Vertex_Fail(countError);
    for (int32_t i = 0; i < argc; ++i) {
        if (args[i].Kind() != VALUE_REAL)
            return Vertex_Fail(typeError);
    }
    return true;
}

// The buffer of argument 0 that may still be written (present, not frozen); nullptr after the error.
CVertexBuffer* WritableBuffer(const ScriptValue* args, const char* error)
{
    // Reads the argument as a real without testing its kind, so CheckReals must have passed before
    // this is called.
    CVertexBuffer* buffer = VertexBuffer_Get(Function_TruncInt32(args[0].real));
    if (buffer == nullptr || buffer->frozen) {
        Vertex_Fail(error);
        return nullptr;
    }
    return buffer;
}

FUNCTION_BUILTIN(F_VertexCreateBuffer)
{
    // Set before any check, so that each early return leaves -1 as the answer.
    Function_SetReal(result, -1);
    if (argc != 0) {
        Vertex_Fail("vertex_create_buffer: Illegal argument count");
        return;
    }
    Function_SetReal(result, VertexBuffer_Create(kDefaultBytes));
}

// Sizes below 256 bytes (negative ones too) give 256; sizes beyond the largest buffer give the
// largest.
FUNCTION_BUILTIN(F_VertexCreateBufferExt)
{
    Function_SetReal(result, -1);
    if (!CheckReals(argc, args, 1, "vertex_create_buffer: Illegal argument count",
                    "vertex_create_buffer: Illegal argument type"))
        return;
    // The size stays a double until it is known to lie in range, since converting a negative or
    // too large double to uint32_t is undefined. For example, 1000.9 gives 1000 and -5 keeps the
    // 256 set below. A NaN fails both comparisons and also ends up with 256.
    const double size = std::trunc(args[0].real);
    uint32_t bytes = kLeastBytes;
    if (size > static_cast<double>(kVertexBufferMostBytes))
        bytes = kVertexBufferMostBytes;
    else if (size > kLeastBytes)
        bytes = static_cast<uint32_t>(size);
    Function_SetReal(result, VertexBuffer_Create(bytes));
}

FUNCTION_BUILTIN(F_VertexDeleteBuffer)
{
    // Nothing later changes this, so the script gets -1 after a successful deletion as well.
    Function_SetReal(result, -1);
    if (!CheckReals(argc, args, 1, "vertex_delete_buffer: Illegal argument count",
                    "vertex_delete_buffer: Illegal argument type"))
        return;
    const int32_t id = Function_TruncInt32(args[0].real);
    // Looked up directly and not through WritableBuffer, because a frozen buffer may be deleted
    // too.
    CVertexBuffer* buffer = VertexBuffer_Get(id);
    if (buffer == nullptr) {
        Vertex_Fail("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    // The device buffer is reached through the record, so it has to be released before
    // VertexBuffer_Delete removes the id. Clearing the pointer keeps the record from naming a
    // released object in between.
    D3DVertexBuffer::Release(buffer->deviceBuffer);
    buffer->deviceBuffer = nullptr;
    VertexBuffer_Delete(id);
}

FUNCTION_BUILTIN(F_VertexBegin)
{
    Function_SetReal(result, -1);
    if (!CheckReals(argc, args, 2, "vertex_begin: Illegal argument count", "vertex_begin: Illegal argument type"))
        return;
    // The buffer is resolved before the format, so when both ids are bad the buffer's error is the
    // one reported.
    CVertexBuffer* buffer = WritableBuffer(args, "vertex_begin: Illegal vertex buffer specified.");
    if (buffer == nullptr)
        return;
    VertexFormat* format = VertexFormat_Get(Function_TruncInt32(args[1].real));
    if (format == nullptr) {
        Vertex_Fail("vertex_create_buffer: Illegal vertex format specified");
        return;
    }
    VertexBuffer_Begin(buffer, format);
    // Reached only when both ids were good; 0 tells the script that building has begun, against -1
    // for a failure.
    Function_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_VertexEnd)
{
    Function_SetReal(result, -1);
    if (!CheckReals(argc, args, 1, "vertex_end: Illegal argument count", "vertex_end: Illegal argument type"))
        return;
    CVertexBuffer* buffer = WritableBuffer(args, "vertex_end: Illegal vertex buffer specified.");
    if (buffer == nullptr)
        return;
    // Either field being nonzero means that a vertex is only partly written. The return comes
    // before the formats are touched, so the buffer is still in its building state afterwards.
    if (buffer->writtenMask != 0 || buffer->elementCounter != 0) {
        Vertex_Fail("vertex_end: Must finish writing vertex before end.");
        return;
    }
    // Hands the format given to vertex_begin over to the finished contents. The copy must come
    // before the clearing, or the format would be lost.
    buffer->contentFormat = buffer->buildFormat;
    buffer->buildFormat = nullptr;
    Function_SetReal(result, 0);
}

// The handlers Vertex_SelectHandlers swaps, in registration order.
struct SwappedRow {
    // Key for both Code_Function_Add and Code_Function_Replace, so registration and swapping find
    // the same builtin.
    const char* name;
    BuiltinHandler checked;
    BuiltinHandler quiet;
    // Used at registration only. A swap passes no count, so both forms of a row must take the same
    // number of arguments.
    int32_t argCount;
};
// Registration and swapping both walk this table, so a new row takes part in both without further
// changes.
constexpr SwappedRow kSwapped[] = {
    {"vertex_position", F_VertexPosition, F_VertexPositionQuiet, 3},
    {"vertex_position_3d", F_VertexPosition3d, F_VertexPosition3dQuiet, 4},
    {"vertex_colour", F_VertexColour, F_VertexColourQuiet, 3},
    {"vertex_argb", F_VertexArgb, F_VertexArgbQuiet, 2},
    {"vertex_texcoord", F_VertexTexcoord, F_VertexTexcoordQuiet, 3},
    {"vertex_normal", F_VertexNormal, F_VertexNormalQuiet, 4},
    {"vertex_float1", F_VertexFloat1, F_VertexFloat1Quiet, 2},
    {"vertex_float2", F_VertexFloat2, F_VertexFloat2Quiet, 3},
    {"vertex_float3", F_VertexFloat3, F_VertexFloat3Quiet, 4},
    {"vertex_float4", F_VertexFloat4, F_VertexFloat4Quiet, 5},
    {"vertex_ubyte4", F_VertexUbyte4, F_VertexUbyte4Quiet, 5},
    {"vertex_submit", F_VertexSubmit, F_VertexSubmitQuiet, 3},
    {"vertex_freeze", F_VertexFreeze, F_VertexFreezeQuiet, 1},
};

}  // namespace

void Vertex_RegisterFunctions()
{
    // These five have a single form and are left alone by Vertex_SelectHandlers.
    Code_Function_Add("vertex_create_buffer", F_VertexCreateBuffer, 0);
    Code_Function_Add("vertex_create_buffer_ext", F_VertexCreateBufferExt, 1);
    Code_Function_Add("vertex_delete_buffer", F_VertexDeleteBuffer, 1);
    Code_Function_Add("vertex_begin", F_VertexBegin, 2);
    Code_Function_Add("vertex_end", F_VertexEnd, 1);
    // Follows the stored mode, so registering after a switch installs the chosen form and not the
    // default one.
    for (const SwappedRow& row : kSwapped)
        Code_Function_Add(row.name, s_checkedHandlers ? row.checked : row.quiet, row.argCount);
}

void Vertex_SelectHandlers(bool checked)
{
    // Stored as well as applied, so that a later registration and Vertex_HandlersChecked agree
    // with the handlers installed here.
    s_checkedHandlers = checked;
    for (const SwappedRow& row : kSwapped)
        Code_Function_Replace(row.name, checked ? row.checked : row.quiet);
}

// Answers the mode last selected, which is the checked one until Vertex_SelectHandlers is first
// called.
bool Vertex_HandlersChecked()
{
    return s_checkedHandlers;
}
