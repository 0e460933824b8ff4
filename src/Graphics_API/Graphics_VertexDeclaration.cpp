// Device layouts of the game's vertex formats: each element becomes an attribute read at its
// offset, colours as normalised bytes blue, green, red, alpha.
#include "Graphics_API/Graphics_Device.h"

#include "Buffer/Buffer_VertexFormat.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"

namespace {

// The fixed-function input an element of the usage feeds when it is the first of that usage;
// -1 for the usages only a game's shader reads.
int32_t FixedLocation(int32_t usage)
{
    switch (usage) {
    case 1:
        return 0;  // position
    case 2:
        return 2;  // colour
    case 3:
        return 1;  // normal
    case 4:
        return 3;  // texture coordinate
    default:
        return -1;
    }
}

}  // namespace

namespace Graphics {

void CreateVertexDeclaration(VertexFormat* format)
{
    if (format == nullptr)
        return;
    GLVertexAttribute attributes[kVertexFormatMostElements];
    int32_t count = 0;
    uint32_t usagesSeen = 0;
    for (int32_t i = 0; i < format->elementCount && i < kVertexFormatMostElements; ++i) {
        const VertexElement& element = format->elements[i];
        const int32_t location = FixedLocation(element.usage);
        const uint32_t usageBit = 1u << (element.usage & 31);
        const bool first = (usagesSeen & usageBit) == 0;
        usagesSeen |= usageBit;
        if (location < 0 || !first)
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
