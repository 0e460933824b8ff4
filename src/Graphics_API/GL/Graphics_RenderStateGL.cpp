// Direct3D render and sampler states turned into OpenGL state or the program's switches. Blending
// applies the same factors to alpha.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <cstring>

namespace {

GLenum BlendFactor(uint32_t value, bool source)
{
    switch (value) {
    case 1:
        return GL_ZERO;
    case 2:
        return GL_ONE;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 5:
        return GL_SRC_ALPHA;
    case 6:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    case 11:
        return GL_SRC_ALPHA_SATURATE;
    case 12:
        return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;  // both source alpha
    case 13:
        return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;  // both inverse source alpha
    case 14:
        return GL_CONSTANT_COLOR;
    case 15:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    case 16:
        return GL_SRC1_COLOR;
    case 17:
        return GL_ONE_MINUS_SRC1_COLOR;
    default:
        // Unknown values fall back to one for the source and zero for the target, which is plain
        // replacement.
        return source ? GL_ONE : GL_ZERO;
    }
}

// Direct3D numbers these 1 to 8, so the value indexes the table directly: 4 gives GL_LEQUAL. Entry
// 0 is filler, and anything past the table passes always.
GLenum CompareFunction(uint32_t value)
{
    static const GLenum kFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value < 9 ? kFunctions[value] : GL_ALWAYS;
}

// Numbered from 1 as well, with a filler at 0. Values 4 and 5 stop at the ends of the stencil
// range, whereas 7 and 8 wrap round.
GLenum StencilOperation(uint32_t value)
{
    static const GLenum kOperations[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value < 9 ? kOperations[value] : GL_KEEP;
}

// Value 1, addition, is covered by the default along with unknown values.
GLenum BlendOperation(uint32_t value)
{
    switch (value) {
    case 2:
        return GL_FUNC_SUBTRACT;
    case 3:
        return GL_FUNC_REVERSE_SUBTRACT;
    case 4:
        return GL_MIN;
    case 5:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Direct3D passes some floats as the bits of an integer state: 0x3F800000 is 1.0. Copying the
// bytes avoids the undefined behaviour of reading the integer through a float pointer.
float AsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void ApplyCulling(uint32_t value)
{
    // With the upper-left origin OpenGL judges winding as it appears on the screen, as Direct3D
    // does: 2 culls clockwise faces, 3 anticlockwise ones.
    if (value == 2 || value == 3) {
        // The winding to be dropped is declared the front face, so culling the front works for
        // both values.
        glEnable(GL_CULL_FACE);
        glFrontFace(value == 2 ? GL_CW : GL_CCW);
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// OpenGL takes function, reference and mask in one call and the three operations in another, so a
// change to any one of them sends the whole set from the stored states.
void ApplyStencil(const uint32_t* rs)
{
    glStencilFunc(CompareFunction(rs[RS_STENCILFUNC]), static_cast<GLint>(rs[RS_STENCILREF]), rs[RS_STENCILMASK]);
    glStencilOp(StencilOperation(rs[RS_STENCILFAIL]), StencilOperation(rs[RS_STENCILZFAIL]),
                StencilOperation(rs[RS_STENCILPASS]));
}

void ApplyFog(GLDeviceState& s)
{
    const uint32_t* rs = s.renderState;
    // The mode the shaders read: 0 is no fog, 1 depth from the projection, 2 depth from view
    // space. Table fog wins when both modes are set, and fog enabled with neither mode set stays
    // off.
    float mode = 0.0f;
    if (rs[RS_FOGENABLE] != 0) {
        if (rs[RS_FOGTABLEMODE] != 0)
            mode = 1.0f;
        else if (rs[RS_FOGVERTEXMODE] != 0)
            mode = 2.0f;
    }
    s.fixed.fog[0] = AsFloat(rs[RS_FOGSTART]);
    s.fixed.fog[1] = AsFloat(rs[RS_FOGEND]);
    s.fixed.fog[2] = mode;
    s.fixed.fog[3] = rs[RS_RANGEFOGENABLE] != 0 ? 1.0f : 0.0f;
    GLDevice_ColourToFloats(rs[RS_FOGCOLOR], s.fixed.fogColour);
    // The mode also selects the program variant, so the block must count as changed even where
    // only the enable state differs.
    s.fixedDirty = true;
}

}  // namespace

// Splits a Direct3D colour, alpha in the top byte, into red, green, blue and alpha from 0 to 1.
// For example 0xFF8000FF gives about 0.502, 0, 1 and 1.
void GLDevice_ColourToFloats(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// Works wholly from the stored states, so it can also be called to put the masks back after other
// code has changed them. Bits 1, 2, 4 and 8 of the colour mask are red, green, blue and alpha.
void GLDevice_ApplyWriteMasks()
{
    const uint32_t* rs = GLDevice_State().renderState;
    const uint32_t colour = rs[RS_COLORWRITEENABLE];
    glColorMask((colour & 1) != 0, (colour & 2) != 0, (colour & 4) != 0, (colour & 8) != 0);
    glDepthMask(rs[RS_ZWRITEENABLE] != 0);
    glStencilMask(rs[RS_STENCILWRITEMASK]);
}

void GLDevice_SetRenderState(int32_t state, uint32_t value)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || state < 0 || state >= 256)
        return;
    uint32_t* rs = s.renderState;
    // Stored before the switch because several cases read the array back, not the argument. Only
    // states within its 256 entries get this far.
    rs[state] = value;
    switch (state) {
    case RS_ZENABLE:
        Enable(GL_DEPTH_TEST, value != 0);
        break;
    case RS_FILLMODE:
        glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : (value == 2 ? GL_LINE : GL_FILL));
        break;
    case RS_SHADEMODE:
        // Only value 1 is flat; every other value shades smoothly.
        s.fixed.switches[2] = value == 1 ? 1 : 0;
        s.fixedDirty = true;
        break;
    case RS_ZWRITEENABLE:
    case RS_STENCILWRITEMASK:
    case RS_COLORWRITEENABLE:
        GLDevice_ApplyWriteMasks();
        break;
    case RS_ALPHATESTENABLE:
        s.fixed.switches2[0] = value != 0 ? 1 : 0;
        s.fixedDirty = true;
        break;
    case RS_ALPHAFUNC:
        s.fixed.switches2[1] = static_cast<int32_t>(value);
        s.fixedDirty = true;
        break;
    case RS_ALPHAREF:
        // Cut to eight bits because the shader compares it with alpha rounded to 0 to 255: an
        // alpha of 0.5 becomes floor(127.5 + 0.5) = 128.
        s.fixed.switches2[3] = static_cast<int32_t>(value & 0xFF);
        s.fixedDirty = true;
        break;
    case RS_SRCBLEND:
    case RS_DESTBLEND:
        // OpenGL sets both factors at once, so the one that did not change is taken from the
        // stored states.
        glBlendFunc(BlendFactor(rs[RS_SRCBLEND], true), BlendFactor(rs[RS_DESTBLEND], false));
        break;
    case RS_CULLMODE:
        ApplyCulling(value);
        break;
    case RS_ZFUNC:
        glDepthFunc(CompareFunction(value));
        break;
    case RS_ALPHABLENDENABLE:
        Enable(GL_BLEND, value != 0);
        break;
    case RS_FOGENABLE:
    case RS_FOGCOLOR:
    case RS_FOGTABLEMODE:
    case RS_FOGSTART:
    case RS_FOGEND:
    case RS_RANGEFOGENABLE:
    case RS_FOGVERTEXMODE:
        ApplyFog(s);
        break;
    case RS_STENCILENABLE:
        Enable(GL_STENCIL_TEST, value != 0);
        break;
    case RS_STENCILFAIL:
    case RS_STENCILZFAIL:
    case RS_STENCILPASS:
    case RS_STENCILFUNC:
    case RS_STENCILREF:
    case RS_STENCILMASK:
        ApplyStencil(rs);
        break;
    case RS_LIGHTING:
        // Lighting is compiled into the vertex shader, so this can lead to another program at the
        // next upload.
        s.fixed.switches2[2] = value != 0 ? 1 : 0;
        s.fixedDirty = true;
        break;
    case RS_AMBIENT:
        GLDevice_ColourToFloats(value, s.fixed.ambient);
        s.fixedDirty = true;
        break;
    case RS_BLENDOP:
        glBlendEquation(BlendOperation(value));
        break;
    default:
        break;  // kept, not used by this device
    }
}

// Needs a current context, since the setters below return at once without one. States missing from
// the table keep their values.
void GLDevice_ResetRenderStates()
{
    // Direct3D's defaults for the states above.
    static const struct {
        int32_t state;
        uint32_t value;
    } kDefaults[] = {
        {RS_ZENABLE, 1},
        {RS_FILLMODE, 3},
        {RS_SHADEMODE, 2},
        {RS_ZWRITEENABLE, 1},
        {RS_ALPHATESTENABLE, 0},
        {RS_SRCBLEND, 2},
        {RS_DESTBLEND, 1},
        {RS_CULLMODE, 3},
        {RS_ZFUNC, 4},
        {RS_ALPHAREF, 0},
        {RS_ALPHAFUNC, 8},
        {RS_ALPHABLENDENABLE, 0},
        {RS_FOGENABLE, 0},
        {RS_FOGCOLOR, 0},
        {RS_FOGTABLEMODE, 0},
        {RS_FOGSTART, 0},
        {RS_FOGEND, 0x3F800000},
        {RS_RANGEFOGENABLE, 0},
        {RS_STENCILENABLE, 0},
        {RS_STENCILFAIL, 1},
        {RS_STENCILZFAIL, 1},
        {RS_STENCILPASS, 1},
        {RS_STENCILFUNC, 8},
        {RS_STENCILREF, 0},
        {RS_STENCILMASK, 0xFFFFFFFF},
        {RS_STENCILWRITEMASK, 0xFFFFFFFF},
        {RS_LIGHTING, 1},
        {RS_AMBIENT, 0},
        {RS_FOGVERTEXMODE, 0},
        {RS_COLORWRITEENABLE, 15},
        {RS_BLENDOP, 1},
    };
    // Going through the setter keeps the stored value, the OpenGL state and the program switches
    // in agreement. Grouped states may briefly combine a new value with an old one, such as the
    // source blend before the target blend, but the last entry of each group puts that right.
    for (const auto& entry : kDefaults)
        GLDevice_SetRenderState(entry.state, entry.value);
    for (int32_t stage = 0; stage < 8; ++stage) {
        GLDevice_SetSamplerState(stage, 1, 1);  // address u: wrap
        GLDevice_SetSamplerState(stage, 2, 1);  // address v: wrap
        GLDevice_SetSamplerState(stage, 5, 1);  // magnification: point
        GLDevice_SetSamplerState(stage, 6, 1);  // minification: point
    }
}

// Settings go to the stage's sampler object, not to a texture, so they stay in force when another
// texture is bound there.
void GLDevice_SetSamplerState(int32_t stage, int32_t state, uint32_t value)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || stage < 0 || stage >= 8 || state < 0 || state >= 16)
        return;
    const GLuint sampler = s.samplers[stage];
    switch (state) {
    case 1:  // address u
    case 2:  // address v
    {
        // Wrapping serves for value 1 and for values not recognised below.
        GLint mode = GL_REPEAT;
        if (value == 2)
            mode = GL_MIRRORED_REPEAT;
        else if (value == 3)
            mode = GL_CLAMP_TO_EDGE;
        else if (value == 4)
            mode = GL_CLAMP_TO_BORDER;
        glSamplerParameteri(sampler, state == 1 ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T, mode);
        break;
    }
    case 5:  // magnification
    case 6:  // minification (textures have one level)
        // Only value 2 filters linearly; any other value falls back to point sampling.
        glSamplerParameteri(sampler, state == 5 ? GL_TEXTURE_MAG_FILTER : GL_TEXTURE_MIN_FILTER,
                            value == 2 ? GL_LINEAR : GL_NEAREST);
        break;
    default:
        break;
    }
}
