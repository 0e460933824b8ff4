#include "Buffer/Buffer_VertexFormat.h"

#include <memory>
#include <vector>

namespace {

struct FormatTable {
    std::vector<std::unique_ptr<VertexFormat>> formats;
    std::unique_ptr<VertexFormat> building;
};
FormatTable s_formats;

}  // namespace

int32_t VertexElement_Size(int32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
        return type * 4;
    case 5:
    case 6:
        return 4;
    default:
        return 0;
    }
}

VertexFormatStatus VertexFormat_Begin()
{
    if (s_formats.building != nullptr)
        return VERTEX_FORMAT_STILL_BUILDING;
    s_formats.building = std::make_unique<VertexFormat>();
    return VERTEX_FORMAT_OK;
}

VertexFormatStatus VertexFormat_AddElement(int32_t type, int32_t usage)
{
    VertexFormat* format = s_formats.building.get();
    if (format == nullptr)
        return VERTEX_FORMAT_NOT_STARTED;
    if (format->elementCount >= kVertexFormatMostElements)
        return VERTEX_FORMAT_FULL;
    const int32_t size = VertexElement_Size(type);
    if (size == 0 || usage < 1 || usage > 14)
        return VERTEX_FORMAT_BAD_ELEMENT;
    const int32_t bit = static_cast<int32_t>(1u << format->elementCount);
    format->elements[format->elementCount++] = VertexElement{format->vertexSize, type, usage, bit};
    format->fullMask |= bit;
    format->vertexSize += size;
    return VERTEX_FORMAT_OK;
}

VertexFormat* VertexFormat_End()
{
    if (s_formats.building == nullptr)
        return nullptr;
    s_formats.building->id = static_cast<int32_t>(s_formats.formats.size()) | kVertexFormatIdBit;
    s_formats.formats.push_back(std::move(s_formats.building));
    return s_formats.formats.back().get();
}

bool VertexFormat_Building()
{
    return s_formats.building != nullptr;
}

VertexFormat* VertexFormat_Get(int32_t id)
{
    if ((id & kVertexFormatIdBit) == 0 || id < 0)
        return nullptr;
    const auto index = static_cast<size_t>(id & ~kVertexFormatIdBit);
    return index < s_formats.formats.size() ? s_formats.formats[index].get() : nullptr;
}

int32_t VertexFormat_Count()
{
    return static_cast<int32_t>(s_formats.formats.size());
}

void VertexFormat_FreeAll()
{
    s_formats.formats.clear();
    s_formats.building.reset();
}
