// A vector sprite payload made in code for the drawing tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Sprite/Sprite_Vector.h"

// One frame of one instance: an 8 x 8 square of a solid fill, its colour transform given for red,
// green and blue (256 = 1).
inline std::unique_ptr<CVectorSprite> SquareVector(uint32_t fillArgb, float multiply, float add)
{
    auto data = std::make_unique<CVectorSprite>();
    VectorItem item;
    item.kind = kItemShape;
    VectorSubShape shape;
    VectorFillStyle fill;
    fill.type = kFillSolid;
    fill.colour = fillArgb;
    shape.fills.push_back(fill);
    VectorMesh mesh;
    mesh.fillStyle = 0;
    mesh.vertices = {0, 0, 8, 0, 8, 8, 0, 8};
    mesh.triangles = {0, 1, 2, 2, 3, 0};
    shape.meshes.push_back(mesh);
    item.subShapes.push_back(shape);
    data->items.push_back(item);
    VectorFrame frame;
    VectorInstance instance;
    std::fill_n(instance.colourMultiply, 3, multiply);
    std::fill_n(instance.colourAdd, 3, add);
    instance.colourMultiply[3] = 512;  // alpha stays whole: (255 * 255) >> 8 is 254

    frame.instances.push_back(instance);
    data->frames.push_back(frame);
    data->frameCount = 1;
    return data;
}
