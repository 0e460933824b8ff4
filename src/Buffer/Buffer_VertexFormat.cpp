/*
 * Builds one vertex format at a time and files the finished ones by their element list. Begin
 * opens the format, AddElement lays each element behind the last, and End either finds an equal
 * format through the key map or appends the new one. Formats are removed only all together, so an
 * index and the id made from it keep their meaning until then.
 */
#include "Buffer/Buffer_VertexFormat.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct FormatTable {
    // Held by pointer, so a VertexFormat* given out stays valid when the vector grows.
    std::vector<std::unique_ptr<VertexFormat>> formats;
    // The index of each format by its elements (ElementsKey).
    std::unordered_map<std::string, int32_t> indexByElements;
    // Set only between a begin and its end; being null is what tells that no format is under way.
    std::unique_ptr<VertexFormat> building;
    int32_t mostFormats = kVertexFormatMostFormats;
};
FormatTable s_formats;

// What tells a format apart: its elements' types and usages in order, a byte each (offsets and
// bits follow from them).
std::string ElementsKey(const VertexFormat& format)
{
    std::string key;
    key.reserve(static_cast<size_t>(format.elementCount) * 2);
    for (int32_t i = 0; i < format.elementCount; ++i) {
        key.push_back(static_cast<char>(format.elements[i].type));
        key.push_back(static_cast<char>(format.elements[i].usage));
    }
    return key;
}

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
    // Shifted as unsigned because the 32nd element takes the top bit.
    const int32_t bit = static_cast<int32_t>(1u << format->elementCount);
    // The size so far is the new element's offset. Types 3, 5 and 2 in turn get offsets 0, 12 and
    // 16 and bits 1, 2 and 4, leaving vertexSize 24 and fullMask 7.
    format->elements[format->elementCount++] = VertexElement{format->vertexSize, type, usage, bit};
    format->fullMask |= bit;
    format->vertexSize += size;
    return VERTEX_FORMAT_OK;
}

VertexFormatStatus VertexFormat_End(VertexFormat*& format)
{
    format = nullptr;
    if (s_formats.building == nullptr)
        return VERTEX_FORMAT_NOT_STARTED;
    // Taking the format out first ends the building on every path below, so a new begin is
    // accepted whatever the result.
    std::unique_ptr<VertexFormat> building = std::move(s_formats.building);
    std::string key = ElementsKey(*building);
    const auto known = s_formats.indexByElements.find(key);
    if (known != s_formats.indexByElements.end()) {
        format = s_formats.formats[static_cast<size_t>(known->second)].get();
        return VERTEX_FORMAT_OK;
    }
    const auto index = static_cast<int32_t>(s_formats.formats.size());
    // Tested after the lookup, so a full table still answers formats it already holds.
    if (index >= s_formats.mostFormats)
        return VERTEX_FORMAT_TABLE_FULL;
    // Index 5 becomes id 0x1000005.
    building->id = index | kVertexFormatIdBit;
    s_formats.indexByElements.emplace(std::move(key), index);
    s_formats.formats.push_back(std::move(building));
    format = s_formats.formats.back().get();
    return VERTEX_FORMAT_OK;
}

bool VertexFormat_Building()
{
    return s_formats.building != nullptr;
}

VertexFormat* VertexFormat_Get(int32_t id)
{
    // A negative number can have bit 24 set too, -1 for one, so the sign is tested separately.
    if ((id & kVertexFormatIdBit) == 0 || id < 0)
        return nullptr;
    // Only bit 24 is removed. Higher bits stay in the index and put it past the table's end:
    // 0x3000000 gives 0x2000000, more than the table can hold.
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
    s_formats.indexByElements.clear();
    s_formats.building.reset();
}

int32_t VertexFormat_MostFormats()
{
    return s_formats.mostFormats;
}

// Lowering the limit below the present count removes nothing; it only refuses further new formats.
void VertexFormat_SetMostFormats(int32_t count)
{
    s_formats.mostFormats = count >= 0 && count <= kVertexFormatMostFormats ? count : kVertexFormatMostFormats;
}
