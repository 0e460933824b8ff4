// Drawing one placed item of a vector frame: the frame transform and the queuing of an instance's
// fill and line triangles (solid, gradient and bitmap fills).
#pragma once

#include <cstdint>

struct CVectorSprite;
struct VectorInstance;

// Origin, scale, rotation and position of a drawn frame. A point of an item goes through the
// instance matrix, then has the origin taken off, is scaled, rotated and moved to (x, y).
struct VectorFrameTransform {
    float xorigin, yorigin, x, y, xscale, yscale, sin, cos;
    void Apply(const VectorInstance& instance, float px, float py, float* ox, float* oy) const;
};

// Queues the meshes of the instance's item (nothing unless it is a shape) in the draw colour `draw`
// (ARGB). Gradient and bitmap fills set the addressing of texture stage 0 for their own triangles.
void VectorSprite_DrawInstance(const CVectorSprite& sprite, const VectorFrameTransform& transform,
                               const VectorInstance& instance, uint32_t draw);
