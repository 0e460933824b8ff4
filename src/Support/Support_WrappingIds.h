// Ids handed out in turn from a range that starts again at its first id past its last, passing over
// the ids still held: an id is never outside the range nor shared, and one freed comes back only
// after every id above it was handed out. Instances, surfaces and HTTP requests take their ids this
// way, each with its own range and its own test of which ids are held.
#pragma once

#include <climits>
#include <cstdint>

struct WrappingIdRange {
    int32_t first = 0;
    int32_t last = INT32_MAX;

    // The id after `id`: the first one past the last, and for an id outside the range.
    constexpr int32_t After(int32_t id) const { return id < first || id >= last ? first : id + 1; }

    // The first id from `start` on, in turn, for which `held(id)` is false (a start outside the range
    // starts at the first); -1 when every id of the range is held, each asked once.
    template <typename Held> int32_t FirstFree(int32_t start, Held held) const
    {
        int32_t id = start < first || start > last ? first : start;
        const int64_t ids = static_cast<int64_t>(last) - first + 1;
        for (int64_t asked = 0; asked < ids; ++asked, id = After(id)) {
            if (!held(id))
                return id;
        }
        return -1;
    }
};
