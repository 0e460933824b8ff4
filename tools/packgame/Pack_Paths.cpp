// "PATH": control points with their speed factors.
#include <json-c/json.h>

#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

// Taken when a point gives no third number: [10, 20] is written as 10, 20, 100.
constexpr double kDefaultPointSpeed = 100.0;

// Puts three floats in the chunk for either form of a point, so a reader can step through the
// points by a fixed size.
bool WritePoint(CPackContext& ctx, CPackChunk& chunk, json_object* point, const std::string& key)
{
    // json_object_array_length must only be given an array, so a null or any other type counts as
    // length 0 and is refused by the check below.
    const size_t length = json_object_is_type(point, json_type_array) ? json_object_array_length(point) : 0;
    if (length != 2 && length != 3)
        return ctx.Fail(key, "expected [x, y] or [x, y, speed]");
    double values[3] = {0.0, 0.0, kDefaultPointSpeed};
    for (size_t i = 0; i < length; ++i) {
        json_object* value = json_object_array_get_idx(point, i);
        // The type is checked first because json_object_get_double would also convert strings and
        // booleans instead of failing.
        if (!json_object_is_type(value, json_type_int) && !json_object_is_type(value, json_type_double))
            return ctx.Fail(key, "expected [x, y] or [x, y, speed] of numbers");
        values[i] = json_object_get_double(value);
    }
    for (double value : values)
        chunk.F32(static_cast<float>(value));
    return true;
}

bool WritePath(CPackContext& ctx, CPackChunk& chunk, CPackObject& path)
{
    std::string name;
    bool smooth = false;
    bool closed = true;
    int64_t precision = 4;
    json_object* points = nullptr;
    if (!path.CheckKeys({"name", "smooth", "closed", "precision", "points"}) || !path.String("name", name, true) ||
        !path.Bool("smooth", smooth) || !path.Bool("closed", closed) || !path.Int("precision", precision, 0, 8) ||
        !path.Array("points", points))
        return false;
    chunk.String(name);
    chunk.U32(smooth ? 1 : 0);
    chunk.U32(closed ? 1 : 0);
    chunk.U32(static_cast<uint32_t>(precision));
    // A path without "points" leaves the pointer null and is written with a count of 0.
    const size_t count = points != nullptr ? json_object_array_length(points) : 0;
    chunk.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        if (!WritePoint(ctx, chunk, json_object_array_get_idx(points, i), Pack_ElementKey(path.Key("points"), i)))
            return false;
    }
    return true;
}

}  // namespace

bool Pack_WritePaths(CPackContext& ctx, json_object* paths)
{
    CPackChunk& chunk = ctx.Chunk("PATH");
    const size_t count = paths != nullptr ? json_object_array_length(paths) : 0;
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        CPackObject path(ctx, json_object_array_get_idx(paths, i), Pack_ElementKey("paths", i));
        // The list entry is set before the path's first byte is written, as it has to record where
        // the path starts.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!path.Valid() || !WritePath(ctx, chunk, path))
            return false;
    }
    return true;
}

}  // namespace packgame
