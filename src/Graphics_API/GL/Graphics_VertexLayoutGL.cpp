// The vertex layouts of the game's own vertex formats: kept by id for the run, described to the
// vertex array when a draw uses one.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <vector>

namespace {

constexpr uint32_t kMostAttributes = 16;

std::vector<std::vector<GLVertexAttribute>> s_layouts;  // by the id's index

const std::vector<GLVertexAttribute>* Layout(uint32_t id)
{
    if ((id & kGLCustomLayoutBit) == 0)
        return nullptr;
    const uint32_t index = id & ~kGLCustomLayoutBit;
    return index < s_layouts.size() && !s_layouts[index].empty() ? &s_layouts[index] : nullptr;
}

// What an unfed input reads: (0, 0, 0, 1), but white for the fixed-function program's colour.
void SetDefault(uint32_t location, bool shader)
{
    const float value = location == 2 && !shader ? 1.0f : 0.0f;
    glVertexAttrib4f(location, value, value, value, 1.0f);
}

}  // namespace

void GLDevice_DefineVertexLayout(uint32_t id, const GLVertexAttribute* attributes, int32_t count)
{
    if ((id & kGLCustomLayoutBit) == 0 || (id & ~kGLCustomLayoutBit) >= (1u << 24))
        return;
    const uint32_t index = id & ~kGLCustomLayoutBit;
    if (index >= s_layouts.size())
        s_layouts.resize(index + 1);
    std::vector<GLVertexAttribute>& layout = s_layouts[index];
    layout.clear();
    for (int32_t i = 0; attributes != nullptr && i < count && layout.size() < kMostAttributes; ++i) {
        const GLVertexAttribute& a = attributes[i];
        if (a.location < kMostAttributes && a.components >= 1 && a.components <= 4)
            layout.push_back(a);
    }
    GLDeviceState& s = GLDevice_State();
    if (s.layoutFvf == id)
        s.layoutFvf = 0xFFFFFFFF;  // described again at the next draw
}

bool GLDevice_HasVertexLayout(uint32_t id)
{
    return Layout(id) != nullptr;
}

void GLDevice_SetCustomLayout(GLDeviceState& s, uint32_t id)
{
    const std::vector<GLVertexAttribute>* layout = Layout(id);
    if (layout == nullptr || s.layoutFvf == id)
        return;
    const GLuint array = s.vertexArray;
    uint32_t fed = 0;
    for (const GLVertexAttribute& a : *layout) {
        if (fed & (1u << a.location))
            continue;  // the first element of a location feeds it
        fed |= 1u << a.location;
        glEnableVertexArrayAttrib(array, a.location);
        if (a.kind == GL_ATTRIBUTE_COLOUR)
            glVertexArrayAttribFormat(array, a.location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, a.offset);
        else if (a.kind == GL_ATTRIBUTE_BYTES)
            glVertexArrayAttribFormat(array, a.location, 4, GL_UNSIGNED_BYTE, GL_FALSE, a.offset);
        else
            glVertexArrayAttribFormat(array, a.location, a.components, GL_FLOAT, GL_FALSE, a.offset);
        glVertexArrayAttribBinding(array, a.location, 0);
    }
    for (uint32_t location = 0; location < kMostAttributes; ++location) {
        if (fed & (1u << location))
            continue;
        glDisableVertexArrayAttrib(array, location);
        SetDefault(location, GLDevice_ShaderProgramInUse() != nullptr);
    }
    if (s.fixed.switches[3] != 0) {
        s.fixed.switches[3] = 0;
        s.fixedDirty = true;
    }
    s.layoutFvf = id;
}
