// Device layouts of the game's vertex formats: each element becomes an attribute read at its
// offset, colours as normalised bytes blue, green, red, alpha. An element feeds the input of its
// semantic (its usage's name and its index among the elements of that usage), where the first
// position, normal, colour and texture coordinate are also the fixed-function program's inputs.
#include "Graphics_API/Graphics_Device.h"

#include <string>

#include "Buffer/Buffer_VertexFormat.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"

namespace {

// The semantic name of a usage (1 to 14); usages 5 and 6 both name blend weights, 7 and 8 tangents.
const char* UsageSemantic(int32_t usage)
{
    static constexpr const char* kNames[] = {"POSITION", "POSITION", "COLOR",  "NORMAL",   "TEXCOORD",
                                             "BLENDWEIGHT", "BLENDWEIGHT", "TANGENT", "TANGENT", "BINORMAL",
                                             "TESSFACTOR", "POSITIONT", "FOG", "DEPTH", "SAMPLE"};
    return kNames[usage >= 1 && usage <= 14 ? usage : 1];
}

}  // namespace

namespace Graphics {

void CreateVertexDeclaration(VertexFormat* format)
{
    if (format == nullptr)
        return;
    GLVertexAttribute attributes[kVertexFormatMostElements];
    int32_t count = 0;
    int32_t usageIndex[15] = {};
    for (int32_t i = 0; i < format->elementCount && i < kVertexFormatMostElements; ++i) {
        const VertexElement& element = format->elements[i];
        const int32_t usage = element.usage >= 1 && element.usage <= 14 ? element.usage : 1;
        const std::string semantic = UsageSemantic(usage) + std::to_string(usageIndex[usage]++);
        const int32_t location = Graphics_VertexInputLocation(semantic);
        if (location < 0)
            continue;
        GLVertexAttribute& a = attributes[count++];
        a.location = static_cast<uint32_t>(location);
        a.offset = static_cast<uint32_t>(element.offset);
        a.components = element.type <= 4 ? element.type : 4;
        a.kind = element.type == 5 ? GL_ATTRIBUTE_COLOUR : element.type == 6 ? GL_ATTRIBUTE_BYTES : GL_ATTRIBUTE_FLOATS;
    }
    GLDevice_DefineVertexLayout(static_cast<uint32_t>(format->id), attributes, count);
    format->declaration = format->id;
}

}  // namespace Graphics
