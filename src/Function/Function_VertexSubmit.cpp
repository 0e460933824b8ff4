// vertex_submit and vertex_freeze, checked and quiet. Both forms take the texture only as -1, a
// texture id or a page-entry handle the texture table gave out: a number is never read as an
// address.
#include "Function/Function_VertexHandlers.h"

#include "Buffer/Buffer_Vertex.h"
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_VertexSubmit.h"

// Hands vertex buffers to the graphics layer for script calls, either to draw them or to freeze
// them. Each handler first stores -1 as the result and then walks a chain of guards, so a refused
// call still has a result. The checked forms report the guard that failed through Vertex_Fail,
// while the quiet ones just return, except that a texture which cannot be resolved is reported in
// both submit forms through SubmitWithTexture. The guards read the buffer's contentFormat,
// buildFormat and frozen fields and leave them unchanged.
bool Vertex_Fail(const char* message)
{
    Error_ShowAction(message, true);
    return false;
}

bool Vertex_TextureArg(const ScriptValue* arg, D3DTexture** texture)
{
    *texture = nullptr;
    const uint32_t kind = arg->Kind();
    if (!Function_IsNumber(arg) && kind != VALUE_PTR)
        return false;
    TextureRef ref;
    if (!GR_Texture_Resolve(static_cast<int64_t>(Arg_GetPointerInt(arg, 3)), &ref))
        return false;
    // The plain slot counts only when no page entry came back. A negative slot is still a success:
    // the pointer stays nullptr and the answer is true, so callers must test the return value and
    // not the pointer.
    const int32_t slot = ref.entry != nullptr ? GR_Texture_ReadEntry(ref.entry).texture : ref.slot;
    *texture = slot >= 0 ? GR_Texture_GetDeviceTexture(slot) : nullptr;
    return true;
}

namespace {

// The buffer of a real argument; nullptr for any other.
CVertexBuffer* VertexBufferArg(const ScriptValue* arg)
{
    return arg->Kind() == VALUE_REAL ? VertexBuffer_Get(Function_TruncInt32(arg->real)) : nullptr;
}

bool Finished(const CVertexBuffer* buffer)
{
    return buffer->contentFormat != nullptr && buffer->buildFormat == nullptr;
}

// Both submit forms refuse a texture that names nothing.
void SubmitWithTexture(CVertexBuffer* buffer, int32_t kind, const ScriptValue* textureArg)
{
    D3DTexture* texture = nullptr;
    if (!Vertex_TextureArg(textureArg, &texture)) {
        Vertex_Fail("vertex_submit: Illegal argument type");
        return;
    }
    Vertex_Submit(buffer, kind, texture);
}

}  // namespace

FUNCTION_BUILTIN(F_VertexSubmit)
{
    Function_SetReal(result, -1);
    if (argc != 3) {
        Vertex_Fail("vertex_submit: Illegal argument count");
        return;
    }
    const uint32_t textureKind = args[2].Kind();
    // All argument types are settled before the buffer is looked up, so a wrong texture type is
    // reported ahead of a bad buffer id. Whether the texture value names anything is found out
    // last, in SubmitWithTexture.
    if (args[0].Kind() != VALUE_REAL || args[1].Kind() != VALUE_REAL ||
        (!Function_IsNumber(&args[2]) && textureKind != VALUE_PTR)) {
        Vertex_Fail("vertex_submit: Illegal argument type");
        return;
    }
    CVertexBuffer* buffer = VertexBufferArg(&args[0]);
    if (buffer == nullptr) {
        Vertex_Fail("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (!Finished(buffer)) {
        Vertex_Fail("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    // Truncation comes before the range test: 5.9 passes as 5, while 0.9 becomes 0 and is refused.
    const int32_t kind = Function_TruncInt32(args[1].real);
    if (kind < 1 || kind > 5) {
        Vertex_Fail("vertex_submit: Primitive type error.");
        return;
    }
    SubmitWithTexture(buffer, kind, &args[2]);
}

FUNCTION_BUILTIN(F_VertexSubmitQuiet)
{
    Function_SetReal(result, -1);
    if (argc != 3)
        return;
    CVertexBuffer* buffer = VertexBufferArg(&args[0]);
    if (buffer == nullptr || !Finished(buffer) || args[1].Kind() != VALUE_REAL)
        return;
    const int32_t kind = Function_TruncInt32(args[1].real);
    // The range runs to 6 here, one further than in the checked form.
    if (kind < 1 || kind > 6)
        return;
    SubmitWithTexture(buffer, kind, &args[2]);
}

FUNCTION_BUILTIN(F_VertexFreeze)
{
    Function_SetReal(result, -1);
    if (argc != 1) {
        Vertex_Fail("vertex_freeze: Illegal argument count");
        return;
    }
    if (args[0].Kind() != VALUE_REAL) {
        Vertex_Fail("vertex_freeze: Illegal argument type");
        return;
    }
    CVertexBuffer* buffer = VertexBufferArg(&args[0]);
    // A buffer still being built gets its own message, so this test precedes the general one. The
    // null check is needed because a failed lookup is only refused below.
    if (buffer != nullptr && buffer->buildFormat != nullptr) {
        Vertex_Fail("vertex_freeze: must end the vertex builder first");
        return;
    }
    if (buffer == nullptr || buffer->frozen) {
        Vertex_Fail("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    Vertex_Freeze(buffer);
}

FUNCTION_BUILTIN(F_VertexFreezeQuiet)
{
    Function_SetReal(result, -1);
    // The count is tested before args[0] is read, so a call without arguments never touches the
    // array.
    CVertexBuffer* buffer = argc == 1 ? VertexBufferArg(&args[0]) : nullptr;
    if (buffer != nullptr && !buffer->frozen)
        Vertex_Freeze(buffer);
}
