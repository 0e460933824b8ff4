// Turning read vector data into the sprite's size, box, origin, masks, frame count and textures.
#include <algorithm>
#include <cmath>

#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Vector.h"

IntRect VectorSprite_BoundsRect(const float bounds[4])
{
    const auto truncate = [](float v) {
        // Only NaN differs from itself. The clamp works in double, which holds both int32 limits
        // exactly: -3.7 gives -3 and 1e12 gives 2147483647.
        if (!(v == v))
            return 0;
        const double t = std::trunc(static_cast<double>(v));
        return static_cast<int32_t>(std::clamp(t, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    };
    IntRect rect;
    rect.left = truncate(bounds[0]);
    rect.right = truncate(bounds[1]);
    rect.top = truncate(bounds[2]);
    rect.bottom = truncate(bounds[3]);
    return rect;
}

void CSprite::TakeVectorData(std::unique_ptr<CVectorSprite> data, int32_t xorigin, int32_t yorigin)
{
    if (data == nullptr)
        return;
    // A data-file sprite keeps its own precise, preload and box mode settings; others get them
    // from the vector data.
    const bool fromFile = fromDataFile != 0;
    FreeMasks();
    pageEntries.clear();
    kind = kKindVector;
    const IntRect bounds = VectorSprite_BoundsRect(data->bounds);
    if (!data->masks.empty()) {
        width = data->maskWidth;
        height = data->maskHeight;
        SetMasks(std::move(data->masks));  // masks of an empty size are not kept
        if (!fromFile)
            precise = 1;
    } else {
        // Without masks the size is the right and bottom bounds, so a right bound of -5 gives
        // width 0.
        width = std::max(bounds.right, 0);
        height = std::max(bounds.bottom, 0);
        if (!fromFile)
            precise = 0;
    }
    // A data-file sprite that is not precise also keeps its existing box and origin.
    if (!fromFile || precise) {
        if (!fromFile) {
            bboxMode = kBboxAutomatic;
            preload = 1;
        }
        bboxLeft = bounds.left;
        bboxRight = bounds.right;
        bboxTop = bounds.top;
        bboxBottom = bounds.bottom;
        xOrigin = xorigin;
        yOrigin = yorigin;
    }
    frameCount = static_cast<int32_t>(std::min<uint32_t>(data->frameCount, INT32_MAX));
    transparent = 1;
    double largest = 0;
    // The radius is the distance from the origin to the farthest box corner, so box and origin
    // must be final by now. A box of 0..30 by 0..40 with origin (0, 0) gives 50.
    for (int32_t cx : {bboxLeft, bboxRight}) {
        for (int32_t cy : {bboxTop, bboxBottom})
            largest =
                std::max(largest, std::hypot(static_cast<double>(cx) - xOrigin, static_cast<double>(cy) - yOrigin));
    }
    boundingRadius = static_cast<int32_t>(std::min(largest, static_cast<double>(INT32_MAX)));
    // Must precede the move, which leaves data null.
    VectorSprite_CreateTextures(data.get());
    vectorData = std::move(data);
}
