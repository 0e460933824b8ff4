/*
 * Input helpers that check a json value or a file before handing it on, recording failures in the
 * context under the caller's key. Each returns false once an error is recorded, so callers can
 * simply pass the result up.
 */
#include "packgame/Pack_MediaInput.h"

#include <json-c/json.h>

#include <algorithm>
#include <vector>

#include "packgame/Pack_Png.h"

namespace packgame {

bool Pack_MediaList(CPackContext& ctx, json_object* list, const char* where, size_t& count)
{
    if (!json_object_is_type(list, json_type_array))
        return ctx.Fail(where, "expected an array");
    count = json_object_array_length(list);
    return true;
}

bool Pack_IntList(CPackContext& ctx, const CPackObject& obj, const char* key, int32_t* out, size_t count,
                  int32_t minValue, int32_t maxValue, bool required)
{
    const std::string where = obj.Key(key);
    if (!obj.Has(key))
        return !required || ctx.Fail(where, "missing");
    json_object* list = obj.Get(key);
    const std::string expected = "expected an array of " + std::to_string(count) + " integers from " +
                                 std::to_string(minValue) + " to " + std::to_string(maxValue);
    // The length must match exactly, because the caller's buffer is taken to hold count values.
    if (!json_object_is_type(list, json_type_array) || json_object_array_length(list) != count)
        return ctx.Fail(where, expected);
    // Collected here first, so a bad element midway leaves the caller's values untouched.
    std::vector<int32_t> values(count);
    for (size_t i = 0; i < count; ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        // Stricter than CPackObject::Int: an element written as 2.0 is a double and is refused.
        if (!json_object_is_type(item, json_type_int))
            return ctx.Fail(where, expected);
        // Compared as 64-bit before narrowing, so 4294967297 is rejected, not turned into 1.
        const int64_t value = json_object_get_int64(item);
        if (value < minValue || value > maxValue)
            return ctx.Fail(where, expected);
        values[i] = static_cast<int32_t>(value);
    }
    std::copy(values.begin(), values.end(), out);
    return true;
}

bool Pack_LoadPng(CPackContext& ctx, const std::string& key, const std::string& name, SPackImage& image)
{
    std::vector<uint8_t> bytes;
    if (!ctx.ReadFile(key, name, bytes))
        return false;
    // The decoder is not told the file's name, so it is put in front of its message here.
    std::string error;
    if (!Pack_DecodePng(bytes.data(), bytes.size(), image, error))
        return ctx.Fail(key, Pack_Quoted(name) + ": " + error);
    return true;
}

}  // namespace packgame
